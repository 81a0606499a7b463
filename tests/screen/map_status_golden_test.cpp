// The map and status sections of two representative journeys drawn with the built
// font data files and compared with stored pictures under tests/screen/golden/
// (each channel within kTolerance); TK_UPDATE_GOLDEN=1 writes them anew. The same
// frames in the null drawing mode give the same targets and words.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit_text.h"
#include "golden_check.h"
#include "map_status_fixture.h"

namespace {

// Largest difference allowed in any colour channel of any pixel.
constexpr int kTolerance = 2;

// Copies at most size - 1 bytes and always ends the field with a zero, so a longer text is cut.
void CopyText(char* field, std::size_t size, const char* text) {
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

// The pictures the sections draw, as plain coloured boxes of their sizes.
void PutTestPictures() {
    // Each slot gets a solid box of the size the sections draw there, so a box out of place or of
    // the wrong size changes the stored picture.
    PictureTable[3] = SolidPicture(20, 24, Colour(230, 40, 40));         // arrow
    PictureTable[4] = SolidPicture(287, 258, Colour(90, 110, 150));      // poster
    PictureTable[16] = SolidPicture(58, 113, Colour(200, 190, 150));     // gauge labels
    PictureTable[18] = SolidPicture(26, 26, Colour(60, 60, 60));         // mute mark
    PictureTable[19] = SolidPicture(26, 26, Colour(250, 120, 60));       // fast-forward mark
    PictureTable[34] = SolidPicture(189, 28, Colour(250, 170, 180));     // national lines done
    PictureTable[35] = SolidPicture(189, 28, Colour(250, 220, 180));     // private lines done
    PictureTable[36] = SolidPicture(60, 28, Colour(120, 160, 220));
    PictureTable[37] = SolidPicture(60, 28, Colour(120, 200, 160));
    PictureTable[43] = SolidPicture(100, 124, Colour(180, 200, 220));    // menu panel
    PictureTable[44] = SolidPicture(100, 200, Colour(200, 220, 180));    // volume panel
    PictureTable[50] = SolidPicture(32, 32, Colour(240, 80, 80));        // done mark
    // Ten rank pictures in slots 51 to 60, their green falling by 10 per rank: 190 for rank 1, 100
    // for rank 10.
    for (int r = 1; r <= 10; ++r) PictureTable[50 + r] = SolidPicture(40, 22, Colour(255, 200 - 10 * r, 0));
    PictureTable[65] = SolidPicture(269, 294, Colour(236, 232, 220));    // statistics background
    PictureTable[68] = SolidPicture(130, 28, Colour(160, 220, 160));     // easy mode
    PictureTable[69] = SolidPicture(110, 28, Colour(220, 160, 220));
    PictureTable[73] = SolidPicture(60, 28, Colour(220, 200, 120));
    for (int i = 0; i < 10; ++i) SmallIcons[i] = SolidPicture(40, 40, Colour(20 * i + 40, 100, 200 - 15 * i));
    for (int i = 1; i <= 4; ++i) WeatherIcons[i] = SolidPicture(96, 48, Colour(250, 200 - 30 * i, 60));
    PartsCutouts[13] = SolidPicture(252, 124, Colour(255, 255, 240));
}

StationRecord& PutMapStation(int place, const char* name, int x, int y, int municipality) {
    // Every map station is made with station class 3 and stamp class 1; tests that need another
    // class change the returned record.
    StationRecord& s = PutStation(place, name, 1, 3);
    s.mapX = static_cast<std::int16_t>(x);
    s.mapY = static_cast<std::int16_t>(y);
    s.municipality = static_cast<std::int16_t>(municipality);
    s.stampClass = 1;
    return s;
}

void LinkNeighbour(int place, int slot, int other, int segment) {
    // The neighbour in a slot and the segment that joins them share the same index of the two
    // arrays.
    stationTable[place].neighbours[slot] = static_cast<std::int16_t>(other);
    stationTable[place].neighbourSegments[slot] = static_cast<std::int16_t>(segment);
}

// A journey under the municipality goal on the region map, with a hovered station.
void PutMunicipalityJourney() {
    GoalType = AllMunicipalities;
    gD.mapView = RegionMap;
    gD.traversalRule = 2;
    PutArea(1, 1);
    CopyText(areaTable[1].name, sizeof areaTable[1].name, "石狩");
    // The name field holds the name in its first 16 bytes and a second text from byte 16 on.
    MunicipalityRecord& m = municipalityTable[5];
    m.number = 5;
    CopyText(m.name, 16, "港野市");
    CopyText(m.name + 16, 32, "みなとのし");
    PutMapStation(851, "札幌", 300, 500, 5);
    PutMapStation(852, "苗穂", 380, 470, 5);
    PutMapStation(20, "白石", 240, 560, 5);
    PutMapStation(21, "厚別", 320, 600, 5);
    PutSegment(5, 851, 852, 1, 42);
    PutSegment(6, 851, 20, 1, 35);
    PutSegment(7, 20, 21, 1, 50);
    PutSegment(330, 851, 21, 2, 60);
    LinkNeighbour(851, 0, 852, 5);
    LinkNeighbour(851, 1, 20, 6);
    LinkNeighbour(851, 2, 21, 330);
    // Segments 5 and 330 count as ridden and 6 and 7 do not, so the map holds both kinds.
    gD.segmentProgress[5] = 1;
    gD.segmentProgress[330] = 1;
    gD.visited[851] = 1;
    gD.gotOff[851] = 11;
    gD.stamped[851] = 1;
    gD.photographed[851] = 1;
    gD.visited[852] = 1;
    gD.admissionTicket[852] = 1;
    gD.visited[20] = 1;
    gD.currentStation = 851;
    gD.situation = OutsideGates;
    gD.mapX = 300;
    gD.mapY = 500;
    // Hovered station and panel place both on 851, so the balloon and the place panel draw that
    // station.
    hoveredStation = 851;
    panelPlace = 851;

    CopyText(gD.ticker.texts[0], 256, "14:20 札幌駅で下車しました");
    gD.ticker.colors[0] = MakeColor(5, 145, 47);
    CopyText(gD.ticker.texts[1], 256, "14:31 入場券を購入しました(140円)");
    gD.ticker.colors[1] = MakeColor(128, 0, 128);

    SetGameDate(8, 6, 0, 14 * 60 + 35);
    gD.tripDay = 15;
    gD.frameInMinute = 4;
    gD.framesPerMinute = 10;
    // Index of the climate value for the date and hour set above: (8 - 7) * 800 + 6 * 25 + 14 =
    // 964, with hour 14 coming from minute 14 * 60 + 35.
    const int at = (8 - 7) * 800 + 6 * 25 + 14;
    climateTable[1].values[at] = 253;
    // A second block of climate values starts 2400 entries later; this sets the same moment's
    // entry there.
    climateTable[1].values[2400 + at] = 2;
    gD.moneyLeft = 123456;
    gD.chargeFare = 1200;
    gD.pathLength[1] = 3;
    gD.ticketFare[1] = 2310;
    gC.bgmVolume = 7;
    gC.seVolume = 5;

    gD.visitCounts[2] = 205;
    gD.visitCounts[3] = 40;
    gD.ruleProgressCount = 130;
    gD.stopProgressCount = 120;
    gD.riddenLengthByMode[0] = 12345;
    gD.riddenLengthByClass[0] = 231;
    gD.riddenLengthByClass[2] = 405;
    gD.riddenLengthByClass[4] = 80;
    gD.totalDistance = 45678;
    gD.totalGetOffPlaces = 5;
    gD.totalAdmissionTicketStations = 40;
    gD.totalStampStations = 1;
    gD.totalShops = 30;
    gD.linesToComplete = 8;
    gD.excursionCount = 18;

    gD.health = 80;
    gD.fullness = 25;
    gD.cleanliness = 10;
    gD.cleanClothes = 5;
    gD.filmRolls = 2;
    gD.filmShotsLeft = 13;
    gD.stampCards = 1;
    gD.stampSpacesLeft = 30;
    gD.rainGear = 1;
    gD.kofukuTicketState = 1;
}

// A journey under the line goal on city map A that has reached October.
void PutLineJourney() {
    GoalType = AllLines;
    gD.mapView = CityMapA;
    gD.lineGoalMode = LineGoalExactlyTwelve;
    gD.easyMode = 1;
    gD.nationalOnly = 1;
    PutArea(1, 1);
    PutMapStation(1001, "大通", 400, 300, 0);
    PutMapStation(1002, "すすきの", 400, 380, 0);
    PutMapStation(1003, "中島公園", 420, 450, 0);
    PutSegment(501, 1001, 1002, 3, 6);
    PutSegment(502, 1002, 1003, 3, 7);
    gD.segmentProgress[501] = 12;
    gD.segmentProgress[502] = 2;
    gD.visited[1001] = 1;
    gD.gotOff[1001] = 1;
    gD.visited[1002] = 1;
    gD.currentStation = 1001;
    panelPlace = 1001;
    gD.nationalLinesLength = 40000;
    gD.riddenLengthByMode[3] = 38000;
    gD.privateLinesLength = 5000;
    gD.privateLinesExcluded = 500;
    gD.riddenLengthByClass[1] = 4000;
    gD.riddenLengthByClass[3] = 412;
    SetGameDate(10, 1, 1, 5);
    gD.tripDay = 71;
    gD.moneyLeft = 800;
    gD.health = 45;
    gD.fullness = 60;
    gD.cleanliness = 100;
    gD.cleanClothes = -1;
    Options.ReplayMode = 1;
    FastForward = 1;
}

// The sections over a plain map-coloured picture, as the main loop leaves it.
void DrawSections() {
    // The whole compared area is filled first, so nothing an earlier drawing left in the back
    // buffer reaches the stored picture.
    KitDrawBox(0, 0, 1920, 1024, Colour(214, 226, 206), 1);
    DrawRegionMap();
    DrawTickerGoalBadgesAndMunicipalityPanel();
    DrawStatisticsColumn();
    DrawDateClockWeatherMoneyAndEndCondition();
    DrawGaugesAndPhoto();
    // The arrow and the balloon are drawn last, so they lie over the map and the panels.
    DrawPlayerArrow();
    DrawStationBalloon();
}

class MapStatusGoldenTest : public MapStatusTest {
protected:
    void SetUp() override {
        MapStatusTest::SetUp();
        // Through ASSERT_NO_FATAL_FAILURE, a font that fails to load ends SetUp with a fatal
        // failure, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(LoadProgramFonts());
        PutTestPictures();
    }
};

TEST_F(MapStatusGoldenTest, MunicipalityJourneyOnTheRegionMap) {
    PutMunicipalityJourney();
    DrawSections();
    ExpectAreaLikeGolden("map_status_municipalities", 0, 0, 1920, 1024, kTolerance);
}

// Balloons of a place not got off at, of a station selling nothing, of an excursion
// place, of the ferry group and of a station at the bottom edge.
TEST_F(MapStatusGoldenTest, StationBalloons) {
    // Rows 0 to 99 of the cutout are one colour and rows 100 to 123 grey, so the stored picture
    // shows which part of the balloon cutout lands where.
    std::vector<std::uint32_t> pixels(252 * 124);
    for (int i = 0; i < 252 * 124; ++i) pixels[i] = i / 252 < 100 ? 0xFFFFFFF0u : 0xFFC0C0C0u;
    PartsCutouts[13] = KitCreatePictureFromPixels(252, 124, pixels.data(), 252, 1);
    KitDrawBox(0, 0, 1920, 1024, Colour(214, 226, 206), 1);
    PutMapStation(30, "新十津川", 100, 200, 0);
    gD.gotOff[30] = 5;
    gD.stamped[30] = 1;
    StationRecord& bare = PutMapStation(31, "茶内", 100, 420, 0);
    bare.stationClass = 5;
    bare.stampClass = 9;
    bare.excursionNumber = 4;
    gD.gotOff[31] = 11;
    gD.photographed[31] = 1;
    StationRecord& cape = PutMapStation(905, "宗谷岬", 600, 200, 0);
    cape.excursionNumber = 1;
    gD.circuitPlaceVisited[1] = 1;
    gD.gotOff[905] = 1;
    PutMapStation(32, "釧路", 1100, 990, 0);
    gD.gotOff[32] = 11;
    PutMapStation(33, "東釧路", 1160, 960, 0);
    PutSegment(8, 32, 33, 1, 30);
    LinkNeighbour(32, 0, 33, 8);
    const char* ferryNames[] = {"青森", "甲板", "船室", "函館", "大間", "室蘭", "津軽", "岩内", "江差", "東日"};
    // Ten places, 1061 to 1070, share one map spot, and four of them are stamped.
    for (int p = 1061; p <= 1070; ++p) PutMapStation(p, ferryNames[p - 1061], 600, 420, 0);
    for (int p : {1062, 1065, 1066, 1069}) gD.stamped[p] = 1;
    // All five balloons are drawn on one back buffer before the single comparison; station 32 lies
    // near the bottom edge at y 990.
    for (int place : {30, 31, 905, 1061, 32}) {
        hoveredStation = static_cast<std::int16_t>(place);
        DrawStationBalloon();
    }
    ExpectAreaLikeGolden("station_balloons", 0, 0, 1920, 1024, kTolerance);
}

TEST_F(MapStatusGoldenTest, LineJourneyOnCityMapAInOctober) {
    PutLineJourney();
    DrawSections();
    // The October line journey leaves EndCondition 3 after this drawing.
    EXPECT_EQ(3, EndCondition);
    ExpectAreaLikeGolden("map_status_lines", 0, 0, 1920, 1024, kTolerance);
}

// What one frame leaves: its targets, the badges and the words the sections write.
struct FrameResult {
    std::vector<int> targets;
    std::vector<int> badges;
    std::vector<int> words;
};

// Each target is flattened into six numbers and each badge into three, so the raster and null
// frames compare as plain vectors.
FrameResult RunFrame() {
    DrawJourneyScreen();
    FrameResult r;
    for (int i = 0; i < hitCount; ++i) {
        const HitTable& t = frameHitTable;
        r.targets.insert(r.targets.end(), {t.key[i], t.command[i], t.x[i], t.y[i], t.width[i], t.height[i]});
    }
    for (const RemainingBadgeEntry& e : RemainingBadge) r.badges.insert(r.badges.end(), {e.count, e.x, e.y});
    r.words = {gD.weatherNow,   gD.temperatureNow,        gD.unsettledTotal, gD.moneyAfterSettlement,
               gD.arrowY,       openRouteTicketCount,     EndCondition,      placePanelHeadingY[0],
               gD.stampCount,   gD.municipalityVisit[0][5]};
    return r;
}

TEST_F(MapStatusGoldenTest, NullDrawingGivesTheSameTargetsAndWords) {
    PutMunicipalityJourney();
    gD.situation = Walking;
    gD.nextStation = 852;
    // municipalityMap is indexed x * height + y, so this cell is the player's map position (300,
    // 500), and the walk there falls in municipality 5.
    municipalityMap[300 * kMunicipalityMapHeight + 500] = 5;
    // The frame records the walk through municipality 5 (and counts the visits
    // again): the second frame starts from the same state.
    const GameState start = gD;
    const FrameResult raster = RunFrame();
    EXPECT_EQ(0, RemainingBadge[3].count);  // every stamp pressed: the done mark, no badge
    EXPECT_EQ(7, RemainingBadge[6].count);
    EXPECT_GT(gD.municipalityVisit[0][5], 0);
    // Restoring gD sends the null frame through the same state the raster frame started from.
    gD = start;
    // Restarts the headless kit in null drawing mode; this frame is expected to register the same
    // targets and write the same words as the raster one.
    ASSERT_EQ(0, RestartKitInDrawMode(kKitDrawNull));
    ClearAssetTables();
    const FrameResult null = RunFrame();
    EXPECT_EQ(raster.targets, null.targets);
    EXPECT_EQ(raster.badges, null.badges);
    EXPECT_EQ(raster.words, null.words);
}

}  // namespace
