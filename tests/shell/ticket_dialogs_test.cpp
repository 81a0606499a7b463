// Ticket choice and ticket settlement.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "shell/dialog_fixture.h"
#include "shell/dialogs.h"

namespace {

// The fixture builds a ticket world at station 40 and then moves the player to 42. It empties the
// circuit ticket table and clears every button code, so each test configures only the buttons it
// uses.
class TicketDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildTicketWorld();   // 23 July 10:00 at station 40
        // The memset clears all kCircuitTicketCapacity rows, not just the counted ones. That way
        // no row left over from another test can match a lookup.
        std::memset(static_cast<void*>(circuitTicketTable), 0, sizeof(CircuitTicketDef) * kCircuitTicketCapacity);
        gD.circuitTicketCount = 0;
        SetMoney(100000);
        gD.currentStation = 42;
        gD.ticker = {};
        gD.journal = {};
        gD.confirmWord = 1;
        for (s16& code : gD.buttonCode) code = 0;
    }

    static std::vector<int> Marked() {
        std::vector<int> out;
        for (int b = 0; b < 12; ++b) {
            if (gD.keypadMarks[b] != 0) out.push_back(b);
        }
        return out;
    }
};

// ---- Ticket choice ----

TEST_F(TicketDialogTest, ChoiceMarks) {
    struct Case {
        const char* name;
        std::vector<int> presses;
        std::vector<int> marked;
        int confirmWord;
    } cases[] = {
        {"5 alone is cleared at once", {5}, {}, 2},
        {"coupon and reservation", {2, 5}, {2, 5}, 2},
        {"pairs keep one each", {2, 5, 3, 6}, {3, 6}, 2},
        {"another ticket clears everything", {2, 5, 1}, {1}, 2},
        {"a coupon clears other tickets", {1, 3}, {3}, 2},
        {"unmarking the coupon drops the reservation", {2, 5, 2}, {}, 1},
        {"only a reservation left does not confirm", {2, 6, 6}, {2}, 2},
        {"one ticket unmarked", {4, 4}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetMarks({});
        gD.confirmWord = 1;
        // Each press must be accepted; 48 + b presses choice button b.
        for (int b : c.presses) EXPECT_TRUE(HandleTicketChoiceDialog(48 + b));
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(gD.confirmWord, c.confirmWord);
    }
}

TEST_F(TicketDialogTest, ChooseRouteTicketOrNewOne) {
    struct Case {
        int code;
        int want;
        const char* line;
    } cases[] = {
        {3, 3, "10:00 きっぷを選択しました(普通きっぷ3)"},
        {9, 9, "10:00 きっぷを選択しました(普通きっぷ(新規))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        gD.gateState = 0;
        gD.buttonCode[1] = static_cast<s16>(c.code);
        SetMarks({1});
        gD.confirmWord = 2;
        gD.openDialog = TicketChoiceDialog;
        ASSERT_TRUE(HandleTicketChoiceDialog(48));
        EXPECT_EQ(gD.selectedTicket, c.want);
        EXPECT_EQ(LastTicker(), c.line);
        EXPECT_EQ(gD.openDialog, NoDialog);
        EXPECT_EQ(gD.confirmWord, 0);
        EXPECT_EQ(MarkCount(), 0);
    }
}

TEST_F(TicketDialogTest, ChoiceThroughTheGatesAsksTheGate) {
    // With gateState 1 the choice is checked against plannedSegment 102. Slot 2's path contains
    // segment 102, so it is chosen. Slot 3's path does not, so the selection becomes 0 and a
    // refusal line is written. Both outcomes are checked for the same ticker colour.
    SetRoutePath(2, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    SetRoutePath(3, {{40, 0, 0}, {41, 101, 0}});
    gD.plannedSegment = 102;
    struct Case {
        int slot;
        int want;
        const char* line;
    } cases[] = {
        {2, 2, "10:00 きっぷを選択しました(普通きっぷ2)"},
        {3, 0, "10:00 きっぷは選択できませんでした(普通きっぷ3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        gD.gateState = 1;
        gD.buttonCode[2] = static_cast<s16>(c.slot);
        SetMarks({2});
        gD.confirmWord = 2;
        ASSERT_TRUE(HandleTicketChoiceDialog(48));
        EXPECT_EQ(gD.selectedTicket, c.want);
        EXPECT_EQ(LastTicker(), c.line);
        EXPECT_EQ(gD.ticker.colors[TickerCount() - 1], MakeColor(128, 0, 128));
    }
}

TEST_F(TicketDialogTest, CircuitTicketSettlesTheChargesFirst) {
    // Limited express, 60.0 km: 1200 yen of charge.
    SetChargePath({{40, 0, 0}, {41, 110, 0}, {42, 111, 0}}, 1, 0);
    // Code 12 picks a circuit ticket. The pending charge path is paid and emptied before the
    // choice is written.
    gD.buttonCode[1] = 12;
    SetMarks({1});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleTicketChoiceDialog(48));
    EXPECT_EQ(gD.selectedTicket, 12);
    EXPECT_EQ(gD.chargePathLength, 0);
    EXPECT_EQ(gD.money, 100000 - 1200);
    EXPECT_EQ(LastTicker(), "10:00 きっぷを選択しました(道南ワイド)");
}

TEST_F(TicketDialogTest, NewCouponWithReservationWritesNoChoiceLine) {
    // buttonCode[0] of 0 means no coupon is running, so marking coupon 18 with reservation 16
    // takes a one-day coupon (4 left becomes 3). Both events go to the journal and none to the
    // ticker. ticketLabel is set to the coupon name.
    gD.eighteenDayTicket.oneDayLeft = 4;
    gD.buttonCode[0] = 0;
    gD.buttonCode[2] = 18;
    gD.buttonCode[5] = 16;
    SetMarks({2, 5});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleTicketChoiceDialog(48));
    EXPECT_EQ(gD.selectedTicket, 18);
    EXPECT_EQ(gD.ticketUseState, 1);
    EXPECT_EQ(gD.eighteenDayTicket.oneDayLeft, 3);
    EXPECT_EQ(gD.eighteenDayTicket.couponKind, -1);
    EXPECT_EQ(gD.eighteenDayTicket.couponStart, 723);
    EXPECT_EQ(gD.eighteenDayTicket.oneDayReserved, 1);
    EXPECT_EQ(gD.eighteenDayTicket.twoDayReserved, 0);
    ASSERT_EQ(gD.journal.count, 2);
    EXPECT_EQ(JournalBody(0), "青春18きっぷ(１日券)を新たに使用開始しました");
    EXPECT_EQ(JournalBody(1), "期限翌日に青春18きっぷ(１日券)を使用予約しました");
    EXPECT_EQ(TickerCount(), 0);
    EXPECT_EQ(std::string(ticketLabel), "青春18(１日券)");
}

TEST_F(TicketDialogTest, CouponInUseOrTwoDayCoupon) {
    // A coupon already running keeps its state; no coupon is taken.
    gD.eighteenDayTicket.twoDayLeft = 1;
    // buttonCode[0] of 5 stands for a running coupon. Choosing coupon 19 then sets ticketUseState
    // to 5 and takes nothing from twoDayLeft.
    gD.buttonCode[0] = 5;
    gD.buttonCode[3] = 19;
    SetMarks({3});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleTicketChoiceDialog(48));
    EXPECT_EQ(gD.ticketUseState, 5);
    EXPECT_EQ(gD.eighteenDayTicket.twoDayLeft, 1);
    EXPECT_EQ(gD.journal.count, 0);
    EXPECT_EQ(LastTicker(), "10:00 きっぷを選択しました(青春18(２日券))");

    gD.buttonCode[0] = 0;
    SetMarks({3});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleTicketChoiceDialog(48));
    EXPECT_EQ(gD.ticketUseState, 5);
    EXPECT_EQ(gD.eighteenDayTicket.twoDayLeft, 0);
    EXPECT_EQ(gD.eighteenDayTicket.couponKind, 1);
    EXPECT_EQ(JournalBody(0), "青春18きっぷ(２日券)を新たに使用開始しました");
}

TEST_F(TicketDialogTest, ConfirmWithNothingMarkedDeselectsAndCancels) {
    // Confirming with no mark drops the selection, the use state and a pending reservation. It
    // writes a ticker line for the deselection and a journal line for the dropped reservation.
    gD.selectedTicket = 3;
    gD.ticketUseState = 5;
    gD.eighteenDayTicket.twoDayReserved = 1;
    gD.openDialog = TicketChoiceDialog;
    ASSERT_TRUE(HandleTicketChoiceDialog(48));
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.ticketUseState, 0);
    EXPECT_EQ(gD.eighteenDayTicket.twoDayReserved, 0);
    EXPECT_EQ(LastTicker(), "10:00 きっぷの選択を解除しました");
    EXPECT_EQ(JournalBody(0), "期限翌日の青春18きっぷの使用予約を解除しました");
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(gD.confirmWord, 0);
}

TEST_F(TicketDialogTest, ChoiceEscReturns) {
    // Escaping, by 202 or 46, keeps selectedTicket and resets confirmWord to 1. That differs from
    // confirming, which leaves confirmWord at 0. 201 is not taken by this dialog.
    for (int command : {202, 46}) {
        gD.returnDialog = 0;
        gD.openDialog = TicketChoiceDialog;
        SetMarks({2});
        gD.selectedTicket = 4;
        EXPECT_TRUE(HandleTicketChoiceDialog(command));
        EXPECT_EQ(gD.openDialog, NoDialog);
        EXPECT_EQ(gD.selectedTicket, 4);
        EXPECT_EQ(gD.confirmWord, 1);
        EXPECT_EQ(MarkCount(), 0);
    }
    EXPECT_FALSE(HandleTicketChoiceDialog(201));
}

// ---- Ticket settlement ----

TEST_F(TicketDialogTest, SettlementMarksToggleFreely) {
    // Unlike the choice dialog, settlement marks exclude nothing. Buttons 2 and 3 can both be
    // marked, and unmarking both sends confirmWord back to 1.
    gD.openDialog = TicketSettlementDialog;
    EXPECT_FALSE(HandleTicketSettlementDialog(48));
    EXPECT_TRUE(HandleTicketSettlementDialog(50));
    EXPECT_TRUE(HandleTicketSettlementDialog(51));
    EXPECT_EQ(Marked(), (std::vector<int>{2, 3}));
    EXPECT_EQ(gD.confirmWord, 2);
    EXPECT_TRUE(HandleTicketSettlementDialog(50));
    EXPECT_TRUE(HandleTicketSettlementDialog(51));
    EXPECT_EQ(gD.confirmWord, 1);
    gD.returnDialog = StationFacilitiesDialog;
    SetMarks({1});
    EXPECT_TRUE(HandleTicketSettlementDialog(202));
    EXPECT_EQ(gD.openDialog, StationFacilitiesDialog);
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(TicketDialogTest, SettlesTheMarkedRouteTicket) {
    // A route path of slot 1 through segments 101 and 102 settles for 200 yen. Because slot 1 was
    // also the selected ticket, the selection is cleared.
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    gD.selectedTicket = 1;
    gD.buttonCode[2] = 1;
    gD.openDialog = TicketSettlementDialog;
    ASSERT_TRUE(HandleTicketSettlementDialog(50));
    ASSERT_TRUE(HandleTicketSettlementDialog(48));
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.money, 100000 - 200);
    EXPECT_EQ(JournalBody(gD.journal.count - 1), "きっぷを精算しました(1件：200円)");
    EXPECT_EQ(gD.journal.colors[gD.journal.count - 1], MakeColor(128, 0, 128));
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(gD.confirmWord, 0);
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(TicketDialogTest, BranchWatchSettlesTheSlotTwice) {
    SetRoutePath(3, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
    // With branchActive set for slot 3, that slot is settled twice. The summary then shows 2 items
    // and 400 yen, twice the 200 of a single settlement.
    gD.branchActive[3] = 1;
    gD.branchPartner[3] = 41;
    gD.buttonCode[1] = 3;
    SetMarks({1});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleTicketSettlementDialog(48));
    EXPECT_EQ(gD.pathLength[3], 0);
    EXPECT_EQ(gD.money, 100000 - 400);
    EXPECT_EQ(JournalBody(gD.journal.count - 1), "きっぷを精算しました(2件：400円)");
}

TEST_F(TicketDialogTest, CircuitTicketRefundedOrGivenUp) {
    // Row 0 has a different sale station and price. Row 1 has sale station 42, the special
    // ticket's home station, and price 10000.
    CircuitTicketDef& other = circuitTicketTable[0];
    other.ticketKind = 11;
    other.saleStation = 57;
    other.price = 20000;
    CircuitTicketDef& row = circuitTicketTable[1];
    row.ticketKind = 11;
    row.saleStation = 42;
    row.price = 10000;
    gD.circuitTicketCount = 2;
    struct Case {
        int outbound, back;
        int money;
        const char* line;
        const char* summary;
    } cases[] = {
        {0, 0, 109600, "10:00 北海道ワイド周遊券を払戻しました", "きっぷを精算しました(2件：-9600円)"},
        {57, 0, 99800, "10:00 北海道ワイド周遊券を放棄しました", "きっぷを精算しました(1件：200円)"},
        // The return leg has begun: given up, also at the home station.
        {0, 41, 99800, "10:00 北海道ワイド周遊券を放棄しました", "きっぷを精算しました(1件：200円)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetMoney(100000);
        gD.journal = {};
        SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}, {42, 102, 0}});
        // The ticket has home 42, start 723 and 7 days, the marks of the case, and boughtCount 1.
        // After settlement everything except boughtCount is expected to be zero, together with
        // pairCouponCount and the selection.
        gD.specialTickets[0] = {42, 723, 7, static_cast<s16>(c.outbound), static_cast<s16>(c.back), 1};
        gD.pairCouponCount = 2;
        gD.selectedTicket = 11;
        gD.buttonCode[1] = 1;
        gD.buttonCode[2] = 11;
        SetMarks({1, 2});
        gD.confirmWord = 2;
        ASSERT_TRUE(HandleTicketSettlementDialog(48));
        EXPECT_EQ(gD.money, c.money);
        EXPECT_EQ(LastTicker(), c.line);
        EXPECT_EQ(JournalBody(gD.journal.count - 1), c.summary);
        const SpecialTicket& t = gD.specialTickets[0];
        EXPECT_EQ(t.homeStation, 0);
        EXPECT_EQ(t.startDate, 0);
        EXPECT_EQ(t.outboundMark, 0);
        EXPECT_EQ(t.returnMark, 0);
        EXPECT_EQ(t.boughtCount, 1);
        EXPECT_EQ(gD.pairCouponCount, 0);
        EXPECT_EQ(gD.selectedTicket, 0);
    }
}

TEST_F(TicketDialogTest, NothingSettledWritesNoSummary) {
    // Code 0 names no ticket, so nothing is settled. No summary is written, yet the dialog still
    // closes.
    gD.buttonCode[1] = 0;
    SetMarks({1});
    gD.confirmWord = 2;
    ASSERT_TRUE(HandleTicketSettlementDialog(48));
    EXPECT_EQ(gD.journal.count, 0);
    EXPECT_EQ(gD.openDialog, NoDialog);
}

} // namespace
