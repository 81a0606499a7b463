// The ticket window's sale buttons: the settlement of the tickets in use (7), the
// circuit tickets sold at the station (2 and 3, 5 and 6), the souvenir ticket of
// one station (5), the admission ticket (4), the 18-day ticket (1) and the buy
// button (10). A later declaration of a button replaces an earlier one whole.
#include <cstdio>
#include <initializer_list>

#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/circuit_tickets.h"
#include "rules/money.h"
#include "screen/picture_buttons.h"
#include "rules/place_ranges.h"
#include "screen/station_facilities.h"
#include "screen/screen_state.h"

const char kAdmissionTicketLabel[] = "入 場 券";
const char kAdmissionPriceNote[] = "120円";
const char kReducedAdmissionPriceNote[] = "40円";
const char kSouvenirTicketLabel[] = "幸福ゆき乗車券";
const char kSouvenirPriceNote[] = "180円";
const char kTicketBoughtNote[] = "購入済み";

namespace {

// The one station where the souvenir ticket button is declared.
constexpr int kKofukuStation = 406;

// The button offer codes of the ticket window.
constexpr int kSellsCircuitRecord = 2;
constexpr int kSellsKofukuTicket = 9;

// Targets this section appended start here; a replaced button gives its own back.
int firstSaleTarget = 0;

// Compacts the targets from firstSaleTarget onward in place, dropping those bound to command. For
// example, [55, 50, 55] with command 55 becomes [50], and hitCount falls by 2. Targets before
// firstSaleTarget are never touched.
void DropTargetsOf(int command) {
    int out = firstSaleTarget;
    for (int i = firstSaleTarget; i < hitCount; ++i) {
        if (frameHitTable.command[i] == command) continue;
        frameHitTable.key[out] = frameHitTable.key[i];
        frameHitTable.command[out] = frameHitTable.command[i];
        frameHitTable.x[out] = frameHitTable.x[i];
        frameHitTable.y[out] = frameHitTable.y[i];
        frameHitTable.width[out] = frameHitTable.width[i];
        frameHitTable.height[out] = frameHitTable.height[i];
        ++out;
    }
    // Vacated entries get key -1, so they no longer match any key.
    for (int i = out; i < hitCount; ++i) frameHitTable.key[i] = -1;
    hitCount = static_cast<std::int16_t>(out);
}

// Starts the declaration of button n afresh: texts, picture, state, offer, targets.
KeypadButton& Redeclare(int n) {
    KeypadButton& b = keypadButtons[n];
    // Only an enabled button has targets in the table; they are removed so the new declaration
    // does not leave stale or duplicate targets.
    if (b.state == ButtonEnabled) DropTargetsOf(48 + n);
    b = {};
    b.state = ButtonNone;
    b.picture = -1;
    b.marker = -1;
    // The record and offer are zeroed, so a redeclared button that is not enabled again offers
    // nothing.
    gD.buttonRecord[n] = 0;
    gD.buttonCode[n] = 0;
    return b;
}

// A sale button has no pending test: enabled, it is declared with its targets
// every frame.
void EnableSaleButton(int n, int record, int code) {
    keypadButtons[n].state = ButtonEnabled;
    const int x = dialogOriginX + GetWideButtonX(n);
    const int y = dialogOriginY + GetWideButtonY(n);
    // Each enabled button gets two targets with the same rectangle and command 48 + n: one keyed n
    // + 1, and one keyed by its numpad key.
    AppendTarget(n + 1, 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
    AppendTarget(MapButtonToNumpadKey(n), 48 + n, x, y, kWideButtonWidth, kWideButtonHeight);
    gD.buttonRecord[n] = static_cast<s16>(record);
    gD.buttonCode[n] = static_cast<s16>(code);
}

struct CircuitRow {
    int kind;
    int today;
    int tomorrow;
    const char* line1;
    const char* line2;
};
// Indexed by ticket kind - 11. The today and tomorrow fields are the button numbers, and line2
// takes the validity days.
const CircuitRow kCircuitRows[4] = {
    {11, 5, 6, "北海道ワイド", "　周遊券(%2d日)"},
    {12, 2, 3, "道南ワイド", "　周遊券(%2d日)"},
    {13, 5, 6, "道南回遊券", "　　　　(%2d日)"},
    {14, 2, 3, "道東回遊券", "　　　　(%2d日)"},
};

void DeclareCircuitTicket(int k, const CircuitTicketDef& def) {
    // Kinds outside 11 to 14 have no row and are skipped.
    if (def.ticketKind < 11 || def.ticketKind > 14) return;
    const int special = def.ticketKind - 11;
    const CircuitRow& row = kCircuitRows[special];
    // A negative result means no special ticket is held, so the sale is enabled. Otherwise the
    // note says bought for the same kind, or unavailable for another kind.
    const int held = FindFirstSpecialTicket();
    char text[64];
    // For example, kind 12 declares buttons 2 and 3, which differ only in the today/tomorrow line.
    for (int n : {row.today, row.tomorrow}) {
        KeypadButton& b = Redeclare(n);
        SetButtonText(b.line1, row.line1);
        std::snprintf(text, sizeof text, row.line2, def.validityDays);
        SetButtonText(b.line2, text);
        SetButtonText(b.line3, n == row.today ? "(今日から使用)" : "(明日から使用)");
        if (held < 0) {
            std::snprintf(text, sizeof text, "%d円", def.price);
            SetButtonText(b.note, text);
            EnableSaleButton(n, k, kSellsCircuitRecord);
        } else {
            SetButtonText(b.note, held == special ? kTicketBoughtNote : "購入不可");
        }
    }
}

}  // namespace

void DeclareTicketWindowSaleButtons() {
    // Marks where this section's targets begin, so DropTargetsOf never removes targets appended
    // earlier in the frame.
    firstSaleTarget = hitCount;
    const int station = gD.currentStation;
    const bool railway = ClassifyStation(station) == 0;

    if (railway) {
        KeypadButton& b = Redeclare(7);
        SetButtonText(b.line1, "きっぷを");
        SetButtonText(b.line2, "　　　精算する");
        SetButtonText(b.note, "（サブメニューが開きます）");
        EnableSaleButton(7, 0, 0);
    }

    int count = gD.circuitTicketCount;
    // A missing table or negative count gives no circuit buttons, and the count is capped at the
    // table's capacity.
    if (circuitTicketTable == nullptr || count < 0) count = 0;
    if (count > kCircuitTicketCapacity) count = kCircuitTicketCapacity;
    for (int k = 0; k < count; ++k) {
        // Only tickets sold at the current station are declared. A later entry using the same
        // buttons replaces an earlier one.
        if (circuitTicketTable[k].saleStation == station) DeclareCircuitTicket(k, circuitTicketTable[k]);
    }

    if (station == kKofukuStation) {
        KeypadButton& b = Redeclare(kSouvenirTicketButton);
        SetButtonText(b.line1, kSouvenirTicketLabel);
        b.picture = kSouvenirTicketPicture;
        if (gD.kofukuTicketState != 0) {
            SetButtonText(b.note, kTicketBoughtNote);
        } else {
            SetButtonText(b.note, kSouvenirPriceNote);
            EnableSaleButton(kSouvenirTicketButton, 0, kSellsKofukuTicket);
        }
    }

    {
        KeypadButton& b = Redeclare(kAdmissionTicketButton);
        SetButtonText(b.line1, kAdmissionTicketLabel);
        b.picture = station;
        // The station is range-checked before it indexes admissionTicket.
        const bool bought = station >= 0 && station < kPlaceCount && gD.admissionTicket[station] != 0;
        if (bought) {
            SetButtonText(b.note, kTicketBoughtNote);
        } else {
            // One place has the reduced price note.
            SetButtonText(b.note, station == place_ranges::kReducedAdmissionPlace ? kReducedAdmissionPriceNote : kAdmissionPriceNote);
            EnableSaleButton(kAdmissionTicketButton, 0, kSellsCircuitRecord);
        }
    }

    if (railway) {
        KeypadButton& b = Redeclare(1);
        SetButtonText(b.line1, "青春１８きっぷ");
        SetButtonText(b.line2, "　　　");
        // The 18-day ticket is not sold from month 9 on. While on sale, the note also flags
        // coupons still held.
        if (gD.month >= 9) {
            SetButtonText(b.note, "(発売期間終了)");
        } else {
            SetButtonText(b.note, gD.eighteenDayTicket.couponsHeld != 0 ? "10000円　　※残券あり" : "10000円");
            EnableSaleButton(1, 1, kSellsCircuitRecord);
        }
    }

    // The buy button's text is always set, but it is enabled through DeclareDialogButton, and only
    // when confirmWord is 2.
    SetButtonText(keypadButtons[10].line1, "　 購　入　す　る");
    if (gD.confirmWord == 2) DeclareDialogButton(10, ButtonEnabled);
}
