// The station window: stamp, commemorative photo, marking tickets to buy, the
// purchase confirmation and the stamp or photo result.
#include <cstdio>

#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "shell/dialog_common.h"
#include "shell/dialogs.h"
#include "shell/panels.h"

using namespace dialog;

namespace {

// These table rows get special handling in BuyTicketOfButton: admission is recorded per station,
// and the eighteen-day row adds coupons. Any other row must carry a ticketKind of 11 to 14.
constexpr int kAdmissionRow = 0;
constexpr int kEighteenDayRow = 1;
constexpr int kKofukuPrice = 180;
constexpr int kSmallStationAdmission = 40; // admission at the reduced-admission place
// When the space count reaches zero, the next stamp opens a new card and sets the count to 53
// without taking a space. For example, 2 cards and 0 spaces become 1 card and 53 spaces.
constexpr int kStampSpacesPerCard = 53;

// Returns 0 when there is no current station record. Only the first stamp or purchase adds these
// minutes, because firstTicketStampDone is set afterwards.
int WindowExtraMinutes() {
    const StationRecord* station = CurrentStationRecord();
    return station != nullptr ? station->windowExtraMinutes : 0;
}

// Guards the per-place arrays (stamped, admissionTicket) that are indexed by the station number.
bool PlaceInRange(int place) { return place >= 0 && place < kPlaceCount; }

// Stamp at the station window; opens the result dialog in every case.
void StampAtWindow() {
    const int s = gD.currentStation;
    // stamped[s] holds the date of the stamp, so any stamped station is refused. A stamp also
    // needs either a space on the current card or a spare card.
    if (PlaceInRange(s) && gD.stamped[s] < 1 && (gD.stampCards > 0 || gD.stampSpacesLeft > 0)) {
        if (gD.stampSpacesLeft < 1) {
            --gD.stampCards;
            gD.stampSpacesLeft = kStampSpacesPerCard;
        } else {
            --gD.stampSpacesLeft;
        }
        // Storing today's MMDD here makes the check above refuse a second stamp at this station.
        gD.stamped[s] = static_cast<s16>(TodayDate());
        ++gD.stampCount;
        char name[48];
        char line[256];
        PushTicker(FormatText(line, sizeof line, "%02d:%02d スタンプを押印しました(%s)", ClockHour(),
                              ClockMinute(), PlaceName(s, name)),
                   MakeColor(255, 16, 57));
        gD.activityKind = 12;
        gD.activityMinutesLeft = 1;
        // The flag is shared with BuyMarkedTickets, so only the first stamp or purchase gets the
        // window minutes. With 5 extra minutes the stamp takes 6 minutes instead of 1.
        if (gD.firstTicketStampDone == 0) {
            gD.activityMinutesLeft = static_cast<s16>(WindowExtraMinutes() + 1);
            gD.firstTicketStampDone = 1;
        }
        LogGameEvent(FormatText(line, sizeof line, "▽▽▽▽▽ スタンプ時間加算： %d 分", gD.activityMinutesLeft));
    }
    // The result dialog opens even when no stamp was made, for example at an already stamped
    // station.
    ClearKeypadMarks();
    gD.openDialog = StampPhotoResultDialog;
    gD.confirmWord = 1;
}

// Buttons 1..6 of the window. Buttons 2, 3, 5 and 6 offer the circuit tickets from
// today and from tomorrow, so at most one of them is marked.
void ToggleTicketMark(int button) {
    // Unmarking sets confirmWord to 2 only while another mark remains.
    // HandleStationFacilitiesDialog opens the purchase confirmation only on 2.
    if (Marked(button)) {
        gD.keypadMarks[button] = 0;
        gD.confirmWord = AnyMark() ? 2 : 1;
        return;
    }
    if (button == 2 || button == 3 || button == 5 || button == 6) {
        gD.keypadMarks[2] = gD.keypadMarks[3] = gD.keypadMarks[5] = gD.keypadMarks[6] = 0;
    }
    gD.keypadMarks[button] = 1;
    gD.confirmWord = 2;
}

// Returns null when the table is not loaded, or when the row is past either the capacity or the
// loaded count.
const CircuitTicketDef* TicketRow(int row) {
    if (circuitTicketTable == nullptr || row < 0 || row >= kCircuitTicketCapacity ||
        row >= gD.circuitTicketCount)
        return nullptr;
    return &circuitTicketTable[row];
}

// MMDD of tomorrow; every month has 31 days in the game calendar.
int TomorrowDate() {
    int day = gD.dayOfMonth + 1;
    // Day 101 adds month plus one and day one in MMDD. For example, month 3 day 31 gives 3*100+101
    // = 401.
    if (day > 31) day = 101;
    return gD.month * 100 + day;
}

// Buys the ticket of button l; writes the journal text into text. Returns false when
// the button offers nothing that can be bought.
bool BuyTicketOfButton(int l, char (&text)[256]) {
    char station[48];
    PlaceName(gD.currentStation, station);
    // Code 9 sells a fixed-price ticket without a table row. Its state moves only from 0 to 1, so
    // any later state is kept.
    if (gD.buttonCode[l] == 9) {
        gD.kofukuTicketDate = static_cast<s16>(TodayDate());
        if (gD.kofukuTicketState == 0) gD.kofukuTicketState = 1;
        PostMoney(0, kKofukuPrice);
        FormatText(text, sizeof text, "幸福ゆき乗車券を購入しました(%s)(180円)", station);
        return true;
    }
    // Only code 2 buys a table row, and that row's index is held in buttonRecord.
    if (gD.buttonCode[l] != 2) return false;
    const int r = gD.buttonRecord[l];
    const CircuitTicketDef* row = TicketRow(r);
    if (row == nullptr) {
        char line[128];
        LogGameEvent(FormatText(line, sizeof line, "★★★ きっぷの行が不正です： %d", r));
        return false;
    }
    int price = row->price;
    if (r == kAdmissionRow) {
        if (!PlaceInRange(gD.currentStation)) return false;
        gD.admissionTicket[gD.currentStation] = static_cast<s16>(TodayDate());
        ++gD.admissionTicketCount;
        // Only the reduced-admission place charges 40 instead of the row price; the table price is
        // used everywhere else.
        if (gD.currentStation == place_ranges::kReducedAdmissionPlace) price = kSmallStationAdmission;
    } else if (r == kEighteenDayRow) {
        // Each purchase adds 5 coupons, split into 4 one-day coupons and 1 two-day coupon.
        gD.eighteenDayTicket.couponsHeld += 5;
        gD.eighteenDayTicket.oneDayLeft += 4;
        gD.eighteenDayTicket.twoDayLeft += 1;
        ++gD.eighteenDayTicketsBought;
    } else {
        const int k = row->ticketKind;
        if (k < 11 || k > 14) {
            char line[128];
            LogGameEvent(FormatText(line, sizeof line, "★★★ きっぷの種別が不正です： %d (%d)", k, r));
            return false;
        }
        // Kinds 11 to 14 map to slots 0 to 3. A new purchase overwrites the slot's station,
        // validity, marks and start date.
        SpecialTicket& ticket = gD.specialTickets[k - 11];
        ticket.homeStation = gD.currentStation;
        ticket.validityDays = row->validityDays;
        ticket.outboundMark = 0;
        ticket.returnMark = 0;
        ++ticket.boughtCount;
        // The button that starts the ticket tomorrow depends on the kind: button 6 for kinds 11
        // and 13, button 3 for kinds 12 and 14. For example, kind 12 bought on button 3 starts on
        // TomorrowDate().
        const bool fromTomorrow = ((k == 11 || k == 13) && l == 6) || ((k == 12 || k == 14) && l == 3);
        ticket.startDate = static_cast<s16>(fromTomorrow ? TomorrowDate() : TodayDate());
        if (k == 13) {
            gD.pairCouponCount = 2;
            gD.segmentCouponCount = 2;
        }
    }
    // The money is posted after the ticket state is written. The journal text takes the row's
    // fixed-width name through CopyTableText.
    PostMoney(0, price);
    const TableText name = CopyTableText(row->name, sizeof row->name);
    FormatText(text, sizeof text, "%sを購入しました(%s)(%d円)", name.s, station, price);
    return true;
}

void BuyMarkedTickets() {
    // Each marked button is unmarked whether or not its purchase succeeded. Each success sets
    // activity 11 with at least 1 minute.
    for (int l = 0; l < 12; ++l) {
        if (!Marked(l)) continue;
        char text[256];
        if (BuyTicketOfButton(l, text)) {
            AddJournalEntry(text, MakeColor(0, 0, 128));
            gD.activityKind = 11;
            if (gD.activityMinutesLeft < 1) gD.activityMinutesLeft = 1;
            if (gD.firstTicketStampDone == 0) {
                // The window minutes are added to the minutes already left. For example, 1 left
                // plus 5 extra gives 6.
                gD.activityMinutesLeft = static_cast<s16>(gD.activityMinutesLeft + WindowExtraMinutes());
                gD.firstTicketStampDone = 1;
            }
            char line[128];
            LogGameEvent(FormatText(line, sizeof line, "▽▽▽▽▽ きっぷ等時間加算： %d 分", gD.activityMinutesLeft));
        }
        gD.keypadMarks[l] = 0;
    }
    // Closes to no dialog rather than to returnDialog.
    gD.openDialog = NoDialog;
    gD.confirmWord = 1;
}

} // namespace

bool HandleStationFacilitiesDialog(int command) {
    // The window takes these commands: 202 or 46 closes it, 57 takes the photo, 56 stamps, 55
    // opens settlement and 49 to 54 toggle buttons 1 to 6. Command 48 opens the confirmation only
    // once something is marked.
    if (command == 202 || command == 46) {
        ClearKeypadMarks();
        gD.openDialog = NoDialog;
        gD.confirmWord = 1;
        return true;
    }
    if (command == 57) {
        const bool handled = TakeCommemorativePhoto(command);
        ClearKeypadMarks();
        return handled;
    }
    if (command == 56) {
        StampAtWindow();
        return true;
    }
    if (command == 55) {
        ClearKeypadMarks();
        gD.openDialog = TicketSettlementDialog;
        gD.confirmWord = 1;
        // Records the ticket selected at the moment the settlement dialog opens.
        gD.ticketAtOpen = gD.selectedTicket;
        return true;
    }
    if (command >= 49 && command <= 54) {
        ToggleTicketMark(command - 48);
        return true;
    }
    if (command == 48 && gD.confirmWord == 2) {
        gD.openDialog = TicketPurchaseConfirmDialog;
        return true;
    }
    return false;
}

bool HandleTicketPurchaseConfirmDialog(int command) {
    if (command == 202) {
        ClearKeypadMarks();
        // The dispatch does not write returnDialog for this dialog, so it still holds the dialog
        // that last wrote it, such as the station window.
        gD.openDialog = gD.returnDialog;
        gD.confirmWord = 1;
        return true;
    }
    if (command == 201) {
        BuyMarkedTickets();
        return true;
    }
    return false;
}

bool HandleStampPhotoResultDialog(int command) {
    // Only 201 and 202 are taken, and both return to returnDialog.
    if (command != 201 && command != 202) return false;
    gD.openDialog = gD.returnDialog;
    ClearKeypadMarks();
    gD.confirmWord = 1;
    return true;
}
