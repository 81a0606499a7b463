// Route shortcuts: rewrites of a route ticket's path for ways through the network
// that are not charged as ridden (loops, ferry and airport back-and-forths, a
// back-and-forth between a junction and another station, the city zone), and the
// per-slot loop counters that tell when a loop shortcut is due.
#pragma once

#include <cstdint>

// Operations of ShortcutRoute.
constexpr std::int16_t kShortcutFerryOut = 11;     // 302 301 302 303 -> 302 303
constexpr std::int16_t kShortcutFerryBack = 12;    // 303 302 301 302 -> 303 302
constexpr std::int16_t kShortcutLoop459 = 13;      // 459-483 by segment 345
constexpr std::int16_t kShortcutLoop329 = 14;      // 59-329 by segment 344
constexpr std::int16_t kShortcutLoop8 = 15;        // 8-14 by segment 341
constexpr std::int16_t kShortcutLoop29 = 16;       // 29-57-59 by segments 342, 343
constexpr std::int16_t kShortcutAirport = 17;      // 241 ... 241 dropped
constexpr std::int16_t kShortcutCityStart = 21;    // measured from 57 at the start
constexpr std::int16_t kShortcutCityEnd = 22;      // measured to 57 at the end

// Rewrites the slot's path by the operation; any other operation cuts out the
// back-and-forth from -> to -> from (to = the settlement's end station for 22).
// Returns 0, or -1 for a bad slot or operation (the path is left unchanged). The
// parts that the back-and-forth and the city-zone rules cut away and charge are
// booked with PostMoney as expenses here.
int ShortcutRoute(int slot, std::int16_t op, std::int16_t from = 0, std::int16_t to = 0);

// Updates the four loop counters of the slot for a leg from -> to on the segment
// (the from station is not used by the rules).
void UpdateSlotStopCounters(std::int16_t from, std::int16_t to, std::int16_t segment, int slot);
