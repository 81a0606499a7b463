// Route-ticket and charge-ticket settlement against fares worked out by hand from
// the fixture's tables (see BuildTicketWorld for the fare scale and segment lengths).
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "rules/money.h"
#include "rules/settlement.h"
#include "rules/tickets.h"

namespace {

class SettlementTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTicketWorld();
        SetMoney(100000);
    }
};

struct RouteCase {
    const char* name;
    int slot;
    std::vector<PathEntry> path;
    int validityDays;
    int loop0;
    int end;
    int current;
    int fare;
    std::vector<std::string> journal;  // without the "07/23 10:00 " stamp
    std::vector<PathEntry> rest;       // the slot afterwards
    int restFare;
};

const RouteCase kRouteCases[] = {
    // 3.5 + 4.5 = 8.0 km -> 8 km -> 200 yen; one section.
    {"national two legs", 1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}}, 1, 0, 0, 42, 200,
     {"乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) "}, {}, 0},
    // A gate break at 41: 3.5 km (4 km) 200 + 4.5 km (5 km) 200 = 400, two lines.
    {"gate break gives two sections", 1, {{40, 0, 0}, {41, 101, 1}, {42, 102, 0}}, 1, 0, 0, 42, 400,
     {"乗車券精算　桑園 から 新川 ゆき　　  200 円 (3.5km) ", "乗車券精算　新川 から 新琴似 ゆき　　  200 円 (4.5km) "},
     {}, 0},
    // 30 + 30 + 39 = 99.0 km valid 2 days: a long ticket, one through fare (99 km -> 1500).
    {"two-day ticket is one through fare", 2, {{40, 0, 0}, {41, 110, 1}, {42, 111, 0}, {43, 112, 0}}, 2, 0, 0, 43, 1500,
     {"乗車券精算　桑園 から 太平 ゆき　　 1500 円 (99.0km) "}, {}, 0},
    // Loop 0 ridden the long way (counter 3), ending at 14: 7, 8 (5.0 km by 103), 14 by
    // 341 (22.5 km) = 27.5 km -> 28 km -> 700 instead of 35.0 km.
    {"loop folded to its chord", 1, {{7, 0, 0}, {8, 103, 0}, {9, 104, 0}, {10, 105, 0}, {14, 106, 0}}, 1, 3, 0, 14, 700,
     {"乗車券精算　七飯 から 森 ゆき　　  700 円 (27.5km) "}, {}, 0},
    // The same ride without the counter: 35.0 km -> 35 km -> 700 as well, but measured whole.
    {"loop counted as ridden without the counter", 1,
     {{7, 0, 0}, {8, 103, 0}, {9, 104, 0}, {10, 105, 0}, {14, 106, 0}}, 1, 0, 0, 14, 700,
     {"乗車券精算　七飯 から 森 ゆき　　  700 円 (35.0km) "}, {}, 0},
    // Subway slot 5 on the second scale: 6.0 km -> row up to 20 km -> 220.
    {"subway ticket on the second scale", 5, {{40, 0, 0}, {41, 501, 0}}, 1, 0, 0, 41, 220,
     {"乗車券精算　桑園 から 新川 ゆき　　  220 円 (6.0km) "}, {}, 0},
    // Starting at 302, the ferry out and back 302 301 302 is cut (operation 11):
    // 302, 303 (40.0 km), 304 (30.0 km) = 70.0 km -> 1500.
    {"ferry back-and-forth cut out", 1, {{302, 0, 0}, {301, 281, 0}, {302, 281, 0}, {303, 283, 0}, {304, 284, 0}}, 1, 0,
     0, 304, 1500, {"乗車券精算　函館 から 室蘭 ゆき　　 1500 円 (70.0km) "}, {}, 0},
    // 225.0 km from 54 through 56 and 57 (reached by 17): the city-zone rule measures
    // from 57: 100.0 + 120.0 = 220.0 km -> 5500, and 札幌 reads 札幌市内.
    {"long ticket measured from the city centre", 1,
     {{54, 0, 0}, {56, 16, 0}, {57, 17, 0}, {60, 121, 0}, {61, 122, 0}}, 3, 0, 0, 61, 5500,
     {"乗車券精算　札幌市内 から 白石 ゆき　　 5500 円 (220.0km) "}, {}, 0},
    // Settled up to 42 (8.0 km -> 200); 42 -> 43 (30.0 km -> 700) stays as a new ticket.
    {"settled up to a middle station", 3, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}, {43, 107, 0}}, 1, 0, 42, 43, 200,
     {"乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) "}, {{42, 0, 0}, {43, 107, 0}}, 700},
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

class RouteSettlementTest : public SettlementTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RouteSettlementTest, FareJournalAndTicket) {
    const RouteCase& c = GetParam();
    SetRoutePath(c.slot, c.path, c.validityDays);
    gD.loopCounters[c.slot][0] = static_cast<s16>(c.loop0);
    gD.currentStation = static_cast<s16>(c.current);
    // The distance the ticket panel shows, as the ride rules leave it.
    slotDistanceShown[c.slot] = RouteTicketDistance(c.slot, gD.pathLength[c.slot]);

    const int fare = SettleRouteTicket(c.slot, static_cast<s16>(c.end));
    PostMoney(0, fare);

    EXPECT_EQ(fare, c.fare);
    EXPECT_EQ(gD.money, 100000 - c.fare);
    EXPECT_EQ(gD.expenseTotal, c.fare);
    ASSERT_EQ(JournalCount(), static_cast<int>(c.journal.size()));
    for (std::size_t k = 0; k < c.journal.size(); ++k) {
        const std::string expected = "07/23 10:00 " + c.journal[k];
        EXPECT_EQ(JournalText(static_cast<int>(k)), expected) << HexBytes(JournalText(static_cast<int>(k)));
        EXPECT_EQ(gD.journal.colors[k], MakeColor(8, 64, 64));
    }
    EXPECT_EQ(RoutePath(c.slot), c.rest);
    if (c.rest.empty()) {
        EXPECT_EQ(gD.pathLength[c.slot], 0);
        EXPECT_EQ(gD.validityDays[c.slot], 0);
        EXPECT_EQ(gD.ticketFare[c.slot], 0);
    } else {
        EXPECT_EQ(gD.ticketFare[c.slot], c.restFare);
        // The new ticket's distance beside its fare, as a continued journey shows it.
        EXPECT_EQ(slotDistanceShown[c.slot], RouteTicketDistance(c.slot, gD.pathLength[c.slot]));
        EXPECT_EQ(gD.startDate[c.slot], 723);
        EXPECT_EQ(gD.validityDays[c.slot], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RouteSettlementTest, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(SettlementTest, JournalLineIsShiftJis) {
    SetRoutePath(1, {{54, 0, 0}, {56, 16, 0}, {57, 17, 0}, {60, 121, 0}, {61, 122, 0}}, 3);
    gD.currentStation = 61;
    SettleRouteTicket(1, 0);
    const std::string text = JournalText(0);
    // "乗車券精算　札幌市内" in code page 932, after the 12-byte stamp.
    const unsigned char expected[] = {0x8f, 0xe6, 0x8e, 0xd4, 0x8c, 0x94, 0x90, 0xb8, 0x8e, 0x5a, 0x81, 0x40,
                                      0x8e, 0x44, 0x96, 0x79, 0x8e, 0x73, 0x93, 0xe0};
    ASSERT_GE(text.size(), 12 + sizeof expected);
    EXPECT_EQ(std::memcmp(text.data() + 12, expected, sizeof expected), 0) << HexBytes(text);
}

// A settlement that is refused changes neither the record nor the money.
TEST_F(SettlementTest, RefusedSettlementChangesNothing) {
    struct Refusal {
        int slot;
        int end;
    };
    // Station 43 is not on the path; 301 is, but the ferry cut of a path starting at
    // 302 removes it before the fare is computed; slot 6 does not exist.
    const Refusal refusals[] = {{1, 43}, {2, 301}, {6, 0}, {-1, 0}};
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 1}, {42, 102, 0}});
    SetRoutePath(2, {{302, 0, 0}, {301, 281, 0}, {302, 281, 0}, {303, 283, 0}, {304, 284, 0}});
    gD.loopCounters[2][2] = 3;
    gD.currentStation = 100;
    for (const Refusal& r : refusals) {
        std::vector<unsigned char> before(sizeof gD);
        std::memcpy(before.data(), &gD, sizeof gD);
        const int fare = SettleRouteTicket(r.slot, static_cast<s16>(r.end));
        EXPECT_EQ(fare, 0) << r.slot << " " << r.end;
        EXPECT_EQ(std::memcmp(before.data(), &gD, sizeof gD), 0) << r.slot << " " << r.end;
    }
    EXPECT_EQ(gD.money, 100000);
}

TEST_F(SettlementTest, SlotWithOnlyItsStartIsEmptiedWithoutCharge) {
    SetRoutePath(1, {{40, 0, 0}});
    EXPECT_EQ(SettleRouteTicket(1, 0), 0);
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_EQ(JournalCount(), 0);
}

// A gate break on the last entry leaves an empty last section: it is not priced.
TEST_F(SettlementTest, BreakOnLastEntryAddsNoMinimumFare) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 1}});
    gD.currentStation = 42;
    EXPECT_EQ(SettleRouteTicket(1, 0), 200);  // 8.0 km in one section
    EXPECT_EQ(JournalCount(), 1);
}

TEST_F(SettlementTest, ChargeRowsByRideAndSeatClass) {
    struct Row {
        int rideClass, seatClass;
        std::vector<std::pair<int, int>> kindColumn;
        std::vector<std::string> names;
    };
    const Row rows[] = {
        {1, 1, {{1, 1}}, {"特急券"}},
        {1, 0, {{1, 2}}, {"自由席特急券"}},
        {1, 2, {{1, 2}, {3, 1}}, {"特急券", "特急・急行グリーン券"}},
        {1, 8, {{1, 2}, {4, 2}}, {"特急券", "Ａ寝台券(下)"}},
        {2, 1, {{2, 1}}, {"急行券・指定席券"}},
        {2, 0, {{2, 2}}, {"急行券"}},
        {2, 5, {{2, 2}, {5, 1}}, {"急行券", "Ｂ寝台券(客３・電上中)"}},
        {7, 2, {{8, 2}}, {"連絡船自由席グリーン券"}},
        {7, 3, {{8, 1}}, {"連絡船指定席グリーン券"}},
        {0, 2, {{3, 2}}, {"普通列車グリーン券"}},
        {0, 3, {{3, 2}}, {"普通列車グリーン券"}},
        {3, 3, {{3, 1}}, {"特急・急行グリーン券"}},
        {7, 6, {{9, 1}}, {"連絡船寝台券"}},
        {2, 7, {{2, 2}, {7, 1}}, {"急行券", "Ｂ寝台券(客２・電下)"}},
        {0, 9, {{4, 1}}, {"Ａ寝台券(上)"}},
        {0, 0, {}, {}},
        {0, 1, {}, {}},
    };
    for (const Row& r : rows) {
        ChargeTicketRow out[2];
        const int n = ChargeTicketRows(r.rideClass, r.seatClass, out);
        ASSERT_EQ(n, static_cast<int>(r.kindColumn.size())) << r.rideClass << "/" << r.seatClass;
        for (int k = 0; k < n; ++k) {
            EXPECT_EQ(out[k].kind, r.kindColumn[k].first) << r.rideClass << "/" << r.seatClass;
            EXPECT_EQ(out[k].column, r.kindColumn[k].second) << r.rideClass << "/" << r.seatClass;
            EXPECT_STREQ(out[k].name, r.names[k].c_str());
        }
    }
}

// Limited express with an A lower berth: 30.0 + 30.0 = 60.0 km; the limited-express
// charge in column 2 (up to 100 km: 1200) and the berth (kind 4, column 2: 8000).
TEST_F(SettlementTest, LimitedExpressWithBerthChargesBoth) {
    SetChargePath({{40, 0, 0}, {41, 110, 0}, {42, 111, 0}}, 1, 8);
    gD.savedSeatClass = 8;
    EXPECT_EQ(SettleChargeTickets(0), 9200);
    ASSERT_EQ(JournalCount(), 2);
    EXPECT_EQ(JournalText(0), "07/23 10:00 料金券精算（特急券）　桑園 → 新琴似     1200 円 (60.0km)");
    EXPECT_EQ(JournalText(1), "07/23 10:00 料金券精算（Ａ寝台券(下)）　桑園 → 新琴似     8000 円 ");
    EXPECT_EQ(gD.journal.colors[0], MakeColor(64, 8, 8));
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(gD.chargeSeatClass, 0);
    EXPECT_EQ(gD.savedSeatClass, 0);
    EXPECT_EQ(gD.chargeFare, 0);
    EXPECT_EQ(gD.chargePathStations[1], 0);
}

// Express with a reserved seat from a station above 850: 40.0 km -> column 1, 500 yen,
// plus 200 before September.
TEST_F(SettlementTest, ReservedExpressFromTheHarbourLineCostsMoreInSummer) {
    const struct { int month; int charge; } cases[] = {{8, 700}, {9, 500}};
    for (const auto& c : cases) {
        gD.month = static_cast<s16>(c.month);
        SetChargePath({{851, 0, 0}, {852, 130, 0}}, 2, 1);
        EXPECT_EQ(SettleChargeTickets(0), c.charge) << c.month;
    }
}

// The 18-day ticket set aside for an express comes back when the charge settles to 0;
// the route ticket opened for the express (slot 2, 8.0 km, 200 yen) is paid.
TEST_F(SettlementTest, EighteenDayTicketComesBack) {
    SetRoutePath(2, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    gD.selectedTicket = 2;
    gD.eighteenDaySuspended = 1;
    gD.currentStation = 42;
    SetChargePath({{40, 0, 0}, {41, 101, 0}}, 0, 0);
    EXPECT_EQ(SettleChargeTickets(0), 0);
    EXPECT_EQ(gD.money, 100000 - 200);
    EXPECT_EQ(gD.pathLength[2], 0);
    EXPECT_EQ(gD.selectedTicket, 18);
    EXPECT_EQ(gD.ticketUseState, 1);
    EXPECT_EQ(gD.eighteenDaySuspended, 0);
}

TEST_F(SettlementTest, ChargeTicketWithOnlyItsStartClosesFree) {
    SetChargePath({{40, 0, 0}}, 1, 1);
    EXPECT_EQ(SettleChargeTickets(0), 0);
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(JournalCount(), 0);
}

}  // namespace
