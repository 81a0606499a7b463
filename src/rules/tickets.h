// Route tickets and the charge ticket: opening a ticket, growing its path and
// recomputing its fare. The ticket state itself lives in gD (saved with the
// journey); the distances shown by the ticket panel are kept here.
#pragma once

#include <cstdint>

// Distance (0.1 km) of each route-ticket slot and of the open charge ticket as last
// recomputed; read by the ticket panel. Not saved.
extern std::int32_t slotDistanceShown[6];
extern std::int32_t chargeDistanceShown;

// Opens a route-ticket slot (1..4) at the station and selects it. With every slot in
// use, slot 4 is settled by force and reused. Returns 0.
int SelectRouteTicket(std::int16_t station);

// Opens the charge ticket at the station; -1 when one is already open.
int SelectChargeTicket(std::int16_t station);

// Recomputes the slot's distance for display and its fare. Returns 0.
int RecomputeRouteTicketFare(int slot);

// Recomputes the running charge of a limited-express or express charge ticket.
int RecomputeChargeTicketFare();

// ---- Helpers shared by the ticket rules ----

// City-zone stations (long tickets are measured from 57) and the ferry ports of the
// 18-day rule.
bool IsCityZoneStation(int station);
bool IsFerryPortStation(int station);

// Entries of a path as stored, held to the path's capacity (0 for a free slot or a
// bad slot number).
int RouteTicketLength(int slot);
int ChargeTicketLength();

// Length in 0.1 km of a segment; 0 for a number outside the segment table and for a
// negative length, capped so that a path's sum cannot overflow.
int TicketSegmentLength(int segment);

// Junction type (StationRecord +158) of a place; 0 outside the station table.
int TicketJunctionType(int station);

// Copies the place's name into out[32], NUL-terminated and never ending in half a
// two-byte character; "" outside the station table.
void CopyTicketStationName(char* out, int station);

// Sum of the segment lengths of a slot's entries 1..count-1.
int RouteTicketDistance(int slot, int count);

// Sum of the segment lengths of the open charge ticket's entries 1 onwards (0 when it
// holds fewer than two entries).
int ChargeTicketDistance();

// Clears a slot completely: path arrays, watch words, loop counters, dates, fare.
void ClearRouteTicketSlot(int slot);

// Appends (station, segment, mark) to slot 1..5. A full path is settled first (the
// fare booked as an expense) and the ticket goes on afresh from its last station.
// Returns 0, or -1 for a bad slot or a slot that is not in use.
int ExtendRouteTicket(int slot, std::int16_t station, std::int16_t segment, std::int16_t mark);

// Appends (station, segment) to the open charge ticket. A full charge path is settled
// first (booked as an expense) and a new charge ticket with the same ride class and
// seat goes on from its last station. Returns 0, or -1 when no charge ticket is open.
int ExtendChargeTicket(std::int16_t station, std::int16_t segment);

// Usable entries of a route path: the last word of pathMarks is the flag of the
// one-time validity extension, so a path never grows into entry 255.
constexpr int kRoutePathUsable = 255;
