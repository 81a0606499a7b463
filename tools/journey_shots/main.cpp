// journey_shots: plays a journey through the whole program headless, in the raster
// drawing mode, and saves a picture the first time each panel and each dialog appears
// (by situation, action panel and open dialog, once its ride view has come to rest),
// the station at night and the map halfway through its fade between day and night,
// then the ending when the journey reaches it. The journey is an operation log
// replayed (--replay) or a journey plan played as the demo recorder plays it (--play;
// a journey that reaches its goal in play may be recorded, so its ending shows the
// record button and the balloon over it). With --harness it shoots the prepared
// screens a journey shows besides its panels and dialogs (the station by day with
// notices and at night, the item row's pop-ups, the station balloon, a remaining list,
// the photo's result), each at the first moment the journey of a plan shows it, then,
// with the plan played out and nobody playing on, the save screen's slots, a meal
// about to expire and the failure ending. Each run ends with a contact sheet of its
// pictures.
//
//   journey_shots <play folder> <output folder> --replay <operation log> [heading] [--lines-goal]
//   journey_shots <play folder> <output folder> --play <journey plan> [heading]
//   journey_shots <play folder> <output folder> --harness <journey plan> [heading]
//
// A replayed journey starts with the goal it was recorded with: every municipality
// (passing through), or every line with --lines-goal; a plan's journey with the
// plan's goal. In a --replay or --play, on its second day, back at a station, the
// player opens the save screen once (a replay refuses to save) and goes on.
//
// JOURNEY_SHOTS_FULL=1 keeps the pictures at the design size (for a close look).
//
// <play folder> holds the demo master data file and the asset archives (build/play).
// The run happens in a scratch folder of its own; the pictures go to <output folder>
// (half size PNG files and contact_sheet.png), whose PNG files are all this tool's: the
// pictures of an earlier run are removed first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "../common/scratch_folder.h"
#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "journey_shots.h"
#include "kit/kit_window.h"
#include "screen/journey_screen.h"
#include "shell/main_loop.h"
#include "shell/save_screen.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "shots.h"
#include "../demo_recorder/plan.h"
#include "../demo_recorder/player.h"

namespace fs = std::filesystem;

namespace {

const char* SituationName(int s) {
    switch (s) {
    case OutsideGates: return "outside";
    case InsideGates: return "inside";
    case FerryWaitingRoom: return "ferry-waiting-room";
    case StoppedAtStation: return "stopped";
    case RunningBetweenStations: return "running";
    case ArrivingSoon: return "arriving";
    case PassingStation: return "passing-station";
    case PassingPoint: return "passing-point";
    case Walking: return "walking";
    case TaxiRide: return "taxi";
    case TaxiAtJunction: return "taxi-junction";
    case AtInn: return "inn";
    default: return "other";
    }
}

const char* SituationCaption(int s) {
    switch (s) {
    case OutsideGates: return "改札外";
    case InsideGates: return "改札内";
    case FerryWaitingRoom: return "連絡船待合室";
    case StoppedAtStation: return "停車中";
    case RunningBetweenStations: return "走行中";
    case ArrivingSoon: return "まもなく到着";
    case PassingStation: return "駅を通過";
    case PassingPoint: return "信号場を通過";
    case Walking: return "徒歩";
    case TaxiRide: return "タクシー";
    case TaxiAtJunction: return "タクシー（分岐）";
    case AtInn: return "宿泊中";
    default: return "";
    }
}

const char* PanelName(int p) {
    switch (p) {
    case StationPanel: return "station";
    case DirectionPanel: return "direction";
    case InsideStationPanel: return "inside-station";
    case OnBoardPanel: return "on-board";
    case TownPanel: return "town";
    case WalkTaxiPanel: return "walk-taxi";
    case TaxiJunctionPanel: return "taxi-junction";
    case InnRoomPanel: return "inn-room";
    default: return "other";
    }
}

const char* PanelCaption(int p) {
    switch (p) {
    case StationPanel: return "駅パネル";
    case DirectionPanel: return "方面パネル";
    case InsideStationPanel: return "改札内パネル";
    case OnBoardPanel: return "車内パネル";
    case TownPanel: return "街パネル";
    case WalkTaxiPanel: return "徒歩・タクシーパネル";
    case TaxiJunctionPanel: return "タクシー分岐パネル";
    case InnRoomPanel: return "客室パネル";
    default: return "パネル";
    }
}

const char* DialogName(int d) {
    switch (d) {
    case TimetableDialog: return "timetable";
    case StationFacilitiesDialog: return "station-facilities";
    case KioskDialog: return "kiosk";
    case BentoSobaDialog: return "bento-soba";
    case VendingMachineDialog: return "vending-machine";
    case ShopDialog: return "shop";
    case CoffeeShopDialog: return "coffee-shop";
    case ConfirmDialog: return "confirm";
    case InnFrontDeskDialog: return "inn-front-desk";
    case SecondShopDialog: return "second-shop";
    case StampPhotoResultDialog: return "stamp-photo-result";
    case TicketChoiceDialog: return "ticket-choice";
    case TicketSettlementDialog: return "ticket-settlement";
    case TicketPurchaseConfirmDialog: return "ticket-purchase-confirm";
    case OnBoardSalesDialog: return "on-board-sales";
    case DiningCarDialog: return "dining-car";
    case ItemUseOverlay: return "item-use";
    default: return "other";
    }
}

const char* DialogCaption(int d) {
    switch (d) {
    case TimetableDialog: return "時刻表";
    case StationFacilitiesDialog: return "駅の施設";
    case KioskDialog: return "売店";
    case BentoSobaDialog: return "駅弁・そば";
    case VendingMachineDialog: return "自動販売機";
    case ShopDialog: return "商店";
    case CoffeeShopDialog: return "喫茶店";
    case ConfirmDialog: return "確認";
    case InnFrontDeskDialog: return "宿のフロント";
    case SecondShopDialog: return "二軒目の店";
    case StampPhotoResultDialog: return "スタンプ・記念撮影";
    case TicketChoiceDialog: return "きっぷの選択";
    case TicketSettlementDialog: return "きっぷの精算";
    case TicketPurchaseConfirmDialog: return "きっぷ購入の確認";
    case OnBoardSalesDialog: return "車内販売";
    case DiningCarDialog: return "食堂車";
    case ItemUseOverlay: return "持ち物を使う";
    default: return "ダイアログ";
    }
}

// ---- Start of the program ----

// The program's own start-up up to the journey's first frame, headless and drawing:
// the title menu starts a new journey with the goal of the recorded journey, every
// municipality (by passing through) or every line. False when the program ends
// instead. The options file in the folder turns the replay on.
bool StartJourney(int argc, char** argv, bool linesGoal) {
    const StartChoices choices = {StartHeadless, kKitDrawRaster, linesGoal ? GoalChoiceEveryLine : GoalChoicePassThrough,
                                  AutoplayNew, 0, nullptr};
    int exitCode = 0;
    return StartProgram(argc, argv, &choices, &exitCode) != 0;
}

// ---- The first appearance of each state ----

bool MoveUnderWay() {
    return IsOnBoard(gD.situation) || (gD.situation >= Walking && gD.situation <= TaxiAtJunction) ||
           gD.situation == AtInn || gD.followingStops[0] > 0;
}

// The player's press of the menu box once on the second day, at a station panel.
bool OpenSaveScreenNow(bool* done) {
    if (*done || gD.tripDay < 2 || gD.situation != OutsideGates || gD.actionPanel != StationPanel ||
        gD.openDialog != NoDialog || PressCountdown != 0 || PendingCommand >= 0 || gD.frameInMinute < 1 ||
        gD.activityMinutesLeft != 0) {
        return false;
    }
    *done = true;
    PendingCommand = 202;  // a command of every mode, taken also during a replay
    PressCountdown = 1;
    return true;
}

// The ride view has come to rest: none shown, or no cross-fade under way or waiting
// (a leg that starts shows the blank picture until its photo has wiped in and taken
// its place; a view held until the arrival fades to the blank picture over its last
// 10 frames). Read before a frame: the frame then draws the view at rest.
bool RideViewAtRest() {
    if (gD.openDialog != NoDialog || sceneViewState < 1) return true;
    if (sceneViewState == 13) return sceneViewFrames > 10;
    return sceneViewFrames < 1;
}

// A state (situation, action panel, open dialog) is shot the first time it has stood
// a few frames with its ride view at rest; around each frame of the main loop, also
// the moments of every replay, and the save screen opened once on the second day.
struct StateShots {
    int lastKey = -1;
    int streak = 0;
    int taken = 0;
    bool saveScreenOpened = false;
    bool saveScriptOn = false;
    int situation = 0, panel = 0, dialog = 0;  // read before the frame
    bool viewAtRest = true;
    const Moment* moments = nullptr;
    int momentCount = 0;
};
StateShots shots;

void BeforeStateFrame() {
    if (shots.moments == nullptr) shots.moments = ReplayMoments(&shots.momentCount);
    if (OpenSaveScreenNow(&shots.saveScreenOpened)) {
        BeginSaveScreenShots();
        sideScreenFrameHook = SideScreenShots;
        shots.saveScriptOn = true;
    } else if (shots.saveScriptOn && PendingCommand < 0) {
        // The save screen ran in the frame that delivered the press.
        EndSaveScreenShots();
        sideScreenFrameHook = nullptr;
        shots.saveScriptOn = false;
    }
    shots.situation = gD.situation;
    shots.panel = gD.actionPanel;
    shots.dialog = gD.openDialog;
    shots.viewAtRest = RideViewAtRest();
    MomentsBeforeFrame(shots.moments, shots.momentCount);
}

void AfterStateFrame() {
    shots.taken += MomentsAfterFrame(shots.moments, shots.momentCount);
    // The back buffer now shows the frame drawn for the state read before it.
    const int key = shots.dialog != NoDialog ? 100000 + shots.dialog : shots.situation * 100 + shots.panel;
    shots.streak = key == shots.lastKey ? shots.streak + 1 : 1;
    shots.lastKey = key;
    const std::string name = ScreenStateName(shots.situation, shots.panel, shots.dialog);
    if (shots.streak >= kSettleFrames && !ShotTaken(name) && shots.viewAtRest) {
        TakeShot(name, ScreenStateCaption(shots.situation, shots.panel, shots.dialog).c_str());
        ++shots.taken;
    }
}

int RunReplay() {
    const long frameLimit = 20000000;
    for (long frame = 0; frame < frameLimit && RunPhase < kRunPhaseEnd; ++frame) {
        BeforeStateFrame();
        const int more = RunMainLoopFrame();
        AfterStateFrame();
        if (more == 0) break;
        // The end of the recording: nobody plays on, but a ride, walk or chosen train
        // under way goes on to its end (a journey's last arrival reaches its goal).
        if (Options.ReplayMode <= 0 && RunPhase == Playing && !MoveUnderWay()) RunPhase = QuitRequested;
    }
    return shots.taken + SideScreenShotCount();
}

// The plan is played as the demo recorder plays it, the states shot around its
// frames; a journey that reaches its goal in play may be recorded at the ending.
bool RunPlan(const Plan& plan) {
    BeforeStateFrame();
    journeyFrameHook = [] {
        AfterStateFrame();
        BeforeStateFrame();
    };
    const PlayResult played = PlayJourneyPlan(plan, false);
    journeyFrameHook = nullptr;
    if (played.failed) std::fprintf(stderr, "journey_shots: %s\n", played.failure.c_str());
    return !played.failed;
}

}  // namespace

namespace {

std::string sheetHeading;

}  // namespace

void WriteSheetOnce() {
    static bool written = false;
    if (written) return;
    written = true;
    WriteContactSheet(sheetHeading.c_str());
}

std::string ScreenStateName(int situation, int actionPanel, int openDialog) {
    if (openDialog != NoDialog) return std::string("dialog-") + DialogName(openDialog);
    return std::string("panel-") + PanelName(actionPanel) + "-" + SituationName(situation);
}

std::string ScreenStateCaption(int situation, int actionPanel, int openDialog) {
    if (openDialog != NoDialog) return DialogCaption(openDialog);
    return std::string(PanelCaption(actionPanel)) + "（" + SituationCaption(situation) + "）";
}

int main(int argc, char** argv) {
    bool linesGoal = false;
    if (argc >= 2 && std::strcmp(argv[argc - 1], "--lines-goal") == 0) {
        linesGoal = true;
        --argc;
    }
    const bool replay = argc >= 5 && std::strcmp(argv[3], "--replay") == 0;
    const bool played = argc >= 5 && std::strcmp(argv[3], "--play") == 0;
    const bool harness = argc >= 5 && std::strcmp(argv[3], "--harness") == 0;
    if (!replay && !played && !harness) {
        std::fprintf(stderr,
                     "usage: journey_shots <play folder> <output folder> --replay <operation log> [heading] [--lines-goal]\n"
                     "       journey_shots <play folder> <output folder> --play <journey plan> [heading]\n"
                     "       journey_shots <play folder> <output folder> --harness <journey plan> [heading]\n");
        return 2;
    }
    const fs::path play = fs::absolute(argv[1]);
    const fs::path output = fs::absolute(argv[2]);
    const fs::path input = fs::absolute(argv[4]);
    sheetHeading = argc > 5 ? argv[5] : input.filename().string();
    Plan plan;
    if (played || harness) {
        if (!ReadPlan(input.c_str(), &plan)) return 1;
        linesGoal = plan.linesGoal;
    }

    const fs::path scratch = EnterScratchFolder("/tmp/journey_shots.XXXXXX");
    if (scratch.empty()) return 1;

    int status = 0;
    std::error_code error;
    if (!LinkPlayFolder(play)) {
        std::fprintf(stderr, "journey_shots: %s holds no demo data and asset pack\n", play.c_str());
        status = 1;
    } else if (replay && !fs::copy_file(input, "Tk951MunI.log", error)) {
        std::fprintf(stderr, "journey_shots: cannot read %s\n", input.c_str());
        status = 1;
    } else {
        if (replay) {
            std::FILE* options = std::fopen("Tk951MunD.cnf", "w");
            if (options != nullptr) {
                std::fputs("modeAR=1\n", options);
                std::fclose(options);
            }
        }
        if (!StartJourney(argc, argv, linesGoal)) {
            std::fprintf(stderr, "journey_shots: the program did not start a journey (see %s/Tk951MunX.log)\n",
                         scratch.c_str());
            status = 1;
        } else {
            const char* full = std::getenv("JOURNEY_SHOTS_FULL");
            BeginShots(output.string(), full != nullptr && full[0] == '1');
            if (replay || played) {
                if (played && !RunPlan(plan)) status = 1;
                const int taken = replay ? RunReplay() : shots.taken + SideScreenShotCount();
                std::printf("journey_shots: %d screens before the end (trip day %d %02d:%02d at %d, run phase %d)\n",
                            taken, gD.tripDay, gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.currentStation, RunPhase);
            } else if (!PlayHarnessPlan(plan)) {
                status = 1;
            }
            // A journey that reached its end shows the ending: its frame hook takes the
            // pictures, writes the sheet and leaves the screen.
            if (RunPhase != GoalReached && RunPhase != Failed) WriteSheetOnce();
            sideScreenFrameHook = SideScreenShots;
            ShutDown();
        }
    }
    CloseTimetableLock();
    fs::current_path("/", error);
    if (status == 0) {
        fs::remove_all(scratch, error);
    } else {
        std::fprintf(stderr, "journey_shots: the run's folder (program log Tk951MunX.log) is %s\n", scratch.c_str());
    }
    return status;
}
