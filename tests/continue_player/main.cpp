// The player of the continue test: plays a recorded demo journey by hand through the
// program's own start-up, headless and without drawing, and writes down every text and
// picture the journey screen draws in each frame. It is a program of its own so that every
// continued journey starts in a fresh process, with nothing but what its save holds.
//
//   tk_continue_player journey <lines|municipalities> <log> <texts> <points>
//     A new journey of the goal, played by hand from the log's commands. At the first
//     frame of each kind of save point below (at a station, no dialog open, nothing
//     pressed) the journey is saved into slot 1 as the program saves it and the save
//     folder is moved aside as point-<n>; the texts of every frame of the following
//     minutes are written to <texts>, with the pictures drawn. Each save point is a line of <points>: kind,
//     its folder, trip minute and frame of the save, the trip minute where its
//     comparison ends, the next command of the log and the trip minute of the last
//     press.
//   tk_continue_player continue <log> <next command> <last minute pressed> <until>
//                     <texts>
//     The program's own continue of slot 1 (a point's folder put back as SaveData),
//     played on by hand from the log's next command until the trip minute <until>,
//     every frame's texts written to <texts>.
//
// Run in a folder that holds the demo master data and the asset pack. Exit 0, or 1
// with the reason on standard error.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "kit/kit_window.h"
#include "rules/money.h"
#include "rules/table_access.h"
#include "screen/facility_hours.h"
#include "screen/journey_screen.h"
#include "shell/hand_player.h"
#include "shell/main_loop.h"
#include "shell/screen_texts.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {

// Game minutes of each save point whose texts are compared.
constexpr int kWindowMinutes = 30;
constexpr int kWalkCommand = 49;  // the walk-and-taxi panel's walk and taxi buttons
constexpr int kTaxiCommand = 50;
constexpr long kFrameLimit = 3000000;
constexpr int kSlot = 1;  // every point is saved into this slot, then moved aside
constexpr char kSlotText[] = "01";

// ---- The kinds of save point: each saved at its first frame in a journey ----

int NextCommand();

bool BusyAtStall() { return gD.activityKind == 7 && gD.activityMinutesLeft > 0; }

bool RouteTicketRidden() {
    for (int slot = 1; slot < kTicketSlots; ++slot) {
        if (gD.pathLength[slot] > 1) return true;
    }
    return false;
}

bool RoadChosen() { return gD.actionPanel == WalkTaxiPanel && gD.confirmWord == 2; }

struct SavePointKind {
    const char* name;
    bool (*holds)();
};

const SavePointKind kKinds[] = {
    {"stall-outside", [] { return BusyAtStall() && gD.situation == OutsideGates; }},
    {"stall-inside", [] { return BusyAtStall() && gD.situation == InsideGates; }},
    {"stall-bento", [] { return BusyAtStall() && !HasSobaCounter(StationOrEmpty(gD.currentStation)); }},
    {"road-walk", [] { return RoadChosen() && NextCommand() == kWalkCommand; }},
    {"road-taxi", [] { return RoadChosen() && NextCommand() == kTaxiCommand; }},
    {"tickets-inside", [] { return gD.situation == InsideGates && RouteTicketRidden(); }},
    {"charge-inside", [] { return gD.situation == InsideGates && gD.chargePathLength > 1; }},
    {"waiting-train", [] { return gD.boardingWait > 0; }},
    {"direction", [] { return gD.actionPanel == DirectionPanel; }},
    {"town-busy", [] { return gD.actionPanel == TownPanel && gD.activityMinutesLeft > 0; }},
    {"ferry-room", [] { return gD.situation == FerryWaitingRoom; }},
    {"kiosk-busy", [] { return gD.activityKind == 5 && gD.activityMinutesLeft > 0; }},
    {"bath-busy", [] { return gD.activityKind == 6 && gD.activityMinutesLeft > 0; }},
    {"next-day", [] { return gD.tripDay >= 2; }},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

// ---- The run ----

HandPlayer hand;
std::FILE* textsFile = nullptr;
std::FILE* pointsFile = nullptr;
bool continued = false;
int stopMinute = 1 << 30;  // the continued run ends at this trip minute
long framesRun = 0;

// The game time at which the next frame is drawn (the time at the end of the last).
int keyMinute = 0;
int keyFrame = 0;

// The journey run: the kinds saved, the points saved and the minutes whose frames are
// written (from each save point on).
bool saved[kKindCount] = {};
int pointsSaved = 0;
std::vector<int> windowStarts;

int NextCommand() { return hand.next < hand.commands.size() ? hand.commands[hand.next].command : -1; }

bool InWindow(int minute) {
    for (int start : windowStarts) {
        if (minute >= start && minute < start + kWindowMinutes) return true;
    }
    return false;
}

bool AllSaved() {
    for (bool s : saved) {
        if (!s) return false;
    }
    return true;
}

// Saving as the program allows it, with the hand at rest (nothing pressed or pending).
bool SaveAllowedNow() {
    return RunPhase == Playing && gD.situation <= FerryWaitingRoom && gD.openDialog == NoDialog &&
           PendingCommand < 0 && PressCountdown == 0 && FastForward == 0;
}

// Saves as the main loop saves (the money totals and the label first) into slot 1,
// then moves the save folder aside as point-<n>, where the test takes it from.
void SaveAsPoint(int point, const char* kind) {
    ReloadMoneyTotals();
    SetSaveLabel();
    // Whatever the program writes, its check of a loaded save takes.
    int badOffset = 0;
    if (ValidateGameState(gD, &badOffset) != 0) {
        std::fprintf(stderr, "tk_continue_player: the save of point %d (%s) is refused at byte %d\n", point, kind,
                     badOffset);
        std::exit(1);
    }
    const std::string folder = "point-" + std::to_string(point);
    std::error_code error;
    if (WriteSaveGame(kSlotText) == 0) fs::rename("SaveData", folder, error);
    if (!fs::is_directory(folder) || error || !fs::create_directory("SaveData", error)) {
        std::fprintf(stderr, "tk_continue_player: the save of point %d failed\n", point);
        std::exit(1);
    }
    std::fprintf(pointsFile, "%s %s %d %d %d %zu %d\n", kind, folder.c_str(), TripMinute(), gD.frameInMinute,
                 TripMinute() + kWindowMinutes, hand.next, hand.lastMinutePressed);
    std::fflush(pointsFile);
}

// A kind whose save point has come but cannot be saved yet keeps the hand off the
// fast-forward box, so that the journey stops at the point at the pace of play.
bool SavePointsDue() {
    bool due = false;
    for (int k = 0; k < kKindCount; ++k) {
        if (saved[k] || !kKinds[k].holds()) continue;
        if (SaveAllowedNow()) {
            saved[k] = true;
            SaveAsPoint(++pointsSaved, kKinds[k].name);
            windowStarts.push_back(TripMinute());
        } else {
            due = true;
        }
    }
    return due;
}

bool Moving() {
    return IsOnBoard(gD.situation) || (gD.situation >= Walking && gD.situation <= TaxiAtJunction) ||
           gD.situation == AtInn || gD.followingStops[0] > 0;
}

void Frame() {
    const std::string texts = TakeScreenTexts();
    if (continued || InWindow(keyMinute)) WriteFrameTexts(textsFile, {keyMinute, keyFrame, texts});
    keyMinute = TripMinute();
    keyFrame = gD.frameInMinute;

    bool quiet = true;
    if (continued) {
        if (keyMinute >= stopMinute && RunPhase == Playing) RunPhase = QuitRequested;
    } else {
        // A continued run's hand first moves after its first frame: so does this one's
        // after a save.
        const int pointsBefore = pointsSaved;
        quiet = SavePointsDue() || InWindow(keyMinute);
        if (pointsSaved != pointsBefore) return;
        const bool windowsOver = windowStarts.empty() || keyMinute >= windowStarts.back() + kWindowMinutes;
        const bool inputOver = hand.next >= hand.commands.size() && PendingCommand < 0 && !Moving();
        if (windowsOver && (AllSaved() || inputOver) && RunPhase == Playing) RunPhase = QuitRequested;
    }
    if (++framesRun > kFrameLimit && RunPhase == Playing) RunPhase = QuitRequested;
    PlayByHandFrame(&hand, !quiet);
}

std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Fail(const char* what) {
    std::fprintf(stderr, "tk_continue_player: %s (see Tk951MunX.log)\n", what);
    return 1;
}

int Play(int argc, char** argv, const StartChoices& choices) {
    int exitCode = 0;
    if (StartProgram(argc, argv, &choices, &exitCode) == 0) {
        CloseTimetableLock();
        return Fail("the program did not start the journey");
    }
    TakeScreenTexts();  // the title menu's
    keyMinute = TripMinute();
    keyFrame = gD.frameInMinute;
    journeyFrameHook = Frame;
    MainLoop();
    journeyFrameHook = nullptr;
    if (RunPhase != GoalReached && RunPhase != Failed) WriteSettings();
    ShutDown();
    CloseTimetableLock();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool journey = argc == 6 && std::strcmp(argv[1], "journey") == 0;
    const bool goOn = argc == 7 && std::strcmp(argv[1], "continue") == 0;
    if (!journey && !goOn) {
        std::fprintf(stderr,
                     "usage: tk_continue_player journey <lines|municipalities> <log> <texts> <points>\n"
                     "       tk_continue_player continue <log> <next command> <last minute pressed> <until> "
                     "<texts>\n");
        return 2;
    }
    hand.commands = InputCommands(ReadText(argv[journey ? 3 : 2]));
    if (hand.commands.empty()) return Fail("the log holds no command");
    WatchScreenTexts(true);
    WatchScreenPictures(true);
    int status = 0;
    if (journey) {
        textsFile = std::fopen(argv[4], "wb");
        pointsFile = std::fopen(argv[5], "w");
        if (textsFile == nullptr || pointsFile == nullptr) return Fail("cannot write the recordings");
        const bool lines = std::strcmp(argv[2], "lines") == 0;
        const StartChoices choices = {StartHeadless, kKitDrawNull, lines ? GoalChoiceEveryLine : GoalChoicePassThrough,
                                      AutoplayNew, 0, nullptr};
        status = Play(argc, argv, choices);
        std::fclose(pointsFile);
    } else {
        continued = true;
        hand.next = static_cast<std::size_t>(std::atol(argv[3]));
        hand.lastMinutePressed = std::atoi(argv[4]);
        stopMinute = std::atoi(argv[5]);
        textsFile = std::fopen(argv[6], "wb");
        if (textsFile == nullptr) return Fail("cannot write the recording");
        const StartChoices choices = {StartHeadless, kKitDrawNull, kGoalChoiceFromSettings, AutoplayContinue, kSlot,
                                      nullptr};
        status = Play(argc, argv, choices);
    }
    std::fclose(textsFile);
    WatchScreenPictures(false);
    WatchScreenTexts(false);
    return status;
}
