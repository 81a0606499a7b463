// A replay played through whole frames of the main loop: the injection of each
// recorded command, its dispatch to the handlers of the situation, panel and dialog
// (with its sub-value as the departure cursor), the game clock and the minute step,
// with the journey screen in the null drawing mode. The journey is the demo region's
// new journey, set up once from the demo master data the build made; every input
// starts from that state.
//
// The input is the replay input file "<product>I.log".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "kit/kit_log.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "rules/calendar.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/game_clock.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/minute_step.h"
#include "shell/replay.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/harness_folder.h"

namespace {

constexpr int kMaxFrames = 6000;

GameState* setUpState = nullptr;  // the journey as set up, before every input
bool ready = false;

void Quiet(const char*) {}

// The loop's, the replay's and the music manager's words as at the first frame.
void ResetLoopWords() {
    RunPhase = Playing;
    FrameCommand = -1;
    PendingCommand = -1;
    PressCountdown = 0;
    FastForward = 0;
    replayIdleFrames = 0;
    fastMinutes = 0;
    ReplayPacingDelay = 0;
    replayCatchUp = 0;
    musicFade = 0;
    musicEndDelay = 0;
    announcementFade = 0;
    announcementTrack = 0;
    notificationSoundCooldown = 0;
    walkSegment = 0;
    ScenePicture = 0;
    onBoardStampStation = -1;
    replayLineState = -1;
    saveLabel[0] = '\0';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (SeedFolder() != nullptr) {
        // The demo journey's recorded input.
        WriteSeed("demo.log", ReadHostFile(std::string(TK_SOURCE_DIR) + "/data/demo/replay/Tk951MunI.log"));
        std::exit(0);
    }
    setenv("TK_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    KitSetLogSink(Quiet);
    SetIdentityValues();
    HarnessFolder folder("replay_play");
    WriteHostFile("Tk951MunB.bin", ReadHostFile(TK_DEMO_DATA));
    ResetLogFiles();
    if (LoadMasterData() != 0) std::abort();
    CopyGameStateToSecondHalf();
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = kKitDrawNull;
    if (KitStart(&config) != 0) std::abort();
    screenCopy = KitMakeScreen(1920, 1024, 0);
    thumbnailImage = KitMakeScreen(240, 128, 1);
    thumbnailScreen = KitMakeScreen(240, 128, 1);
    gC.bgmVolume = 7;
    gC.seVolume = 7;
    GoalType = AllMunicipalities;
    SetMenuMarksFromSettings();
    SetNewJourneyValues();
    if (AppendTimetableExtension() != 0) std::abort();
    SetUpJourney();
    setUpState = static_cast<GameState*>(std::malloc(sizeof(GameState)));
    std::memcpy(setUpState, &gD, sizeof(GameState));
    ready = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536 || !ready) return 0;
    HarnessFolder folder("replay_play");
    ResetLogFiles();
    WriteHostFile("Tk951MunI.log", data, size);
    std::memcpy(&gD, setUpState, sizeof(GameState));
    CopyGameStateToFirstHalf();
    ResetLoopWords();
    Options = {};
    Options.ReplayMode = 1;
    if (OpenReplayInput() != 0 || StartReplayJourney() != 0) {
        CloseReplayInput();
        return 0;
    }
    UpdateOperatingPeriods();
    for (int frame = 0; frame < kMaxFrames && Options.ReplayMode > 0; ++frame) {
        if (RunMainLoopFrame() == 0) break;
    }
    CloseReplayInput();
    // Whatever the commands did, the state still fits the tables.
    if (ValidateGameState(gD) != 0) std::abort();
    Options = {};
    return 0;
}
