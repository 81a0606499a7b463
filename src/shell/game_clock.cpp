/*
 * Runs the game clock one frame at a time and picks how many frames the next game minute lasts.
 * AdvanceGameClock counts frames, starts a new minute when frameInMinute passes framesPerMinute,
 * and calls ChangeDay at minute 1440. ChangeDay moves the date, ages the clothes and daily
 * counters, and drops a planned train that does not run on the new date. ComputeFramesPerMinute is
 * called right after it each frame and sets framesPerMinute from the action panel, then the
 * situation, then a chain of overrides in which each later rule wins. fastMinutes and the
 * FastForward mode code are shared with the main loop's frame budget and command handling.
 */
#include "shell/game_clock.h"

#include <cstdio>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"
#include "rules/day_change.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/ride_words.h"

// Rises by one at each new minute begun while framesPerMinute is 2 or less, and drops to 0 on any
// frame where it is above 2, so it counts an unbroken run of fast minutes.
std::int32_t fastMinutes = 0;

namespace {

// Upper clamp of a replay's frames per minute: the largest value framesPerMinute, an s16, can
// hold.
constexpr int kMaxFramesPerMinute = 32767;

// Weekdays 0 and 6 and the two fixed dates 9/15 and 9/23 count as holidays; no other date does.
bool IsHolidayDate(int month, int day, int weekday) {
    return weekday == 0 || weekday == 6 || (month == 9 && (day == 15 || day == 23));
}

// Dates are month * 100 + day, so 8/6 is 806; the window is inclusive at both ends.
bool OutsideWindow(int date, int first, int last) { return date < first || date > last; }

// Called at the day change when the planned train does not run on the new date. It posts a red
// ticker line with the time and the vehicle of the segment's class, using an empty name for
// classes outside 0 to 8. It then stops fast-forward, clears the keypad marks and leaves the gates
// when needed.
void DropPlannedTrain() {
    const int segmentClass = ClassifySegment(gD.plannedSegment);
    const char* vehicle = segmentClass >= 0 && segmentClass <= 8 ? segmentClassVehicle[segmentClass] : "";
    char text[256];
    std::snprintf(text, sizeof text, "%02d:%02d 予定の%sは本日は運行されません", gD.minuteOfDay / 60,
                  gD.minuteOfDay % 60, vehicle);
    PushTicker(text, static_cast<int>(MakeColor(192, 0, 0)));

    FastForward = 0;
    replayIdleFrames = 0;
    for (s16& mark : gD.keypadMarks) mark = 0;
    gD.confirmWord = 1;

    // Leaves through the gates when inside them for a segment of class 0 or 1, or when the gate
    // state shows the traveller already through the national or subway gates.
    if ((gD.situation != OutsideGates && (segmentClass == 0 || segmentClass == 1)) || gD.gateState == ThroughNationalGates ||
        gD.gateState == ThroughSubwayGates) {
        ExitGate(gD.currentStation, gD.plannedSegment, 1);
    }

    // At the inn only the plan is cleared; anywhere else the traveller is put outside the gates
    // and the ride words are reset.
    if (gD.situation == AtInn) {
        ClearPlannedTrain();
        return;
    }

    PutOutsideGates();
    gD.reserved29026 = 0;
    ClearRideWords();
    gD.rideStartStation = 0;
    gD.shopVisitCounted = 0;
    gD.firstTicketStampDone = 0;
    gD.confirmWord = 1;
    onBoardStampStation = -1;
    onBoardStampSlot = -1;
    FrameCommand = -1;
    PendingCommand = -1;
}

// Moves to minute 0 of the next day. Only September rolls over after 30 days and every other month
// runs to 31, so 9/30 becomes 10/1 and 8/31 becomes 9/1.
void ChangeDay() {
    gD.minuteOfDay = 0;
    gD.tripDay = static_cast<s16>(gD.tripDay + 1);
    gD.dayOfMonth = static_cast<s16>(gD.dayOfMonth + 1);
    if (gD.dayOfMonth > 31 || (gD.month == 9 && gD.dayOfMonth > 30)) {
        gD.dayOfMonth = 1;
        gD.month = static_cast<s16>(gD.month + 1);
    }
    // Weekday 6 wraps to 0, and any value outside 0 to 6 also restarts at 0.
    gD.weekday = static_cast<s16>(gD.weekday >= 6 || gD.weekday < 0 ? 0 : gD.weekday + 1);

    // cleanClothes counts down and stops at -1; each day it is still positive adds one laundry
    // bag. Starting from 2, the days give bag + 1 and 1, then bag + 1 and 0, then no bag and -1,
    // where it stays.
    if (gD.cleanClothes > 0) gD.laundryBag = static_cast<s16>(gD.laundryBag + 1);
    if (gD.cleanClothes > -1) gD.cleanClothes = static_cast<s16>(gD.cleanClothes - 1);

    ProcessDayChange();

    // These are cleared only after ProcessDayChange, so they still hold the finished day's values
    // while it runs.
    gD.overeatExcess = 0;
    gD.dietImbalance = 0;
    gD.energyDrinkCount = 0;

    // The planned train is checked against the new date only before boarding (situations below
    // StoppedAtStation) or at the inn, and only when a following stop is set.
    if ((gD.situation < StoppedAtStation || gD.situation == AtInn) && gD.followingStops[0] > 0 &&
        PlannedTrainRunsToday(gD.followingStops[0]) == 0) {
        DropPlannedTrain();
    }
}

// Minutes until the clock next shows minute.
int MinutesTo(int minute) { return CountMinutesToNext(minute); }

// Busy means a dining-car or shower timer is running, or the activity kind is 1 to 10; higher
// kinds are handled separately in ComputeFramesPerMinute.
bool Busy() {
    return gD.diningCarMinutes > 0 || gD.showerMinutes > 0 || (gD.activityKind >= 1 && gD.activityKind <= 10);
}

}  // namespace

// For example, situation 3 on panel 2 with no dialog gives 3 + 200 + 0 + 1 = 204. The + 1 turns
// the all-zero mode into 1, so it never equals 0, which FastForward uses for off.
std::int32_t CurrentModeCode() { return gD.situation + 100 * gD.actionPanel + 10000 * gD.openDialog + 1; }

// Returns 1 (runs) when there is no stop record. A first date of -2 lets the train run only on
// non-holidays and -3 only on holidays; a positive first date is a month * 100 + day window the
// date must fall in.
int PlannedTrainRunsToday(int stopIndex) {
    const StopRecord* r = StopAt(stopIndex);
    if (r == nullptr) return 1;
    const int first = r->firstValidDate;
    const int last = r->lastValidDate;
    if (first == -2 && IsHolidayDate(gD.month, gD.dayOfMonth, gD.weekday)) return 0;
    if (first == -3 && !IsHolidayDate(gD.month, gD.dayOfMonth, gD.weekday)) return 0;
    if (first > 0) {
        int month = gD.month;
        int day = gD.dayOfMonth;
        // Departure minutes past 1439 belong to the previous date, and day 0 becomes day 31 of the
        // month before, so on 8/1 a departure at minute 1450 is tested as 731.
        if (r->departureMinute > 1439) {
            // Past midnight: the train left on the previous date.
            day -= 1;
            if (day <= 0) {
                day = 31;
                month -= 1;
            }
        }
        if (OutsideWindow(month * 100 + day, first, last)) return 0;
    }
    // Train numbers 9200 to 9299 never run by this test, whatever their dates.
    if (r->trainNumber / 100 == 92) return 0;
    return 1;
}

// A minute lasts framesPerMinute + 1 frames. With 40, frameInMinute counts 0 to 40 and the 41st
// call starts the next minute at frame 0, where the main loop runs the minute step; replayCatchUp
// is cleared at each new minute.
void AdvanceGameClock() {
    gD.frameInMinute = static_cast<s16>(gD.frameInMinute + 1);
    if (gD.framesPerMinute > 2) fastMinutes = 0;
    if (gD.frameInMinute > gD.framesPerMinute) {
        gD.frameInMinute = 0;
        replayCatchUp = 0;
        gD.minuteOfDay = static_cast<s16>(gD.minuteOfDay + 1);
        if (gD.framesPerMinute <= 2) fastMinutes += 1;
    }
    if (gD.minuteOfDay > 1439) ChangeDay();
}

// FastForward holds the mode code it was switched on in, so fast-forward ends once the mode
// changes. While it runs the speed is 2, or 1 during the inn countdown between minutes 31 and 229,
// and none of the rules below apply.
void ComputeFramesPerMinute() {
    const std::int32_t mode = CurrentModeCode();
    if (FastForward != 0 && FastForward != mode) {
        FastForward = 0;
        replayIdleFrames = 0;
    }
    if (FastForward != 0) {
        gD.framesPerMinute = gD.innCountdown == 1 && gD.minuteOfDay >= 31 && gD.minuteOfDay <= 229 ? 1 : 2;
        replayIdleFrames = 0;
        return;
    }

    const bool dialog = gD.openDialog > 0;
    // The panel's value comes first; the situation switch below replaces it for the situations it
    // names, and the later checks override both in order.
    int v = 40;
    switch (gD.actionPanel) {
        case StationPanel:
            v = 40;
            if (dialog) v = 80;
            if (gD.restState > 0) v = 5;
            if (v > 10 && Busy()) {
                v = 10;
                gD.slowDownMinutes = 0;
            }
            break;
        case DirectionPanel:
            v = dialog ? 80 : 40;
            break;
        case InsideStationPanel:
            v = 40;
            if (gD.boardingWait > 0) {
                // The longer the wait to the planned departure, the faster time runs: 100 minutes
                // gives 2, 45 gives 10 and 20 gives 15 frames per minute.
                const int m = MinutesTo(gD.plannedDeparture);
                v = m > 90 ? 2 : m > 60 ? 5 : m > 30 ? 10 : 15;
            }
            if (dialog) v = 80;
            if (v > 10 && Busy()) {
                v = 10;
                gD.slowDownMinutes = 0;
            }
            break;
        case TownPanel:
            v = dialog ? 80 : 40;
            // In town any activity kind slows the speed to 10, an item use or bath of more than 8
            // minutes slows it to 4, and activity kinds above 20 set 5. Each of these also ends a
            // slow-down.
            if (v > 10 && (gD.diningCarMinutes > 0 || gD.showerMinutes > 0 || gD.activityKind > 0)) {
                v = 10;
                gD.slowDownMinutes = 0;
                if (gD.itemUseMinutes > 8 || gD.bathMinutes > 8) v = 4;
                if (gD.activityKind > 20) v = 5;
            }
            break;
        default:
            break;
    }

    const int speed = ClassifySegmentSpeed(gD.currentSegment);
    const int next = gD.nextStation;
    switch (gD.situation) {
        case StoppedAtStation:
            v = 40;
            // The first stop of a ride, where the ride start equals the move origin, runs at 15
            // instead of 40.
            if (gD.rideStartStation == gD.moveOrigin) v = 15;
            if (dialog) v = 80;
            break;
        case RunningBetweenStations: {
            v = 10;
            // Between stations the speed is 10 by default, and 7 for ride class 0 when arrival is
            // more than 12 minutes out. A known arrival more than 40 or 80 minutes away gives 7 or
            // 4. Segment speeds 1 and 2 give 20 and 30, next stations 1071 to 1090 give 4, and
            // 1091 to 1100 give 7.
            const int m = MinutesTo(gD.arrivalMinute);
            if (gD.rideClass == 0 && m > 12) v = 7;
            if (gD.arrivalMinute >= 0) {
                if (m > 40) v = 7;
                if (m > 80) v = 4;
            }
            if (speed == 1) v = 20;
            if (speed == 2) v = 30;
            if (next >= 1071 && next <= 1090) v = 4;
            if (next >= 1091 && next <= 1100) v = 7;
            if (dialog) v = 80;
            break;
        }
        case ArrivingSoon:
            v = 50;
            if (speed == 1) v = 100;
            if (speed == 2) v = 120;
            if (dialog) v = 80;
            break;
        case PassingStation:
            v = speed > 0 ? 20 : 10;
            if (dialog) v = 80;
            break;
        case PassingPoint:
            v = speed > 0 ? 20 : 10;
            if (next >= 1071 && next <= 1090) v = 4;
            if (next >= 1091 && next <= 1100) v = 7;
            if (dialog) v = 80;
            break;
        case Walking:
            v = 10;
            if (gD.arrivalMinute >= 0) {
                const int m = MinutesTo(gD.arrivalMinute);
                if (m > 12) v = 7;
                if (m > 24) v = 4;
            }
            break;
        case TaxiRide:
            v = 4;
            break;
        case TaxiAtJunction: {
            const SegmentRecord* s = SegmentAtForWrite(gD.currentSegment);
            // A segment longer than 19 gives 60; a shorter or missing segment gives 120.
            v = s != nullptr && s->length > 19 ? 60 : 120;
            break;
        }
        default:
            break;
    }

    // From here each check can replace the value above. During the inn countdown, unless the front
    // desk dialog is open, minutes 31 to 229 run at 1 frame and all others at 2.
    if (gD.innCountdown == 1 && gD.openDialog != InnFrontDeskDialog) {
        v = gD.minuteOfDay >= 31 && gD.minuteOfDay <= 229 ? 1 : 2;
    }
    // Counted down once per game minute, since frameInMinute is 0 only on the frame a new minute
    // began.
    if (gD.frameInMinute == 0 && gD.slowDownMinutes > 0) gD.slowDownMinutes = static_cast<s16>(gD.slowDownMinutes - 1);
    if (gD.activityKind > 10) v = 20;
    // A running slow-down holds 120 frames per minute, except during activity kinds above 10,
    // which stay at 20.
    if (gD.slowDownMinutes > 0 && gD.activityKind <= 10) v = 120;
    // Outside a replay, easy mode overrides every rule above on these panels: 20 during an
    // activity, 300 otherwise.
    if (gD.easyMode == 1 && Options.ReplayMode == 0 &&
        (gD.actionPanel == StationPanel || gD.actionPanel == DirectionPanel || gD.actionPanel == InsideStationPanel ||
         gD.actionPanel == TownPanel || gD.actionPanel == WalkTaxiPanel)) {
        v = gD.activityKind > 0 ? 20 : 300;
    }
    // A replay caps the speed at 60, halves anything above 30 and lowers 16 to 30 to 15. So 300
    // becomes 30, 40 becomes 20, 20 becomes 15 and 10 stays. replayCatchUp is then added and the
    // sum clamped to 1 to kMaxFramesPerMinute.
    if (Options.ReplayMode > 0) {
        if (v > 60) v = 60;
        if (v > 30) {
            v /= 2;
        } else if (v > 15) {
            v = 15;
        }
        long long total = static_cast<long long>(v) + replayCatchUp;
        v = total > kMaxFramesPerMinute ? kMaxFramesPerMinute : total < 1 ? 1 : static_cast<int>(total);
        // Reached only while fast-forward is off. After 121 such frames without a dialog, or 401
        // with one, fast-forward switches on for the current mode.
        replayIdleFrames += 1;
        if ((replayIdleFrames > 120 && !dialog) || replayIdleFrames > 400) {
            FastForward = mode;
            replayIdleFrames = 0;
        }
    }
    gD.framesPerMinute = static_cast<s16>(v);
}
