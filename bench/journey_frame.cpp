// The whole journey-screen frame as the main loop draws it: the background, the map
// picture and DrawJourneyScreen (the flip shows nothing headless). Two moments:
// - Demo: the demo journey set up as the program sets it up and replayed (without
//   drawing) until the player has ridden a while, then the on-board sales dialog
//   opened;
// - Full: the same with the tables filled to capacity (1100 places, 700 segments,
//   every place visited and marked, every segment ridden, a full ticker).
// Each in the raster and the null drawing mode; full tables once more with every place
// moved a pixel each frame (64 places in turn), so that no map line is drawn as in an
// earlier frame and the kit computes each one's coverage anew. Counters: frame_ms (the time of one
// frame), memcpy_ms (one memcpy of a 1920 x 1024 x 4 frame, measured in the same run)
// and ratio_to_memcpy = frame_ms / memcpy_ms (how many frame copies one frame costs).
// Goals in raster mode: frame_ms at most 4 on the demo moment and at most 8 on full
// tables. The first frames of a moment fill the kit's caches (pictures, glyphs, map
// lines) and take up to seconds: each benchmark warms up before its first repetition,
// so that no repetition holds them.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_window.h"
#include "rules/money.h"
#include "screen/journey_screen.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "run_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFrameBytes = 1920u * 1024u * 4u;

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Seconds of one memcpy of a whole frame (best of several rounds).
double MemcpySeconds() {
    static double best = 0.0;
    if (best > 0.0) return best;
    std::vector<std::uint8_t> a(kFrameBytes, 1), b(kFrameBytes, 2);
    best = 1e9;
    for (int round = 0; round < 7; ++round) {
        const double start = Now();
        for (int i = 0; i < 10; ++i) {
            std::memcpy(b.data(), a.data(), kFrameBytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, (Now() - start) / 10);
    }
    return best;
}

// The run folder and where the benchmark was started from.
fs::path runFolder;
fs::path home;

// A run folder of its own: the demo master data, the built fonts and archives, the
// replay and an options file that turns the replay on.
bool MakeRunFolder() {
    home = fs::current_path();
    runFolder = EnterRunFolder("/tmp/tk_bench_frameXXXXXX");
    if (runFolder.empty()) return false;
    std::error_code ignored;
    fs::copy_file(fs::path(TK_SOURCE_DIR) / "data/demo/replay/Tk951MunI.log", "Tk951MunI.log", ignored);
    std::ofstream("Tk951MunD.cnf") << "modeAR=1\n";
    return fs::exists("Tk951MunB.bin") && fs::exists("Tk951MunI.log");
}

// Whether the program's start-up ran (the run then ends with the kit and the timetable
// lock) and whether it set up the journey.
bool programStarted = false;
bool journeyStarted = false;

// The start-up of a replayed new journey, as the program runs it, headless and with no
// drawing.
bool StartDemoJourney() {
    char name[] = "tk951mun";
    char* argv[] = {name, nullptr};
    const StartChoices choices = {StartHeadless, kKitDrawNull, kGoalChoiceFromSettings, AutoplayNew, 0, nullptr};
    int exitCode = 0;
    programStarted = true;
    journeyStarted = StartProgram(1, argv, &choices, &exitCode) != 0;
    return journeyStarted;
}

// The end of the run the start-up began, as every caller of StartProgram ends it: the
// kit (a journey that never reached its ending leaves without the shutdown's screens)
// and the timetable lock; then the run folder goes.
void EndDemoJourney() {
    if (journeyStarted) EndKit();
    if (programStarted) CloseTimetableLock();
    journeyStarted = programStarted = false;
    if (runFolder.empty()) return;
    std::error_code ignored;
    fs::current_path(home, ignored);
    fs::remove_all(runFolder, ignored);
    runFolder.clear();
}

// Replays until the player has been on board for a while, then opens the on-board
// sales dialog.
bool ReachBusyMoment() {
    int onBoardMinutes = 0;
    int lastMinute = -1;
    for (int frame = 0; frame < 200000 && onBoardMinutes < 10; ++frame) {
        if (RunMainLoopFrame() == 0) return false;
        if (IsOnBoard(gD.situation) && gD.minuteOfDay != lastMinute) ++onBoardMinutes;
        lastMinute = gD.minuteOfDay;
    }
    if (!IsOnBoard(gD.situation)) return false;
    gD.openDialog = OnBoardSalesDialog;
    return true;
}

bool demoReady = false;

bool DemoMoment() {
    static bool tried = false;
    if (tried) return demoReady;
    tried = true;
    demoReady = MakeRunFolder() && StartDemoJourney() && ReachBusyMoment();
    if (!demoReady) std::fprintf(stderr, "journey_frame: the demo moment could not be reached\n");
    return demoReady;
}

void CopyText(char* field, std::size_t size, const char* text) {
    std::snprintf(field, size, "%s", text);
}

// The demo moment with every table the frame walks filled to capacity.
bool FullTables() {
    static bool done = false;
    if (!DemoMoment()) return false;
    if (done) return true;
    done = true;
    for (int p = 1; p < kStationCapacity; ++p) {
        StationRecord& s = stationTable[p];
        if (s.number != p) {
            s.number = static_cast<std::int16_t>(p);
            CopyText(s.name, sizeof s.name, "ダミー駅");
        }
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
        if (s.number != n) {
            s.number = static_cast<std::int16_t>(n);
            s.fromStation = static_cast<std::int16_t>(1 + n % 810);
            s.toStation = static_cast<std::int16_t>(2 + n % 810);
            s.line = 1;
        }
        gD.segmentProgress[n] = static_cast<s16>(1 + n % 13);
    }
    for (int i = 0; i < kTickerLines; ++i) {
        CopyText(gD.ticker.texts[i], sizeof gD.ticker.texts[i],
                 "12:34 函館本線の普通列車で札幌駅を発車しました　次は苗穂に停まります");
        gD.ticker.colors[i] = MakeColor(5, 145, 47);
    }
    return true;
}

// Moves every place of the full tables to its column plus shift.
void ShiftPlaces(int shift) {
    for (int p = 1; p < kStationCapacity; ++p) {
        stationTable[p].mapX = static_cast<std::int16_t>(20 + (p * 37) % 960 + shift);
    }
}

void RunFrames(benchmark::State& state, bool (*moment)(), int drawMode, bool movePlaces = false) {
    if (!moment()) {
        state.SkipWithError("the moment could not be reached");
        return;
    }
    KitSetDrawMode(drawMode);
    const double copy = MemcpySeconds();
    const double start = Now();
    int frame = 0;
    for (auto _ : state) {
        if (movePlaces) ShiftPlaces(++frame % 64);
        DrawFrameBackground();
        DrawMapAndCrossFade();
        RefreshMoneyLeft();
        DrawJourneyScreen();
        KitFlip();
        FrameCommand = -1;
        benchmark::ClobberMemory();
    }
    const double each = (Now() - start) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["frame_ms"] = each * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["ratio_to_memcpy"] = each / copy;
    KitSetDrawMode(kKitDrawNull);
    if (movePlaces) ShiftPlaces(0);
}

void BM_DemoFrameRaster(benchmark::State& state) { RunFrames(state, DemoMoment, kKitDrawRaster); }
void BM_DemoFrameNull(benchmark::State& state) { RunFrames(state, DemoMoment, kKitDrawNull); }
void BM_FullTablesFrameRaster(benchmark::State& state) { RunFrames(state, FullTables, kKitDrawRaster); }
void BM_FullTablesFrameNull(benchmark::State& state) { RunFrames(state, FullTables, kKitDrawNull); }
void BM_FullTablesNewLinesFrameRaster(benchmark::State& state) {
    RunFrames(state, FullTables, kKitDrawRaster, true);
}

// Every frame benchmark: a warm-up of frames that are run and not measured, until one
// round of them has taken kWarmUpSeconds (well past the cold frames), then five
// repetitions.
constexpr double kWarmUpSeconds = 2.0;
void FrameRuns(benchmark::internal::Benchmark* b) { b->MinWarmUpTime(kWarmUpSeconds)->Repetitions(5); }

BENCHMARK(BM_DemoFrameRaster)->Unit(benchmark::kMillisecond)->Apply(FrameRuns);
BENCHMARK(BM_DemoFrameNull)->Unit(benchmark::kMicrosecond)->Apply(FrameRuns);
BENCHMARK(BM_FullTablesFrameRaster)->Unit(benchmark::kMillisecond)->Apply(FrameRuns);
BENCHMARK(BM_FullTablesFrameNull)->Unit(benchmark::kMicrosecond)->Apply(FrameRuns);
BENCHMARK(BM_FullTablesNewLinesFrameRaster)->Unit(benchmark::kMillisecond)->Apply(FrameRuns);

}  // namespace

// The benchmarks, then the end of the run they drew.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndDemoJourney();
    return 0;
}
