/*
 * Helpers over the shared game state gD for the dialog handlers: keypad marks, the game date and
 * clock, printf formatting into Shift JIS buffers, and lookups of the current station, a place
 * name and an offered shop row.
 */
#include "shell/dialog_common.h"

#include <cstdarg>
#include <cstdio>

#include "rules/notify.h"
#include "rules/progress.h"
#include "rules/table_access.h"

namespace dialog {

void ClearKeypadMarks() {
    for (s16& mark : gD.keypadMarks) mark = 0;
}

// Month 4, day 9 gives 409.
int TodayDate() { return gD.month * 100 + gD.dayOfMonth; }

int ClockHour() { return gD.minuteOfDay / 60; }
int ClockMinute() { return gD.minuteOfDay % 60; }

// Formats into a 1024-byte local buffer first, so longer output is cut there before
// CopyShiftJisText fits it to capacity.
char* FormatText(char* out, int capacity, const char* format, ...) {
    char wide[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(wide, sizeof wide, format, args);
    va_end(args);
    CopyShiftJisText(out, capacity, wide);
    return out;
}

const StationRecord* CurrentStationRecord() { return StationAt(gD.currentStation); }

const char* PlaceName(int place, char (&buffer)[48]) {
    const TableText name = StationName(place);
    CopyShiftJisText(buffer, sizeof buffer, name.s);
    return buffer;
}

const ShopRecord* OfferedShop(int record) {
    if (record < 1 || record >= ShopRowsInUse()) return nullptr;
    return &shopTable[record];
}

bool AnyMark() {
    for (s16 mark : gD.keypadMarks) {
        if (mark != 0) return true;
    }
    return false;
}

void RecordFacilityVisit() {
    if (GoalType != AllMunicipalities) return;
    const StationRecord* station = CurrentStationRecord();
    if (station == nullptr) return;
    RecordMunicipalityVisit(station->municipality, UseFacility);
}

} // namespace dialog
