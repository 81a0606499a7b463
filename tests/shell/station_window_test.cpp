// The station window: marks, stamp, ticket purchase and the result dialog.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/settings_record.h"
#include "kit/kit_color.h"
#include "shell/dialog_fixture.h"
#include "shell/dialogs.h"

namespace {

// Overwrites circuitTicketTable[row] from zero, so fields the caller does not pass stay 0.
// circuitTicketCount only grows: it becomes row + 1 when that is larger. The four rows in SetUp
// therefore leave it at 4.
void PutTicketRow(int row, int kind, int days, int price, int saleStation, const char* name) {
    CircuitTicketDef& d = circuitTicketTable[row];
    d = {};
    d.ticketKind = static_cast<s16>(kind);
    d.validityDays = static_cast<s16>(days);
    d.price = price;
    d.saleStation = static_cast<s16>(saleStation);
    std::snprintf(d.name, sizeof d.name, "%s", name);
    if (gD.circuitTicketCount < row + 1) gD.circuitTicketCount = row + 1;
}

// Every test starts at the station window at kHere, with confirmWord 1 (nothing marked). Rows 2
// and 3 are sold at kHere, and rows 0 and 1 at station 0.
class StationWindowTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // These 4 minutes are added once, to the first stamp or ticket of a visit. They give the
        // 5-minute totals expected below.
        stationTable[kHere].windowExtraMinutes = 4;
        gD.openDialog = StationFacilitiesDialog;
        gD.returnDialog = StationFacilitiesDialog;
        gD.confirmWord = 1;
        PutTicketRow(0, 0, 1, 160, 0, "入場券");
        PutTicketRow(1, 0, 90, 11000, 0, "青春18きっぷ");
        PutTicketRow(2, 12, 7, 9000, kHere, "道南ワイド周遊券");
        PutTicketRow(3, 13, 4, 5000, kHere, "道南回遊券");
    }

    // Offers a table row on a window button.
    static void Offer(int button, int row) {
        // Button code 2 makes the button sell the table row stored in buttonRecord.
        gD.buttonCode[button] = 2;
        gD.buttonRecord[button] = static_cast<s16>(row);
    }

    // Marks the given buttons, opens the purchase confirmation and sends it 201, which buys
    // everything marked. ASSERT fails the test at once if the handler does not take the command.
    static void Buy(std::initializer_list<int> buttons) {
        SetMarks(buttons);
        gD.openDialog = TicketPurchaseConfirmDialog;
        ASSERT_TRUE(HandleTicketPurchaseConfirmDialog(201));
    }
};

TEST_F(StationWindowTest, CloseClearsTheMarks) {
    // Both 202 and 46 close the window. Each closes it outright, even though returnDialog also
    // names this window. Each also resets confirmWord to 1 and drops every mark.
    for (int command : {202, 46}) {
        SetMarks({1, 4});
        gD.openDialog = StationFacilitiesDialog;
        gD.confirmWord = 2;
        EXPECT_TRUE(HandleStationFacilitiesDialog(command));
        EXPECT_EQ(gD.openDialog, NoDialog);
        EXPECT_EQ(gD.confirmWord, 1);
        EXPECT_EQ(MarkCount(), 0);
    }
}

// One scripted run of window presses. marked lists the buttons expected to hold a mark afterwards,
// in ascending order. confirmWord is the expected value afterwards.
struct MarkCase {
    const char* name;
    std::vector<int> presses;   // buttons
    std::vector<int> marked;
    int confirmWord;
};

TEST_F(StationWindowTest, CircuitTicketButtonsExcludeEachOther) {
    // The cases show which buttons exclude each other. Pressing 3 clears 5, and pressing 6 clears
    // 2, while 1 and 4 coexist. A second press on a marked button unmarks it. confirmWord is 2
    // while any mark remains and falls back to 1 when none does.
    const MarkCase cases[] = {
        {"5 then 3 leaves 3", {5, 3}, {3}, 2},
        {"1 and 4 stay together", {1, 4}, {1, 4}, 2},
        {"1, 2 then 6", {1, 2, 6}, {1, 6}, 2},
        {"pressed twice", {2, 2}, {}, 1},
        {"one of two unmarked", {1, 4, 4}, {1}, 2},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetMarks({});
        gD.confirmWord = 1;
        // Command 48 + b presses window button b. 48 itself is the confirm press, so the cases use
        // only buttons 1 and up.
        for (int b : c.presses) EXPECT_TRUE(HandleStationFacilitiesDialog(48 + b));
        std::vector<int> marked;
        // Collects the marked buttons in ascending order, so the vector compares directly with the
        // expected list.
        for (int b = 0; b < 12; ++b) {
            if (gD.keypadMarks[b] != 0) marked.push_back(b);
        }
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(gD.confirmWord, c.confirmWord);
    }
}

TEST_F(StationWindowTest, ConfirmOpensOnlyWithAMark) {
    // Confirm with nothing marked is refused and leaves the window open. After button 2 (command
    // 50) is marked, the same press opens the purchase confirmation. 58 and 201 are not taken by
    // this window.
    EXPECT_FALSE(HandleStationFacilitiesDialog(48));
    EXPECT_EQ(gD.openDialog, StationFacilitiesDialog);
    EXPECT_TRUE(HandleStationFacilitiesDialog(50));
    EXPECT_TRUE(HandleStationFacilitiesDialog(48));
    EXPECT_EQ(gD.openDialog, TicketPurchaseConfirmDialog);
    EXPECT_FALSE(HandleStationFacilitiesDialog(58));
    EXPECT_FALSE(HandleStationFacilitiesDialog(201));
}

TEST_F(StationWindowTest, PhotoClearsTheMarksAlsoWhenRefused) {
    gD.filmShotsLeft = 5;
    SetMarks({1, 4});
    // 722 is the day before the game date 723 (23 July). Any earlier photo date leads to a
    // refusal.
    gD.photographed[kHere] = 722;   // refused: taken before
    EXPECT_FALSE(HandleStationFacilitiesDialog(57));
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(gD.openDialog, StationFacilitiesDialog);
}

TEST_F(StationWindowTest, SettlementButtonRemembersTheTicket) {
    // The settlement dialog copies selectedTicket into ticketAtOpen when it opens. It clears the
    // window's marks on the way.
    gD.selectedTicket = 3;
    SetMarks({1});
    EXPECT_TRUE(HandleStationFacilitiesDialog(55));
    EXPECT_EQ(gD.openDialog, TicketSettlementDialog);
    EXPECT_EQ(gD.ticketAtOpen, 3);
    EXPECT_EQ(gD.confirmWord, 1);
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(StationWindowTest, FirstStampTakesTheExtraMinutesThenATicketOneMinute) {
    // Log level 2 makes the stamp write its time line to the program log. It is reset to 0 at the
    // end so later steps log nothing.
    gC.logLevel = 2;
    ClearProgramLog();
    gD.stampSpacesLeft = 10;
    EXPECT_TRUE(HandleStationFacilitiesDialog(56));
    EXPECT_EQ(gD.stamped[kHere], 723);
    EXPECT_EQ(gD.stampCount, 1);
    EXPECT_EQ(gD.stampSpacesLeft, 9);
    EXPECT_EQ(gD.activityKind, 12);
    // 1 minute for the stamp plus the 4 extra window minutes gives 5.
    EXPECT_EQ(gD.activityMinutesLeft, 5);
    EXPECT_EQ(gD.firstTicketStampDone, 1);
    EXPECT_EQ(LastTicker(), "10:00 スタンプを押印しました(札幌)");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(255, 16, 57));
    const std::string log = LastProgramLogLine();
    EXPECT_NE(log.find("▽▽▽▽▽ スタンプ時間加算： 5 分"), std::string::npos) << log;
    EXPECT_EQ(gD.openDialog, StampPhotoResultDialog);
    EXPECT_EQ(gD.confirmWord, 1);
    gC.logLevel = 0;

    // The busy time has run out; a ticket bought on the same visit costs one minute.
    gD.activityMinutesLeft = 0;
    // firstTicketStampDone is now set, so the ticket costs 1 minute without the extra 4.
    Offer(1, 0);
    Buy({1});
    EXPECT_EQ(gD.activityKind, 11);
    EXPECT_EQ(gD.activityMinutesLeft, 1);
}

TEST_F(StationWindowTest, StampSpacesAndRefusals) {
    struct Case {
        const char* name;
        int stamped, cards, spaces;
        int wantStamped, wantCards, wantSpaces;
    } cases[] = {
        {"new card started", 0, 1, 0, 723, 0, 53},
        {"no card and no space", 0, 0, 0, 0, 0, 0},
        {"already stamped", 715, 1, 5, 715, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gD.stamped[kHere] = static_cast<s16>(c.stamped);
        gD.stampCards = static_cast<s16>(c.cards);
        gD.stampSpacesLeft = static_cast<s16>(c.spaces);
        gD.openDialog = StationFacilitiesDialog;
        SetMarks({2});
        EXPECT_TRUE(HandleStationFacilitiesDialog(56));
        EXPECT_EQ(gD.stamped[kHere], c.wantStamped);
        EXPECT_EQ(gD.stampCards, c.wantCards);
        EXPECT_EQ(gD.stampSpacesLeft, c.wantSpaces);
        EXPECT_EQ(gD.openDialog, StampPhotoResultDialog);
        EXPECT_EQ(MarkCount(), 0);
    }
}

TEST_F(StationWindowTest, AdmissionTicketPrice) {
    for (int place : {kHere, 811}) {
        SCOPED_TRACE(place);
        // At kHere the full row price of 160 is charged, and at station 811 only 40. After the
        // second purchase the last journal line shows 40 yen and the station name.
        PutStation(place, "駅");
        gD.currentStation = static_cast<s16>(place);
        SetMoney(1000);
        Offer(1, 0);
        Buy({1});
        EXPECT_EQ(gD.money, place == 811 ? 960 : 840);
        EXPECT_EQ(gD.admissionTicket[place], 723);
    }
    // One admission ticket is counted per station, so the two stations give 2.
    EXPECT_EQ(gD.admissionTicketCount, 2);
    EXPECT_EQ(JournalBody(1), "入場券を購入しました(駅)(40円)");
    EXPECT_EQ(gD.journal.colors[1], MakeColor(0, 0, 128));
    EXPECT_EQ(gD.openDialog, NoDialog);
    EXPECT_EQ(gD.confirmWord, 1);
}

TEST_F(StationWindowTest, EighteenDayTicketAddsCoupons) {
    Offer(4, 1);
    Buy({4});
    // The 18-day ticket row adds 4 one-day and 1 two-day coupon, 5 in all, and charges its 11000
    // yen price.
    EXPECT_EQ(gD.eighteenDayTicket.couponsHeld, 5);
    EXPECT_EQ(gD.eighteenDayTicket.oneDayLeft, 4);
    EXPECT_EQ(gD.eighteenDayTicket.twoDayLeft, 1);
    EXPECT_EQ(gD.eighteenDayTicketsBought, 1);
    EXPECT_EQ(gD.money, 100000 - 11000);
    EXPECT_EQ(JournalBody(0), "青春18きっぷを購入しました(札幌)(11000円)");
    EXPECT_EQ(MarkCount(), 0);
}

TEST_F(StationWindowTest, TwoCircuitTicketsTwoEntriesTwoPayments) {
    // Both circuit tickets are confirmed at once. Each gets its own journal line and payment, and
    // expenseTotal sums them to 14000.
    gD.pairCouponCount = 0;
    Offer(1, 2);   // kind 12 from today
    Offer(4, 3);   // kind 13 from today
    // A ticket bought before, with an outbound mark, is overwritten. Its home station and start
    // date are set afresh, outboundMark is reset to 0, and boughtCount goes from 1 to 2.
    gD.specialTickets[1].boughtCount = 1;
    gD.specialTickets[1].outboundMark = 57;
    Buy({1, 4});
    EXPECT_EQ(gD.money, 100000 - 9000 - 5000);
    EXPECT_EQ(gD.expenseTotal, 14000);
    ASSERT_EQ(gD.journal.count, 2);
    EXPECT_EQ(JournalBody(0), "道南ワイド周遊券を購入しました(札幌)(9000円)");
    EXPECT_EQ(JournalBody(1), "道南回遊券を購入しました(札幌)(5000円)");
    const SpecialTicket& wide = gD.specialTickets[1];
    EXPECT_EQ(wide.homeStation, kHere);
    EXPECT_EQ(wide.startDate, 723);
    EXPECT_EQ(wide.validityDays, 7);
    EXPECT_EQ(wide.outboundMark, 0);
    EXPECT_EQ(wide.boughtCount, 2);
    EXPECT_EQ(gD.specialTickets[2].validityDays, 4);
    // pairCouponCount and segmentCouponCount are each expected at 2 after the purchase.
    EXPECT_EQ(gD.pairCouponCount, 2);
    EXPECT_EQ(gD.segmentCouponCount, 2);
    EXPECT_EQ(gD.activityKind, 11);
    EXPECT_EQ(gD.activityMinutesLeft, 5);   // 1 minute and the extra 4 once
}

TEST_F(StationWindowTest, CircuitTicketFromTomorrow) {
    struct Case {
        // Each case says which start date the bought ticket should get. It depends on the button
        // and the ticket kind: kind 12 starts the next day on button 3 and the same day on button
        // 6, and kind 13 the reverse. The next day after 31 August is encoded 901.
        int kind, row, button, month, day, want;
    } cases[] = {
        {12, 2, 3, 8, 31, 901},   // the month ends
        {12, 2, 3, 7, 23, 724},
        {12, 2, 6, 7, 23, 723},   // button 6 starts kinds 11 and 13 tomorrow only
        {13, 3, 6, 7, 23, 724},
        {13, 3, 3, 7, 23, 723},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " on button " << c.button);
        // The game clock stays at 23 July. month and dayOfMonth are then overwritten, and they
        // alone decide the next-day date.
        SetGameDate(7, 23, 0, 600);
        gD.month = static_cast<s16>(c.month);
        gD.dayOfMonth = static_cast<s16>(c.day);
        Offer(c.button, c.row);
        Buy({c.button});
        EXPECT_EQ(gD.specialTickets[c.kind - 11].startDate, c.want);
    }
}

TEST_F(StationWindowTest, KofukuTicket) {
    // Button code 9 sells this ticket at a fixed 180 yen, with no table row. The date 723 is
    // recorded with state 1.
    gD.buttonCode[5] = 9;
    Buy({5});
    EXPECT_EQ(gD.kofukuTicketState, 1);
    EXPECT_EQ(gD.kofukuTicketDate, 723);
    EXPECT_EQ(gD.money, 100000 - 180);
    EXPECT_EQ(JournalBody(0), "幸福ゆき乗車券を購入しました(札幌)(180円)");
    gD.kofukuTicketState = 2;   // used: a second one keeps the state
    Buy({5});
    EXPECT_EQ(gD.kofukuTicketState, 2);
}

TEST_F(StationWindowTest, ConfirmationWithoutMarksOnlyCloses) {
    // With no mark, confirming only closes the dialog. No money, journal line or busy time is
    // spent, even though a row is offered.
    Offer(1, 0);
    Buy({});
    EXPECT_EQ(gD.money, 100000);
    EXPECT_EQ(gD.journal.count, 0);
    EXPECT_EQ(gD.activityKind, 0);
    EXPECT_EQ(gD.openDialog, NoDialog);
}

TEST_F(StationWindowTest, RowOutsideTheTableBuysNothing) {
    // Row 4 equals circuitTicketCount, -1 is negative, and 30000 fits s16 but lies far beyond the
    // table. Each of them buys nothing, yet the mark is still cleared.
    for (int row : {4, -1, 30000}) {
        Offer(1, row);
        Buy({1});
        EXPECT_EQ(gD.money, 100000);
        EXPECT_EQ(gD.journal.count, 0);
        EXPECT_EQ(gD.keypadMarks[1], 0);
    }
}

TEST_F(StationWindowTest, ConfirmationEscReturns) {
    SetMarks({1});
    gD.openDialog = TicketPurchaseConfirmDialog;
    // The confirmation ignores 48. 202 goes back to the window with the marks cleared.
    EXPECT_FALSE(HandleTicketPurchaseConfirmDialog(48));
    EXPECT_TRUE(HandleTicketPurchaseConfirmDialog(202));
    EXPECT_EQ(gD.openDialog, StationFacilitiesDialog);
    EXPECT_EQ(MarkCount(), 0);
    EXPECT_EQ(gD.confirmWord, 1);
}

TEST_F(StationWindowTest, ResultDialogReturnsWhereItCameFrom) {
    // Both 201 and 202 close the result dialog into whichever dialog returnDialog names, NoDialog
    // included. Either one also resets the confirm state and the marks.
    for (int back : {StationFacilitiesDialog, NoDialog}) {
        for (int command : {201, 202}) {
            gD.returnDialog = static_cast<s16>(back);
            gD.openDialog = StampPhotoResultDialog;
            gD.confirmWord = 2;
            SetMarks({3});
            EXPECT_TRUE(HandleStampPhotoResultDialog(command));
            EXPECT_EQ(gD.openDialog, back);
            EXPECT_EQ(gD.confirmWord, 1);
            EXPECT_EQ(MarkCount(), 0);
        }
    }
    EXPECT_FALSE(HandleStampPhotoResultDialog(48));
}

} // namespace
