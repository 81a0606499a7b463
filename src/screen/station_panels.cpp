// The station panel (outside the gates) and the inside-station panel: which keypad
// buttons exist at the place, with their labels, notes and states, rebuilt every
// frame from the records. While an activity runs, only the busy display on button 2.
#include "screen/station_panels.h"

#include <cstdio>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/daylight.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "screen/facility_hours.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

const std::int16_t PhotoStampPlaces[kPhotoStampPlaceCount] = {223, 228, 284, 296, 403, 408, 411, 425, 814};

char foodStallName[16] = "";

namespace {

void SetLabels(int n, const char* line1, const char* line2) {
    SetButtonText(keypadButtons[n].line1, line1);
    SetButtonText(keypadButtons[n].line2, line2);
}

void SetNote(int n, const char* note) { SetButtonText(keypadButtons[n].note, note); }

void DrawPrompt() {
    DrawOutlinedText(1018, 200, "行動を選択してください", 0, FontHandles[JNRF24]);
}

// A running activity: button 2 only, yellow, its labels by the activity's kind and
// the minutes left; no prompt.
void DrawBusyDisplay() {
    KeypadButton& b = keypadButtons[2];
    char text[64];
    std::snprintf(text, sizeof text, "(あと %d分)", gD.activityMinutesLeft);
    SetButtonText(b.note, text);
    switch (gD.activityKind) {
        case 1:
            SetLabels(2, "ホテル・旅館に", "　　宿泊中です");
            ScenePicture = 54;
            break;
        case 2:
        case 3:
            SetLabels(2, "商店で　", "　　買物中です");
            break;
        case 4:
            SetLabels(2, "喫茶・食堂を", "　　利用中です");
            ScenePicture = 53;
            break;
        case 5:
            SetLabels(2, "売店で　", "　　買物中です");
            break;
        case 6:
            SetLabels(2, "コインランドリー",
                      StationOrEmpty(gD.currentStation).bathKind == 2 ? "　　または温泉を" : "　　または銭湯を");
            SetButtonText(b.line3, "　　　　　利用中です");
            ScenePicture = 52;
            break;
        case 7:
            std::snprintf(text, sizeof text, "%sを", foodStallName);
            SetLabels(2, text, "　　利用中です");
            break;
        case 11:
            SetLabels(2, "きっぷを", "　　購入中です");
            break;
        default:
            break;
    }
    b.state = ButtonBusy;
}

// Button 6: the vending machine, unless the station has none.
void DeclareVendingButton(const StationRecord& st) {
    if (!HasVendingMachine(st)) return;
    SetLabels(6, "自販機を", "　　　利用する");
    DeclareKeypadButton(6, ButtonEnabled);
}

// Button 4: the kiosk, enabled while the stands are open. The caller tests whether
// the station has one.
void DeclareKioskButton() {
    if (StationStandOpen(gD.currentStation)) {
        SetLabels(4, "売店を", "　　　利用する");
        DeclareKeypadButton(4, ButtonEnabled);
    } else {
        SetLabels(4, "売店は", "　　閉店中です");  // disabled: labels only
    }
}

// The stall's name (FoodStallNameAt) from the station's bento sellers (BentoSellersAt:
// -1 none, else the station has them, whether one sells now or not).
const char* FoodStallNameOf(const StationRecord& st, int sellers) {
    if (HasSobaCounter(st)) return sellers >= 0 ? "駅弁・そば屋" : "そば屋";
    return sellers >= 0 ? "駅弁屋" : "駅弁／そば屋";
}

// Button 5: the soba counter (by the stand hours) or the station's bento sellers.
// Sets foodStallName whenever it is evaluated.
void DeclareFoodStallButton(const StationRecord& st) {
    const int sellers = CheckBentoSellerOpen(gD.currentStation);
    const FoodStallState state = FoodStallStateAt(st, sellers, gD.minuteOfDay);
    const bool open = state == kFoodStallOpen;
    std::snprintf(foodStallName, sizeof foodStallName, "%s", FoodStallNameOf(st, sellers));
    if (state == kFoodStallAbsent) return;
    if (HasSobaCounter(st)) {
        const bool sobaOnly = sellers < 0;
        SetLabels(5, sobaOnly ? "そば屋を" : open ? "駅弁・そば屋を" : "駅弁・そば屋は",
                  open ? "　　　利用する" : "　　閉店中です");
    } else {
        SetLabels(5, open ? "駅弁屋を" : "駅弁屋は", open ? "　　　利用する" : "　　閉店中です");
    }
    if (open) DeclareKeypadButton(5, ButtonEnabled);
}

bool IsPhotoStampPlace(int place) {
    for (const std::int16_t p : PhotoStampPlaces) {
        if (p == place) return true;
    }
    return false;
}

// The photo of the place: film needed, one photo per place, by daylight only.
void DeclarePhotoButton() {
    const int place = gD.currentStation;
    const bool taken = place >= 0 && place < kPlaceCount && gD.photographed[place] >= 1;
    if (gD.filmRolls < 1 && gD.filmShotsLeft < 1) return;  // disabled without a note
    if (taken) {
        SetNote(8, "(すでに撮影済み)");
    } else if (CheckDaylightNow() != 0) {
        SetNote(8, "(夜間は撮影できません)");
    } else {
        DeclareKeypadButton(8, ButtonEnabled);
    }
}

// Button 8: the ticket window, else the photo and the stamp, else the photo.
void DeclareFacilitiesButton(const StationRecord& st) {
    const int place = gD.currentStation;
    switch (FacilitiesButtonOf(place, st)) {
        case kTicketWindowButton:
            SetLabels(8, "きっぷ等を買う", "　　・精算する");
            DeclareKeypadButton(8, ButtonEnabled);
            break;
        case kPhotoStampButton:
            SetLabels(8, "記念撮影・", "　　　スタンプ");
            if (place == 408 && CheckDaylightNow() != 0) {
                SetNote(8, "(夜間は利用できません)");
            } else {
                DeclareKeypadButton(8, ButtonEnabled);
            }
            break;
        case kPhotoAndMoreButton:
            SetLabels(8, "記念撮影", "　　　　　など");
            DeclarePhotoButton();
            break;
        case kPhotoOnlyButton:
            SetLabels(8, "記念撮影を", "　　　　　する");
            DeclarePhotoButton();
            break;
        case kNoFacilitiesButton:
            break;
    }
}

// Something to do in town: somewhere to eat, a shop, a public bath, or an inn from
// 14:30.
bool TownHasSomething(const StationRecord& st) {
    const int k = st.kioskKind;
    if (st.bentoSobaKind == 1 || st.bentoSobaKind == 2) return true;
    if (k == 1 || k == 2 || k == 4 || k == 6) return true;
    if (st.bathKind == 1) return true;
    return gD.minuteOfDay >= 870 && gD.minuteOfDay < 1440 && st.lodgingPrice >= 1;
}

}  // namespace

FacilitiesButton FacilitiesButtonOf(int place, const StationRecord& st) {
    if (st.stationClass != 5 && st.stationClass < 8 && ClassifyStation(place) >= 0) return kTicketWindowButton;
    if (IsPhotoStampPlace(place)) return kPhotoStampButton;
    if (place <= 810) return kPhotoAndMoreButton;
    if (ClassifyStation(place) < 0) return kPhotoOnlyButton;
    return kNoFacilitiesButton;
}

const char* FoodStallNameAt(int station) {
    return FoodStallNameOf(StationOrEmpty(station), CheckBentoSellerOpen(station));
}

const char* InsideAreaName(int segmentClass) {
    return segmentClass >= 0 && segmentClass < 9 ? InsideAreaNames[segmentClass] : "";
}

const char* OutsideAreaName(int segmentClass) {
    return segmentClass >= 0 && segmentClass < 9 ? OutsideAreaNames[segmentClass] : "";
}

bool FoodStallOpen(int station) {
    return FoodStallStateAt(StationOrEmpty(station), CheckBentoSellerOpen(station), gD.minuteOfDay) == kFoodStallOpen;
}

bool StationStandOpen(int station) { return StandOpenAt(StationOrEmpty(station), gD.minuteOfDay); }

void DrawStationActionPanel() {
    gD.confirmWord = 1;
    if (gD.activityMinutesLeft != 0) {
        DrawBusyDisplay();
        return;
    }
    DrawPrompt();
    const StationRecord& st = StationOrEmpty(gD.currentStation);
    const bool resting = gD.restState != NotResting;
    char text[64];

    SetLabels(3, "使用するきっぷ", "　　を選択する");
    DeclareKeypadButton(3, ButtonEnabled);
    SetLabels(2, "徒歩・", "　　タクシー");
    DeclareKeypadButton(2, ButtonEnabled);
    DeclareVendingButton(st);
    if (gD.boardingWait >= 1 && st.stationClass < 9) {
        std::snprintf(text, sizeof text, "%sに", InsideAreaName(ClassifySegment(gD.plannedSegment)));
        SetLabels(1, text, "　　　　入る");
        DeclareKeypadButton(1, ButtonEnabled);
    }
    if (resting) return;
    if (gD.boardingWait < 1) {
        SetLabels(7, "乗物で", "　　移動する");
    } else {
        SetLabels(7, "利用する乗物を", "　　変更する");
    }
    DeclareKeypadButton(7, ButtonEnabled);
    DeclareFacilitiesButton(st);
    if (TownHasSomething(st)) {
        SetLabels(9, "街を", "　　散策する");
        DeclareKeypadButton(9, ButtonEnabled);
    }
    if (HasKiosk(st)) DeclareKioskButton();
    DeclareFoodStallButton(st);
}

void DrawInsideStationPanel() {
    gD.confirmWord = 1;
    if (gD.activityMinutesLeft != 0) {
        DrawBusyDisplay();
        return;
    }
    DrawPrompt();
    const StationRecord& st = StationOrEmpty(gD.currentStation);
    const int gate = gD.gateState;
    char text[64];

    if (!(gate == 1 && gD.eighteenDaySuspended >= 1)) {
        SetLabels(3, "使用するきっぷ", "　　を選択する");
        DeclareKeypadButton(3, ButtonEnabled);
    }
    std::snprintf(text, sizeof text, "%sに", OutsideAreaName(ClassifySegment(gD.plannedSegment)));
    SetLabels(2, text, "　　　　出る");
    DeclareKeypadButton(2, ButtonEnabled);
    DeclareVendingButton(st);
    if (place_ranges::IsRailwayFerryPier(gD.currentStation) && gate == 1) {
        SetLabels(1, gD.situation == InsideGates ? "連絡船待合室に" : "列車ホームに", "　　移動する");
        DeclareKeypadButton(1, ButtonEnabled);
    }
    if (gD.restState != NotResting) return;
    if (gate == 1 || gate == 2) {
        SetLabels(7, gate == 1 ? "利用する列車を" : "利用する電車を",
                  gD.boardingWait >= 1 ? "　　変更する" : "　　選択する");
        DeclareKeypadButton(7, ButtonEnabled);
    }
    if (HasKiosk(st) && gate != 2) DeclareKioskButton();
    DeclareFoodStallButton(st);
}
