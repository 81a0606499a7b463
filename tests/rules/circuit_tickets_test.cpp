// Circuit tickets on the fixture's access route 43 - 350 - 351 - 355 of ticket 14,
// special-ticket lookup and excursion destinations.
#include "rules/circuit_tickets.h"

#include <gtest/gtest.h>

#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"

namespace {

// Each test starts from the ride world at 10:00 on 23 July. Ticket kind 14 is bought with home
// station 43, starts on 723 and is valid for 3 days, and it is the selected ticket.
class CircuitTicketTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildRideWorld();
        SetGameDate(7, 23, 0, 600);
        BuyCircuitTicket(14, 43, 723, 3);
        gD.selectedTicket = 14;
    }
    // Kind 14 is stored at index 3, that is, the kind minus 11.
    SpecialTicket& Ticket() { return gD.specialTickets[3]; }
};

TEST_F(CircuitTicketTest, RoutePositions) {
    // Puts a station in slot 63, the last slot of the route row that ticket 14 reads, as the
    // expected result of 63 below shows.
    circuitTicketTable[2].accessRoute[63] = 777;
    // Going out (direction 1), the route reads 43, 350, 351, 355 at positions 0 to 3. For example,
    // {14, 43, 1, 0, 351} gives 2. A from station after the to station fails with -1 going out but
    // succeeds coming back. A from station off the route gives -3, and a wrong home or ticket
    // gives -2.
    const struct { int ticket, home, direction, from, to, expected; } cases[] = {
        {14, 43, 1, 0, 43, 0},     {14, 43, 1, 0, 351, 2},    {14, 43, 1, 351, 355, 3},
        {14, 43, 1, 351, 350, -1}, {14, 43, 2, 351, 350, 1},  {14, 43, 2, 0, 351, 2},
        {14, 43, 2, 355, 43, -5},  {14, 43, 1, 360, 355, -3}, {14, 43, 2, 360, 350, -3},
        {14, 44, 1, 0, 43, -2},    {13, 43, 1, 0, 43, -2},    {14, 43, 1, 350, 350, 0},
        // Index 63 is found going out, never coming back without a from station.
        {14, 43, 1, 0, 777, 63},   {14, 43, 2, 0, 777, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindCircuitRoutePosition(c.ticket, c.home, c.direction, c.from, c.to), c.expected)
            << c.ticket << " " << c.home << " " << c.direction << " " << c.from << "->" << c.to;
}

TEST_F(CircuitTicketTest, DamagedRowCountReadsOnlyTheTable) {
    // A count above the table's size is cut to the table, so the row is still found. A negative
    // count reads no row and gives -2, the same as an unknown ticket.
    gD.circuitTicketCount = 100000;
    EXPECT_EQ(FindCircuitRoutePosition(14, 43, 1, 0, 351), 2);
    gD.circuitTicketCount = -5;
    EXPECT_EQ(FindCircuitRoutePosition(14, 43, 1, 0, 351), -2);
}

TEST_F(CircuitTicketTest, GateEntryInTheFreeAreaEndsTheOutboundLeg) {
    // At station 360, while the ticket is still on its outbound leg, the outbound mark becomes -1
    // and the use state 12, and the ticket stays selected.
    EXPECT_EQ(DropUnusableTickets(360, 0), 0);
    EXPECT_EQ(Ticket().outboundMark, -1);
    EXPECT_EQ(gD.ticketUseState, 12);
    EXPECT_EQ(gD.selectedTicket, 14);
}

TEST_F(CircuitTicketTest, FreeAreaAfterTheReturnBeganUnselectsSilently) {
    Ticket().outboundMark = -1;
    Ticket().returnMark = 351;
    // Once the return leg has begun, station 360 unselects the ticket with -10 but keeps it held,
    // and no ticker line is written.
    EXPECT_EQ(DropUnusableTickets(360, 0), -10);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(Ticket().homeStation, 43); // held, can be selected again
    EXPECT_EQ(TickerText(0), "");
}

TEST_F(CircuitTicketTest, ReturnLegFollowsTheRouteHomeAndIsThenUsedUp) {
    Ticket().outboundMark = -1;
    // Each step of the return leg moves returnMark to the station reached: 351, then 350. Reaching
    // home at 43 sets it to -1. A further call at home finds the ticket used up, so the ticket is
    // deleted and a purple ticker line is written.
    EXPECT_EQ(DropUnusableTickets(351, 0), 0);
    EXPECT_EQ(Ticket().returnMark, 351);
    EXPECT_EQ(gD.ticketUseState, 13);
    EXPECT_EQ(DropUnusableTickets(350, 2), 0);
    EXPECT_EQ(Ticket().returnMark, 350);
    EXPECT_EQ(DropUnusableTickets(43, 0), 0); // home again
    EXPECT_EQ(Ticket().returnMark, -1);
    EXPECT_EQ(gD.selectedTicket, 14);
    EXPECT_EQ(DropUnusableTickets(43, 0), -10);
    EXPECT_EQ(Ticket().homeStation, 0);
    EXPECT_EQ(TickerText(0), "10:00 きっぷの選択を解除し削除しました(使用済み)");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(128, 0, 128));
}

TEST_F(CircuitTicketTest, DateWindowAndRoute) {
    // Counted from 23 July: a start on 724 is not yet valid, so the ticket is unselected and kept.
    // A start on 720 with 3 days was last valid on 22 July, so it is deleted. 721 is valid, but
    // station 376 is off the route. Station 350 passes with no ticker line.
    const struct { int start, days, station; int result, selected, home; const char* ticker; } cases[] = {
        {724, 3, 350, -10, 0, 43, "10:00 きっぷの選択を解除しました(有効期間前)"},
        {720, 3, 350, -10, 0, 0, "10:00 きっぷの選択を解除し削除しました(有効期限切れ)"},
        {721, 3, 376, -10, 0, 43, "10:00 きっぷの選択を解除しました(経路外)"},
        {721, 3, 350, 0, 14, 43, ""},
    };
    for (const auto& c : cases) {
        // SetUp is run again for each case so that every case starts from a fresh ticket and
        // world.
        SetUp();
        Ticket().startDate = static_cast<s16>(c.start);
        Ticket().validityDays = static_cast<s16>(c.days);
        EXPECT_EQ(DropUnusableTickets(static_cast<s16>(c.station), 2), c.result) << c.start;
        EXPECT_EQ(gD.selectedTicket, c.selected) << c.start;
        EXPECT_EQ(Ticket().homeStation, c.home) << c.start;
        EXPECT_EQ(TickerText(0), c.ticker) << c.start;
    }
}

TEST_F(CircuitTicketTest, ExpiryOfTicket13ClearsItsCoupons) {
    gD.specialTickets[3] = {};
    // An expired kind-13 ticket also clears both coupon counts when it is dropped.
    BuyCircuitTicket(13, 43, 701, 3);
    gD.selectedTicket = 13;
    gD.pairCouponCount = 2;
    gD.segmentCouponCount = 2;
    EXPECT_EQ(DropUnusableTickets(20, 0), -10);
    EXPECT_EQ(gD.pairCouponCount, 0);
    EXPECT_EQ(gD.segmentCouponCount, 0);
}

TEST_F(CircuitTicketTest, WideTicketCoversEveryStationWithoutARoute) {
    gD.specialTickets[3] = {};
    // Kind 11 has no route row. Stations 700 and 810 are still accepted, while 851 is refused as
    // off the route.
    BuyCircuitTicket(11, 57, 723, 7); // no definition row for it
    gD.selectedTicket = 11;
    EXPECT_EQ(DropUnusableTickets(700, 0), 0);
    EXPECT_EQ(DropUnusableTickets(810, 2), 0);
    EXPECT_EQ(DropUnusableTickets(851, 2), -10); // outside the area, and no route
    EXPECT_EQ(TickerText(0), "10:00 きっぷの選択を解除しました(経路外)");
}

TEST_F(CircuitTicketTest, NoCircuitTicketSelected) {
    // Any selection other than a circuit ticket returns -10 and leaves the selection as it was.
    for (int sel : {0, 1, 5, 15, 18, -3}) {
        gD.selectedTicket = static_cast<s16>(sel);
        EXPECT_EQ(DropUnusableTickets(350, 0), -10);
        EXPECT_EQ(gD.selectedTicket, sel);
    }
}

TEST_F(CircuitTicketTest, FirstSpecialTicketHeld) {
    gD.specialTickets[3] = {};
    // Returns the lowest index among records 0 to 5 that have a nonzero home station, or -1 if
    // there is none. Record 6 is never looked at.
    EXPECT_EQ(FindFirstSpecialTicket(), -1);
    gD.specialTickets[5].homeStation = 7;
    EXPECT_EQ(FindFirstSpecialTicket(), 5);
    // A kind-12 ticket goes to index 1, which is lower than 5, so it becomes the first one found.
    BuyCircuitTicket(12, 43, 723, 5);
    EXPECT_EQ(FindFirstSpecialTicket(), 1);
    gD.specialTickets[6].homeStation = 8; // beyond the records looked at
    gD.specialTickets[1] = {};
    gD.specialTickets[5] = {};
    EXPECT_EQ(FindFirstSpecialTicket(), -1);
}

TEST(ExcursionTest, FactorsByDestinationsVisited) {
    BuildRideWorld();
    SetGameDate(7, 25, 2, 615);
    gD.tripDay = 3;
    // Each step adds a station whose excursion number is the step's count and visits it twice;
    // only the first visit counts. The national fare factor falls to 95 at 2 places, both factors
    // fall to 90 at 5, and the national factor falls to 80 at 10. Each of these steps adds one
    // journal line, and every other step adds none.
    const struct { int count, national, other; const char* journal; } steps[] = {
        {1, 100, 100, nullptr},
        {2, 95, 100, "【周遊指定地2カ所達成】以後、101km以上の国鉄運賃は1割引になります"},
        {3, 95, 100, nullptr},
        {4, 95, 100, nullptr},
        {5, 90, 90, "【周遊指定地5カ所達成】以後、国鉄運賃は1割引 その他運賃は1割引になります"},
        {6, 90, 90, nullptr},
        {7, 90, 90, nullptr},
        {8, 90, 90, nullptr},
        {9, 90, 90, nullptr},
        {10, 80, 90, "【周遊指定地10カ所達成】以後、国鉄運賃は2割引 その他運賃は1割引になります"},
        {11, 80, 90, nullptr},
    };
    for (const auto& s : steps) {
        const int station = 600 + s.count;
        PutStation(station, "").excursionNumber = static_cast<std::int16_t>(s.count);
        const int journalBefore = JournalCount();
        VisitExcursionDestination(static_cast<s16>(station));
        VisitExcursionDestination(static_cast<s16>(station)); // a second visit changes nothing
        EXPECT_EQ(gD.excursionCount, s.count);
        // The visited slot records the trip day, which is 3 here.
        EXPECT_EQ(gD.circuitPlaceVisited[s.count], 3);
        EXPECT_EQ(gD.nationalFareFactor, s.national) << s.count;
        EXPECT_EQ(gD.otherFareFactor, s.other) << s.count;
        if (s.journal != nullptr) {
            ASSERT_EQ(JournalCount(), journalBefore + 1);
            EXPECT_EQ(JournalText(JournalCount() - 1), std::string("07/25 10:15 ") + s.journal);
            EXPECT_EQ(gD.journal.colors[JournalCount() - 1], MakeColor(96, 16, 240));
        } else {
            EXPECT_EQ(JournalCount(), journalBefore) << s.count;
        }
    }
    // The place names come from the excursion numbers, since every station was added with an empty
    // name.
    EXPECT_EQ(TickerText(2), "10:15 周遊指定地(十勝川温泉)を訪れました");
    EXPECT_EQ(TickerText(1), "10:15 周遊指定地(厚岸道立自然公園)を訪れました");
}

TEST(ExcursionTest, NotificationAndNumbersOutsideTheTable) {
    BuildRideWorld();
    GoalType = AllLines;
    SetGameDate(7, 25, 2, 615);
    PutStation(601, "").excursionNumber = 26;
    VisitExcursionDestination(601);
    // With the AllLines goal, a visit also writes a notification into slot 5 with kind 10.
    EXPECT_STREQ(gD.notifications.text[5], "(周遊) 松前・矢越道立自然公園 到達");
    EXPECT_EQ(gD.notifications.kind[5], 10);
    // Excursion numbers 27, 28, 1000 and -1, and stations -5 and 5000, are all ignored, so the
    // count stays at 1.
    for (int bad : {27, 28, 1000, -1}) {
        PutStation(602, "").excursionNumber = static_cast<std::int16_t>(bad);
        VisitExcursionDestination(602);
    }
    VisitExcursionDestination(-5);
    VisitExcursionDestination(5000);
    EXPECT_EQ(gD.excursionCount, 1);
}

TEST(ExcursionTest, KofukuTicketUsedAtStation408) {
    BuildRideWorld();
    SetGameDate(7, 25, 2, 615);
    PutStation(408, "幸福");
    // At station 408 the ticket state moves only from 1 to 2, and a state of 0 stays 0.
    VisitExcursionDestination(408);
    EXPECT_EQ(gD.kofukuTicketState, 0);
    gD.kofukuTicketState = 1;
    VisitExcursionDestination(408);
    EXPECT_EQ(gD.kofukuTicketState, 2);
    EXPECT_EQ(TickerText(0), "10:15 幸福ゆき乗車券を持って幸福駅を利用しました");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(240, 16, 96));
}

} // namespace
