/*
 * Builds and caches the departure board of a station from the timetable of stop records, and
 * follows a boarded train to its next stop. FindDepartures filters the current station's records
 * by direction, via station, segment, running day and time codes. It merges records with the same
 * train number and destination into rows of up to four trains, and stores its parameters in the
 * query values, so a repeated call only recomputes the cursor. ClearDepartureList resets that
 * shared state so the next call rebuilds. LoadCurrentTrainStops fills gD's follow-on and
 * planned-departure fields.
 */
#include "rules/timetable.h"

#include <cstring>

#include "data/game_state.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "rules/table_access.h"

DepartureList departureList;
int departureCount = 0;
int departuresSkipped = 0;
int departureCursor = 0;
// Nonzero makes a cached query return departureCount instead of recomputing the cursor; a rebuild
// and ClearDepartureList reset it to 0.
int cursorMoved = 0;
int departureHover = -1;
// The query values describe the list last built; ClearDepartureList sets them to -1, so the next
// call for an ordinary date and station rebuilds.
int queryDate = -1;
int queryHour = -1;
int queryStation = -1;
int queryDirection = -1;
int queryVia = -1;
int querySegment = -1;

namespace {

// The records of a station's stops, clipped to the timetable; empty (first > last)
// for a place outside the station table.
struct StopRange {
    int first;
    int last;
};

// Record 0 is never used, so first is raised to at least 1; {1, 0} makes every first..last loop
// run zero times, as does a station whose lastStop lies below firstStop.
StopRange StationStops(int station) {
    const StationRecord* s = StationAt(station);
    if (s == nullptr || timetable == nullptr) return {1, 0};
    const int first = s->firstStop < 1 ? 1 : s->firstStop;
    const int last = s->lastStop > kStopCapacity - 1 ? kStopCapacity - 1 : s->lastStop;
    return {first, last};
}

int TodayDate() { return gD.month * 100 + gD.dayOfMonth; }

// The date before today; the day before the 1st is the 31st of the month before.
int YesterdayDate() {
    // E.g. March 1 gives 231, above every February date, so validity range checks still order it
    // after them.
    if (gD.dayOfMonth <= 1) return (gD.month - 1) * 100 + 31;
    return gD.month * 100 + gD.dayOfMonth - 1;
}

bool IsSeptemberHoliday() { return gD.month == 9 && (gD.dayOfMonth == 15 || gD.dayOfMonth == 23); }

bool IsCityStop(int station) { return station >= 1001 && station <= 1060; }

// A number outside the train table reads as an empty name, so two such numbers count as the same
// train.
bool SameTrainName(int trainA, int trainB) {
    const TrainRecord* a = TrainAt(trainA);
    const TrainRecord* b = TrainAt(trainB);
    const TableText nameA = a != nullptr ? CopyTableText(a->name, sizeof a->name) : CopyTableText("", 1);
    const TableText nameB = b != nullptr ? CopyTableText(b->name, sizeof b->name) : CopyTableText("", 1);
    return std::strcmp(nameA.s, nameB.s) == 0;
}

// The first row whose departure lies after now: by the time of day first, then by
// the raw minute (a departure after midnight); departureCount when every train left.
int CursorAfterNow() {
    // E.g. now 600 with departures 590, 620, 1500 gives row 1; now 1430 with departures 1400, 1445
    // finds nothing in the first pass (1445 % 1440 = 5) and row 1 in the second.
    const int now = gD.minuteOfDay;
    for (int i = 0; i < departureCount; ++i) {
        if (departureList.departure[i] % 1440 > now) return i;
    }
    for (int i = 0; i < departureCount; ++i) {
        if (departureList.departure[i] > now) return i;
    }
    return departureCount;
}

// Applies only to segments 493 and 499 and train numbers 9200..9299; by the parity of DayNumber,
// odd days drop the stop at 936 or 937 and even days the one at 945.
bool DroppedByAlternateDay(const StopRecord& r, int station) {
    if (r.segment != 493 && r.segment != 499) return false;
    if (r.trainNumber / 100 != 92) return false;
    const bool odd = DayNumber(gD.month, gD.dayOfMonth) % 2 != 0;
    if (odd) return station == 936 || station == 937;
    return station == 945;
}

// Has no bound check of its own; FindDepartures opens a row only while departureCount is below
// kDepartureRows. Unused train entries are -1.
void OpenRow(int stopIndex, const StopRecord& r) {
    const int row = departureCount++;
    departureList.stop[row] = static_cast<short>(stopIndex);
    departureList.trainCount[row] = 1;
    departureList.segment[row] = r.segment;
    departureList.nextStation[row] = r.nextStation;
    departureList.departure[row] = r.departureMinute;
    departureList.arrival[row] = r.arrivalMinute;
    departureList.destination[row] = r.destination;
    departureList.trains[row][0] = r.trainRecord;
    for (int k = 1; k < kTrainsPerDeparture; ++k) departureList.trains[row][k] = -1;
    departureList.special[row] = r.trainId == kServiceViaHamatonbetsu ? kServiceViaHamatonbetsu : 0;
    departureList.trainClass[row] = r.trainClass;
    departureList.key[row] = r.trainNumber;
}

// Adds the record to the first row of the same key and destination. Returns false
// when there is no such row (the record then opens a row of its own).
bool MergeIntoRow(const StopRecord& r) {
    // Only the first row with the same key and destination is tried; duplicate, added or row full,
    // true comes back, so the record never opens a second row.
    for (int row = 0; row < departureCount; ++row) {
        if (departureList.key[row] != r.trainNumber || departureList.destination[row] != r.destination)
            continue;
        const int count = departureList.trainCount[row];
        for (int k = 0; k < count && k < kTrainsPerDeparture; ++k) {
            if (SameTrainName(departureList.trains[row][k], r.trainRecord)) return true; // the same train
        }
        // A row holds four trains; further ones are left out.
        if (count >= 1 && count < kTrainsPerDeparture) {
            departureList.trains[row][count] = r.trainRecord;
            departureList.trainCount[row] = static_cast<short>(count + 1);
        }
        return true;
    }
    return false;
}

} // namespace

void ClearDepartureList() {
    departureCount = 0;
    departuresSkipped = 0;
    departureCursor = 0;
    cursorMoved = 0;
    departureHover = -1;
    queryDate = queryHour = queryStation = queryDirection = queryVia = querySegment = -1;
}

const StopRecord* StopAt(int index) {
    if (timetable == nullptr || index < 1 || index >= kStopCapacity) return nullptr;
    return &timetable[index];
}

// Rule -2: no run on weekday 0 or 6 or the two September dates; -3: runs only on them; any other
// value below 1 runs daily; a positive value starts a date range. A departure at minute 1440 or
// later tests yesterday: a 701..831 stop at 1450 on September 1 tests 831 and runs.
bool StopRunsToday(const StopRecord& stop) {
    const int rule = stop.firstValidDate;
    if (rule == -2 && (gD.weekday == 0 || gD.weekday == 6 || IsSeptemberHoliday())) return false;
    if (rule == -3 && !(gD.weekday == 0 || gD.weekday == 6 || IsSeptemberHoliday())) return false;
    if (rule < 1) return true;
    const int date = stop.departureMinute >= 1440 ? YesterdayDate() : TodayDate();
    return date >= rule && date <= stop.lastValidDate;
}

// Returns the cursor row from CursorAfterNow, 0 for an empty list.
int FindDepartures(int stationArg, int directionArg, int viaArg, int segmentArg) {
    const short station = static_cast<short>(stationArg);
    const short direction = static_cast<short>(directionArg);
    const short via = static_cast<short>(viaArg);
    const short segment = static_cast<short>(segmentArg);
    const bool city = IsCityStop(station);
    const int hour = gD.minuteOfDay / 60;
    // E.g. at 02:30 firstHour is 5, so a city departure at minute 1530 (hour 25, 1 after % 24) is
    // skipped.
    const int firstHour = hour < 5 ? 5 : hour;

    // City stops also need the same hour, since their hour window and limit depend on it.
    if (queryDate == TodayDate() && queryStation == station && queryDirection == direction &&
        queryVia == via && querySegment == segment && (!city || queryHour == hour)) {
        if (departureCount == 0) return 0;
        if (cursorMoved != 0) return departureCount;
        departureCursor = CursorAfterNow();
        return departureCursor;
    }

    departureCount = 0;
    departuresSkipped = 0;
    cursorMoved = 0;
    int candidates = 0;
    // Records come from the current station's range but must still carry the requested station
    // number.
    const StopRange range = StationStops(gD.currentStation);
    for (int i = range.first; i <= range.last; ++i) {
        const StopRecord& r = timetable[i];
        if (r.station != station || r.nextStation != direction || r.segment != segment) continue;
        if (via >= 1 && r.farStation != via) continue;
        if (!StopRunsToday(r)) continue;
        if (r.arrivalMinute == -2) continue;
        if (r.departureMinute == -3 || r.departureMinute == -5) continue;
        if (city && (r.departureMinute / 60) % 24 < firstHour) continue;
        // The limit counts records that passed the filters above; records dropped later by the
        // alternate-day or merge checks still use it up.
        if (city) {
            if (candidates >= kCityDepartureLimit) {
                ++departuresSkipped;
                continue;
            }
            ++candidates;
        }
        if (DroppedByAlternateDay(r, station)) continue;
        // Records with trainId 0 or kServiceViaHamatonbetsu never merge and always try to open a
        // row of their own.
        if (r.trainId != 0 && r.trainId != kServiceViaHamatonbetsu && MergeIntoRow(r)) continue;
        if (departureCount < kDepartureRows) OpenRow(i, r); // the list keeps its first 100 rows
    }

    queryDate = TodayDate();
    queryHour = hour;
    queryStation = station;
    queryDirection = direction;
    queryVia = via;
    querySegment = segment;
    departureCursor = departureCount;
    if (departureCount == 0) return 0;
    departureCursor = CursorAfterNow();
    return departureCursor;
}

// E.g. a departure at 600 on a class-3 segment gives 590; with arrival code -3 on another segment,
// 598.
int BoardingMinuteOf(const StopRecord& b) {
    const int segmentClass = ClassifySegment(b.segment);
    if (segmentClass == 1 || segmentClass == 2) return b.departureMinute - 20;
    if (segmentClass == 3) return b.departureMinute - 10;
    if (b.arrivalMinute == -1) return b.departureMinute - 5;
    if (b.arrivalMinute == -3) return b.departureMinute - 2;
    return b.arrivalMinute;
}

// Clears the follow-on fields first, so a failed call leaves them empty. The next stop is the
// record at nextStation whose arrivingKey equals this trainNumber with the same destination;
// returns its index, or -1.
int LoadCurrentTrainStops(int stopArg) {
    for (int k = 0; k < 6; ++k) {
        gD.followingStops[k] = 0;
        gD.followingTrains[k] = -1;
    }
    gD.trainNextStation = 0;
    gD.plannedSegment = 0;
    const StopRecord* from = StopAt(static_cast<short>(stopArg));
    if (from == nullptr) return -1;

    const short next = from->nextStation;
    const short key = from->trainNumber;
    const short dest = from->destination;
    const short id = static_cast<short>(from->trainId & 0xFFFF);
    const StopRange range = StationStops(next);

    int found = -1;
    for (int i = range.first; i <= range.last && found < 0; ++i) {
        const StopRecord& r = timetable[i];
        if (r.station != next || r.arrivingKey != key || r.destination != dest) continue;
        // For this service a record must carry the same id or 0, and at 459 the id decides which
        // nextStation is accepted.
        if (key == kServiceViaHamatonbetsu) {
            if (r.trainId != id && r.trainId != 0) continue;
            if (next == 459 && id == kServiceViaHamatonbetsu && r.nextStation != 568) continue;
            if (next == 459 && id == -1 && r.nextStation != 464) continue;
        }
        found = i;
    }

    if (found >= 0) {
        const StopRecord empty = {};
        // Segment and times come from the stop in boardingWait (an empty record when out of
        // range), not from the record found.
        const StopRecord* boarded = StopAt(gD.boardingWait);
        const StopRecord& b = boarded != nullptr ? *boarded : empty;
        gD.followingStops[0] = static_cast<s16>(found);
        gD.followingTrains[0] = timetable[found].trainRecord;
        gD.plannedSegment = b.segment;
        gD.trainDepartureMinute = b.departureMinute;
        gD.trainDepartingKey = b.trainNumber;
        gD.trainNextStation = next;
        gD.plannedDeparture = static_cast<s16>(BoardingMinuteOf(b));
        const int segmentClass = ClassifySegment(b.segment);
        gD.trainArrivesHere = segmentClass == 1 || segmentClass == 2 || segmentClass == 3 || b.arrivalMinute == -1 ? 0 : 1;
    }

    // Both lists fill entries 1..5; the stop list skips the same destination except for this
    // service, while the train list takes every record under the key.
    if (id != 0) {
        // The other parts of a dividing train, then every train under the same key;
        // the lists keep the first five that fit.
        int n = 1;
        for (int i = range.first; i <= range.last && n < 6; ++i) {
            const StopRecord& r = timetable[i];
            if (i == found || r.station != next || r.arrivingKey != key) continue;
            if (r.destination == dest && key != kServiceViaHamatonbetsu) continue;
            if (!StopRunsToday(r)) continue;
            gD.followingStops[n++] = static_cast<s16>(i);
        }
        n = 1;
        for (int i = range.first; i <= range.last && n < 6; ++i) {
            const StopRecord& r = timetable[i];
            if (i == found || r.station != next || r.arrivingKey != key) continue;
            if (!StopRunsToday(r)) continue;
            gD.followingTrains[n++] = r.trainRecord;
        }
    }
    return found;
}
