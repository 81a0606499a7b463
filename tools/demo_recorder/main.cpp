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
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "assets/archive_layer.h"
#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "kit/kit_color.h"
#include "kit/kit_log.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "plan.h"
#include "player.h"
#include "screen/journey_screen.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {

// The demo master data copied in, the asset archives and the font data folder linked
// in; the settings and the logs of the play folder stay where they are.
bool LinkPlayFolder(const fs::path& play) {
    std::error_code error;
    fs::copy_file(play / "Tk951MunB.bin", "Tk951MunB.bin", fs::copy_options::overwrite_existing, error);
    if (error) return false;
    for (const fs::directory_entry& e : fs::directory_iterator(play, error)) {
        const std::string name = e.path().filename().string();
        const bool archive = name.rfind("Tk951", 0) == 0 && (e.path().extension() == ".bin" || e.is_directory());
        if (!archive || name == "Tk951MunB.bin" || name == "Tk951MunZ.bin") continue;
        if (e.is_directory()) {
            fs::create_directory_symlink(e.path(), name, error);
        } else {
            fs::create_symlink(e.path(), name, error);
        }
        if (error) return false;
    }
    return !error;
}

// The program's start-up up to the journey's first frame, headless; false when the
// master data or the kit fails.
bool StartJourney(bool linesGoal) {
    SetIdentityValues();
    GoalType = AllMunicipalities;
    gC.bgmVolume = 7;
    gC.seVolume = 7;
    gC.logLevel = 0;
    LoadOptionsFile();
    ParkLogLevel(gC.logLevel);
    fs::create_directory("SaveData");
    fs::create_directory("Temp");
    ResetLogFiles();
    LoadSettings();
    // The title menu's goal choice: every line, or every municipality by passing through.
    gC.menuGoalChoice = static_cast<std::int16_t>(linesGoal ? 1 : 6);
    if (LoadMasterData() < 0) return false;
    gC.logLevel = static_cast<std::int16_t>(ParkedLogLevel());
    CopyGameStateToSecondHalf();
    ParkLogLevel(gC.logLevel);

    KitConfig config;
    KitDefaultConfig(&config);
    config.width = 1920;
    config.height = 1024;
    config.headless = 1;
    config.drawMode = kKitDrawNull;  // nobody looks; the screen still lays out its buttons
    SetArchiveExtension("bin");
    SetUseArchive(1);
    char keyText[256];
    CopyArchiveKeyText(keyText, sizeof keyText);
    SetArchiveKeyText(keyText);
    KitSetLogSink(KitLogToProgramLog);
    StartArchiveLayer();
    if (KitStart(&config) != 0) return false;
    screenCopy = KitMakeScreen(1920, 1024, 0);
    thumbnailImage = KitMakeScreen(240, 128, 1);
    thumbnailScreen = KitMakeScreen(240, 128, 1);
    LoadFonts();
    outlineColour = MakeColor(248, 248, 248);
    gD.programVersionAtStart = programVersion;
    gD.goalTypeSaved = GoalType;
    continuedJourney = 0;

    setenv("TK_AUTOPLAY", "new", 1);
    if (RunTitleMenu() != 0) return false;
    LoadImagesAndSounds();
    AppendTimetableExtension();
    SetUpJourney();
    return true;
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
    char scratchName[] = "/tmp/demo_recorder.XXXXXX";
    if (mkdtemp(scratchName) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path scratch = scratchName;
    fs::current_path(scratch);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TK_HEADLESS", "1", 1);

    int status = 0;
    if (!LinkPlayFolder(play)) {
        std::fprintf(stderr, "demo_recorder: %s holds no demo data and asset pack\n", play.c_str());
        status = 1;
    } else if (!StartJourney(plan.linesGoal)) {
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
    std::error_code ignored;
    fs::current_path("/", ignored);
    if (status == 0 && !trace) {
        fs::remove_all(scratch, ignored);
    } else {
        std::fprintf(stderr, "demo_recorder: the run's folder (program log Tk951MunX.log) is %s\n", scratch.c_str());
    }
    return status;
}
