// The statistics column's counts and badges, the date and clock block's words and
// end test, and the gauges, goods column and photo frame.
#include <cstring>

#include "data/options_file.h"
#include "data/settings_record.h"
#include "assets/font_fixtures.h"
#include "map_status_fixture.h"

namespace {

// ---- Statistics column ----

class StatisticsTest : public MapStatusTest {
protected:
    // Badge pictures 51 to 60 are 40×22 blocks in shade 10 × r, so the colour at the badge place
    // tells which count was drawn; picture 50 is the done mark.
    void SetUp() override {
        MapStatusTest::SetUp();
        PictureTable[50] = SolidPicture(32, 32, Colour(0, 200, 0));  // the done mark
        for (int r = 1; r <= 10; ++r) PictureTable[50 + r] = SolidPicture(40, 22, Colour(10 * r, 0, 0));
        // Large totals: no badge unless a test lowers one.
        gD.totalGetOffPlaces = 500;
        gD.totalAdmissionTicketStations = 500;
        gD.totalStampStations = 500;
        gD.totalShops = 500;
        gD.linesToComplete = 500;
        gD.excursionCount = 0;
        gD.visitCounts[0] = 0;
    }
    // Clears every badge entry before drawing, so an entry the draw does not write reads 0.
    static void Draw() {
        for (RemainingBadgeEntry& e : RemainingBadge) e = {0, 0, 0};
        DrawStatisticsColumn();
    }
};

struct BadgeCase {
    int remaining;
    int count;           // the RemainingBadge entry's count
    std::uint32_t mark;  // what stands at the badge place
};

// On the stamp row (entry 3), 11 left draws nothing, 10 down to 1 draw picture 50 + count at (230,
// 226), and 0 or less draws the done mark; pixel (233, 228) lies inside either picture.
TEST_F(StatisticsTest, RowBadgeShowsTenOrFewerLeftAndTheDoneMarkAtNone) {
    const BadgeCase cases[] = {
        {11, 0, Colour(0, 0, 0)},
        {10, 10, Colour(100, 0, 0)},
        {1, 1, Colour(10, 0, 0)},
        {0, 0, Colour(0, 200, 0)},
        {-3, 0, Colour(0, 200, 0)},
    };
    for (const BadgeCase& c : cases) {
        KitClearDrawTarget();
        gD.totalStampStations = static_cast<s16>(c.remaining);
        Draw();
        const RemainingBadgeEntry& e = RemainingBadge[3];
        EXPECT_EQ(c.count, e.count) << c.remaining;
        if (c.count != 0) {
            EXPECT_EQ(230, e.x);
            EXPECT_EQ(226, e.y);
        }
        EXPECT_EQ(c.mark, ScreenPixel(233, 228)) << c.remaining;
    }
}

// Railway stations count once the got-off value reaches 11 (10 is only passed), city stops 811 and
// 1001 count from 1, and place 900 not at all; four counted out of 10 leaves a badge of 6 on the
// row at y 112.
TEST_F(StatisticsTest, StationsCountRailwayStationsFrom11AndOtherPlacesFrom1) {
    gD.gotOff[100] = 10;  // passed only
    gD.gotOff[101] = 11;
    gD.gotOff[860] = 11;
    gD.gotOff[811] = 1;   // with the city stops
    gD.gotOff[1001] = 1;
    gD.gotOff[900] = 1;   // another place: not in the station count
    gD.totalGetOffPlaces = 10;
    Draw();
    EXPECT_EQ(6, RemainingBadge[0].count);
    EXPECT_EQ(112, RemainingBadge[0].y);
}

// One place got off at, at each end of the number ranges: whether the stations badge
// counts it (the badge shows 10 minus the count) and where the frame's totals put it.
struct GotOffCase {
    int place;
    int gotOff;
    int station;   // counted as a railway station (A)
    int cityStop;  // counted with the city stops (B)
    int other;     // counted with the other places (G)
};

TEST_F(StatisticsTest, StationsBadgeAndTotalsCountEachPlaceByItsRange) {
    // The cases sit at the range ends: 0–810 and 851–880 count as stations at 11; 811 and
    // 1001–1045 as city stops at 1; 812–850 and 901–1060 with the other places; 881, 900 and 1061
    // nowhere.
    const GotOffCase cases[] = {
        {0, 11, 1, 0, 0},    {810, 11, 1, 0, 0},  {810, 10, 0, 0, 0},  {811, 1, 0, 1, 0},
        {812, 1, 0, 0, 1},   {850, 11, 0, 0, 1},  {851, 11, 1, 0, 0},  {851, 10, 0, 0, 0},
        {880, 11, 1, 0, 0},  {881, 11, 0, 0, 0},  {900, 1, 0, 0, 0},   {901, 1, 0, 0, 1},
        {1000, 1, 0, 0, 1},  {1001, 1, 0, 1, 0},  {1045, 1, 0, 1, 0},  {1046, 1, 0, 0, 1},
        {1060, 1, 0, 0, 1},  {1061, 1, 0, 0, 0},
    };
    for (const GotOffCase& c : cases) {
        std::memset(gD.gotOff, 0, sizeof gD.gotOff);
        gD.gotOff[c.place] = static_cast<s16>(c.gotOff);
        gD.totalGetOffPlaces = 10;
        Draw();
        EXPECT_EQ(10 - c.station - c.cityStop, RemainingBadge[0].count) << c.place << " at " << c.gotOff;
        // The full screen draw recounts the totals into gD, which the next three checks read.
        DrawJourneyScreen();
        EXPECT_EQ(c.station, gD.gotOffStationCount) << c.place << " at " << c.gotOff;
        EXPECT_EQ(c.cityStop, gD.gotOffCityPlaceCount) << c.place << " at " << c.gotOff;
        EXPECT_EQ(c.station + c.cityStop + c.other, gD.gotOffPlaceTotal) << c.place << " at " << c.gotOff;
    }
    std::memset(gD.gotOff, 0, sizeof gD.gotOff);
}

// One admission ticket at each end of the ticket places' ranges: the badge shows 10
// minus the count, the frame's total the count.
TEST_F(StatisticsTest, AdmissionTicketsCountEachPlaceByItsRange) {
    // Ticket places by the cases: 1–811 and 851–880 count; 0, 812, 850, 881 and 1001 do not.
    const int counted[][2] = {{0, 0},   {1, 1},   {810, 1}, {811, 1},  {812, 0},
                              {850, 0}, {851, 1}, {880, 1}, {881, 0}, {1001, 0}};
    for (const auto& [place, count] : counted) {
        std::memset(gD.admissionTicket, 0, sizeof gD.admissionTicket);
        gD.admissionTicket[place] = 1;
        gD.totalAdmissionTicketStations = 10;
        Draw();
        EXPECT_EQ(10 - count, RemainingBadge[2].count) << place;
        DrawJourneyScreen();
        EXPECT_EQ(count, gD.admissionTicketCount) << place;
    }
    std::memset(gD.admissionTicket, 0, sizeof gD.admissionTicket);
}

TEST_F(StatisticsTest, EveryRowHasItsOwnBadgeEntry) {
    GoalType = AllMunicipalities;
    gD.traversalRule = 2;
    gD.visitCounts[2] = 205;
    gD.totalGetOffPlaces = 2;
    // Five ticket stations, of which places 5 and 811 count and 900 does not, leave 3; five shops
    // with one used leave 4.
    gD.admissionTicket[5] = 1;
    gD.admissionTicket[811] = 1;
    gD.admissionTicket[900] = 1;  // not a ticket place
    gD.totalAdmissionTicketStations = 5;
    gD.totalStampStations = 3;
    gD.shopUsed[0] = 1;
    gD.totalShops = 5;
    gD.challengeState[0] = 1;
    gD.challengeState[60] = 1;  // challenges 50..70 never count
    gD.challengeState[71] = 1;
    gD.linesToComplete = 4;
    gD.excursionCount = 20;
    Draw();
    // Entries 0 to 5 run down the column from y 112; the municipality entry 6 stands apart at y
    // 32.
    const int counts[7] = {2, 2, 3, 3, 4, 6, 7};
    const int ys[7] = {112, 150, 188, 226, 250, 274, 32};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(counts[k], RemainingBadge[k].count) << k;
        EXPECT_EQ(ys[k], RemainingBadge[k].y) << k;
    }
}

// The municipality badge is written only under the AllMunicipalities goal; under AllLines its
// entry keeps the cleared 0.
TEST_F(StatisticsTest, MunicipalityBadgeOnlyUnderTheMunicipalityGoal) {
    gD.visitCounts[0] = 210;
    GoalType = AllLines;
    Draw();
    EXPECT_EQ(0, RemainingBadge[6].count);
    GoalType = AllMunicipalities;
    Draw();
    EXPECT_EQ(2, RemainingBadge[6].count);
}

// Three stamps left give exactly one target, command 194 with key 17, at the badge's place and
// 40×22 size; the shops row has none left, so no command 195 target may appear.
TEST_F(StatisticsTest, FrameTurnsTheBadgesIntoTargetsWithoutADialog) {
    gD.totalStampStations = 3;
    gD.totalShops = 1;
    gD.shopUsed[4] = 1;  // none left: the done mark, no target
    DrawJourneyScreen();
    int stampTargets = 0;
    for (int i = 0; i < hitCount; ++i) {
        const HitTable& t = frameHitTable;
        EXPECT_NE(195, t.command[i]);
        if (t.command[i] != 194) continue;
        ++stampTargets;
        EXPECT_EQ(17, t.key[i]);  // W
        EXPECT_EQ(230, t.x[i]);
        EXPECT_EQ(226, t.y[i]);
        EXPECT_EQ(40, t.width[i]);
        EXPECT_EQ(22, t.height[i]);
    }
    EXPECT_EQ(1, stampTargets);
}

// The frame recounts from the arrays and overwrites stale totals, so stampCount goes from 99 to 1;
// places 101 (at 11), 811 and 901 give one station, one city stop and three places in all.
TEST_F(StatisticsTest, FrameRecountsTheTotalsIntoTheGameState) {
    gD.gotOff[101] = 11;
    gD.gotOff[811] = 1;
    gD.gotOff[901] = 1;
    gD.gotOff[881] = 1;  // counted nowhere
    gD.stamped[1100] = 1;
    gD.shopUsed[249] = 1;
    gD.admissionTicket[811] = 1;
    gD.challengeState[119] = 1;
    gD.stampCount = 99;
    DrawJourneyScreen();
    EXPECT_EQ(1, gD.gotOffStationCount);
    EXPECT_EQ(1, gD.gotOffCityPlaceCount);
    EXPECT_EQ(3, gD.gotOffPlaceTotal);
    EXPECT_EQ(1, gD.stampCount);
    EXPECT_EQ(1, gD.shopsUsedCount);
    EXPECT_EQ(1, gD.admissionTicketCount);
    EXPECT_EQ(1, gD.linesCompletedCount);
    EXPECT_EQ(1, collectedStampCount);
    EXPECT_EQ(1, usedShopCount);
}

// The photo row counts the places 0 to 1059 photographed: a photo at place 0 or 1059
// shows the same count as one at place 5, a photo at place 1060 the same as none.
TEST_F(StatisticsTest, PhotoCountCoversPlacesZeroTo1059) {
    // Digits of a pattern each, so that two counts look alike only when they are equal.
    std::vector<FontWriteGlyph> digits;
    for (std::uint32_t c = '0'; c <= '9'; ++c) digits.push_back(PatternGlyph(1, c, 8, 10, false));
    // One font built from those glyphs replaces every font handle for the test; the old handles
    // are kept in kept and put back at the end.
    const int font = FontFromBytes(FontBytes(SmallFont(1, 1, digits)));
    ASSERT_GT(font, 0);
    std::int32_t kept[kFontCount];
    std::memcpy(kept, FontHandles, sizeof kept);
    for (std::int32_t& f : FontHandles) f = font;
    // Draws the column on a white field with at most one place photographed (none for a negative
    // place) and returns the pixels of x 220–299, y 300–323, where the photo count is written.
    auto photoRow = [](int place) {
        std::memset(gD.photographed, 0, sizeof gD.photographed);
        if (place >= 0) gD.photographed[place] = 1;
        KitClearDrawTarget();
        KitDrawBox(0, 0, 400, 400, Colour(255, 255, 255), 1);
        Draw();
        std::vector<std::uint32_t> pixels;
        for (int y = 300; y < 324; ++y) {
            for (int x = 220; x < 300; ++x) pixels.push_back(ScreenPixel(x, y));
        }
        return pixels;
    };
    // Place 5 must change the row from none; places 0 and 1059 must draw the same row, and 1060
    // the same as none.
    const std::vector<std::uint32_t> none = photoRow(-1);
    const std::vector<std::uint32_t> one = photoRow(5);
    EXPECT_NE(none, one);
    EXPECT_EQ(one, photoRow(0));
    EXPECT_EQ(one, photoRow(1059));
    EXPECT_EQ(none, photoRow(1060));
    std::memset(gD.photographed, 0, sizeof gD.photographed);
    std::memcpy(FontHandles, kept, sizeof kept);
    KitDeleteFontHandle(font);
}

// ---- Date, weather, clock, money and end condition ----

using DateClockTest = MapStatusTest;

TEST_F(DateClockTest, WeatherAndTemperatureComeFromTheHourOfTheDayAtTheStation) {
    PutArea(2, 5);
    PutStation(1, "甲", 2);
    gD.currentStation = 1;
    SetGameDate(8, 6, 0, 14 * 60 + 59);
    // The index is (month - 7) × 800 + day × 25 + hour: month 8, day 6 at 14:59 gives 800 + 150 +
    // 14 = 964; temperature is read there and weather 2400 entries further on.
    const int at = (8 - 7) * 800 + 6 * 25 + 14;
    climateTable[5].values[at] = 253;
    climateTable[5].values[2400 + at] = 4;
    DrawDateClockWeatherMoneyAndEndCondition();
    EXPECT_EQ(4, gD.weatherNow);
    EXPECT_EQ(253, gD.temperatureNow);
}

TEST_F(DateClockTest, DateOutsideTheClimateTableGivesUnknownWeather) {
    PutArea(2, 5);
    PutStation(1, "甲", 2);
    gD.currentStation = 1;
    // Every climate value is 3, so the zeros can only come from the dates; weatherNow starts at 9
    // to show the draw overwrites it.
    for (int i = 0; i < 7200; ++i) climateTable[5].values[i] = 3;
    const int months[] = {6, 10};
    for (int m : months) {
        SetGameDate(m, 1, 0, 600);
        gD.weatherNow = 9;
        DrawDateClockWeatherMoneyAndEndCondition();
        EXPECT_EQ(0, gD.weatherNow) << m;
        EXPECT_EQ(0, gD.temperatureNow) << m;
    }
}

// Tickets in slots 1 and up with a path of two or more stations count: 1000 + 120 plus the open
// charge of 300 gives 1420, and 5000 - 1420 = 3580, from two open tickets.
TEST_F(DateClockTest, UnsettledSumCountsTicketsInUseAndTheOpenCharge) {
    gD.moneyLeft = 5000;
    gD.chargeFare = 300;
    gD.pathLength[1] = 2;
    gD.ticketFare[1] = 1000;
    gD.pathLength[2] = 1;  // one station only: not in use
    gD.ticketFare[2] = 700;
    gD.pathLength[5] = 3;
    gD.ticketFare[5] = 120;
    gD.pathLength[0] = 5;  // the scratch slot never counts
    gD.ticketFare[0] = 9999;
    DrawDateClockWeatherMoneyAndEndCondition();
    EXPECT_EQ(1420, gD.unsettledTotal);
    EXPECT_EQ(3580, gD.moneyAfterSettlement);
    EXPECT_EQ(2, openRouteTicketCount);
}

struct EndCase {
    int goal;
    int nationalDone;
    int privateDone;
    int station;
    int situation;
    int money;
    int health;
    int month;
    int expected;
};

TEST_F(DateClockTest, EndConditionInItsOrderOfPrecedence) {
    // By the cases, 1 needs AllLines, both done counts at 2, station 851 and InsideGates rather
    // than StoppedAtStation; no money or no health gives 2 and outranks 1; month 10 gives 3 and
    // outranks 2.
    const EndCase cases[] = {
        {AllLines, 2, 2, 851, InsideGates, 100, 50, 9, 1},
        {AllLines, 2, 1, 851, InsideGates, 100, 50, 9, 0},
        {AllLines, 2, 2, 850, InsideGates, 100, 50, 9, 0},
        {AllLines, 2, 2, 851, StoppedAtStation, 100, 50, 9, 0},
        {AllMunicipalities, 2, 2, 851, OutsideGates, 100, 50, 9, 0},
        {AllLines, 2, 2, 851, OutsideGates, 0, 50, 9, 2},
        {AllMunicipalities, 0, 0, 1, OutsideGates, 100, 0, 9, 2},
        {AllMunicipalities, 0, 0, 1, OutsideGates, 0, 50, 10, 3},
    };
    for (const EndCase& c : cases) {
        GoalType = c.goal;
        gD.nationalLinesDone = c.nationalDone;
        gD.privateLinesDone = c.privateDone;
        gD.currentStation = static_cast<s16>(c.station);
        gD.situation = static_cast<s16>(c.situation);
        gD.moneyLeft = c.money;
        gD.health = static_cast<s16>(c.health);
        gD.month = static_cast<s16>(c.month);
        DrawDateClockWeatherMoneyAndEndCondition();
        EXPECT_EQ(c.expected, EndCondition) << "case expecting " << c.expected << " station " << c.station;
    }
}

// While the journey runs, the open dialog stays and pictures 43 and 44 fill the margins at (50,
// 470) and (50, 830); once health is 0 the dialog closes and both margins stay black.
TEST_F(DateClockTest, EndedJourneyClosesTheDialogAndHidesTheMarginPanels) {
    PictureTable[43] = SolidPicture(100, 124, Colour(1, 1, 1));
    PictureTable[44] = SolidPicture(100, 200, Colour(2, 2, 2));
    gD.openDialog = ShopDialog;
    DrawDateClockWeatherMoneyAndEndCondition();
    EXPECT_EQ(ShopDialog, gD.openDialog);
    EXPECT_EQ(Colour(1, 1, 1), ScreenPixel(50, 470));
    EXPECT_EQ(Colour(2, 2, 2), ScreenPixel(50, 830));

    KitClearDrawTarget();
    gD.health = 0;
    DrawDateClockWeatherMoneyAndEndCondition();
    EXPECT_EQ(NoDialog, gD.openDialog);
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(50, 470));
    EXPECT_EQ(Colour(0, 0, 0), ScreenPixel(50, 830));

    gD.health = 50;
    gD.openDialog = ShopDialog;
    // Run phase 101 closes the dialog as well, while EndCondition stays 0.
    RunPhase = 101;
    DrawDateClockWeatherMoneyAndEndCondition();
    EXPECT_EQ(0, EndCondition);
    EXPECT_EQ(NoDialog, gD.openDialog);
}

// Muting draws picture 18 at (12, 861); a nonzero fast-forward draws picture 19 at (12, 505).
TEST_F(DateClockTest, MuteAndFastForwardMarks) {
    PictureTable[18] = SolidPicture(26, 26, Colour(3, 3, 3));
    PictureTable[19] = SolidPicture(26, 26, Colour(4, 4, 4));
    gC.muted = 1;
    FastForward = 5;
    DrawDateClockWeatherMoneyAndEndCondition();
    EXPECT_EQ(Colour(3, 3, 3), ScreenPixel(12, 861));
    EXPECT_EQ(Colour(4, 4, 4), ScreenPixel(12, 505));
    EXPECT_EQ(Colour(255, 125, 61), ScreenPixel(800, 144));
}

struct BarCase {
    int frame;
    int framesPerMinute;
    int lastLitX;  // -1: no bar
};

// The bar starts at x 703 and adds 240 × frame / framesPerMinute columns: 5 of 10 ends at 823, 10
// or more of 10 at 943, and frame 0 draws nothing.
TEST_F(DateClockTest, MinuteBarGrowsWithTheFrameOfTheMinute) {
    const BarCase cases[] = {{0, 10, -1}, {5, 10, 823}, {10, 10, 943}, {12, 10, 943}, {3, 0, 943}};
    const std::uint32_t bar = Colour(240, 224, 128);
    for (const BarCase& c : cases) {
        KitClearDrawTarget();
        gD.frameInMinute = static_cast<s16>(c.frame);
        gD.framesPerMinute = static_cast<s16>(c.framesPerMinute);
        DrawDateClockWeatherMoneyAndEndCondition();
        // A rate of 0 leaves framesPerMinute at 1 or more after the draw, and frame 3 then draws
        // the full bar to 943.
        EXPECT_GE(gD.framesPerMinute, 1);
        if (c.lastLitX < 0) {
            EXPECT_NE(bar, ScreenPixel(703, 238)) << c.frame;
            continue;
        }
        // Thickness 9 about y 238: rows 234 to 242; from x 703 to the end, both included.
        for (int y = 234; y <= 242; ++y) {
            EXPECT_NE(bar, ScreenPixel(702, y)) << c.frame << " row " << y;
            EXPECT_EQ(bar, ScreenPixel(703, y)) << c.frame << " row " << y;
            EXPECT_EQ(bar, ScreenPixel(c.lastLitX, y)) << c.frame << " row " << y;
            EXPECT_NE(bar, ScreenPixel(c.lastLitX + 1, y)) << c.frame << " row " << y;
        }
        EXPECT_NE(bar, ScreenPixel(750, 233)) << c.frame;
        EXPECT_NE(bar, ScreenPixel(750, 243)) << c.frame;
    }
}

// ---- Gauges, goods column and photo frame ----

using GaugesPhotoTest = MapStatusTest;

struct GaugeCase {
    int value;
    std::uint32_t colour;  // at x 70 of the health row
};

// At x 70 the health bar is white at 0 (no bar), red below 12, yellow from 12 to 29 and green from
// 30.
TEST_F(GaugesPhotoTest, GaugeBarColourByLevel) {
    const GaugeCase cases[] = {
        {0, Colour(255, 255, 255)}, {11, Colour(208, 0, 0)}, {12, Colour(240, 208, 0)},
        {29, Colour(240, 208, 0)},  {30, Colour(0, 176, 96)}, {100, Colour(0, 176, 96)},
    };
    for (const GaugeCase& c : cases) {
        gD.health = static_cast<s16>(c.value);
        DrawGaugesAndPhoto();
        EXPECT_EQ(c.colour, ScreenPixel(70, 348)) << c.value;
    }
    // At 50 the bar stops before x 170, where the white track shows, and the track reaches rows
    // the bar does not.
    gD.health = 50;
    DrawGaugesAndPhoto();
    EXPECT_EQ(Colour(0, 176, 96), ScreenPixel(150, 348));
    EXPECT_EQ(Colour(255, 255, 255), ScreenPixel(170, 348));
    EXPECT_EQ(Colour(255, 255, 255), ScreenPixel(150, 360));  // the white track is wider than the bar
}

struct GaugeEndCase {
    int value;
    int lastBarX;  // the bar's last column; the white track always ends at 242
};

TEST_F(GaugesPhotoTest, GaugeTrackAndBarEndAtTheirEndPoints) {
    const std::uint32_t white = Colour(255, 255, 255);
    const std::uint32_t panel = Colour(247, 241, 207);
    const std::uint32_t green = Colour(0, 176, 96);
    // The bar's last column is 62 + 180 × value / 100 rounded down: 100 gives 242, 50 gives 152,
    // 31 gives 62 + 55.8, so 117.
    const GaugeEndCase cases[] = {{100, 242}, {50, 152}, {31, 117}};
    for (const GaugeEndCase& c : cases) {
        gD.health = gD.fullness = gD.cleanliness = static_cast<s16>(c.value);
        DrawGaugesAndPhoto();
        // The three gauge rows, with all three values set the same so each row must end at the
        // same column.
        for (const int row : {348, 392, 436}) {
            // The track, thickness 38: x 62 to 242, rows row - 19 to row + 18.
            for (const int y : {row - 19, row - 9, row + 9, row + 18}) {
                EXPECT_EQ(panel, ScreenPixel(61, y)) << c.value << " row " << y;
                EXPECT_EQ(white, ScreenPixel(62, y)) << c.value << " row " << y;
                EXPECT_EQ(white, ScreenPixel(242, y)) << c.value << " row " << y;
                EXPECT_EQ(panel, ScreenPixel(243, y)) << c.value << " row " << y;
            }
            EXPECT_EQ(panel, ScreenPixel(150, row - 20)) << c.value;
            EXPECT_EQ(panel, ScreenPixel(150, row + 19)) << c.value;
            // The bar, thickness 16: x 62 to its end, rows row - 8 to row + 7.
            for (const int y : {row - 8, row, row + 7}) {
                EXPECT_EQ(green, ScreenPixel(62, y)) << c.value << " row " << y;
                EXPECT_EQ(green, ScreenPixel(c.lastBarX, y)) << c.value << " row " << y;
                EXPECT_NE(green, ScreenPixel(c.lastBarX + 1, y)) << c.value << " row " << y;
            }
            EXPECT_EQ(white, ScreenPixel(100, row - 9)) << c.value;
            EXPECT_EQ(white, ScreenPixel(100, row + 8)) << c.value;
        }
    }
}

// With no shots or spaces left, the film and stamp-card places at y 910 and 850 show the panel
// colour while icon 0 at y 790 is drawn anyway; one shot and one space bring icons 3 and 6, with
// rolls and cards still 0.
TEST_F(GaugesPhotoTest, FilmAndStampCardRowsShowOnlyWhileHeld) {
    SmallIcons[3] = SolidPicture(40, 40, Colour(3, 0, 0));
    SmallIcons[6] = SolidPicture(40, 40, Colour(6, 0, 0));
    SmallIcons[0] = SolidPicture(40, 40, Colour(9, 0, 0));
    gD.filmRolls = 0;
    gD.filmShotsLeft = 0;
    gD.stampCards = 0;
    gD.stampSpacesLeft = 0;
    DrawGaugesAndPhoto();
    EXPECT_EQ(Colour(207, 247, 245), ScreenPixel(870, 910));
    EXPECT_EQ(Colour(207, 247, 245), ScreenPixel(870, 850));
    EXPECT_EQ(Colour(9, 0, 0), ScreenPixel(870, 790));
    gD.filmShotsLeft = 1;
    gD.stampSpacesLeft = 1;
    DrawGaugesAndPhoto();
    EXPECT_EQ(Colour(3, 0, 0), ScreenPixel(870, 910));
    EXPECT_EQ(Colour(6, 0, 0), ScreenPixel(870, 850));
}

// Place 42 has no photo: the draw stores -1 in its slot and shows poster picture 4 at (599, 866),
// with grey 144 at (419, 866).
TEST_F(GaugesPhotoTest, MissingPhotoShowsThePosterAndIsTriedOnce) {
    PictureTable[4] = SolidPicture(10, 10, Colour(5, 5, 5));
    panelPlace = 42;
    DrawGaugesAndPhoto();
    EXPECT_EQ(-1, stationPhotos[42]);
    EXPECT_EQ(Colour(5, 5, 5), ScreenPixel(399 + 200, 766 + 100));
    EXPECT_EQ(Colour(144, 144, 144), ScreenPixel(399 + 20, 766 + 100));
}

// Outside a run the photo of panel place 42 fills the frame at (399, 766); running on a city map
// with ride class 7 and on-board stamp station 7, the frame moves to (531, 258) and shows photo 7.
TEST_F(GaugesPhotoTest, PhotoOfThePanelPlaceOrOfTheVehicleOnTheSubway) {
    stationPhotos[42] = SolidPicture(16, 9, Colour(42, 0, 0));
    stationPhotos[7] = SolidPicture(16, 9, Colour(7, 0, 0));
    gD.photographed[7] = 1;
    panelPlace = 42;
    DrawGaugesAndPhoto();
    EXPECT_EQ(Colour(42, 0, 0), ScreenPixel(399 + 20, 766 + 100));
    gD.situation = RunningBetweenStations;
    gD.rideClass = 7;
    onBoardStampStation = 7;
    gD.mapView = CityMapA;
    DrawGaugesAndPhoto();
    EXPECT_EQ(Colour(7, 0, 0), ScreenPixel(531 + 20, 258 + 100));
    EXPECT_EQ(Colour(255, 96, 48), ScreenPixel(531 + 447, 258 + 12));
}

TEST_F(GaugesPhotoTest, NoPanelPlaceShowsThePoster) {
    PictureTable[4] = SolidPicture(10, 10, Colour(5, 5, 5));
    // A panel place of -1 means none, and the poster is drawn in the photo frame.
    panelPlace = -1;
    DrawGaugesAndPhoto();
    EXPECT_EQ(Colour(5, 5, 5), ScreenPixel(399 + 200, 766 + 100));
}

}  // namespace
