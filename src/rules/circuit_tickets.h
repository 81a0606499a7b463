// Circuit tickets (records 0..3 of the special tickets, selected as 11..14), the
// query for a held special ticket and the excursion destinations with their
// lasting fare discounts.
#pragma once

#include <cstdint>

// Destinations 1..26 by number; entry 0 is empty.
constexpr int kExcursionDestinationCount = 26;
extern const char* const excursionDestinationNames[kExcursionDestinationCount + 1];

// Index 0..63 of `to` on the access route of the ticket variant sold at `home`
// (direction 1 outbound, 2 return; from 0 = none), or -2 no such variant, -5 the
// return reaches the home station, -3 from is not on the route, -1 to not found;
// 0 when from equals to.
int FindCircuitRoutePosition(std::int16_t ticket, std::int16_t home, std::int16_t direction,
                             std::int16_t from, std::int16_t to);

// 1 when the station lies in the free area of circuit ticket k (0..3).
int IsInCircuitFreeArea(int k, int station);

// Checks the selected circuit ticket at the station (mode 0 gate entry, 1 ride start
// on segment 211, 2 ride start on the national railway). 0 while it stays usable;
// -10 when it was unselected or deleted, or when no circuit ticket is selected.
int DropUnusableTickets(std::int16_t station, std::int16_t mode);

// Index 0..5 of the first special ticket held, -1 when none.
int FindFirstSpecialTicket();

// Records the first visit of an excursion destination (raising the fare discounts at
// 2, 5 and 10 destinations) and the use of the ticket to station 408 there.
void VisitExcursionDestination(std::int16_t station);
