// The game clock (minute, hour and day boundaries, the planned train at the day
// change) and the choice of frames per minute.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "assets/hit_table.h"
#include "common/rules_fixture.h"
#include "common/timetable_fixture.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "rules/money.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/game_clock.h"
#include "shell/main_loop.h"

namespace {

// Builds on TimetableTest. Before each test it resets the option words and the main-loop words,
// and after each test it restores default options, so a replay mode set by one test cannot reach
// the next. The baseline is trip day 1 at frame 0, with 40 frames per minute.
class GameClockTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        Options = OptionWords{};
        ResetMainLoopWords();
        gD.tripDay = 1;
        gD.frameInMinute = 0;
        gD.framesPerMinute = 40;
    }
    void TearDown() override { Options = OptionWords{}; }
};

// A minute spans framesPerMinute + 1 calls. With 40 frames, 40 calls leave the frame at 40 and the
// minute at 659, and the 41st call wraps the frame to 0 and the minute to 660. With 1 frame the
// same takes two calls. Turning the minute also clears replayCatchUp from 5 to 0.
TEST_F(GameClockTest, MinuteLastsFramesPerMinutePlusOneFrames) {
    for (int fpm : {40, 1}) {
        SetGameDate(7, 23, 6, 659);
        gD.frameInMinute = 0;
        gD.framesPerMinute = static_cast<s16>(fpm);
        replayCatchUp = 5;
        for (int i = 0; i < fpm; ++i) AdvanceGameClock();
        EXPECT_EQ(gD.minuteOfDay, 659) << fpm;
        EXPECT_EQ(gD.frameInMinute, fpm);
        AdvanceGameClock();
        EXPECT_EQ(gD.minuteOfDay, 660) << fpm;  // 10:59 becomes 11:00
        EXPECT_EQ(gD.frameInMinute, 0);
        EXPECT_EQ(replayCatchUp, 0);
    }
}

// At 2 frames per minute each minute takes 3 calls, so 9 calls pass three minutes and fastMinutes
// reaches 3. A single call at 3 frames per minute sets the count back to 0.
TEST_F(GameClockTest, SlowMinutesAreCountedAndAFastFrameResetsTheCount) {
    gD.framesPerMinute = 2;
    for (int i = 0; i < 3 * 3; ++i) AdvanceGameClock();
    EXPECT_EQ(fastMinutes, 3);
    gD.framesPerMinute = 3;
    AdvanceGameClock();
    EXPECT_EQ(fastMinutes, 0);
}

// Holds the date before midnight and the date expected after it, with the weekday as a number that
// wraps from 6 to 0.
struct DayCase {
    int month, day, weekday;
    int wantMonth, wantDay, wantWeekday;
};

class DayChangeTest : public GameClockTest, public ::testing::WithParamInterface<DayCase> {};

// Starting at minute 1439 on the minute's last frame (40 of 40), one call crosses midnight. The
// minute becomes 0 and the trip day goes from 9 to 10. The date and weekday move on, and the three
// per-day counters are zeroed.
TEST_P(DayChangeTest, MidnightTurnsTheDate) {
    const DayCase& c = GetParam();
    SetGameDate(c.month, c.day, c.weekday, 1439);
    gD.tripDay = 9;
    gD.frameInMinute = 40;
    gD.overeatExcess = 3;
    gD.dietImbalance = 4;
    gD.energyDrinkCount = 2;
    AdvanceGameClock();
    EXPECT_EQ(gD.minuteOfDay, 0);
    EXPECT_EQ(gD.tripDay, 10);
    EXPECT_EQ(gD.month, c.wantMonth);
    EXPECT_EQ(gD.dayOfMonth, c.wantDay);
    EXPECT_EQ(gD.weekday, c.wantWeekday);
    EXPECT_EQ(gD.overeatExcess, 0);
    EXPECT_EQ(gD.dietImbalance, 0);
    EXPECT_EQ(gD.energyDrinkCount, 0);
}

// The cases cross the ends of July and August at 31 days and September at 30. For example, 31 July
// with weekday 1 becomes 1 August with weekday 2, while 29 September only becomes 30 September.
INSTANTIATE_TEST_SUITE_P(Dates, DayChangeTest,
                         ::testing::Values(DayCase{7, 23, 6, 7, 24, 0}, DayCase{7, 31, 1, 8, 1, 2},
                                           DayCase{8, 31, 3, 9, 1, 4}, DayCase{9, 29, 4, 9, 30, 5},
                                           DayCase{9, 30, 5, 10, 1, 6}));

// At midnight one clean set is used: 2 clean and bag 0 become 1 and 1. With 0 clean, the count
// goes to -1 and the bag stays at 3. At -1 nothing changes.
TEST_F(GameClockTest, ADayUsesOneChangeOfClothes) {
    struct Case {
        int clean, bag, wantClean, wantBag;
    };
    for (const Case& c : {Case{2, 0, 1, 1}, Case{0, 3, -1, 3}, Case{-1, 3, -1, 3}}) {
        SetGameDate(7, 23, 6, 1439);
        gD.frameInMinute = 40;
        gD.cleanClothes = static_cast<s16>(c.clean);
        gD.laundryBag = static_cast<s16>(c.bag);
        AdvanceGameClock();
        EXPECT_EQ(gD.cleanClothes, c.wantClean) << c.clean;
        EXPECT_EQ(gD.laundryBag, c.wantBag) << c.clean;
    }
}

// Holds a stop's validity window, its departure minute and train number, the date before midnight,
// and whether the train should count as running once the day has turned.
struct PlanCase {
    int firstValid, lastValid, departure, trainNumber;
    int month, day, weekday;  // the date before midnight
    bool runs;
};

class PlannedTrainTest : public GameClockTest, public ::testing::WithParamInterface<PlanCase> {};

// Adds one stop at station 10 with the case's window and train number. It then crosses midnight by
// putting the frame at framesPerMinute at minute 1439, and asks PlannedTrainRunsToday about the
// stop under the new date.
TEST_P(PlannedTrainTest, TrainIsTestedAgainstTheNewDate) {
    const PlanCase& c = GetParam();
    PutStation(10, "A");
    StopRecord& r = AddStop(10, 101, 11, 5, c.departure);
    r.firstValidDate = static_cast<s16>(c.firstValid);
    r.lastValidDate = static_cast<s16>(c.lastValid);
    r.trainNumber = static_cast<s16>(c.trainNumber);
    const int stop = LastStopIndex();
    SetGameDate(c.month, c.day, c.weekday, 1439);
    gD.frameInMinute = gD.framesPerMinute;
    AdvanceGameClock();
    ASSERT_EQ(gD.minuteOfDay, 0);
    EXPECT_EQ(PlannedTrainRunsToday(stop), c.runs ? 1 : 0);
}

// Windows -2 and -3 act as weekdays-only and holidays-only, and Mondays 15 and 23 September are
// treated as holidays. Positive windows are month-day numbers. A departure of 1450 (24:10) is
// tested against the date before, so 16 August checks 0815 and 1 August checks 0731.
INSTANTIATE_TEST_SUITE_P(
    Windows, PlannedTrainTest,
    ::testing::Values(
        PlanCase{-2, 0, 480, 101, 7, 23, 6, false},     // weekdays only, Saturday -> Sunday
        PlanCase{-2, 0, 480, 101, 7, 24, 0, true},      // Sunday -> Monday
        PlanCase{-2, 0, 480, 101, 9, 14, 0, false},     // 15 September
        PlanCase{-3, 0, 480, 101, 7, 24, 0, false},     // holidays only on a Monday
        PlanCase{-3, 0, 480, 101, 9, 22, 1, true},      // 23 September
        PlanCase{723, 815, 1450, 101, 8, 15, 1, true},  // 24:10 on 16 August: tested against 0815
        PlanCase{723, 815, 600, 101, 8, 15, 1, false},  // 10:00 on 16 August
        PlanCase{801, 831, 1450, 101, 7, 31, 1, false}, // 24:10 on 1 August: 0731 (day 0 read as 31)
        PlanCase{0, 0, 480, 9201, 7, 23, 6, false}));   // 92xx trains never run at a day change

// Plans a weekday-only 08:00 train from station 10 over segment 5. It sets the clock to 23:59 on a
// Saturday at the minute's last frame, so the next call turns to Sunday. It returns the stop index
// so a test can check whether the plan survived.
class PlanDropTest : public GameClockTest {
protected:
    int PlanWeekdayTrain() {
        PutStation(10, "A");
        PutSegment(5, 10, 11, 1, 30);
        StopRecord& r = AddStop(10, 101, 11, 5, 480);
        r.firstValidDate = -2;
        gD.currentStation = 10;
        gD.followingStops[0] = static_cast<s16>(LastStopIndex());
        gD.plannedSegment = 5;
        gD.plannedDeparture = 480;
        gD.boardingWait = 1;
        gD.trainNextStation = 11;
        SetGameDate(7, 23, 6, 1439);  // Saturday: Sunday follows
        gD.frameInMinute = 40;
        return LastStopIndex();
    }
};

// Inside the gates, dropping the plan returns the traveller to the station panel outside the
// gates. It closes the dialog, clears the mark and the boarding fields, and puts confirmWord back
// to 1. FastForward goes to 0, and currentTrain, onBoardStampStation, FrameCommand and
// PendingCommand all go to -1.
TEST_F(PlanDropTest, DroppedTrainPutsTheTravellerOutsideTheGates) {
    PlanWeekdayTrain();
    gD.situation = InsideGates;
    gD.actionPanel = InsideStationPanel;
    gD.openDialog = TimetableDialog;
    gD.keypadMarks[3] = 1;
    gD.confirmWord = 2;
    FastForward = 7;
    onBoardStampStation = 4;
    FrameCommand = 50;
    PendingCommand = 51;
    AdvanceGameClock();
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.actionPanel, StationPanel);
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(gD.followingStops[0], 0);
    EXPECT_EQ(gD.plannedSegment, 0);
    EXPECT_EQ(gD.currentTrain, -1);
    EXPECT_EQ(gD.keypadMarks[3], 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(FastForward, 0);
    EXPECT_EQ(onBoardStampStation, -1);
    EXPECT_EQ(FrameCommand, -1);
    EXPECT_EQ(PendingCommand, -1);
    // The expected ticker line takes its vehicle word from segmentClassVehicle at
    // ClassifySegment(5), so it follows the segment's class.
    const std::string want = std::string("00:00 予定の") + segmentClassVehicle[ClassifySegment(5)] + "は本日は運行されません";
    bool found = false;
    for (const auto& line : gD.ticker.texts) found = found || want == line;
    EXPECT_TRUE(found);
}

// At the inn the situation and panel stay as they are; only the plan fields are zeroed.
TEST_F(PlanDropTest, AtTheInnOnlyThePlanIsCleared) {
    PlanWeekdayTrain();
    gD.situation = AtInn;
    gD.actionPanel = InnRoomPanel;
    gD.restState = 6;
    AdvanceGameClock();
    EXPECT_EQ(gD.situation, AtInn);
    EXPECT_EQ(gD.actionPanel, InnRoomPanel);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(gD.followingStops[0], 0);
    EXPECT_EQ(gD.plannedDeparture, 0);
    EXPECT_EQ(gD.trainNextStation, 0);
}

// While running between stations the midnight check leaves the plan alone: the first following
// stop keeps the index that PlanWeekdayTrain returned.
TEST_F(PlanDropTest, OnBoardThePlanIsNotTested) {
    const int stop = PlanWeekdayTrain();
    gD.situation = RunningBetweenStations;
    AdvanceGameClock();
    EXPECT_EQ(gD.followingStops[0], stop);
    EXPECT_EQ(gD.situation, RunningBetweenStations);
}

// ---- Frames per minute ----

struct SpeedCase {
    const char* name;
    int situation, panel, dialog;
    // minutesToDeparture is added to minute 600 to give plannedDeparture, and catchUp goes into
    // replayCatchUp.
    int restState, boardingWait, minutesToDeparture, activityKind, diningCar, slowDown;
    int easyMode, replayMode, catchUp;
    int want;
};

class SpeedTest : public GameClockTest, public ::testing::WithParamInterface<SpeedCase> {};

// Sets every input from the case at 10:00 on frame 3. Frame 3 is not the minute's first frame, so
// slowDownMinutes is not spent. The test then calls ComputeFramesPerMinute once and compares the
// result.
TEST_P(SpeedTest, FramesPerMinuteFollowTheMode) {
    const SpeedCase& c = GetParam();
    SetGameDate(7, 23, 6, 600);
    gD.frameInMinute = 3;
    gD.situation = static_cast<s16>(c.situation);
    gD.actionPanel = static_cast<s16>(c.panel);
    gD.openDialog = static_cast<s16>(c.dialog);
    gD.restState = static_cast<s16>(c.restState);
    gD.boardingWait = static_cast<s16>(c.boardingWait);
    gD.plannedDeparture = static_cast<s16>(600 + c.minutesToDeparture);
    gD.activityKind = static_cast<s16>(c.activityKind);
    gD.diningCarMinutes = static_cast<s16>(c.diningCar);
    gD.slowDownMinutes = static_cast<s16>(c.slowDown);
    gD.easyMode = static_cast<s16>(c.easyMode);
    Options.ReplayMode = c.replayMode;
    replayCatchUp = c.catchUp;
    ComputeFramesPerMinute();
    EXPECT_EQ(gD.framesPerMinute, c.want) << c.name;
}

// A plain station runs at 40 frames and an open dialog at 80. A platform wait of 20 minutes gives
// 15, falling to 10, 5 and 2 past 30, 60 and 90 minutes. Replay adds the catch-up to its own rate:
// 30 + 9 = 39 and 15 + 17 = 32. Easy mode gives 300 unless busy or replaying.
INSTANTIATE_TEST_SUITE_P(
    Modes, SpeedTest,
    ::testing::Values(
        SpeedCase{"station", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40},
        SpeedCase{"station dialog", 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80},
        SpeedCase{"station rest", 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 5},
        SpeedCase{"station busy", 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 10},
        SpeedCase{"platform wait", 1, 2, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0, 15},
        SpeedCase{"wait over 30", 1, 2, 0, 0, 1, 31, 0, 0, 0, 0, 0, 0, 10},
        SpeedCase{"wait over 60", 1, 2, 0, 0, 1, 61, 0, 0, 0, 0, 0, 0, 5},
        SpeedCase{"wait over 90", 1, 2, 0, 0, 1, 91, 0, 0, 0, 0, 0, 0, 2},
        SpeedCase{"town dining", 0, 4, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 10},
        SpeedCase{"town activity", 0, 4, 0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 20},
        SpeedCase{"taxi", 12, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
        SpeedCase{"slow down", 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 120},
        SpeedCase{"easy mode", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 300},
        SpeedCase{"easy mode busy", 0, 0, 0, 0, 0, 0, 3, 0, 0, 1, 0, 0, 20},
        SpeedCase{"easy mode replay", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 20},
        SpeedCase{"replay dialog", 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 30},
        SpeedCase{"replay dialog catch-up", 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 9, 39},
        SpeedCase{"replay platform wait", 1, 2, 0, 0, 1, 20, 0, 0, 0, 0, 1, 17, 32},
        SpeedCase{"replay slow down", 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 30}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) {
        // Parameter names may hold only letters, digits and underscores, so "replay dialog
        // catch-up" becomes replay_dialog_catch_up.
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == ' ' || ch == '-') ch = '_';
        }
        return n;
    });

// slowDownMinutes is spent only at frame 0. At frame 3, one remaining minute gives 120 frames. At
// frame 0 the count drops to 0 and the rate returns to 40.
TEST_F(GameClockTest, SlowDownMinutesRunOutAtTheMinutesFirstFrame) {
    SetGameDate(7, 23, 6, 600);
    gD.slowDownMinutes = 1;
    gD.frameInMinute = 3;
    ComputeFramesPerMinute();
    EXPECT_EQ(gD.framesPerMinute, 120);
    gD.frameInMinute = 0;
    ComputeFramesPerMinute();
    EXPECT_EQ(gD.slowDownMinutes, 0);
    EXPECT_EQ(gD.framesPerMinute, 40);
}

// With innCountdown set, minute 100 runs at 1 frame and minute 300 at 2. FastForward holds the
// mode code it was turned on in, and gives 2 frames while CurrentModeCode still matches. Opening
// the kiosk dialog changes the code, which clears FastForward and brings in the dialog rate of 80.
TEST_F(GameClockTest, InnNightRunsAtOneFrameAndFastForwardAtTwo) {
    gD.innCountdown = 1;
    SetGameDate(7, 23, 6, 100);
    ComputeFramesPerMinute();
    EXPECT_EQ(gD.framesPerMinute, 1);
    SetGameDate(7, 23, 6, 300);
    ComputeFramesPerMinute();
    EXPECT_EQ(gD.framesPerMinute, 2);

    gD.innCountdown = 0;
    FastForward = CurrentModeCode();
    ComputeFramesPerMinute();
    EXPECT_EQ(gD.framesPerMinute, 2);
    gD.openDialog = KioskDialog;  // the mode changed: fast-forward goes off
    ComputeFramesPerMinute();
    EXPECT_EQ(FastForward, 0);
    EXPECT_EQ(gD.framesPerMinute, 80);
}

// In replay with no dialog, 120 idle calls pass and the 121st turns fast-forward on with the
// current mode code. After replayIdleFrames is reset, an open dialog makes 400 calls pass before
// the 401st turns it on.
TEST_F(GameClockTest, ReplayFastForwardsAfterIdleFrames) {
    Options.ReplayMode = 1;
    SetGameDate(7, 23, 6, 600);
    for (int i = 0; i < 120; ++i) ComputeFramesPerMinute();
    EXPECT_EQ(FastForward, 0);
    ComputeFramesPerMinute();
    EXPECT_EQ(FastForward, CurrentModeCode());

    FastForward = 0;
    replayIdleFrames = 0;
    gD.openDialog = KioskDialog;  // with a dialog open it takes 400 frames
    for (int i = 0; i < 400; ++i) ComputeFramesPerMinute();
    EXPECT_EQ(FastForward, 0);
    ComputeFramesPerMinute();
    EXPECT_EQ(FastForward, CurrentModeCode());
}

}  // namespace
