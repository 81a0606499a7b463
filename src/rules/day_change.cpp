// The day change.
#include "rules/day_change.h"

#include <cstdio>

#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/settlement.h"
#include "rules/tickets.h"

namespace {

// Indexed by circuit record 0..3. Each format takes month, day and days of validity, with
// startDate split as month x 100 + day.
const char* const expiredCircuitLog[4] = {
    "「北海道ワイド周遊券」は期限切れのため無効になりました(%02d/%02dから%d日間有効)",
    "「道南ワイド周遊券」は期限切れのため無効になりました(%02d/%02dから%d日間有効)",
    "「道南回遊券」は期限切れのため無効になりました(%02d/%02dから%d日間有効)",
    "「道東回遊券」は期限切れのため無効になりました(%02d/%02dから%d日間有効)",
};

// The coupon in use no longer carries the traveller.
void LeaveCoupon() {
    if (gD.selectedTicket == EighteenDayPass) gD.selectedTicket = NoTicket;
    if (gD.ticketUseState >= 1 && gD.ticketUseState <= 5) gD.ticketUseState = 0;
    gD.eighteenDayGrace = 1;
}

// A reserved coupon starts today; `use` is its ticketUseState (1 or 5).
void StartCoupon(s16 use) {
    // While the pass is suspended, the new use state is parked in eighteenDaySuspended instead.
    // Otherwise another selected ticket or a use state of 10 or more is left in place.
    if (gD.eighteenDaySuspended == 0) {
        if (gD.selectedTicket == NoTicket) gD.selectedTicket = EighteenDayPass;
        if (gD.ticketUseState < 10) gD.ticketUseState = use;
    } else {
        gD.eighteenDaySuspended = use;
    }
}

} // namespace

void ProcessDayChange() {
    UpdateOperatingPeriods();
    const int purple = MakeColor(128, 0, 128);
    // Encoded as month x 100 + day, so March 5 gives 305; couponStart uses the same form.
    const s16 today = static_cast<s16>(gD.month * 100 + gD.dayOfMonth);
    EighteenDayTicket& e = gD.eighteenDayTicket;

    // The end of the season runs first, so the coupon step below finds a cleared ticket.
    if (gD.month == 9 && gD.dayOfMonth == 11) {
        const bool held = e.couponsHeld > 0;
        const bool inUse = e.couponStart > 0;
        if (inUse) LeaveCoupon();
        e = EighteenDayTicket{};
        gD.eighteenDaySuspended = 0;
        if (held || inUse) {
            AddJournalEntry("青春18きっぷの利用期間が終了しました", purple);
            AddJournalEntry("すべての青春18きっぷ券片は無効になりました", purple);
        }
    }

    // A one-day coupon (kind -1) expires at the first day change. A two-day coupon (kind 1)
    // becomes kind 0 with today as its start, then expires at the next change. A reserved coupon
    // starts as soon as the old one expires.
    if (e.couponStart > 0) {
        if (e.couponKind < 1) {
            e.couponStart = 0;
            e.couponsHeld -= 1;
            LeaveCoupon();
            AddJournalEntry("使用中の青春18きっぷ券片が期限切れになりました", purple);
            if (e.oneDayReserved >= 1) {
                StartCoupon(1);
                e.oneDayLeft -= 1;
                e.couponKind = -1;
                e.couponStart = today;
                e.oneDayReserved = 0;
                AddJournalEntry("青春18きっぷ(１日券)を新たに使用開始しました", purple);
            } else if (e.twoDayReserved >= 1) {
                StartCoupon(5);
                e.twoDayLeft -= 1;
                e.couponKind = 1;
                e.couponStart = today;
                e.twoDayReserved = 0;
                AddJournalEntry("青春18きっぷ(２日券)を新たに使用開始しました", purple);
            } else {
                gD.eighteenDaySuspended = 0;
            }
        } else {
            e.couponKind = 0;
            e.couponStart = today;
        }
    }

    const int selected = gD.selectedTicket;
    for (int slot = 1; slot <= 4; ++slot) {
        if (slot == selected || RouteTicketLength(slot) <= 0) continue;
        // Only expired route tickets that are not selected are settled and paid here.
        if (CheckDateWindow(gD.startDate[slot], gD.validityDays[slot]) != -2) continue;
        PostMoney(0, SettleRouteTicket(slot, 0));
        char line[128];
        std::snprintf(line, sizeof line, "期限切れの未精算きっぷを精算しました(%d)", slot);
        AddJournalEntry(line, MakeColor(8, 64, 64));
    }

    for (int k = 0; k < 4; ++k) {
        SpecialTicket& t = gD.specialTickets[k];
        if (t.homeStation == 0 || gD.selectedTicket == CircuitTicketChoice(k)) continue;
        // Only a window below -1 deletes the record. A selected circuit ticket is skipped here and
        // left to DropUnusableTickets or ExitGate.
        if (CheckDateWindow(t.startDate, t.validityDays) >= -1) continue;
        t.homeStation = 0;
        if (k == 2) {
            gD.pairCouponCount = 0;
            gD.segmentCouponCount = 0;
        }
        char line[256];
        std::snprintf(line, sizeof line, expiredCircuitLog[k], t.startDate / 100, t.startDate % 100, t.validityDays);
        LogGameEventAlways(line);
    }
}
