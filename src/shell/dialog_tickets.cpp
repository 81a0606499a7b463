// Ticket choice and ticket settlement.
#include <cstdio>

#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/settlement.h"
#include "shell/dialog_common.h"
#include "shell/dialogs.h"

using namespace dialog;

// StartCoupon and ConfirmChoice write this label, and the ticker line shows it after a choice.
char ticketLabel[256];

namespace {

constexpr int kTicketColour = MakeColor(128, 0, 128);
// The fee is kept back from each refund of an unused circuit ticket.
constexpr int kRefundFee = 200;

// ConfirmChoice indexes the labels by code minus CircuitTicket0; GiveBackCircuitTicket indexes the
// names by kind minus 11.
const char* const kCircuitLabels[4] = {"北海道ワイド", "道南ワイド", "道南回遊券", "道東回遊券"};
const char* const kCircuitNames[4] = {"北海道ワイド周遊券", "道南ワイド周遊券", "道南回遊券", "道東回遊券"};

const char* CouponName(int useState) {
    // Use states 1 to 4 name the one-day coupon and 5 the two-day coupon. Any other state gives an
    // empty name.
    if (useState >= 1 && useState <= 4) return "１日券";
    if (useState == 5) return "２日券";
    return "";
}

// The format must take hour, minute and then the text, in that order.
void PushTicketLine(const char* format, const char* text) {
    char line[256];
    PushTicker(FormatText(line, sizeof line, format, ClockHour(), ClockMinute(), text), kTicketColour);
}

// Choice buttons: 2 and 3 choose a coupon of the 18-day ticket, 5 and 6 reserve one
// for the day after the current ticket; the two groups may be marked together.
void ToggleChoice(int button) {
    // Unmarking keeps confirmWord at 2 only while a mark outside buttons 5 and 6 remains, so
    // reservation marks alone do not allow confirming.
    if (Marked(button)) {
        gD.keypadMarks[button] = 0;
        bool other = false;
        for (int l = 0; l < 12; ++l) {
            if (l != 5 && l != 6 && Marked(l)) other = true;
        }
        gD.confirmWord = other ? 2 : 1;
    } else {
        // A coupon button clears only the non-coupon marks, while any other button clears every
        // mark. Inside the coupon group, 2 and 3 exclude each other, as do 5 and 6.
        const bool coupon = button == 2 || button == 3 || button == 5 || button == 6;
        for (int l = 0; l < 12; ++l) {
            if (!coupon || (l != 2 && l != 3 && l != 5 && l != 6)) gD.keypadMarks[l] = 0;
        }
        if (button == 2) gD.keypadMarks[3] = 0;
        if (button == 3) gD.keypadMarks[2] = 0;
        if (button == 5) gD.keypadMarks[6] = 0;
        if (button == 6) gD.keypadMarks[5] = 0;
        gD.keypadMarks[button] = 1;
        gD.confirmWord = 2;
    }
    // A reservation needs a coupon choice, so marks on 5 and 6 are dropped whenever neither 2 nor
    // 3 is marked.
    if (!Marked(2) && !Marked(3)) gD.keypadMarks[5] = gD.keypadMarks[6] = 0;
}

void StartCoupon(int code) {
    EighteenDayTicket& t = gD.eighteenDayTicket;
    gD.selectedTicket = EighteenDayPass;
    // With buttonCode[0] below 1 no coupon is in use, so a new one is started: code 18 takes a
    // one-day coupon (state 1), and any other code takes a two-day coupon (state 5). Otherwise the
    // state in buttonCode[0] is kept.
    if (gD.buttonCode[0] < 1) {
        if (code == 18) {
            gD.ticketUseState = 1;
            --t.oneDayLeft;
            t.couponKind = -1;
            AddJournalEntry("青春18きっぷ(１日券)を新たに使用開始しました", kTicketColour);
        } else {
            gD.ticketUseState = 5;
            --t.twoDayLeft;
            t.couponKind = 1;
            AddJournalEntry("青春18きっぷ(２日券)を新たに使用開始しました", kTicketColour);
        }
        t.couponStart = static_cast<s16>(TodayDate());
    } else {
        gD.ticketUseState = gD.buttonCode[0];
    }
    FormatText(ticketLabel, sizeof ticketLabel, "青春18(%s)", CouponName(gD.ticketUseState));
}

void ConfirmChoice() {
    // Route, new-route and circuit choices stop the scan at the first match. A reservation resets
    // chosen to 0, so when it follows a coupon in the scan no ticker line is pushed.
    int chosen = 0;
    for (int l = 0; l < 12; ++l) {
        if (!Marked(l)) continue;
        const int code = gD.buttonCode[l];
        if (IsRouteTicketChoice(code)) {
            FormatText(ticketLabel, sizeof ticketLabel, "普通きっぷ%d", code);
            gD.selectedTicket = RouteSlotTicket(code);
            ++chosen;
            break;
        }
        if (code == NewRouteTicket) {
            FormatText(ticketLabel, sizeof ticketLabel, "普通きっぷ(新規)");
            gD.selectedTicket = NewRouteTicket;
            ++chosen;
            break;
        }
        if (IsCircuitTicketChoice(code)) {
            FormatText(ticketLabel, sizeof ticketLabel, "%s", kCircuitLabels[code - CircuitTicket0]);
            gD.selectedTicket = CircuitTicketChoice(code - CircuitTicket0);
            ++chosen;
            // The charges so far are paid under the ticket used until now.
            const int charge = SettleChargeTickets(0);
            // Only a positive charge is posted.
            if (charge > 0) PostMoney(0, charge);
            break;
        }
        if (code == 18 || code == 19) {
            StartCoupon(code);
            ++chosen;
        } else if (code == 16) {
            gD.eighteenDayTicket.oneDayReserved = 1;
            gD.eighteenDayTicket.twoDayReserved = 0;
            AddJournalEntry("期限翌日に青春18きっぷ(１日券)を使用予約しました", kTicketColour);
            chosen = 0;
        } else if (code == 17) {
            gD.eighteenDayTicket.oneDayReserved = 0;
            gD.eighteenDayTicket.twoDayReserved = 1;
            AddJournalEntry("期限翌日に青春18きっぷ(２日券)を使用予約しました", kTicketColour);
            chosen = 0;
        }
    }
    if (chosen == 0) return;
    // EnterGate, which runs only at national gates, may change selectedTicket. The comparison then
    // picks the success or failure ticker line.
    const int chosenTicket = gD.selectedTicket;
    if (gD.gateState == ThroughNationalGates) EnterGate();
    if (gD.selectedTicket == chosenTicket) {
        PushTicketLine("%02d:%02d きっぷを選択しました(%s)", ticketLabel);
    } else {
        PushTicketLine("%02d:%02d きっぷは選択できませんでした(%s)", ticketLabel);
    }
}

// Gives back circuit ticket k (11..14): refunded less the fee when unused, given up
// when used. Returns the amount the summary counts (fee less price), sets counted.
int GiveBackCircuitTicket(int k, bool* counted) {
    SpecialTicket& ticket = gD.specialTickets[k - 11];
    int amount = 0;
    *counted = false;
    // A ticket with either mark set counts as used. It is given up with no money returned.
    if (ticket.outboundMark != 0 || ticket.returnMark != 0) {
        PushTicketLine("%02d:%02d %sを放棄しました", kCircuitNames[k - 11]);
    } else {
        const CircuitTicketDef* row = nullptr;
        // Searches the loaded rows, up to the capacity, for this kind sold at the ticket's home
        // station.
        const int rows = gD.circuitTicketCount < kCircuitTicketCapacity ? gD.circuitTicketCount : kCircuitTicketCapacity;
        for (int r = 0; circuitTicketTable != nullptr && r < rows; ++r) {
            if (circuitTicketTable[r].ticketKind == k && circuitTicketTable[r].saleStation == ticket.homeStation) {
                row = &circuitTicketTable[r];
                break;
            }
        }
        if (row == nullptr) {
            // No sale of this ticket at its station is known: nothing can be refunded.
            char line[128];
            LogGameEvent(FormatText(line, sizeof line, "★★★ 払戻額が不明です： %d %d", k, ticket.homeStation));
            PushTicketLine("%02d:%02d %sを放棄しました", kCircuitNames[k - 11]);
        } else {
            // For example, a price of 1000 posts 800 as income and returns -800, so the summary
            // total falls by the refund.
            PostMoney(kMoneyIncome, row->price - kRefundFee);
            amount = kRefundFee - row->price;
            *counted = true;
            PushTicketLine("%02d:%02d %sを払戻しました", kCircuitNames[k - 11]);
        }
    }
    // Every path empties the slot and both coupon counts but keeps boughtCount. A selection of
    // this kind is dropped.
    gD.pairCouponCount = 0;
    gD.segmentCouponCount = 0;
    ticket.homeStation = 0;
    ticket.startDate = 0;
    ticket.validityDays = 0;
    ticket.outboundMark = 0;
    ticket.returnMark = 0;
    if (gD.selectedTicket == k) gD.selectedTicket = NoTicket;
    return amount;
}

void SettleMarkedTickets() {
    int items = 0;
    // The total is accumulated as long long and cast to int only for the journal text.
    long long total = 0;
    for (int l = 0; l < 12; ++l) {
        if (!Marked(l)) continue;
        const int code = gD.buttonCode[l];
        // A route ticket with an active branch or a partner first settles the branch part with the
        // partner. It then settles the main part, and each part counts as one item.
        if (code >= 1 && code <= 4) {
            if (gD.branchActive[code] > 0 || gD.branchPartner[code] > 0) {
                const int a = SettleRouteTicket(code, gD.branchPartner[code], 0);
                PostMoney(0, a);
                total += a;
                ++items;
            }
            const int a = SettleRouteTicket(code, 0, 0);
            if (gD.selectedTicket == code) gD.selectedTicket = NoTicket;
            PostMoney(0, a);
            total += a;
            ++items;
        } else if (code >= 11 && code <= 14) {
            bool counted = false;
            total += GiveBackCircuitTicket(code, &counted);
            // A circuit ticket counts as an item only when it was refunded; a ticket given up adds
            // nothing.
            if (counted) ++items;
        }
    }
    if (items > 0) {
        char text[256];
        AddJournalEntry(FormatText(text, sizeof text, "きっぷを精算しました(%d件：%d円)", items, static_cast<int>(total)),
                        kTicketColour);
    }
    ClearKeypadMarks();
    gD.openDialog = NoDialog;
    // Unlike the other closings, which set 1, this one sets confirmWord to 0.
    gD.confirmWord = 0;
}

} // namespace

bool HandleTicketChoiceDialog(int command) {
    if (command == 202 || command == 46) {
        ClearKeypadMarks();
        gD.openDialog = gD.returnDialog;
        gD.confirmWord = 1;
        return true;
    }
    // Buttons 1 to 9 toggle through ToggleChoice. Command 48 confirms when confirmWord is 2;
    // otherwise it clears the selection.
    if (command >= 49 && command <= 57) {
        ToggleChoice(command - 48);
        return true;
    }
    if (command != 48) return false;
    if (gD.confirmWord == 2) {
        ConfirmChoice();
    } else {
        gD.selectedTicket = NoTicket;
        gD.ticketUseState = 0;
        char line[128];
        PushTicker(FormatText(line, sizeof line, "%02d:%02d きっぷの選択を解除しました", ClockHour(), ClockMinute()),
                   kTicketColour);
    }
    EighteenDayTicket& t = gD.eighteenDayTicket;
    // This runs before ClearKeypadMarks, because it needs the marks to tell whether a reservation
    // is still wanted.
    if ((t.oneDayReserved > 0 || t.twoDayReserved > 0) && !Marked(5) && !Marked(6)) {
        t.oneDayReserved = 0;
        t.twoDayReserved = 0;
        AddJournalEntry("期限翌日の青春18きっぷの使用予約を解除しました", kTicketColour);
    }
    ClearKeypadMarks();
    gD.confirmWord = 0;
    gD.openDialog = NoDialog;
    return true;
}

bool HandleTicketSettlementDialog(int command) {
    if (command == 202 || command == 46) {
        ClearKeypadMarks();
        gD.openDialog = gD.returnDialog;
        gD.confirmWord = 1;
        return true;
    }
    if (command >= 49 && command <= 57) {
        // Any of buttons 1 to 9 toggles freely, with no exclusion between buttons.
        const int button = command - 48;
        gD.keypadMarks[button] = Marked(button) ? 0 : 1;
        gD.confirmWord = AnyMark() ? 2 : 1;
        return true;
    }
    if (command == 48 && gD.confirmWord == 2) {
        SettleMarkedTickets();
        return true;
    }
    return false;
}
