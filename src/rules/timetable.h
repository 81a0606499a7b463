// Timetable queries: the departures from a station toward one direction for the
// timetable dialog, and the stops of the boarded train at the next station. Both
// keep to the operating-day rule of a stop, which the boarding step and the
// train-name list use as well.
#pragma once

#include "data/master_tables.h"

constexpr int kDepartureRows = 100;
constexpr int kTrainsPerDeparture = 4;
constexpr int kCityDepartureLimit = 36;
constexpr int kServiceViaHamatonbetsu = 10337; // train id and key of the service shown with its route

// The answer of FindDepartures: up to 100 rows, each row the same index into the
// parallel lists. Process-wide, not saved.
struct DepartureList {
    short stop[kDepartureRows];         // StopRecord of the row's first train
    short trainCount[kDepartureRows];   // trains merged into the row, 1..4
    short segment[kDepartureRows];
    short nextStation[kDepartureRows];
    short departure[kDepartureRows];    // minute of the day, 1440 and more after midnight
    short arrival[kDepartureRows];
    short destination[kDepartureRows];
    short trains[kDepartureRows][kTrainsPerDeparture]; // TrainRecord of each merged train
    short special[kDepartureRows];      // 10337 for the service of that id, else 0
    short trainClass[kDepartureRows];
    short key[kDepartureRows];          // departing key (train number)
};
extern DepartureList departureList;

extern int departureCount;     // rows in use
extern int departuresSkipped;  // rows left out at a city stop beyond the first 36
extern int departureCursor;    // the row the timetable dialog highlights
extern int cursorMoved;        // 1 once the player moved the cursor; cleared by a new query
extern int departureHover;     // row under the mouse, -1 none (written by the dialog)

// The query of the cached answer.
extern int queryDate;          // MMDD
extern int queryHour;
extern int queryStation;
extern int queryDirection;
extern int queryVia;
extern int querySegment;

// Forgets the cached answer, so that the next FindDepartures rebuilds the list.
void ClearDepartureList();

// The StopRecord at `index`, nullptr outside the timetable's records 1..capacity-1.
const StopRecord* StopAt(int index);

// Whether the stop runs today: -2 ordinary weekdays only, -3 Saturdays, Sundays and
// the September holidays only, below 1 every day, else today's date (yesterday's for
// a departure after midnight) within firstValidDate..lastValidDate.
bool StopRunsToday(const StopRecord& stop);

// Fills departureList with today's departures from `station` toward `direction`
// (its next station) on `segment`, through `via` when via is 1 or more. Returns the
// row of the first departure after now, departureCount when all have left (0 for an
// empty list); a cached answer with a moved cursor returns departureCount.
int FindDepartures(int station, int direction, int via, int segment);

// The minute from which the traveller boards the departure of stop b: 20 minutes
// ahead on a ship, 10 for an aircraft, 5 at a train's first station, 2 at a stop
// marked -3, otherwise at the train's arrival.
int BoardingMinuteOf(const StopRecord& b);

// Follows the train of StopRecord `stop` (the caller has stored it in boardingWait)
// to its stop at the next station and sets the ride words of gD. Returns that stop's
// index, -1 when there is none.
int LoadCurrentTrainStops(int stop);
