// Walks, taxi legs, the inn, the map position and the rest states of the minute step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "minute_step_fixture.h"
#include "rules/fares.h"
#include "screen/screen_sections.h"
#include "shell/main_loop.h"
#include "shell/minute_step.h"
#include "shell/minute_step_parts.h"

using ::testing::EndsWith;

namespace {

// MoveTest puts 桑園 at (100, 200) and 新川 at (160, 260) on the map and sets the inn curfew and night
// end of both to 9999, so night rules at either station do not cut into a move. Each test starts
// on 23 July at 10:00 at 桑園.
class MoveTest : public MinuteStepTest {
protected:
    void SetUp() override {
        MinuteStepTest::SetUp();
        PutStation(40, "桑園").mapX = 100;
        stationTable[40].mapY = 200;
        stationTable[40].innCurfewMinute = 9999;
        stationTable[40].nightEndMinute = 9999;
        PutStation(41, "新川").mapX = 160;
        stationTable[41].mapY = 260;
        stationTable[41].innCurfewMinute = 9999;
        stationTable[41].nightEndMinute = 9999;
        gD.currentStation = 40;
        SetGameDate(7, 23, 6, 600);
    }
    // StartWalk sets both moveOrigin and rideStartStation to 40 and the start to 600. A test that
    // points nextStation back at 40 therefore ends the walk where it began.
    void StartWalk(int segment, int arrival) {
        gD.situation = Walking;
        gD.moveOrigin = 40;
        gD.rideStartStation = 40;
        gD.nextStation = 41;
        gD.currentSegment = static_cast<s16>(segment);
        gD.moveStartMinute = 600;
        gD.arrivalMinute = static_cast<s16>(arrival);
    }
};

// A 10-minute walk runs from 600 to 610. At 605 the mark is halfway: (100+160)/2 = 130 and
// (200+260)/2 = 230. moveDistance is 35 × 5 / 10 = 17 after integer division. At 610 the walk ends
// at 新川 and the whole 35 is counted.
TEST_F(MoveTest, AWalkMovesTheMarkAndEndsAtItsArrivalMinute) {
    StartWalk(101, 610);
    RunMinutesUntil(605);
    EXPECT_EQ(gD.situation, Walking);
    EXPECT_EQ(gD.mapX, 130);
    EXPECT_EQ(gD.mapY, 230);
    EXPECT_EQ(gD.moveDistance, 35 * 5 / 10);
    RunMinutesUntil(610);
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.currentStation, 41);
    EXPECT_EQ(gD.mapX, 160);
    EXPECT_EQ(NewestTicker(), "10:10 新川 に到着しました");
    EXPECT_EQ(gD.walkCount, 1);
    EXPECT_EQ(gD.walkDistanceTotal, 35);  // the leg's length folded into the meter
}

TEST_F(MoveTest, AWalkBackToItsStartIsACancellation) {
    StartWalk(101, 605);
    // With the next station set back to the origin, the end of the walk is reported as a
    // cancellation naming 桑園, not as an arrival.
    gD.nextStation = 40;
    RunMinutesUntil(605);
    EXPECT_EQ(NewestTicker(), "10:05 移動を取り消しました(桑園)");
}

// Rain gear with no minutes left is expected to be gone once the one-minute walk ends. The
// breakage line is searched for in the whole log, not only in the newest line.
TEST_F(MoveTest, WornOutRainGearIsDroppedAtTheEndOfTheWalk) {
    StartWalk(101, 601);
    gD.rainGear = 1;
    gD.rainGearMinutes = 0;
    RunOneMinute();
    EXPECT_EQ(gD.rainGear, 0);
    EXPECT_THAT(TickerLog(), ::testing::HasSubstr("雨具は壊れてしまいました"));
}

// The arrival equals the start minute, so no time passes on the leg. StepMapPosition, called
// directly without a minute step, must still put the mark at 新川 and count all 35.
TEST_F(MoveTest, ALegOfNoDurationPutsTheMarkAtItsEnd) {
    StartWalk(101, 600);
    StepMapPosition();
    EXPECT_EQ(gD.mapX, 160);
    EXPECT_EQ(gD.moveDistance, 35);
}

TEST_F(MoveTest, ACityMapCrossingShowsTheMarkAtThePlaceAhead) {
    // Place 1005 serves only as the origin. With the city map shown, one minute's step switches
    // the view to the region map and puts the mark at 新川's coordinates, the place ahead, not at
    // the city place.
    PutStation(1005, "市内").mapX = 10;
    StartWalk(101, 620);
    gD.moveOrigin = 1005;
    gD.mapView = CityMapA;
    RunOneMinute();
    EXPECT_EQ(gD.mapView, RegionMap);
    EXPECT_EQ(gD.mapX, 160);
    EXPECT_EQ(gD.mapY, 260);
}

TEST(TaxiTimeTest, TravelTimeOfALeg) {
    struct Case {
        int origin, destination, length, arrival;
    };
    const Case cases[] = {
        {40, 41, 15, 605},     // 1.5 km outside the cities: 600 + 3 + 1, then -1 + 2
        {1003, 1004, 8, 605},  // 0.8 km in a city: 600 + 2 + 2, then + 1
        {40, 41, 100, 621},    // 10 km outside: 600 + 20 + 1
        {57, 41, 40, 612},     // from a city place: 600 + 10 + 2
    };
    for (const Case& c : cases) {
        // Each case rebuilds the rules world and the shell words, so nothing from the previous
        // case carries into its timing.
        ResetRulesWorld();
        ResetShellWords();
        SetMoney(50000);
        gD.moneyAfterSettlement = 50000;
        gD.nationalLinesLength = gD.privateLinesLength = 9999999;
        PutStation(c.origin, "甲");
        PutStation(c.destination, "乙");
        PutSegment(600, c.origin, c.destination, 0, c.length);
        // The clock is set to 599, so the single minute step reaches 600, the taxi's arrival at
        // the junction. The ride on along segment 600 starts from there.
        SetGameDate(7, 23, 6, 599);
        // A taxi reaching the junction c.origin, where the player chose to ride on.
        gD.situation = TaxiAtJunction;
        gD.moveOrigin = 0;
        gD.nextStation = static_cast<s16>(c.origin);
        gD.arrivalMinute = 600;
        gD.taxiNextStation = static_cast<s16>(c.destination);
        gD.taxiNextSegment = 600;
        RunOneMinute();
        // After the junction the origin becomes the junction place and the next station the chosen
        // destination.
        EXPECT_EQ(gD.situation, TaxiRide) << c.length;
        EXPECT_EQ(gD.moveOrigin, c.origin);
        EXPECT_EQ(gD.nextStation, c.destination);
        EXPECT_EQ(gD.arrivalMinute, c.arrival) << c.origin << " " << c.length;
    }
}

// The 10 km leg runs from 600 to 620. At 615 the taxi is still riding. At 616, four minutes before
// 620, it waits at the junction and keypad mark 1 is set.
TEST_F(MoveTest, ATaxiSlowsBeforeItsStopAndThePlayerMayRideOn) {
    PutSegment(600, 40, 41, 0, 100);
    gD.situation = TaxiRide;
    gD.moveOrigin = 40;
    gD.nextStation = 41;
    gD.currentSegment = 600;
    gD.moveStartMinute = 600;
    gD.arrivalMinute = 620;
    RunMinutesUntil(615);
    EXPECT_EQ(gD.situation, TaxiRide);
    RunOneMinute();
    EXPECT_EQ(gD.situation, TaxiAtJunction);  // 4 minutes ahead on a leg of 2 km or more
    EXPECT_EQ(gD.keypadMarks[1], 1);
}

// The taxi is already waiting at its last junction and arrives at 601, so one minute finishes the
// ride. The fare is read as whatever was taken from the 50000 in hand, and the journal line prints
// it in five columns as %5d does.
TEST_F(MoveTest, ATaxiRideEndsWithItsFarePaid) {
    AddBandFareRow(2000, 1600, 480);
    AddBandFareRow(2500, 2000, 560);
    PutSegment(600, 40, 41, 0, 20);
    gD.situation = TaxiAtJunction;
    gD.moveOrigin = 40;
    gD.rideStartStation = 40;
    gD.nextStation = 41;
    gD.currentSegment = 600;
    gD.moveStartMinute = 596;
    gD.arrivalMinute = 601;
    RunOneMinute();
    const int fare = 50000 - gD.money;
    EXPECT_GT(fare, 0);
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.currentStation, 41);
    char expected[128];
    std::snprintf(expected, sizeof expected, "タクシー運賃精算　桑園 - 新川 間　　%5d 円", fare);
    EXPECT_THAT(NewestJournal(), EndsWith(expected));
    EXPECT_EQ(gD.taxiRideCount, 1);
    // The distance total must equal what the taxi meter counted for this ride.
    EXPECT_EQ(gD.taxiDistanceTotal, taxiMeter.meterDistance);
}

// A whole taxi ride, minute by minute, with the meter fed after every minute as the
// journey screen feeds it while the taxi panel shows.
class TaxiRideTest : public MoveTest {
protected:
    // With the fare rows built below, the row for m = 10000 charges 480 + (10000 − 2000) / 400 ×
    // 80 = 480 + 20 × 80 = 2080. 中島 at (130, 230) sits halfway between 桑園 and 新川.
    void SetUp() override {
        MoveTest::SetUp();
        // 480 yen up to 2 km, then 80 yen for every 400 m begun.
        AddBandFareRow(2000, 2000, 480);
        for (int m = 2400; m <= 20000; m += 400) AddBandFareRow(m, m, 480 + (m - 2000) / 400 * 80);
        PutStation(45, "中島").mapX = 130;
        stationTable[45].mapY = 230;
        PutSegment(600, 40, 41, 0, 100);  // 10 km straight
        PutSegment(601, 40, 45, 0, 50);   // 5 km to the junction
        PutSegment(602, 45, 41, 0, 50);   // and 5 km on
    }
    // Starts a taxi at 40 along `segment` toward `to`, as the walk-and-taxi panel does.
    static void StartTaxi(int segment, int to, int length) {
        // The meter is cleared so that a second ride in the same test does not start with the
        // first ride's distance.
        taxiMeter = {};
        gD.situation = TaxiRide;
        gD.actionPanel = TaxiJunctionPanel;
        gD.openDialog = NoDialog;
        gD.moveOrigin = 40;
        gD.rideStartStation = 40;
        gD.nextStation = static_cast<s16>(to);
        gD.currentSegment = static_cast<s16>(segment);
        gD.moveStartMinute = gD.minuteOfDay;
        // The arrival is the current minute + length × 100 / 500 + 1. For example, length 100
        // gives 600 + 20 + 1 = 621 and length 50 gives 600 + 10 + 1 = 611.
        gD.arrivalMinute = static_cast<s16>(gD.minuteOfDay + length * 100 / 500 + 1);
        gD.moveDistance = 0;
    }
    // Runs the ride to its end; at place `junction` the player rides on along
    // `nextSegment` to `nextPlace`.
    static void Ride(int junction = 0, int nextPlace = 0, int nextSegment = 0) {
        // The guard of 120 minutes bounds the loop if the ride never leaves the taxi states. At
        // the named junction, and only while no onward place has been chosen (taxiNextStation 0),
        // the onward leg is set. The meter is drawn only while the taxi panel shows and no dialog
        // is open.
        for (int guard = 0; guard < 120 && (gD.situation == TaxiRide || gD.situation == TaxiAtJunction); ++guard) {
            RunOneMinute();
            if (gD.situation == TaxiAtJunction && gD.nextStation == junction && gD.taxiNextStation == 0) {
                gD.taxiNextStation = static_cast<s16>(nextPlace);
                gD.taxiNextSegment = static_cast<s16>(nextSegment);
            }
            const bool metered = gD.situation == TaxiRide || gD.situation == TaxiAtJunction;
            if (metered && gD.actionPanel == TaxiJunctionPanel && gD.openDialog == NoDialog) DrawTaxiMeter();
        }
    }
};

// The test compares a straight 10 km ride with two 5 km legs joined at 中島. Both must cost 2080 and
// add 100 to the distance total, and the joined ride must count as a single taxi ride.
TEST_F(TaxiRideTest, ALegContinuedAtAJunctionIsMeteredOnce) {
    StartTaxi(600, 41, 100);
    Ride();
    ASSERT_EQ(gD.situation, OutsideGates);
    ASSERT_EQ(gD.currentStation, 41);
    const int straightFare = 50000 - gD.money;
    const int straightDistance = gD.taxiDistanceTotal;

    // Money, station and taxi counters go back to their start so the second ride is measured on
    // its own.
    SetMoney(50000);
    gD.currentStation = 40;
    gD.taxiRideCount = 0;
    gD.taxiDistanceTotal = 0;
    StartTaxi(601, 45, 50);
    Ride(45, 41, 602);
    ASSERT_EQ(gD.situation, OutsideGates);
    ASSERT_EQ(gD.currentStation, 41);
    const int viaFare = 50000 - gD.money;

    EXPECT_EQ(straightDistance, 100);
    EXPECT_EQ(gD.taxiDistanceTotal, 100);
    EXPECT_EQ(viaFare, straightFare);
    EXPECT_EQ(straightFare, 480 + 20 * 80);
    EXPECT_EQ(gD.taxiRideCount, 1);
}

// The inn wake-up is at 420, and the clock starts at 419. The expectations are clean clothes 7 →
// 9, the laundry bag 4 → 0, fullness 30 → 70, no inn station and the town panel.
TEST_F(MoveTest, CheckOutAtTheWakeUpMinute) {
    gD.situation = AtInn;
    gD.arrivalMinute = 420;
    gD.fullness = 30;
    gD.innBreakfast = 0;
    gD.cleanClothes = 7;
    gD.laundryBag = 4;
    gD.innStation = 40;
    SetGameDate(7, 23, 6, 419);
    gD.arrivalMinute = 420;
    RunOneMinute();
    EXPECT_EQ(gD.situation, OutsideGates);
    EXPECT_EQ(gD.actionPanel, TownPanel);
    EXPECT_EQ(gD.cleanClothes, 9);
    EXPECT_EQ(gD.laundryBag, 0);
    EXPECT_EQ(gD.innStation, 0);
    EXPECT_EQ(gD.fullness, 70);
    EXPECT_EQ(NewestTicker(), "07:00 宿屋をチェックアウトしました");
}

// StepInnMeals is called directly. At 19:00 with fullness 60 no dinner is served, at 20:31 it is,
// and at 19:00 with fullness 40 it is. At 18:00 even fullness 40 gets none. A served dinner sets
// innBreakfast to 1 and fullness to 100.
TEST_F(MoveTest, DinnerAtTheInnIsServedLateUnlessTheTravellerIsHungry) {
    struct Case {
        int minute, fullness, served;
    };
    const Case cases[] = {{1140, 60, 0}, {1231, 60, 1}, {1140, 40, 1}, {1080, 40, 0}};
    for (const Case& c : cases) {
        gD.situation = AtInn;
        gD.innBreakfast = 0;
        gD.fullness = static_cast<s16>(c.fullness);
        gD.minuteOfDay = static_cast<s16>(c.minute);
        StepInnMeals();
        EXPECT_EQ(gD.innBreakfast, c.served) << c.minute << " " << c.fullness;
        EXPECT_EQ(gD.fullness, c.served ? 100 : c.fullness);
    }
}

// 桑園 closes at 23:00 (1380) and opens at 05:00 (300). At 23:30 and at 04:00 StepNightRest sets
// rest state 1; at 05:10 it sets 0. The extra call at 23:30 checks that music request 16 goes out.
TEST_F(MoveTest, AClosedStationAtNightMeansSleepingRough) {
    stationTable[40].innCurfewMinute = 1380;
    stationTable[40].nightEndMinute = 300;
    struct Case {
        int minute, rest;
    };
    const Case cases[] = {{1410, 1}, {240, 1}, {310, 0}};
    for (const Case& c : cases) {
        gD.situation = OutsideGates;
        gD.minuteOfDay = static_cast<s16>(c.minute);
        StepNightRest();
        EXPECT_EQ(gD.restState, c.rest) << c.minute;
    }
    gD.minuteOfDay = 1410;
    StepNightRest();
    EXPECT_EQ(gD.bgmRequest, 16);
}

// The test writes one cell of climate row 2, the row of area 3, which holds 桑園. Value 4 turns rest
// state 1 into 2. Rest state 21 stays as it is. Value 1 turns 5 into 4 and requests music 12. The
// cell is set back to 0 at the end.
TEST_F(MoveTest, RainTurnsSleepingRoughWet) {
    PutArea(3, 2);
    stationTable[40].area = 3;
    climateTable[2].values[(7 - 4) * 800 + 23 * 25 + 10] = 4;
    gD.minuteOfDay = 630;
    gD.restState = 1;
    StepWeatherRest();
    EXPECT_EQ(gD.restState, 2);
    gD.restState = 21;  // at the inn the weather changes nothing
    StepWeatherRest();
    EXPECT_EQ(gD.restState, 21);
    climateTable[2].values[(7 - 4) * 800 + 23 * 25 + 10] = 1;
    gD.restState = 5;
    StepWeatherRest();
    EXPECT_EQ(gD.restState, 4);
    EXPECT_EQ(gD.bgmRequest, 12);
    climateTable[2].values[(7 - 4) * 800 + 23 * 25 + 10] = 0;
}

} // namespace
