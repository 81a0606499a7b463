/*
 * Tests the daylight rules on one area whose single daylight entry has sunrise at minute 280 and
 * sunset at minute 1110. It covers the sun offset taken from a station's place number and map x,
 * and whether a minute falls inside the offset window. It also covers which minutes count as a sun
 * change coming soon, what out-of-range area, region and station numbers read as, and which
 * minutes a bento seller's hours cover.
 */
#include "rules/daylight.h"

#include "common/rules_fixture.h"

namespace {

class DaylightTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        PutArea(3, 5);
        PutDaylight(5, 8, 10, 280, 1110); // 04:40 and 18:30 on 10 August
        SetGameDate(8, 10, 5, 600);
    }
    // Gives the place a station record with this map x and makes it the current station; the
    // offset reads both from there.
    void At(int place, int mapX) {
        PutStation(place, "", 3).mapX = static_cast<s16>(mapX);
        gD.currentStation = static_cast<s16>(place);
    }
};

TEST_F(DaylightTest, SunOffsetByPlace) {
    // Place 100 follows map x: 256 and 216 give 0, 215 gives 1, 10 gives 6 and 600 gives -8.
    // Places 1001 to 1030 and 1091 to 1100 give 0 whatever x is, 1031 to 1060 give 3, and 1061 to
    // 1090 follow x again.
    const struct { int place, mapX, offset; } cases[] = {
        {100, 256, 0}, {100, 10, 6}, {100, 600, -8}, {100, 297, -1}, {100, 216, 0}, {100, 215, 1},
        {1001, 10, 0}, {1030, 10, 0}, {1091, 10, 0}, {1100, 10, 0},
        {1031, 10, 3}, {1060, 600, 3}, {1061, 10, 6}, {1090, 600, -8},
    };
    for (const auto& c : cases) {
        At(c.place, c.mapX);
        EXPECT_EQ(ComputeSunOffset(), c.offset) << c.place << " x " << c.mapX;
    }
}

TEST_F(DaylightTest, DaylightBoundsCount) {
    At(100, 10); // offset 6: sunrise 286, sunset 1116
    // Both ends of the shifted window count as daylight (0); any minute outside it, minute 0
    // included, gives -1.
    const struct { int minute, expected; } cases[] = {
        {285, -1}, {286, 0}, {700, 0}, {1116, 0}, {1117, -1}, {0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckDaylightAt(c.minute), c.expected) << c.minute;
        // The Now form reads gD.minuteOfDay, so for the same minute it must agree with the At
        // form.
        gD.minuteOfDay = static_cast<s16>(c.minute);
        EXPECT_EQ(CheckDaylightNow(), c.expected) << c.minute;
    }
}

TEST_F(DaylightTest, SunChangeSoon) {
    At(100, 256); // sunrise 280, sunset 1110
    const struct { int minute, expected; } cases[] = {
        {269, 0}, {270, 1}, {275, 1}, {276, 0}, {1100, 1}, {1105, 1}, {1099, 0}, {1106, 0},
    };
    for (const auto& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        EXPECT_EQ(IsSunChangeSoon(), c.expected) << c.minute;
    }
    // Never after 21:00, even with the sunset 7 minutes ahead.
    PutDaylight(5, 8, 10, 280, 1268);
    // With sunset at 1268 the soon window is 1258 to 1263, yet 1261 lies past minute 1260 and
    // gives 0.
    gD.minuteOfDay = 1261;
    EXPECT_EQ(IsSunChangeSoon(), 0);
    gD.minuteOfDay = 1260;
    EXPECT_EQ(IsSunChangeSoon(), 1);
}

TEST_F(DaylightTest, DamagedAreaReadsNoTableOutside) {
    At(100, 256);
    stationTable[100].area = 5000;
    EXPECT_EQ(CheckDaylightAt(0), 0); // no daylight entry: both times read as 0
    stationTable[100].area = 3;
    areaTable[3].climateRegion = -7;
    EXPECT_EQ(CheckDaylightAt(1), -1);
    gD.currentStation = 30000;
    EXPECT_EQ(ComputeSunOffset(), 6); // no record: map x read as 0
}

TEST_F(DaylightTest, BentoSellers) {
    // Station 100 gets two kind-7 spans, hours 7 to 9 and 11 to 14. A minute inside either span,
    // ends included, gives 0, a minute between or beyond them gives 1, and a station with no
    // kind-7 shop gives -1.
    AddShop(7, 100, 7, 9);
    AddShop(7, 100, 11, 14);
    AddShop(3, 200, 0, 24); // not a bento seller
    const struct { int station, minute, expected; } cases[] = {
        {100, 600, 1}, {100, 540, 0}, {100, 420, 0}, {100, 419, 1}, {100, 660, 0},
        {100, 840, 0}, {100, 841, 1}, {200, 600, -1}, {300, 600, -1},
    };
    for (const auto& c : cases) {
        gD.minuteOfDay = static_cast<s16>(c.minute);
        EXPECT_EQ(CheckBentoSellerOpen(c.station), c.expected) << c.station << " at " << c.minute;
    }
}

} // namespace
