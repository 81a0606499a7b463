// Ride start and alighting on a national line, a private line, the ferry and a bus
// of the ride fixture (ride_fixture.h): money, tickets, progress and journal lines
// after each step.
#include "rules/rides.h"

#include <gtest/gtest.h>

#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "rules/gates.h"
#include "rules/money.h"

namespace {

// Each test starts from BuildRideWorld with 50000 money, the all-lines goal and the tens-digit
// line mode; loops that need a fresh world call SetUp again themselves.
class RideTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildRideWorld();
        SetMoney(50000);
        GoalType = AllLines;
        gD.lineGoalMode = LineGoalTensDigit;
    }
    // Sets the current and next station as a departure would, starts the ride, then moves the
    // traveller on so the next step starts at the destination.
    void Ride(int from, int to, int segment) {
        gD.currentStation = static_cast<s16>(from);
        gD.nextStation = static_cast<s16>(to);
        StartRide(static_cast<s16>(from), static_cast<s16>(to), static_cast<s16>(segment));
        gD.currentStation = static_cast<s16>(to);
    }
    // Ride class 0 goes with the local train 120 here, and 1 or 2 with expresses.
    void Board(int trainRecord, int trainNumber, int rideClass) {
        gD.currentTrain = static_cast<s16>(trainRecord);
        gD.currentTrainNumber = static_cast<s16>(trainNumber);
        gD.rideClass = static_cast<s16>(rideClass);
    }
};

TEST_F(RideTest, NationalLineLocalThenTwoExpresses) {
    Board(5, 120, 0);
    Ride(40, 41, 101);
    EXPECT_TRUE(ProgramLogHas("● (走行開始) 40→41(101) 0"));
    EXPECT_EQ(gD.segmentProgress[101], 12);
    // Segment 101 is 3.5 km, kept as 35 tenths, and is added to the total and to each of the four
    // mode lengths.
    EXPECT_EQ(gD.totalDistance, 35);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(gD.riddenLengthByMode[m], 35) << m;
    EXPECT_EQ(gD.visited[40], 1);
    EXPECT_EQ(gD.visited[41], 1);
    EXPECT_STREQ(gD.notifications.text[5], "桑園－新川間に乗車しました");
    EXPECT_EQ(gD.notifications.value[5], 35);
    // A route ticket opens in slot 1 for 40-41: one day, 200 yen, no charge path and nothing paid
    // yet.
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{40, 0, 0}, {41, 101, 0}}));
    EXPECT_EQ(gD.validityDays[1], 1);
    EXPECT_EQ(gD.ticketFare[1], 200);
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(gD.money, 50000);

    // An express: the charge ticket opens at 41 and runs on.
    Board(7, 2001, 1);
    DepartFromExpressStop();
    Ride(41, 42, 102);
    EXPECT_EQ(RoutePath(1).size(), 3u);
    EXPECT_EQ(gD.chargePathLength, 2);
    EXPECT_EQ(gD.chargePathStations[0], 41);
    EXPECT_EQ(gD.chargeTrain, 7);
    EXPECT_EQ(gD.chargeFare, 1200);
    // Alighting from the express leaves the charge ticket waiting for the next train instead of
    // settling it.
    Alight();
    EXPECT_EQ(gD.chargeAwaitingTrain, 1);
    EXPECT_TRUE(ProgramLogHas("★ (下車) 優等列車を下車"));

    // Another express: the first charge ticket is settled before the new one opens.
    Board(9, 2003, 1);
    // A different express (record 9) settles the 1200-yen charge for 41-42 (4.5 km) and opens a
    // new one at 42, while the route ticket runs on to four stations.
    Ride(42, 43, 107);
    EXPECT_EQ(gD.money, 48800);
    ASSERT_EQ(JournalCount(), 1);
    EXPECT_EQ(JournalText(0), "07/23 10:00 料金券精算（自由席特急券）　新川 → 新琴似     1200 円 (4.5km)");
    EXPECT_EQ(gD.chargePathStations[0], 42);
    EXPECT_EQ(gD.chargePathLength, 2);
    EXPECT_EQ(gD.ticketFare[1], 700); // 38.0 km
    EXPECT_EQ(gD.pathLength[1], 4);
}

TEST_F(RideTest, FollowingTrainKeepsTheChargeTicket) {
    // After the express (train record 7) the traveller boards train 8; the charge
    // ticket runs on when train 7 is the same train or among the trains that share
    // train 8's way (followingTrains 1..5); otherwise 1200 yen are paid at once.
    const struct { int board; int following[6]; int chargeLength, money; } cases[] = {
        {7, {-1, 0, 0, 0, 0, 0}, 3, 50000},  {8, {8, 7, 0, 0, 0, 0}, 3, 50000},
        {8, {8, 0, 0, 0, 0, 7}, 3, 50000},   {8, {7, 0, 0, 0, 0, 0}, 2, 48800},
        {8, {-1, 8, 9, 0, 0, 0}, 2, 48800},
    };
    // Each case rebuilds the world, rides the express 41-42 and alights, then sets followingTrains
    // before boarding.
    for (const auto& c : cases) {
        SetUp();
        Board(7, 2001, 1);
        DepartFromExpressStop();
        Ride(41, 42, 102);
        Alight();
        for (int i = 0; i < 6; ++i) gD.followingTrains[i] = static_cast<s16>(c.following[i]);
        Board(c.board, 2005, 1);
        Ride(42, 43, 107);
        // Length 3 means the ticket ran on; length 2 means 1200 was paid and a new ticket opened
        // at 42. A 7 at index 0 alone doesn't count, as the fourth case shows.
        EXPECT_EQ(gD.chargeAwaitingTrain, 0) << c.board << " " << c.following[1];
        EXPECT_EQ(gD.chargePathLength, c.chargeLength) << c.board << " " << c.following[1];
        EXPECT_EQ(gD.chargeTrain, c.board);
        EXPECT_EQ(gD.money, c.money) << c.board << " " << c.following[1];
    }
}

TEST_F(RideTest, LocalTrainEndsTheChargeTicket) {
    Board(7, 2001, 1);
    DepartFromExpressStop();
    Ride(41, 42, 102);
    Board(5, 120, 0);
    // Leaving on a local ends the charge ticket: 1200 is paid and the charge path is emptied.
    DepartFromLocalStop();
    Ride(42, 43, 107);
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(gD.money, 48800);
}

TEST_F(RideTest, SegmentProgressByModeStopAndDaylight) {
    // boardingWait 1 stands for the local flag and 2 otherwise. Under TensDigit from 0, express
    // gives 11 and local 12; from 1 at minute 1320, local gives 2 and express leaves 1.
    // ExactlyTwelve gives 12 or 1, AnyRide gives 2, and 12 stays 12.
    const struct { int mode, initial, minute; bool local; int expected; } cases[] = {
        {LineGoalTensDigit, 0, 600, false, 11},   {LineGoalTensDigit, 0, 600, true, 12},
        {LineGoalTensDigit, 1, 1320, true, 2},    {LineGoalTensDigit, 1, 1320, false, 1},
        {LineGoalExactlyTwelve, 0, 600, true, 12}, {LineGoalExactlyTwelve, 0, 600, false, 1},
        {LineGoalAnyRide, 0, 600, true, 2},       {LineGoalTensDigit, 12, 600, true, 12},
    };
    for (const auto& c : cases) {
        SetUp();
        gD.lineGoalMode = static_cast<s16>(c.mode);
        gD.segmentProgress[101] = static_cast<s16>(c.initial);
        SetGameDate(7, 23, 0, c.minute);
        gD.boardingWait = static_cast<s16>(c.local ? 1 : 2);
        Ride(40, 41, 101);
        EXPECT_EQ(gD.segmentProgress[101], c.expected) << c.mode << " " << c.initial << " " << c.minute;
    }
}

TEST_F(RideTest, PrivateLineCountsByClassAndLeavesTicketsAlone) {
    SetRoutePath(1, {{40, 0, 0}, {43, 107, 0}});
    gD.selectedTicket = 1;
    // Private segment 531 adds 8.0 km to class lengths 4 and 5 and to the total, leaves the mode
    // lengths and route ticket as they were, and charges nothing.
    Ride(43, 45, 531);
    EXPECT_EQ(gD.segmentProgress[531], 12);
    EXPECT_EQ(gD.riddenLengthByClass[4], 80);
    EXPECT_EQ(gD.riddenLengthByClass[5], 80);
    EXPECT_EQ(gD.riddenLengthByMode[0], 0);
    EXPECT_EQ(gD.totalDistance, 80);
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(gD.pathLength[1], 2);
    EXPECT_EQ(gD.money, 50000);
}

TEST_F(RideTest, FerrySettlesEveryRouteTicketAndTheChargeTicket) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}});
    SetRoutePath(2, {{42, 0, 0}, {43, 107, 0}});
    SetChargePath({{40, 0, 0}, {41, 101, 0}}, 1, 0);
    gD.selectedTicket = 2;
    // Ferry segment 283 settles ticket 1 (200), ticket 2 (700) and the charge path (1200), empties
    // all three and deselects the ticket; 40.0 km and progress 2 are credited.
    Ride(302, 303, 283);
    EXPECT_EQ(gD.money, 50000 - 200 - 700 - 1200);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_EQ(gD.pathLength[2], 0);
    EXPECT_EQ(gD.chargePathLength, 0);
    ASSERT_EQ(JournalCount(), 3);
    EXPECT_EQ(JournalText(1), "07/23 10:00 乗車券精算　新琴似 から 太平 ゆき　　  700 円 (30.0km) ");
    EXPECT_EQ(gD.segmentProgress[283], 2);
    EXPECT_EQ(gD.totalDistance, 400);
}

TEST_F(RideTest, BusRideAndItsStop) {
    SetRoutePath(1, {{40, 0, 0}, {43, 107, 0}});
    gD.selectedTicket = 1;
    gD.currentStation = 43;
    gD.plannedSegment = 400;
    // With segment 400 planned, the bus leg leaves the route ticket selected and charges nothing;
    // ExitGate at 820 then marks the stop got off and visited.
    EnterGate();
    Ride(43, 820, 400);
    EXPECT_EQ(gD.segmentProgress[400], 2);
    EXPECT_EQ(gD.totalDistance, 50);
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(gD.money, 50000);
    ExitGate(820, 400, 0);
    EXPECT_EQ(gD.gotOff[820], 1);
    EXPECT_EQ(gD.visited[820], 1);
}

TEST_F(RideTest, CircuitTicketWithinAndBeyondItsArea) {
    SetGameDate(7, 23, 0, 600);
    BuyCircuitTicket(14, 43, 723, 3);
    // 50000 less the 9000 posted gives the 41000 checked after each exit, so neither leg costs
    // more.
    PostMoney(0, 9000);
    gD.selectedTicket = 14;
    gD.currentStation = 43;
    gD.plannedSegment = 171;
    EnterGate();
    // Entering within the area marks the outbound point at 43 and sets use state 11; the mark
    // follows each ride, to 350 after the first.
    EXPECT_EQ(gD.specialTickets[3].outboundMark, 43);
    EXPECT_EQ(gD.ticketUseState, 11);
    Ride(43, 350, 171);
    EXPECT_EQ(gD.specialTickets[3].outboundMark, 350);
    Ride(350, 351, 172);
    Ride(351, 355, 173);
    Ride(355, 360, 174);
    EXPECT_EQ(gD.selectedTicket, 14);
    EXPECT_EQ(gD.pathLength[1], 0);
    ExitGate(360, 174, 0);
    EXPECT_EQ(gD.money, 41000);

    gD.plannedSegment = 176;
    EnterGate();
    // Heading for 176 clears the mark and sets state 12. The ride to 376 leaves the area and the
    // route, so the circuit ticket is deselected and a 200-yen ticket for 360-376 opens in slot 1.
    EXPECT_EQ(gD.specialTickets[3].outboundMark, -1);
    EXPECT_EQ(gD.ticketUseState, 12);
    Ride(360, 376, 176); // out of the area, off the route
    EXPECT_EQ(TickerText(0), "10:00 きっぷの選択を解除しました(経路外)");
    EXPECT_EQ(gD.specialTickets[3].homeStation, 43);
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{360, 0, 0}, {376, 176, 0}}));
    EXPECT_EQ(gD.ticketFare[1], 200);
    ExitGate(376, 176, 0);
    EXPECT_EQ(gD.money, 41000);
}

TEST_F(RideTest, EighteenDayTicketIsSetAsideForAnExpress) {
    gD.selectedTicket = 18;
    gD.ticketUseState = 1;
    gD.eighteenDayTicket.couponsHeld = 5;
    gD.eighteenDayTicket.couponStart = 723;
    // Five coupons from 7/23; the local ride uses them and opens no route ticket.
    gD.eighteenDayTicket.couponKind = -1;
    Board(5, 120, 0);
    Ride(40, 41, 101);
    EXPECT_EQ(gD.selectedTicket, 18);
    EXPECT_EQ(gD.pathLength[1], 0);

    Board(7, 2001, 2);
    DepartFromExpressStop();
    Ride(41, 42, 102);
    // The express suspends the 18-day ticket: use state 0, and a route ticket from 41 plus a
    // charge path take its place.
    EXPECT_EQ(gD.eighteenDaySuspended, 1);
    EXPECT_EQ(gD.ticketUseState, 0);
    EXPECT_EQ(gD.selectedTicket, 1);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{41, 0, 0}, {42, 102, 0}}));
    EXPECT_EQ(gD.chargePathLength, 2);

    Board(5, 120, 0);
    DepartFromLocalStop();
    Ride(42, 43, 107); // the express charge is paid and the 18-day ticket comes back
    EXPECT_EQ(gD.selectedTicket, 18);
    EXPECT_EQ(gD.ticketUseState, 1);
    EXPECT_EQ(gD.eighteenDaySuspended, 0);
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{41, 0, 0}, {42, 102, 0}}));
    EXPECT_LT(gD.money, 50000);
}

TEST_F(RideTest, StraightBackFromANonBranchStationSettles) {
    Ride(40, 41, 101);
    // Riding back over 101 from 41, which is not a branch station, settles 40-41 for 200 yen and
    // starts a new ticket at 41 with no branch data.
    Ride(41, 40, 101);
    EXPECT_EQ(gD.money, 49800);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{41, 0, 0}, {40, 101, 0}}));
    EXPECT_EQ(gD.branchJunction[1], 0);
    EXPECT_EQ(gD.branchPartner[1], 0);
}

TEST_F(RideTest, PierCrossingExtendsThePathAndTheValidity) {
    PutStation(1, "函館桟橋");
    SetRoutePath(1, {{41, 0, 0}, {1, 102, 0}});
    gD.continueAllowed[1] = 1;
    gD.selectedTicket = 1;
    // With continueAllowed set, 851-852 is appended after a crossing entry (segment 349, flag 1),
    // and the permission is cleared.
    Ride(851, 852, 130);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{41, 0, 0}, {1, 102, 0}, {851, 349, 1}, {852, 130, 0}}));
    EXPECT_EQ(gD.validityDays[1], 2); // 44.5 km: one day, and one for the crossing
    EXPECT_EQ(gD.continueAllowed[1], 0);
}

TEST_F(RideTest, LoopCounterRunsTheShortcut) {
    PutStation(22, "");
    PutSegment(120, 14, 22, 1, 50);
    SetRoutePath(1, {{7, 0, 0}, {8, 103, 0}, {9, 104, 0}, {10, 105, 0}, {14, 106, 0}});
    // With a loop counter of 3, the ride replaces stations 9 and 10 with segment 341 from 8 to 14
    // and sets the counter to -99.
    gD.loopCounters[1][0] = 3;
    gD.selectedTicket = 1;
    Ride(14, 22, 120);
    EXPECT_EQ(gD.loopCounters[1][0], -99);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{7, 0, 0}, {8, 103, 0}, {14, 341, 0}, {22, 120, 0}}));
}

TEST_F(RideTest, RailwayFerryAddsOneDayOnce) {
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}});
    gD.selectedTicket = 1;
    PutSegment(211, 41, 1, 1, 1130);
    // The first ride over 211 adds one day and allows continuing; the second adds no further day.
    Ride(41, 1, 211);
    EXPECT_EQ(gD.validityDays[1], 2);
    EXPECT_EQ(gD.continueAllowed[1], 1);
    EXPECT_EQ(gD.pathLength[1], 2); // the ferry itself is not on the route ticket
    Ride(41, 1, 211);
    EXPECT_EQ(gD.validityDays[1], 2);
}

TEST_F(RideTest, AirportRoundTripStates) {
    // Legs on a private line, so that only the round-trip word moves.
    const struct { int state, train, from, expected; } cases[] = {
        {0, 10003, 205, 1}, {0, 15002, 209, 1}, {3, 10003, 205, 1}, {0, 15002, 205, 0},
        {1, 10003, 241, 2}, {1, 15002, 241, 2}, {1, 2001, 241, 0},  {0, 10003, 241, 0},
        {2, 15003, 57, 3},  {2, 10002, 57, 3},  {2, 2001, 57, 2},   {2, 10003, 241, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        gD.airportTripState = static_cast<s16>(c.state);
        Board(7, c.train, 1);
        Ride(c.from, 45, 531);
        EXPECT_EQ(gD.airportTripState, c.expected) << c.state << " " << c.train << " " << c.from;
    }
}

TEST_F(RideTest, ExpressChargePathOnTheAirportBranch) {
    PutStation(57, "札幌");
    PutStation(59, "白石");
    PutStation(241, "南千歳");
    PutStation(205, "帯広");
    PutSegment(64, 241, 205, 1, 300);
    // Out to the airport and back to 241: the charge path is cut after its first 241.
    SetChargePath({{57, 0, 0}, {59, 18, 0}, {241, 65, 0}, {242, 66, 0}, {241, 66, 0}}, 1, 0);
    gD.airportTripState = 1;
    Board(7, 10003, 1);
    DepartFromExpressStop();
    Ride(241, 205, 64);
    // The leg from 241 ends the round trip; the result is 57-59-241-205 over segments 1, 18, 65
    // and 64, with the fifth slot cleared.
    EXPECT_EQ(gD.airportTripState, 0);
    ASSERT_EQ(gD.chargePathLength, 4);
    const int stations[] = {57, 59, 241, 205}, segments[] = {1, 18, 65, 64};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gD.chargePathStations[i], stations[i]) << i;
        EXPECT_EQ(gD.chargePathSegments[i], segments[i]) << i;
    }
    EXPECT_EQ(gD.chargePathStations[4], 0);

    // Without a 241 on the charge path the leg stays appended and a warning is traced.
    SetUp();
    PutSegment(64, 241, 205, 1, 300);
    SetChargePath({{57, 0, 0}, {59, 18, 0}}, 1, 0);
    gD.airportTripState = 2;
    Board(7, 10003, 1);
    DepartFromExpressStop();
    Ride(241, 205, 64);
    EXPECT_EQ(gD.airportTripState, 0);
    EXPECT_EQ(gD.chargePathLength, 3);
    EXPECT_EQ(gD.chargePathStations[2], 205);
    EXPECT_TRUE(ProgramLogHas(
        "★ (乗車券更新)-W おおぞら乗車中 千歳空港－札幌の往復経路の除外中にエラー発生(-1) 241-205 64"));
}

TEST_F(RideTest, ExpressBackAtFiftyNine) {
    PutStation(57, "札幌");
    PutStation(59, "白石");
    PutStation(249, "新札幌");
    PutSegment(18, 57, 59, 1, 50);
    PutSegment(67, 59, 249, 1, 100);
    // On trains 10002 and 15003 the charge ticket 57-59-249 (15.0 km, 1200 yen) is
    // settled and a new one runs 57-59; on other trains the path falls back to 57-59.
    const struct { int train, money; } cases[] = {{15003, 48800}, {10002, 48800}, {2001, 50000}};
    for (const auto& c : cases) {
        SetUp();
        SetChargePath({{57, 0, 0}, {59, 18, 0}, {249, 67, 0}}, 1, 0);
        Board(7, c.train, 1);
        DepartFromExpressStop();
        Ride(249, 59, 67);
        EXPECT_EQ(gD.money, c.money) << c.train;
        ASSERT_EQ(gD.chargePathLength, 2) << c.train;
        EXPECT_EQ(gD.chargePathStations[0], 57) << c.train;
        EXPECT_EQ(gD.chargePathStations[1], 59) << c.train;
        // The segment at index 1 tells the outcomes apart: 67 after settling and restarting, 18
        // after falling back.
        EXPECT_EQ(gD.chargePathSegments[1], c.train == 2001 ? 18 : 67) << c.train;
        EXPECT_EQ(gD.chargePathStations[2], 0) << c.train;
    }
}

TEST_F(RideTest, AlightingAtTheEndOfTheAirportLoop) {
    PutStation(57, "札幌");
    PutStation(241, "南千歳");
    SetRoutePath(1, {{40, 0, 0}, {57, 101, 0}, {241, 102, 0}});
    gD.selectedTicket = 1;
    SetChargePath({{205, 0, 0}, {241, 64, 0}, {242, 66, 0}, {241, 66, 0}}, 1, 2);
    gD.airportTripState = 2;
    gD.currentStation = 241;
    gD.rideClass = 1;
    Alight();
    // The route ticket is settled up to 57 (3.5 km, 200 yen) and runs on from there.
    EXPECT_EQ(gD.money, 49800);
    EXPECT_EQ(RoutePath(1), (std::vector<PathEntry>{{57, 0, 0}, {241, 102, 0}}));
    EXPECT_EQ(gD.validityDays[1], 1);
    EXPECT_EQ(gD.ticketFare[1], 200);
    // The charge ticket is the fixed run from 57, with the seat class kept.
    const int stations[] = {57, 59, 249, 246, 244, 242, 241}, segments[] = {1, 18, 67, 66, 66, 66, 65};
    ASSERT_EQ(gD.chargePathLength, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(gD.chargePathStations[i], stations[i]) << i;
        EXPECT_EQ(gD.chargePathSegments[i], segments[i]) << i;
    }
    EXPECT_EQ(gD.chargeSeatClass, 2);
    EXPECT_EQ(gD.chargeAwaitingTrain, 1);
    EXPECT_TRUE(ProgramLogHas("★ (下車) 優等列車を下車"));
    EXPECT_EQ(gD.airportTripState, 0);
}

TEST_F(RideTest, DamagedNumbersStayInsideTheTables) {
    gD.boardingWait = 30000;
    // boardingWait outside the table gives stop class 0, while 2 gives 3 even with a huge
    // timetableCount.
    EXPECT_EQ(DepartureStopClass(), 0);
    gD.boardingWait = -3;
    EXPECT_EQ(DepartureStopClass(), 0);
    gD.timetableCount = 1 << 30;
    gD.boardingWait = 2;
    EXPECT_EQ(DepartureStopClass(), 3);
    // Segments and stations outside the tables, a far-off pending visit station and ticket 77 must
    // all run through, leaving the selected ticket within 1 to 4.
    for (int seg : {-5, 699, 700, 30000}) Ride(40, 41, static_cast<s16>(seg));
    for (int place : {-9, 1200, 32000}) Ride(place, place, 101);
    gD.pendingVisitStation = 5000;
    Ride(40, 41, 101);
    gD.selectedTicket = 77;
    Ride(40, 41, 101);
    EXPECT_GE(gD.selectedTicket, 1);
    EXPECT_LE(gD.selectedTicket, 4);
    // A huge path length on the selected slot is fed to one more ride and an alighting; the test
    // passes if both return.
    gD.pathLength[gD.selectedTicket] = 100000;
    Ride(41, 42, 102);
    Alight();
}

} // namespace
