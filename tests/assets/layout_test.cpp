/*
 * Checks the screen-layout helpers against worked values: keypad and wide button positions, numpad
 * key mapping, clock digits, station-sign and train-name spacing, the names and parts that share
 * one train key at a stop, destinations reached through a junction, and map-to-screen positions.
 * Before each test LayoutTest resets the rules world, zeroes the timetable and sets the game date;
 * PutTrain, PutStation, PutSegment and PutStop then fill those shared tables directly. Several
 * helpers return their results through globals such as stationSignText, sameKeyTrains and
 * mapScreenX, which each test reads right after the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "assets/layout.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"

namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRulesWorld();
        // Zeroing the whole timetable keeps stops written by one test out of the next test's stop
        // ranges.
        std::memset(static_cast<void*>(timetable), 0, sizeof(StopRecord) * kStopCapacity);
        SetGameDate(7, 27, 3, 600);  // a Wednesday
    }
};

TEST_F(LayoutTest, ButtonPositionsAndKeys) {
    struct Case {
        int n, keypadX, keypadY, wideX, wideY, key;
    } cases[] = {
        {1, 1014, 500, 750, 520, 79},  {2, 1315, 500, 1026, 520, 80}, {3, 1616, 500, 1302, 520, 81},
        {4, 1014, 365, 750, 320, 75},  {6, 1616, 365, 1302, 320, 77}, {7, 1014, 230, 750, 120, 71},
        {9, 1616, 230, 1302, 120, 73}, {10, 1014, 95, 750, 720, 82},  {11, 1315, 95, 1302, 720, 83},
        {12, 1616, 95, 1302, 720, 83}, {0, 1014 + 301 * -1 + 301, 500 + 0, 750 + 276 * 0, 520, 82},
    };
    // Keypad columns step 301 from x 1014, and rows step 135 upward from y 500. Wide buttons step
    // 276 from x 750, and buttons 11 and 12 share (1302, 720).
    for (const Case& c : cases) {
        // Button 0 has only its key checked: it maps to 82 like button 10, and -1 maps to 83 like
        // buttons 11 and 12.
        if (c.n != 0) {
            EXPECT_EQ(c.keypadX, GetKeypadButtonX(c.n)) << c.n;
            EXPECT_EQ(c.keypadY, GetKeypadButtonY(c.n)) << c.n;
            EXPECT_EQ(c.wideX, GetWideButtonX(c.n)) << c.n;
            EXPECT_EQ(c.wideY, GetWideButtonY(c.n)) << c.n;
        }
        EXPECT_EQ(c.key, MapButtonToNumpadKey(c.n)) << c.n;
    }
    EXPECT_EQ(83, MapButtonToNumpadKey(-1));
    // Only the low 16 bits are kept: -1 becomes 0xFFFF and 0x12345 becomes 0x2345.
    EXPECT_EQ(0xFFFF, ToMapDrawCoordinate(-1));
    EXPECT_EQ(0x2345, ToMapDrawCoordinate(0x12345));
}

TEST_F(LayoutTest, ClockDigitsStayInTheDayAndTheTable) {
    struct Case {
        int minute;
        const char* want;
    } cases[] = {
        {425, "０７:０５"}, {1500, "０１:００"}, {0, "００:００"},  {1439, "２３:５９"},
        {-1, "２３:５９"},  {-32768, "０５:５２"}, {65536 + 61, "０１:０１"},
    };
    // The minute is cut to 16 bits and wrapped into the day. 65536 + 61 keeps 61, giving 01:01;
    // -32768 plus 23 days of 1440 minutes is 352, giving 05:52; 1500 minus 1440 is 60, giving
    // 01:00. The output uses full-width digits, and the return value is its byte length.
    for (const Case& c : cases) {
        char out[16];
        const int n = FormatClockDigits(out, c.minute);
        EXPECT_STREQ(c.want, out) << c.minute;
        EXPECT_EQ(static_cast<int>(std::strlen(c.want)), n);
    }
}

TEST_F(LayoutTest, StationSignForms) {
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"函", "    函"},           {"札幌", "  札  幌"},           {"旭川駅", " 旭 川 駅"},
        {"小樽築港", " 小樽築港"}, {"ABCDEFGHI", " ABCDEFGH"}, {"あいうえお", "あいうえお"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Names of one to three characters are spread out with spaces, and four-character names
        // get one leading space. A long ASCII name is cut to eight bytes behind that space, while
        // a five-character name and the empty name pass through unchanged.
        SpaceStationName(c.name);
        EXPECT_STREQ(c.want, stationSignText) << c.name;
    }
}

TrainRecord& NamedTrain(int index, const char* name, int number) {
    // snprintf cuts a long name to fit the record's name field.
    TrainRecord& t = PutTrain(index, number, 0);
    std::snprintf(t.name, sizeof t.name, "%s", name);
    return t;
}

TEST_F(LayoutTest, TrainNameForms) {
    NamedTrain(1, "とかち", 3);
    NamedTrain(2, "青函", 21);
    NamedTrain(3, "DC-9", 0);
    NamedTrain(4, "大雪", 0);
    NamedTrain(5, "ライラック", 0);
    struct Case {
        int train;
        const char* want;
    } cases[] = {{1, "とかち3号"}, {2, "青函21便"}, {3, "DC-9"}, {4, "大  雪"},
                 {5, "ライラック"}, {-1, ""},         {0x8001, ""}, {5000, ""}};
    // A nonzero train number adds a suffix (号 or 便 in these cases), and a two-character name
    // without a number is spaced out. Indexes outside the table (-1, 0x8001 and 5000) leave an
    // empty string in place of the "x".
    for (const Case& c : cases) {
        char out[40] = "x";
        FormatTrainName(out, c.train);
        EXPECT_STREQ(c.want, out) << c.train;
    }
}

// The key argument is stored as trainNumber and the rule as firstValidDate; the test below groups
// stops by that key.
StopRecord& PutStop(int index, int station, int key, int dest, int train, int departure, int rule = 0) {
    StopRecord& s = timetable[index];
    s.station = static_cast<std::int16_t>(station);
    s.trainNumber = static_cast<std::int16_t>(key);
    s.destination = static_cast<std::int16_t>(dest);
    s.trainRecord = static_cast<std::int16_t>(train);
    s.departureMinute = static_cast<std::int16_t>(departure);
    s.firstValidDate = static_cast<std::int16_t>(rule);
    return s;
}

TEST_F(LayoutTest, TrainNamesAndPartsUnderOneKey) {
    NamedTrain(1, "とかち", 3);
    NamedTrain(2, "大雪", 0);
    NamedTrain(3, "とかち", 5);
    StationRecord& st = PutStation(100, "帯広");
    st.firstStop = 1;
    st.lastStop = 7;
    PutStop(1, 100, 2001, 200, 1, 600);
    PutStop(2, 100, 2001, 200, 2, 600);
    PutStop(3, 100, 2001, 200, 3, 600);      // same name as train 1: left out
    PutStop(4, 100, 2001, 300, 1, 600);      // a part bound elsewhere
    PutStop(5, 100, 2001, 300, 1, 610);      // the same destination again
    PutStop(6, 100, 2001, 400, 1, 600, -3);  // weekends only
    PutStop(7, 100, 2002, 500, 1, 600);      // another key
    char out[64];
    // Names are joined by commas without repeats, so train 3's "とかち" is dropped although its
    // number differs. The parts list keeps one stop per destination: 200 from stop 1 and 300 from
    // stop 4. Stop 5 repeats 300, stop 6 does not run on the fixture's date, and stop 7 has
    // another key.
    ListTrainNamesForStop(1, out);
    EXPECT_STREQ("とかち3号,大雪", out);
    EXPECT_EQ(2, sameKeyNameCount);
    EXPECT_EQ(1, sameKeyTrains.trains[0]);
    EXPECT_EQ(2, sameKeyTrains.trains[1]);
    ASSERT_EQ(2, sameKeyTrainCount);
    EXPECT_EQ(1, sameKeyTrains.stops[0]);
    EXPECT_EQ(200, sameKeyTrains.destinations[0]);
    EXPECT_EQ(4, sameKeyTrains.stops[1]);
    EXPECT_EQ(300, sameKeyTrains.destinations[1]);

    SetGameDate(7, 30, 6, 600);  // a Saturday: the weekend part runs
    ListTrainNamesForStop(1, out);
    EXPECT_EQ(3, sameKeyTrainCount);
    EXPECT_EQ(400, sameKeyTrains.destinations[2]);

    // A damaged station range and a stop outside the table stay within bounds.
    st.firstStop = -5;
    st.lastStop = 32000;
    ListTrainNamesForStop(1, out);
    EXPECT_STREQ("とかち3号,大雪", out);
    ListTrainNamesForStop(-3, out);
    EXPECT_STREQ("", out);
    EXPECT_EQ(0, sameKeyTrainCount);
}

TEST_F(LayoutTest, DestinationsBehindAJunction) {
    PutStation(10, "駅A");
    PutStation(20, "駅B");
    PutStation(30, "駅C");
    // Distances add up from the origin through the junction: station 20 is 100 + 50 + 30 = 180
    // away and station 30 is 100 + 70 = 170.
    PutSegment(1, 10, 1071, 5, 100).lineByTrainNumber = 6;
    PutSegment(2, 1071, 1072, 5, 50);
    PutSegment(3, 1072, 20, 5, 30);
    PutSegment(4, 1071, 30, 6, 70);
    PutSegment(5, 1080, 10, 7, 10);  // a junction without a way on
    EXPECT_EQ(2, ListDestinationsViaJunction(1071, 10));
    EXPECT_EQ(20, JunctionDestinations[0]);
    EXPECT_EQ(180, junctionDistances[0]);
    EXPECT_EQ(30, JunctionDestinations[1]);
    EXPECT_EQ(170, junctionDistances[1]);
    // A zero after the last destination ends the list.
    EXPECT_EQ(0, JunctionDestinations[2]);
    EXPECT_STREQ("駅B,駅C", junctionNamesText);

    // The call returns -1 for a place that no segment touches. It returns -2 for an origin with no
    // segments, which also clears the names text, and -3 for a junction whose only segment leads
    // back to the origin.
    EXPECT_EQ(-1, ListDestinationsViaJunction(1070, 10));
    EXPECT_EQ(-2, ListDestinationsViaJunction(1071, 99));
    EXPECT_STREQ("", junctionNamesText);
    EXPECT_EQ(-3, ListDestinationsViaJunction(1080, 10));
}

TEST_F(LayoutTest, AJunctionCycleEnds) {
    PutStation(10, "駅A");
    PutSegment(1, 10, 1081, 8, 10);
    PutSegment(2, 1081, 1082, 8, 10);
    PutSegment(3, 1082, 1083, 8, 10);
    PutSegment(4, 1083, 1081, 8, 10);
    // 1081 to 1083 form a loop back to 1081 with no station beyond it, and the call ends with -3
    // instead of walking the loop forever.
    EXPECT_EQ(-3, ListDestinationsViaJunction(1081, 10));
}

TEST_F(LayoutTest, MapPositions) {
    PutStation(500, "", 8);
    PutStation(501, "", 0);
    PutStation(502, "", 14);
    struct Case {
        int place, x, y, wantX, wantY;
    } cases[] = {
        {1005, 10, 20, 11, 21},   {1095, 10, 20, 11, 21},   {1040, 100, 50, 185, 81},
        {860, 100, 900, 185, 901}, {860, 100, 800, 185, 831}, {500, 600, 400, 637, 427},
        {501, 100, 200, 186, 231}, {502, 200, 700, 278, 729},
    };
    // Places 1005 and 1095 shift by (1, 1) and 1040 by (85, 31). For 860 the y shift is 1 at y 900
    // but 31 at y 800. Stations 500, 501 and 502 shift by (37, 27), (86, 31) and (78, 29).
    for (const Case& c : cases) {
        MapToScreen(c.place, c.x, c.y);
        EXPECT_EQ(c.wantX, mapScreenX) << c.place;
        EXPECT_EQ(c.wantY, mapScreenY) << c.place;
    }
}

}  // namespace
