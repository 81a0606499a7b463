// The day change at midnight: 18-day coupons, expired route and circuit tickets.
#include "rules/day_change.h"

#include <gtest/gtest.h>

#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/ticket_fixture.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"

namespace {

class DayChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from the ride world with 50000 in money. The settlement test below
        // subtracts its fares from this amount.
        BuildRideWorld();
        SetMoney(50000);
    }
    // The clock has just reached 00:00 of the date.
    void Midnight(int month, int day, int weekday) {
        SetGameDate(month, day, weekday, 0);
        ProcessDayChange();
    }
    EighteenDayTicket& Coupons() { return gD.eighteenDayTicket; }
};

TEST_F(DayChangeTest, OneDayCouponEndsAndAReservedTwoDayCouponRunsTwoDays) {
    // A one-day coupon that began on 723, with a two-day coupon reserved. At the midnight of 24
    // July the one-day coupon expires and the two-day coupon starts: the count held drops from 5
    // to 4, the kind becomes 1, the start becomes 724, and two journal lines are written.
    Coupons() = {5, 723, 0, 3, -1, 0, 1, 1};
    gD.selectedTicket = 18;
    gD.ticketUseState = 1;
    Midnight(7, 24, 1);
    EXPECT_EQ(Coupons().couponsHeld, 4);
    EXPECT_EQ(Coupons().couponKind, 1);
    EXPECT_EQ(Coupons().couponStart, 724);
    EXPECT_EQ(Coupons().twoDayLeft, 0);
    EXPECT_EQ(Coupons().twoDayReserved, 0);
    EXPECT_EQ(gD.selectedTicket, 18);
    EXPECT_EQ(gD.ticketUseState, 5);
    EXPECT_EQ(gD.eighteenDayGrace, 1);
    ASSERT_EQ(JournalCount(), 2);
    EXPECT_EQ(JournalText(0), "07/24 00:00 使用中の青春18きっぷ券片が期限切れになりました");
    EXPECT_EQ(JournalText(1), "07/24 00:00 青春18きっぷ(２日券)を新たに使用開始しました");
    EXPECT_EQ(gD.journal.colors[1], MakeColor(128, 0, 128));

    // On the two-day coupon's second day the kind goes to 0 and the start to 725, with no new
    // journal line.
    Midnight(7, 25, 2);
    EXPECT_EQ(Coupons().couponKind, 0);
    EXPECT_EQ(Coupons().couponStart, 725);
    EXPECT_EQ(Coupons().couponsHeld, 4);
    EXPECT_EQ(JournalCount(), 2);

    // After the two-day coupon ends, one more coupon is taken off the count. Since none is
    // reserved, the selection, the use state and the suspension are all cleared.
    Midnight(7, 26, 3);
    EXPECT_EQ(Coupons().couponStart, 0);
    EXPECT_EQ(Coupons().couponsHeld, 3);
    EXPECT_EQ(gD.selectedTicket, 0);
    EXPECT_EQ(gD.ticketUseState, 0);
    EXPECT_EQ(gD.eighteenDaySuspended, 0);
}

TEST_F(DayChangeTest, CouponStartingDuringAnExpressRideOnlyWaits) {
    // Route ticket 2 is selected and the 18-day ticket is suspended. At midnight a one-day coupon
    // is still taken (oneDayLeft falls to 3) and logged as started, but the kind stays at -1 and
    // the selection and suspension stay as they were.
    Coupons() = {5, 723, 1, 4, -1, 0, 0, 1};
    SetRoutePath(2, {{40, 0, 0}, {41, 101, 0}});
    gD.selectedTicket = 2;
    gD.eighteenDaySuspended = 1;
    Midnight(7, 24, 1);
    EXPECT_EQ(gD.selectedTicket, 2);
    EXPECT_EQ(gD.eighteenDaySuspended, 1);
    EXPECT_EQ(Coupons().couponKind, -1);
    EXPECT_EQ(Coupons().oneDayLeft, 3);
    EXPECT_EQ(JournalText(1), "07/24 00:00 青春18きっぷ(１日券)を新たに使用開始しました");
}

TEST_F(DayChangeTest, EndOfTheSeasonOnElevenSeptember) {
    const struct { EighteenDayTicket coupons; int lines; } cases[] = {
        {{3, 910, 0, 2, -1, 0, 0, 1}, 2},
        {{2, 0, 0, 1, 0, 0, 0, 1}, 2},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        // SetUp is run again for each case so that the world, the money and the journal start
        // fresh.
        SetUp();
        Coupons() = c.coupons;
        gD.selectedTicket = c.coupons.couponStart > 0 ? 18 : 0;
        gD.eighteenDaySuspended = 0;
        Midnight(9, 11, 0);
        EXPECT_EQ(Coupons().couponsHeld, 0);
        EXPECT_EQ(Coupons().oneDayLeft, 0);
        EXPECT_EQ(Coupons().twoDayLeft, 0);
        EXPECT_EQ(gD.selectedTicket, 0);
        // On 11 September every coupon is cleared. The two journal lines appear only when coupons
        // were held, even with no coupon in use, as the second case shows.
        ASSERT_EQ(JournalCount(), c.lines);
        if (c.lines == 2) {
            EXPECT_EQ(JournalText(0), "09/11 00:00 青春18きっぷの利用期間が終了しました");
            EXPECT_EQ(JournalText(1), "09/11 00:00 すべての青春18きっぷ券片は無効になりました");
        }
    }
}

TEST_F(DayChangeTest, ExpiredRouteTicketsAreSettledExceptTheSelectedOne) {
    // Route tickets are set at 15:00 on 22 July. Tickets 1 and 2 have expired by 24 July and are
    // settled, for 200 and 700. Ticket 3 is selected and ticket 4 is valid for 3 days, so both
    // keep their paths.
    SetGameDate(7, 22, 5, 900);
    SetRoutePath(1, {{40, 0, 0}, {41, 101, 0}});
    SetRoutePath(2, {{42, 0, 0}, {43, 107, 0}});
    SetRoutePath(3, {{40, 0, 0}, {42, 102, 0}});          // selected: kept
    SetRoutePath(4, {{40, 0, 0}, {43, 107, 0}}, 3);       // still valid: kept
    gD.selectedTicket = 3;
    Midnight(7, 24, 1);
    EXPECT_EQ(gD.money, 50000 - 200 - 700);
    EXPECT_EQ(gD.pathLength[1], 0);
    EXPECT_EQ(gD.pathLength[2], 0);
    EXPECT_EQ(gD.pathLength[3], 2);
    EXPECT_EQ(gD.pathLength[4], 2);
    ASSERT_EQ(JournalCount(), 4);
    EXPECT_EQ(JournalText(1), "07/24 00:00 期限切れの未精算きっぷを精算しました(1)");
    EXPECT_EQ(JournalText(3), "07/24 00:00 期限切れの未精算きっぷを精算しました(2)");
    EXPECT_EQ(gD.journal.colors[3], MakeColor(8, 64, 64));
}

TEST_F(DayChangeTest, ExpiredCircuitTicketsUnselectedAreDeleted) {
    BuyCircuitTicket(14, 43, 720, 3);   // last day 22 July: expired, not selected
    BuyCircuitTicket(13, 43, 721, 3);   // last day 23 July: expired, selected
    BuyCircuitTicket(12, 43, 722, 3);   // valid until 24 July
    gD.pairCouponCount = 2;
    gD.selectedTicket = 13;
    // Ticket 14 ended on 22 July and is deleted. Ticket 13 has also expired but is selected, so it
    // is kept, and so is the pair-coupon count. The messages go to the program log.
    Midnight(7, 24, 1);
    EXPECT_EQ(gD.specialTickets[3].homeStation, 0);
    EXPECT_EQ(gD.specialTickets[2].homeStation, 43);
    EXPECT_EQ(gD.specialTickets[1].homeStation, 43);
    EXPECT_EQ(gD.pairCouponCount, 2);
    EXPECT_TRUE(ProgramLogHas("「道東回遊券」は期限切れのため無効になりました(07/20から3日間有効)"));
    gD.selectedTicket = 0;
    // Once ticket 13 is unselected, the next midnight deletes it and clears the pair coupons.
    // Ticket 12, last valid on 24 July, goes too.
    Midnight(7, 25, 2);
    EXPECT_EQ(gD.specialTickets[2].homeStation, 0);
    EXPECT_EQ(gD.pairCouponCount, 0);
    EXPECT_EQ(gD.specialTickets[1].homeStation, 0);
    EXPECT_TRUE(ProgramLogHas("「道南回遊券」は期限切れのため無効になりました(07/21から3日間有効)"));
}

TEST_F(DayChangeTest, ExpiredCircuitTicketTextsGoToTheProgramLog) {
    const struct { int kind, start, days; const char* text; } cases[] = {
        {11, 701, 20, "「北海道ワイド周遊券」は期限切れのため無効になりました(07/01から20日間有効)"},
        {12, 630, 10, "「道南ワイド周遊券」は期限切れのため無効になりました(06/30から10日間有効)"},
        {13, 720, 4, "「道南回遊券」は期限切れのため無効になりました(07/20から4日間有効)"},
        {14, 719, 1, "「道東回遊券」は期限切れのため無効になりました(07/19から1日間有効)"},
    };
    for (const auto& c : cases) {
        SetUp();
        BuyCircuitTicket(c.kind, 43, c.start, c.days);
        Midnight(7, 24, 1);
        // A ticket of kind k is stored at index k - 11. Its expiry text goes only to the program
        // log, never to the journal.
        EXPECT_EQ(gD.specialTickets[c.kind - 11].homeStation, 0) << c.kind;
        EXPECT_TRUE(ProgramLogHas(c.text)) << c.kind;
        EXPECT_EQ(JournalCount(), 0) << c.kind;
    }
}

TEST_F(DayChangeTest, OperatingPeriodsAreLookedUpAgain) {
    AddOperatingPeriod(7, 1, 7, 23, -1);
    AddOperatingPeriod(7, 24, 9, 30, -1);
    Midnight(7, 24, 1);
    // On 24 July the second row added matches, so today's period becomes 2.
    EXPECT_EQ(todayPeriod, 2);
}

} // namespace
