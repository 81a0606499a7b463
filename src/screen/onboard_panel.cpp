// The on-board panel: getting off (here, at the next stop, or calling the ride off
// before the train leaves), the sales trolley or the ship's stall, the dining car or
// the ship's dining room, the ship's shower and stamp, and moving into the cars of
// another part of a train that divides here. Rebuilt every frame from the records.
#include <cstdio>
#include <cstdlib>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "rules/money.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/facility_hours.h"
#include "screen/onboard_panel.h"
#include "screen/panel_labels.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

// The verb of getting off, by segment class.
const char GetOffVerbs[9][8] = {
    "下車", "下船", "下船", "降機", "下車", "下車", "下車", "下車", "下車",
};

namespace {

// The designation of a part's train, as the part buttons show it.
char trainNameText[128];

const char* GetOffVerb(int segmentClass) {
    return segmentClass >= 0 && segmentClass < 9 ? GetOffVerbs[segmentClass] : GetOffVerbs[0];
}

// The first line of button 1 while the train runs: what the next stop is.
const char* NextStopLine(int c) {
    const char* line = "次の停車駅で";
    const StationRecord* stop = StationAt(gD.moveFinalDestination);
    if (c == 5 && stop != nullptr && stop->stationClass >= 8) line = "次の停留所で";
    if (c == 2) line = "次の港で";
    if (c == 3) line = "次の空港で";
    return line;
}

// Button 1: get off here, at the next stop, or call the ride off.
void DeclareGetOffButton(int c) {
    KeypadButton& b = keypadButtons[1];
    const char* verb = GetOffVerb(c);
    if (gD.situation == StoppedAtStation) {
        SetButtonLabels(1, "ここで");
    } else {
        SetButtonLabels(1, NextStopLine(c));
    }
    FormatButtonText(b.line2, "　　　%sする", verb);
    if (gD.keypadMarks[1] >= 1) {
        SetButtonLabels(1, NextStopLine(c));
        FormatButtonText(b.line2, "　　%sします", verb);
        SetButtonText(b.note, "（再選択で解除）");
    }
    if (gD.situation == StoppedAtStation && gD.moveOrigin == gD.rideStartStation) {
        SetButtonLabels(1, "やっぱり");
        FormatButtonText(b.line2, "　　　%sする", GetOffVerb(ClassifySegment(gD.plannedSegment)));
        DeclareKeypadButton(1, ButtonEnabled);
    } else if (gD.trainArrivesHere == 0 && gD.situation != StoppedAtStation) {
        SetButtonLabels(1, "次は", "　　終点です");
        SetButtonText(b.note, "");
    } else {
        DeclareKeypadButton(1, ButtonEnabled);
    }
}

// Button 7: the sales trolley of a train or the stall of a ship.
void DeclareSalesButton(int c, const OnBoardMoment& m) {
    const OnBoardService service = SalesService(m);
    if (service == kServiceAbsent) return;
    const bool train = c == 0;
    if (service == kServiceOpen) {
        SetButtonLabels(7, train ? "車内販売を" : "売店を", "　　　利用する");
        DeclareKeypadButton(7, ButtonEnabled);
    } else {
        SetButtonLabels(7, train ? "車内販売は" : "売店は", "　　準備中です");
    }
}

// Button 4: the dining car of a train or the dining room of a ship.
void DeclareDiningButton(int c, const OnBoardMoment& m) {
    const OnBoardService service = DiningService(m);
    const bool train = c == 0;
    switch (service) {
        case kServiceOpen:
            SetButtonLabels(4, train ? "食堂車を" : "食堂を", "　　　利用する");
            DeclareKeypadButton(4, ButtonEnabled);
            break;
        case kServiceClosed: SetButtonLabels(4, train ? "食堂車は" : "食堂は", "　　準備中です"); break;
        case kServiceNone: SetButtonLabels(4, "食堂は", "　　ありません"); break;
        default: break;
    }
}

// Button 3: the shower of a ship; on the railway ferry it opens at the departure.
void DeclareShowerButton(int c, const OnBoardMoment& m) {
    if ((c != 1 && c != 2) || !ShipServiceSegment(m.segment)) return;
    const LegWindow w = WithJunctionRule(m, {m.moveStartMinute + 2, m.arrivalMinute - 10});
    const bool closed = (!Started(m, w.start) && c != 1) || !StillAhead(m, w.end);
    if (closed) {
        SetButtonLabels(3, "シャワーは", "　　準備中です");
    } else {
        SetButtonLabels(3, "シャワーを", "　　　利用する");
        DeclareKeypadButton(3, ButtonEnabled);
    }
}

// Button 2: the stamp of the railway ferry's ship, once per ship.
void DeclareStampButton(int c, const OnBoardMoment& m) {
    const int place = m.onBoardPlace;
    if (c != 1 || place < 0) return;
    if (!Started(m, m.moveStartMinute + 1) || !StillAhead(m, m.arrivalMinute - 5)) {
        SetButtonLabels(2, "スタンプは", "　　準備中です");
        return;
    }
    SetButtonLabels(2, "スタンプを", "　　　　　押す");
    if (place < kPlaceCount && gD.stamped[place] >= 1) {
        SetButtonText(keypadButtons[2].note, "(すでに押印済み)");
    } else if (gD.stampCards >= 1 || gD.stampSpacesLeft >= 1) {
        DeclareKeypadButton(2, ButtonEnabled);
    }
}

// The designation of a part's train into trainNameText.
void FormatPartDesignation(const StopRecord& s) {
    if (s.trainClass >= 2) {
        FormatTrainName(trainNameText, s.trainRecord);
        return;
    }
    const int t = std::abs(static_cast<int>(s.trainNumber));
    if (t > 20000) {
        std::snprintf(trainNameText, sizeof trainNameText, "%dM", t % 10000);
    } else if (t >= 10001) {
        const char* via = "";
        if (s.trainNumber == 10337) via = s.trainId == 10337 ? "(浜頓別経由)" : "(幌延経由)";
        std::snprintf(trainNameText, sizeof trainNameText, "%dD%s", t % 10000, via);
    } else {
        std::snprintf(trainNameText, sizeof trainNameText, "%dﾚ", t);
    }
}

// Buttons 8, 9, 5 and 6: move into the cars of parts 1 to 4 of a dividing train.
void DeclarePartButtons() {
    int parts = sameKeyTrainCount;
    if (parts > kSameKeyCapacity) parts = kSameKeyCapacity;
    for (int k = 1; k < parts; ++k) {
        const int n = k + 7 <= 9 ? k + 7 : k + 2;
        const StopRecord* s = StopAt(sameKeyTrains.stops[k]);
        if (s == nullptr) continue;
        FormatPartDesignation(*s);
        KeypadButton& b = keypadButtons[n];
        FormatButtonText(b.line1, "%s ゆき", StationName(s->destination).s);
        FormatButtonText(b.line2, "(%s)", trainNameText);
        SetButtonText(b.line3, "　　　の車両に移る");
        DeclareKeypadButton(n, ButtonEnabled);
    }
}

}  // namespace

void DrawOnBoardPanel() {
    DrawOutlinedText(1018, 200, "行動を選択してください", 0, FontHandles[JNRF24]);
    const int c = ClassifySegment(gD.currentSegment);
    if (gD.diningCarMinutes >= 1 || gD.showerMinutes >= 1) {
        const char* what = gD.diningCarMinutes < 1 ? "シャワーを" : (c == 0 ? "食堂車を" : "食堂を");
        SetButtonLabels(1, what, "　　利用中です");
        SetButtonText(keypadButtons[1].note, "");
        keypadButtons[1].state = ButtonBusy;
        return;
    }
    const OnBoardMoment m = OnBoardMomentNow();
    DeclareGetOffButton(c);
    DeclareSalesButton(c, m);
    DeclareDiningButton(c, m);
    DeclareShowerButton(c, m);
    DeclareStampButton(c, m);
    DeclarePartButtons();
}
