// Passing the gates in and out with route, subway and circuit tickets on the ride
// fixture's network (ride_fixture.h).
#include "rules/gates.h"

#include <gtest/gtest.h>

#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "rules/rides.h"

namespace {

class GateTest : public ::testing::Test {
protected:
    // The ride world from BuildRideWorld gets named stops on top. Stops 41 and 42 get
    // municipalities 5 and 6, which the visit checks read.
    void SetUp() override {
        BuildRideWorld();
        SetMoney(50000);
        PutStation(1, "函館桟橋");
        PutStation(277, "甲");
        PutStation(419, "乙");
        PutStation(41, "新川").municipality = 5;
        PutStation(42, "新琴似").municipality = 6;
    }
    // EnterGate reads the stop and the planned segment from gD, so both are set first.
    void Enter(int station, int plannedSegment) {
        gD.currentStation = static_cast<s16>(station);
        gD.plannedSegment = static_cast<s16>(plannedSegment);
        EnterGate();
    }
    // StartRide reads the current and next stop from gD too; afterwards the current stop moves to
    // the destination, so the next gate call happens there.
    void Ride(int from, int to, int segment) {
        gD.currentStation = static_cast<s16>(from);
        gD.nextStation = static_cast<s16>(to);
        StartRide(static_cast<s16>(from), static_cast<s16>(to), static_cast<s16>(segment));
        gD.currentStation = static_cast<s16>(to);
    }
};

TEST_F(GateTest, RouteTicketContinuesThroughAnExitAndAnEntry) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}});
    gD.selectedTicket = 1;
    gD.gateState = 1;
    // The exit on segment 101 keeps ticket 1 without settling it. It records 11 for stop 41 and
    // the date code 723 for municipality 5.
    ExitGate(41, 101, 0);
    EXPECT_TRUE(ProgramLogHas("● (出場) 41 101 0"));
    EXPECT_EQ(gD.gateState, 0);
    EXPECT_EQ(gD.gotOff[41], 11);
    EXPECT_EQ(gD.municipalityVisit[GetOnOrOff][5], 723); // got off in municipality 5
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(gD.money, 50000);

    // Entering again at 41 continues ticket 1. The ride appends the leg to 42 and marks the entry
    // at 41, and the fare grows to 200 with nothing charged yet.
    Enter(41, 102);
    EXPECT_TRUE(ProgramLogHas("● (入場) 乗車券継続 続きC 1 1"));
    EXPECT_EQ(gD.gateState, 1);
    EXPECT_EQ(gD.pendingVisitStation, -1); // got off here before: no pending visit
    Ride(41, 42, 102);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{40, 0, 0}, {41, 101, 1}, {42, 102, 0}}));
    EXPECT_EQ(gD.ticketFare[1], 200);
    EXPECT_EQ(gD.money, 50000);
}

TEST_F(GateTest, AnUnselectedTicketEndingHereIsChosenAtEntry) {
    // Ticket 3 is not selected, but its path ends at 41, so entering there picks it.
    SetRoutePath(3, {{40, 0, 0}, {41, 101, 1}});
    Enter(41, 102);
    EXPECT_EQ(gD.selectedTicket, 3);
    EXPECT_TRUE(ProgramLogHas("● (入場) 乗車券自動選択 続きA 3 3"));
}

TEST_F(GateTest, ExitOnNationalSegmentsBreaksTheJourney) {
    // 601..670 are the national railway's too, on the way out as on the way in; the
    // railway ferry 211 leaves the ticket unbroken.
    const struct { int segment, noBreak, mark; unsigned lastExit; } cases[] = {
        {101, 0, 1, 0}, {330, 0, 1, 0}, {601, 0, 1, 0}, {670, 0, 1, 0}, {101, 1, 0, 41}, {211, 0, 0, 0},
    };
    // Each case rebuilds ticket 1's path and gate state, since every exit marks the path and
    // resets the state.
    for (const auto& c : cases) {
        SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}});
        gD.selectedTicket = 1;
        gD.gateState = 1;
        gD.lastExitStation = 0;
        ExitGate(41, static_cast<s16>(c.segment), static_cast<s16>(c.noBreak));
        EXPECT_EQ(gD.pathMarks[1][1], c.mark) << c.segment;
        EXPECT_EQ(gD.lastExitStation, c.lastExit) << c.segment;
        EXPECT_EQ(gD.gateState, 0) << c.segment;
    }
}

TEST_F(GateTest, ExitAtAStationWhereTicketsAreAlwaysSettled) {
    // Junction type 8 at 42 makes every exit there settle. The 200 yen is paid and counted as
    // expense, the ticket and its path are dropped, and one journal line is written.
    PutStation(42, "新琴似").junctionType = 8;
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    gD.selectedTicket = 1;
    gD.gateState = 1;
    ExitGate(42, 102, 0);
    EXPECT_EQ(gD.money, 49800);
    EXPECT_EQ(gD.expenseTotal, 200);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.pathLength[1], 0);
    ASSERT_EQ(JournalCount(), 1);
    EXPECT_EQ(JournalText(0), "07/23 10:00 乗車券精算　桑園 から 新琴似 ゆき　　  200 円 (8.0km) ");
}

TEST_F(GateTest, ExpiredRouteTicketIsSettledAtTheExit) {
    SetRoutePath(2, {{40, 0, 0}, {41, 101, 0}});
    // A start of 721 leaves ticket 2 expired at the game date 723, so the exit settles it and
    // drops the path.
    gD.startDate[2] = 721;
    gD.selectedTicket = 2;
    gD.gateState = 1;
    ExitGate(41, 101, 0);
    EXPECT_EQ(gD.money, 49800);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.pathLength[2], 0);
    EXPECT_TRUE(ProgramLogHas("● (出場) 乗車券期限切れ 721 1 2"));
}

TEST_F(GateTest, ExpiredCircuitTicketIsDroppedAtTheExit) {
    // Each ticket's own journal text; only ticket 13 carries the coupon counters.
    const struct { int kind, start, days; const char* text; int coupons; } cases[] = {
        {11, 719, 3, "07/23 10:00 ☆ 「北海道ワイド周遊券」は期限切れのため無効(07/19から3日間有効)", 2},
        {12, 701, 20, "07/23 10:00 ☆ 「道南ワイド周遊券」は期限切れのため無効(07/01から20日間有効)", 2},
        {13, 620, 7, "07/23 10:00 ☆ 「道南回遊券」は期限切れのため無効(06/20から7日間有効)", 0},
        {14, 719, 3, "07/23 10:00 ☆ 「道東回遊券」は期限切れのため無効(07/19から3日間有効)", 2},
    };
    for (const auto& c : cases) {
        // SetUp runs again, so each ticket kind starts from a fresh world with an empty journal.
        SetUp();
        // Kinds 11 to 14 land in record kind - 11; the exit at 360 clears that record and writes
        // the kind's own journal line in the same colour.
        BuyCircuitTicket(c.kind, 43, c.start, c.days);
        gD.pairCouponCount = 2;
        gD.segmentCouponCount = 2;
        gD.selectedTicket = static_cast<s16>(c.kind);
        gD.gateState = 1;
        ExitGate(360, 174, 0);
        EXPECT_EQ(gD.selectedTicket, 0) << c.kind;
        EXPECT_EQ(gD.specialTickets[c.kind - 11].homeStation, 0) << c.kind;
        EXPECT_EQ(gD.pairCouponCount, c.coupons) << c.kind;
        EXPECT_EQ(gD.segmentCouponCount, c.coupons) << c.kind;
        ASSERT_EQ(JournalCount(), 1) << c.kind;
        EXPECT_EQ(JournalText(0), c.text);
        EXPECT_EQ(gD.journal.colors[0], MakeColor(64, 8, 64));
    }
    // The last valid day (19 + 5 - 1 = 23 July) keeps the ticket.
    SetUp();
    BuyCircuitTicket(14, 43, 719, 5);
    gD.selectedTicket = 14;
    gD.gateState = 1;
    ExitGate(360, 174, 0);
    EXPECT_EQ(gD.selectedTicket, 14);
    EXPECT_EQ(gD.specialTickets[3].homeStation, 43);
    EXPECT_EQ(JournalCount(), 0);
}

TEST_F(GateTest, ExitSettlesTheChargeTicket) {
    SetChargePath({{40, 0, 0}, {41, 101, 0}}, 1, 0);
    gD.gateState = 1;
    gD.airportTripState = 2;
    ExitGate(41, 101, 0);
    // Settling the charge path takes 1200 yen; the same exit also resets the airport trip state.
    EXPECT_EQ(gD.money, 48800);
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(gD.airportTripState, 0);
}

TEST_F(GateTest, EquivalentStationsContinueTheTicket) {
    // The pier pair 1 / 851: the new entry is unmarked.
    SetRoutePath(1, {{41, 0, 0}, {1, 102, 0}});
    gD.continueAllowed[1] = 1;
    gD.selectedTicket = 1;
    Enter(851, 130);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{41, 0, 0}, {1, 102, 0}, {851, 349, 0}}));
    // The continuation uses up continueAllowed, which is back to 0 afterwards.
    EXPECT_EQ(gD.continueAllowed[1], 0);
    EXPECT_TRUE(ProgramLogHas("● (入場) 乗車券継続 続きD 1 1"));

    // Another pair, chosen automatically; the new entry is marked.
    SetRoutePath(3, {{40, 0, 0}, {277, 102, 0}});
    gD.continueAllowed[3] = 1;
    gD.selectedTicket = 0;
    // Ticket 3's path ends at 277, and entering at 419 continues it through the pair, picking it
    // automatically.
    Enter(419, 102);
    EXPECT_EQ(gD.selectedTicket, 3);
    EXPECT_EQ(RoutePath(3).back(), (PathEntry{419, 349, 1}));
    EXPECT_TRUE(ProgramLogHas("● (入場) 乗車券自動選択 続きB 3 3"));

    // Not allowed to continue: entering elsewhere leaves the ticket unselected.
    SetRoutePath(2, {{40, 0, 0}, {277, 102, 0}});
    gD.selectedTicket = 2;
    Enter(419, 102);
    EXPECT_EQ(gD.selectedTicket, 0);
    // Only the selection is dropped; ticket 2's path keeps both entries.
    EXPECT_EQ(gD.pathLength[2], 2);
}

TEST_F(GateTest, ContinuingOntoTheStartClosesALoopAndSettles) {
    SetRoutePath(1, {{419, 0, 0}, {42, 102, 0}, {277, 107, 0}});
    gD.continueAllowed[1] = 1;
    gD.selectedTicket = 1;
    // Entering at 419, where ticket 1's path began, closes a loop. The 34.5 km are settled at 700
    // yen, the ticket and its path are cleared, and the entry goes on with no ticket.
    Enter(419, 102);
    EXPECT_EQ(gD.money, 50000 - 700); // 34.5 km
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_TRUE(ProgramLogHas("● (入場) 選択中乗車券のループ検出により精算の上無札入場 1 0"));
}

TEST_F(GateTest, EnteringAndLeavingWithoutRidingIsNoVisit) {
    Enter(42, 102);
    // Entry at 42 leaves a pending visit; leaving without a ride clears it and counts nothing.
    EXPECT_EQ(gD.pendingVisitStation, 42);
    ExitGate(42, 102, 0);
    EXPECT_EQ(gD.gotOff[42], 0);
    EXPECT_EQ(gD.pendingVisitStation, -1);
    EXPECT_EQ(gD.municipalityVisit[GetOnOrOff][6], 0);
}

TEST_F(GateTest, PendingVisitCountsWhenTheRideStarts) {
    Enter(42, 107);
    Ride(42, 43, 107);
    // The visit pending at 42 becomes a got-off count and a visit for municipality 6 once the ride
    // starts.
    EXPECT_EQ(gD.gotOff[42], 11);
    EXPECT_EQ(gD.pendingVisitStation, -1);
    EXPECT_EQ(gD.municipalityVisit[GetOnOrOff][6], 723);
}

TEST_F(GateTest, EighteenDayTicketAtTheGate) {
    gD.selectedTicket = 18;
    gD.eighteenDayTicket.couponsHeld = 5;
    gD.eighteenDayTicket.couponStart = 723;
    gD.eighteenDayTicket.couponKind = 1;
    Enter(40, 101);
    // A coupon started on the current date 723 keeps ticket 18 at entry and sets the use state to
    // 5; one from 722 drops the selection.
    EXPECT_EQ(gD.selectedTicket, 18);
    EXPECT_EQ(gD.ticketUseState, 5);
    gD.eighteenDayTicket.couponStart = 722; // yesterday's coupon
    Enter(40, 101);
    EXPECT_EQ(gD.selectedTicket, 0);
}

TEST_F(GateTest, SubwayRideKeepsTheCircuitTicketAside) {
    BuyCircuitTicket(14, 43, 723, 3);
    gD.selectedTicket = 14;
    Enter(40, 501);
    // An entry on subway segment 501 sets gate state 2 and puts circuit ticket 14 aside. The ride
    // then selects ticket 5, and the exit pays its 220, brings 14 back and resets the gate state.
    EXPECT_EQ(gD.gateState, 2);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.subwaySavedTicket, 14);
    Ride(40, 41, 501);
    EXPECT_EQ(gD.selectedTicket, 5);
    EXPECT_EQ(RoutePath(5), (std::vector<PathEntry>{{40, 0, 0}, {41, 501, 0}}));
    EXPECT_EQ(gD.ticketFare[5], 220); // 6.0 km on the second scale
    ExitGate(41, 501, 0);
    EXPECT_EQ(gD.money, 49780);
    EXPECT_EQ(gD.selectedTicket, 14);
    EXPECT_EQ(gD.gateState, 0);
    EXPECT_EQ(gD.gotOff[41], 1);
    EXPECT_TRUE(ProgramLogHas("● (出場) 札幌地下鉄 0 0 5"));
}

// The subway exit gives back a circuit ticket or the 18-day ticket set aside at its
// entry; any other set-aside word (a damaged save holds what it likes) gives back no
// ticket, so that the ticket in use stays one the program has a name for.
TEST_F(GateTest, SubwayExitGivesBackOnlyATicketTheGatesSetAside) {
    const struct {
        s16 setAside;
        s16 inUse;
    } cases[] = {{11, 11}, {14, 14}, {18, 18}, {15, 0}, {16, 0}, {17, 0}, {9, 0}, {5, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // Path 5, the gate state and the selection are set again in each case, since every exit
        // changes them.
        SetRoutePath(5, {{40, 0, 0}, {41, 501, 0}});
        gD.gateState = ThroughSubwayGates;
        gD.selectedTicket = SubwayTicket;
        gD.subwaySavedTicket = c.setAside;
        ExitGate(41, 501, 0);
        EXPECT_EQ(gD.selectedTicket, c.inUse) << c.setAside;
        EXPECT_EQ(gD.gateState, NotThroughGates) << c.setAside;
    }
}

TEST_F(GateTest, SubwayTicketContinuesFromItsLastStation) {
    SetRoutePath(5, {{40, 0, 0}, {41, 501, 0}});
    gD.selectedTicket = 5;
    // Entering at 41, the last stop of ticket 5's path, continues it; entering at 40, where the
    // path began, does not.
    Enter(41, 501);
    EXPECT_EQ(gD.selectedTicket, 5);
    EXPECT_TRUE(ProgramLogHas("● (入場) 札幌地下鉄 乗車券継続 続きC 5 5"));
    Enter(40, 501);
    EXPECT_EQ(gD.selectedTicket, 0);
}

TEST_F(GateTest, BusStopGates) {
    // A station counts its visit on entry. Bus stop 820 has never been got off at, so its visit
    // stays pending; with the pending mark cleared, the exit records one got-off.
    Enter(43, 400); // a station: the visit counts at once
    EXPECT_EQ(gD.pendingVisitStation, -1);
    EXPECT_EQ(gD.gateState, 0);
    Enter(820, 400); // a bus stop never got off at: pending
    EXPECT_EQ(gD.pendingVisitStation, 820);
    gD.pendingVisitStation = -1;
    ExitGate(820, 400, 0);
    EXPECT_EQ(gD.gotOff[820], 1);
}

TEST_F(GateTest, DamagedNumbersStayInsideTheTables) {
    // Selection numbers with no ticket of their own read as none at entry, and the exits made with
    // them must return without reading outside the tables.
    for (int sel : {6, 9, 15, 17, 99, -4}) {
        gD.selectedTicket = static_cast<s16>(sel);
        Enter(41, 102);
        EXPECT_EQ(gD.selectedTicket, 0) << sel;
        gD.selectedTicket = static_cast<s16>(sel);
        gD.gateState = 1;
        ExitGate(41, 101, 0);
    }
    for (int place : {-7, 1200, 30000}) {
        // Out-of-range stops are entered on a national, a subway and a bus segment and then
        // exited; the test passes if every call returns.
        Enter(place, 102);
        Enter(place, 501);
        Enter(place, 400);
        gD.gateState = 1;
        ExitGate(static_cast<s16>(place), 101, 0);
        gD.gateState = 1;
        ExitGate(static_cast<s16>(place), 400, 0);
    }
    SetRoutePath(1, {{40, 0, 0}});
    // A path length of 9000 lies far beyond the table, and entering with it must also return.
    gD.pathLength[1] = 9000; // a damaged length
    gD.selectedTicket = 1;
    Enter(41, 102);
    SUCCEED();
}

} // namespace
