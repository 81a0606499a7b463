/*
 * Checks how ride scene numbers, station and ride music tracks, and inn prices are chosen. The
 * scene tests either point gD at a train record from PutTrain or set no train (-1), then vary the
 * train number, day and segments and compare PickRideSceneNumber with fixed expectations. The
 * music tests vary a station's area, or the ride class, train number and move origin. The inn
 * tests set a station's lodging price and the game date, then check ComputeInnPrice together with
 * the fareDiscountLabel it leaves behind.
 */
#include "rules/fares.h"
#include "rules/inn.h"
#include "rules/scene_music.h"

#include "common/rules_fixture.h"

namespace {

class SceneTest : public RulesTest {};

TEST_F(SceneTest, RideSceneByTrainArea) {
    // Area 711 alone depends on the train number here: 12345 gives 5, 2345 gives 11 and 22345 with
    // k 2 gives 12. Areas 24 and 25 share 19, and the unlisted area 999 gives 5.
    const struct { int area, number, k, expected; } cases[] = {
        {22, 100, 1, 1},     {22, 100, 2, 2},    {40, 100, 1, 3},   {56, 100, 2, 6},
        {58, 100, 1, 5},     {80, 100, 1, 7},    {82, 100, 2, 8},   {183, 100, 1, 9},
        {781, 100, 2, 10},   {711, 12345, 1, 5}, {711, 2345, 1, 11}, {711, 22345, 2, 12},
        {62, 100, 1, 13},    {43, 100, 2, 16},   {14, 100, 1, 17},  {485, 100, 2, 18},
        {24, 100, 1, 19},    {25, 100, 1, 19},   {583, 100, 1, 21}, {999, 100, 1, 5},
    };
    for (const auto& c : cases) {
        // Record 12 is rewritten on every case, so currentTrain 12 always carries this case's area
        // and number.
        PutTrain(12, c.number, c.area);
        gD.currentTrain = 12;
        gD.currentTrainNumber = static_cast<s16>(c.number);
        EXPECT_EQ(PickRideSceneNumber(c.k), c.expected) << "area " << c.area << " number " << c.number;
    }
}

TEST_F(SceneTest, RideSceneByTrainNumberAndDay) {
    struct Case { int number, day, planned, current, k, expected; };
    const Case cases[] = {
        {12345, 6, 100, 100, 1, 25},  // 6 mod 4 = 2, hundreds 3: row 2 -> 25 (the "22b" pair)
        {12345, 6, 100, 100, 2, 26},
        {2345, 6, 100, 100, 1, 15},   // below 10000, hundreds 3: k + 14
        {2645, 6, 100, 100, 1, 13},   // hundreds 6 on a segment below 212: k + 12
        {2645, 6, 212, 100, 1, 15},
        {2345, 6, 300, 231, 2, 14},   // on segment 231: k + 12
        {21000, 6, 100, 100, 1, 11},  // 2xxxx: k + 10
        {10000, 4, 100, 100, 1, 3},   // row 0, day mod 4 = 0
        {10000, 6, 100, 100, 1, 1},   // row 0, column 2
        {10200, 5, 100, 100, 1, 1},   // row 1, column 1
        {10800, 7, 100, 100, 2, 26},  // row 3, column 3: 25 + 1
        {10900, 5, 100, 100, 1, 25},  // row 4, column 1
        {10700, 8, 100, 100, 1, 1},   // row 2, column 0
    };
    for (const Case& c : cases) {
        // With -1 there is no train record to read, so the pick rests on the train number, day and
        // segments alone.
        gD.currentTrain = -1;
        gD.currentTrainNumber = static_cast<s16>(c.number);
        gD.dayOfMonth = static_cast<s16>(c.day);
        gD.plannedSegment = static_cast<s16>(c.planned);
        gD.currentSegment = static_cast<s16>(c.current);
        EXPECT_EQ(PickRideSceneNumber(c.k), c.expected) << c.number << " on day " << c.day;
    }
    // A train without an area code counts as none.
    PutTrain(12, 12345, 0);
    gD.currentTrain = 12;
    gD.currentTrainNumber = 12345;
    gD.dayOfMonth = 6;
    // An area of 0 reproduces the no-train result for 12345 on day 6, which is 25 as in the first
    // case above.
    EXPECT_EQ(PickRideSceneNumber(1), 25);
    // On this train, k values of 0, 3, 9 and -1 each give 23 rather than a row value.
    for (int k : {0, 3, 9, -1}) EXPECT_EQ(PickRideSceneNumber(k), 23) << k;
}

TEST_F(SceneTest, HostileWordsIndexNoTableOutside) {
    // A train index of 5000, a negative number and a negative day together must still give a
    // result between 1 and 26.
    gD.currentTrain = 5000;
    gD.currentTrainNumber = -12345;
    gD.dayOfMonth = -3;
    const int n = PickRideSceneNumber(1);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 26);
}

TEST_F(SceneTest, StationMusicByArea) {
    // Among the tested areas, 0 and 7 give 3; 8, 10 and 13 give 4; 11, 12, 14 and 16 give 5; 17
    // and 23 give 6.
    const struct { int area, track; } cases[] = {
        {0, 3}, {7, 3}, {8, 4}, {10, 4}, {11, 5}, {12, 5}, {13, 4}, {14, 5}, {16, 5}, {17, 6}, {23, 6},
    };
    for (const auto& c : cases) {
        PutStation(300, "", c.area);
        EXPECT_EQ(PickStationBgm(300), c.track) << "area " << c.area;
    }
}

TEST_F(SceneTest, RideMusic) {
    // Classes 5, 6, 7 and 11 give 10, class 8 gives 9, and classes 9 and 10 give 8. The listed
    // train numbers give 17 whatever the class, except 41 and 48, where the origin decides: 41
    // from 900 and 48 from 851 give 7. A plain train 100 gives 7 in classes 1 and 2 and 8 in
    // classes 0 and 3.
    const struct { int rideClass, number, origin, track; } cases[] = {
        {5, 41, 100, 10}, {6, 0, 0, 10}, {7, 0, 0, 10}, {11, 0, 0, 10}, {8, 317, 0, 9},
        {9, 0, 0, 8},     {10, 0, 0, 8},
        {1, 41, 900, 7},  {1, 41, 100, 17}, {2, 48, 850, 17}, {2, 48, 851, 7},
        {3, 18319, 0, 17}, {0, 317, 0, 17}, {4, 318, 0, 17}, {1, 515, 0, 17}, {1, 516, 0, 17},
        {1, 413, 0, 17},  {1, 414, 0, 17},  {1, 8217, 0, 17}, {1, 8218, 0, 17},
        {1, 100, 0, 7},   {2, 100, 0, 7},   {3, 100, 0, 8},   {0, 100, 0, 8},
    };
    for (const auto& c : cases) {
        gD.currentTrainNumber = static_cast<s16>(c.number);
        gD.moveOrigin = static_cast<s16>(c.origin);
        EXPECT_EQ(PickRideBgm(c.rideClass), c.track)
            << "class " << c.rideClass << " train " << c.number << " from " << c.origin;
    }
}

class InnTest : public RulesTest {};

// From 3000 yen, Monday stays 3000, Friday and Saturday give 3600 (x1.2) and Sunday gives 2700
// (x0.9). On 8/12 to 8/15 a further x1.2 applies: 3600 x 1.2 = 4320 and 2700 x 1.2 = 3240. 3333
// becomes 3330 and 3333 x 1.2 = 3999.6 becomes 3990, so results drop to tens. A price of 0 or
// below gives -1.
TEST_F(InnTest, PriceByWeekdayAndDate) {
    // weekday: 0 Sunday .. 6 Saturday
    const struct { int price, month, day, weekday, expected; } cases[] = {
        {3000, 8, 5, 1, 3000},  {3000, 8, 5, 5, 3600},  {3000, 8, 6, 6, 3600},
        {3000, 8, 7, 0, 2700},  {3000, 8, 14, 6, 4320}, {3000, 8, 12, 0, 3240},
        {3000, 8, 15, 1, 3600}, {3000, 8, 16, 1, 3000}, {3000, 8, 11, 1, 3000},
        {3000, 7, 14, 1, 3000}, {3333, 8, 2, 1, 3330},  {3333, 8, 2, 5, 3990},
        {0, 8, 2, 1, -1},       {-20, 8, 2, 1, -1},
    };
    for (const auto& c : cases) {
        PutStation(200, "", 0, 2).lodgingPrice = static_cast<s16>(c.price);
        gD.currentStation = 200;
        SetGameDate(c.month, c.day, c.weekday, 1200);
        // The label is preset so the check below proves ComputeInnPrice clears it when no discount
        // applies.
        std::snprintf(fareDiscountLabel, sizeof fareDiscountLabel, "1割引");
        EXPECT_EQ(ComputeInnPrice(), c.expected) << c.price << " on " << c.month << "/" << c.day;
        EXPECT_STREQ(fareDiscountLabel, "");
    }
}

TEST_F(InnTest, StationTicketDiscount) {
    SetGameDate(8, 5, 1, 1200);
    gD.currentStation = 200;
    // With ticket state 2, a station built with 3 as the fourth argument takes 30% off: 3000
    // becomes 2100 and the label is set. A station built with 2, or state 1 with 9, pays in full.
    gD.kofukuTicketState = 2;
    PutStation(200, "", 0, 3).lodgingPrice = 3000;
    EXPECT_EQ(ComputeInnPrice(), 2100);
    EXPECT_STREQ(fareDiscountLabel, "\x28\x33\x8a\x84\x88\xf8\x29"); // (3割引)
    PutStation(200, "", 0, 2).lodgingPrice = 3000;
    EXPECT_EQ(ComputeInnPrice(), 3000);
    EXPECT_STREQ(fareDiscountLabel, "");
    gD.kofukuTicketState = 1;
    PutStation(200, "", 0, 9).lodgingPrice = 3000;
    EXPECT_EQ(ComputeInnPrice(), 3000);
    // With no current station the price is -1.
    gD.currentStation = -1;
    EXPECT_EQ(ComputeInnPrice(), -1);
}

} // namespace
