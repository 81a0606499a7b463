// Route tickets and the charge ticket: opening, growing and fare recomputation.
#include "rules/tickets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/game_state.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "rules/fares.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/settlement.h"

// Written by RecomputeRouteTicketFare with the distance it summed; clearing a slot leaves it
// alone, so a cleared slot shows its last value until recomputed.
std::int32_t slotDistanceShown[6];
std::int32_t chargeDistanceShown;

namespace {

// A single segment never reaches this length; the cap keeps a 256-entry sum in range.
constexpr int kSegmentLengthCap = 1000000;

// A byte in these ranges opens a two-byte character, so CopyTicketStationName steps over it
// together with the byte after it.
bool IsShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Packs the date as month * 100 + day, e.g. March 5 gives 305; startDate holds this form.
s16 Today() { return static_cast<s16>(gD.month * 100 + gD.dayOfMonth); }

// Opens slot s afresh at the station (the clearing of SelectRouteTicket).
void OpenSlot(int s, s16 station) {
    for (int i = 0; i < kTicketPathMax; ++i) {
        gD.pathStations[s][i] = 0;
        gD.pathSegments[s][i] = 0;
        gD.pathMarks[s][i] = 0;
    }
    for (int w = 0; w < 8; ++w) gD.loopCounters[s][w] = 0;
    gD.branchActive[s] = 0;
    gD.revisitSeen[s] = 0;
    gD.continueAllowed[s] = 0;
    gD.junctionReturnB[s] = 0;
    gD.junctionReturnA[s] = 0;
    gD.branchJunction[s] = 0;
    gD.branchPartner[s] = 0;
    gD.pathDistance[s] = 0;
    gD.ticketFare[s] = 0;
    // A fresh ticket starts today with one day of validity; ClearRouteTicketSlot sets both to 0
    // instead.
    gD.startDate[s] = Today();
    gD.validityDays[s] = 1;
    // Entry 0 holds only the boarding station with segment 0, which is why the distance sums start
    // at entry 1.
    gD.pathStations[s][0] = station;
    gD.pathLength[s] = 1;
}

}  // namespace

bool IsCityZoneStation(int station) {
    switch (station) {
    case 54: case 56: case 57: case 59: case 136: case 249: return true;
    default: return false;
    }
}

bool IsFerryPortStation(int station) {
    switch (station) {
    case 301: case 302: case 303: case 304: case 329: return true;
    default: return false;
    }
}

// pathLength comes from gD and so from save games; holding it to 0..kTicketPathMax (e.g. -4 gives
// 0) keeps loops inside the path arrays.
int RouteTicketLength(int slot) {
    if (slot < 0 || slot >= kTicketSlots) return 0;
    const s32 n = gD.pathLength[slot];
    if (n < 0) return 0;
    return n > kTicketPathMax ? kTicketPathMax : n;
}

int ChargeTicketLength() {
    const s32 n = gD.chargePathLength;
    if (n < 0) return 0;
    return n > kChargePathMax ? kChargePathMax : n;
}

// With the cap, 256 entries sum to at most 256,000,000, well inside an int.
int TicketSegmentLength(int segment) {
    if (segmentTable == nullptr || segment < 0 || segment >= kSegmentCapacity) return 0;
    const s32 len = segmentTable[segment].length;
    if (len < 0) return 0;
    return len > kSegmentLengthCap ? kSegmentLengthCap : len;
}

int TicketJunctionType(int station) {
    if (stationTable == nullptr || station < 0 || station >= kStationCapacity) return 0;
    return stationTable[station].junctionType;
}

// Counts the name up to its first NUL or the field width, then walks it by characters so a lead
// byte whose partner lies past that length is not copied; out needs the field width plus one byte.
void CopyTicketStationName(char* out, int station) {
    out[0] = '\0';
    if (stationTable == nullptr || station < 0 || station >= kStationCapacity) return;
    const char* name = stationTable[station].name;
    int len = 0;
    while (len < static_cast<int>(sizeof stationTable[station].name) && name[len] != '\0') ++len;
    // Drop a lead byte whose second byte fell outside the field.
    int i = 0;
    // E.g. len 5 with a lead byte at index 4: the walk stops at i = 4 and four bytes are copied; a
    // lead byte at index 3 takes index 4 with it and i ends at 5.
    while (i < len) {
        if (IsShiftJisLead(static_cast<unsigned char>(name[i]))) {
            if (i + 1 >= len) break;
            i += 2;
        } else {
            i += 1;
        }
    }
    std::memcpy(out, name, static_cast<std::size_t>(i));
    out[i] = '\0';
}

// count is capped above only. E.g. entries A, B by segment s1, C by segment s2 with count 3 give
// length(s1) + length(s2).
int RouteTicketDistance(int slot, int count) {
    if (slot < 0 || slot >= kTicketSlots) return 0;
    if (count > kTicketPathMax) count = kTicketPathMax;
    int sum = 0;
    for (int i = 1; i < count; ++i) sum += TicketSegmentLength(gD.pathSegments[slot][i]);
    return sum;
}

// Entry 0's segment word holds the ride class stored by SelectChargeTicket, so starting at 1 keeps
// it out of the distance.
int ChargeTicketDistance() {
    const int n = ChargeTicketLength();
    int sum = 0;
    for (int i = 1; i < n; ++i) sum += TicketSegmentLength(gD.chargePathSegments[i]);
    return sum;
}

// Unlike OpenSlot it zeroes date, validity and pathLength; a pathLength of 0 is what
// SelectRouteTicket takes as a free slot.
void ClearRouteTicketSlot(int slot) {
    if (slot < 0 || slot >= kTicketSlots) return;
    for (int i = 0; i < kTicketPathMax; ++i) {
        gD.pathStations[slot][i] = 0;
        gD.pathSegments[slot][i] = 0;
        gD.pathMarks[slot][i] = 0;
    }
    for (int w = 0; w < 8; ++w) gD.loopCounters[slot][w] = 0;
    gD.branchActive[slot] = 0;
    gD.revisitSeen[slot] = 0;
    gD.continueAllowed[slot] = 0;
    gD.junctionReturnB[slot] = 0;
    gD.junctionReturnA[slot] = 0;
    gD.branchJunction[slot] = 0;
    gD.branchPartner[slot] = 0;
    gD.startDate[slot] = 0;
    gD.validityDays[slot] = 0;
    gD.pathDistance[slot] = 0;
    gD.ticketFare[slot] = 0;
    gD.pathLength[slot] = 0;
}

// The previously selected slot is skipped: with prev 2, slot 1 in use and slots 2 and 3 free, slot
// 3 is opened.
int SelectRouteTicket(s16 station) {
    const int prev = gD.selectedTicket;
    gD.selectedTicket = NoTicket;
    int slot = 0;
    for (int s = 1; s <= 4; ++s) {
        if (s == prev) continue;
        if (gD.pathLength[s] <= 0) {
            slot = s;
            break;
        }
    }
    // No free slot: slot 4 is settled, its fare posted and shown on the ticker with the time
    // (minute 605 as 10:05), then reopened at the station.
    if (slot == 0) {
        const int fare = SettleRouteTicket(4, 0);
        PostMoney(0, fare);
        char line[256];
        std::snprintf(line, sizeof line, "%02d:%02d 多すぎるきっぷを強制精算しました(%d円)",
                      gD.minuteOfDay / 60, gD.minuteOfDay % 60, fare);
        PushTicker(line, MakeColor(128, 0, 128));
        slot = 4;
    }
    OpenSlot(slot, station);
    gD.selectedTicket = RouteSlotTicket(slot);
    // Opening at 302 presets an active branch watch with junction 301 and partner 302; opening at
    // 301 sets only the junction.
    if (station == 302) {
        gD.branchJunction[slot] = 301;
        gD.branchPartner[slot] = 302;
        gD.branchActive[slot] = 1;
    } else if (station == 301) {
        gD.branchJunction[slot] = 301;
    }
    char trace[128];
    std::snprintf(trace, sizeof trace, "● (乗車券選択) stid=%d num=%d", station, slot);
    LogGameEvent(trace);
    return 0;
}

// This refusal is why ExtendChargeTicket sets chargePathLength to 0 before reopening here;
// chargeSeatClass and chargeTrain are left as they are.
int SelectChargeTicket(s16 station) {
    if (gD.chargePathLength > 0) return -1;
    for (int i = 0; i < kChargePathMax; ++i) {
        gD.chargePathStations[i] = 0;
        gD.chargePathSegments[i] = 0;
    }
    gD.chargeAwaitingTrain = 0;
    for (int w = 0; w < 8; ++w) gD.chargeLoopCounters[w] = 0;
    gD.chargeDistance = 0;
    gD.chargeFare = 0;
    gD.chargeTrainNumber = std::abs(static_cast<int>(gD.currentTrainNumber));
    gD.chargePathStations[0] = station;
    gD.chargePathSegments[0] = gD.rideClass;
    gD.chargePathLength = 1;
    char trace[128];
    std::snprintf(trace, sizeof trace, "● (料金券選択) stid=%d", station);
    LogGameEvent(trace);
    return 0;
}

// Slot 5 is priced with LookUpOtherFare, any other with LookUpNationalFare; fewer than two entries
// leave fare and shown distance unchanged.
int RecomputeRouteTicketFare(int slot) {
    if (slot < 0 || slot >= kTicketSlots) return 0;
    const int n = RouteTicketLength(slot);
    if (n <= 1) return 0;
    const int sum = RouteTicketDistance(slot, n);
    gD.ticketFare[slot] = slot == 5 ? LookUpOtherFare(sum) : LookUpNationalFare(sum);
    slotDistanceShown[slot] = sum;
    return 0;
}

int RecomputeChargeTicketFare() {
    const int n = ChargeTicketLength();
    if (n <= 1) return 0;
    if (gD.rideClass != 1 && gD.rideClass != 2) return 0;
    const int sum = ChargeTicketDistance();
    gD.chargeFare = LookUpSurcharge(sum, gD.rideClass, 2, gD.chargePathStations[0],
                                    gD.chargePathStations[n - 1]);
    chargeDistanceShown = sum;
    return 0;
}

// E.g. train class 0 gives 4, 1 gives 3, 2 gives 2, and 3 or higher gives 1 through the clamp.
int NationalRideClass(int trainClass) {
    const int rideClass = 4 - trainClass;
    return rideClass < 1 ? 1 : rideClass;
}

// E.g. a class-5 train without non-reserved seats numbered 1004 gives 14, numbered 1003 gives 0; a
// null record gives 0.
int ChosenSeatOf(int trainClass, int trainNumber, const TrainRecord* train) {
    if (train == nullptr || train->hasNonReservedSeats != 0) return 0;
    if (trainClass == 4) return train->hasGreenCar != 0 ? 11 : 13;
    if (trainClass == 5) return trainNumber % 2 != 0 ? 0 : 14;
    return 0;
}

int ChargeSeatClassOf(int plannedRestState, int trainNumber) {
    switch (plannedRestState) {
    case 11: return 3;
    case 12: return 8;
    case 13: return trainNumber == 1001 || trainNumber == 1006 ? 4 : 7;
    case 14: return 1;
    default: return 0;
    }
}

// Slot 0 is refused here although the length helpers accept it, and a free slot of length 0 is
// refused too.
int ExtendRouteTicket(int slot, s16 station, s16 segment, s16 mark) {
    if (slot < 1 || slot >= kTicketSlots) return -1;
    int n = RouteTicketLength(slot);
    if (n < 1) return -1;
    // Reopening at the last station puts the new leg at index 1 right after it, restarting the
    // date at today; entry 255 is never written.
    if (n >= kRoutePathUsable) {
        // Full path: pay what was ridden and go on with a new ticket from here.
        const s16 last = gD.pathStations[slot][n - 1];
        char trace[160];
        std::snprintf(trace, sizeof trace, "★ (乗車券更新)-W 経路が満杯のため精算して継続(%d) %d", slot, last);
        LogGameEvent(trace);
        PostMoney(0, SettleRouteTicket(slot, 0));
        ClearRouteTicketSlot(slot);
        OpenSlot(slot, last);
        n = 1;
    }
    gD.pathStations[slot][n] = station;
    gD.pathSegments[slot][n] = segment;
    gD.pathMarks[slot][n] = mark;
    gD.pathLength[slot] = n + 1;
    return 0;
}

int ExtendChargeTicket(s16 station, s16 segment) {
    int n = ChargeTicketLength();
    if (n < 1) return -1;
    if (n >= kChargePathMax) {
        const s16 last = gD.chargePathStations[n - 1];
        const s16 rideClass = gD.chargePathSegments[0];
        const s16 seat = gD.chargeSeatClass;
        const s16 train = gD.chargeTrain;
        char trace[160];
        std::snprintf(trace, sizeof trace, "★ (料金券更新)-W 経路が満杯のため精算して継続 %d", last);
        LogGameEvent(trace);
        PostMoney(0, SettleChargeTickets(0));
        // SelectChargeTicket writes the current gD.rideClass into entry 0 and takes a fresh train
        // number, so the saved ride class, seat and train are written back after it.
        gD.chargePathLength = 0;
        SelectChargeTicket(last);
        gD.chargePathSegments[0] = rideClass;
        gD.chargeSeatClass = seat;
        gD.chargeTrain = train;
        n = 1;
    }
    gD.chargePathStations[n] = station;
    gD.chargePathSegments[n] = segment;
    gD.chargePathLength = n + 1;
    return 0;
}
