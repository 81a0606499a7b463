// Time of the map and status sections of the journey screen per frame over full
// tables (700 segments, 1100 places, every place visited and marked), as a share of
// one 60 Hz frame (16.7 ms): the counter frame_share. In the null drawing mode it is
// the cost of the table walks and the recount; goal: below 0.05. The raster mode
// adds the drawing of every line, circle and text; BM_KitCircles gives, in the same
// run, the kit's own time for 4000 filled circles of radius 3 (about as many shapes
// as the full map draws).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_window.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void ReportFrameShare(benchmark::State& state, double seconds) {
    const double perFrame = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    state.counters["frame_share"] = perFrame / kFrameSeconds;
}

void StartKit(int drawMode) {
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = drawMode;
    KitStart(&config);
}

void FillWorld() {
    if (stationTable == nullptr) AllocMasterTables();
    InitGameState(&gD);
    GoalType = AllMunicipalities;
    gD.mapView = RegionMap;
    gD.lineGoalMode = LineGoalRemainderTwo;
    gD.framesPerMinute = 10;
    for (int p = 1; p <= 1100; ++p) {
        StationRecord& s = stationTable[p];
        s.number = static_cast<std::int16_t>(p);
        s.mapX = static_cast<std::int16_t>(20 + (p * 37) % 960);
        s.mapY = static_cast<std::int16_t>(20 + (p * 53) % 890);
        gD.visited[p] = 1;
        gD.gotOff[p] = static_cast<s16>(p % 3 == 0 ? 11 : 0);
        gD.stamped[p] = static_cast<s16>(p % 5 == 0);
        gD.photographed[p] = static_cast<s16>(p % 7 == 0);
        gD.admissionTicket[p] = static_cast<s16>(p % 4 == 0);
    }
    for (int n = 1; n < kSegmentCapacity; ++n) {
        SegmentRecord& s = segmentTable[n];
        s.number = static_cast<std::int16_t>(n);
        s.fromStation = static_cast<std::int16_t>(1 + n % 810);
        s.toStation = static_cast<std::int16_t>(2 + n % 810);  // the next place, a short way off
        s.line = 1;
        gD.segmentProgress[n] = static_cast<s16>(n % 13);
    }
    for (int i = 0; i < 10; ++i) stationTable[100].neighbourSegments[i] = static_cast<std::int16_t>(i + 1);
    hoveredStation = 100;
}

void RunSections(benchmark::State& state, int drawMode) {
    StartKit(drawMode);
    FillWorld();
    const double start = Now();
    for (auto _ : state) {
        DrawRegionMap();
        DrawTickerGoalBadgesAndMunicipalityPanel();
        RecountJourneyTotals();
        DrawStatisticsColumn();
        DrawDateClockWeatherMoneyAndEndCondition();
        DrawGaugesAndPhoto();
        DrawPlayerArrow();
        DrawStationBalloon();
        benchmark::ClobberMemory();
    }
    ReportFrameShare(state, Now() - start);
    KitEnd();
}

void BM_KitCircles(benchmark::State& state) {
    StartKit(kKitDrawRaster);
    const double start = Now();
    for (auto _ : state) {
        for (int i = 0; i < 4000; ++i) {
            KitDrawCircle(20 + i % 960, 20 + (i * 7) % 890, 3, static_cast<std::uint32_t>(MakeColor(i, 128, 64)), 1);
        }
    }
    ReportFrameShare(state, Now() - start);
    KitEnd();
}

void BM_MapStatusNullDrawing(benchmark::State& state) { RunSections(state, kKitDrawNull); }
void BM_MapStatusRaster(benchmark::State& state) { RunSections(state, kKitDrawRaster); }

BENCHMARK(BM_MapStatusNullDrawing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapStatusRaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitCircles)->Unit(benchmark::kMillisecond);

}  // namespace
