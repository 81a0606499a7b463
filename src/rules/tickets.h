// Route tickets and the charge ticket: opening a ticket, growing its path and
// recomputing its fare. The ticket state itself lives in gD (saved with the
// journey); the distances shown by the ticket panel are kept here.
#pragma once

#include <cstdint>

#include "data/master_tables.h"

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

// ---- The seat of a ride and its charges ----

// The ride class of a leg on the national railway by the train class of its stop: 1
// limited express (class 3 and above), 2 express, 3 rapid, 4 local.
int NationalRideClass(int trainClass);

// The seat or berth that choosing a train gives its rider (plannedRestState): on a
// train without non-reserved seats, 11 the green car or else 13 a B sleeper when it
// is of class 4, and a reserved seat (14) when it is of class 5 with an even number;
// 0 otherwise (a non-reserved seat, or standing room).
int ChosenSeatOf(int trainClass, int trainNumber, const TrainRecord* train);

// The seat class of the charge ticket that a ride in that seat or berth brings
// (chargeSeatClass): 3 the green car, 8 an A sleeper, 4 a B sleeper of the three-tier
// kind (trains 1001 and 1006) and 7 of the two-tier kind, 1 a reserved seat, 0 none.
int ChargeSeatClassOf(int plannedRestState, int trainNumber);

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
