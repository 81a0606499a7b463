// Helpers for ticket tests: write a route or charge path in one line and read a
// path back for comparison.
#pragma once

#include <string>
#include <vector>

struct PathEntry {
    int station;
    int segment;
    int mark;
    bool operator==(const PathEntry&) const = default;
};

// Opens slot `slot` with the given entries (entry 0 the start station), started
// today with the given validity; every other word of the slot is cleared.
void SetRoutePath(int slot, const std::vector<PathEntry>& entries, int validityDays = 1);

// The slot's entries 0..pathLength-1.
std::vector<PathEntry> RoutePath(int slot);

// Opens the charge ticket with the given entries; entry 0's segment is the ride class.
void SetChargePath(const std::vector<PathEntry>& entries, int rideClass, int seatClass);

// Journal entry k as text, and the number of entries.
std::string JournalText(int k);
int JournalCount();

// Bytes of a text as "xx xx ..." in hexadecimal, for failure messages.
std::string HexBytes(const std::string& text);

// A small network for ticket tests, on top of ResetRulesWorld (rules_fixture.h):
// named stations, segments with their lengths, the national fare scale
//   up to 3 km 120 yen, 10 km 200, 50 km 700, 100 km 1500 (2 days), 200 km 3000,
//   400 km 5500 (3 days), 1000 km 9000 (4 days),
// the second scale (rows 120, 121) up to 5 km 160 yen, 20 km 220, and surcharges.
// The date is 23 July, 10:00; the current station 40.
void BuildTicketWorld();
