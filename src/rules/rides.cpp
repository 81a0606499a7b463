// Ride start and alighting.
#include "rules/rides.h"

#include <cstdio>
#include <cstdlib>

#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "rules/circuit_tickets.h"
#include "rules/daylight.h"
#include "rules/fares.h"
#include "rules/gates.h"
#include "rules/place_ranges.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/progress.h"
#include "rules/settlement.h"
#include "rules/shortcuts.h"
#include "rules/table_access.h"
#include "rules/tickets.h"

namespace {

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool IsPlaceIndex(int place) { return place >= 0 && place < kPlaceCount; }
bool IsRouteSlot(int slot) { return slot >= 1 && slot <= 4; }
// Same month*100+day encoding that startDate and the visit records use.
s16 Today() { return static_cast<s16>(gD.month * 100 + gD.dayOfMonth); }

// Settles slot slot up to end and passes the fare SettleRouteTicket returns to PostMoney.
void SettlePaid(int slot, int end) { PostMoney(0, SettleRouteTicket(slot, static_cast<s16>(end))); }

// Only a positive charge fare is posted.
void SettleChargePaid() {
    const int charge = SettleChargeTickets(0);
    if (charge > 0) PostMoney(0, charge);
}

// Settles the charge ticket of the previous ride with that ride's seat (kept aside
// at boarding); the seat just chosen is written back for the ticket of this ride.
void SettlePreviousChargePaid() {
    // The previous ride's seat is swapped in only for the settlement and the current one restored
    // after, so the order of these three steps matters.
    const s16 seat = gD.chargeSeatClass;
    gD.chargeSeatClass = static_cast<s16>(gD.savedSeatClass);
    SettleChargePaid();
    gD.chargeSeatClass = seat;
}

// Indices outside the path give 0, so a check such as PathAt(s, n()-3) on a short ticket compares
// with 0 rather than reading past the path.
int PathAt(int slot, int index) {
    const int n = RouteTicketLength(slot);
    return index >= 0 && index < n ? gD.pathStations[slot][index] : 0;
}

int LastStation(int slot) { return PathAt(slot, RouteTicketLength(slot) - 1); }

// Both must be railway ferry piers and differ.
bool IsPierPair(int a, int b) {
    return a != b && place_ranges::IsRailwayFerryPier(a) && place_ranges::IsRailwayFerryPier(b);
}

// The watch of a back-and-forth on slot s.
void ResetWatch(int s) {
    gD.branchJunction[s] = 0;
    gD.branchPartner[s] = 0;
    gD.branchActive[s] = 0;
    gD.revisitSeen[s] = 0;
    gD.continueAllowed[s] = 0;
    gD.junctionReturnB[s] = 0;
    gD.junctionReturnA[s] = 0;
}

// Clears every watch field except branchJunction, so the next leg can still compare against the
// last junction.
void ClearWatchKeepJunction(int s) {
    gD.branchActive[s] = 0;
    gD.revisitSeen[s] = 0;
    gD.continueAllowed[s] = 0;
    gD.junctionReturnB[s] = 0;
    gD.junctionReturnA[s] = 0;
    gD.branchPartner[s] = 0;
}

const StationRecord* Station(int place) { return StationAt(place); }

// A place with no record counts as no junction.
int JunctionMark(int place) {
    const StationRecord* r = Station(place);
    return r != nullptr ? r->junctionMark : 0;
}

// Light at the traveller's place now or at the arrival of the leg.
bool LightNowOrAtArrival() {
    // The arrival minute is wrapped into a day; for example, 1500 gives 60. A negative arrival
    // falls back to the next stop's minute, and a daylight result of 0 means light.
    int t = gD.arrivalMinute % 1440;
    if (gD.arrivalMinute < 0) t = gD.nextStopMinute % 1440;
    return CheckDaylightNow() == 0 || CheckDaylightAt(t) == 0;
}

void RecordProgress(s16 from, s16 to, s16 segment) {
    if (GoalType == AllMunicipalities) {
        const StationRecord* f = Station(from);
        const SegmentRecord* g = SegmentAtForWrite(segment);
        // Level 0 is always recorded; level 1 only when it is light now or at arrival. Both cover
        // the departure station's municipality and up to two municipalities of the segment.
        for (int level = 0; level <= 1; ++level) {
            if (level == 1 && !LightNowOrAtArrival()) break;
            RecordMunicipalityVisit(f != nullptr ? f->municipality : 0, level);
            for (int i = 0; i < 2 && g != nullptr && g->municipalities[i] != 0; ++i)
                RecordMunicipalityVisit(g->municipalities[i], level);
        }
    }
    const int length = TicketSegmentLength(segment);
    // totalDistance grows by every leg, whether or not its progress changes.
    gD.totalDistance += length;

    int a = 0, b = 0;
    // Worked example (national segment, local train, daylight, exactly-twelve mode): p goes 0 to 1
    // (a=b=1), then 2 (a=b=2); the daylight step sets a=3, and the local case sets a=5, adds 10 to
    // give 12 and sets b=5.
    if (In(segment, 0, kSegmentMarkCount - 1)) {
        s16& p = gD.segmentProgress[segment];
        const bool national = place_ranges::IsNationalProgressSegment(segment);
        // The segment counts as ridden by a local train when the departing train's class is below
        // 2, and segments 81..83 always count as local.
        const bool local = DepartureStopClass() < 2 || In(segment, 81, 83);
        const int classSlot = place_ranges::CityLineClassSlot(segment);
        if (p == 0) {
            p = 1;
            if (national) {
                gD.riddenLengthByMode[0] += length;
                a = b = 1;
            } else if (classSlot >= 0) {
                gD.riddenLengthByClass[classSlot] += length;
                a = 1;
                b = 2;
            }
        }
        if (p % 10 == 1 && local) {
            p += 1;
            if (national) {
                gD.riddenLengthByMode[1] += length;
                a = 2;
                // Under any-ride mode b becomes 2 only when this ride was also the first one.
                if (gD.lineGoalMode != LineGoalAnyRide || b == 1) b = 2;
            }
        }
        // The tens digit is still 0 only before the first counted daylight ride, so each segment
        // gains its daylight step once.
        if (p / 10 % 10 == 0 && LightNowOrAtArrival()) {
            if (national) {
                gD.riddenLengthByMode[2] += length;
                a = 3;
                if (gD.lineGoalMode == LineGoalTensDigit) {
                    p += 10;
                    b = 3;
                }
                if (local) {
                    gD.riddenLengthByMode[3] += length;
                    a = 5;
                    if (gD.lineGoalMode == LineGoalExactlyTwelve) {
                        p += 10;
                        b = 5;
                    }
                }
            } else if (classSlot >= 0) {
                gD.riddenLengthByClass[classSlot + 1] += length;
                a = 3;
                if (gD.lineGoalMode == LineGoalTensDigit || gD.lineGoalMode == LineGoalExactlyTwelve) {
                    p += 10;
                    b = 5;
                }
            }
        }
    }
    // Challenges are rechecked only when this ride raised some progress.
    if (a > 0) CheckRouteChallenges();
    if (IsPlaceIndex(from) && gD.visited[from] == 0) gD.visited[from] = 1;
    if (IsPlaceIndex(to) && gD.visited[to] == 0) gD.visited[to] = 1;
    bool counts = false;
    // Whether the ride is announced depends on the goal mode, for example exactly-twelve needs b
    // == 5.
    switch (gD.lineGoalMode) {
    case LineGoalAnyRide: counts = b > 0; break;
    case LineGoalRemainderTwo: counts = b == 2 || b == 5; break;
    case LineGoalTensDigit: counts = b > 2; break;
    case LineGoalExactlyTwelve: counts = b == 5; break;
    default: break;
    }
    if (a > 0 && counts) {
        const TableText fromName = StationName(from);
        const TableText toName = StationName(gD.nextStation);
        char text[128];
        std::snprintf(text, sizeof text, "%s－%s間に乗車しました", fromName.s, toName.s);
        PushNotification(text, RideNotification, length);
    }
}

// Extends slot s by the leg and keeps its watch of back-and-forth rides and loops.
void ExtendByLeg(int s, s16 from, s16 next, s16 to, s16 segment) {
    // Only a ticket already opened is extended; an empty slot is left untouched.
    if (RouteTicketLength(s) < 1) return;
    ExtendRouteTicket(s, next, segment, 0);
    auto n = [s]() { return RouteTicketLength(s); };
    s16& J = gD.branchJunction[s];
    s16& P = gD.branchPartner[s];
    s16& A = gD.branchActive[s];
    s16& R = gD.revisitSeen[s];
    s16& CA = gD.continueAllowed[s];
    s16& RB = gD.junctionReturnB[s];
    s16& RA = gD.junctionReturnA[s];
    // Back-and-forth and revisit checks are skipped while an airport trip is under way, unless the
    // leg leaves 209.
    const bool notAirport = gD.airportTripState == 0 || from == 209;

    const s16 oldJ = J;
    s16 J0 = 0;
    // A leg between 301 and 302 while the junction is already one of them does not move the
    // junction.
    const bool piers = (next == 301 || next == 302) && (J == 301 || J == 302);
    // On reaching a junction the previous one is kept in J0, so a return through either can be
    // recognised below.
    if (JunctionMark(next) > 0 && !piers) {
        J0 = J;
        J = next;
    }

    // After a partner is set but before the watch is active, turning straight back settles the
    // ticket twice, at P and at from, and clears the watch.
    if (P > 0 && A == 0) {
        if (PathAt(s, n() - 3) == next && notAirport) {
            SettlePaid(s, P);
            SettlePaid(s, from);
            ResetWatch(s);
        }
    } else {
        if (A > 0 && RB > 0) {
            if (next == 303) {
                ShortcutRoute(s, kShortcutFerryOut);
                A = RB = P = J = 0;
            } else if (next == 301) {
                if (PathAt(s, 0) != 302) SettlePaid(s, 302);
                SettlePaid(s, 301);
                SettlePaid(s, 302);
                J = 301;
                P = 302;
                A = 1;
                RB = 0;
            }
        }
        bool kept = false;
        // After the extension, entry n()-3 is the station before from, so a match means the ride
        // turned back at from.
        if (PathAt(s, n() - 3) == next && notAirport) {
            if (A > 0 && PathAt(s, n() - 2) == J) {
                if (P == 301 || P == 302) {
                    kept = true;
                } else {
                    SettlePaid(s, P);
                    SettlePaid(s, oldJ);
                    P = 0;
                    A = 0;
                }
            }
            const StationRecord* f = Station(from);
            const int type = f != nullptr ? f->junctionType : 0;
            // Leaving from a station whose junction type is outside 1..4 drops the whole watch.
            if (!In(type, 1, 4)) {
                A = R = RB = RA = P = J = 0;
            }
            if (!kept) {
                if (from == 309 && J == 302) J = 301;
                const bool partner = f != nullptr && (J == f->firstPartnerJunction || J == f->secondPartnerJunction);
                // The ticket is settled at from unless from is a partner junction of J and the
                // ticket did not start at J (302 excepted).
                if (!In(type, 1, 4) || J < 1 || !partner || (PathAt(s, 0) == J && J != 302)) {
                    SettlePaid(s, from);
                    ResetWatch(s);
                } else {
                    // The watch of this back-and-forth starts here: the ride back is
                    // watched, not a revisit that settles the whole ticket at once
                    // (which would leave the watch nothing to act on).
                    P = from;
                    kept = true;
                }
            }
        }
        // Any earlier station except the last two being reached again marks a revisit, which
        // settles the ticket at the end of this function.
        if (!kept && notAirport) {
            for (int i = 0; i <= n() - 3; ++i)
                if (gD.pathStations[s][i] == next) R = 1;
        }
        const s16 L1 = gD.loopCounters[s][1], L2 = gD.loopCounters[s][2], L3 = gD.loopCounters[s][3];
        // Loop counters below -89 mark a loop already shortcut (set to -99 below); leaving the
        // loop at these places settles the ticket at from.
        if ((L1 < -89 && ((from == 57 && to == 56) || next == 32)) || (L2 < -89 && (next == 249 || next == 304)) ||
            (L3 < -89 && next == 464)) {
            SettlePaid(s, from);
            ResetWatch(s);
        }
        if ((L1 < -89 && ((from == 136 && to == 56) || next == 40)) || (L2 < -89 && (next == 241 || next == 209)) ||
            (L3 < -89 && next == 474))
            R = 1;
    }

    if (P > 0 && J == next) A = 1;

    // While the watch is active and the leg leaves its junction, a return to a station 4, 6 or 8
    // entries back settles at the partner. Otherwise the back-and-forth is shortcut.
    if (A > 0 && (J == from || (J0 > 0 && J0 == from))) {
        const int len = n();
        bool settled = false;
        if (PathAt(s, len - 5) == next || PathAt(s, len - 7) == next || PathAt(s, len - 9) == next) {
            if (next == 301 && P == 301) {
                RA = 1;
            } else if (next == 302 && P == 302) {
                RB = 1;
            } else {
                SettlePaid(s, P);
                A = R = CA = RB = RA = P = 0;
                J = from;
                settled = true;
            }
        }
        if (RA == 0 && RB == 0 && !settled) {
            const int first = PathAt(s, 0);
            if (first == 302) {
                ClearWatchKeepJunction(s);
            } else if (first == 301 && (P == 309 || P == 302)) {
                SettlePaid(s, P);
                ResetWatch(s);
            } else {
                ShortcutRoute(s, 0, J0 > 0 ? J0 : J, P);
                ClearWatchKeepJunction(s);
                J = from;
            }
        }
    }

    // UpdateSlotStopCounters runs after the watch, so the loop checks below see this leg's counts.
    UpdateSlotStopCounters(from, to, segment, s);

    s16* L = gD.loopCounters[s];
    const bool next0 = next == 6 || next == place_ranges::kFerryJunctionPlace || next == 22;
    const bool next1 = (next == 27 && PathAt(s, 0) != 249 && PathAt(s, 0) != 59) || next == 63;
    const bool next1Reset = next1 || next == 141 || next == 223 || next == 251 || next == 209;
    const bool next2 = next == 330 || next == 56;
    const bool next2Reset = next2 || next == 78 || next == 175 || next == 169 || next == 162 || next == 216;
    // Only the first matching branch runs. A counter of 3 or more at its closing station shortcuts
    // the loop and drops to -99; 1 or more at a reset station returns it to 0.
    if (L[0] >= 3 && next0) {
        ShortcutRoute(s, kShortcutLoop8);
        L[0] = -99;
    } else if (L[0] >= 1 && next0) {
        L[0] = 0;
    } else if (L[1] >= 3 && next1) {
        ShortcutRoute(s, kShortcutLoop29);
        L[1] = -99;
        if (L[2] > 2) {
            ShortcutRoute(s, kShortcutLoop329);
            L[2] = -99;
        }
    } else if (L[1] >= 1 && next1Reset) {
        L[1] = 0;
    } else if (L[2] >= 3 && next2) {
        ShortcutRoute(s, kShortcutLoop329);
        L[2] = -99;
    } else if (L[2] >= 1 && next2Reset) {
        L[2] = 0;
    } else if (L[3] >= 3 && next == 452) {
        ShortcutRoute(s, kShortcutLoop459);
        L[3] = -99;
    } else if (L[3] >= 1 && (next == 452 || next == 602)) {
        L[3] = 0;
    } else if (RA >= 1) {
        ShortcutRoute(s, kShortcutFerryBack);
        RA = 0;
    } else if (gD.airportTripState >= 1 && from == 241 && (next == 205 || next == 209)) {
        ShortcutRoute(s, kShortcutAirport);
    } else if (R < 1) {
        const int first = PathAt(s, 0);
        if (gD.pathDistance[s] > 2330 && (first == 54 || first == 56 || first == 136 || first == 59 || first == 249))
            ShortcutRoute(s, kShortcutCityStart);
    } else {
        SettlePaid(s, 0);
        gD.selectedTicket = NoTicket;
        R = 0;
    }
}

// The selected slot, opened at `from` when the selection holds no ticket in use.
int CarryingSlot(s16 from) {
    // When the selection is not a route slot in use, SelectRouteTicket opens one at from.
    if (!IsRouteSlot(gD.selectedTicket) || RouteTicketLength(gD.selectedTicket) < 1) SelectRouteTicket(from);
    return gD.selectedTicket;
}

// A charge ticket that ends at a local train or at a change of train.
void EndChargeTicket() {
    if (gD.chargePathLength <= 0) return;
    const int slot = gD.selectedTicket;
    // While the 18-day pass is suspended, the last leg is taken off the route ticket and its fare
    // recomputed before the charge ticket is settled.
    if (gD.eighteenDaySuspended > 0 && IsRouteSlot(slot) && RouteTicketLength(slot) > 1) {
        const int n = RouteTicketLength(slot);
        gD.pathStations[slot][n - 1] = 0;
        gD.pathSegments[slot][n - 1] = 0;
        gD.pathMarks[slot][n - 1] = 0;
        gD.pathLength[slot] = n - 1;
        RecomputeRouteTicketFare(slot);
    }
    SettlePreviousChargePaid();
    gD.chargePathLength = 0;
    gD.chargeTrain = 0;
}

bool ThroughServiceTrain(int segment, int train, bool* onOtherTrain) {
    // The series is the train number divided by 100; for example, 14203 gives 142.
    const int series = train / 100;
    *onOtherTrain = false;
    // On these segments any train continues the through service; elsewhere the series decides.
    if (segment == 211 || In(segment, 215, 221) || In(segment, 224, 226) || segment == 230 || In(segment, 671, 675))
        return true;
    if (In(segment, 212, 214) || In(segment, 222, 223)) {
        if (series == 3) return true;
        *onOtherTrain = In(segment, 212, 214);
        return false;
    }
    if (In(segment, 227, 229)) return series == 142;
    if (segment == 354) {
        if (series == 64) return true;
        *onOtherTrain = true;
    }
    return false;
}

void ChargeLeg(s16 from, s16 to, s16 next, s16 segment) {
    const int train = gD.currentTrainNumber;
    const int record = std::abs(static_cast<int>(gD.currentTrain));
    // A departing train of class below 2 ends any open charge ticket and adds nothing.
    if (DepartureStopClass() < 2) {
        EndChargeTicket();
        return;
    }
    if (gD.chargeAwaitingTrain > 0) {
        // The train of the open charge ticket runs on as this one, or as one of the
        // trains that share this train's way from here.
        bool same = gD.chargeTrain == record;
        // followingTrains entries 1..5 are checked alongside the recorded train.
        for (int i = 1; i <= 5; ++i) same = same || gD.followingTrains[i] == gD.chargeTrain;
        if (same)
            gD.chargeAwaitingTrain = 0;
        else
            EndChargeTicket();
    }
    if (gD.chargePathLength <= 0) {
        const int sel = gD.selectedTicket;
        // These selections skip opening a charge ticket in this state.
        if ((sel == 11 || sel == 12) && gD.ticketUseState == 12) return;
        if (IsCircuitTicketChoice(sel) && DepartureStopClass() == 2) return;
        if (sel == 18) {
            // The 18-day ticket does not cover expresses: a route ticket carries the leg.
            gD.eighteenDaySuspended = gD.ticketUseState;
            gD.ticketUseState = 0;
            gD.selectedTicket = NoTicket;
            // A leg 301 to 302, or 329 to 304 on any train but 414, is not carried by a route
            // ticket.
            const bool ferryLeg = (from == 301 && to == 302) || (from == 329 && to == 304 && train != 414);
            if (!ferryLeg) {
                for (int s = 1; s <= 4; ++s) {
                    // A route ticket ending at the current station is preferred before
                    // CarryingSlot opens a new one.
                    if (RouteTicketLength(s) > 0 && LastStation(s) == gD.currentStation) {
                        gD.selectedTicket = RouteSlotTicket(s);
                        break;
                    }
                }
                const int s = CarryingSlot(from);
                ExtendByLeg(s, from, next, to, segment);
                RecomputeRouteTicketFare(s);
            }
        }
        SelectChargeTicket(from);
    }
    ExtendChargeTicket(next, segment);
    // The absolute record number is kept, so the next boarding can match it after alighting.
    gD.chargeTrain = static_cast<s16>(record);

    s16* K = gD.chargeLoopCounters;
    // The charge loop counters grow and reset by segment and train in the same way as the route
    // slots' loopCounters.
    if (segment == 26 || segment == 28) K[0] += 2;
    if (segment == 4 || segment == 5) K[0] = 0;
    if (segment == 46) K[1] += 3;
    if ((segment == 18 || segment == 67) && gD.airportTripState == 0) K[1] += 1;
    if ((train == 15002 || train == 15003) && segment == 66 && gD.airportTripState > 0) K[1] = 0;
    if (segment == 9 || segment == 15) K[1] = 0;
    if (In(train, 10401, 10404) && (segment == 19 || segment == 90)) K[2] += 2;
    if ((train == 10302 || train == 10303) && (segment == 144 || segment == 150)) K[3] += 2;
    if (segment == 14) K[3] += 2;

    const int n = ChargeTicketLength();
    // Returning to 59 two stations after leaving it either restarts the ticket from 57 (trains
    // 10002 and 15003) or drops the last two entries.
    if (next == 59 && n >= 3 && gD.chargePathStations[n - 3] == 59 && gD.airportTripState == 0) {
        if (train == 10002 || train == 15003) {
            gD.chargePathStations[n - 1] = 0;
            gD.chargePathSegments[n - 1] = 0;
            gD.chargePathLength = n - 1;
            SettleChargePaid();
            SelectChargeTicket(57);
            ExtendChargeTicket(59, segment);
        } else {
            for (int i = n - 2; i < n; ++i) gD.chargePathStations[i] = gD.chargePathSegments[i] = 0;
            gD.chargePathLength = n - 2;
        }
    }
    if (gD.airportTripState > 0 && from == 241 && (next == 205 || next == 209)) {
        const int len = ChargeTicketLength();
        int first = -1;
        for (int i = 0; i < len && first < 0; ++i)
            if (gD.chargePathStations[i] == 241) first = i;
        // Everything after the first 241 is replaced by this leg; when 241 is absent or no room is
        // left, the error is only logged.
        if (first >= 0 && first + 1 < kChargePathMax) {
            for (int i = first + 1; i < len; ++i) gD.chargePathStations[i] = gD.chargePathSegments[i] = 0;
            gD.chargePathStations[first + 1] = next;
            gD.chargePathSegments[first + 1] = segment;
            gD.chargePathLength = first + 2;
        } else {
            char trace[200];
            std::snprintf(trace, sizeof trace,
                          "★ (乗車券更新)-W おおぞら乗車中 千歳空港－札幌の往復経路の除外中にエラー発生(%d) %d-%d %d", -1,
                          from, to, segment);
            LogGameEvent(trace);
        }
        // The airport trip ends after this leg in both cases.
        gD.airportTripState = 0;
    }
}

} // namespace

// Returns the trainClass of timetable row boardingWait, or 0 when no timetable is loaded or the
// row is outside 1..records-1.
int DepartureStopClass() {
    if (timetable == nullptr) return 0;
    int records = gD.timetableCount;
    if (records > kStopCapacity) records = kStopCapacity;
    const int w = gD.boardingWait;
    if (w < 1 || w >= records) return 0;
    return timetable[w].trainClass;
}

void RefreshRouteTicketValidity(int slot) {
    if (!IsRouteSlot(slot)) return;
    const int n = RouteTicketLength(slot);
    const int distance = RouteTicketDistance(slot, n);
    int crossing = 0;
    for (int i = 1; i < n; ++i) {
        const int st = gD.pathStations[slot][i];
        // One extra validity day is granted when any later station is a ferry pier reached by
        // segment 349.
        if (place_ranges::IsRailwayFerryPier(st) && gD.pathSegments[slot][i] == 349) crossing = 1;
    }
    gD.validityDays[slot] = static_cast<s16>(LookUpValidityDays(distance) + crossing);
    gD.pathDistance[slot] = distance;
    RecomputeRouteTicketFare(slot);
}

void TakeUpPendingVisit() {
    const int pending = gD.pendingVisitStation;
    if (pending <= 0) return;
    if (IsPlaceIndex(pending) && gD.gotOff[pending] == 0)
        gD.gotOff[pending] = static_cast<s16>(place_ranges::PendingVisitValue(pending));
    RecordStationVisit(pending);
    gD.pendingVisitStation = -1;
}

// The pending visit and progress are recorded before any ticket is touched, and tickets ending at
// this segment are settled before the subway and national legs are handled.
void StartRide(s16 from, s16 to, s16 segment) {
    const int selectedAtStart = gD.selectedTicket;
    char trace[160];
    std::snprintf(trace, sizeof trace, "● (走行開始) %d→%d(%d) %d", from, to, segment, gD.selectedTicket);
    LogGameEvent(trace);
    gD.eighteenDayGrace = 0;

    TakeUpPendingVisit();
    RecordProgress(from, to, segment);

    const int c = ClassifySegment(segment);
    const int train = gD.currentTrainNumber;
    int sel = gD.selectedTicket;
    // Segment classes 1 to 3 clear the selected slot's back-and-forth watch; classes 2 and 3 also
    // clear its eight loop counters.
    if ((c == 1 || c == 2 || c == 3) && IsRouteSlot(sel)) {
        gD.branchActive[sel] = 0;
        gD.junctionReturnB[sel] = 0;
        gD.branchPartner[sel] = 0;
        gD.branchJunction[sel] = 0;
        if (c != 1)
            for (int w = 0; w < 8; ++w) gD.loopCounters[sel][w] = 0;
    }

    bool airportLoopEnd = false;
    // The airport trip state moves 0 to 1 on these trains, 1 to 2 at 241 on the same trains (else
    // 0), and 2 to 3 at 57 on 15003 or 10002; any other train at 57 ends the loop.
    if ((train == 10003 && from == 205) || (train == 15002 && from == 209)) {
        gD.airportTripState = 1;
    } else if (gD.airportTripState == 1 && from == 241) {
        gD.airportTripState = train == 10003 || train == 15002 ? 2 : 0;
    } else if (gD.airportTripState == 2 && from == 57) {
        if (train == 15003 || train == 10002)
            gD.airportTripState = 3;
        else
            airportLoopEnd = true;
    }

    // Such a segment settles all four route slots and the charge ticket and ends the ride start.
    if (place_ranges::EndsRouteTickets(c, segment)) {
        for (int s = 1; s <= 4; ++s) SettlePaid(s, 0);
        SettleChargePaid();
        gD.selectedTicket = NoTicket;
        return;
    }

    bool otherTrain = false;
    const bool through = ThroughServiceTrain(segment, train, &otherTrain);
    if (IsRouteSlot(sel) && through) {
        gD.continueAllowed[sel] = 1;
        SettlePreviousChargePaid();
        gD.chargePathLength = 0;
        gD.chargeTrain = 0;
        // Segment 211 adds one validity day per ticket; the last path mark remembers it was
        // granted.
        if (segment == 211 && gD.pathMarks[sel][kTicketPathMax - 1] == 0) {
            gD.validityDays[sel] += 1;
            gD.pathMarks[sel][kTicketPathMax - 1] = 1;
        }
    }
    if (IsRouteSlot(sel) && otherTrain) gD.continueAllowed[sel] = 0;

    // A subway leg uses slot 5: a subway ticket ending here continues, otherwise slot 5 is opened
    // afresh at from.
    if (c == 7) {
        if (!(sel == SubwayTicket && RouteTicketLength(5) > 0 && LastStation(5) == gD.currentStation)) gD.selectedTicket = NoTicket;
        if (gD.selectedTicket != SubwayTicket) {
            for (int i = 0; i < kTicketPathMax; ++i)
                gD.pathStations[5][i] = gD.pathSegments[5][i] = gD.pathMarks[5][i] = 0;
            gD.branchJunction[5] = 0;
            gD.branchPartner[5] = 0;
            gD.startDate[5] = Today();
            gD.validityDays[5] = 1;
            gD.pathDistance[5] = 0;
            gD.ticketFare[5] = 0;
            gD.pathStations[5][0] = from;
            gD.pathLength[5] = 1;
            gD.selectedTicket = SubwayTicket;
        }
        ExtendRouteTicket(5, to, segment, 0);
        const int n = RouteTicketLength(5);
        // Riding back to the station two entries before settles the subway ticket at from;
        // subwaySavedTicket is kept across the settlement.
        if (n > 2 && gD.pathStations[5][n - 3] == to) {
            const s16 saved = gD.subwaySavedTicket;
            SettlePaid(5, from);
            gD.subwaySavedTicket = saved;
        }
        RecomputeRouteTicketFare(5);
    }

    if (segment == 211 && (gD.selectedTicket == CircuitTicket0 || gD.selectedTicket == CircuitTicket1)) DropUnusableTickets(to, 1);
    // Only class 0 segments go on to the national route and charge tickets.
    if (c != 0) return;

    // The ferry junction place is carried on the ticket as 6.
    const s16 next = to == place_ranges::kFerryJunctionPlace ? 6 : to;
    sel = gD.selectedTicket;
    bool carried = IsCircuitTicketChoice(sel) && DropUnusableTickets(next, 2) == 0;
    if (!carried && gD.selectedTicket == EighteenDayPass) {
        const EighteenDayTicket& e = gD.eighteenDayTicket;
        // The 18-day pass carries the leg only when a coupon is held and started today; its kind
        // selects use state 5 or 1.
        if (e.couponsHeld < 1) {
            gD.selectedTicket = NoTicket;
        } else if (e.couponStart == Today()) {
            gD.ticketUseState = e.couponKind >= 0 ? 5 : 1;
            carried = true;
        } else {
            gD.selectedTicket = NoTicket;
        }
    }
    if (!carried) {
        if (from == 2 && IsRouteSlot(selectedAtStart)) gD.continueAllowed[selectedAtStart] = 0;
        // Only a national route ticket carries the leg; any other selection is none.
        if (!IsRouteSlot(gD.selectedTicket)) gD.selectedTicket = NoTicket;
        sel = gD.selectedTicket;
        if (IsRouteSlot(sel) && gD.continueAllowed[sel] > 0 && IsPierPair(LastStation(sel), from)) {
            ExtendRouteTicket(sel, from, 349, 1);
            gD.continueAllowed[sel] = 0;
        }
        // With no slot selected, a slot ending at the current station is taken, and a slot allowed
        // to continue across the ferry is extended by segment 349.
        if (sel == 0) {
            for (int s = 1; s <= 4; ++s) {
                if (RouteTicketLength(s) < 1) continue;
                if (LastStation(s) == gD.currentStation) gD.selectedTicket = RouteSlotTicket(s);
                if (gD.continueAllowed[s] > 0 && IsPierPair(LastStation(s), from)) {
                    gD.selectedTicket = RouteSlotTicket(s);
                    ExtendRouteTicket(s, from, 349, 1);
                    gD.continueAllowed[s] = 0;
                }
            }
            if (gD.selectedTicket == NoTicket) SelectRouteTicket(from);
        }
        if (airportLoopEnd && IsRouteSlot(gD.selectedTicket)) {
            const int s = gD.selectedTicket;
            const int n = RouteTicketLength(s);
            int at = -1;
            for (int i = 0; i <= n - 2 && at < 0; ++i) {
                const int st = gD.pathStations[s][i];
                if ((st == 59 && i <= n - 3) || st == 57) at = i;
            }
            // When the loop passed 59, the last entry is dropped and the ticket settled; a fare
            // below 2800 reopens a ticket from 59 to 57.
            if (at >= 0 && gD.pathStations[s][at] == 59) {
                gD.pathStations[s][n - 1] = gD.pathSegments[s][n - 1] = gD.pathMarks[s][n - 1] = 0;
                gD.pathLength[s] = n - 1;
                const int fare = SettleRouteTicket(s, 0);
                PostMoney(0, fare);
                if (fare < 2800) {
                    SelectRouteTicket(59);
                    ExtendRouteTicket(gD.selectedTicket, 57, 18, 0);
                }
            } else if (at >= 0) {
                SettlePaid(s, 0);
                SelectRouteTicket(57);
            }
            if (at >= 0) {
                gD.chargeLoopCounters[1] += 1;
                SettleChargePaid();
                gD.airportTripState = 0;
            }
        }
        const int s = CarryingSlot(from);
        ExtendByLeg(s, from, next, to, segment);
    }

    // The validity days and fare follow the extended path before the charge ticket is updated.
    if (IsRouteSlot(gD.selectedTicket)) RefreshRouteTicketValidity(gD.selectedTicket);
    ChargeLeg(from, to, next, segment);
    RecomputeChargeTicketFare();
}

void Alight() {
    const int n = ChargeTicketLength();
    if (gD.airportTripState != 0 && gD.currentStation == 241 && n >= 2 && gD.chargePathStations[n - 2] == 242) {
        const int slot = gD.selectedTicket;
        if (IsRouteSlot(slot)) {
            const int fare = SettleRouteTicket(slot, 57);
            if (fare > 0) PostMoney(0, fare);
        }
        // The last six charge entries are rebuilt as a fixed run from 57 to 241; for example, 9
        // entries keep 3.
        const int keep = n - 6 > 0 ? n - 6 : 0;
        for (int i = keep; i < n; ++i) gD.chargePathStations[i] = gD.chargePathSegments[i] = 0;
        gD.chargePathLength = keep;
        // The seat class survives SettleChargePaid, so the rebuilt ticket keeps it.
        const s16 seat = gD.chargeSeatClass;
        SettleChargePaid();
        gD.chargeSeatClass = seat;
        SelectChargeTicket(57);
        static const s16 run[6][2] = {{59, 18}, {249, 67}, {246, 66}, {244, 66}, {242, 66}, {241, 65}};
        for (const auto& e : run) ExtendChargeTicket(e[0], e[1]);
        if (IsRouteSlot(slot)) RefreshRouteTicketValidity(slot);
        RecomputeChargeTicketFare();
    }
    // Leaving a ride of class 1 or 2 with a charge ticket open marks it as awaiting a train, and
    // ChargeLeg matches that train at the next boarding.
    if ((gD.rideClass == 1 || gD.rideClass == 2) && gD.chargePathLength > 0) {
        gD.chargeAwaitingTrain = 1;
        LogGameEvent("★ (下車) 優等列車を下車");
    }
    // The airport trip state survives alighting only at 57.
    if (gD.airportTripState != 0 && gD.currentStation != 57) gD.airportTripState = 0;
}
