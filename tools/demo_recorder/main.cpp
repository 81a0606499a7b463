// Records a demo journey: runs the program's own start-up, title menu (a new journey
// with the plan's goal), journey set-up and main loop headless on the demo data and
// asset pack, in a scratch folder of its own, and plays a journey plan through the
// journey screen's pressed-button path, one command at a time and only once the game
// takes it. The operation log that run writes is a replay input of the journey.
//
//   demo_recorder <play folder> <plan> <output file> [--trace]
//
// <play folder> holds the demo master data file and the asset archives (build/play);
// <plan> is a journey plan (plan.h); the operation log is copied to <output file>.
// --trace prints the state once a game minute and every press, and keeps the run's
// scratch folder (with the program log) for a look afterwards.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../common/scratch_folder.h"
#include "data/game_state.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "kit/kit_window.h"
#include "plan.h"
#include "player.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {

// The program's own start-up up to the journey's first frame, headless and without
// drawing (nobody looks; the screen still lays out its buttons): the title menu starts
// a new journey with the plan's goal, every line or every municipality by passing
// through. False when the program ends instead.
bool StartJourney(int argc, char** argv, bool linesGoal) {
    const StartChoices choices = {StartHeadless, kKitDrawNull,
                                  linesGoal ? GoalChoiceEveryLine : GoalChoicePassThrough,
                                  AutoplayNew, 0, nullptr};
    int exitCode = 0;
    return StartProgram(argc, argv, &choices, &exitCode) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: demo_recorder <play folder> <plan> <output file> [--trace]\n");
        return 2;
    }
    const bool trace = argc > 4 && std::strcmp(argv[4], "--trace") == 0;
    const fs::path play = fs::absolute(argv[1]);
    const fs::path output = fs::absolute(argv[3]);
    Plan plan;
    if (!ReadPlan(argv[2], &plan)) return 1;
    const fs::path scratch = EnterScratchFolder("/tmp/demo_recorder.XXXXXX");
    if (scratch.empty()) return 1;

    int status = 0;
    if (!LinkPlayFolder(play)) {
        std::fprintf(stderr, "demo_recorder: %s holds no demo data and asset pack\n", play.c_str());
        status = 1;
    } else if (!StartJourney(argc, argv, plan.linesGoal)) {
        std::fprintf(stderr, "demo_recorder: the program did not start a journey (see %s/Tk951MunX.log)\n",
                     scratch.c_str());
        status = 1;
    } else {
        const PlayResult result = PlayJourneyPlan(plan, trace);
        if (result.failed) {
            std::fprintf(stderr, "demo_recorder: %s\n", result.failure.c_str());
            status = 1;
        }
        const bool ended = RunPhase == GoalReached || RunPhase == Failed;
        std::fprintf(stderr, "demo_recorder: %d of %zu steps; trip day %d %02d:%02d at %d; %s\n", result.stepsDone,
                     plan.steps.size(), gD.tripDay, gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.currentStation,
                     RunPhase == GoalReached ? "the goal was reached"
                     : RunPhase == Failed    ? "the journey failed"
                                             : "the journey goes on");
        if (!ended) {
            RunPhase = QuitRequested;
            WriteSettings();
        }
        ShutDown();  // a finished journey shows its ending, which leaves at once headless
        std::error_code error;
        fs::copy_file("Tk951MunO.log", output, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "demo_recorder: cannot write %s\n", output.c_str());
            status = 1;
        }
    }
    CloseTimetableLock();
    std::error_code ignored;
    fs::current_path("/", ignored);
    if (status == 0 && !trace) {
        fs::remove_all(scratch, ignored);
    } else {
        std::fprintf(stderr, "demo_recorder: the run's folder (program log Tk951MunX.log) is %s\n", scratch.c_str());
    }
    return status;
}
