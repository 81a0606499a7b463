// Station gates.
#include "rules/gates.h"

#include <cstdio>

#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "rules/calendar.h"
#include "rules/circuit_tickets.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/settlement.h"
#include "rules/table_access.h"
#include "rules/tickets.h"

namespace {

using place_ranges::IsStopPlace;
using place_ranges::IsNationalExitSegment;

// gotOff is indexed by station, so only indexes below kPlaceCount are touched.
bool IsPlaceIndex(int place) { return place >= 0 && place < kPlaceCount; }

void Trace(const char* text) { LogGameEvent(text); }

int LastPathStation(int slot) {
    const int n = RouteTicketLength(slot);
    return n > 0 ? gD.pathStations[slot][n - 1] : 0;
}

void SettleSlotPaid(int slot) { PostMoney(0, SettleRouteTicket(slot, 0)); }

void SettleChargePaid() {
    const int charge = SettleChargeTickets(0);
    if (charge > 0) PostMoney(0, charge);
}

// Visit bookkeeping at a gate exit: false when the traveller entered and left this
// station without riding (the pending visit is cancelled).
bool ExitBookkeeping(int station, int value, bool recordAtOnce) {
    if (!IsPlaceIndex(station) || gD.gotOff[station] != 0) return true;
    if (gD.pendingVisitStation == station) {
        gD.pendingVisitStation = -1;
        return false;
    }
    gD.gotOff[station] = static_cast<s16>(value);
    if (recordAtOnce) RecordStationVisit(station);
    return true;
}

// The tickets the subway gates set aside (subwaySavedTicket) and give back at their
// exit: a circuit ticket or the 18-day ticket.
bool IsSetAsideTicket(int choice) { return IsCircuitTicketChoice(choice) || choice == EighteenDayPass; }

// Leaving the subway gates: the subway ticket is settled and a circuit or 18-day
// ticket set aside for the subway comes back.
void LeaveSubway() {
    // The saved ticket is read before the gate state changes. Without a subway ticket selected,
    // nothing is settled or restored. Otherwise slot 5 is settled and paid, and a set-aside
    // circuit or 18-day ticket comes back.
    const s16 saved = gD.subwaySavedTicket;
    gD.gateState = NotThroughGates;
    if (gD.selectedTicket != SubwayTicket) return;
    SettleSlotPaid(5);
    gD.selectedTicket = NoTicket;
    if (IsSetAsideTicket(saved)) gD.selectedTicket = static_cast<TicketChoice>(saved);
    char trace[128];
    std::snprintf(trace, sizeof trace, "● (出場) 札幌地下鉄 %d %d %d", gD.startDate[5], gD.validityDays[5], 5);
    Trace(trace);
}

const char* const expiredCircuitJournal[4] = {
    "☆ 「北海道ワイド周遊券」は期限切れのため無効(%02d/%02dから%d日間有効)",
    "☆ 「道南ワイド周遊券」は期限切れのため無効(%02d/%02dから%d日間有効)",
    "☆ 「道南回遊券」は期限切れのため無効(%02d/%02dから%d日間有効)",
    "☆ 「道東回遊券」は期限切れのため無効(%02d/%02dから%d日間有効)",
};

} // namespace

// Municipality visits count only under the all-municipalities goal; an unknown station passes
// municipality 0.
void RecordStationVisit(int station) {
    VisitExcursionDestination(static_cast<s16>(station));
    if (GoalType == AllMunicipalities) {
        const StationRecord* s = StationAt(station);
        RecordMunicipalityVisit(s != nullptr ? s->municipality : 0, GetOnOrOff);
    }
}

int AreEquivalentStations(int a, int b) {
    // Stations in one group count as the same place. The 0 entries pad short groups and never
    // match, because a and b must be positive. For example, 159 and 512 give 1, and a station with
    // itself gives 0.
    static const int groups[][3] = {{159, 75, 512}, {277, 419, 0}, {291, 335, 0},
                                    {361, 660, 0},  {67, 148, 0},  {1, 851, 0}};
    if (a == b || a <= 0 || b <= 0) return 0;
    for (const auto& g : groups) {
        bool hasA = false, hasB = false;
        for (int s : g) {
            hasA = hasA || s == a;
            hasB = hasB || s == b;
        }
        if (hasA && hasB) return 1;
    }
    return 0;
}

void ContinueThroughGates(int slot, s16 station) {
    // The mark is 0 at a railway ferry pier or at the last exit's station. Both the exit and
    // continueAllowed are cleared afterwards, so a further continuation needs continueAllowed set
    // again.
    s16 mark = 1;
    if (place_ranges::IsRailwayFerryPier(station)) mark = 0;
    if (gD.lastExitStation != 0 && gD.lastExitStation == static_cast<u32>(station)) mark = 0;
    ExtendRouteTicket(slot, station, 349, mark);
    gD.lastExitStation = 0;
    gD.continueAllowed[slot] = 0;
}

void EnterGate() {
    const s16 here = gD.currentStation;
    const int seg = gD.plannedSegment;
    char trace[160];
    // Cleared at every entry, so a pending visit from an earlier entry cannot cancel one
    // elsewhere.
    gD.pendingVisitStation = -1;

    if (place_ranges::IsNationalGateSegment(seg)) {
        gD.gateState = ThroughNationalGates;
        // An unvisited station waits as the pending visit, so leaving again without a ride records
        // nothing.
        if (IsPlaceIndex(here) && gD.gotOff[here] == 0)
            gD.pendingVisitStation = here;
        else
            RecordStationVisit(here);
        if (seg == 211) return;
        if (IsCircuitTicketChoice(gD.selectedTicket) && DropUnusableTickets(here, 0) == 0) return;
        if (gD.selectedTicket == EighteenDayPass) {
            const EighteenDayTicket& e = gD.eighteenDayTicket;
            // An 18-day coupon counts only when it started today: kind 0 or above sets use state
            // 5, and kind -1 sets state 1. Otherwise the pass is unselected and the route slots
            // are tried below.
            if (e.couponsHeld >= 1 && e.couponStart == gD.month * 100 + gD.dayOfMonth) {
                gD.ticketUseState = e.couponKind >= 0 ? 5 : 1;
                return;
            }
            gD.selectedTicket = NoTicket;
        }
        const int slot = gD.selectedTicket;
        if (slot >= 1 && slot <= 5) {
            // A selected route ticket continues when its path ends here, or at an equivalent
            // station while continuation is allowed. Any other station drops the selection without
            // settling.
            const int last = LastPathStation(slot);
            if (last == here) {
                std::snprintf(trace, sizeof trace, "● (入場) 乗車券継続 続きC %d %d", slot, gD.selectedTicket);
                Trace(trace);
                return;
            }
            if (AreEquivalentStations(last, here) && gD.continueAllowed[slot] > 0) {
                ContinueThroughGates(slot, here);
                const int n = RouteTicketLength(slot);
                bool loop = false;
                // If this station appears among the path entries before the last two, the route
                // has looped back. The ticket is then settled and entry proceeds with no ticket.
                for (int i = 0; i <= n - 3; ++i) loop = loop || gD.pathStations[slot][i] == here;
                if (loop) {
                    SettleSlotPaid(slot);
                    gD.selectedTicket = NoTicket;
                    std::snprintf(trace, sizeof trace, "● (入場) 選択中乗車券のループ検出により精算の上無札入場 %d %d",
                                  slot, gD.selectedTicket);
                } else {
                    std::snprintf(trace, sizeof trace, "● (入場) 乗車券継続 続きD %d %d", slot, gD.selectedTicket);
                }
                Trace(trace);
                return;
            }
            gD.selectedTicket = NoTicket;
            return;
        }
        // Any other selection (a free slot or a number outside the ticket table)
        // carries nothing.
        gD.selectedTicket = NoTicket;
        // The first slot 1..4 whose path ends here, or at an equivalent station that allows
        // continuation, is selected; the equivalent case also extends the path.
        for (int s = 1; s <= 4; ++s) {
            if (RouteTicketLength(s) <= 0) continue;
            const int last = LastPathStation(s);
            if (last == here) {
                gD.selectedTicket = RouteSlotTicket(s);
                std::snprintf(trace, sizeof trace, "● (入場) 乗車券自動選択 続きA %d %d", s, s);
                Trace(trace);
                return;
            }
            if (AreEquivalentStations(last, here) && gD.continueAllowed[s] > 0) {
                gD.selectedTicket = RouteSlotTicket(s);
                ContinueThroughGates(s, here);
                std::snprintf(trace, sizeof trace, "● (入場) 乗車券自動選択 続きB %d %d", s, gD.selectedTicket);
                Trace(trace);
                return;
            }
        }
        return;
    }

    if (place_ranges::IsSubwaySegment(seg)) {
        gD.gateState = ThroughSubwayGates;
        if (IsPlaceIndex(here) && gD.gotOff[here] == 0) gD.pendingVisitStation = here;
        // A subway ticket continues only when slot 5 ends here. Any other selection is parked in
        // subwaySavedTicket if it is a circuit or 18-day ticket, and entry proceeds with no
        // ticket.
        if (gD.selectedTicket == SubwayTicket) {
            if (RouteTicketLength(5) > 0 && LastPathStation(5) == here) {
                std::snprintf(trace, sizeof trace, "● (入場) 札幌地下鉄 乗車券継続 続きC %d %d", 5, 5);
                Trace(trace);
            } else {
                gD.selectedTicket = NoTicket;
            }
        } else {
            const s16 sel = gD.selectedTicket;
            gD.subwaySavedTicket = IsSetAsideTicket(sel) ? sel : static_cast<s16>(NoTicket);
            gD.selectedTicket = NoTicket;
        }
        return;
    }

    // Outside the gated segments, only an unvisited stop place defers its visit; every other place
    // is recorded at once.
    if (IsStopPlace(here) && IsPlaceIndex(here) && gD.gotOff[here] == 0) gD.pendingVisitStation = here;
    if (gD.pendingVisitStation < 1) RecordStationVisit(here);
}

void ExitGate(s16 station, s16 segment, s16 noBreak) {
    char trace[160];
    if (IsNationalExitSegment(segment)) {
        // A subway exit books visit value 1, records the visit at once, then settles the subway
        // ticket.
        if (gD.gateState == ThroughSubwayGates) {
            ExitBookkeeping(station, 1, true);
            LeaveSubway();
            return;
        }
        gD.gateState = NotThroughGates;
        std::snprintf(trace, sizeof trace, "● (出場) %d %d %d", station, segment, noBreak);
        Trace(trace);
        ExitBookkeeping(station, 11, true);
        const int slot = gD.selectedTicket;
        // For route slots 1..4, a junction type 8 station settles the ticket. Otherwise the exit
        // is kept in lastExitStation when the path is shorter than 2 or noBreak is 1; if not, the
        // last path mark is raised. A ticket outside its window is settled.
        if (slot >= 1 && slot <= 4) {
            const StationRecord* rec = StationAt(station);
            if (rec != nullptr && rec->junctionType == 8) {
                SettleSlotPaid(slot);
                gD.selectedTicket = NoTicket;
            } else {
                const int n = RouteTicketLength(slot);
                if (n < 2 || noBreak == 1)
                    gD.lastExitStation = static_cast<u32>(static_cast<s32>(station));
                else
                    gD.pathMarks[slot][n - 1] += 1;
                if (!place_ranges::IsRailwayFerryPier(station)) gD.continueAllowed[slot] = 0;
                if (CheckDateWindow(gD.startDate[slot], gD.validityDays[slot]) != 0) {
                    const int start = gD.startDate[slot], days = gD.validityDays[slot];
                    SettleSlotPaid(slot);
                    gD.selectedTicket = NoTicket;
                    std::snprintf(trace, sizeof trace, "● (出場) 乗車券期限切れ %d %d %d", start, days, slot);
                    Trace(trace);
                }
            }
        }
        const int k = gD.selectedTicket - 11;
        if (k >= 0 && k <= 3) {
            SpecialTicket& t = gD.specialTickets[k];
            // Only a window below -1 deletes the circuit ticket here, with record 2's coupons and
            // a journal entry.
            if (CheckDateWindow(t.startDate, t.validityDays) < -1) {
                gD.selectedTicket = NoTicket;
                t.homeStation = 0;
                if (k == 2) {
                    gD.pairCouponCount = 0;
                    gD.segmentCouponCount = 0;
                }
                char line[256];
                std::snprintf(line, sizeof line, expiredCircuitJournal[k], t.startDate / 100, t.startDate % 100,
                              t.validityDays);
                AddJournalEntry(line, MakeColor(64, 8, 64));
            }
        }
        // Charge tickets are settled at every national exit, and the airport trip ends; an exit at
        // 57 during an airport trip first adds one to counter word 1.
        if (station == 57 && gD.airportTripState > 0) gD.chargeLoopCounters[1] += 1;
        SettleChargePaid();
        gD.airportTripState = 0;
        return;
    }

    bool visit = true;
    // Away from stop places, the gate state picks the bookkeeping, and a cancelled pending visit
    // records nothing. A place passed without gates still records its visit.
    if (!IsStopPlace(station)) {
        if (gD.gateState == ThroughNationalGates) {
            visit = ExitBookkeeping(station, 11, false);
            gD.gateState = NotThroughGates;
            SettleChargePaid();
            gD.airportTripState = 0;
        } else if (gD.gateState == ThroughSubwayGates) {
            visit = ExitBookkeeping(station, 1, false);
            LeaveSubway();
        }
    } else {
        visit = ExitBookkeeping(station, 1, false);
    }
    if (visit) RecordStationVisit(station);
}
