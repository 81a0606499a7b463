// Route shortcuts and loop counters.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "rules/shortcuts.h"
#include "rules/tickets.h"

namespace {

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTicketWorld();
        SetMoney(100000);
    }
};

struct PatternCase {
    const char* name;
    int op;
    std::vector<PathEntry> path;
    std::vector<PathEntry> result;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

const PatternCase kPatternCases[] = {
    // 302 301 302 303: the crossing out and back is removed; 303 keeps its segment.
    {"ferry out and back", 11,
     {{300, 0, 0}, {302, 5, 0}, {301, 281, 0}, {302, 281, 1}, {303, 283, 0}, {304, 284, 0}},
     {{300, 0, 0}, {302, 5, 0}, {303, 283, 0}, {304, 284, 0}}},
    // 303 302 301 302: the 302 and 301 after 303 go; the later 302 stays with its segment.
    {"ferry back and out", 12,
     {{303, 0, 0}, {302, 283, 0}, {301, 281, 0}, {302, 281, 0}, {300, 5, 0}},
     {{303, 0, 0}, {302, 281, 0}, {300, 5, 0}}},
    {"ferry pattern absent", 11, {{302, 0, 0}, {301, 281, 0}, {304, 9, 0}}, {{302, 0, 0}, {301, 281, 0}, {304, 9, 0}}},
    // ... 8, a, b, c, 14, x ... -> ... 8, 14 (341, its own mark), x ...
    {"loop of 8 and 14", 15,
     {{7, 0, 0}, {8, 103, 0}, {9, 104, 0}, {10, 105, 1}, {11, 5, 0}, {14, 106, 1}, {22, 6, 0}},
     {{7, 0, 0}, {8, 103, 0}, {14, 341, 1}, {22, 6, 0}}},
    {"loop of 59 and 329", 14, {{57, 0, 0}, {329, 90, 0}, {330, 91, 0}, {59, 92, 0}, {60, 93, 0}},
     {{57, 0, 0}, {329, 90, 0}, {59, 344, 0}, {60, 93, 0}}},
    {"loop of 459 and 483", 13, {{459, 0, 0}, {460, 140, 0}, {483, 141, 0}}, {{459, 0, 0}, {483, 345, 0}}},
    {"loop second station never comes", 15, {{8, 0, 0}, {9, 104, 0}}, {{8, 0, 0}, {9, 104, 0}}},
    // From 29 the next 59 not followed by 57 comes by 343; from 57 the next 29 by 342.
    {"loop from 29", 16, {{29, 0, 0}, {30, 40, 0}, {59, 41, 0}, {57, 18, 0}, {59, 18, 0}, {60, 42, 0}},
     {{29, 0, 0}, {59, 343, 0}, {60, 42, 0}}},
    {"loop from 57", 16, {{56, 0, 0}, {57, 17, 0}, {27, 20, 0}, {29, 21, 0}, {31, 22, 0}},
     {{56, 0, 0}, {57, 17, 0}, {29, 342, 0}, {31, 22, 0}}},
    // ... 241, 242, 205, 242, 241, 57 ... -> ... 241, 57 ...
    {"airport branch", 17, {{59, 0, 0}, {241, 65, 0}, {242, 66, 0}, {205, 66, 0}, {242, 66, 0}, {241, 66, 0}, {57, 65, 0}},
     {{59, 0, 0}, {241, 65, 0}, {57, 65, 0}}},
    // 57, 56, 54, 60: no 57 reached by 17 or 18 in the head, so the head becomes the
    // fixed run for 54: 57, 56 (17), 54 (16).
    {"city start replaced by the run for 54", 21, {{57, 0, 0}, {56, 5, 0}, {54, 6, 0}, {60, 7, 0}},
     {{57, 0, 0}, {56, 17, 0}, {54, 16, 0}, {60, 7, 0}}},
    // 54, 56, 57 reached by 17: the head is cut to begin at 57.
    {"city start cut at 57", 21, {{54, 0, 0}, {56, 16, 0}, {57, 17, 0}, {60, 121, 0}},
     {{57, 0, 0}, {60, 121, 0}}},
    {"city start from 59", 21, {{59, 0, 0}, {60, 9, 0}}, {{57, 0, 0}, {59, 18, 0}, {60, 9, 0}}},
    // Ending at 54 through 56: the tail 56, 54 is measured to 57 from its first station
    // (56 has no fixed run, so the collected tail stays).
    {"city end from 54", 22, {{61, 0, 0}, {60, 122, 0}, {54, 9, 0}}, {{61, 0, 0}, {60, 122, 0}, {54, 9, 0}, {56, 16, 0}, {57, 17, 0}}},
    {"city end from 136", 22, {{61, 0, 0}, {136, 9, 0}, {56, 38, 0}}, {{61, 0, 0}, {136, 9, 0}, {56, 38, 0}, {57, 17, 0}}},
};

class PatternTest : public ShortcutTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternTest, RewritesPath) {
    const PatternCase& c = GetParam();
    SetRoutePath(1, c.path);
    gD.pathMarks[1][255] = 1;  // the validity-extension flag survives a rewrite
    EXPECT_EQ(ShortcutRoute(1, static_cast<s16>(c.op)), 0);
    EXPECT_EQ(RoutePath(1), c.result);
    for (int i = static_cast<int>(c.result.size()); i < 255; ++i) {
        EXPECT_EQ(gD.pathStations[1][i], 0) << i;
        EXPECT_EQ(gD.pathSegments[1][i], 0) << i;
        EXPECT_EQ(gD.pathMarks[1][i], 0) << i;
    }
    EXPECT_EQ(gD.pathMarks[1][255], 1);
    EXPECT_EQ(gD.money, 100000);
}

INSTANTIATE_TEST_SUITE_P(Cases, PatternTest, ::testing::ValuesIn(kPatternCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(ShortcutTest, BadRequestsLeaveThePath) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {40, 101, 0}});
    const std::vector<PathEntry> before = RoutePath(1);
    EXPECT_EQ(ShortcutRoute(6, 15), -1);
    EXPECT_EQ(ShortcutRoute(-1, 15), -1);
    EXPECT_EQ(ShortcutRoute(1, 0, 0, 41), -1);
    EXPECT_EQ(ShortcutRoute(1, 0, 40, 0), -1);
    EXPECT_EQ(ShortcutRoute(0, 0, 40, 41), -1);  // the scratch slot cannot be cut
    EXPECT_EQ(RoutePath(1), before);
}

// Back-and-forth 40 -> 41 -> 42 -> 41 -> 40, cut with from 40 and to 42. Segment
// lengths: 40-41 3.5 km (101), 41-42 4.5 km (102). The cut-out part is charged as
// two tickets (40 -> 42, then 42 -> 40) only when a gate break lies on it; each break
// also splits its ticket into sections, every section here costing 200 yen (3.5 km
// and 4.5 km are 4 and 5 km). Break at 41 on the way back: 40 -> 42 (8.0 km, 200),
// then 42 -> 41 (200) and 41 -> 40 (200) = 600 with three lines. Breaks at 41 both
// ways: 200 + 200 and 200 + 200 = 800 with four lines. A type-1 junction 42 passed
// without a break discards the breaks before it.
struct BackAndForthCase {
    const char* name;
    std::vector<PathEntry> path;
    int junctionTypeOf42;
    int charged;
    int journalLines;
};

void PrintTo(const BackAndForthCase& c, std::ostream* os) { *os << c.name; }

const BackAndForthCase kBackAndForth[] = {
    {"no break: cut free", {{39, 0, 0}, {40, 9, 0}, {41, 101, 0}, {42, 102, 0}, {41, 102, 0}, {40, 101, 0}, {43, 9, 0}}, 0, 0, 0},
    {"break on the way back", {{39, 0, 0}, {40, 9, 0}, {41, 101, 0}, {42, 102, 0}, {41, 102, 1}, {40, 101, 0}, {43, 9, 0}}, 0, 600, 3},
    {"break before a type-1 junction passed without a break",
     {{39, 0, 0}, {40, 9, 0}, {41, 101, 1}, {42, 102, 0}, {41, 102, 0}, {40, 101, 0}, {43, 9, 0}}, 1, 0, 0},
    {"break after a type-1 junction counts",
     {{39, 0, 0}, {40, 9, 0}, {41, 101, 1}, {42, 102, 0}, {41, 102, 1}, {40, 101, 0}, {43, 9, 0}}, 1, 800, 4},
};

class BackAndForthTest : public ShortcutTest, public ::testing::WithParamInterface<BackAndForthCase> {};

TEST_P(BackAndForthTest, CutAndCharged) {
    const BackAndForthCase& c = GetParam();
    stationTable[42].junctionType = static_cast<s16>(c.junctionTypeOf42);
    SetRoutePath(1, c.path);
    gD.currentStation = 43;
    EXPECT_EQ(ShortcutRoute(1, 0, 40, 42), 0);
    const std::vector<PathEntry> kept = {{39, 0, 0}, {40, 9, 0}, {43, 9, 0}};
    EXPECT_EQ(RoutePath(1), kept);
    EXPECT_EQ(gD.money, 100000 - c.charged);
    EXPECT_EQ(JournalCount(), c.journalLines);
    EXPECT_EQ(gD.pathLength[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackAndForthTest, ::testing::ValuesIn(kBackAndForth), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Without the return to from nothing is cut, and nothing is charged.
TEST_F(ShortcutTest, BackAndForthWithoutReturnChargesNothing) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 1}, {42, 102, 1}, {41, 102, 1}});
    const std::vector<PathEntry> before = RoutePath(1);
    EXPECT_EQ(ShortcutRoute(1, 0, 40, 42), 0);
    EXPECT_EQ(RoutePath(1), before);
    EXPECT_EQ(gD.money, 100000);
}

// A break inside the city-zone head: the part before it (57 -> 56, 2.0 km, 120 yen)
// is written to the journal and charged; the head goes on from 56.
TEST_F(ShortcutTest, CityStartChargesTheSectionItCutsAway) {
    SetRoutePath(1, {{57, 0, 0}, {56, 17, 1}, {54, 16, 0}, {60, 121, 0}});
    EXPECT_EQ(ShortcutRoute(1, 21), 0);
    const std::vector<PathEntry> expected = {{57, 0, 0}, {56, 17, 0}, {54, 16, 0}, {60, 121, 0}};
    EXPECT_EQ(RoutePath(1), expected);
    ASSERT_EQ(JournalCount(), 1);
    EXPECT_EQ(JournalText(0), "07/23 10:00 乗車券精算　札幌 から 琴似 ゆき　　  120 円 (2.0km) ");
    EXPECT_EQ(gD.money, 100000 - 120);
}

// Loop counter 1 of a journey that began at 249: the start run adds 2.
TEST_F(ShortcutTest, CityStartFrom249RaisesLoopCounter) {
    SetRoutePath(1, {{249, 0, 0}, {60, 9, 0}});
    gD.loopCounters[1][1] = 1;
    ShortcutRoute(1, 21);
    const std::vector<PathEntry> expected = {{57, 0, 0}, {59, 18, 0}, {249, 67, 0}, {60, 9, 0}};
    EXPECT_EQ(RoutePath(1), expected);
    EXPECT_EQ(gD.loopCounters[1][1], 3);
}

// A rewrite that would overflow the path is refused and leaves the ticket.
TEST_F(ShortcutTest, OverlongRewriteRefused) {
    std::vector<PathEntry> path = {{59, 0, 0}};
    for (int i = 1; i < 256; ++i) path.push_back({60 + (i % 2), 9, 0});
    SetRoutePath(1, path);
    EXPECT_EQ(ShortcutRoute(1, 21), -1);
    EXPECT_EQ(RoutePath(1), path);
}

struct CounterCase {
    const char* name;
    int to, segment, train, airport, start;
    std::vector<int> before, after;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << c.name; }

const CounterCase kCounterCases[] = {
    {"rule 1 disables loop 0", 5, 4, 0, 0, 40, {3, 0, 0, 0}, {-1, 0, 0, 0}},
    {"rule 2 raises loop 0", 5, 26, 0, 0, 40, {1, 0, 0, 0}, {3, 0, 0, 0}},
    {"rule 2 leaves a disabled counter", 5, 28, 0, 0, 40, {-1, 0, 0, 0}, {-1, 0, 0, 0}},
    {"rule 3 disables loop 1", 5, 9, 0, 0, 40, {0, 4, 0, 0}, {0, -1, 0, 0}},
    {"rule 4 resets loop 1", 5, 606, 0, 0, 40, {0, 4, 0, 0}, {0, 0, 0, 0}},
    {"rule 5 raises loop 1", 5, 46, 0, 0, 40, {0, 1, 0, 0}, {0, 3, 0, 0}},
    {"rule 5 leaves a disabled counter", 5, 46, 0, 0, 40, {0, -1, 0, 0}, {0, -1, 0, 0}},
    {"rule 6 only without an airport trip", 5, 67, 0, 1, 40, {0, 1, 0, 0}, {0, 1, 0, 0}},
    {"rule 7 airport limited express", 5, 66, 10002, 1, 40, {0, 2, 0, 0}, {0, 3, 0, 0}},
    // Rule 8 resets loop 1; rule 13 then disables loop 2 (segment 66 with L1 below 2).
    {"rule 8 airport express resets", 5, 66, 15003, 1, 40, {0, 2, 0, 0}, {0, 0, -1, 0}},
    {"rule 9 and 13 from 57", 5, 66, 0, 0, 57, {0, 0, 2, 0}, {0, 1, -1, 0}},
    {"rule 10 airport branch disables", 241, 78, 0, 0, 40, {0, 2, 2, 0}, {0, -1, -1, 0}},
    {"rule 12 resets loop 2", 5, 59, 0, 0, 40, {0, 0, 3, 0}, {0, 0, 0, 0}},
    {"rule 15 raises loop 2", 5, 19, 10402, 0, 40, {0, 0, 0, 0}, {0, 0, 2, 0}},
    {"rule 17 disables loop 3", 5, 127, 0, 0, 40, {0, 0, 0, 2}, {0, 0, 0, -1}},
    {"rule 18 resets loop 3", 5, 142, 0, 0, 40, {0, 0, 0, 2}, {0, 0, 0, 0}},
    {"rule 19 raises loop 3", 5, 144, 10302, 0, 40, {0, 0, 0, 0}, {0, 0, 0, 2}},
    {"rule 19 leaves a disabled counter", 5, 150, 10303, 0, 40, {0, 0, 0, -1}, {0, 0, 0, -1}},
    {"rule 20 shortcut at 4", 5, 144, 10302, 0, 40, {0, 0, 0, 2}, {0, 0, 0, -99}},
};

class CounterTest : public ShortcutTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, Rules) {
    const CounterCase& c = GetParam();
    SetRoutePath(2, {{static_cast<int>(c.start), 0, 0}, {41, 101, 0}});
    for (int w = 0; w < 4; ++w) gD.loopCounters[2][w] = static_cast<s16>(c.before[w]);
    gD.currentTrainNumber = static_cast<s16>(c.train);
    gD.airportTripState = static_cast<s16>(c.airport);
    UpdateSlotStopCounters(1, static_cast<s16>(c.to), static_cast<s16>(c.segment), 2);
    for (int w = 0; w < 4; ++w) EXPECT_EQ(gD.loopCounters[2][w], c.after[w]) << "word " << w;
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterTest, ::testing::ValuesIn(kCounterCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Rule 20 shortens the path over loop 3 when the counter passes 3.
TEST_F(ShortcutTest, LoopCounterRunsTheShortcut) {
    SetRoutePath(2, {{459, 0, 0}, {460, 140, 0}, {483, 141, 0}, {484, 144, 0}});
    gD.loopCounters[2][3] = 2;
    gD.currentTrainNumber = 10303;
    UpdateSlotStopCounters(483, 484, 144, 2);
    const std::vector<PathEntry> expected = {{459, 0, 0}, {483, 345, 0}, {484, 144, 0}};
    EXPECT_EQ(RoutePath(2), expected);
    EXPECT_EQ(gD.loopCounters[2][3], -99);
}

}  // namespace
