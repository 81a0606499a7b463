// The minute step's timers, carried food and drink, the walking allowance and the
// gauges, and the order of the steps where it matters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "minute_step_fixture.h"
#include "rules/gauges.h"
#include "shell/minute_step.h"
#include "shell/minute_step_parts.h"
#include "shell/replay.h"

namespace {

// BodyTest places the traveller at station 40 outside the gates and sets all three gauge intervals
// to 300. Each case therefore starts far from an interval ending unless it sets an interval
// itself.
class BodyTest : public MinuteStepTest {
protected:
    void SetUp() override {
        MinuteStepTest::SetUp();
        gD.currentStation = 40;
        gD.situation = OutsideGates;
        gD.healthInterval = 300;
        gD.fullnessInterval = 300;
        gD.cleanlinessInterval = 300;
    }
};

// An interval of -1 is already past its end. Health already at its cap stays at 90, and the
// interval is reloaded from ComputeHealthInterval, so the test compares against the recomputed
// length rather than a fixed number.
TEST_F(BodyTest, HealthAtItsCapStaysThereWhenTheRecoveryIntervalEnds) {
    gD.health = 90;
    gD.healthCap = 90;
    gD.healthInterval = -1;
    StepHealth();
    EXPECT_EQ(gD.health, 90);
    EXPECT_EQ(gD.healthInterval, ComputeHealthInterval());
}

TEST_F(BodyTest, HealthFallsOrRisesAsTheIntervalEnds) {
    struct Case {
        int health, cap, innCountdown, expected;
    };
    // Each case sets the interval to 1 so this call ends it. A nonzero innCountdown turns the
    // one-point loss into a one-point gain. The result is held between 0 and the cap: 50 awake
    // gives 49, 50 at the inn gives 51, and 100 at the inn stays 100.
    const Case cases[] = {
        {50, 100, 0, 49},   // awake: one point lost
        {50, 100, 1, 51},   // asleep at the inn: one point won
        {100, 100, 1, 100}, // asleep, at the cap
        {0, 100, 0, 0},     // never below 0
    };
    for (const Case& c : cases) {
        gD.health = static_cast<s16>(c.health);
        gD.healthCap = c.cap;
        gD.innCountdown = static_cast<s16>(c.innCountdown);
        // The interval is set again in every pass because the previous StepHealth call reloaded
        // it.
        gD.healthInterval = 1;
        StepHealth();
        EXPECT_EQ(gD.health, c.expected) << c.health << " " << c.innCountdown;
    }
}

TEST_F(BodyTest, LongHungerHoldsTheHealthIntervalAtTenMinutes) {
    gD.fullness = 0;
    gD.hungerLevel = 59;
    // With fullness at 0, five interval ends leave hungerLevel at 60 and pull healthInterval down
    // from 300 to 10. Both intervals are reset on every pass, so the final values come from the
    // last StepFullness call alone.
    for (int i = 0; i < 5; ++i) {
        gD.fullnessInterval = 1;
        gD.healthInterval = 300;
        StepFullness();
    }
    EXPECT_EQ(gD.hungerLevel, 60);
    EXPECT_EQ(gD.healthInterval, 10);
    EXPECT_EQ(gD.fullness, 0);
}

// An item in use (itemUseMinutes 5) freezes fullness. The interval stays at 1 instead of ending,
// and the gauge stays at 50.
TEST_F(BodyTest, FullnessWaitsWhileAnItemIsInUse) {
    gD.fullness = 50;
    gD.fullnessInterval = 1;
    gD.itemUseMinutes = 5;
    StepFullness();
    EXPECT_EQ(gD.fullness, 50);
    EXPECT_EQ(gD.fullnessInterval, 1);
}

TEST_F(BodyTest, CleanlinessKeepsInTheBathAndAtTheInn) {
    struct Case {
        int bath, situation, expected;
    };
    // From 80 with the interval ending, cleanliness drops to 79 only outside the gates with no
    // bath minutes. Ten bath minutes, or being at the inn, keeps it at 80.
    const Case cases[] = {{0, OutsideGates, 79}, {10, OutsideGates, 80}, {0, AtInn, 80}};
    for (const Case& c : cases) {
        gD.cleanliness = 80;
        gD.cleanlinessInterval = 1;
        gD.bathMinutes = static_cast<s16>(c.bath);
        gD.situation = static_cast<s16>(c.situation);
        StepCleanliness();
        EXPECT_EQ(gD.cleanliness, c.expected) << c.bath << " " << c.situation;
    }
}

// At 310 with the ride and rest state the fixture leaves, the next case shows a loss of 3 minutes
// per step. From 2 minutes left the count stops at 0, and the meal slot is emptied in the same
// call.
TEST_F(BodyTest, ACarriedMealInTheHeatOnFootIsEatenSooner) {
    gD.carriedMeals[0] = 5;
    gD.carriedMealMinutes[0] = 2;
    gD.temperatureNow = 310;
    StepCarriedMeals();
    EXPECT_EQ(gD.carriedMealMinutes[0], 0);
    EXPECT_EQ(gD.carriedMeals[0], 0);  // eaten
}

TEST_F(BodyTest, ACarriedMealKeepsLongerOnACooledRide) {
    struct Case {
        int rideClass, restState, temperature, expected;
    };
    // From 10 minutes, one step takes off 1 at 250, 2 at 260 and 3 at 310 when rideClass and
    // restState are 0. With rideClass 1 or 6, or restState 12, only 1 comes off even at 310.
    const Case cases[] = {
        {0, 0, 250, 9}, {0, 0, 260, 8}, {0, 0, 310, 7}, {1, 0, 310, 9}, {6, 0, 310, 9}, {0, 12, 310, 9},
    };
    for (const Case& c : cases) {
        gD.carriedMeals[0] = 5;
        gD.carriedMealMinutes[0] = 10;
        gD.rideClass = static_cast<s16>(c.rideClass);
        gD.restState = static_cast<s16>(c.restState);
        gD.temperatureNow = c.temperature;
        StepCarriedMeals();
        EXPECT_EQ(gD.carriedMealMinutes[0], c.expected) << c.rideClass << " " << c.restState << " " << c.temperature;
    }
}

// State 1 with no minutes left is dropped to 0. State 2 with no minutes left is kept, and its
// minutes stay at 0.
TEST_F(BodyTest, AnEmptyWaterContainerIsDroppedWhenItsTimeIsUp) {
    gD.waterBottleState = 1;
    gD.waterBottleMinutes = 0;
    StepSnackAndBottle();
    EXPECT_EQ(gD.waterBottleState, 0);
    gD.waterBottleState = 2;
    StepSnackAndBottle();
    EXPECT_EQ(gD.waterBottleState, 2);
    EXPECT_EQ(gD.waterBottleMinutes, 0);
}

// Minute 754 is 12 × 60 + 34, which appears as the 12:34 prefix of the ticker line. An
// overeatExcess of 101 costs 5 health and is cleared to 0.
TEST_F(BodyTest, OvereatingCostsFiveHealthWithATickerLine) {
    gD.minuteOfDay = 754;
    gD.health = 80;
    gD.overeatExcess = 101;
    StepOvereatingAndDiet();
    EXPECT_EQ(gD.health, 75);
    EXPECT_EQ(gD.overeatExcess, 0);
    EXPECT_EQ(NewestTicker(), "12:34 やや食べすぎのようです・・(健康-5)");
}

TEST_F(BodyTest, AWalkingExcessLowersTheHealthCapWhileRecovering) {
    struct Case {
        int situation, minute, excess, expectedExcess, expectedCap;
    };
    // At minute 600 the excess stays at 300 and the cap is written as 86. At 601 the excess first
    // drops to 299 and the cap then becomes 87, so the cap follows the already lowered excess.
    // Walking leaves both untouched. An excess that drops to 160 leaves the cap at 100. An excess
    // of 1000 would take the cap below 20, where it stops.
    const Case cases[] = {
        {OutsideGates, 600, 300, 300, 86},   // recovery conditions hold, no drop this minute
        {OutsideGates, 601, 300, 299, 87},   // mod 30 = 1: the excess drops, then the cap
        {Walking, 601, 300, 300, 100},       // while walking the cap stays
        {OutsideGates, 601, 161, 160, 100},  // at 160 the cap is not written
        {OutsideGates, 601, 1000, 999, 20}, // never below 20
    };
    for (const Case& c : cases) {
        gD.situation = static_cast<s16>(c.situation);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.walkExcess = c.excess;
        gD.healthCap = 100;
        gD.health = 100;
        gD.fullness = 100;
        StepWalkingAllowance();
        EXPECT_EQ(gD.walkExcess, c.expectedExcess) << c.excess << " at " << c.minute;
        EXPECT_EQ(gD.healthCap, c.expectedCap) << c.excess << " at " << c.minute;
    }
}

TEST_F(BodyTest, TheWalkingAllowanceRecoversByRestAndTime) {
    struct Case {
        int situation, rideClass, restState, minute, expected;
    };
    // Each kind of rest adds 1 when the minute divides by its period: 2 at the inn, 3 seated on
    // rideClass 6, 4 in restState 12, otherwise 6. Minute 605 is not a multiple of 6, so the
    // allowance stays at 100. Walking and restState 2 block any gain.
    const Case cases[] = {
        {AtInn, 0, 0, 602, 101},               // at the inn every even minute
        {OutsideGates, 6, 0, 603, 101},        // seated on a ride every third minute
        {OutsideGates, 0, 12, 604, 101},       // in a berth every fourth minute
        {OutsideGates, 0, 0, 606, 101},        // anywhere every sixth minute
        {OutsideGates, 0, 0, 605, 100},
        {Walking, 0, 0, 606, 100},             // not while walking
        {OutsideGates, 0, 2, 606, 100},        // not while sleeping rough in rain
    };
    for (const Case& c : cases) {
        gD.situation = static_cast<s16>(c.situation);
        gD.rideClass = static_cast<s16>(c.rideClass);
        gD.restState = static_cast<s16>(c.restState);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        // Allowance, excess and health are reset in every case so an earlier case leaves nothing
        // behind.
        gD.walkAllowance = 100;
        gD.walkExcess = 0;
        gD.health = 100;
        StepWalkingAllowance();
        EXPECT_EQ(gD.walkAllowance, c.expected) << c.situation << "/" << c.rideClass << "/" << c.restState << " at "
                                                << c.minute;
    }
}

TEST_F(BodyTest, NightsOutdoorsAndClosedStationsShortenTheHealthInterval) {
    // A class-9 station at minute 100 with 25 outdoor night minutes turns the count to 0 and the
    // interval to 50. At minute 700 the count is still 0 from the first call, and the interval
    // becomes 135.
    stationTable[40].stationClass = 9;
    gD.minuteOfDay = 100;
    gD.nightOutdoorMinutes = 25;
    gD.healthInterval = 300;
    StepNightOutdoors();
    EXPECT_EQ(gD.nightOutdoorMinutes, 0);  // capped to 166, the count restarts
    EXPECT_EQ(gD.healthInterval, 50);      // then the class-9 station at night
    gD.minuteOfDay = 700;
    gD.healthInterval = 300;
    StepNightOutdoors();
    EXPECT_EQ(gD.healthInterval, 135);
}

TEST_F(BodyTest, TheEndOfABathBringsTheStationMusicBackAndStopsFastForward) {
    // Station 40 in area 20, with a bath ending this step, yields bgmRequest 6 and clears a
    // FastForward of 5.
    stationTable[40].area = 20;
    gD.bathMinutes = 1;
    FastForward = 5;
    StepActivityTimers();
    EXPECT_EQ(gD.bgmRequest, 6);
    EXPECT_EQ(FastForward, 0);
}

TEST_F(BodyTest, TheEndOfAnActivityClearsItsKind) {
    gD.activityKind = 5;
    // An activityMinutesLeft of 1 ends in this step, so the kind goes back to 0.
    gD.activityMinutesLeft = 1;
    gD.itemUseMinutes = 3;  // still busy: the music is left alone
    gD.bgmRequest = 0;
    StepActivityTimers();
    EXPECT_EQ(gD.activityKind, 0);
    EXPECT_EQ(gD.bgmRequest, 0);
}

// buttonCode entries 14 to 18 receive the capacities. Each is pinned against the slots filled
// here: meal slot 0 is free and slot 1 taken, giving 1 in entry 14.
TEST_F(BodyTest, CarryCapacitiesCountTheFreeSlots) {
    gD.carriedMeals[1] = 3;
    gD.carriedDrinks[0] = 4;
    gD.carriedDrinks[1] = 4;
    gD.carriedFoods[2] = 9;
    gD.teaCarried = 1;
    StepCarryCapacities();
    EXPECT_EQ(gD.buttonCode[14], 1);
    EXPECT_EQ(gD.buttonCode[15], 0);
    EXPECT_EQ(gD.buttonCode[16], 2);
    EXPECT_EQ(gD.buttonCode[17], 0);
    EXPECT_EQ(gD.buttonCode[18], 1);
}

TEST_F(BodyTest, AnInnStayLapsesAtTenAndTheCountdownStopsOutsideTheInn) {
    gD.innStation = 40;
    gD.innCountdown = 5;
    gD.situation = AtInn;
    // At minute 601, after ten o'clock, the stay lapses and innStation is cleared while the
    // countdown at the inn goes from 5 to 4. Outside the inn the countdown goes straight to 0.
    gD.minuteOfDay = 601;
    StepInnAndDrinkTimers();
    EXPECT_EQ(gD.innStation, 0);
    EXPECT_EQ(gD.innCountdown, 4);
    gD.situation = OutsideGates;
    StepInnAndDrinkTimers();
    EXPECT_EQ(gD.innCountdown, 0);
}

TEST_F(BodyTest, WaterIsFilledAtABigStationAfterTwentyFiveMinutes) {
    stationTable[40].stationClass = 2;
    gD.waterBottleState = 1;
    gD.canteenState = 1;
    // On a class-2 station, 25 minutes is not enough. At 26 both the bottle and the canteen go
    // from state 1 to 2, so the wait must exceed 25.
    gD.situationMinutes = 25;
    StepRefillWater();
    EXPECT_EQ(gD.waterBottleState, 1);
    gD.situationMinutes = 26;
    StepRefillWater();
    EXPECT_EQ(gD.waterBottleState, 2);
    EXPECT_EQ(gD.canteenState, 2);
}

// The result is the day field times 1440 plus the minute field: 3 × 1440 + 605 = 4925.
TEST(ReplayLineTest, GameTimeFromItsColumns) {
    // "MM/DD(W)hh:mm(dd-mmmm-fff/fff): " then the text; the weekday is two bytes.
    EXPECT_EQ(ReplayLineGameTime("07/23(\x93\x79)10:00( 3- 605-  2/ 10): <<(input)"), 3 * 1440 + 605);
    char cut[] = "07/23(\x93\x79)10:00(12-1439-  2/ 10): <<(input)";
    // Index 17 is the dash after the day field "12". Cutting there leaves a day but no minute,
    // giving 12 × 1440 = 17280. An empty line gives 0.
    cut[17] = '\0';  // a field already cut out by the replay
    EXPECT_EQ(ReplayLineGameTime(cut), 12 * 1440);
    EXPECT_EQ(ReplayLineGameTime(""), 0);
}

TEST_F(BodyTest, AReplayStopsFastForwardOneMinuteBeforeTheNextCommand) {
    Options.ReplayMode = 1;
    gD.tripDay = 3;
    std::snprintf(replayLine, sizeof replayLine, "07/23(\x93\x79)10:05( 3- 605-  2/ 10): <<(input)");
    struct Case {
        int minute;
        int fastForward;
    };
    // The line's command is at day 3, minute 605, and tripDay is 3. Only minute 604, one before
    // it, drops FastForward from 7 to 0. Minutes 603 and 605 keep 7.
    const Case cases[] = {{603, 7}, {604, 0}, {605, 7}};
    for (const Case& c : cases) {
        // FastForward and the idle frames are set again in each case because RunMinuteStep may
        // change them.
        FastForward = 7;
        replayIdleFrames = 30;
        gD.minuteOfDay = static_cast<s16>(c.minute);
        RunMinuteStep();
        EXPECT_EQ(FastForward, c.fastForward) << c.minute;
    }
}

// Order: the departure (step 11) sees the activity timer of the same minute (step 3).
TEST_F(BodyTest, AnActivityEndingThisMinuteNoLongerHoldsTheTrain) {
    // RunOneMinute advances the clock before the step. The one remaining activity minute ends
    // there, and with no following stop the kind is cleared.
    gD.activityMinutesLeft = 1;
    gD.activityKind = 5;
    gD.followingStops[0] = 0;
    RunOneMinute();
    EXPECT_EQ(gD.activityKind, 0);
}

// Order: the health step (21) runs after the overeating step (8) and the carried
// meals (6); the carry capacities (25) count the meal eaten this minute.
TEST_F(BodyTest, AMealEatenThisMinuteFreesItsSlotForTheCapacities) {
    // Slot 0 has one minute left and empties this minute. Slot 1, with 100 minutes left, stays
    // full. Entry 14 reading 1 shows the freed slot counted in the same minute.
    gD.carriedMeals[0] = 5;
    gD.carriedMealMinutes[0] = 1;
    gD.carriedMeals[1] = 6;
    gD.carriedMealMinutes[1] = 100;
    RunOneMinute();
    EXPECT_EQ(gD.carriedMeals[0], 0);
    EXPECT_EQ(gD.buttonCode[14], 1);
}

} // namespace
