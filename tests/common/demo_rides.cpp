/*
 * Loads the demo master data and rides its trains through the ride rules for tests.
 * LoadDemoMasterData copies the given file under a fixed name, loads it, then appends the
 * timetable extension and adds the extra segments. DepartureStop finds a timetable record by a
 * linear search. RideTrain boards at that record, runs StartRide leg by leg with the clock set to
 * each arrival, and calls Alight at the destination. All of this state lives in gD, and a ride
 * leaves gD inside the gates with no train.
 */
#include "common/demo_rides.h"

#include <cstdio>
#include <filesystem>

#include "data/game_state.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "rules/gates.h"
#include "rules/money.h"
#include "rules/rides.h"
#include "rules/tickets.h"
#include "rules/timetable.h"

namespace {

// The name the file is copied under before LoadMasterData runs. The copy is removed whether or not
// the load succeeds.
constexpr char kDataFile[] = "Tk951MunB.bin";

// Index 0 and any index at or past timetableCount give nullptr. So a 0 from DepartureStop, or an
// empty following stop, makes a ride fail.
const StopRecord* Record(int index) { return index > 0 && index < gD.timetableCount ? StopAt(index) : nullptr; }

// The ride class of a leg of the national railway: 1 limited express, 2 express,
// higher for the slower classes.
s16 RideClassOfStop(const StopRecord& stop) { return static_cast<s16>(NationalRideClass(stop.trainClass)); }

// A negative minute leaves the clock unchanged; a minute past one day wraps, e.g. 1500 becomes 60.
void SetClock(int minute) {
    if (minute >= 0) gD.minuteOfDay = static_cast<s16>(minute % 1440);
}

}  // namespace

int LoadDemoMasterData(const char* file) {
    if (stationTable == nullptr) AllocMasterTables();
    std::error_code error;
    std::filesystem::copy_file(file, kDataFile, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return -1;
    const int loaded = LoadMasterData();
    std::filesystem::remove(kDataFile, error);
    if (loaded != 0) return -1;
    if (AppendTimetableExtension() != 0) return -1;
    AddExtraSegments();
    return 0;
}

int DepartureStop(int station, int minute, int next, int trainClass) {
    for (int i = 1; i < gD.timetableCount; ++i) {
        const StopRecord* r = Record(i);
        if (r != nullptr && r->station == station && r->departureMinute == minute && r->nextStation == next &&
            r->trainClass == trainClass)
            return i;
    }
    return 0;
}

bool RideTrain(int stop, int destination, int seatClass) {
    const StopRecord* first = Record(stop);
    if (first == nullptr || first->station != gD.currentStation) return false;
    gD.boardingWait = static_cast<s16>(stop);
    if (LoadCurrentTrainStops(stop) < 0) return false;
    SetClock(first->departureMinute);
    if (gD.situation == OutsideGates) EnterGate();
    gD.situation = StoppedAtStation;
    gD.rideClass = RideClassOfStop(*first);
    gD.savedSeatClass = gD.chargeSeatClass;
    gD.chargeSeatClass = static_cast<s16>(seatClass);
    // Each pass rides one leg and then reloads the following stops from the stop reached. If the
    // destination is never reached, the loop ends with false when a record falls out of range.
    for (;;) {
        const StopRecord* from = Record(gD.boardingWait);
        const StopRecord* to = Record(gD.followingStops[0]);
        if (from == nullptr || to == nullptr) return false;
        gD.currentSegment = gD.plannedSegment;
        gD.moveOrigin = gD.currentStation;
        gD.nextStation = to->station;
        gD.currentTrainNumber = from->trainNumber;
        gD.currentTrain = from->trainRecord;
        gD.arrivalMinute = to->arrivalMinute;
        gD.nextStopMinute = to->departureMinute;
        gD.situation = RunningBetweenStations;
        StartRide(gD.currentStation, to->station, gD.currentSegment);
        gD.currentStation = to->station;
        SetClock(to->arrivalMinute >= 0 ? to->arrivalMinute : to->departureMinute);
        if (to->station == destination) break;
        gD.boardingWait = gD.followingStops[0];
        if (LoadCurrentTrainStops(gD.boardingWait) < 0) return false;
        gD.rideClass = RideClassOfStop(*to);
    }
    Alight();
    gD.situation = InsideGates;
    gD.rideClass = 0;
    gD.currentTrain = -1;
    gD.boardingWait = 0;
    for (s16& s : gD.followingStops) s = 0;
    return true;
}
