// The station facilities dialog: the information desk, a waiting room or the ticket
// window, with the stamp, the souvenir photo and, at a ticket window, the sale
// buttons; while an activity started here runs, only its busy button.
#include <cstdio>
#include <initializer_list>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "kit/kit_text.h"
#include "rules/daylight.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/table_access.h"
#include "screen/item_list_dialog.h"
#include "screen/picture_buttons.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/station_facilities.h"

const char kStampLabel[] = "スタンプを";
const char kStampPressLabel[] = "押す";
const char kStampedNote[] = "(すでに押印済み)";

namespace {

// The information desk has its own screen, checked before any station class.
constexpr int kInformationDesk = 814;

enum FacilityScreen { InformationDesk, WaitingRoom, TicketWindow };

int StationClassOf(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? s->stationClass : 0;
}

FacilityScreen ScreenOf(int station) {
    if (station == kInformationDesk) return InformationDesk;
    const int cls = StationClassOf(station);
    // Places 296, 403 and 425, class 5 and classes 8 and up show a waiting room. This is the same
    // class test that gates the sale buttons below, so sale buttons only ever appear at a ticket
    // window.
    if (station == 296 || station == 403 || station == 425 || cls == 5 || cls >= 8) return WaitingRoom;
    return TicketWindow;
}

// A phase outside 0 to 3 falls back to row 0. The callers here pass use columns 0 and 4.
int OverlayScene(int use) {
    int phase = gD.scenePhase;
    if (phase < 0 || phase > 3) phase = 0;
    return gD.sceneRotationTable[phase][use];
}

// The information desk's picture: the desk, the season's poster, the clerk.
void DrawDeskPictures() {
    DrawScenePictureInFrame(23, 0);
    // Months up to 8 show poster 48; later months show poster 49.
    DrawScenePictureInFrame(gD.month <= 8 ? 48 : 49, 1);
    DrawScenePictureInFrame(12, 1);
}

void DrawTicketWindowPictures() {
    AdvancePhaseOnChange(panelPlace);
    const int cls = StationClassOf(panelPlace);
    // Classes 1 and 2 use backdrop 21 with overlay column 0. Classes 3 and 4 use backdrop 31 with
    // column 4. The chosen pair is recorded in gD. Class 6 shows the desk pictures, and other
    // classes draw nothing.
    if (cls == 1 || cls == 2 || cls == 3 || cls == 4) {
        const int backdrop = cls <= 2 ? 21 : 31;
        const int overlay = OverlayScene(cls <= 2 ? 0 : 4);
        DrawScenePictureInFrame(backdrop, 0);
        DrawScenePictureInFrame(overlay, 1);
        gD.sceneBaseShown = backdrop;
        gD.sceneNumberShown = overlay;
    } else if (cls == 6) {
        DrawDeskPictures();
    }
}

void DrawScreenPicturesAndTexts(FacilityScreen screen) {
    const int station = gD.currentStation;
    const char* title = "駅窓口";
    if (screen == InformationDesk) {
        title = "案内所";
        DrawDeskPictures();
    } else if (screen == WaitingRoom) {
        title = "駅待合室";
        int scene = 37;
        if (station == 296) scene = 35;
        if (station == 403) scene = 36;
        if (station == 425) scene = 34;
        DrawScenePictureInFrame(scene, 0);
    } else {
        DrawTicketWindowPictures();
    }
    if (screen == TicketWindow) {
        DrawItemListTexts(title, kItemListGreeting, "必要なきっぷを選んで「購入する」を押してください", nullptr);
    } else {
        DrawItemListTexts(title, nullptr, "行動を選んでください", nullptr);
    }
}

void DeclareBusyButton() {
    KeypadButton& b = keypadButtons[2];
    // Kinds 11 to 13 set the two labels. Any other kind leaves the labels as they are but still
    // sets the minutes note and the busy state.
    switch (gD.activityKind) {
    case 11:
        SetButtonText(b.line1, "きっぷを");
        SetButtonText(b.line2, "　　購入中です");
        break;
    case 12:
        SetButtonText(b.line1, "スタンプを");
        SetButtonText(b.line2, "　　押印中です");
        break;
    case 13:
        SetButtonText(b.line1, "記念写真を");
        SetButtonText(b.line2, "　　撮影中です");
        break;
    default:
        break;
    }
    char note[32];
    std::snprintf(note, sizeof note, "(あと %d分)", gD.activityMinutesLeft);
    SetButtonText(b.note, note);
    b.state = ButtonBusy;
}

bool Stamped(int station) { return station >= 0 && station < kPlaceCount && gD.stamped[station] >= 1; }
bool Photographed(int station) {
    return station >= 0 && station < kPlaceCount && gD.photographed[station] >= 1;
}

void DeclareStampButton() {
    const int station = gD.currentStation;
    const StationRecord* s = StationAt(station);
    // Only stamp classes 1 and 2 get a stamp button.
    if (s == nullptr || (s->stampClass != 1 && s->stampClass != 2)) return;
    KeypadButton& b = keypadButtons[8];
    SetButtonText(b.line1, kStampLabel);
    SetButtonText(b.line2, "　　　　　押す");
    // The label stays visible, though the button is not enabled, when there is neither a stamp
    // card nor a space left. The padded second line is replaced only when one of them is present.
    if (gD.stampCards < 1 && gD.stampSpacesLeft < 1) return;
    SetButtonText(b.line2, kStampPressLabel);
    b.picture = station;
    // A place already stamped shows the note and stays disabled.
    if (Stamped(station)) {
        SetButtonText(b.note, kStampedNote);
        return;
    }
    DeclareDialogButton(8, ButtonEnabled);
}

void DeclarePhotoButton() {
    const int station = gD.currentStation;
    KeypadButton& b = keypadButtons[9];
    SetButtonText(b.line1, "記念撮影を");
    SetButtonText(b.line2, "　　　　　する");
    // The checks run in order: film first, then an earlier photo here, then daylight. A non-zero
    // CheckDaylightNow shows the night note.
    if (gD.filmShotsLeft < 1 && gD.filmRolls < 1) return;
    if (Photographed(station)) {
        SetButtonText(b.note, "(すでに撮影済み)");
    } else if (CheckDaylightNow() != 0) {
        SetButtonText(b.note, "(夜間は撮影できません)");
    } else {
        DeclareDialogButton(9, ButtonEnabled);
    }
}

}  // namespace

void DrawStationFacilitiesDialog() {
    const int station = gD.currentStation;
    const FacilityScreen screen = ScreenOf(station);
    DrawItemListPanels();
    DrawScreenPicturesAndTexts(screen);
    BeginItemListButtons();
    DrawDialogClock();
    // A running activity shows only the busy button. The stamp, photo, sale and back buttons are
    // skipped for that frame.
    if (gD.activityMinutesLeft != 0) {
        DeclareBusyButton();
        return;
    }
    DeclareStampButton();
    DeclarePhotoButton();
    const int cls = StationClassOf(station);
    if (screen == TicketWindow && cls != 5 && cls < 8 && ClassifyStation(station) >= 0) {
        DeclareTicketWindowSaleButtons();
    }
    // The back button is always button 11, enabled.
    SetButtonText(keypadButtons[11].line1, " 戻　る");
    DeclareDialogButton(11, ButtonEnabled);
}
