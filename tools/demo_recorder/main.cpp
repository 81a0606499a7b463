// Records the demo journey: runs the program's own start-up, title menu (a new
// journey), journey set-up and main loop headless on the demo data and asset pack,
// in a scratch folder of its own, and plays a fixed plan of commands through the
// journey screen's pressed-button path, one at a time and only once the game is
// ready for it. The operation log that run writes is a replay input of the journey.
//
//   demo_recorder <play folder> <output file> [--trace]
//
// <play folder> holds the demo master data file and the asset archives (build/play);
// the operation log is copied to <output file>. --trace prints the state once a
// game minute.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "assets/archive_layer.h"
#include "assets/asset_load.h"
#include "assets/hit_table.h"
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
#include "rules/timetable.h"
#include "screen/screen_state.h"
#include "rules/tickets.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {

bool trace = false;

// ---- The plan ----

// One command of the plan: it is pressed on the first frame on which ready() holds
// (and the game is free to take a command).
struct PlanStep {
    const char* what;
    bool (*ready)();
    int command;            // the command, or 0 to ask choose()
    int (*choose)();        // the command picked from what the screen shows (-1 none yet)
};

int Minute() { return gD.minuteOfDay; }
bool NoDialogOpen() { return gD.openDialog == NoDialog; }

bool Offered(int n) { return keypadButtons[n].state == ButtonEnabled || keypadButtons[n].state == ButtonHovered; }

bool StationPanelAt(int place) {
    return gD.situation == OutsideGates && gD.actionPanel == StationPanel && NoDialogOpen() &&
           gD.currentStation == place;
}
bool HalfPastFiveAt851() { return StationPanelAt(851) && Minute() >= 5 * 60 + 35; }
bool DirectionPanelOpen() { return gD.actionPanel == DirectionPanel && NoDialogOpen(); }
bool TimetableOpen() { return gD.openDialog == TimetableDialog; }

// The direction button toward 北浜 (852).
int TowardKitahama() {
    for (int n = 1; n <= 9; ++n) {
        if (Offered(n) && gD.buttonDirection[n] == 852) return 48 + n;
    }
    return -1;
}

// Enter on the timetable once the cursor stands on the 6:00 departure.
int SixOClockDeparture() {
    if (departureCursor < 0 || departureCursor >= departureCount || departureCursor >= kDepartureRows) return -1;
    const StopRecord* stop = StopAt(departureList.stop[departureCursor]);
    return stop != nullptr && stop->departureMinute == 6 * 60 ? 201 : -1;
}
bool StoppedAt854() { return gD.situation == StoppedAtStation && gD.currentStation == 854 && NoDialogOpen(); }
bool InsideAt854() {
    return gD.situation == InsideGates && gD.currentStation == 854 && gD.actionPanel == InsideStationPanel &&
           NoDialogOpen();
}
bool OutsideAt854() { return StationPanelAt(854); }
bool WindowOpen() { return gD.openDialog == StationFacilitiesDialog; }
bool SettlementOpen() { return gD.openDialog == TicketSettlementDialog && gD.confirmWord == 1; }
bool SettlementMarked() { return gD.openDialog == TicketSettlementDialog && gD.confirmWord == 2; }
bool KioskOpenAt854() { return StationPanelAt(854) && Minute() >= 7 * 60 + 2; }
bool KioskShown() { return gD.openDialog == KioskDialog && gD.confirmWord != 2; }


// The row of the settlement dialog that holds the route ticket in use.
int RouteTicketRow() {
    for (int n = 1; n <= 9; ++n) {
        if (Offered(n) && gD.buttonCode[n] == gD.selectedTicket) return 48 + n;
    }
    return -1;
}

// The first item the kiosk offers.
int FirstKioskItem() {
    for (int n = 1; n <= 9; ++n) {
        if (Offered(n) && gD.buttonRecord[n] > 0) return 48 + n;
    }
    return -1;
}
bool KioskMarked() { return gD.openDialog == KioskDialog && gD.confirmWord == 2; }

const PlanStep kPlan[] = {
    {"look at the directions", HalfPastFiveAt851, 55, nullptr},
    {"timetable toward 852", DirectionPanelOpen, 0, TowardKitahama},
    {"choose the 6:00 local (through the gates)", TimetableOpen, 0, SixOClockDeparture},
    {"get off at 854", StoppedAt854, 49, nullptr},
    {"leave the gates", InsideAt854, 50, nullptr},
    {"go to the ticket window", OutsideAt854, 56, nullptr},
    {"ticket settlement", WindowOpen, 55, nullptr},
    {"mark the route ticket", SettlementOpen, 0, RouteTicketRow},
    {"settle it", SettlementMarked, 48, nullptr},
    {"go to the kiosk", KioskOpenAt854, 52, nullptr},
    {"pick the first item", KioskShown, 0, FirstKioskItem},
    {"buy it", KioskMarked, 48, nullptr},
};
constexpr int kPlanSteps = static_cast<int>(sizeof kPlan / sizeof kPlan[0]);

// ---- The run ----

void PrintState(const char* tag) {
    std::fprintf(stderr,
                 "%s day %d %02d:%02d f%d/%d sit %d panel %d dlg %d st %d gate %d tkt %d money %d left %d wait %d "
                 "next %d seg %d\n",
                 tag, gD.tripDay, gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.frameInMinute, gD.framesPerMinute,
                 gD.situation, gD.actionPanel, gD.openDialog, gD.currentStation, gD.gateState, gD.selectedTicket,
                 gD.money, gD.moneyLeft, gD.boardingWait, gD.nextStation, gD.currentSegment);
}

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
bool StartJourney() {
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

// The game takes a command now: no press under way, the last command's pause over,
// the minute step of this minute done and no other command in this minute.
bool FreeForCommand(int lastMinuteUsed) {
    const int now = gD.tripDay * 1440 + gD.minuteOfDay;
    return PressCountdown == 0 && PendingCommand < 0 && ReplayPacingDelay == 0 && gD.frameInMinute >= 6 &&
           now != lastMinuteUsed;
}

int PlayPlan() {
    int step = 0;
    int lastMinuteUsed = -1;
    int lastTraced = -1;
    const long frameLimit = 400000;
    for (long frame = 0; frame < frameLimit && RunPhase < 120; ++frame) {
        const int now = gD.tripDay * 1440 + gD.minuteOfDay;
        if (trace && now != lastTraced) {
            PrintState("  ");
            lastTraced = now;
        }
        const PlanStep* next = step < kPlanSteps ? &kPlan[step] : nullptr;
        const int command = next == nullptr ? -1 : next->choose != nullptr ? next->choose() : next->command;
        if (next != nullptr && command >= 0 && FreeForCommand(lastMinuteUsed) && next->ready()) {
            PendingCommand = command;
            PressCountdown = 1;
            lastMinuteUsed = now;
            std::fprintf(stderr, "step %d: %s (command %d)\n", step + 1, next->what, command);
            PrintState("  before");
            ++step;
        } else if (step >= kPlanSteps && FreeForCommand(lastMinuteUsed)) {
            break;
        }
        if (RunMainLoopFrame() == 0) break;
    }
    PrintState("end");
    return step;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: demo_recorder <play folder> <output file> [--trace]\n");
        return 2;
    }
    trace = argc > 3 && std::strcmp(argv[3], "--trace") == 0;
    const fs::path play = fs::absolute(argv[1]);
    const fs::path output = fs::absolute(argv[2]);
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
    } else if (!StartJourney()) {
        std::fprintf(stderr, "demo_recorder: the program did not start a journey (see %s/Tk951MunX.log)\n",
                     scratch.c_str());
        status = 1;
    } else {
        const int done = PlayPlan();
        if (done < kPlanSteps) {
            std::fprintf(stderr, "demo_recorder: the journey stopped at step %d of %d\n", done + 1, kPlanSteps);
            status = 1;
        }
        RunPhase = QuitRequested;
        WriteSettings();
        ShutDown();
        std::error_code error;
        fs::copy_file("Tk951MunO.log", output, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "demo_recorder: cannot write %s\n", output.c_str());
            status = 1;
        }
    }
    std::error_code ignored;
    fs::current_path("/", ignored);
    if (status == 0) fs::remove_all(scratch, ignored);
    return status;
}
