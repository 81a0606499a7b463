// The ticket choice, ticket settlement and ticket purchase confirm dialogs: the rows
// listed with their codes, labels and states, the preselection and reservation
// rules, the targets in order, the confirm dialog's keys, and two drawn dialogs
// compared with stored pictures (tests/screen/golden, largest channel difference 8;
// TK_UPDATE_GOLDEN=1 writes them anew).
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/font_fixtures.h"
#include "golden_check.h"
#include "assets/layout.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_images.h"
#include "kit/kit_picture.h"
#include "rules/calendar.h"
#include "screen_fixture.h"

namespace {

constexpr int kOx = 290;  // origin of the large dialogs
constexpr int kOy = 130;

class TicketScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The date is 7/23, and ticket dates are stored as month times 100 plus day, so a start of
        // 723 reads back as "7/23".
        SetGameDate(7, 23, 0, 600);
        PutStation(40, "札幌", 0, 1);
        PutStation(41, "小樽");
        PutStation(42, "旭川");
        PutStation(43, "帯広");
        gD.currentStation = 40;
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        gD.confirmWord = 1;
        // (existing comment kept)
        ClearDialogWords();  // marks left by an earlier test would be drawn
    }
    // Opens route ticket slot s from `from` to `to`.
    static void HoldRouteTicket(int s, int from, int to, int fare = 1230) {
        // Only entries 0 and 2 are set, as the dialog reads the start from entry 0 and the end
        // from entry length - 1. Start 723 with 2 days gives "7/23から2日間有効".
        gD.pathLength[s] = 3;
        gD.pathStations[s][0] = static_cast<s16>(from);
        gD.pathStations[s][2] = static_cast<s16>(to);
        gD.startDate[s] = 723;
        gD.validityDays[s] = 2;
        gD.ticketFare[s] = fare;
    }
    static void HoldCircuitTicket(int i, int home, int out, int back) {
        // The fields in order are home station, start date (721 shows as 7/21), days valid,
        // outward stop and return stop. In the stop fields, 0 means the leg has not begun and -1
        // means it is passed.
        gD.specialTickets[i] = {static_cast<s16>(home), 721, 10, static_cast<s16>(out), static_cast<s16>(back), 1};
    }
    // The dialog's frame up to its own section, as the journey screen runs it.
    static void DialogSection(int dialog) {
        // This follows the journey screen's order: the open dialog is set, frame input is cleared
        // and the common frame drawn, then only the matching dialog body runs.
        gD.openDialog = static_cast<s16>(dialog);
        ResetFrameInput();
        DrawDialogFrame();
        if (dialog == TicketChoiceDialog) DrawTicketChoiceDialog();
        if (dialog == TicketSettlementDialog) DrawTicketSettlementDialog();
        if (dialog == TicketPurchaseConfirmDialog) DrawTicketPurchaseConfirmDialog();
    }
    static Target Row(int n, int key) {
        // Each row answers command 48 + n from a 260 by 180 box, at the wide button position
        // offset by the dialog origin.
        return {key, 48 + n, kOx + GetWideButtonX(n), kOy + GetWideButtonY(n), 260, 180};
    }
    // A row is reached by two keys: digit n + 1 and the numpad key mapped to its button.
    static std::vector<Target> RowTargets(int n) { return {Row(n, n + 1), Row(n, MapButtonToNumpadKey(n))}; }
    static std::string Line(int n, int line) {
        const KeypadButton& b = keypadButtons[n];
        return line == 1 ? b.line1 : line == 2 ? b.line2 : line == 3 ? b.line3 : b.note;
    }
};

// ---- Ticket choice ----

TEST_F(TicketScreenTest, ChoiceListsRouteTicketsOnTheTopRowThenOffersANewTicket) {
    HoldRouteTicket(1, 40, 41);
    HoldRouteTicket(2, 41, 42, 560);
    // Route slots 1, 2 and 4 are listed on rows 7, 8 and 9 with their slot numbers as codes. Row 4
    // then takes code 9, a new ticket.
    HoldRouteTicket(4, 42, 43);
    DialogSection(TicketChoiceDialog);
    EXPECT_EQ(1, firstButton);
    EXPECT_EQ(11, lastButton);
    const int codes[12] = {0, 0, 0, 0, 9, 0, 0, 1, 2, 4, 0, 0};
    for (int n = 0; n < 12; ++n) {
        EXPECT_EQ(codes[n], gD.buttonCode[n]) << n;
        EXPECT_EQ(0, gD.buttonRecord[n]) << n;
    }
    EXPECT_EQ("乗車駅：小樽　　　", Line(8, 1));
    EXPECT_EQ("下車駅：旭川", Line(8, 2));
    EXPECT_EQ("7/23から2日間有効", Line(8, 3));
    EXPECT_EQ("（未精算 560 円）", Line(8, 4));
    EXPECT_EQ("新しいきっぷを", Line(4, 1));
    EXPECT_EQ("　　　はじめる", Line(4, 2));
    // Rows in listing order, then the back button; nothing chosen and no ticket in
    // use leaves the confirm button grey.
    std::vector<Target> expected;
    // Targets come in listing order, two per row. The back button follows with command 46 from two
    // keys at (1302, 720).
    for (int n : {7, 8, 9, 4}) {
        for (const Target& t : RowTargets(n)) expected.push_back(t);
    }
    expected.push_back({52, 46, kOx + 1302, kOy + 720, 260, 180});
    expected.push_back({83, 46, kOx + 1302, kOy + 720, 260, 180});
    EXPECT_EQ(expected, FrameTargets());
    EXPECT_EQ(ButtonNone, keypadButtons[10].state);
    EXPECT_EQ("　 選　択　す　る", Line(10, 1));
    EXPECT_EQ(" 戻　る", Line(11, 1));
}

TEST_F(TicketScreenTest, ChoiceWithFourRouteTicketsOffersNoNewTicket) {
    // Destinations are 41 + s % 3, i.e. 42, 43, 41 and 42. With all four slots taken, row 4 lists
    // slot 4 (code 4, starting at station 40) instead of offering a new ticket.
    for (int s = 1; s <= 4; ++s) HoldRouteTicket(s, 40, 41 + s % 3);
    DialogSection(TicketChoiceDialog);
    EXPECT_EQ(4, gD.buttonCode[4]);
    EXPECT_EQ("乗車駅：札幌　　　", Line(4, 1));
}

TEST_F(TicketScreenTest, ChoicePreselectsTheTicketInUseWhenItIsListed) {
    struct Case {
        int request, selected, couponType, row;  // row 0: nothing marked
        const char* confirmLabel;
    };
    // Each case gives the request, selectedTicket, ticketUseState and the row expected marked.
    // Route slot n has code n, circuit record r has code 11 + r, and the one-day and two-day
    // coupon rows have codes 18 and 19. Use states 1 and 4 mark row 2 and state 5 marks row 3. A
    // request for slot 3, which is not held, marks nothing and relabels the confirm button to
    // release.
    const Case cases[] = {
        {2, 2, 0, 8, "　 選　択　す　る"},    // route ticket of slot 2
        {12, 12, 0, 1, "　 選　択　す　る"},  // circuit ticket of record 1
        {9, 0, 0, 4, "　 選　択　す　る"},    // a new route ticket
        {3, 3, 0, 0, "　 解　除　す　る"},    // slot 3 is no longer held
        {18, 18, 1, 2, "　 選　択　す　る"},  // the 18-day ticket, a one-day coupon in use
        {18, 18, 4, 2, "　 選　択　す　る"},
        {18, 18, 5, 3, "　 選　択　す　る"},  // a two-day coupon in use
    };
    for (const Case& c : cases) {
        HoldRouteTicket(1, 40, 41);
        HoldRouteTicket(2, 41, 42);
        HoldCircuitTicket(1, 40, 0, 0);
        EighteenDayTicket& t = gD.eighteenDayTicket;
        t = {};
        t.couponsHeld = 5;
        t.oneDayLeft = 2;
        t.twoDayLeft = 2;
        gD.ticketUseState = static_cast<s16>(c.couponType);
        std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
        gD.confirmWord = 1;
        gD.selectedTicket = static_cast<s16>(c.selected);
        gD.ticketAtOpen = static_cast<s16>(c.request);
        DialogSection(TicketChoiceDialog);
        for (int n = 1; n <= 9; ++n) EXPECT_EQ(n == c.row ? 1 : 0, gD.keypadMarks[n]) << c.request << " row " << n;
        // Marking a row sets confirmWord to 2 and consumes the request (ticketAtOpen becomes 0).
        // With no row marked, both keep their values.
        EXPECT_EQ(c.row != 0 ? 2 : 1, gD.confirmWord) << c.request;
        EXPECT_EQ(c.row != 0 ? 0 : c.request, gD.ticketAtOpen) << c.request;
        if (c.row != 0) {
            EXPECT_EQ(ButtonPressed, keypadButtons[c.row].state) << c.request;
            EXPECT_EQ(RowTargets(c.row), TargetsOf(48 + c.row)) << c.request;  // its targets stay
        }
        EXPECT_EQ(c.confirmLabel, Line(10, 1)) << c.request;
        // Command 48 is the confirm button, and it keeps its two targets whether it chooses or
        // releases.
        EXPECT_EQ(2u, TargetsOf(48).size()) << c.request;  // choose or release
    }
}

TEST_F(TicketScreenTest, ChoiceShowsTheCircuitTicketLegsOnRowOne) {
    struct Case {
        int out, back;
        const char* line2;
        const char* note;
    };
    const Case cases[] = {
        {0, 0, "(Ａ) 　未使用", ""},
        {42, 0, "(Ａ) 　往路使用中", "途中下車駅：旭川"},
        {-1, 0, "(Ｂ) 自由周遊区間内", ""},
        {-1, 43, "(Ｂ) 　復路使用中", "途中下車駅：帯広"},
        {-1, -1, "", ""},
    };
    for (const Case& c : cases) {
        HoldCircuitTicket(2, 40, c.out, c.back);
        DialogSection(TicketChoiceDialog);
        EXPECT_EQ(13, gD.buttonCode[1]) << c.out << "," << c.back;
        EXPECT_EQ("道南回遊券　　　", Line(1, 1));
        EXPECT_EQ(c.line2, Line(1, 2)) << c.out << "," << c.back;
        EXPECT_EQ(c.note, Line(1, 4)) << c.out << "," << c.back;
        EXPECT_EQ("7/21から10日間有効", Line(1, 3));
        EXPECT_EQ(ButtonEnabled, keypadButtons[1].state);
    }
}

TEST_F(TicketScreenTest, ChoiceShowsTheOneDayCouponInUseTodayAndGreysTheTwoDayRow) {
    EighteenDayTicket& t = gD.eighteenDayTicket;
    t.couponsHeld = 5;
    // A coupon begun on today's date (723) with kind -1 marks the one-day row as in use today.
    t.couponStart = 723;
    t.couponKind = -1;
    t.oneDayLeft = 2;
    t.twoDayLeft = 1;
    DialogSection(TicketChoiceDialog);
    EXPECT_EQ(18, gD.buttonCode[2]);
    EXPECT_EQ(19, gD.buttonCode[3]);
    EXPECT_EQ(1, gD.buttonCode[0]);
    EXPECT_EQ("青春１８きっぷ", Line(2, 1));
    EXPECT_EQ("【本日使用中】", Line(2, 3));
    // With 5 held, one-day left 2 and two-day left 1, the one-day row shows 3 and the two-day row
    // shows 1.
    EXPECT_EQ("　　　あと 3枚", Line(2, 4));
    EXPECT_EQ(ButtonEnabled, keypadButtons[2].state);
    EXPECT_EQ("　　　あと 1枚", Line(3, 4));
    EXPECT_EQ(ButtonNone, keypadButtons[3].state);
    // The greyed two-day row has no targets for its command 51 (48 + 3).
    EXPECT_TRUE(TargetsOf(51).empty());
}

TEST_F(TicketScreenTest, ChoiceGreysACouponRowWithNoCouponLeft) {
    // With one coupon held and it counted as a two-day coupon, the one-day row shows none left and
    // greys, while the two-day row stays enabled.
    gD.eighteenDayTicket.couponsHeld = 1;
    gD.eighteenDayTicket.twoDayLeft = 1;
    DialogSection(TicketChoiceDialog);
    EXPECT_EQ("もうありません", Line(2, 4));
    EXPECT_EQ(ButtonNone, keypadButtons[2].state);
    EXPECT_EQ(ButtonEnabled, keypadButtons[3].state);
}

TEST_F(TicketScreenTest, ChoiceOffersAReservationOnlyWhileACouponIsLeftForTheNextDay) {
    struct Case {
        int oneDayLeft, kind, start, reservation;
        int state5, mark5;
    };
    // Row 5 offers a new one-day coupon for the next day. With 1 one-day coupon left and none
    // begun it is disabled. With 2 left it is enabled. When a coupon has already begun (kind -1,
    // start 720), 1 left is enough. A reservation made earlier shows the row pressed and marked.
    const Case cases[] = {
        {1, 0, 0, 0, ButtonDisabled, 0},  // 1 - 0 >= 1: nothing left for the next day
        {2, 0, 0, 0, ButtonEnabled, 0},
        {1, -1, 720, 0, ButtonEnabled, 0},  // a coupon already begun takes no new one
        {2, 0, 0, 1, ButtonPressed, 1},     // the reservation made earlier is marked
    };
    for (const Case& c : cases) {
        EighteenDayTicket& t = gD.eighteenDayTicket;
        t = {};
        t.couponsHeld = 5;
        t.oneDayLeft = static_cast<s16>(c.oneDayLeft);
        t.couponKind = static_cast<s16>(c.kind);
        t.couponStart = static_cast<s16>(c.start);
        std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
        // Row 2 marked with confirmWord 2 puts the one-day coupon in the chosen state, which row 5
        // depends on.
        gD.keypadMarks[2] = 1;
        gD.keypadMarks[5] = 1;
        gD.confirmWord = 2;
        gD.couponReservation = static_cast<s16>(c.reservation);
        DialogSection(TicketChoiceDialog);
        EXPECT_EQ(c.state5, keypadButtons[5].state) << c.oneDayLeft << "," << c.start;
        EXPECT_EQ(16, gD.buttonCode[5]);
        EXPECT_EQ("新たな１日券を使う", Line(5, 3));
        // The mark on row 5 is checked only where the case decides it: disabling clears it and a
        // reservation sets it.
        if (c.state5 == ButtonDisabled || c.reservation != 0) {
            EXPECT_EQ(c.mark5, gD.keypadMarks[5]);
        }
        // The reservation is always consumed into the mark, so it reads 0 after every draw.
        EXPECT_EQ(0, gD.couponReservation);
        // Command 53 is row 5; it has no targets while disabled.
        EXPECT_EQ(c.state5 == ButtonDisabled ? 0u : 2u, TargetsOf(53).size());
        // No two-day coupon at all: row 6 is shown disabled.
        EXPECT_EQ(ButtonDisabled, keypadButtons[6].state);
    }
}

TEST_F(TicketScreenTest, ChoiceWithoutAMarkedCouponDropsTheReservationRows) {
    EighteenDayTicket& t = gD.eighteenDayTicket;
    t.couponsHeld = 5;
    t.oneDayLeft = 3;
    t.twoDayLeft = 2;
    gD.keypadMarks[5] = 1;
    gD.keypadMarks[6] = 1;
    // confirmWord 1 means nothing is chosen. The dialog clears the marks on rows 5 and 6, disables
    // and blanks them, and drops reservation 2.
    gD.confirmWord = 1;
    gD.couponReservation = 2;
    DialogSection(TicketChoiceDialog);
    EXPECT_EQ(0, gD.keypadMarks[5]);
    EXPECT_EQ(0, gD.keypadMarks[6]);
    EXPECT_EQ(ButtonDisabled, keypadButtons[5].state);
    EXPECT_EQ(ButtonDisabled, keypadButtons[6].state);
    EXPECT_EQ("", Line(5, 1));
    EXPECT_EQ(0, gD.couponReservation);
    EXPECT_EQ(0, gD.buttonCode[5]);
}

TEST_F(TicketScreenTest, ChoiceRowStaysEnabledWhileItsCommandIsPending) {
    HoldRouteTicket(1, 40, 41);
    // Command 55 is 48 + 7. While its press is still counting down, row 7 is drawn enabled and
    // keeps its targets.
    PendingCommand = 55;  // row 7
    PressCountdown = 2;
    DialogSection(TicketChoiceDialog);
    EXPECT_EQ(ButtonEnabled, keypadButtons[7].state);
    EXPECT_EQ(RowTargets(7), TargetsOf(55));
}

TEST_F(TicketScreenTest, ChoiceRowClickedIsDrawnPressedOnceAndDeliveredTwoFramesLater) {
    HoldRouteTicket(1, 40, 41);
    gD.openDialog = TicketChoiceDialog;
    // The click lands inside row 7, whose box starts at (750, 120) within the dialog.
    Click(kOx + 750 + 100, kOy + 120 + 50);  // row 7
    // Trace: the click frame returns no command and draws the row pressed. The next frame draws it
    // enabled, still with no command. The third frame delivers 55.
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(ButtonPressed, keypadButtons[7].state);
    EXPECT_EQ(-1, Frame());
    EXPECT_EQ(ButtonEnabled, keypadButtons[7].state);
    EXPECT_EQ(55, Frame());
}

// ---- Ticket settlement ----

TEST_F(TicketScreenTest, SettlementListsRouteTicketsAndTheUnusedCircuitTicketForRefund) {
    HoldRouteTicket(2, 40, 41);
    HoldRouteTicket(3, 41, 42);
    HoldCircuitTicket(0, 43, 0, 0);
    gD.keypadMarks[7] = 1;
    gD.confirmWord = 1;
    DialogSection(TicketSettlementDialog);
    // Route slots 2 and 3 take rows 7 and 8. The unused circuit record 0 takes row 6 with code 11
    // and is offered for refund with its fee note. Rows 4 and 9 stay grey.
    const int codes[12] = {0, 0, 0, 0, 0, 0, 11, 2, 3, 0, 0, 0};
    for (int n = 0; n < 12; ++n) EXPECT_EQ(codes[n], gD.buttonCode[n]) << n;
    EXPECT_EQ("北海道ワイド周遊券", Line(6, 1));
    EXPECT_EQ("　　　　を払い戻す", Line(6, 2));
    EXPECT_EQ("（未使用）", Line(6, 3));
    EXPECT_EQ("(払戻手数料は200円です)", Line(6, 4));
    EXPECT_EQ(ButtonNone, keypadButtons[4].state);
    EXPECT_EQ(ButtonNone, keypadButtons[9].state);
    EXPECT_EQ("　 精　算　す　る", Line(10, 1));
    // Nothing chosen for the dispatch: the confirm button has no targets.
    std::vector<Target> expected = RowTargets(7);
    for (const Target& t : RowTargets(8)) expected.push_back(t);
    for (const Target& t : RowTargets(6)) expected.push_back(t);
    expected.push_back({52, 46, kOx + 1302, kOy + 720, 260, 180});
    expected.push_back({83, 46, kOx + 1302, kOy + 720, 260, 180});
    EXPECT_EQ(expected, FrameTargets());
    // The dialog leaves the marks to the dispatch.
    EXPECT_EQ(1, gD.keypadMarks[7]);
    EXPECT_EQ(1, gD.confirmWord);
}

TEST_F(TicketScreenTest, SettlementShowsHowFarTheCircuitTicketWasUsed) {
    struct Case {
        int home, out, back;
        const char* line2;
        const char* line3;
    };
    const char* giveUp = "　　　　を放棄する";
    // Home 40 is the current station and 43 is not. Every case is given up except an unused ticket
    // at its home station, which is refunded. The third line tells how far the ticket was used.
    const Case cases[] = {
        {43, -1, -1, giveUp, "（使用済み）"},
        {40, 42, 0, giveUp, "往路（入鋏済）"},  // at its home station
        {40, -1, 0, giveUp, "往路（入鋏済）"},
        {40, 0, 0, "　　　　を払い戻す", "（未使用）"},
        // At its home station with the return leg begun: given up, as the settlement
        // refunds only a ticket of which neither leg has begun.
        {40, 0, 41, giveUp, "復路（小樽）"},
        {40, 0, -1, giveUp, ""},
        {43, -1, 41, giveUp, "復路（小樽）"},
        {43, 0, 41, giveUp, "復路（小樽）"},
        {43, -1, 0, giveUp, "（自由周遊区間内）"},
        {43, 0, -1, giveUp, ""},
        {43, 42, 0, giveUp, "往路（旭川）"},
    };
    for (const Case& c : cases) {
        HoldCircuitTicket(3, c.home, c.out, c.back);
        DialogSection(TicketSettlementDialog);
        // Record 3 gives code 11 + 3.
        EXPECT_EQ(14, gD.buttonCode[6]);
        EXPECT_EQ(c.line2, Line(6, 2)) << c.home << "," << c.out << "," << c.back;
        EXPECT_EQ(c.line3, Line(6, 3)) << c.home << "," << c.out << "," << c.back;
        EXPECT_EQ(ButtonEnabled, keypadButtons[6].state);
    }
}

TEST_F(TicketScreenTest, SettlementNeverListsTheEighteenDayTicket) {
    gD.eighteenDayTicket.couponsHeld = 5;
    gD.eighteenDayTicket.oneDayLeft = 5;
    DialogSection(TicketSettlementDialog);
    // Coupons remain, yet all nine rows stay grey.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(ButtonNone, keypadButtons[n].state) << n;
    EXPECT_EQ(2u, FrameTargets().size());  // the back button only
}

TEST_F(TicketScreenTest, SettlementConfirmButtonIsOfferedWhileARowIsMarked) {
    HoldRouteTicket(1, 40, 41);
    gD.keypadMarks[7] = 1;
    gD.confirmWord = 2;
    DialogSection(TicketSettlementDialog);
    // With a row marked and confirmWord 2, confirm gets command 48 from keys 11 and 82, on a 536
    // by 135 box at (750, 720).
    const std::vector<Target> confirm = {{11, 48, kOx + 750, kOy + 720, 536, 135},
                                         {82, 48, kOx + 750, kOy + 720, 536, 135}};
    EXPECT_EQ(confirm, TargetsOf(48));
    PendingCommand = 48;
    // While its own command is pending, the confirm button is drawn pressed and has no targets,
    // unlike a pending row (see the row-7 test above).
    DialogSection(TicketSettlementDialog);
    EXPECT_EQ(ButtonPressed, keypadButtons[10].state);
    EXPECT_TRUE(TargetsOf(48).empty());
}

TEST_F(TicketScreenTest, RouteTicketWithAPathLongerThanItsTableShowsTheLastEntryKept) {
    HoldRouteTicket(1, 40, 41);
    gD.pathLength[1] = 100000;  // a damaged save
    // The end station is read from the last entry the table holds, kTicketPathMax - 1, so station
    // 43 is shown.
    gD.pathStations[1][kTicketPathMax - 1] = 43;
    DialogSection(TicketSettlementDialog);
    EXPECT_EQ("下車駅：帯広", Line(7, 2));
}

// ---- Purchase confirm ----

TEST_F(TicketScreenTest, PurchaseConfirmOffersEnterAndEscape) {
    DialogSection(TicketPurchaseConfirmDialog);
    // This dialog has its own origin (936, 240). Command 201 answers two keys and command 202 one
    // key.
    const std::vector<Target> expected = {{28, 201, 936 + 540, 240 + 410, 180, 100},
                                          {156, 201, 936 + 540, 240 + 410, 180, 100},
                                          {1, 202, 936 + 750, 240 + 410, 180, 100}};
    EXPECT_EQ(expected, FrameTargets());
}

TEST_F(TicketScreenTest, PurchaseConfirmDeliversItsCommandsInTheFrameTheyFire) {
    gD.openDialog = TicketPurchaseConfirmDialog;
    gD.returnDialog = StationFacilitiesDialog;
    PushKey(SDL_SCANCODE_RETURN, true);
    // The key press alone delivers nothing. Command 201 arrives in the frame of the release.
    EXPECT_EQ(-1, Frame());
    PushKey(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(201, Frame());
    Click(936 + 750 + 90, 240 + 410 + 50);
    EXPECT_EQ(202, Frame());
    // The click delivers 202 in the same frame, with no countdown left, unlike the two-frame delay
    // of the choice rows.
    EXPECT_EQ(0, PressCountdown);
}

// ---- Null drawing mode ----

TEST_F(TicketScreenTest, NullDrawingModeGivesTheSameTargetsAndStates) {
    HoldRouteTicket(1, 40, 41);
    HoldCircuitTicket(0, 43, 0, 0);
    gD.eighteenDayTicket.couponsHeld = 5;
    gD.eighteenDayTicket.oneDayLeft = 2;
    gD.keypadMarks[2] = 1;
    gD.confirmWord = 2;
    auto run = [](int drawMode) {
        EXPECT_EQ(0, RestartKitInDrawMode(drawMode));
        std::vector<Target> out;
        for (int dialog : {TicketChoiceDialog, TicketSettlementDialog, TicketPurchaseConfirmDialog}) {
            DialogSection(dialog);
            for (const Target& t : FrameTargets()) out.push_back(t);
            // After each dialog's targets, the states of rows 1 to 11 are appended in the same
            // form. Three dialogs give 33 state entries, so a size above 33 shows at least one
            // target was recorded.
            for (int n = 1; n <= 11; ++n) out.push_back({dialog, n, keypadButtons[n].state, 0, 0, 0});
        }
        return out;
    };
    const std::vector<Target> raster = run(kKitDrawRaster);
    const std::vector<Target> null = run(kKitDrawNull);
    EXPECT_GT(raster.size(), 33u);
    EXPECT_EQ(raster, null);
}

// ---- Drawn dialogs ----

constexpr int kTolerance = 8;

// A font with glyphs for the characters that mark where rows, notes, the question
// and the caution lines are drawn.
int MarkerFont() {
    std::vector<FontWriteGlyph> glyphs;
    const std::uint32_t codes[] = {0x30FB, 0x5186, 0x3010, 0x3088, 0xFF08, 0x203B, 0x9752, 0x4E57};
    // Only the listed code points and the digits have glyphs: 10 by 10 patterns for the markers
    // and 8 by 10 for digits.
    for (std::uint32_t c : codes) glyphs.push_back(PatternGlyph(1, c, 10, 10, false));
    for (std::uint32_t c = '0'; c <= '9'; ++c) glyphs.push_back(PatternGlyph(1, c, 8, 10, false));
    return FontFromBytes(FontBytes(SmallFont(1, 1, glyphs)));
}

class TicketScreenPictureTest : public TicketScreenTest {
protected:
    void SetUp() override {
        TicketScreenTest::SetUp();
        const int font = MarkerFont();
        ASSERT_GT(font, 0);
        // Every font handle points to the marker font, so all dialog text draws with it.
        for (int& f : FontHandles) f = font;
        KitSetDrawTarget(KitBackBuffer());
        // The whole back buffer is filled with one colour, so pixels the dialog leaves alone are
        // stable in the compared picture.
        KitDrawBox(0, 0, 1920, 1024, MakeColor(40, 60, 80), 1);
    }
};

TEST_F(TicketScreenPictureTest, ChoiceDialogWithAMarkedCouponAndItsReservation) {
    HoldRouteTicket(1, 40, 41);
    EighteenDayTicket& t = gD.eighteenDayTicket;
    t.couponsHeld = 5;
    t.oneDayLeft = 3;
    t.twoDayLeft = 1;
    gD.keypadMarks[2] = 1;
    gD.confirmWord = 2;
    gD.selectedTicket = 1;
    DialogSection(TicketChoiceDialog);
    // The button table is finished and input and button drawing run before the dialog area is
    // compared with the stored picture.
    AppendFinishButtonAndEndTable();
    RunDialogInputAndButtons();
    ExpectAreaLikeGolden("ticket_choice", kOx, kOy, kOx + 1580, kOy + 880, kTolerance);
}

TEST_F(TicketScreenPictureTest, PurchaseConfirmWithATicketStartingTomorrow) {
    circuitTicketTable[1].price = 12000;
    gD.circuitTicketCount = 4;
    gD.returnDialog = StationFacilitiesDialog;
    gD.keypadMarks[3] = 1;
    // The confirm dialog reads the marked rows' codes and records: row 3 carries code 2 with
    // record 1, and row 7 carries code 9.
    gD.buttonCode[3] = 2;
    gD.buttonRecord[3] = 1;
    gD.keypadMarks[7] = 1;
    gD.buttonCode[7] = 9;
    DialogSection(TicketPurchaseConfirmDialog);
    ExpectAreaLikeGolden("ticket_purchase_confirm", 936, 240, 936 + 960, 240 + 540, kTolerance);
}

}  // namespace
