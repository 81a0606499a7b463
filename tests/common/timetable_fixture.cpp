/*
 * Builds a small timetable for tests, one stop at a time. ClearTimetable zeroes the stop records
 * and every station's stop range, and restarts numbering at record 1. Each AddStop then writes the
 * next record and extends its station's range, so a station's stops must be added one after
 * another.
 */
#include "common/timetable_fixture.h"

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "rules/timetable.h"

namespace {

// Record 0 stays the timetable header, so the first stop written is record 1.
int nextStop = 1;
int lastStop = 0;

} // namespace

void ClearTimetable() {
    if (timetable != nullptr) std::memset(static_cast<void*>(timetable), 0, sizeof(StopRecord) * kStopCapacity);
    if (stationTable != nullptr) {
        for (int i = 0; i < kStationCapacity; ++i) {
            stationTable[i].firstStop = 0;
            stationTable[i].lastStop = 0;
        }
    }
    nextStop = 1;
    lastStop = 0;
    gD.timetableCount = 1;
    ClearDepartureList();
}

StopRecord& AddStop(int station, int key, int next, int segment, int departure, int trainRecord) {
    const int index = nextStop++;
    StopRecord& r = timetable[index];
    r = {};
    r.station = static_cast<std::int16_t>(station);
    r.trainNumber = static_cast<std::int16_t>(key);
    r.trainRecord = static_cast<std::int16_t>(trainRecord);
    r.nextStation = static_cast<std::int16_t>(next);
    r.arrivalMinute = -1;
    r.departureMinute = static_cast<std::int16_t>(departure);
    r.segment = static_cast<std::int16_t>(segment);
    r.destination = static_cast<std::int16_t>(next);
    StationRecord& s = stationTable[station];
    if (s.firstStop < 1) s.firstStop = static_cast<std::int16_t>(index);
    s.lastStop = static_cast<std::int16_t>(index);
    // The count includes the header record: after two stops it is 3.
    gD.timetableCount = nextStop;
    lastStop = index;
    return r;
}

int LastStopIndex() { return lastStop; }

TrainRecord& PutNamedTrain(int index, const char* name) {
    TrainRecord& t = trainTable[index];
    std::snprintf(t.name, sizeof t.name, "%s", name);
    return t;
}
