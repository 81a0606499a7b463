// The town panel, the walk/taxi panel with its confirmation, and the panel shown
// while walking or riding a taxi.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "panel_fixture.h"
#include "rules/fares.h"
#include "rules/scene_music.h"
#include "shell/dispatch.h"

namespace {

// Fixture for the town and walk/taxi panels; tests reach the move logic through Move, which
// presses the same key sequence a player would.
class TownPanelTest : public PanelTest {
protected:
    // A walk or taxi destination on keypad button n: place `to` along `segment`.
    void OfferDestination(int n, int to, int segment) {
        // The destination keys read these arrays; button 4 is key 52, 5 is 53 and 6 is 54, as
        // DestinationButtonsToggleTheChoice shows.
        gD.buttonDirection[n] = static_cast<s16>(to);
        gD.buttonSegment[n] = static_cast<s16>(segment);
    }

    // From the walk/taxi panel at `from`: choose button 4 leading to `to` over a
    // segment of `length`, walk (49) or taxi (50), and confirm.
    void Move(int from, int to, int length, int how, int kind = 0) {
        // Segment 560 is rewritten on every call, so a second Move reuses it with new ends; kind 2
        // is the mountain path in the walk cases.
        PutSegment(560, from, to, 1, length).walkKind = static_cast<std::int16_t>(kind);
        gD.currentStation = static_cast<s16>(from);
        SetMode(0, 5, 0);
        OfferDestination(4, to, 560);
        // The order is required: 52 marks button 4, 49 or 50 opens the confirmation only after a
        // destination is chosen, and 201 confirms.
        Press(52);
        Press(how);
        Press(201);
    }
};

// Each town key opens a dialog, requests music 14, logs one town line and sets lastPanel 4; keys
// 52 to 54 open dialog 9 with townService 1 to 3 and clear returnDialog, and the other keys reset
// townService from 5 to 0.
TEST_F(TownPanelTest, TownKeys) {
    struct Case {
        int command;
        Mode mode;
        int bgm;
        int service;
    };
    const Case cases[] = {
        {55, {0, 4, 6}, 14, 0},  {56, {0, 4, 11}, 14, 0}, {57, {0, 4, 7}, 14, 0}, {49, {0, 4, 10}, 14, 0},
        {52, {0, 4, 9}, 14, 1},  {53, {0, 4, 9}, 14, 2},  {54, {0, 4, 9}, 14, 3},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        SetMode(0, 4, 0);
        gD.returnDialog = 7;
        gD.townService = 5;
        Press(c.command);
        EXPECT_EQ(CurrentMode(), c.mode) << c.command;
        EXPECT_EQ(gD.bgmRequest, c.bgm) << c.command;
        EXPECT_EQ(gD.townService, c.service) << c.command;
        if (c.mode.openDialog == 9) {
            EXPECT_EQ(gD.returnDialog, 0) << c.command;
        }
        ASSERT_EQ(InputLines().size(), 1u) << c.command;
        EXPECT_NE(InputLines()[0].find("【街】"), std::string::npos);
        EXPECT_EQ(gD.lastPanel, 4);
    }
}

// Key 51 leaves the town for the station panel with that station's music, clearing mark 2 and
// bringing confirmWord back to 1.
TEST_F(TownPanelTest, TownBackKeyReturnsToTheStationPanel) {
    SetMode(0, 4, 0);
    gD.keypadMarks[2] = 1;
    gD.confirmWord = 2;
    Press(51);
    EXPECT_EQ(CurrentMode(), (Mode{0, 0, 0}));
    EXPECT_EQ(gD.bgmRequest, PickStationBgm(40));
    EXPECT_EQ(gD.keypadMarks[2], 0);
    EXPECT_EQ(gD.confirmWord, 1);
}

// Pressing another destination moves the mark to it; pressing the marked one again clears the
// choice and brings confirmWord back to 1; each press logs one line.
TEST_F(TownPanelTest, DestinationButtonsToggleTheChoice) {
    SetMode(0, 5, 0);
    OfferDestination(5, 41, 101);
    OfferDestination(6, 42, 102);
    Press(53);
    EXPECT_EQ(gD.keypadMarks[5], 1);
    EXPECT_EQ(gD.nextStation, 41);
    EXPECT_EQ(gD.currentSegment, 101);
    EXPECT_EQ(gD.confirmWord, 2);
    Press(54);
    EXPECT_EQ(gD.keypadMarks[5], 0);
    EXPECT_EQ(gD.keypadMarks[6], 1);
    EXPECT_EQ(gD.nextStation, 42);
    Press(54);
    EXPECT_EQ(gD.keypadMarks[6], 0);
    EXPECT_EQ(gD.nextStation, 0);
    EXPECT_EQ(gD.currentSegment, 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(InputLines().size(), 3u);
}

// With nothing chosen, 49 and 50 are ignored and nothing is logged; after button 4 is chosen, 50
// opens confirmation dialog 9, sets trainArrivesHere to 1 and sets the replay delay to 12.
TEST_F(TownPanelTest, WalkOrTaxiNeedsAChosenDestination) {
    SetMode(0, 5, 0);
    Press(49);
    Press(50);
    EXPECT_EQ(gD.openDialog, 0);
    EXPECT_TRUE(InputLines().empty());
    OfferDestination(4, 41, 101);
    Press(52);
    Press(50);
    EXPECT_EQ(CurrentMode(), (Mode{0, 5, 9}));
    EXPECT_EQ(gD.trainArrivesHere, 1);
    ASSERT_EQ(InputLines().size(), 2u);
    EXPECT_NE(InputLines()[1].find("【移動選択Ｂ】"), std::string::npos);
    EXPECT_EQ(ReplayPacingDelay, 12);
}

// Key 202 closes the confirmation and undoes the choice, leaving the walk/taxi panel as before the
// choice.
TEST_F(TownPanelTest, CancellingTheConfirmationClearsTheChoice) {
    SetMode(0, 5, 0);
    OfferDestination(4, 41, 101);
    Press(52);
    Press(49);
    ASSERT_EQ(gD.openDialog, 9);
    Press(202);
    EXPECT_EQ(CurrentMode(), (Mode{0, 5, 0}));
    EXPECT_EQ(gD.nextStation, 0);
    EXPECT_EQ(gD.currentSegment, 0);
    EXPECT_EQ(gD.keypadMarks[4], 0);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_NE(InputLines().back().find("【移動選択Ｂ】サブ"), std::string::npos);
}

TEST_F(TownPanelTest, TaxiArrivalTime) {
    PutStation(1043, "大通");
    struct Case {
        int from;
        int to;
        int length;
        int minutes;
    };
    const Case cases[] = {
        {40, 41, 95, 22},   // 95 x 100 / 500 + 3
        {40, 41, 15, 7},    // 3 + 3 - 1 + 2
        {57, 41, 8, 7},     // from a city place: 2 + 4 + 1
        {40, 1043, 40, 14}, // to a city place: 10 + 4
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        // BuildPanelWorld resets the tables, so place 1043 is put again in each case.
        PutStation(1043, "大通");
        Move(c.from, c.to, c.length, 50);
        EXPECT_EQ(gD.situation, 12) << c.length;
        // Arrival is counted from the 10:00 clock, minute 600.
        EXPECT_EQ(gD.arrivalMinute, 600 + c.minutes) << c.from << " " << c.length;
    }
}

// Starting a taxi records the origin, start minute and destinations, marks the origin visited but
// leaves the destination's count at 5, adds the length to the total distance (100 + 95 = 195), and
// zeroes the meter and moveDistance; the log shows arrival 622, which is 600 + 22.
TEST_F(TownPanelTest, TaxiStartSetsUpTheRideAndTheMeter) {
    taxiMeter.meterFare = 900;
    taxiMeter.tariffDist[0] = 30;
    gD.moveDistance = 55;
    gD.visited[41] = 5;
    gD.totalDistance = 100;
    Move(40, 41, 95, 50);
    EXPECT_EQ(CurrentMode(), (Mode{12, 7, 0}));
    EXPECT_EQ(gD.moveOrigin, 40);
    EXPECT_EQ(gD.moveStartMinute, 600);
    EXPECT_EQ(gD.nextStation, 41);
    EXPECT_EQ(gD.moveFinalDestination, 41);
    EXPECT_EQ(gD.rideStartStation, 40);
    EXPECT_EQ(gD.visited[40], 1);
    EXPECT_EQ(gD.visited[41], 5);
    EXPECT_EQ(gD.totalDistance, 195);
    EXPECT_EQ(taxiMeter.meterFare, 0);
    EXPECT_EQ(taxiMeter.tariffDist[0], 0);
    EXPECT_EQ(taxiMeter.tariffNow, 0);
    EXPECT_EQ(gD.moveDistance, 0);
    EXPECT_EQ(gD.currentTrain, -1);
    EXPECT_EQ(gD.bgmRequest, 9);
    EXPECT_EQ(gD.keypadMarks[4], 0);
    EXPECT_EQ(TickerText(0), "10:00 桑園 から 新川 に向けてタクシーで出発しました");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(5, 145, 47));
    EXPECT_TRUE(ProgramLogHas("　徒歩・タクシー：40 600 -> 41 622 st=12 l=95"));
    EXPECT_EQ(gD.lastPanel, 7);
}

// The night tariff applies before minute 300 (05:00) and from 1320 (22:00) on, and both tariffNow
// and startTariff take it when the ride starts.
TEST_F(TownPanelTest, TaxiNightTariffFromItsStart) {
    struct Case {
        int minute;
        int tariff;
    };
    const Case cases[] = {{299, 1}, {300, 0}, {1319, 0}, {1320, 1}};
    for (const Case& c : cases) {
        BuildPanelWorld();
        gD.minuteOfDay = static_cast<s16>(c.minute);
        Move(40, 41, 95, 50);
        EXPECT_EQ(taxiMeter.tariffNow, c.tariff) << c.minute;
        EXPECT_EQ(taxiMeter.startTariff, c.tariff) << c.minute;
    }
}

// Every case arrives 21 minutes after its start and starts with healthInterval 120; darkness at
// 23:30 and the mountain path both change the music to 12, and only the mountain path gives
// restState 4.
TEST_F(TownPanelTest, WalkArrivalBodyAndMusic) {
    struct Case {
        int minute;
        int kind;
        int arrival;
        int healthInterval;
        int restState;
        int bgm;
    };
    const Case cases[] = {
        {600, 0, 621, 86, 6, 11},    // 14 x 100 / 70 + 1
        {1410, 0, 1431, 29, 6, 12},  // 23:30, dark
        {600, 2, 621, 18, 4, 12},    // a mountain path
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        gD.minuteOfDay = static_cast<s16>(c.minute);
        gD.healthInterval = 120;
        Move(40, 41, 14, 49, c.kind);
        EXPECT_EQ(gD.situation, 11) << c.minute << " " << c.kind;
        EXPECT_EQ(gD.arrivalMinute, c.arrival) << c.minute << " " << c.kind;
        EXPECT_EQ(gD.healthInterval, c.healthInterval) << c.minute << " " << c.kind;
        EXPECT_EQ(gD.restState, c.restState) << c.minute << " " << c.kind;
        EXPECT_EQ(gD.bgmRequest, c.bgm) << c.minute << " " << c.kind;
    }
    EXPECT_TRUE(ProgramLogHas("　徒歩・タクシー：40 600 -> 41 621 st=11 l=14"));
}

// A healthInterval that is already below what the walk would set, here -5, is kept.
TEST_F(TownPanelTest, WalkKeepsALowerHealthInterval) {
    gD.healthInterval = -5;
    Move(40, 41, 14, 49);
    EXPECT_EQ(gD.healthInterval, -5);
}

// Each 40-unit walk takes 40 from the allowance, and the part below zero goes to the excess: 30 -
// 40 = -10 gives excess 10, and a second walk gives -50 and 50.
TEST_F(TownPanelTest, WalkAllowanceAndExcess) {
    gD.walkAllowance = 30;
    gD.walkExcess = 0;
    Move(40, 41, 40, 49);
    EXPECT_EQ(gD.walkAllowance, -10);
    EXPECT_EQ(gD.walkExcess, 10);
    Move(41, 42, 40, 49);
    EXPECT_EQ(gD.walkAllowance, -50);
    EXPECT_EQ(gD.walkExcess, 50);
}

// When either end is place 828, both names in the ticker differ from the plain station names used
// in the first case.
TEST_F(TownPanelTest, WalkTickerTexts) {
    PutStation(828, "空港");
    struct Case {
        int from;
        int to;
        const char* ticker;
    };
    const Case cases[] = {
        {40, 41, "10:00 桑園 から 新川 に向けて徒歩で出発しました"},
        {828, 41, "10:00 空港ターミナル から 駅 に向けて徒歩で出発しました"},
        {41, 828, "10:00 駅 から 空港ターミナル に向けて徒歩で出発しました"},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        PutStation(828, "空港");
        Move(c.from, c.to, 14, 49);
        EXPECT_EQ(TickerText(0), c.ticker) << c.from;
        EXPECT_EQ(gD.bgmRequest, 11) << c.from;
    }
}

// Choosing junction 1071 follows the last listed line (22) on to 43; the move is written into
// segmentTable[0] from 40 to 43 with length 10 + 40 = 50, arriving at 600 + 5000 / 70 + 1 = 672,
// and the junction itself is not marked visited.
TEST_F(TownPanelTest, JunctionPlaceTakesTheLastListedDestination) {
    PutStation(1071, "分岐");
    // Station 40 meets junction 1071 on segment 561 of line 20, which also serves
    // lines 21 and 22; each line leaves the junction toward another place.
    SegmentRecord& join = PutSegment(561, 40, 1071, 20, 10);
    join.lineByTrainNumber = 21;
    join.furtherLine = 22;
    PutSegment(562, 1071, 41, 20, 20);
    PutSegment(563, 1071, 42, 21, 30);
    PutSegment(564, 1071, 43, 22, 40);
    SetMode(0, 5, 0);
    OfferDestination(4, 1071, 561);
    Press(52);
    Press(49);
    Press(201);
    EXPECT_EQ(gD.nextStation, 43);
    EXPECT_EQ(gD.moveFinalDestination, 43);
    EXPECT_EQ(gD.currentSegment, 0);
    EXPECT_EQ(segmentTable[0].fromStation, 40);
    EXPECT_EQ(segmentTable[0].toStation, 43);
    EXPECT_EQ(segmentTable[0].length, 50);
    EXPECT_EQ(gD.arrivalMinute, 600 + 50 * 100 / 70 + 1);
    EXPECT_EQ(gD.visited[43], 1);
    EXPECT_EQ(gD.visited[1071], 0);
}

// With goal AllMunicipalities, the start's municipality 5 and the segment's 6 go into row 0 at any
// hour, and into row 1 only in daylight (10:00 but not 21:40); with AllLines neither row is
// written.
TEST_F(TownPanelTest, MunicipalityVisitsOfAMove) {
    struct Case {
        int goal;
        int minute;
        bool passing;
        bool daylight;
    };
    const Case cases[] = {
        {AllMunicipalities, 600, true, true},
        {AllMunicipalities, 1300, true, false},
        {AllLines, 600, false, false},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        GoalType = c.goal;
        gD.minuteOfDay = static_cast<s16>(c.minute);
        stationTable[40].municipality = 5;
        PutSegment(560, 40, 41, 1, 14).municipalities[0] = 6;
        segmentTable[560].municipalities[1] = 0;
        gD.currentStation = 40;
        SetMode(0, 5, 0);
        OfferDestination(4, 41, 560);
        Press(52);
        Press(49);
        Press(201);
        EXPECT_EQ(gD.municipalityVisit[0][5] != 0, c.passing) << c.minute << " " << c.goal;
        EXPECT_EQ(gD.municipalityVisit[0][6] != 0, c.passing) << c.minute << " " << c.goal;
        EXPECT_EQ(gD.municipalityVisit[1][5] != 0, c.daylight) << c.minute << " " << c.goal;
        EXPECT_EQ(gD.municipalityVisit[1][6] != 0, c.daylight) << c.minute << " " << c.goal;
    }
    // GoalType is shared state, so it is put back for the tests that follow.
    GoalType = AllMunicipalities;
}

// In situation 13 on panel 7, key 52 stores the taxi's next leg in taxiNextStation and
// taxiNextSegment and leaves confirmWord as it was; key 49 clears that choice and marks button 1.
TEST_F(TownPanelTest, NextLegAtAJunction) {
    SetMode(13, 7, 0);
    OfferDestination(4, 42, 102);
    gD.confirmWord = 2;
    Press(52);
    EXPECT_EQ(gD.keypadMarks[4], 1);
    EXPECT_EQ(gD.taxiNextStation, 42);
    EXPECT_EQ(gD.taxiNextSegment, 102);
    EXPECT_EQ(gD.confirmWord, 2);
    Press(52);  // already marked: not taken
    EXPECT_EQ(InputLines().size(), 1u);
    Press(49);  // get out here
    EXPECT_EQ(gD.keypadMarks[4], 0);
    EXPECT_EQ(gD.keypadMarks[1], 1);
    EXPECT_EQ(gD.taxiNextStation, 0);
    EXPECT_EQ(gD.taxiNextSegment, 0);
    EXPECT_EQ(InputLines().size(), 2u);
    EXPECT_NE(InputLines()[1].find("【歩行・タクシー】"), std::string::npos);
}

// While walking (11) or riding a taxi (12), only key 49 logs a line, and key 52 leaves button 4
// unmarked.
TEST_F(TownPanelTest, WhileMovingOnlyKeyOneIsTaken) {
    for (int situation : {11, 12}) {
        BuildPanelWorld();
        SetMode(situation, 7, 0);
        Press(49);
        Press(52);
        EXPECT_EQ(InputLines().size(), 1u) << situation;
        EXPECT_EQ(gD.keypadMarks[4], 0) << situation;
        EXPECT_EQ(gD.taxiNextStation, 0) << situation;
    }
}

// A segment length of INT32_MAX is clamped, not wrapped: the total distance stops at INT32_MAX,
// the allowance at INT32_MIN and the excess at INT32_MAX.
TEST_F(TownPanelTest, DamagedSegmentLengthStaysWithinTheWords) {
    gD.totalDistance = 100;
    gD.walkAllowance = -5;
    gD.walkExcess = 1000;
    Move(40, 41, INT32_MAX, 49);
    EXPECT_EQ(gD.situation, 11);
    EXPECT_EQ(gD.totalDistance, INT32_MAX);
    EXPECT_EQ(gD.walkAllowance, INT32_MIN);
    EXPECT_EQ(gD.walkExcess, INT32_MAX);
}

}  // namespace
