// The place panel: where the player is (outside or inside the gates, in the ferry
// waiting room, at the inn), the departure chosen here, and the notice of a closed
// station building or the excursion destination of the place.
#include <cstring>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/circuit_tickets.h"
#include "rules/money.h"
#include "rules/table_access.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "assets/layout.h"

namespace {

constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kClassRed = static_cast<std::uint32_t>(MakeColor(192, 0, 0));
constexpr std::uint32_t kWarnRed = static_cast<std::uint32_t>(MakeColor(182, 0, 0));
constexpr std::uint32_t kExcursionBlue = static_cast<std::uint32_t>(MakeColor(72, 8, 208));

// Callers read the record's fields without checks. A missing timetable, index 0 or an index at or
// past kStopCapacity yields the shared empty record instead of an access outside the table.
const StopRecord& StopOrEmpty(int index) {
    static const StopRecord empty = {};
    if (timetable == nullptr || index < 1 || index >= kStopCapacity) return empty;
    return timetable[index];
}

// Chooses one word from gD.situation. During a rest, the outside-gates and inside-gates words give
// way to the sleeping-rough words.
void AddSituationWord() {
    const StationRecord* st = StationAt(gD.currentStation);
    const char* word = "";
    switch (gD.situation) {
        case OutsideGates:
            word = OutsideGatesWord(gD.currentStation, st != nullptr ? st->stationClass : 0);
            if (gD.restState != NotResting) word = "□ 野宿中 □";
            break;
        case InsideGates: {
            const int seg = gD.plannedSegment;
            // The gates word applies when the planned segment is up to 210, 321 to 350 or 501 to
            // 520. Any other segment shows the waiting-room word, e.g. segment 230.
            const bool gates = seg <= 210 || (seg >= 321 && seg <= 350) || (seg >= 501 && seg <= 520);
            word = gates ? "◆ 改札内 ◆" : "○ 待合室 ○";
            if (gD.restState != NotResting) word = "■ 野宿中 ■";
            break;
        }
        case FerryWaitingRoom:
            word = "連絡船待合室";
            // Drawing this panel changes game state. In the ferry waiting room any rest ends, and
            // restEndedWord is set to 1 only when a rest was actually in progress.
            if (gD.restState != NotResting) gD.restEndedWord = 1;  // a rest ends here
            gD.restState = NotResting;
            break;
        case AtInn: word = "□ 宿泊中 □"; break;
        default: break;
    }
    // The buffer is 16 bytes. FormatPanelText drops any character that does not fit whole rather
    // than splitting it.
    char situationWord[16];
    FormatPanelText(situationWord, sizeof situationWord, "%s", word);
    AddPanelText(PanelOutlined, 1636, 46, situationWord, kBlack, JNRF44);
}

// The stop record of gD.boardingWait drives the layout, chosen by ClassifySegment. Class 0 gets
// three lines: class and train name, then destination and time, then car type with the
// wait-or-plan word. Other classes get a destination line and a verb line, with the verb set by
// the class: 1 or 2, 3, or anything else.
void AddChosenDeparture() {
    const StopRecord& s = StopOrEmpty(gD.boardingWait);
    const int c = ClassifySegment(gD.plannedSegment);
    const bool waiting = gD.situation == InsideGates || gD.situation == FerryWaitingRoom;
    const bool warn = gD.situation == OutsideGates && gD.actionPanel == TownPanel;
    // departureMinute counts minutes and the hour wraps at a day. For example, 1505 gives (1505 %
    // 1440) / 60 = 1 and 1505 % 60 = 5, shown as 01:05.
    const int t = s.departureMinute;
    const int hours = (t % 1440) / 60;
    const int minutes = t % 60;
    char destination[32];
    CopyPlaceName(destination, sizeof destination, s.destination);
    char line1[128];
    char line2[128];
    if (c == 0) {
        const char* className = TrainClassName(s.trainClass);
        // A train record below 0, or a class below 2, shows only the class name. Otherwise the
        // formatted train name follows the class name after a blank, which AddTrainLine relies on
        // to split the colours.
        if (s.trainRecord < 0 || s.trainClass < 2) {
            FormatPanelText(line1, sizeof line1, "%s", className);
        } else {
            char train[40];
            FormatTrainName(train, s.trainRecord);
            FormatPanelText(line1, sizeof line1, "%s %s", className, train);
        }
        FormatPanelText(line2, sizeof line2, "%s ゆき(%02d:%02d発)", destination, hours, minutes);
        const char* car = "";
        // Only plannedRestState values 11 to 14 add a car-type prefix.
        switch (gD.plannedRestState) {
            case 11: car = "グリーン車 "; break;
            case 12: car = "Ａ寝台車 "; break;
            case 13: car = "Ｂ寝台車 "; break;
            case 14: car = "指定席車 "; break;
            default: break;
        }
        char line3[32];
        // The wait word is used inside the gates or in the ferry waiting room; elsewhere the
        // planned word is used.
        FormatPanelText(line3, sizeof line3, "%s%s", car, waiting ? "乗車待ち" : "乗車予定");
        AddTrainLine(line1, s.trainClass, 108, JNRF28);
        AddRightAligned(144, line2, kBlack, JNRF28);
        // Outside the gates with the town panel open, the red missed-departure warning takes
        // line3's place at y 180.
        if (warn) {
            AddPanelText(PanelOutlined, 1648, 180, "(乗りおくれに注意)", kWarnRed, JNRF28);
        } else {
            AddRightAligned(180, line3, kBlack, JNRF28);
        }
        return;
    }
    if (c == 3) {
        char train[40] = "";
        // For class 3, the train name appears inside the parentheses before the time. It stays
        // empty when trainRecord is below 0.
        if (s.trainRecord >= 0) FormatTrainName(train, s.trainRecord);
        FormatPanelText(line1, sizeof line1, "%s ゆき(%s:%02d:%02d発)", destination, train, hours, minutes);
    } else {
        FormatPanelText(line1, sizeof line1, "%s ゆき(%02d:%02d発)", destination, hours, minutes);
    }
    const char* verb = c == 1 || c == 2 ? "乗船" : c == 3 ? "搭乗" : "乗車";
    FormatPanelText(line2, sizeof line2, "%s%s", verb, waiting ? "待ち" : "予定");
    AddRightAligned(108, line1, kBlack, JNRF28);
    AddRightAligned(144, line2, kBlack, JNRF28);
    if (warn) AddPanelText(PanelOutlined, 1648, 180, "(乗りおくれに注意)", kWarnRed, JNRF28);
}

// During a rest anywhere but the inn, only the closed notice is drawn. For example, place 870 gets
// the building notice and place 820 the facility notice. Otherwise the excursion destination is
// shown when excursionNumber is 1 or more, with an empty name for numbers above
// kExcursionDestinationCount.
void AddTopLine() {
    if (gD.restState != NotResting && gD.situation != AtInn) {
        const char* notice = ShowsStationBuildingClosed(gD.currentStation) ? "駅舎閉鎖中" : "施設閉鎖中";
        AddPanelText(PanelOutlined, 1686, 10, notice, kClassRed, JNRF32);
        return;
    }
    const StationRecord* st = StationAt(gD.currentStation);
    const int number = st != nullptr ? st->excursionNumber : 0;
    if (number < 1) return;
    const char* name = number <= kExcursionDestinationCount ? excursionDestinationNames[number] : "";
    const int length = static_cast<int>(std::strlen(name));
    // Lengths are in bytes. At 17 or more, the label and name go on two lines, both starting where
    // the name must begin to end at x 1900. Shorter names share one line whose font shrinks with
    // length: up to 8 bytes uses JNRF28 at y 12, 9 to 12 uses JNRF24 at y 14, and 13 to 16 uses
    // JNRF20 at y 16. A 10-byte name therefore gets JNRF24 at y 14.
    if (length >= 17) {
        const int x = 1900 - PanelTextWidth(name, JNRF20);
        AddPanelText(PanelOutlined, x, 4, "周遊指定地：", kExcursionBlue, JNRF20);
        AddPanelText(PanelOutlined, x, 26, name, kExcursionBlue, JNRF20);
        return;
    }
    const int font = length <= 8 ? JNRF28 : length <= 12 ? JNRF24 : JNRF20;
    const int y = length <= 8 ? 12 : length <= 12 ? 14 : 16;
    char text[64];
    FormatPanelText(text, sizeof text, "周遊指定地：%s", name);
    AddRightAligned(y, text, kExcursionBlue, font);
}

}  // namespace

const char* OutsideGatesWord(int place, int stationClass) {
    if (ShowsGatesLabel(place)) return kGatesLabel;
    return stationClass == 9 ? "(待合所なし)" : "◇◇◇◇◇◇";
}

// Clearing first drops the previous panel's items. Items are then added in drawing order: label,
// sign (which sets panelPlace), situation, departure and top line. Everything is drawn in one
// pass.
void DrawPlacePanel() {
    ClearPanelItems();
    const int place = gD.currentStation;
    AddPanelText(PanelOutlined, 1020, PlacePanelLabelY(place), " ここは", kBlack, JNRF44);
    AddStationSign(place);
    AddSituationWord();
    // With no boarding wait chosen, the red not-chosen notice appears only inside the gates or in
    // the ferry waiting room. Outside the gates and at the inn, nothing is shown.
    if (gD.boardingWait != 0) {
        AddChosenDeparture();
    } else if (gD.situation == InsideGates || gD.situation == FerryWaitingRoom) {
        AddRightAligned(108, "乗車列車等未選択", kWarnRed, JNRF28);
    }
    AddTopLine();
    DrawPanelItems();
}
