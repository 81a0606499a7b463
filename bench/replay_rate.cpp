// The replay rate: a recorded new journey replayed headless as the program runs it
// (start-up with the choices of a headless new journey, the main loop until the
// replay has ended, then the shutdown), in a run folder of its own.
// Counters:
// - startup_s: the start-up up to the first frame of the main loop (dynamic linking
//   not included: scripts/perf_figures.sh start measures the whole process);
// - loop_s: the main loop;
// - game_minutes: game time the main loop went through;
// - minutes_per_s = game_minutes / loop_s. Goal in null drawing: at least 2000.
// The label names the drawing mode and a hash of the journey record at the end (the
// same for a replay in either mode, before and after any change that keeps behaviour).
// The replay is data/demo/replay/Tk951MunI.log unless TK_REPLAY_LOG names another
// "<<(input)" log of a new journey (a relative path is read against the folder the
// benchmark was started from). The drawing mode is null unless TK_BENCH_DRAW=raster.
// The program's records are process-wide: one replay per process.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/game_state.h"
#include "kit/kit_window.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "run_folder.h"

namespace fs = std::filesystem;

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

long GameMinute() { return static_cast<long>(gD.tripDay) * 1440 + gD.minuteOfDay; }

// FNV-1a of the journey record but its first start (a wall-clock time): the same
// replay must end in the same record, whatever the drawing mode and however fast it ran.
std::uint64_t RecordHash() {
    static GameState copy;
    copy = gD;
    copy.firstStartTime = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&copy);
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < sizeof gD; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The replay: TK_REPLAY_LOG, a path read against the folder the benchmark was started
// from, made absolute before the run folder is entered; else the demo's own.
fs::path ReplayLog() {
    const char* log = std::getenv("TK_REPLAY_LOG");
    if (log == nullptr || log[0] == '\0') return fs::path(TK_SOURCE_DIR) / "data/demo/replay/Tk951MunI.log";
    std::error_code ignored;
    const fs::path absolute = fs::absolute(log, ignored);
    return absolute.empty() ? fs::path(log) : absolute;
}

// A run folder of its own: the demo master data, the built fonts and archives, the
// replay and an options file that turns the replay on. Empty, or what went wrong.
std::string MakeRunFolder(fs::path* folderOut) {
    const fs::path replay = ReplayLog();
    std::error_code error;
    if (!fs::is_regular_file(replay, error) || !std::ifstream(replay, std::ios::binary)) {
        return "the replay log " + replay.string() + " cannot be read";
    }
    *folderOut = EnterRunFolder("/tmp/tk_bench_replayXXXXXX");
    if (folderOut->empty()) return "the run folder could not be made";
    if (!fs::copy_file(replay, "Tk951MunI.log", error)) {
        return "the replay log " + replay.string() + " could not be copied into the run folder (" + error.message() +
               ")";
    }
    std::ofstream("Tk951MunD.cnf") << "modeAR=1\n";
    if (!fs::exists("Tk951MunB.bin")) return "the run folder has no master data (" TK_PLAY_DIR "/Tk951MunB.bin)";
    return {};
}

void BM_Replay(benchmark::State& state) {
    static bool used = false;
    if (used) {
        state.SkipWithError("one replay per process");
        return;
    }
    used = true;
    const char* draw = std::getenv("TK_BENCH_DRAW");
    const bool raster = draw != nullptr && std::strcmp(draw, "raster") == 0;
    // Headless, drawing or not, a new journey: the replay skips the title menu.
    const StartChoices choices = {StartHeadless, raster ? kKitDrawRaster : kKitDrawNull, kGoalChoiceFromSettings,
                                  AutoplayNew, 0, nullptr};
    const fs::path home = fs::current_path();
    fs::path folder;
    const std::string failure = MakeRunFolder(&folder);
    if (!failure.empty()) {
        std::fprintf(stderr, "bench_replay_rate: %s\n", failure.c_str());
        state.SkipWithError(failure.c_str());
        if (!folder.empty()) {
            std::error_code ignored;
            fs::current_path(home, ignored);
            fs::remove_all(folder, ignored);
        }
        return;
    }
    double startup = 0.0;
    double loop = 0.0;
    long minutes = 0;
    for (auto _ : state) {
        char name[] = "tk951mun";
        char* argv[] = {name, nullptr};
        int exitCode = 0;
        const double t0 = Now();
        const int started = StartProgram(1, argv, &choices, &exitCode);
        const double t1 = Now();
        if (started == 0) {
            CloseTimetableLock();
            state.SkipWithError("the journey did not start");
            break;
        }
        const long first = GameMinute();
        MainLoop();
        const double t2 = Now();
        minutes = GameMinute() - first;
        char label[64];
        std::snprintf(label, sizeof label, "%s, journey record %016llx", raster ? "raster" : "null",
                      static_cast<unsigned long long>(RecordHash()));
        state.SetLabel(label);
        ShutDown();
        CloseTimetableLock();
        startup = t1 - t0;
        loop = t2 - t1;
        state.SetIterationTime(loop);
    }
    state.counters["startup_s"] = startup;
    state.counters["loop_s"] = loop;
    state.counters["game_minutes"] = static_cast<double>(minutes);
    state.counters["minutes_per_s"] = loop > 0.0 ? static_cast<double>(minutes) / loop : 0.0;
    std::error_code ignored;
    fs::current_path(home, ignored);
    fs::remove_all(folder, ignored);
}

BENCHMARK(BM_Replay)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
