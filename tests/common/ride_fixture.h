// A small network for gate, ride and day-change tests, on top of BuildTicketWorld
// (ticket_fixture.h):
//   national line 40 -101- 41 -102- 42 -107- 43 (3.5, 4.5 and 30.0 km),
//   a private line 43 -531- 45 (8.0 km), a bus 43 -400- 820 (5.0 km, a bus stop),
//   the ferry 302 -283- 303 (40.0 km), the subway 40 -501- 41 (6.0 km),
//   the access route of circuit ticket 14 sold at 43: 43 -171- 350 -172- 351 -173- 355
//   into its free area 355 -174- 360, and 360 -176- 376 out of the area off the route.
// Timetable record 1 is a local departure, record 2 an express one. Daylight from
// 04:00 to 19:10 on every date of July. Log level 2, program log emptied.
#pragma once

#include <string>

void BuildRideWorld();

// The departure being ridden: a local stop (class 0) or an express stop (class 3).
void DepartFromLocalStop();
void DepartFromExpressStop();

// A circuit ticket of kind 11..14 as the station window sells it, not yet selected.
void BuyCircuitTicket(int kind, int home, int startDate, int days);

// Whether a program-log line ends with the text.
bool ProgramLogHas(const std::string& tail);

// Ticker line i (0..2) as text.
std::string TickerText(int i);
