// The timetable dialog asks for its departure list every frame: a cached answer
// should cost far less than building the list.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/timetable.h"

namespace {

// Every stop built below belongs to this station. The segment is stored on each stop and passed to
// FindDepartures.
constexpr int kStation = 57;
constexpr int kDirection = 58;
constexpr int kSegment = 12;

// A busy station: 400 stops in four directions, trains named so that rows merge.
void BuildStation() {
    // The master tables are allocated only on the first call, so later calls reuse them. The stop
    // table is zeroed on every call, so each benchmark starts from the same 400 stops.
    if (stationTable == nullptr) AllocMasterTables();
    InitGameState(&gD);
    std::memset(static_cast<void*>(timetable), 0, sizeof(StopRecord) * kStopCapacity);
    for (int t = 1; t < 50; ++t) std::snprintf(trainTable[t].name, sizeof trainTable[t].name, "列車%d", t);
    StationRecord& s = stationTable[kStation];
    s.number = kStation;
    s.firstStop = 1;
    s.lastStop = 400;
    for (int i = 1; i <= 400; ++i) {
        StopRecord& r = timetable[i];
        r.station = kStation;
        // Only stops with i % 4 == 0 head to kDirection (i = 4 gives 58). The train number 100 + i
        // / 2 gives pairs of stops one number (i = 4 and 5 both give 102). Every fifth stop gets
        // first date -2, and the other multiples of 7 get 801.
        r.nextStation = static_cast<short>(kDirection + i % 4);
        r.segment = kSegment;
        r.trainNumber = static_cast<short>(100 + i / 2);
        r.trainRecord = static_cast<short>(i % 50);
        r.trainId = i % 3 == 0 ? 5 : 0;
        r.arrivalMinute = -1;
        r.departureMinute = static_cast<short>(300 + i * 3);
        r.destination = 70;
        r.firstValidDate = static_cast<short>(i % 5 == 0 ? -2 : (i % 7 == 0 ? 801 : 0));
        r.lastValidDate = 831;
    }
    gD.currentStation = kStation;
    gD.month = 8;
    gD.dayOfMonth = 10;
    gD.weekday = 3;
    gD.minuteOfDay = 900;
}

void BM_FindDeparturesRebuilt(benchmark::State& state) {
    BuildStation();
    for (auto _ : state) {
        // The list is cleared before each query, so every iteration times a full build.
        ClearDepartureList();
        benchmark::DoNotOptimize(FindDepartures(kStation, kDirection, 0, kSegment));
    }
}
BENCHMARK(BM_FindDeparturesRebuilt);

void BM_FindDeparturesCached(benchmark::State& state) {
    BuildStation();
    // One query before the loop fills the list. The timed loop then repeats the same arguments and
    // measures only the cached answer.
    ClearDepartureList();
    FindDepartures(kStation, kDirection, 0, kSegment);
    for (auto _ : state) benchmark::DoNotOptimize(FindDepartures(kStation, kDirection, 0, kSegment));
}
BENCHMARK(BM_FindDeparturesCached);

} // namespace
