// Small steps shared by the dialog handlers.
#pragma once

#include "data/game_state.h"
#include "data/master_tables.h"

namespace dialog {

// All twelve keypad marks off.
void ClearKeypadMarks();

// Today as MMDD.
int TodayDate();

// Hour and minute of the game clock, for the "hh:mm" head of ticker lines.
int ClockHour();
int ClockMinute();

// Formats into out[capacity]; a text that does not fit is cut without splitting a
// two-byte character. Returns out.
char* FormatText(char* out, int capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The current station's record, nullptr when the place lies outside the table.
const StationRecord* CurrentStationRecord();

// The name of a place ("" outside the table).
const char* PlaceName(int place, char (&buffer)[48]);

// The shop record of an offered item, nullptr when the number lies outside the rows in use.
const ShopRecord* OfferedShop(int record);

// True when a keypad button (0..11) is marked.
inline bool Marked(int button) { return gD.keypadMarks[button] != 0; }
bool AnyMark();

// Records the facility use of the current station's municipality under the
// every-municipality goal.
void RecordFacilityVisit();

} // namespace dialog
