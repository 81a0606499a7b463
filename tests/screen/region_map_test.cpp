// The region map layers: the network and its ridden segments by goal mode, the
// count-down badges, the station markers, the player arrow and the municipality
// passage.
#include <cstring>

#include "map_status_fixture.h"
#include "screen/map_screen_layout.h"

namespace {

using RegionMapTest = MapStatusTest;

// Stations 1 at (100, 100) and 2 at (300, 100) joined by segment n.
void PutStraightSegment(int n) {
    // Both stations lie on y 100, so the middle of the segment is (200, 100), the pixel the colour
    // tests sample.
    StationRecord& a = PutStation(1, "甲");
    a.mapX = 100;
    a.mapY = 100;
    StationRecord& b = PutStation(2, "乙");
    b.mapX = 300;
    b.mapY = 100;
    PutSegment(n, 1, 2, 1, 100);
}

// Which segments the region map draws at all (what the master data builder keeps
// clear of the screen's boxes): the railway and road lines, not the sea and air
// routes, not the city lines (the city maps draw those), nothing past 699; a segment
// without a line in use not either.
TEST_F(RegionMapTest, DrawsNetworkLinesButNeitherSeaAirNorCityLines) {
    // Drawn: 1–280, 291–300, 321–340, 351–480 and 601–699. Not drawn: 281–290, 301–320, 341–350,
    // 481–600 and from 700 on. The cases sit at both ends of each range.
    const struct {
        int segment;
        bool drawn;
    } cases[] = {{1, true},    {210, true},  {231, true},  {280, true},  {281, false}, {290, false},
                 {291, true},  {300, true},  {301, false}, {320, false}, {321, true},  {340, true},
                 {341, false}, {350, false}, {351, true},  {480, true},  {481, false}, {500, false},
                 {501, false}, {570, false}, {599, false}, {600, false}, {601, true},  {699, true},
                 {700, false}};
    SegmentRecord s{};
    s.line = 1;
    for (const auto& c : cases) {
        s.number = static_cast<std::int16_t>(c.segment);
        EXPECT_EQ(c.drawn, RegionMapDrawsSegment(s, c.segment)) << c.segment;
    }
    // Even a drawable number is refused when the segment's line is -1.
    s.number = 1;
    s.line = -1;
    EXPECT_FALSE(RegionMapDrawsSegment(s, 1));
}

// One segment, line-goal mode and progress, with the colour expected at the segment's middle.
struct RiddenCase {
    int segment;
    int mode;
    int progress;
    std::uint32_t colour;  // at the middle of the segment
};

TEST_F(RegionMapTest, SegmentColourFollowsItsClassAndTheLineGoalMode) {
    // Progress 0 gives the base network colour. Counted progress gives green (95, 191, 15), while
    // progress that is ridden but not counted by the mode gives grey. For example, remainder two
    // counts 12 but not 1, and exactly twelve refuses 11. Mode 4 gives light grey. Segment 325
    // uses another green, and 250 has no base colour, so it shows black until ridden.
    const RiddenCase cases[] = {
        {5, LineGoalAnyRide, 0, Colour(207, 193, 179)},         // not ridden: the base network
        {5, LineGoalAnyRide, 1, Colour(95, 191, 15)},
        {5, LineGoalRemainderTwo, 12, Colour(95, 191, 15)},
        {5, LineGoalRemainderTwo, 1, Colour(128, 128, 128)},    // ridden, but not in the mode's sense
        {5, LineGoalTensDigit, 10, Colour(95, 191, 15)},
        {5, LineGoalExactlyTwelve, 11, Colour(128, 128, 128)},
        {5, 4, 5, Colour(224, 224, 224)},                       // a mode outside 1, 2, 3, 5
        {325, LineGoalAnyRide, 1, Colour(15, 191, 63)},
        {250, LineGoalRemainderTwo, 1, Colour(95, 191, 15)},
        {250, LineGoalAnyRide, 0, Colour(0, 0, 0)},             // neither base nor ridden
        {285, LineGoalAnyRide, 1, Colour(0, 0, 0)},             // sea routes are never drawn
        {505, LineGoalAnyRide, 1, Colour(0, 0, 0)},             // city lines are not on the region map
    };
    for (const RiddenCase& c : cases) {
        // The world and the target are reset for each case, so a segment or progress value from an
        // earlier case cannot colour this one.
        ResetRulesWorld();
        KitClearDrawTarget();
        PutStraightSegment(c.segment);
        gD.mapView = RegionMap;
        gD.lineGoalMode = static_cast<s16>(c.mode);
        gD.segmentProgress[c.segment] = static_cast<s16>(c.progress);
        DrawRegionMap();
        EXPECT_EQ(c.colour, ScreenPixel(200, 100)) << "segment " << c.segment << " mode " << c.mode;
    }
}

// On city map B, segment 556 at progress 12 always colours y 100. Under exactly twelve, the pixel
// two rows above stays uncoloured; under any ride it is coloured too, so only exactly twelve draws
// the line narrow.
TEST_F(RegionMapTest, CityLine556IsNarrowOnlyUnderModeFive) {
    for (int mode : {LineGoalExactlyTwelve, LineGoalAnyRide}) {
        ResetRulesWorld();
        KitClearDrawTarget();
        StationRecord& a = PutStation(1031, "甲");
        a.mapX = 100;
        a.mapY = 100;
        StationRecord& b = PutStation(1032, "乙");
        b.mapX = 300;
        b.mapY = 100;
        PutSegment(556, 1031, 1032, 1, 100);
        gD.mapView = CityMapB;
        gD.lineGoalMode = static_cast<s16>(mode);
        gD.segmentProgress[556] = 12;
        DrawRegionMap();
        const bool wide = ScreenPixel(200, 98) == Colour(95, 191, 15);
        EXPECT_EQ(mode != LineGoalExactlyTwelve, wide) << "mode " << mode;
        EXPECT_EQ(Colour(95, 191, 15), ScreenPixel(200, 100));
    }
}

// The ridden length and whether the count-down badge should show for it.
struct CountDownCase {
    int ridden;
    bool shown;
};

// Lengths are in tenths of a kilometre. With 10000, ridden 7501 leaves 2499, or 249.9 km, and
// shows the pink badge at (300, 27). Ridden 7500 leaves 250.0 km and no badge; ridden 10000 leaves
// nothing and no badge.
TEST_F(RegionMapTest, NationalCountDownShowsOnlyWithinTheLast250Km) {
    const CountDownCase cases[] = {{7500, false}, {7501, true}, {9999, true}, {10000, false}};
    for (const CountDownCase& c : cases) {
        KitClearDrawTarget();
        gD.nationalLinesLength = 10000;
        gD.riddenLengthByMode[0] = c.ridden;
        gD.privateLinesDone = 1;
        DrawRegionMap();
        EXPECT_EQ(c.shown, ScreenPixel(300, 27) == Colour(255, 160, 176)) << c.ridden;
    }
}

// The counted length is 1000 - 100 = 900. Ridden 801 to 899 leave 9.9 to 0.1 km and show the badge
// at (480, 27). Ridden 800 leaves 10.0 km, and ridden 900 leaves none.
TEST_F(RegionMapTest, PrivateCountDownShowsOnlyWithinTheLast10Km) {
    const CountDownCase cases[] = {{800, false}, {801, true}, {899, true}, {900, false}};
    for (const CountDownCase& c : cases) {
        KitClearDrawTarget();
        gD.privateLinesLength = 1000;
        gD.privateLinesExcluded = 100;  // 90.0 km count
        gD.riddenLengthByClass[0] = c.ridden;
        gD.nationalLinesDone = 1;
        DrawRegionMap();
        EXPECT_EQ(c.shown, ScreenPixel(480, 27) == Colour(250, 220, 176)) << c.ridden;
    }
}

// Under any ride, the class-0 length (5.0 km left) shows the badge. Under the tens-digit mode, the
// class-1 length is used instead; it leaves 20.0 km, so the badge stays hidden.
TEST_F(RegionMapTest, PrivateCountDownUsesTheDaylightLengthsUnderModesThreeAndFive) {
    gD.privateLinesLength = 1000;
    gD.privateLinesExcluded = 100;  // 90.0 km count
    gD.nationalLinesDone = 1;
    gD.riddenLengthByClass[0] = 850;  // 5.0 km left counted at any time
    gD.riddenLengthByClass[1] = 700;  // 20.0 km left counted in daylight
    const int modes[] = {LineGoalAnyRide, LineGoalTensDigit};
    const bool shown[] = {true, false};
    for (int i = 0; i < 2; ++i) {
        KitClearDrawTarget();
        gD.lineGoalMode = static_cast<s16>(modes[i]);
        DrawRegionMap();
        EXPECT_EQ(shown[i], ScreenPixel(480, 27) == Colour(250, 220, 176)) << "mode " << modes[i];
    }
}

// With every done value at 2, picture 35 covers (10, 5), picture 34 covers (280, 5) and picture 74
// covers (500, 214). Each is a solid colour, so one pixel identifies which picture was drawn.
TEST_F(RegionMapTest, DoneBadgesReplaceTheCountDowns) {
    PictureTable[34] = SolidPicture(189, 28, Colour(1, 2, 3));
    PictureTable[35] = SolidPicture(189, 28, Colour(4, 5, 6));
    PictureTable[74] = SolidPicture(200, 28, Colour(7, 8, 9));
    gD.nationalLinesDone = 2;
    gD.privateLinesDone = 2;
    gD.municipalitiesDone = 2;
    gD.mapView = CityMapA;
    DrawRegionMap();
    EXPECT_EQ(Colour(4, 5, 6), ScreenPixel(10, 5));
    EXPECT_EQ(Colour(1, 2, 3), ScreenPixel(280, 5));
    EXPECT_EQ(Colour(7, 8, 9), ScreenPixel(500, 214));
}

// One place with its goal type, collection flags and excursion number, and the colour expected at
// the marker's centre.
struct MarkerCase {
    int place;
    int goal;
    int gotOff;
    int admission;
    int stamp;
    int photo;
    int excursion;
    std::uint32_t centre;
};

TEST_F(RegionMapTest, StationMarkersShowWhatWasCollected) {
    // The admission dot is drawn over the stamp, and the stamp over the photo, so the last one
    // drawn sets the centre. Place 860 uses a second colour set, and 890 shows only the got-off
    // blue. Place 905 with reached excursion 3 turns purple, while station 100 with the same
    // excursion keeps its blue.
    const MarkerCase cases[] = {
        {100, AllMunicipalities, 0, 0, 0, 0, 0, Colour(170, 207, 83)},  // visited only
        {100, AllMunicipalities, 11, 0, 0, 0, 0, Colour(32, 32, 255)},  // got off at
        {100, AllMunicipalities, 11, 1, 0, 0, 0, Colour(0, 127, 79)},
        {100, AllMunicipalities, 11, 0, 1, 0, 0, Colour(108, 255, 48)},
        {100, AllMunicipalities, 11, 0, 0, 1, 0, Colour(255, 48, 160)},
        {100, AllLines, 11, 1, 1, 1, 0, Colour(0, 127, 79)},            // the admission dot last
        {100, AllLines, 11, 0, 1, 1, 0, Colour(108, 255, 48)},
        {860, AllLines, 11, 0, 0, 1, 0, Colour(255, 96, 48)},           // the second group's colours
        {860, AllMunicipalities, 11, 0, 1, 0, 0, Colour(255, 210, 48)},
        {890, AllMunicipalities, 1, 1, 1, 1, 0, Colour(32, 32, 255)},   // no markers in this group
        {905, AllMunicipalities, 1, 0, 0, 0, 3, Colour(160, 48, 255)},  // an excursion place reached
        {100, AllMunicipalities, 11, 0, 0, 0, 3, Colour(32, 32, 255)},  // stations keep their colour
    };
    for (const MarkerCase& c : cases) {
        ResetRulesWorld();
        KitClearDrawTarget();
        StationRecord& s = PutStation(c.place, "地");
        s.mapX = 400;
        s.mapY = 400;
        s.excursionNumber = static_cast<std::int16_t>(c.excursion);
        // Excursion place 3 counts as reached, which the cases with excursion 3 rely on.
        gD.circuitPlaceVisited[3] = 1;
        GoalType = c.goal;
        gD.visited[c.place] = 1;
        gD.gotOff[c.place] = static_cast<s16>(c.gotOff);
        gD.admissionTicket[c.place] = static_cast<s16>(c.admission);
        gD.stamped[c.place] = static_cast<s16>(c.stamp);
        gD.photographed[c.place] = static_cast<s16>(c.photo);
        DrawRegionMap();
        EXPECT_EQ(c.centre, ScreenPixel(400, 400)) << "place " << c.place << " goal " << c.goal;
    }
}

// Unvisited station 100 shows only the base dot, and unvisited 900 shows nothing. Visited 1040 is
// hidden under city map A and drawn under city map B.
TEST_F(RegionMapTest, UnvisitedPlacesShowOnlyTheirDotAndCityMapAHidesMapB) {
    StationRecord& s = PutStation(100, "地");
    s.mapX = 400;
    s.mapY = 400;
    StationRecord& stop = PutStation(900, "停");
    stop.mapX = 500;
    stop.mapY = 400;
    StationRecord& b = PutStation(1040, "市");
    b.mapX = 600;
    b.mapY = 400;
    gD.visited[1040] = 1;
    DrawRegionMap();
    EXPECT_EQ(Colour(207, 193, 179), ScreenPixel(400, 400));
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(500, 400));
    KitClearDrawTarget();
    gD.mapView = CityMapA;
    DrawRegionMap();
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(600, 400));
    KitClearDrawTarget();
    gD.mapView = CityMapB;
    DrawRegionMap();
    EXPECT_EQ(Colour(170, 207, 83), ScreenPixel(600, 400));
}

// arrowY is the player's map y plus 2, here 202. The arrow picture covers (303, 203) but not (302,
// 202).
TEST_F(RegionMapTest, ArrowStandsBelowRightOfThePlayerAndSetsArrowY) {
    PictureTable[3] = SolidPicture(10, 10, Colour(9, 9, 9));
    gD.mapX = 300;
    gD.mapY = 200;
    DrawPlayerArrow();
    EXPECT_EQ(202, gD.arrowY);
    EXPECT_EQ(Colour(9, 9, 9), ScreenPixel(303, 203));
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(302, 202));
}

// A player on the move at (300, 200) in municipality 7 towards station 2 of it;
// daylight from 05:00 to 19:00 at station 1 (whose map x gives no sun offset).
class PassageTest : public RegionMapTest {
protected:
    // Daylight runs from minute 300 to 1140, which is 05:00 to 19:00. municipalityMap is indexed
    // as x times its height plus y, so the player's cell at (300, 200) is municipality 7.
    void SetUp() override {
        RegionMapTest::SetUp();
        PutArea(1, 1);
        PutDaylight(1, 7, 23, 300, 1140);
        StationRecord& here = PutStation(1, "甲", 1);
        here.municipality = 7;
        here.mapX = 256;
        PutStation(2, "乙", 1).municipality = 7;
        gD.currentStation = 1;
        gD.nextStation = 2;
        gD.situation = RunningBetweenStations;
        gD.mapX = 300;
        gD.mapY = 200;
        municipalityMap[300 * kMunicipalityMapHeight + 200] = 7;
    }
};

struct PassageCase {
    int now;
    int arrival;
    bool passing;
    bool daylight;
};

// Travelling from minute 600 to 640 counts as both passing and daylight passing. From 1300 to 1330
// it counts as passing only. Arriving at 1740, which is 1740 - 1440 = 300 or 05:00 the next day,
// also counts as daylight passing.
TEST_F(PassageTest, PassageRecordsPassingAndDaylightPassing) {
    const PassageCase cases[] = {
        {600, 640, true, true},     // by day
        {1300, 1330, true, false},  // by night
        {1300, 1740, true, true},   // by night, arriving at 05:00 the next morning
    };
    for (const PassageCase& c : cases) {
        std::memset(gD.municipalityVisit, 0, sizeof gD.municipalityVisit);
        gD.minuteOfDay = static_cast<s16>(c.now);
        gD.arrivalMinute = static_cast<s16>(c.arrival);
        DrawPlayerArrow();
        EXPECT_EQ(c.passing, gD.municipalityVisit[0][7] >= 1) << c.now;
        EXPECT_EQ(c.daylight, gD.municipalityVisit[1][7] >= 1) << c.now;
    }
}

// Each setting on its own must stop the passage record: standing at a place, staying at the inn,
// the line goal, city map A, or the arrow's cell lying in municipality 8.
TEST_F(PassageTest, NoPassageElsewhereOrAtAPlaceOrUnderTheLineGoal) {
    struct Setting {
        int situation;
        int goal;
        int view;
        int mapMunicipality;
    };
    const Setting settings[] = {
        {OutsideGates, AllMunicipalities, RegionMap, 7},
        {AtInn, AllMunicipalities, RegionMap, 7},
        {Walking, AllLines, RegionMap, 7},
        {Walking, AllMunicipalities, CityMapA, 7},
        {Walking, AllMunicipalities, RegionMap, 8},  // the arrow is not yet in the next station's municipality
    };
    for (const Setting& s : settings) {
        std::memset(gD.municipalityVisit, 0, sizeof gD.municipalityVisit);
        gD.situation = static_cast<s16>(s.situation);
        GoalType = s.goal;
        gD.mapView = static_cast<s16>(s.view);
        municipalityMap[300 * kMunicipalityMapHeight + 200] = static_cast<std::uint8_t>(s.mapMunicipality);
        DrawPlayerArrow();
        EXPECT_EQ(0, gD.municipalityVisit[0][7]) << s.situation << " " << s.goal << " " << s.view;
    }
}

// An x of 1000 lies off the municipality map, so nothing is recorded. arrowY is still set, to -1 +
// 2 = 1.
TEST_F(PassageTest, PositionOutsideTheMapRecordsNothing) {
    gD.mapX = 1000;
    gD.mapY = -1;
    DrawPlayerArrow();
    EXPECT_EQ(0, gD.municipalityVisit[0][7]);
    EXPECT_EQ(1, gD.arrowY);
}

// The kiosk dialog frame leaves arrowY at 555 and records nothing. The item-use overlay frame
// draws the arrow, setting arrowY to 200 + 2 = 202, and records the passage.
TEST_F(PassageTest, FrameWithADialogOrAfterTheGoalKeepsArrowYAndRecordsNothing) {
    gD.arrowY = 555;
    gD.openDialog = KioskDialog;
    DrawJourneyScreen();
    EXPECT_EQ(555, gD.arrowY);
    EXPECT_EQ(0, gD.municipalityVisit[0][7]);
    gD.openDialog = ItemUseOverlay;
    DrawJourneyScreen();
    EXPECT_EQ(202, gD.arrowY);
    EXPECT_GE(gD.municipalityVisit[0][7], 1);
}

}  // namespace
