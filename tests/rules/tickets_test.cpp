// Opening route and charge tickets, fare recomputation and growing a path.
#include <vector>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "rules/settlement.h"
#include "rules/tickets.h"

namespace {

class TicketTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTicketWorld();
        SetMoney(100000);
    }
};

// Slots 2 and 4 are taken, so slot 1 is the lowest free one; its extension flag at mark 255 is set
// beforehand to show that opening clears it.
TEST_F(TicketTest, OpensTheLowestFreeSlot) {
    SetRoutePath(2, {{40, 0, 0}, {41, 101, 0}});
    SetRoutePath(4, {{40, 0, 0}, {41, 101, 0}});
    gD.pathMarks[1][255] = 1;
    EXPECT_EQ(SelectRouteTicket(42), 0);
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{42, 0, 0}}));
    EXPECT_EQ(gD.pathMarks[1][255], 0);
    // The start date packs month and day of the fixture's 23 July as 723.
    EXPECT_EQ(gD.startDate[1], 723);
    EXPECT_EQ(gD.validityDays[1], 1);
}

// With slots 1..4 in use, slot 4 (8.0 km, 200 yen) is settled, paid, reported on the
// ticker and reused.
TEST_F(TicketTest, FifthTicketSettlesSlotFour) {
    // Every slot holds 40 -> 41 -> 42, so the forced settlement of slot 4 costs 200 yen.
    for (int s = 1; s <= 4; ++s) SetRoutePath(s, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    gD.currentStation = 42;
    EXPECT_EQ(SelectRouteTicket(43), 0);
    EXPECT_EQ(gD.selectedTicket, 4);
    EXPECT_EQ(RoutePath(4), (std::vector<PathEntry>{{43, 0, 0}}));
    EXPECT_EQ(gD.money, 100000 - 200);
    EXPECT_STREQ(gD.ticker.texts[0], "10:00 多すぎるきっぷを強制精算しました(200円)");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(128, 0, 128));
    // Only slot 4 is settled and reused; slot 1 keeps its three entries.
    EXPECT_EQ(gD.pathLength[1], 3);
}

TEST_F(TicketTest, FerryTerminalsStartTheWatch) {
    // Terminal 302 records junction 301 with partner 302 and starts the watch; 301 records only
    // the junction; 40 records nothing.
    const struct { int station, junction, partner, active; } cases[] = {
        {302, 301, 302, 1}, {301, 301, 0, 0}, {40, 0, 0, 0}};
    for (const auto& c : cases) {
        // The world is rebuilt for each case so slot 1 is free again and every case opens slot 1.
        BuildTicketWorld();
        SelectRouteTicket(static_cast<s16>(c.station));
        EXPECT_EQ(gD.branchJunction[1], c.junction) << c.station;
        EXPECT_EQ(gD.branchPartner[1], c.partner) << c.station;
        EXPECT_EQ(gD.branchActive[1], c.active) << c.station;
    }
}

TEST_F(TicketTest, ChargeTicketOpensOnce) {
    // The ticket stores the train number without its sign: -402 becomes 402.
    gD.currentTrainNumber = -402;
    gD.rideClass = 1;
    EXPECT_EQ(SelectChargeTicket(40), 0);
    EXPECT_EQ(gD.chargePathLength, 1);
    EXPECT_EQ(gD.chargePathStations[0], 40);
    EXPECT_EQ(gD.chargePathSegments[0], 1);
    EXPECT_EQ(gD.chargeTrainNumber, 402);
    // A second open while one is in use returns -1 and keeps the first station 40.
    EXPECT_EQ(SelectChargeTicket(41), -1);
    EXPECT_EQ(gD.chargePathStations[0], 40);
}

// Slot 5 uses the second scale (6.0 km -> 220), slots 1..4 the national one (200).
TEST_F(TicketTest, RecomputesFareByScale) {
    // Slots 5 and 1 ride the same segment 501, so the fare difference comes only from the scale
    // each slot uses.
    SetRoutePath(5, {{40, 0, 0}, {41, 501, 0}});
    SetRoutePath(1, {{40, 0, 0}, {41, 501, 0}});
    RecomputeRouteTicketFare(5);
    RecomputeRouteTicketFare(1);
    EXPECT_EQ(gD.ticketFare[5], 220);
    EXPECT_EQ(gD.ticketFare[1], 200);
    // Shown distances are in tenths of a kilometre: 60 is 6.0 km.
    EXPECT_EQ(slotDistanceShown[5], 60);
    // A one-station path has no distance, so the stored fare 77 is left as it was; slot 9 is out
    // of range and returns 0.
    SetRoutePath(2, {{40, 0, 0}});
    gD.ticketFare[2] = 77;
    RecomputeRouteTicketFare(2);
    EXPECT_EQ(gD.ticketFare[2], 77);
    EXPECT_EQ(RecomputeRouteTicketFare(9), 0);
}

// Limited express 60.0 km, column 2: 1200; a class-3 ride leaves the charge alone.
TEST_F(TicketTest, RecomputesChargeOnlyForExpresses) {
    SetChargePath({{40, 0, 0}, {41, 110, 0}, {42, 111, 0}}, 1, 1);
    gD.rideClass = 1;
    RecomputeChargeTicketFare();
    EXPECT_EQ(gD.chargeFare, 1200);
    EXPECT_EQ(chargeDistanceShown, 600);
    // With ride class 3 the charge is not recomputed, so the planted 5 stays.
    gD.rideClass = 3;
    gD.chargeFare = 5;
    RecomputeChargeTicketFare();
    EXPECT_EQ(gD.chargeFare, 5);
}

// A full path is paid and goes on from its last station.
TEST_F(TicketTest, FullPathIsSettledBeforeItGrows) {
    std::vector<PathEntry> path = {{40, 0, 0}};
    // The path is filled to the usable length with alternating 41 and 40 legs, so the next
    // extension cannot fit.
    for (int i = 1; i < kRoutePathUsable; ++i) path.push_back({i % 2 ? 41 : 40, 101, 0});
    SetRoutePath(1, path, 5);
    gD.currentStation = 41;
    EXPECT_EQ(ExtendRouteTicket(1, 42, 102, 0), 0);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{40, 0, 0}, {42, 102, 0}}));  // entry 254 is 40
    EXPECT_LT(gD.money, 100000);
    // Slot 0 is the scratch slot and is refused like an unused slot.
    EXPECT_EQ(ExtendRouteTicket(0, 42, 102, 0), -1);
    EXPECT_EQ(ExtendRouteTicket(3, 42, 102, 0), -1);  // not in use
}

TEST_F(TicketTest, FullChargePathIsSettledBeforeItGrows) {
    std::vector<PathEntry> path = {{40, 0, 0}};
    for (int i = 1; i < kChargePathMax; ++i) path.push_back({i % 2 ? 41 : 40, 101, 0});
    SetChargePath(path, 1, 1);
    EXPECT_EQ(ExtendChargeTicket(42, 102), 0);
    EXPECT_EQ(gD.chargePathLength, 2);
    EXPECT_EQ(gD.chargePathStations[0], 41);  // entry 127
    EXPECT_EQ(gD.chargePathSegments[0], 1);
    // The seat class of the settled charge ticket carries over to the one that goes on.
    EXPECT_EQ(gD.chargeSeatClass, 1);
    EXPECT_LT(gD.money, 100000);
}

// Numbers from a damaged record are kept inside the tables.
TEST_F(TicketTest, DamagedNumbersStayInBounds) {
    // Entry 2 has a negative station and segment and entry 3 numbers far past the tables; neither
    // adds distance.
    SetRoutePath(1, {{40, 0, 0}, {-5, -7, 0}, {30000, 32000, 0}, {41, 101, 0}});
    gD.pathLength[1] = 4;
    gD.currentStation = 41;
    EXPECT_EQ(SettleRouteTicket(1, 0), 200);  // only segment 101 counts: 3.5 km
    // An absurd length is not used to index the path; settling leaves the slot empty with length
    // 0, and the charge path likewise.
    gD.pathLength[2] = 100000;
    gD.currentStation = 0;
    SettleRouteTicket(2, 0);
    EXPECT_EQ(gD.pathLength[2], 0);
    gD.chargePathLength = 5000;
    SettleChargeTickets(0);
    EXPECT_EQ(gD.chargePathLength, 0);
}

}  // namespace
