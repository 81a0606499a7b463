// Milestones and line targets, the goal and failure tests, and the window title.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "kit/kit_clock.h"
#include "minute_step_fixture.h"
#include "shell/journey_setup.h"
#include "shell/minute_step.h"
#include "shell/minute_step_parts.h"

using ::testing::EndsWith;

namespace {

// EndTest stands inside the gates of station 851, the station these goal tests finish at, at
// minute 600 on trip day 5. It also pins the wall clock so runs do not depend on the real date.
class EndTest : public MinuteStepTest {
protected:
    void SetUp() override {
        MinuteStepTest::SetUp();
        gD.currentStation = 851;
        gD.situation = InsideGates;
        SetGameDate(7, 23, 6, 600);
        gD.tripDay = 5;
        const KitDateTime fixed = {2026, 8, 1, 12, 0, 0, 6};
        KitSetFixedDateTime(&fixed);
    }
    void TearDown() override { KitSetFixedDateTime(nullptr); }
    // 2 is the done mark: the same value StepAchievements writes in municipalitiesDone once all
    // 212 are visited.
    void FulfilMunicipalities() {
        GoalType = AllMunicipalities;
        gD.municipalitiesDone = 2;
    }
};

// The finish day and minute are copied from the fixture's tripDay 5 and minute 600.
TEST_F(EndTest, TheGoalAtTheFinishStationEndsTheJourney) {
    FulfilMunicipalities();
    RunMinuteStep();
    EXPECT_EQ(RunPhase, GoalReachedNow);
    EXPECT_EQ(gD.finishTripDay, 5);
    EXPECT_EQ(gD.finishMinute, 600);
    EXPECT_GT(gD.finishTime, 0);
    EXPECT_THAT(NewestJournal(), EndsWith("おめでとうございます。全市町村完全踏破を達成しました"));
}

// A different station, or an open kiosk dialog at station 851, each keeps the phase at Playing.
TEST_F(EndTest, TheGoalNeedsTheFinishStationWithNoDialogOpen) {
    FulfilMunicipalities();
    gD.currentStation = 40;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, Playing);
    gD.currentStation = 851;
    gD.openDialog = KioskDialog;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, Playing);
}

// nationalLinesDone alone does not end an AllLines goal while private lines count. Setting
// nationalOnly makes the same state finish.
TEST_F(EndTest, EveryLineGoalNeedsPrivateLinesUnlessNationalOnly) {
    GoalType = AllLines;
    gD.nationalLinesDone = 2;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, Playing);
    gD.nationalOnly = 1;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, GoalReachedNow);
    EXPECT_THAT(NewestJournal(), EndsWith("おめでとうございます。完乗を達成しました"));
}

// With manualFinish the goal is marked and offered but the phase stays Playing. The offer holds
// while at the station and is withdrawn on walking. Once manualFinish is 0, the next step ends the
// journey with the step's own minute, 700.
TEST_F(EndTest, WithManualFinishTheGoalIsOfferedEveryMinuteAtTheStation) {
    FulfilMunicipalities();
    Options.manualFinish = 1;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, Playing);
    EXPECT_EQ(gD.goalCompleted, 1);
    EXPECT_EQ(gD.finishOffered, 1);
    RunMinuteStep();
    EXPECT_EQ(gD.finishOffered, 1);
    gD.situation = Walking;  // leaving the station withdraws the offer
    RunMinuteStep();
    EXPECT_EQ(gD.finishOffered, 0);
    gD.situation = InsideGates;
    Options.manualFinish = 0;  // the finish command was used
    gD.minuteOfDay = 700;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, GoalReachedNow);
    EXPECT_EQ(gD.finishMinute, 700);
}

TEST_F(EndTest, TheGoalSettlesOpenTicketsAndFailsWhenThatLeavesNoMoney) {
    FulfilMunicipalities();
    // Ticket 1 is left unsettled. Settling it at the goal clears pathLength[1] and takes moneyLeft
    // below 1, which turns the goal into FailedNow.
    SetRoutePath(1, {{40, 0, 0}, {43, 107, 0}});
    SetMoney(300);
    gD.moneyAfterSettlement = 300;
    RunMinuteStep();
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_LT(gD.moneyLeft, 1);
    EXPECT_EQ(RunPhase, FailedNow);
    EXPECT_THAT(NewestJournal(), EndsWith("所持金がなくなりました。残念ですが、旅を終了します"));
}

TEST_F(EndTest, FailuresEndTheJourney) {
    struct Case {
        int money, health, month;
        const char* last;
    };
    // Each case restarts from Playing at station 40. moneyAfterSettlement is the money, or 1 when
    // the money is 0, and that case still fails. Month 10 fails on its own.
    const Case cases[] = {
        {0, 100, 7, "所持金がなくなりました。残念ですが、旅を終了します"},
        {5000, 0, 7, "健康が極度に悪化しました。残念ですが、旅を終了します"},
        {5000, 100, 10, "10月になってしまいました。残念ですが、旅を終了します"},
    };
    for (const Case& c : cases) {
        RunPhase = Playing;
        SetMoney(c.money);
        gD.moneyAfterSettlement = c.money > 0 ? c.money : 1;
        gD.health = static_cast<s16>(c.health);
        gD.month = static_cast<s16>(c.month);
        gD.currentStation = 40;
        RunMinuteStep();
        EXPECT_EQ(RunPhase, FailedNow) << c.last;
        EXPECT_THAT(NewestJournal(), EndsWith(c.last));
    }
}

// All three journal lines are written in order — goal, health, month — and the phase ends as
// FailedNow.
TEST_F(EndTest, AFailureInTheMinuteOfTheGoalWins) {
    FulfilMunicipalities();
    gD.health = 0;
    gD.month = 10;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, FailedNow);
    ASSERT_GE(gD.journal.count, 3);
    EXPECT_THAT(std::string(gD.journal.texts[gD.journal.count - 3]), EndsWith("全市町村完全踏破を達成しました"));
    EXPECT_THAT(std::string(gD.journal.texts[gD.journal.count - 2]), EndsWith("健康が極度に悪化しました。残念ですが、旅を終了します"));
    EXPECT_THAT(std::string(gD.journal.texts[gD.journal.count - 1]), EndsWith("10月になってしまいました。残念ですが、旅を終了します"));
}

// The settled phase GoalReached, unlike GoalReachedNow, is left alone even with health at 0.
TEST_F(EndTest, AnEndedJourneyIsNotEndedAgain) {
    RunPhase = GoalReached;
    gD.health = 0;
    RunMinuteStep();
    EXPECT_EQ(RunPhase, GoalReached);
}

// Ending on a city map records 1005 as moveOrigin, sets currentStation to 1 and switches to the
// region map.
TEST_F(EndTest, TheEndOnACityMapBringsTheRegionMapBack) {
    gD.health = 0;
    gD.currentStation = 1005;
    gD.mapView = CityMapB;
    RunMinuteStep();
    EXPECT_EQ(gD.moveOrigin, 1005);
    EXPECT_EQ(gD.currentStation, 1);
    EXPECT_EQ(gD.mapView, RegionMap);
}

// With no money after settlement, only ticket 1 is settled. The selected ticket 2 keeps its path.
// The line is read back from the log file.
TEST_F(EndTest, ShortMoneySettlesTheTicketsNotInUse) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}});
    SetRoutePath(2, {{41, 0, 0}, {42, 102, 0}});
    gD.selectedTicket = 2;
    gD.moneyAfterSettlement = 0;
    gD.currentStation = 40;
    RunMinuteStep();
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_GT(gD.pathLength[2], 0);
    EXPECT_THAT(TickerLog(), ::testing::HasSubstr("使用中でない未精算きっぷを精算しました(1)"));
}

TEST_F(EndTest, TheWindowTitleNamesTheStationAndDayAndMarksAReplay) {
    // The station text carries the day count from tripDay 5. The tail stays empty until ReplayMode
    // is set.
    RunMinuteStep();
    EXPECT_STREQ(windowTitleStation, "小樽築港  5日目");
    EXPECT_STREQ(windowTitleTail, "");
    Options.ReplayMode = 1;
    RunMinuteStep();
    EXPECT_STREQ(windowTitleTail, "【再現実行】");
}

// MilestoneTest moves to station 40 rather than the finish station 851.
class MilestoneTest : public EndTest {
protected:
    void SetUp() override {
        EndTest::SetUp();
        gD.currentStation = 40;
    }
};

// Entry 1 of row 0 is the 20-ticket mark: 3000 is added to 50000. The date mark 723 comes from the
// fixture's game date. The second step pays nothing, because the mark is already dated.
TEST_F(MilestoneTest, EveryTenthAdmissionTicketIsPaidOnce) {
    gD.milestoneRewards[0][1] = 3000;
    gD.admissionTicketCount = 20;
    RunMinuteStep();
    EXPECT_EQ(gD.money, 53000);
    EXPECT_EQ(gD.milestoneDates[0][1], 723);
    EXPECT_THAT(NewestJournal(), EndsWith("☆ 入場券が 20枚に到達しました（＋3000円）"));
    RunMinuteStep();
    EXPECT_EQ(gD.money, 53000);
}

// A count of 21 pays the 20 mark in entry 1. A count of 35 is five past the 30 mark in entry 2,
// beyond four, so nothing is paid.
TEST_F(MilestoneTest, ABentoMilestoneIsCaughtWithinFourCountsPastIt) {
    gD.milestoneRewards[2][1] = 2000;
    gD.shopsUsedCount = 21;
    RunMinuteStep();
    EXPECT_EQ(gD.money, 52000);
    EXPECT_THAT(NewestJournal(), EndsWith("☆ 駅弁が 20種に到達しました（＋2000円）"));
    gD.milestoneRewards[2][2] = 2000;
    gD.shopsUsedCount = 35;
    RunMinuteStep();
    EXPECT_EQ(gD.money, 52000);
}

TEST_F(MilestoneTest, MunicipalityRewardsFollowTheTraversalRule) {
    struct Case {
        int rule, reward30, reward20, expectedPaid;
        bool journal;
    };
    // visitCounts of the rule's index at 40 reaches the 30 mark in entry 3, which is dated in
    // every case. A journal line appears only when money is paid.
    const Case cases[] = {
        {3, 0, 3000, 6000, true},   // no reward of its own: the one below, x 4 / 2
        {2, 0, 0, 1500, true},      // none at all: 1000 x 3 / 2
        {0, 0, 3000, 0, false},     // rules 0 and 1 pay nothing without a reward
        {1, 4000, 0, 4000, true},   // x 2 / 2
    };
    for (const Case& c : cases) {
        SetMoney(50000);
        gD.journal.count = 0;
        std::memset(gD.milestoneDates, 0, sizeof gD.milestoneDates);
        std::memset(gD.milestoneRewards, 0, sizeof gD.milestoneRewards);
        gD.traversalRule = static_cast<s16>(c.rule);
        gD.milestoneRewards[6][3] = static_cast<s16>(c.reward30);
        gD.milestoneRewards[6][2] = static_cast<s16>(c.reward20);
        gD.visitCounts[c.rule] = 40;
        StepAchievements();
        EXPECT_EQ(gD.money - 50000, c.expectedPaid) << "rule " << c.rule;
        EXPECT_EQ(gD.milestoneDates[6][3], 723) << "rule " << c.rule;
        EXPECT_EQ(gD.journal.count > 0, c.journal) << "rule " << c.rule;
    }
}

// With no money the stamp mark stays undated and the step fails the journey instead.
TEST_F(MilestoneTest, NoMilestoneWithoutMoney) {
    gD.milestoneRewards[1][0] = 1000;
    gD.stampCount = 10;
    SetMoney(0);
    gD.moneyAfterSettlement = 1;
    RunMinuteStep();
    EXPECT_EQ(gD.milestoneDates[1][0], 0);
    EXPECT_EQ(RunPhase, FailedNow);
}

// A count of 310 finds no list entry, so the money stays at 50000.
TEST_F(MilestoneTest, ACountPastTheListsEndPaysNothing) {
    gD.admissionTicketCount = 310;
    RunMinuteStep();
    EXPECT_EQ(gD.money, 50000);
}

// On the move, the goal is dated at the next arrival. arrivalMinute 1510 minus 1440 gives 70, and
// nextStation 41 is recorded. Entry 24 of row 6 pays 10000.
TEST_F(MilestoneTest, AllMunicipalitiesOnANightTrainRecordTheGoalAtTheNextArrival) {
    gD.traversalRule = 0;
    gD.visitCounts[0] = 212;
    gD.milestoneRewards[6][24] = 10000;
    gD.situation = RunningBetweenStations;
    gD.arrivalMinute = 1510;
    gD.nextStopMinute = 1530;
    gD.nextStation = 41;
    StepAchievements();
    EXPECT_EQ(gD.municipalitiesDone, 2);
    EXPECT_EQ(gD.money, 60000);
    EXPECT_EQ(gD.goalMinute, 70);
    EXPECT_EQ(gD.goalTripDay, 5);
    EXPECT_EQ(gD.goalStation, 41);
}

TEST_F(MilestoneTest, AllMunicipalitiesAtAStationRecordTheGoalHereAndNow) {
    // Standing at a station, on board included (the train waits at its stop), the
    // goal is recorded where the traveller is; only on the move at the leg's end.
    GoalType = AllMunicipalities;
    // Each pass clears the dates and the goal fields so every situation is judged afresh.
    const Situation standing[] = {OutsideGates, InsideGates, FerryWaitingRoom, StoppedAtStation, AtInn};
    for (const Situation situation : standing) {
        std::memset(gD.milestoneDates, 0, sizeof gD.milestoneDates);
        gD.municipalitiesDone = 0;
        gD.traversalRule = 0;
        gD.visitCounts[0] = 212;
        gD.situation = situation;
        gD.currentStation = 41;
        gD.moveOrigin = 41;
        gD.nextStation = 42;
        gD.arrivalMinute = 640;
        gD.nextStopMinute = 645;
        gD.goalTripDay = gD.goalMinute = gD.goalStation = 0;
        StepAchievements();
        EXPECT_EQ(gD.municipalitiesDone, 2) << situation;
        EXPECT_EQ(gD.goalTripDay, 5) << situation;
        EXPECT_EQ(gD.goalMinute, 600) << situation;
        EXPECT_EQ(gD.goalStation, 41) << situation;
    }
}

// LineGoalTensDigit reads entry 2 of riddenLengthByMode. 1000 reaches the length 1000, paying 5000
// once.
TEST_F(MilestoneTest, NationalLinesDoneOnceTheirLengthIsRidden) {
    gD.nationalLinesLength = 1000;
    gD.lineGoalMode = LineGoalTensDigit;
    gD.riddenLengthByMode[2] = 1000;
    StepAchievements();
    EXPECT_EQ(gD.nationalLinesDone, 2);
    EXPECT_EQ(gD.money, 55000);
    StepAchievements();
    EXPECT_EQ(gD.money, 55000);
}

// Row 5's entry 0 is the 5 mark and entry 1 the 10 mark. A mark without a reward is dated with no
// line and no money.
TEST_F(MilestoneTest, AnExcursionMilestoneWithoutRewardIsMarkedSilently) {
    gD.excursionCount = 5;
    StepAchievements();
    EXPECT_EQ(gD.milestoneDates[5][0], 723);
    EXPECT_EQ(gD.journal.count, 0);
    EXPECT_EQ(gD.money, 50000);
    gD.milestoneRewards[5][1] = 1500;
    gD.excursionCount = 10;
    StepAchievements();
    EXPECT_EQ(gD.money, 51500);
    EXPECT_THAT(NewestJournal(), EndsWith("☆ 訪れた周遊指定地が 10箇所に到達しました（＋1500円）"));
}

// linesCompletedCount equal to linesToComplete pays entry 24 of row 4, 20000, once.
TEST_F(MilestoneTest, TheCompleteChallengeIsPaidFromItsOwnEntry) {
    gD.milestoneRewards[4][24] = 20000;
    gD.linesToComplete = 57;
    gD.linesCompletedCount = 57;
    StepAchievements();
    EXPECT_EQ(gD.money, 70000);
    EXPECT_EQ(gD.milestoneDates[4][24], 723);
    EXPECT_THAT(NewestJournal(), EndsWith("☆ チャレンジZelmarinで全路線踏破を達成しました（＋20000円）"));
    StepAchievements();
    EXPECT_EQ(gD.money, 70000);
}

TEST_F(MilestoneTest, PrivateLinesCountTheSegmentClassesOfTheGoalMode) {
    struct Case {
        int mode;
        int byClass[6];
        bool done;
    };
    // The target is 900 − 100 = 800. The mode chooses which classes are summed: 300 + 300 + 200
    // reaches it, while 300 + 300 + 199 falls one short. On the move, the goal station is
    // nextStation 42.
    const Case cases[] = {
        {LineGoalAnyRide, {300, 0, 300, 0, 200, 0}, true},
        {LineGoalRemainderTwo, {300, 0, 300, 0, 199, 0}, false},
        {LineGoalTensDigit, {0, 300, 0, 300, 0, 200}, true},
        {LineGoalExactlyTwelve, {300, 0, 300, 0, 200, 0}, false},
    };
    GoalType = AllLines;
    for (const Case& c : cases) {
        SetMoney(50000);
        gD.privateLinesDone = 0;
        gD.privateLinesLength = 900;
        gD.privateLinesExcluded = 100;
        gD.lineGoalMode = static_cast<s16>(c.mode);
        for (int k = 0; k < 6; ++k) gD.riddenLengthByClass[k] = c.byClass[k];
        gD.situation = RunningBetweenStations;
        gD.nextStation = 42;
        gD.arrivalMinute = 640;
        gD.goalStation = 0;
        StepAchievements();
        EXPECT_EQ(gD.privateLinesDone, c.done ? 2 : 0) << "mode " << c.mode;
        EXPECT_EQ(gD.money, c.done ? 52500 : 50000) << "mode " << c.mode;
        EXPECT_EQ(gD.goalStation, c.done ? 42 : 0) << "mode " << c.mode;
    }
    EXPECT_THAT(NewestJournal(), EndsWith("☆ おめでとうございます。道内私鉄等完乗を達成しました（＋2500円）"));
}

TEST_F(MilestoneTest, FerryStampsArePaidAtFiveAndAtAll) {
    // Five stamped places give award 1 and 5000. Two more, seven in all, give award 2 and another
    // 10000.
    for (int p = 1061; p <= 1065; ++p) gD.stamped[p] = 723;
    StepAchievements();
    EXPECT_EQ(gD.ferryStampAward, 1);
    EXPECT_EQ(gD.money, 55000);
    gD.stamped[1066] = gD.stamped[1067] = 723;
    StepAchievements();
    EXPECT_EQ(gD.ferryStampAward, 2);
    EXPECT_EQ(gD.money, 65000);
}

// The award counts the ferry's places 1061 to 1069: 1069 counts, 1070 does not.
TEST_F(MilestoneTest, FerryStampsCountThePlacesUpTo1069) {
    // 1070 is not counted, so six places give award 1. Adding 1069 makes seven and reaches award
    // 2.
    for (int p = 1061; p <= 1065; ++p) gD.stamped[p] = 723;
    gD.stamped[1070] = 723;
    gD.stamped[1066] = 723;
    StepAchievements();
    EXPECT_EQ(gD.ferryStampAward, 1);
    EXPECT_EQ(gD.money, 55000);
    gD.stamped[1069] = 723;
    StepAchievements();
    EXPECT_EQ(gD.ferryStampAward, 2);
    EXPECT_EQ(gD.money, 65000);
}

} // namespace
