// A replay played through whole frames of the main loop: the injection of each
// recorded command, its dispatch to the handlers of the situation, panel and dialog
// (with its sub-value as the departure cursor), the game clock and the minute step,
// with the journey screen in the null drawing mode. The journey is the demo region's,
// set up once from the demo master data the build made.
//
// The input is a replay input file. An input plays a few game minutes, at most
// kMaxFrames frames, from the demo journey's state nearest before the time of its
// first command line: the demo's recorded journey is played once at the start, and
// wherever a save could be written (at a station, no dialog open) its state is kept
// once a game minute. An input timed before the first of them starts the new journey
// from its option line, as a replay of "<product>I.log"; any later one continues that
// state, as a replay of a continued save slot ("SaveData\<product>AI01.log").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/hit_table.h"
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
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/replay.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/harness_folder.h"

namespace {

// About five game minutes at a station (40 frames a minute), more on a ride.
constexpr int kMaxFrames = 200;
constexpr int kDemoFrames = 40000;
constexpr int kSlot = 1;
constexpr char kSlotInput[] = "SaveData/Tk951MunAI01.log";  // the replay input of slot 1

// A state of the demo journey and its game time (trip day x 1440 + minute).
struct Snapshot {
    long time;
    GameState state;
};

GameState* setUpState = nullptr;  // the new journey as set up
std::vector<Snapshot>* snapshots = nullptr;
bool ready = false;

void Quiet(const char*) {}

long GameTime() { return static_cast<long>(gD.tripDay) * 1440 + gD.minuteOfDay; }

// The game time of the first command line of a replay input; -1 when it has none.
long FirstCommandTime(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t* end = static_cast<const std::uint8_t*>(std::memchr(data + at, '\n', size - at));
        const std::size_t length = (end != nullptr ? static_cast<std::size_t>(end - data) : size) - at;
        char line[256] = {};
        std::memcpy(line, data + at, length < 255 ? length : 255);
        if (std::strlen(line) >= 42 && std::memcmp(line + 33, "<<(input)", 9) == 0) {
            return static_cast<long>(ReplayField(line, 15, 16)) * 1440 + ReplayField(line, 18, 21);
        }
        at += length + 1;
    }
    return -1;
}

// Plays the frames of a started replay until it ends (at most limit frames); after
// each frame, when given, looks at the state.
void PlayFrames(int limit, void (*afterFrame)()) {
    for (int frame = 0; frame < limit && Options.ReplayMode > 0; ++frame) {
        if (RunMainLoopFrame() == 0) break;
        if (afterFrame != nullptr) afterFrame();
    }
    CloseReplayInput();
}

// The state from which a journey starts: gD, its money guard's copy, the loop's
// words and today's operating periods.
void StartFrom(const GameState& state) {
    std::memcpy(&gD, &state, sizeof(GameState));
    CopyGameStateToFirstHalf();
    ResetMainLoopWords();
    ChooseMapPictures(gD.mapView, gD.mapIsNight, &currentMapPicture, &otherMapPicture);
    UpdateOperatingPeriods();
    Options = {};
}

// Starts the replay of the new journey from "<product>I.log"; false when it does not start.
bool StartNewJourneyReplay() {
    StartFrom(*setUpState);
    Options.ReplayMode = 1;
    if (OpenReplayInput() != 0 || StartReplayJourney() != 0) {
        CloseReplayInput();
        return false;
    }
    UpdateOperatingPeriods();
    return true;
}

void KeepSnapshot() {
    const bool saveable = gD.situation <= FerryWaitingRoom && gD.openDialog == NoDialog;
    if (!saveable || gD.frameInMinute != 0) return;
    if (!snapshots->empty() && snapshots->back().time >= GameTime()) return;
    snapshots->push_back(Snapshot{GameTime(), gD});
}

// Plays the demo journey's recording and keeps its states.
void TakeSnapshots(const std::string& demoLog) {
    snapshots = new std::vector<Snapshot>();
    WriteHostFile("Tk951MunI.log", demoLog);
    if (!StartNewJourneyReplay()) std::abort();
    PlayFrames(kDemoFrames, KeepSnapshot);
    if (snapshots->size() < 2) std::abort();
    for (const Snapshot& s : *snapshots) {
        if (ValidateGameState(s.state) != 0) std::abort();
    }
}

// The lines of a text file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size() - 1;
        lines.push_back(text.substr(at, end + 1 - at));
        at = end + 1;
    }
    return lines;
}

// The demo's recording whole, and from each of its commands on its option line and
// that command with the two after it.
void WriteSeeds(const std::string& demoLog) {
    WriteSeed("demo.log", demoLog);
    const std::vector<std::string> lines = Lines(demoLog);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::string seed = lines[0];
        for (std::size_t i = k; i < lines.size() && i < k + 3; ++i) seed += lines[i];
        WriteSeed(("demo_from_" + std::to_string(k) + ".log").c_str(), seed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string demoLog = ReadHostFile(std::string(TK_SOURCE_DIR) + "/data/demo/replay/Tk951MunI.log");
    if (SeedFolder() != nullptr) {
        WriteSeeds(demoLog);
        std::exit(0);
    }
    setenv("TK_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    KitSetLogSink(Quiet);
    SetIdentityValues();
    HarnessFolder folder("replay_play");
    std::filesystem::create_directories("SaveData");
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
    TakeSnapshots(demoLog);
    ready = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536 || !ready) return 0;
    HarnessFolder folder("replay_play");
    ResetLogFiles();
    // The latest state at or before the first command.
    const long time = FirstCommandTime(data, size);
    const Snapshot* from = nullptr;
    for (const Snapshot& s : *snapshots) {
        if (s.time <= time) from = &s;
    }
    bool started = false;
    if (from == nullptr) {
        WriteHostFile("Tk951MunI.log", data, size);
        started = StartNewJourneyReplay();
    } else {
        WriteHostFile(kSlotInput, data, size);
        StartFrom(from->state);
        Options.ReplayMode = 2;  // the replay-only start continues a slot
        started = OpenSlotReplayInput(kSlot) == 0;
    }
    if (started) PlayFrames(kMaxFrames, nullptr);
    CloseReplayInput();
    // Whatever the commands did, the state still fits the tables.
    if (ValidateGameState(gD) != 0) std::abort();
    Options = {};
    return 0;
}
