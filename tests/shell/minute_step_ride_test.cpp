// Boarding the chosen train and riding it stop by stop, minute by minute.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/hit_table.h"
#include "common/rules_fixture.h"
#include "common/timetable_fixture.h"
#include "data/game_state.h"
#include "minute_step_fixture.h"
#include "rules/calendar.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/minute_step.h"

using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// A local train 501: 桑園 (40) 10:00 -> 新川 (41) 10:08 / 10:15 -> 新琴似 (42) 10:25, where it ends.
class RideTest : public MinuteStepTest {
protected:
    // The three records are added in the order 40, 41, 42. The comma expression first copies the
    // new record into `first` and then reads its index. The departure is chosen at 9:50 inside the
    // gates, as the timetable dialog would do.
    void SetUp() override {
        MinuteStepTest::SetUp();
        first = AddCallingStop(40, 501, -1, 600, 41, 101, 42), firstStop = LastStopIndex();
        AddCallingStop(41, 501, 608, 615, 42, 102, 42);
        AddCallingStop(42, 501, 625, -1, 0, 0, 42);
        gD.currentStation = 40;
        gD.situation = InsideGates;
        gD.actionPanel = InsideStationPanel;
        gD.gateState = 1;
        SetGameDate(7, 23, 6, 590);
        ChooseDeparture(firstStop);
    }
    // A copy of the train's first stop record, with firstStop as its index in the timetable.
    StopRecord first{};
    int firstStop = 0;
};

// The traveller boards at 595, five minutes before the 10:00 departure, and runs from 600. The
// train is arriving soon from 604, four minutes before 608 on segment 101. It stands at 新川 from
// 608 to 614 and runs again at 615. It is arriving soon at 621 and leaves the traveller inside the
// gates at 新琴似 at 625. currentStation moves only at each arrival.
TEST_F(RideTest, LocalTrainIsBoardedRunsStopsAndIsLeftAtItsLastStop) {
    struct Expect {
        int minute;
        int situation;
        int station;
    };
    const Expect expected[] = {
        {594, InsideGates, 40},           {595, StoppedAtStation, 40}, {599, StoppedAtStation, 40},
        {600, RunningBetweenStations, 40}, {603, RunningBetweenStations, 40}, {604, ArrivingSoon, 40},
        {607, ArrivingSoon, 40},           {608, StoppedAtStation, 41}, {614, StoppedAtStation, 41},
        {615, RunningBetweenStations, 41}, {621, ArrivingSoon, 41},     {625, InsideGates, 42},
    };
    for (const Expect& e : expected) {
        RunMinutesUntil(e.minute);
        EXPECT_EQ(gD.situation, e.situation) << "minute " << e.minute;
        EXPECT_EQ(gD.currentStation, e.station) << "minute " << e.minute;
    }
    // The 7-minute stop from 608 to 615 produces the standing line for 新川.
    const std::string log = TickerLog();
    EXPECT_THAT(log, HasSubstr("列車に乗車しました"));
    EXPECT_THAT(log, HasSubstr("桑園 を発車しました"));
    EXPECT_THAT(log, HasSubstr("新川 では 7 分間停車します"));
    EXPECT_THAT(log, HasSubstr("新川 を発車しました"));
    EXPECT_EQ(NewestTicker(), "10:25 新琴似 に到着しました");
    // The ride is cleared: no train, no plan, the station panel inside the gates.
    EXPECT_EQ(gD.actionPanel, InsideStationPanel);
    EXPECT_EQ(gD.currentTrain, -1);
    EXPECT_EQ(gD.followingStops[0], 0);
    EXPECT_EQ(gD.boardingWait, 0);
    EXPECT_EQ(gD.rideClass, 0);
    EXPECT_EQ(gD.slowDownMinutes, 7);
}

// Boarding at 595 copies the first leg from the chosen record: 40 → 41 on segment 101, from 600 to
// 608, with the next departure at 615. The frame command is consumed, back at -1.
TEST_F(RideTest, BoardingTakesTheFirstLeg) {
    RunMinutesUntil(595);
    EXPECT_EQ(gD.actionPanel, OnBoardPanel);
    EXPECT_EQ(gD.rideClass, 4);            // train class 0 on a class-0 segment
    EXPECT_EQ(gD.rideStartStation, 40);
    EXPECT_EQ(gD.moveOrigin, 40);
    EXPECT_EQ(gD.nextStation, 41);
    EXPECT_EQ(gD.currentSegment, 101);
    EXPECT_EQ(gD.moveStartMinute, 600);
    EXPECT_EQ(gD.arrivalMinute, 608);
    EXPECT_EQ(gD.nextStopMinute, 615);
    EXPECT_EQ(gD.currentTrainNumber, 501);
    EXPECT_EQ(gD.trainArrivesHere, 1);
    EXPECT_EQ(FrameCommand, -1);
}

TEST_F(RideTest, AStopOfFourMinutesGivesNoStandingLine) {
    // Record 2 is the stop at 新川. Moving its departure to 612 makes the stop 4 minutes long, and
    // no standing line may appear; the 7-minute stop above does get one.
    timetable[2].departureMinute = 612;
    RunMinutesUntil(608);
    EXPECT_EQ(gD.situation, StoppedAtStation);
    EXPECT_THAT(TickerLog(), Not(HasSubstr("分間停車します")));
}

// Keypad mark 1, set while running, makes the traveller get off at the next stop. At 608 they are
// inside the gates of 新川 instead of still on board.
TEST_F(RideTest, MarkedGetOffLeavesAtTheNextStop) {
    RunMinutesUntil(605);
    gD.keypadMarks[1] = 1;
    RunMinutesUntil(608);
    EXPECT_EQ(gD.situation, InsideGates);
    EXPECT_EQ(gD.currentStation, 41);
    EXPECT_EQ(NewestTicker(), "10:08 新川 に到着しました");
}

// The same mark with the kiosk dialog open leaves the traveller aboard, stopped at 新川, at 608.
TEST_F(RideTest, AnOpenDialogKeepsTheTravellerOnBoardDespiteTheMark) {
    RunMinutesUntil(605);
    gD.keypadMarks[1] = 1;
    gD.openDialog = KioskDialog;
    RunMinutesUntil(608);
    EXPECT_EQ(gD.situation, StoppedAtStation);
}

// With the timetable dialog open, boarding does not happen at 595 and has not happened by 598. It
// comes at 599, the minute before departure.
TEST_F(RideTest, AnOpenDialogDelaysBoardingToTheLastMinute) {
    gD.openDialog = TimetableDialog;
    RunMinutesUntil(598);
    EXPECT_EQ(gD.situation, InsideGates);
    RunMinutesUntil(599);
    EXPECT_EQ(gD.situation, StoppedAtStation);
}

// While the town panel shows, the train leaves without the traveller. At 620 the plan is still
// held in followingStops. Back on the station panel, the next minute (10:21) reports the missed
// train, drops the plan and leaves the gates.
TEST_F(RideTest, ATrainMissedInTownIsReportedOnReturnAndDropped) {
    gD.actionPanel = TownPanel;
    RunMinutesUntil(620);
    EXPECT_EQ(gD.situation, InsideGates);
    EXPECT_EQ(gD.followingStops[0], static_cast<s16>(firstStop + 1));
    gD.actionPanel = InsideStationPanel;
    RunOneMinute();
    EXPECT_EQ(NewestTicker(), "10:21 予定の列車に乗りおくれました");
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.followingStops[0], 0);
    EXPECT_EQ(gD.gateState, 0);  // the gate was left
}

TEST_F(RideTest, ATrainWhoseNextStopNamesNoStationIsCancelled) {
    // Emptying the station of record 2 makes the very first minute (591, 09:51) report the train
    // as cancelled. The traveller is put outside the gates with no boarding wait.
    timetable[2].station = 0;
    RunOneMinute();
    EXPECT_EQ(NewestTicker(), "09:51 予定の列車は運休になりました");
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.boardingWait, 0);
}

TEST_F(RideTest, GettingOffWhereTheRideBeganIsACancellation) {
    // A train back to the start: 40 -> 41 -> 40.
    ClearTimetable();
    // The first record gets arriving key 0. The ride runs 40 → 41 → 40 and is back at its start at
    // 612, which is reported as a cancellation, not an arrival.
    AddCallingStop(40, 502, -1, 600, 41, 101, 40).arrivingKey = 0;  // the train starts here
    const int start = LastStopIndex();
    AddCallingStop(41, 502, 605, 607, 40, 101, 40);
    AddCallingStop(40, 502, 612, -1, 0, 0, 40);
    ChooseDeparture(start);
    RunMinutesUntil(612);
    EXPECT_EQ(gD.situation, InsideGates);
    EXPECT_EQ(NewestTicker(), "10:12 移動を取り消しました(桑園)");
}

TEST_F(RideTest, ATrainThatPassesAStationGoesOnWithoutAStop) {
    ClearTimetable();
    AddCallingStop(40, 503, -1, 600, 41, 101, 42);
    const int start = LastStopIndex();
    // An arrival of -2 marks a pass. The train is passing from 604, two minutes before 606, and
    // runs again at 606. It is arriving soon at 611, four minutes before 615. The pass line stands
    // in the ticker texts with **:** where other lines show the time.
    AddCallingStop(41, 503, -1, 606, 42, 102, 42).arrivalMinute = -2;  // passes 新川 at 10:06
    AddCallingStop(42, 503, 615, -1, 0, 0, 42);
    ChooseDeparture(start);
    struct Expect {
        int minute;
        int situation;
    };
    const Expect expected[] = {{600, RunningBetweenStations}, {603, RunningBetweenStations}, {604, PassingStation},
                               {606, RunningBetweenStations}, {611, ArrivingSoon},          {615, InsideGates}};
    for (const Expect& e : expected) {
        RunMinutesUntil(e.minute);
        EXPECT_EQ(gD.situation, e.situation) << "minute " << e.minute;
    }
    EXPECT_THAT(TickerLog(), HasSubstr("新川 を通過しました"));
    const std::string lines[] = {gD.ticker.texts[0], gD.ticker.texts[1], gD.ticker.texts[2]};
    EXPECT_THAT(lines, ::testing::Contains(std::string("**:** 新川 を通過しました")));
    EXPECT_EQ(gD.currentStation, 42);
}

TEST_F(RideTest, APassingPointGivesNoLine) {
    ClearTimetable();
    AddCallingStop(40, 504, -1, 600, 41, 101, 42);
    const int start = LastStopIndex();
    // An arrival of -9 gives the PassingPoint state at 604 but no 通過 line in the log.
    AddCallingStop(41, 504, -9, 606, 42, 102, 42);
    AddCallingStop(42, 504, 615, -1, 0, 0, 42);
    ChooseDeparture(start);
    RunMinutesUntil(604);
    EXPECT_EQ(gD.situation, PassingPoint);
    RunMinutesUntil(606);
    EXPECT_EQ(gD.situation, RunningBetweenStations);
    EXPECT_THAT(TickerLog(), Not(HasSubstr("通過しました")));
}

TEST_F(RideTest, TrainEndingWithoutItsNextStopLeavesTheTravellerThere) {
    // Once the stop at 新琴似 carries another key, the train is treated as ending at 新川. The ride
    // stops there and the arrival line gets the 前途運休 suffix.
    timetable[3].arrivingKey = 999;  // the stop at 42 no longer belongs to the train
    RunMinutesUntil(608);
    EXPECT_EQ(gD.situation, InsideGates);
    EXPECT_EQ(gD.currentStation, 41);
    EXPECT_EQ(NewestTicker(), "10:08 新川 に到着しました（前途運休）");
}

// Each case starts one minute before 630 − minutesAhead, so one step reaches that minute and must
// give arriving soon. The second run starts one minute earlier and must still be running. For
// segment 101: 625 → 626 is arriving soon, and 624 → 625 is running.
TEST(ArrivingSoonTest, MinutesAheadFollowTheSegmentsSpeedClass) {
    struct Case {
        int segment;
        int minutesAhead;
    };
    const Case cases[] = {{101, 4}, {1, 2}, {4, 1}};
    for (const Case& c : cases) {
        ResetRulesWorld();
        ResetShellWords();
        SetMoney(50000);
        gD.moneyAfterSettlement = 50000;
        PutStation(40, "桑園");
        PutStation(41, "新川");
        // Every case uses the same class-1 segment of length 50; only the segment number changes
        // between cases.
        PutSegment(c.segment, 40, 41, 1, 50);
        gD.situation = RunningBetweenStations;
        gD.currentSegment = static_cast<s16>(c.segment);
        gD.moveStartMinute = 600;
        gD.arrivalMinute = 630;
        gD.nextStopMinute = 635;
        gD.trainArrivesHere = 1;
        SetGameDate(7, 23, 6, 630 - c.minutesAhead - 1);
        gD.moveStartMinute = 600;
        gD.arrivalMinute = 630;
        RunOneMinute();
        EXPECT_EQ(gD.situation, ArrivingSoon) << "segment " << c.segment;
        gD.situation = RunningBetweenStations;
        gD.minuteOfDay = static_cast<s16>(630 - c.minutesAhead - 2);
        RunOneMinute();
        EXPECT_EQ(gD.situation, RunningBetweenStations) << "segment " << c.segment;
    }
}

// The seat or berth chosen with the train becomes the rest state and the charge
// ticket's class when the train is boarded; the class held before is kept aside.
TEST_F(MinuteStepTest, BoardingTakesTheChosenSeatClass) {
    struct Case {
        int planned, key, restState, chargeClass;
    };
    // The planned rest states 11 to 14 become the rest state and set the charge class to 3, 8, 7
    // and 1. Planned 13 on keys 1001 and 1006 gives class 4 instead of 7. Planned 0 leaves both
    // words 0. In every case the class held before (5) moves into savedSeatClass.
    const Case cases[] = {
        {0, 501, 0, 0}, {11, 501, 11, 3}, {12, 501, 12, 8}, {13, 501, 13, 7},
        {13, 1001, 13, 4}, {13, 1006, 13, 4}, {14, 501, 14, 1},
    };
    for (const Case& c : cases) {
        ClearTimetable();
        AddCallingStop(40, c.key, -1, 600, 41, 101, 41);
        const int start = LastStopIndex();
        AddCallingStop(41, c.key, 608, -1, 0, 0, 41);
        gD.currentStation = 40;
        gD.situation = InsideGates;
        gD.actionPanel = InsideStationPanel;
        gD.restState = 0;
        gD.chargeSeatClass = 5;
        gD.plannedRestState = c.planned;
        SetGameDate(7, 23, 6, 590);
        ChooseDeparture(start);
        // 596 is one minute after boarding at 595, five minutes before the 600 departure.
        RunMinutesUntil(596);
        ASSERT_EQ(gD.situation, StoppedAtStation) << c.planned << " " << c.key;
        EXPECT_EQ(gD.restState, c.restState) << c.planned << " " << c.key;
        EXPECT_EQ(gD.chargeSeatClass, c.chargeClass) << c.planned << " " << c.key;
        EXPECT_EQ(gD.savedSeatClass, 5) << c.planned << " " << c.key;
    }
}

// The railway ferry: a berth of its own, its on-board stamp, and at night the
// traveller stays in the ferry waiting room inside the gates.
TEST_F(MinuteStepTest, RailwayFerryGivesItsStampAndEndsInTheWaitingRoomAtNight) {
    PutSegment(211, 302, 303, 1, 1130);
    AddOperatingPeriod(7, 1, 8, 31, -1);
    // The two operating periods cover the same dates, but slot 3 holds 21 in the first and 1063 in
    // the second. With the second chosen as today's period, the expected stamp station 1063 shows
    // which period the on-board stamp was read from.
    const int summer = AddOperatingPeriod(7, 1, 8, 31, -1);
    operatingPeriodTable[0].slots[3] = 21;
    operatingPeriodTable[summer].slots[3] = 1063;
    todayPeriod = summer;
    AddCallingStop(302, 21, -1, 30, 303, 211, 303);
    const int start = LastStopIndex();
    AddCallingStop(303, 21, 180, -1, 0, 0, 303);
    gD.currentStation = 302;
    gD.situation = InsideGates;
    gD.actionPanel = InsideStationPanel;
    gD.gateState = 1;
    // The ferry leaves at 00:30 and lands at 03:00 (180). At 31 it is under way with ride class 7
    // and the 出帆 line. At 180, in the night, the traveller is in the ferry waiting room at 大間 and
    // both stamp words are back to -1.
    SetGameDate(7, 23, 6, 0);
    ChooseDeparture(start);
    RunMinutesUntil(31);
    ASSERT_EQ(gD.situation, RunningBetweenStations);
    EXPECT_EQ(gD.rideClass, 7);
    EXPECT_EQ(onBoardStampSlot, 3);
    EXPECT_EQ(onBoardStampStation, 1063);
    EXPECT_THAT(TickerLog(), HasSubstr("函館 を出帆しました"));
    RunMinutesUntil(180);
    EXPECT_EQ(gD.situation, FerryWaitingRoom);
    EXPECT_EQ(gD.currentStation, 303);
    EXPECT_EQ(gD.actionPanel, InsideStationPanel);
    EXPECT_EQ(onBoardStampSlot, -1);
    EXPECT_EQ(onBoardStampStation, -1);
    EXPECT_EQ(NewestTicker(), "03:00 大間 に到着しました");
}

// Stations whose gates stand apart from the platform send the traveller out after
// any ride, a train's included.
TEST_F(RideTest, AStationWithAnOpenGateIsLeftOutsideTheGates) {
    // With junction type 5 at 新琴似, the arrival at 625 ends outside the gates on the station panel
    // instead of inside.
    stationTable[42].junctionType = 5;
    RunMinutesUntil(625);
    EXPECT_EQ(gD.currentStation, 42);
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.actionPanel, StationPanel);
}

// A bus (class 5): off at its last stop, outside the gates, section fare paid.
TEST_F(MinuteStepTest, BusRideEndsOutsideTheGatesWithItsSectionFarePaid) {
    PutLine(1, "中央バス");
    AddSectionFareRow(43, 1, {0, 0, 0, 0, 0, 0});
    AddSectionFareRow(820, 1, {230, 0, 0, 0, 0, 0});
    ClearTimetable();
    AddCallingStop(43, 7, -1, 600, 820, 400, 820);
    const int start = LastStopIndex();
    AddCallingStop(820, 7, 612, -1, 0, 0, 820);
    gD.currentStation = 43;
    gD.situation = OutsideGates;
    SetGameDate(7, 23, 6, 590);
    ChooseDeparture(start);
    RunMinutesUntil(612);
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.currentStation, 820);
    EXPECT_EQ(gD.actionPanel, StationPanel);
    EXPECT_EQ(gD.money, 50000 - 230);
    EXPECT_THAT(NewestJournal(), EndsWith("個別運賃精算　太平 - バス停 間　　  230 円（中央バス）"));
    const std::string lines[] = {gD.ticker.texts[0], gD.ticker.texts[1], gD.ticker.texts[2]};
    EXPECT_THAT(lines, ::testing::Contains(std::string("太平-バス停 間の運賃は 230 円でした ")));
    EXPECT_EQ(NewestTicker(), "10:12 バス停 に到着しました");
}

} // namespace
