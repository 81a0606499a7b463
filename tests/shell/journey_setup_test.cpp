// Parts of the journey set-up on small worlds: the map hotspots, the map pictures, the
// repairs of older saves and the municipality layer.
#include <cstring>

#include <gtest/gtest.h>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "kit/kit_window.h"
#include "rules/rules_drawing.h"
#include "common/rules_fixture.h"
#include "shell/journey_setup.h"
#include "shell/startup.h"

namespace {

// Fixture over the rules world. Before each test it clears the hotspot count and the overlay,
// music-handle and picture tables, the goal type and the continued flag, so a table filled by one
// test never shows up in the next.
class JourneySetupTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        mapHotspotCount = 0;
        std::memset(municipalityOverlays, 0, sizeof municipalityOverlays);
        std::memset(musicHandles, 0, sizeof musicHandles);
        std::memset(PictureTable, 0, sizeof PictureTable);
        GoalType = AllMunicipalities;
        continuedJourney = 0;
    }
    // Only the municipality-layer test starts the kit, so KitEnd is guarded by KitIsStarted. The
    // layer handle and the goal go back to their defaults for the suites that follow.
    void TearDown() override {
        if (KitIsStarted() != 0) KitEnd();
        municipalityLayer = 0;
        GoalType = AllMunicipalities;
    }
};

// Traced: station 5 at (100,200) gets a box from x 95 to 103 and y 196 to 204, five left and three
// right of its point and four above and below. Station 160 is left out although placed, station 7
// with only a y is left out, and 1061 at (300,400) gets the larger box 288–304 by 328–412, listed
// last.
TEST_F(JourneySetupTest, HotspotsSkipStation160AndUnplacedStationsAndEndWithTheTallBox) {
    PutStation(5).mapX = 100;
    stationTable[5].mapY = 200;
    PutStation(160).mapX = 50;
    stationTable[160].mapY = 50;
    PutStation(7).mapY = 80;  // no x: not on the map
    PutStation(1061).mapX = 300;
    stationTable[1061].mapY = 400;
    BuildMapHotspots();
    ASSERT_EQ(mapHotspotCount, 2);
    const MapHotspot& a = MapHotspotTable[0];
    EXPECT_EQ(a.station, 5);
    EXPECT_EQ(a.x1, 95);
    EXPECT_EQ(a.y1, 196);
    EXPECT_EQ(a.x2, 103);
    EXPECT_EQ(a.y2, 204);
    const MapHotspot& b = MapHotspotTable[1];
    EXPECT_EQ(b.station, 1061);
    EXPECT_EQ(b.x1, 288);
    EXPECT_EQ(b.y1, 328);
    EXPECT_EQ(b.x2, 304);
    EXPECT_EQ(b.y2, 412);
}

// All 600 stations are placed, yet the table is capped at 511 entries, and the last of those slots
// does not hold station 1061.
TEST_F(JourneySetupTest, HotspotListStopsAt511) {
    for (int s = 1; s <= 600; ++s) {
        PutStation(s).mapX = 10;
        stationTable[s].mapY = 10;
    }
    BuildMapHotspots();
    EXPECT_EQ(mapHotspotCount, 511);
    EXPECT_NE(MapHotspotTable[510].station, 1061);
}

TEST_F(JourneySetupTest, MapPicturesFollowTheViewAndTheTimeOfDay) {
    // Each slot's picture number is 1000 plus the slot, so a result names the slot it came from:
    // 1061 means slot 61.
    for (int slot : {1, 2, 61, 62, 63, 64}) PictureTable[slot] = 1000 + slot;
    struct Case {
        int view, night, current, other;
    };
    // Traced: a night flag of -1 swaps each pair. The region map uses slots 1 and 2, city map A
    // uses 61 and 62, and city map B uses 63 and 64, with the first of each pair current by day.
    const Case cases[] = {
        {RegionMap, 0, 1001, 1002}, {RegionMap, -1, 1002, 1001}, {CityMapA, 0, 1061, 1062},
        {CityMapA, -1, 1062, 1061}, {CityMapB, 0, 1063, 1064},   {CityMapB, -1, 1064, 1063},
    };
    for (const Case& c : cases) {
        int current = 0;
        int other = 0;
        ChooseMapPictures(c.view, c.night, &current, &other);
        EXPECT_EQ(current, c.current) << c.view << "," << c.night;
        EXPECT_EQ(other, c.other) << c.view << "," << c.night;
    }
}

// One old-save case: the version that wrote the save, the boarding wait it held, and whether the
// repair should move the traveller outside the gates.
struct OldSaveCase {
    int versionAtSave;
    int boardingWait;
    bool putOutside;
};

class OldSaveTest : public JourneySetupTest, public ::testing::WithParamInterface<OldSaveCase> {};

// The save shows a traveller inside the gates with the timetable open and train 12 chosen. Across
// the three instances, only version 5031 with a nonzero wait is reset.
TEST_P(OldSaveTest, SaveWaitingForATrainBeforeVersion5032ComesBackOutsideTheGates) {
    const OldSaveCase& c = GetParam();
    gD.programVersionAtSave = c.versionAtSave;
    gD.boardingWait = static_cast<s16>(c.boardingWait);
    gD.situation = InsideGates;
    gD.actionPanel = InsideStationPanel;
    gD.openDialog = TimetableDialog;
    gD.currentTrain = 12;
    gD.followingStops[3] = 44;
    gD.confirmWord = 2;
    // A nonzero start version is kept as it is, unlike the zero in the next test, which is filled
    // from the save's version.
    gD.programVersionAtStart = 5020;
    RepairSavedValues();
    if (c.putOutside) {
        EXPECT_EQ(gD.situation, OutsideGates);
        EXPECT_EQ(gD.actionPanel, StationPanel);
        EXPECT_EQ(gD.openDialog, NoDialog);
        EXPECT_EQ(gD.currentTrain, -1);
        EXPECT_EQ(gD.boardingWait, 0);
        EXPECT_EQ(gD.followingStops[3], 0);
        EXPECT_EQ(gD.confirmWord, 1);
        // A repaired save is stamped with the running program's version.
        EXPECT_EQ(gD.programVersionAtSave, programVersion);
    } else {
        EXPECT_EQ(gD.situation, InsideGates);
        EXPECT_EQ(gD.openDialog, TimetableDialog);
        EXPECT_EQ(gD.currentTrain, 12);
        EXPECT_EQ(gD.boardingWait, c.boardingWait);
        EXPECT_EQ(gD.programVersionAtSave, c.versionAtSave);
    }
    EXPECT_EQ(gD.programVersionAtStart, 5020);
}

// The name generator builds each instance name from version and wait, e.g. v5031_wait12. The three
// names differ, as parameterised instance names must be unique.
INSTANTIATE_TEST_SUITE_P(Versions, OldSaveTest,
                         ::testing::Values(OldSaveCase{5031, 12, true}, OldSaveCase{5031, 0, false},
                                           OldSaveCase{5032, 12, false}),
                         [](const ::testing::TestParamInfo<OldSaveCase>& info) {
                             return "v" + std::to_string(info.param.versionAtSave) + "_wait" +
                                    std::to_string(info.param.boardingWait);
                         });

TEST_F(JourneySetupTest, RepairsPutOddValuesBackInRange) {
    struct Case {
        int healthCap, cleanliness, national, other;
        int wantHealthCap, wantCleanliness, wantNational, wantOther;
    };
    // Traced: a health cap of 9 or 0 becomes 100, while 10 stays. A cleanliness of 301 becomes
    // 178, while 300 and 0 stay. A national factor of 50 or 0 becomes 100, while 51 stays. The
    // other factor, 101 or -1, becomes 100, while 100 stays.
    const Case cases[] = {
        {9, 301, 50, 101, 100, 178, 100, 100},
        {10, 300, 51, 100, 10, 300, 51, 100},
        {0, 0, 0, -1, 100, 0, 100, 100},
    };
    // Stations 815 and 831, saved with classes 3 and 9, both come back as class 8 once the loop
    // has run.
    PutStation(815, "", 0, 3);
    PutStation(831, "", 0, 9);
    for (const Case& c : cases) {
        gD.healthCap = c.healthCap;
        gD.cleanlinessInterval = static_cast<s16>(c.cleanliness);
        gD.nationalFareFactor = static_cast<s16>(c.national);
        gD.otherFareFactor = static_cast<s16>(c.other);
        gD.programVersionAtSave = 5071;
        // A start version of 0 is filled with the save's 5071 on every pass.
        gD.programVersionAtStart = 0;
        RepairSavedValues();
        EXPECT_EQ(gD.healthCap, c.wantHealthCap);
        EXPECT_EQ(gD.cleanlinessInterval, c.wantCleanliness);
        EXPECT_EQ(gD.nationalFareFactor, c.wantNational);
        EXPECT_EQ(gD.otherFareFactor, c.wantOther);
        EXPECT_EQ(gD.programVersionAtStart, 5071);
    }
    EXPECT_EQ(stationTable[815].stationClass, 8);
    EXPECT_EQ(stationTable[831].stationClass, 8);
}

// The whole set-up on a small world: the layer tries the overlay of every visited
// municipality under the every-municipality goal and recounts the visits; under the
// every-line goal it stays empty.
TEST_F(JourneySetupTest, MunicipalityLayerIsDrawnOnlyForTheMunicipalityGoal) {
    // The whole set-up runs over a headless kit, which TearDown ends.
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    ASSERT_EQ(KitStart(&config), 0);
    PutStation(851, "港野");
    SetGameDate(7, 23, 6, 270);
    for (int goal : {AllMunicipalities, AllLines}) {
        // The overlays are cleared on each pass, so the -1 left by the first goal does not carry
        // into the second.
        std::memset(municipalityOverlays, 0, sizeof municipalityOverlays);
        GoalType = goal;
        gD.currentStation = 851;
        // Row 0 holds dates at entries 7 and 8 and row 2 at entry 7. Under the municipality goal
        // the counts become 2 and 1, replacing the stale 99, and only entry 7 is tried for an
        // overlay.
        gD.municipalityVisit[2][7] = 723;
        gD.municipalityVisit[0][7] = 723;
        gD.municipalityVisit[0][8] = 1;  // a date of 1 is counted but not drawn
        gD.visitCounts[0] = 99;
        SetUpJourney();
        // A layer handle exists under both goals.
        EXPECT_GT(municipalityLayer, 0);
        if (goal == AllMunicipalities) {
            EXPECT_EQ(municipalityOverlays[7], -1);  // tried once, no picture in this world
            EXPECT_EQ(municipalityOverlays[8], 0);
            EXPECT_EQ(gD.visitCounts[0], 2);
            EXPECT_EQ(gD.visitCounts[2], 1);
        } else {
            EXPECT_EQ(municipalityOverlays[7], 0);
            EXPECT_EQ(gD.visitCounts[0], 99);
        }
        EXPECT_EQ(gD.visited[851], 1);
        EXPECT_EQ(RunPhase, Playing);
    }
}

}  // namespace
