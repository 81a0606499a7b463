// Circuit tickets, special tickets and excursion destinations.
#include "rules/circuit_tickets.h"

#include <cstdio>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"
#include "rules/notify.h"
#include "rules/table_access.h"

// Looked up by a station's excursionNumber in VisitExcursionDestination, which reads only numbers
// 1..kExcursionDestinationCount, so entry 0 is never shown.
const char* const excursionDestinationNames[kExcursionDestinationCount + 1] = {
    "",
    "宗谷岬",
    "豊富温泉・サロベツ原野",
    "知床・野付半島",
    "網走国定公園",
    "温根湯温泉",
    "大雪山国立公園",
    "糠平温泉",
    "阿寒国立公園",
    "納沙布岬",
    "厚岸道立自然公園",
    "十勝川温泉",
    "日高山脈襟裳国定公園",
    "日勝峠",
    "利尻・礼文島",
    "天売・焼尻道立自然公園",
    "ニセコ・積丹・小樽海岸国定公園",
    "朝里川温泉",
    "洞爺湖温泉",
    "定山渓温泉",
    "支笏湖",
    "登別温泉",
    "大沼国定公園",
    "恵山道立自然公園",
    "函館山",
    "檜山道立自然公園",
    "松前・矢越道立自然公園",
};

namespace {

constexpr int kAccessRouteLength = 64;

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Returns the first row whose ticket kind and sale station both match, scanning only the row count
// ClampRowCount gives. Null when none matches, which FindCircuitRoutePosition reports as -2.
const CircuitTicketDef* FindVariant(int ticket, int home) {
    const int rows = ClampRowCount(gD.circuitTicketCount, kCircuitTicketCapacity, circuitTicketTable);
    for (int r = 0; r < rows; ++r) {
        const CircuitTicketDef& d = circuitTicketTable[r];
        if (d.ticketKind == ticket && d.saleStation == home) return &d;
    }
    return nullptr;
}

// The format must take two int conversions, hour then minute. For example, minuteOfDay 545 gives 9
// and 5, so "%02d:%02d" prints 09:05. Longer lines are cut at 255 characters.
void TickerAtNow(const char* format, int colour) {
    char line[256];
    std::snprintf(line, sizeof line, format, gD.minuteOfDay / 60, gD.minuteOfDay % 60);
    PushTicker(line, colour);
}

} // namespace

int FindCircuitRoutePosition(std::int16_t ticket, std::int16_t home, std::int16_t direction,
                             std::int16_t from, std::int16_t to) {
    // The checks run in a fixed order. A missing variant wins over everything, and a return leg
    // aimed at the home station gives -5 even when from equals to.
    const CircuitTicketDef* d = FindVariant(ticket, home);
    if (d == nullptr) return -2;
    if (direction == 2 && to == home) return -5;
    if (from == to) return 0;
    const std::int16_t* route = d->accessRoute;
    if (direction != 2) {
        int p = -1;
        // With from 0, p stays -1 and the forward scan starts at entry 0. Otherwise it starts just
        // after the first entry equal to from. For example, from at index 3 and to at index 7
        // gives 7, while to found only at index 2 gives -1.
        if (from != 0) {
            for (int i = 0; i < kAccessRouteLength && p < 0; ++i)
                if (route[i] == from) p = i;
            if (p < 0) return -3;
        }
        for (int i = p + 1; i < kAccessRouteLength; ++i)
            if (route[i] == to) return i;
        return -1;
    }
    // The return scan runs backward from just before the last entry equal to from. With from 0 it
    // starts at entry 62.
    int p = kAccessRouteLength - 1;
    if (from != 0) {
        p = -1;
        for (int i = kAccessRouteLength - 1; i >= 0 && p < 0; --i)
            if (route[i] == from) p = i;
        if (p < 0) return -3;
    }
    for (int i = p - 1; i >= 0; --i)
        if (route[i] == to) return i;
    return -1;
}

// Each ticket's free area is a fixed set of inclusive station-number ranges. For k 2, station 160
// gives 1 and station 131 gives 0. Any k outside 0..3 gives 0.
int IsInCircuitFreeArea(int k, int station) {
    const int s = station;
    switch (k) {
    case 0: return In(s, 1, 810) ? 1 : 0;
    case 1:
        return In(s, 1, 59) || In(s, 83, 135) || s == 160 || In(s, 176, 205) || In(s, 217, 249) ? 1 : 0;
    case 2: return In(s, 1, 29) || In(s, 83, 130) || s == 160 ? 1 : 0;
    case 3: return In(s, 355, 374) || In(s, 638, 682) || In(s, 711, 723) ? 1 : 0;
    default: return 0;
    }
}

int DropUnusableTickets(std::int16_t station, std::int16_t mode) {
    // Only selections 11..14 map to circuit records 0..3. Any other selection returns -10 at once
    // and changes nothing.
    const int k = gD.selectedTicket - 11;
    if (k < 0 || k > 3) return -10;
    SpecialTicket& t = gD.specialTickets[k];
    const char* message = nullptr;
    // Both marks at -1 means both legs are over, so the ticket is deleted by clearing homeStation.
    if (t.outboundMark == -1 && t.returnMark == -1) {
        gD.selectedTicket = NoTicket;
        t.homeStation = 0;
        message = "%02d:%02d きっぷの選択を解除し削除しました(使用済み)";
    } else {
        const int window = CheckDateWindow(t.startDate, t.validityDays);
        // A window of -1 only unselects the ticket and keeps it. A window of -2 also deletes it,
        // and record 2 loses its coupons with it.
        if (window == -1) {
            gD.selectedTicket = NoTicket;
            message = "%02d:%02d きっぷの選択を解除しました(有効期間前)";
        } else if (window == -2) {
            gD.selectedTicket = NoTicket;
            t.homeStation = 0;
            if (k == 2) {
                gD.pairCouponCount = 0;
                gD.segmentCouponCount = 0;
            }
            message = "%02d:%02d きっぷの選択を解除し削除しました(有効期限切れ)";
        } else {
            // The use state follows the marks: 11 while the outbound leg is open, 12 once it is
            // over with no return mark, and 13 while returning.
            gD.ticketUseState = 11;
            if (t.outboundMark == -1) {
                gD.ticketUseState = 13;
                if (t.returnMark == 0) gD.ticketUseState = 12;
            }
            if (IsInCircuitFreeArea(k, station)) {
                // In the free area, a national-railway ride start with an open outbound leg sets
                // outboundMark to 1 and state 11. Otherwise a nonzero returnMark unselects the
                // ticket, and a zero one closes the outbound leg.
                if (mode == 2 && t.outboundMark >= 0) {
                    t.outboundMark = 1;
                    gD.ticketUseState = 11;
                } else if (t.returnMark != 0) {
                    gD.selectedTicket = NoTicket; // off the ticket's use, without a word
                } else {
                    t.outboundMark = -1;
                    gD.ticketUseState = 12;
                }
            } else {
                // Outside the free area the station must lie further along the access route than
                // the current leg's mark. The outbound leg searches forward from outboundMark and
                // the return leg backward from returnMark. In mode 2, reaching home counts as a
                // found position.
                const bool returning = t.outboundMark == -1;
                int r = FindCircuitRoutePosition(static_cast<std::int16_t>(11 + k), t.homeStation,
                                                 returning ? 2 : 1, returning ? t.returnMark : t.outboundMark,
                                                 station);
                if (r == -5 && mode != 2) {
                    t.returnMark = -1; // home again: the return leg is over
                } else {
                    if (r == -5) r = 0;
                    if (r < 0) {
                        gD.selectedTicket = NoTicket;
                        message = "%02d:%02d きっぷの選択を解除しました(経路外)";
                    } else if (gD.ticketUseState == 11) {
                        t.outboundMark = station;
                    } else {
                        gD.ticketUseState = 13;
                        t.returnMark = station;
                    }
                }
            }
        }
    }
    // The ticket stays usable exactly when it is still selected, so every branch that unselected
    // it ends in -10. The purple ticker line appears only when a message was set.
    if (gD.selectedTicket == CircuitTicketChoice(k)) return 0;
    if (message != nullptr) TickerAtNow(message, MakeColor(128, 0, 128));
    return -10;
}

// A record counts as held while homeStation is positive; deleting a ticket sets it to 0.
int FindFirstSpecialTicket() {
    for (int i = 0; i <= 5; ++i)
        if (gD.specialTickets[i].homeStation > 0) return i;
    return -1;
}

void VisitExcursionDestination(std::int16_t station) {
    const StationRecord* s = StationAt(station);
    const int n = s != nullptr ? s->excursionNumber : 0;
    // A destination number outside the table is no destination.
    if (n > 0 && n <= kExcursionDestinationCount && gD.circuitPlaceVisited[n] == 0) {
        // The trip day of the first visit is stored, so a nonzero entry stops later visits from
        // counting again.
        gD.circuitPlaceVisited[n] = gD.tripDay;
        gD.excursionCount += 1;
        const char* name = excursionDestinationNames[n];
        const int colour = MakeColor(96, 16, 240);
        char line[256];
        std::snprintf(line, sizeof line, "%02d:%02d 周遊指定地(%s)を訪れました", gD.minuteOfDay / 60,
                      gD.minuteOfDay % 60, name);
        PushTicker(line, colour);
        std::snprintf(line, sizeof line, "(周遊) %s 到達", name);
        PushNotification(line, CircuitPlaceNotification, 0);
        // Factors change only when the count reaches exactly 2, 5 or 10, so the last factor holds
        // between those counts. The fare lookups turn factor 95 into a 90 percent rate;
        // LookUpNationalFare does so only for distances over 1000.
        if (gD.excursionCount == 2) {
            gD.nationalFareFactor = 95;
            AddJournalEntry("【周遊指定地2カ所達成】以後、101km以上の国鉄運賃は1割引になります", colour);
        } else if (gD.excursionCount == 5) {
            gD.nationalFareFactor = 90;
            gD.otherFareFactor = 90;
            AddJournalEntry("【周遊指定地5カ所達成】以後、国鉄運賃は1割引 その他運賃は1割引になります", colour);
        } else if (gD.excursionCount == 10) {
            gD.nationalFareFactor = 80;
            gD.otherFareFactor = 90;
            AddJournalEntry("【周遊指定地10カ所達成】以後、国鉄運賃は2割引 その他運賃は1割引になります", colour);
        }
    }
    // The state moves from 1 to 2 once, so this ticker line appears only on the first such use.
    if (station == 408 && gD.kofukuTicketState == 1) {
        gD.kofukuTicketState = 2;
        TickerAtNow("%02d:%02d 幸福ゆき乗車券を持って幸福駅を利用しました", MakeColor(240, 16, 96));
    }
}
