// The inn's front desk: the desk scene, the greeting, tonight's price or the checkout
// time already set, the clock, tomorrow's chosen departure, and the checkout times on
// the dialog buttons (30 minutes before that departure, and the full hours 04:00 to
// 10:00). Button 10 checks in or changes the time once one is marked; button 11 goes
// back, or into the room once the player has one.
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/fares.h"
#include "rules/inn.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "screen/item_list_dialog.h"
#include "screen/screen_state.h"

std::int32_t innScenePicture = kTownInnRoomScene;

int InnRoomSceneAt(int place) {
    const StationRecord& st = StationOrEmpty(place);
    const bool town = st.stationClass == 1 || st.stationClass == 2 || place >= 1001;
    return town ? kTownInnRoomScene : kStationInnRoomScene;
}

namespace {

int Font(int index) { return FontHandles[index]; }

int TextWidth(const char* text, int font) {
    const int w = KitGetTextWidth(text, static_cast<int>(std::strlen(text)), font);
    return w > 0 ? w : 0;
}

// Draws a part of the departure line at x and returns where the next part starts.
int DrawPart(int x, int y, const char* text, std::uint32_t colour, int gap) {
    const int font = Font(JNRF24);
    KitDrawText(x, y, text, colour, font);
    return x + TextWidth(text, font) + gap;
}

// A checkout button, enabled with its two targets. The desk declares these without
// the pending test: a pressed one shows pressed only in the frame of its press.
void OfferCheckoutButton(int n, int minute) {
    gD.buttonRecord[n] = static_cast<s16>(minute);
    keypadButtons[n].state = ButtonEnabled;
    const int x = dialogOriginX + GetWideButtonX(n);
    const int y = dialogOriginY + GetWideButtonY(n);
    AppendTarget(n + 1, 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
    AppendTarget(MapButtonToNumpadKey(n), 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
}

bool WaitingBehindGates() { return gD.situation == InsideGates || gD.situation == FerryWaitingRoom; }

// Tomorrow's departure on the top line and, for one between 02:01 and 10:30,
// button 1 for 30 minutes before it.
void DrawTomorrowsDeparture(int ox, int oy) {
    const StopRecord* stop = gD.boardingWait != 0 ? StopAt(gD.boardingWait) : nullptr;
    const int t = stop != nullptr ? stop->departureMinute % 1440 : -1;
    const int y = oy + 24;
    if (stop == nullptr || t < 121 || t > 630) {
        KitDrawText(ox + 750, y, "※ 翌日の乗車列車等は未選択", MakeColor(182, 0, 0), Font(JNRF24));
        return;
    }
    const std::uint32_t black = MakeColor(0, 0, 0);
    const TableText destination = StationName(stop->destination);
    const int segmentClass = ClassifySegment(gD.plannedSegment);
    const char* state = WaitingBehindGates() ? "待ち" : "予定";
    char text[160];
    char word[32];
    char trainName[48] = "";
    int x = DrawPart(ox + 750, y, "※ 明日 ", black, 0);
    KeypadButton& b = keypadButtons[1];
    if (segmentClass != 0) {
        if (segmentClass == 3) {
            FormatTrainName(trainName, stop->trainRecord);
            std::snprintf(text, sizeof text, "%s ゆき(%s:%02d:%02d発)", destination.s, trainName, t / 60, t % 60);
        } else {
            std::snprintf(text, sizeof text, "%s ゆき(%02d:%02d発)", destination.s, t / 60, t % 60);
        }
        x = DrawPart(x, y, text, black, 12);
        const char* verb = segmentClass == 1 || segmentClass == 2 ? "乗船" : (segmentClass == 3 ? "搭乗" : "乗車");
        std::snprintf(word, sizeof word, "%s%s", verb, state);
        DrawPart(x, y, word, black, 0);
        std::snprintf(text, sizeof text, "%s時刻の", word);
        SetButtonText(b.line1, text);
    } else {
        const int trainClass = stop->trainClass;
        const char* className = TrainClassName(trainClass);
        if (stop->trainRecord < 0 || trainClass < 2) {
            std::snprintf(text, sizeof text, "%s", className);
        } else {
            FormatTrainName(trainName, stop->trainRecord);
            std::snprintf(text, sizeof text, "%s %s", className, trainName);
        }
        if (trainClass >= 2) {
            // The class name in red, then the rest of the text after the name and its
            // blank (nothing when the text ends there).
            x = DrawPart(x, y, className, MakeColor(192, 0, 0), 12);
            const std::size_t skip = trainClass <= 3 ? 5 : 9;
            x = DrawPart(x, y, std::strlen(text) > skip ? text + skip : "", black, 12);
        } else {
            x = DrawPart(x, y, text, black, 12);
        }
        std::snprintf(text, sizeof text, "%s ゆき(%02d:%02d発)", destination.s, t / 60, t % 60);
        x = DrawPart(x, y, text, black, 12);
        DrawPart(x, y, WaitingBehindGates() ? "乗車待ち" : "乗車予定", black, 0);
        SetButtonText(b.line1, "乗車予定時刻の");
    }
    const int c = t - 30;
    SetButtonText(b.line2, "　　　　30分前");
    std::snprintf(text, sizeof text, "（%02d:%02d）", c / 60, c % 60);
    SetButtonText(b.note, text);
    OfferCheckoutButton(1, c);
}

// The full hours 04:00 to 09:00 on buttons 4 to 9 and 10:00 on button 3: offered from
// 15:00 on, else until ten minutes before the hour. A mark on an hour no longer
// offered is cleared.
void DeclareHourButtons() {
    static constexpr int kButtons[7] = {4, 5, 6, 7, 8, 9, 3};
    char text[16];
    for (const int n : kButtons) {
        const int h = n == 3 ? 10 : n;
        std::snprintf(text, sizeof text, " %02d:00", h);
        SetButtonText(keypadButtons[n].line1, text);
        gD.buttonRecord[n] = 0;
        if (gD.minuteOfDay >= 900 || gD.minuteOfDay < h * 60 - 10) {
            OfferCheckoutButton(n, h * 60);
        } else if (gD.keypadMarks[n] >= 1) {
            gD.keypadMarks[n] = 0;
        }
    }
}

}  // namespace

void DrawInnFrontDeskDialog() {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    const bool room = gD.innStation != 0;
    const std::uint32_t black = MakeColor(0, 0, 0);
    const std::uint32_t note = MakeColor(0, 0, 144);
    firstButton = 1;
    lastButton = 11;

    KitDrawBox(ox + 730, oy, ox + 1580, oy + 880, MakeColor(240, 240, 240), 1);
    KitDrawBox(ox + 25, oy + 175, ox + 705, oy + 855, MakeColor(255, 255, 192), 1);
    AdvancePhaseOnChange(panelPlace);

    KitDrawPictureStretched(ox + 25, oy + 175, ox + 705, oy + 855, ScenePictureTable[26], 0);
    innScenePicture = InnRoomSceneAt(panelPlace);
    const bool town = innScenePicture == kTownInnRoomScene;
    KitDrawPictureStretched(ox + 25, oy + 175, ox + 705, oy + 855, ScenePictureTable[town ? 8 : 7], 1);

    KitDrawText(ox + 36, oy + 36, "宿屋フロント", black, Font(JNRF44));
    if (room) {
        if (gD.situation != AtInn) KitDrawText(ox + 40, oy + 100, "おかえりなさいませ", black, Font(JNRF24));
        KitDrawText(ox + 40, oy + 136, "チェックアウト時刻を変更する場合は時刻を選んでください", black, Font(JNRF24));
        const int m = gD.wakeMinute % 1440;
        KitDrawTextFormat(ox + 750, oy + 54, note, Font(JNRF24), "※ 設定されているチェックアウト時刻は %02d:%02d です",
                          m / 60, gD.wakeMinute % 60);
    } else {
        KitDrawText(ox + 40, oy + 100, "いらっしゃいませ", black, Font(JNRF24));
        KitDrawText(ox + 40, oy + 136, "ﾁｪｯｸｱｳﾄ時刻を選んで「チェックインする」を押してください", black, Font(JNRF24));
        const int price = ComputeInnPrice();
        KitDrawTextFormat(ox + 750, oy + 54, note, Font(JNRF24), "※ 本日の宿泊費は %d 円です（２食つき 前払い）%s", price,
                          fareDiscountLabel);
    }

    for (int i = 0; i < kButtonSlots; ++i) {
        gD.buttonRecord[i] = 0;
        gD.buttonCode[i] = 0;
    }
    DrawDialogClock();

    DrawTomorrowsDeparture(ox, oy);
    DeclareHourButtons();

    SetButtonText(keypadButtons[10].line1, room ? "　ﾁｪｯｸｱｳﾄ時刻を変更" : "　チェックインする");
    if (gD.confirmWord == 2) DeclareDialogButton(10, ButtonEnabled);

    KeypadButton& back = keypadButtons[11];
    SetButtonText(back.line1, room ? "　部屋に入る" : " 戻　る");
    SetButtonText(back.line2, room ? "　" : "");
    DeclareDialogButton(11, ButtonEnabled);
}
