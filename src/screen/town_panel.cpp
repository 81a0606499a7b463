// The town panel: the town's shops, somewhere to eat, the public bath or hot spring
// with its coin laundry, the inn, and the way back to the station, each with its
// opening hours; a running activity shows as the busy button instead. Records the
// latest closing minute of the shops it lists for the time-forced commands.
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/money.h"
#include "rules/table_access.h"
#include "screen/facility_hours.h"
#include "screen/journey_screen.h"
#include "screen/panel_labels.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

using Hours = MinuteSpan;

bool IsOpen(Hours h) { return InSpan(h, gD.minuteOfDay); }

void RaiseClosingMinute(int close) {
    if (close > townClosingMinute) townClosingMinute = close;
}

// A facility open within its hours is enabled; a closed one says so and has no target.
void DeclareByHours(int n, Hours h) {
    if (IsOpen(h)) {
        DeclareKeypadButton(n, ButtonEnabled);
    } else {
        SetButtonText(keypadButtons[n].note, "(営業時間外です)");
    }
}

// The laundry buttons: closed, open without laundry to wash, or open.
void DeclareLaundry(int n, Hours h) {
    if (!IsOpen(h)) {
        SetButtonText(keypadButtons[n].note, "(営業時間外です)");
    } else if (gD.laundryBag < 1) {
        SetButtonText(keypadButtons[n].note, "(洗濯物を持ってません)");
    } else {
        DeclareKeypadButton(n, ButtonEnabled);
    }
}

// A running activity on button 2, with the minutes left.
void DrawBusyButton(const StationRecord& st) {
    KeypadButton& b = keypadButtons[2];
    b.state = ButtonDisabled;
    const int kind = gD.activityKind;
    switch (kind) {
        case 1:
            SetButtonLabels(2, "ホテル・旅館に", "　　宿泊中です");
            ScenePicture = 54;
            break;
        case 2:
        case 3:
            SetButtonLabels(2, "商店で　", "　　買物中です");
            break;
        case 4:
            SetButtonLabels(2, "喫茶・食堂を", "　　利用中です");
            ScenePicture = 53;
            break;
        case 5:
            SetButtonLabels(2, "売店で　", "　　買物中です");
            break;
        case 6:
            SetButtonLabels(2, "コインランドリー", st.bathKind == 2 ? "　　または温泉を" : "　　または銭湯を",
                            "　　　　　利用中です");
            ScenePicture = 52;
            break;
        case 7:
            SetButtonLabels(2, "そば屋で", "　　食事中です");
            break;
        default:
            break;
    }
    if (kind >= 1 && kind <= 7) b.state = ButtonBusy;
    FormatButtonText(b.note, "(あと %d分)", gD.activityMinutesLeft);
}

// Button 7: the town's shop (or its first one).
void DeclareShopButton(const StationRecord& st) {
    if (!HasTownShop(st)) return;
    const int k = st.kioskKind;
    SetButtonLabels(7, "買い物を", k == 3 || k == 4 ? "　　　する" : "　　　する(1)");
    const Hours h = TownShopHours(st, gD.currentStation);
    RaiseClosingMinute(h.close);
    DeclareByHours(7, h);
}

// Button 8: the second shop of a town with two.
void DeclareSecondShopButton(const StationRecord& st) {
    if (!HasSecondShop(st)) return;
    SetButtonLabels(8, "買い物を", "　　　する(2)");
    const Hours h = SecondShopHours();
    RaiseClosingMinute(h.close);
    DeclareByHours(8, h);
}

// Button 9: somewhere to eat.
void DeclareEatingButton(const StationRecord& st) {
    if (!HasTownEating(st)) return;
    SetButtonLabels(9, "食事を", "　　　する");
    const Hours h = TownEatingHours(st, gD.currentStation);
    RaiseClosingMinute(h.close);
    DeclareByHours(9, h);
}

// Buttons 4, 5 and 6: the bath or hot spring, its coin laundry, and both.
void DeclareBathButtons(const StationRecord& st) {
    const int bath = st.bathKind;
    if (bath != 1 && bath != 2) return;
    const int late = st.stationClass < 3 ? 1310 : 1260;
    if (bath == 1) {
        SetButtonLabels(4, "銭湯を", "　　　利用する");
        DeclareByHours(4, {900, late});
    } else {
        SetButtonLabels(4, "温泉を", "　　　利用する");
        DeclareByHours(4, {600, 1200});
    }
    SetButtonLabels(5, "ｺｲﾝランドリー", "　　を利用する");
    DeclareLaundry(5, {600, late});
    if (bath == 1) {
        SetButtonLabels(6, "銭湯と", "コインランドリーを", "　　　　　　利用する");
        DeclareLaundry(6, {840, late});
    } else {
        SetButtonLabels(6, "温泉と", "コインランドリーを", "　　　　　　利用する");
        DeclareLaundry(6, {600, 1200});
    }
}

// Button 1: checking in at the town's inn, or going back to the room taken here.
void DeclareInnButton(const StationRecord& st) {
    const int t = gD.minuteOfDay;
    const bool deskOpen = t >= 885 || t <= 15;
    KeypadButton& b = keypadButtons[1];
    if (st.lodgingPrice >= 1 && gD.innStation == 0) {
        SetButtonLabels(1, "ホテル・旅館に", "　　　宿泊する");
        if (deskOpen) {
            DeclareKeypadButton(1, ButtonEnabled);
        } else {
            SetButtonText(b.note, "(ﾁｪｯｸｲﾝは15時頃から)");
        }
    } else if (gD.innStation == gD.currentStation) {
        SetButtonLabels(1, "ホテル・旅館に", "　　　　　戻る");
        SetButtonText(b.note, "（宿泊中）");
        if (deskOpen) DeclareKeypadButton(1, ButtonEnabled);
    } else if (gD.innStation >= 1) {
        SetButtonLabels(1, "他の町で", "　　宿泊中です");
    }
}

// Button 3: back to the station, the stop, the quay or the terminal.
void DeclareBackButton() {
    const TableText name = StationName(gD.currentStation);
    KeypadButton& b = keypadButtons[3];
    FormatButtonText(b.line1, "%s駅に", name.s);
    SetButtonText(b.line2, "　　　　　戻る");
    switch (ClassifyStation(gD.currentStation)) {
        case -1:
            FormatButtonText(b.line1, "%s　　　　　　", name.s);
            SetButtonText(b.line2, "　停留所に戻る");
            break;
        case -2:
        case -6:
            FormatButtonText(b.line1, "%s　　　　　　", name.s);
            SetButtonText(b.line2, "　のりばに戻る");
            break;
        case -3:
            FormatButtonText(b.line1, "%sに　　　　　", name.s);
            SetButtonText(b.line2, "　　　　　戻る");
            break;
        default:
            break;
    }
    DeclareKeypadButton(3, ButtonEnabled);
}

}  // namespace

void DrawTownPanel() {
    const StationRecord& st = StationOrEmpty(gD.currentStation);
    gD.confirmWord = 1;
    townClosingMinute = 0;
    if (gD.activityMinutesLeft != 0) {
        DrawBusyButton(st);
        return;
    }
    DrawOutlinedText(1018, 200, "行動を選択してください", 0, FontHandles[JNRF24]);
    DeclareShopButton(st);
    DeclareSecondShopButton(st);
    DeclareEatingButton(st);
    DeclareBathButtons(st);
    DeclareInnButton(st);
    DeclareBackButton();
}
