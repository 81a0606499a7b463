#include "rules/calendar.h"

#include "common/rules_fixture.h"

namespace {

class CalendarTest : public RulesTest {};

struct DateWindowCase {
    int month, day, minute;
    int moveStart, arrival; // the current ride leg
    int start, days;
    int expected;
};

TEST_F(CalendarTest, CheckDateWindow) {
    const DateWindowCase cases[] = {
        {8, 1, 600, 0, 0, 801, 1, 0},
        {8, 2, 600, 0, 0, 801, 1, -2},
        {7, 31, 600, 0, 0, 801, 1, -1},
        // 00:30 on 2 August on board a night train that left 23:10 and arrives 01:05.
        {8, 2, 30, 1390, 1505, 801, 1, 0},
        {8, 2, 770, 1390, 1505, 801, 1, -2},
        {8, 2, 769, 1390, 1505, 801, 1, 0},
        // A leg that does not cross midnight keeps today.
        {8, 2, 30, 20, 60, 801, 1, -2},
        // Windows across the end of July; a start date of 0 is never valid.
        {8, 2, 600, 0, 0, 728, 6, 0},
        {8, 3, 600, 0, 0, 728, 6, -2},
        {9, 1, 600, 0, 0, 0, 300, -2},
    };
    for (const DateWindowCase& c : cases) {
        SetGameDate(c.month, c.day, 1, c.minute);
        gD.moveStartMinute = static_cast<s16>(c.moveStart);
        gD.arrivalMinute = static_cast<s16>(c.arrival);
        EXPECT_EQ(CheckDateWindow(c.start, c.days), c.expected)
            << c.month << "/" << c.day << " " << c.minute << " window " << c.start << "+" << c.days;
    }
}

TEST_F(CalendarTest, CountDaysSince) {
    const struct { int month, day, date, expected; } cases[] = {
        {7, 23, 723, 1}, {8, 1, 723, 10}, {7, 31, 723, 9}, {7, 22, 723, 0}, {9, 1, 831, 2},
    };
    for (const auto& c : cases) {
        SetGameDate(c.month, c.day, 1, 1430);
        gD.moveStartMinute = 1390; // the overnight rule does not apply here
        gD.arrivalMinute = 1505;
        EXPECT_EQ(CountDaysSince(c.date), c.expected) << c.month << "/" << c.day << " since " << c.date;
    }
}

TEST_F(CalendarTest, CheckMinuteWindow) {
    const struct { int start, length, now, expected; } cases[] = {
        {1430, 20, 5, 1},      // 23:50 to 00:10, seen after midnight
        {1430, 20, 1430, 0},
        {1430, 20, 15, -15},   // 1450 - 1455 - 10
        {1430, 20, 1429, -1},
        {600, 30, 700, -80},
        {600, 30, 599, -1},
        {600, 30, 630, 1},
        {600, 30, 600, 0},
        {600, 30, 631, -11},
        // A window after midnight seen in the morning: it lies in this morning, and
        // at 10:00 it ended long ago (20 - 600 - 10).
        {1450, 10, 600, -590},
        {1450, 10, 10, 0},
        {1450, 10, 20, 1},
        {1450, 10, 5, -1},
        // From 11:00 on, the same window lies tonight after midnight.
        {1450, 10, 660, -1},
    };
    for (const auto& c : cases) {
        SetGameDate(8, 1, 1, c.now);
        EXPECT_EQ(CheckMinuteWindow(c.start, c.length), c.expected)
            << c.start << "+" << c.length << " at " << c.now;
    }
}

TEST_F(CalendarTest, CountMinutesToNext) {
    const struct { int minute, now, expected; } cases[] = {
        {1450, 5, 5}, {1450, 10, 0}, {1450, 11, 1439}, {600, 0, 600}, {0, 1439, 1}, {-60, 1300, 80},
    };
    for (const auto& c : cases) {
        SetGameDate(8, 1, 1, c.now);
        EXPECT_EQ(CountMinutesToNext(c.minute), c.expected) << c.minute << " at " << c.now;
    }
}

TEST_F(CalendarTest, CountMinutesUntil) {
    const struct { int minute, now, expected; } cases[] = {
        {1500, 50, 10}, {1500, 1000, 500}, {1000, 100, -1}, {100, 1000, -1},
        {2880, 0, 1439}, {2880, 1439, 1439}, {600, 600, 0}, {1320, 600, 720}, {1321, 600, -1},
    };
    for (const auto& c : cases) {
        SetGameDate(8, 1, 1, c.now);
        EXPECT_EQ(CountMinutesUntil(c.minute), c.expected) << c.minute << " at " << c.now;
    }
}

class OperatingPeriodTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        AddOperatingPeriod(7, 1, 8, 31, 0); // row 1: July and August, parity 0
        AddOperatingPeriod(7, 1, 8, 31, 1); // row 2: July and August, parity 1
        AddOperatingPeriod(9, 1, 9, 30, 0); // row 3: September, parity 0
        AddOperatingPeriod(9, 1, 9, 30, 1); // row 4: September, parity 1
    }
};

TEST_F(OperatingPeriodTest, TodayAndTomorrow) {
    // Parity: day mod 2, inverted in August.
    const struct { int month, day, today, tomorrow; } cases[] = {
        {7, 30, 1, 2},  // 30 July 0; 31 July 1
        {7, 31, 2, 1},  // 31 July 1; 1 August 1 inverted: 0
        {8, 1, 1, 2},   // 1 August 0; 2 August 0 inverted: 1
        {8, 31, 1, 4},  // 31 August 0; 1 September 1, not inverted
        {9, 29, 4, 3},  // 30 September 0
        {9, 30, 3, -1}, // tomorrow is in October
    };
    for (const auto& c : cases) {
        SetGameDate(c.month, c.day, 1, 600);
        todayPeriod = 0;
        tomorrowPeriod = 0;
        UpdateOperatingPeriods();
        EXPECT_EQ(todayPeriod, c.today) << c.month << "/" << c.day;
        EXPECT_EQ(tomorrowPeriod, c.tomorrow) << c.month << "/" << c.day;
    }
}

TEST_F(OperatingPeriodTest, FirstMatchingRowWins) {
    AddOperatingPeriod(8, 10, 8, 10, -1); // row 5: never reached, rows 1 and 2 cover it
    SetGameDate(8, 10, 1, 600);
    UpdateOperatingPeriods();
    EXPECT_EQ(todayPeriod, 2); // 10 mod 2 = 0, inverted: 1
}

TEST_F(OperatingPeriodTest, NoRowKeepsTheIndexes) {
    gD.operatingPeriodCount = 1; // row 0 only
    SetGameDate(8, 10, 1, 600);
    todayPeriod = 7;
    tomorrowPeriod = 8;
    UpdateOperatingPeriods();
    EXPECT_EQ(todayPeriod, 7);
    EXPECT_EQ(tomorrowPeriod, 8);
    SetGameDate(9, 30, 1, 600);
    UpdateOperatingPeriods();
    EXPECT_EQ(todayPeriod, 7);
    EXPECT_EQ(tomorrowPeriod, -1);
}

TEST_F(OperatingPeriodTest, CountBeyondTheTableIsCut) {
    gD.operatingPeriodCount = 100000; // a damaged count reads no row past the table
    SetGameDate(9, 10, 1, 600);
    UpdateOperatingPeriods();
    EXPECT_EQ(todayPeriod, 3);
}

} // namespace
