/*
 * Tests the money rules: posting to the ledger and its guard copy, restoring the ledger from that
 * copy, percentage rounding, and the number-range classifiers for stations, segments, city places
 * and shop hours. Each posting row first calls SetMoney(10000), which the expected totals show
 * leaves both totals at zero. It then checks that the live fields and MoneyGuardCopy agree. The
 * classifier tables probe numbers at and beside each boundary.
 */
#include "rules/money.h"

#include "common/rules_fixture.h"
#include "data/master_tables.h"

namespace {

class MoneyTest : public RulesTest {};

TEST_F(MoneyTest, PostMoneyBooksIncomeAndExpenses) {
    // An amount of 0 books nothing, whatever the kind, and -1 counts as an expense like 0 and 2.
    const struct { int kind, amount, money, expense, income; } cases[] = {
        {1, 0, 10000, 0, 0},     // nothing to book
        {0, 0, 10000, 0, 0},
        {1, 500, 10500, 0, 500}, // income
        {0, 300, 9700, 300, 0},  // expense
        {2, 500, 9500, 500, 0},  // any kind other than 1 is an expense
        {-1, 40, 9960, 40, 0},
    };
    for (const auto& c : cases) {
        SetMoney(10000);
        PostMoney(c.kind, c.amount);
        EXPECT_EQ(gD.money, c.money) << c.kind << " " << c.amount;
        EXPECT_EQ(gD.expenseTotal, c.expense);
        EXPECT_EQ(gD.incomeTotal, c.income);
        // The copy must match after every post, since CheckMoneyGuard restores the live fields
        // from it when they differ.
        const MoneyWords* guard = MoneyGuardCopy();
        ASSERT_NE(guard, nullptr);
        EXPECT_EQ(guard->money, c.money);
        EXPECT_EQ(guard->expenseTotal, c.expense);
        EXPECT_EQ(guard->incomeTotal, c.income);
    }
}

TEST_F(MoneyTest, NegativeAmountIsRefused) {
    // A failed lookup (-1) or any negative amount posted as an expense would raise the money.
    for (int kind : {0, 1, 2}) {
        for (int amount : {-1, -500}) {
            SetMoney(10000);
            PostMoney(kind, amount);
            EXPECT_EQ(gD.money, 10000);
            EXPECT_EQ(gD.expenseTotal, 0);
            EXPECT_EQ(gD.incomeTotal, 0);
            EXPECT_EQ(MoneyGuardCopy()->money, 10000);
        }
    }
}

// 5000 less an expense of 1200 leaves 3800. CheckMoneyGuard returns 0 while the fields match;
// after money and incomeTotal are overwritten it returns 1 and restores all three.
// RefreshMoneyLeft already gives 3800 before that check, so it takes the balance from the copy.
TEST_F(MoneyTest, ReloadAndGuardRestoreTheLedgerFromTheCopy) {
    SetMoney(5000);
    PostMoney(0, 1200);
    EXPECT_EQ(CheckMoneyGuard(), 0);
    gD.money = 999999; // changed behind the ledger's back
    gD.incomeTotal = 7;
    RefreshMoneyLeft();
    EXPECT_EQ(gD.moneyLeft, 3800);
    EXPECT_EQ(CheckMoneyGuard(), 1);
    EXPECT_EQ(gD.money, 3800);
    EXPECT_EQ(gD.expenseTotal, 1200);
    EXPECT_EQ(gD.incomeTotal, 0);

    // ReloadMoneyTotals also takes the balance from the copy, dropping the live value of 1.
    gD.money = 1;
    ReloadMoneyTotals();
    EXPECT_EQ(gD.money, 3800);
}

// Results fall on multiples of 10. 1234 at 90% is 1110.6, giving 1110. 2330 at 95% is 2213.5,
// giving 2210 down or 2220 up. 150 at 90% is 135, giving 130 or 140.
TEST_F(MoneyTest, RoundPercent) {
    const struct { int amount, percent, roundUp, expected; } cases[] = {
        {1234, 90, 0, 1110}, {2330, 95, 0, 2210}, {2330, 95, 1, 2220}, {1000, 100, 1, 1000},
        {999, 100, 1, 1000}, {150, 90, 1, 140},   {150, 90, 0, 130},   {3000, 70, 0, 2100},
        {0, 80, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundPercent(c.amount, c.percent, c.roundUp), c.expected)
            << c.amount << " " << c.percent << "% " << c.roundUp;
    }
}

// Rows sit on both sides of each boundary, e.g. 810 gives 0, 811 gives 1 and 812 gives -1, so a
// moved bound fails at one number.
TEST_F(MoneyTest, ClassifyStation) {
    const struct { int place, expected; } cases[] = {
        {1, 0},     {810, 0},   {811, 1},   {812, -1},  {814, 1},   {816, -1},  {817, -2},
        {820, -2},  {821, -3},  {830, -3},  {831, -1},  {850, -1},  {851, 0},   {870, 0},
        {871, -1},  {881, -2},  {883, -2},  {884, -3},  {887, -3},  {888, -2},  {889, -1},
        {922, -2},  {923, -1},  {924, -2},  {934, -2},  {945, -2},  {946, -3},  {947, -3},
        {948, -1},  {949, -3},  {1000, -1}, {1001, -5}, {1011, -5}, {1012, -1}, {1047, -1},
        {1048, -6}, {1049, -6}, {1050, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyStation(c.place), c.expected) << c.place;
}

// Class and operator split at different places: 321 to 340 and 341 to 350 all have class 0, but
// operator 0 and -1 respectively.
TEST_F(MoneyTest, ClassifySegmentAndOperator) {
    const struct { int segment, cls, op; } cases[] = {
        {1, 0, 0},   {210, 0, 0},  {211, 1, 0},  {212, 5, -1}, {231, 4, 0},  {280, 5, -1},
        {281, 2, -1}, {290, 2, -1}, {291, 5, -1}, {301, 3, -1}, {320, 3, -1}, {321, 0, 0},
        {340, 0, 0}, {341, 0, -1}, {345, 0, -1}, {350, 0, -1}, {351, 5, -1}, {480, 5, -1},
        {481, 2, -1}, {500, 2, -1}, {501, 7, -2}, {520, 7, -2}, {521, 6, -1}, {545, 6, -1},
        {546, 5, -1}, {556, 8, -1}, {600, 5, -1}, {601, 0, 0},  {670, 0, 0},  {671, 5, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifySegment(c.segment), c.cls) << c.segment;
        EXPECT_EQ(ClassifySegmentOperator(c.segment), c.op) << c.segment;
    }
}

// Speed class 1 and city places are scattered numbers, not ranges: segment 4 alone gives 2, and
// places 56, 57 and 59 count while 55 and 58 do not.
TEST_F(MoneyTest, ClassifySegmentSpeedAndCityPlaces) {
    for (int s : {1, 17, 65, 98, 116, 128, 214, 331}) EXPECT_EQ(ClassifySegmentSpeed(s), 1) << s;
    EXPECT_EQ(ClassifySegmentSpeed(4), 2);
    for (int s : {0, 2, 5, 330, 556}) EXPECT_EQ(ClassifySegmentSpeed(s), 0) << s;

    for (int p : {1, 2, 56, 57, 59, 220, 249, 426, 484, 1001, 1060, 1100}) EXPECT_EQ(IsCityPlace(p), 1) << p;
    for (int p : {3, 55, 58, 221, 810, 1000}) EXPECT_EQ(IsCityPlace(p), 0) << p;
}

// The answer needs both the place and the class that PutStation stores. At place 100, classes 5, 8
// and 9 say yes, while 1001 and 1060 say no even at classes 9 and 5. Numbers off the table give 0.
TEST_F(MoneyTest, UsesLateShopHours) {
    const struct { int place, stationClass, expected; } cases[] = {
        {1030, 4, 0}, {1061, 4, 1}, {100, 5, 1}, {100, 8, 1}, {100, 9, 1},
        {100, 3, 0},  {100, 6, 0},  {1001, 9, 0}, {1060, 5, 0},
    };
    for (const auto& c : cases) {
        PutStation(c.place, "", 0, c.stationClass);
        EXPECT_EQ(UsesLateShopHours(c.place), c.expected) << c.place << " class " << c.stationClass;
    }
    EXPECT_EQ(UsesLateShopHours(-5), 0);
    EXPECT_EQ(UsesLateShopHours(5000), 0);
}

// A station sells an admission ticket below class 5, and has a stamp at the marks 1
// and 2.
TEST_F(MoneyTest, AdmissionTicketAndStampOfAStationRecord) {
    const struct { int stationClass, stampClass; bool sells, stamp; } cases[] = {
        {0, 0, true, false}, {1, 1, true, true}, {4, 2, true, true}, {5, 3, false, false}, {9, 9, false, false},
    };
    for (const auto& c : cases) {
        StationRecord r{};
        r.stationClass = static_cast<short>(c.stationClass);
        r.stampClass = static_cast<short>(c.stampClass);
        EXPECT_EQ(SellsAdmissionTicket(r), c.sells) << "class " << c.stationClass;
        EXPECT_EQ(HasStamp(r), c.stamp) << "stamp mark " << c.stampClass;
    }
}

// Compares the word tables byte for byte, so each literal must keep the encoding the tables hold.
TEST_F(MoneyTest, ClassWords) {
    EXPECT_STREQ(segmentClassVehicle[0], "\x97\xf1\x8e\xd4");              // 列車
    EXPECT_STREQ(segmentClassVehicle[8], "\xdb\xb0\xcc\xdf\xb3\xaa\xb2"); // ﾛｰﾌﾟｳｪｲ
    EXPECT_STREQ(segmentClassVerb[3], "搭乗");
    EXPECT_STREQ(segmentClassVehicle[5], "バス");
}

TEST_F(MoneyTest, AddExtraSegments) {
    SegmentRecord& before = PutSegment(343, 1, 2, 17, 5);
    before.walkKind = 3;
    AddExtraSegments();
    const struct { int segment, length, endA, endB; } cases[] = {
        {341, 225, 8, 14},    {342, 1740, 29, 57}, {343, 1798, 29, 59},
        {344, 1706, 59, 329}, {345, 1274, 459, 483}, {346, 106, 54, 57},
        {347, 109, 57, 249},  {348, 72, 57, 136},  {349, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const SegmentRecord& s = segmentTable[c.segment];
        EXPECT_TRUE(IsValidSegment(c.segment)) << c.segment;
        EXPECT_EQ(s.length, c.length) << c.segment;
        EXPECT_EQ(s.fromStation, c.endA) << c.segment;
        EXPECT_EQ(s.toStation, c.endB) << c.segment;
    }
    // The other fields stay as loaded.
    EXPECT_EQ(segmentTable[343].line, 17);
    EXPECT_EQ(segmentTable[343].walkKind, 3);
    EXPECT_FALSE(IsValidSegment(340));
    EXPECT_FALSE(IsValidSegment(350));
}

} // namespace
