// The recorded demo journeys (data/demo/replay/lines.log and municipalities.log), each
// played to its end through the whole program headless: replayed from the operation
// log in the program's replay mode, and played by hand (the log's commands pressed as
// a player presses them, at their game minutes). On every game minute of every ride
// the next-stop word of the game state must name the station of the train's next
// stop, worked out here from the timetable records alone; the journey must reach its
// goal and end back at the start station; the ending ranks the result, a replayed
// journey only for reference, a journey played by hand into the ranking list under
// the name typed at the ending. Each journey must reach every situation, action panel
// and dialog code the program defines, the save screen and the ending. The game state
// of every frame must pass the check a save game passes when it is continued, and
// every code of the words that check reads is reached or has a row of the states no
// journey reaches (game_state_words.h), which the check's own test passes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "common/game_state_words.h"
#include "scripted_input.h"
#include "shell/hand_player.h"
#include "shell/ending.h"
#include "shell/game_clock.h"
#include "shell/journey_setup.h"
#include "shell/loop_fixture.h"
#include "shell/operation_log_lines.h"
#include "shell/main_loop.h"
#include "shell/ranking.h"
#include "shell/save_screen.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStartStation = 851;

// ---- The journeys and what each must show ----

struct Journey {
    const char* name;
    const char* log;  // under data/demo/replay
    bool linesGoal;
};

void PrintTo(const Journey& j, std::ostream* out) { *out << j.name; }

const std::vector<Journey>& Journeys() {
    static const std::vector<Journey> journeys = {
        {"lines", "lines.log", true},
        {"municipalities", "municipalities.log", false},
    };
    return journeys;
}

// Each journey reaches every situation, action panel and dialog code the program
// defines (kSituations, kActionPanels, kOpenDialogs), but for the codes named here
// with the reason the journeys cannot reach them.
struct Unreachable {
    const char* kind;  // "situation", "panel" or "dialog"
    int code;
    const char* reason;
};
const std::vector<Unreachable>& UnreachableCodes() {
    static const std::vector<Unreachable> codes = {
        {"situation", PassingPoint,
         "the demo timetable has no passing point: its builder writes a station passed without a stop, never a "
         "passing point"},
        {"panel", RetiredPanel, "retired: no handler opens it, only a journey saved while it was shown holds it"},
    };
    return codes;
}

bool IsNamedUnreachable(const std::string& kind, int code) {
    for (const Unreachable& u : UnreachableCodes()) {
        if (kind == u.kind && code == u.code) return true;
    }
    return false;
}

// And what no code names: the sale at the station window, a stamp pressed, a photo
// taken, the save screen and the ending.
const std::vector<const char*>& SideScreens() {
    static const std::vector<const char*> all = {"window-sale", "stamp", "photo", "save-screen", "ending"};
    return all;
}

// ---- The train's next stop, from the timetable records alone ----

// The stop of the same train at the far end of the stop's segment: the record there
// that the train reaches under the stop's departing key, the first after the stop's
// departure (of the same train id when the train runs under one); -1 at the end.
int FollowingStop(int index) {
    const StopRecord& r = timetable[index];
    if (r.departureMinute < 0 || r.segment < 1) return -1;
    const SegmentRecord* segment = SegmentAtForWrite(r.segment);
    if (segment == nullptr) return -1;
    const int far = segment->fromStation == r.station ? segment->toStation : segment->fromStation;
    const StationRecord* station = StationAt(far);
    if (station == nullptr) return -1;
    int best = -1;
    int bestTime = 1 << 30;
    bool bestSameId = false;
    for (int i = station->firstStop; i >= 1 && i <= station->lastStop; ++i) {
        const StopRecord& s = timetable[i];
        if (s.station != far || s.arrivingKey != r.trainNumber) continue;
        const int time = s.arrivalMinute >= 0 ? s.arrivalMinute : s.departureMinute;
        if (time < r.departureMinute) continue;
        const bool sameId = r.trainId != 0 && s.trainId == r.trainId;
        if ((sameId && !bestSameId) || (sameId == bestSameId && time < bestTime)) {
            best = i;
            bestTime = time;
            bestSameId = sameId;
        }
    }
    return best;
}

// A ride as seen from the timetable: the boarded stop and the stops after it, and the
// game minute (trip-day based) of the boarded stop's day.
struct RideWatch {
    bool onBoard = false;
    std::vector<int> stops;
    int dayBase = 0;  // trip minute of the train's own 00:00
};

void BeginRide(RideWatch* ride) {
    ride->onBoard = true;
    ride->stops.clear();
    for (int i = gD.boardingWait; i >= 1 && ride->stops.size() < 200; i = FollowingStop(i)) ride->stops.push_back(i);
    const int departure = ride->stops.empty() ? 0 : timetable[ride->stops[0]].departureMinute;
    // The traveller boards a little before the departure; the train's day is the one
    // whose midnight lies a whole number of days before it.
    const int offset = TripMinute() - departure;
    ride->dayBase = (offset + 720 + 1440 * 4) / 1440 * 1440 - 1440 * 4;
}

// The station of the train's next stop at this minute: the first stop after the
// boarded one whose arrival lies after now (at the arrival minute the train stands
// at that stop, and its next stop is the one after it). 0 when there is none.
int ExpectedNextStop(const RideWatch& ride) {
    const int now = TripMinute();
    for (std::size_t k = 1; k < ride.stops.size(); ++k) {
        const StopRecord& s = timetable[ride.stops[k]];
        if (s.arrivalMinute < 0) continue;  // passed without stopping
        if (ride.dayBase + s.arrivalMinute > now) return s.station;
    }
    return 0;
}

// ---- What the run saw ----

struct Watch {
    std::set<int> situations;
    std::set<int> panels;   // shown with no dialog open
    std::set<int> dialogs;
    std::set<std::string> screens;  // the side screens
    RideWatch ride;
    int rideMinutesChecked = 0;
    int rides = 0;
    std::vector<std::string> wrongNextStops;
    bool saveScreenAsked = false;
    int lastMinute = -1;
    // The save check over the game state of every frame.
    long framesChecked = 0;
    std::set<int> minutesChecked;
    std::vector<std::string> unsoundStates;
    std::map<CodeWord, std::set<int>> wordValues;
};

Watch watch;

// What the screens leave behind: a stamp pressed, a photo taken, a ticket bought at
// the window.
void NoteCollections() {
    if (gD.stampCount > 0) watch.screens.insert("stamp");
    if (gD.admissionTicketCount > 0) watch.screens.insert("window-sale");
    for (int place = 0; place < kPlaceCount; ++place) {
        if (gD.photographed[place] > 0) watch.screens.insert("photo");
    }
}

void NoteScreen() {
    watch.situations.insert(gD.situation);
    watch.dialogs.insert(gD.openDialog);
    if (gD.openDialog == NoDialog) watch.panels.insert(gD.actionPanel);
}

// The game state as a save would store it now: the check of a continued save passes
// it, and its enumerated words are noted.
void CheckStateSound() {
    ++watch.framesChecked;
    watch.minutesChecked.insert(TripMinute());
    for (const CodeWordInfo& w : CodeWords())
        for (const int v : WordValues(gD, w.word)) watch.wordValues[w.word].insert(v);
    int offset = -1;
    if (ValidateGameState(gD, &offset) == 0 || watch.unsoundStates.size() >= 10) return;
    char line[160];
    std::snprintf(line, sizeof line, "day %d %02d:%02d frame %d: the check refuses the word at byte %d", gD.tripDay,
                  gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.frameInMinute, offset);
    watch.unsoundStates.push_back(line);
}

// Every frame: the screen shown and the save check, and once a game minute (the
// frame of the minute step) the next-stop word of a ride.
void WatchFrame() {
    NoteScreen();
    CheckStateSound();
    if (gD.frameInMinute != 0 || TripMinute() == watch.lastMinute) return;
    watch.lastMinute = TripMinute();
    if (!IsOnBoard(gD.situation)) {
        watch.ride.onBoard = false;
        return;
    }
    if (!watch.ride.onBoard) {
        BeginRide(&watch.ride);
        ++watch.rides;
    }
    ++watch.rideMinutesChecked;
    const int expected = ExpectedNextStop(watch.ride);
    if (gD.moveFinalDestination != expected && watch.wrongNextStops.size() < 10) {
        char line[160];
        std::snprintf(line, sizeof line, "day %d %02d:%02d train %d at %d: next stop %d, expected %d", gD.tripDay,
                      gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.currentTrainNumber, gD.currentStation,
                      gD.moveFinalDestination, expected);
        watch.wrongNextStops.push_back(line);
    }
}

// The player opens the save screen once, at the station after the second day's first
// arrival, and goes back to the journey from it.
void MaybeOpenSaveScreen() {
    if (watch.saveScreenAsked || gD.tripDay < 2 || gD.situation != OutsideGates || gD.actionPanel != StationPanel ||
        gD.openDialog != NoDialog || PressCountdown != 0 || PendingCommand >= 0 || gD.frameInMinute < 1 ||
        gD.activityMinutesLeft != 0) {
        return;
    }
    watch.saveScreenAsked = true;
    PendingCommand = 202;  // the menu box: a command of every mode, also during a replay
    PressCountdown = 1;
}

// ---- The side screens, driven through their frame hook ----

constexpr int kSaveBackX = 1750, kSaveButtonY = 512;
constexpr int kEndingQuitX = 1688, kEndingQuitY = 966;

struct EndingScript {
    const char* name = nullptr;  // typed at the name entry, nullptr none
    int nameEntryOpened = -1;
    int rank = -1;
    int recordable = -1;
};

EndingScript ending;

void SideScreenFrame(int frame) {
    if (SaveScreenPageNow() != SaveScreenEnded) {
        watch.screens.insert("save-screen");
        if (frame == 1) PushClick(kSaveBackX, kSaveButtonY);
        return;
    }
    watch.screens.insert("ending");
    switch (frame) {
        case 1:
            ending.rank = resultRank;
            ending.recordable = resultRecordable;
            PushKeyDown(SDL_SCANCODE_N);
            break;
        case 2: PushKeyUp(SDL_SCANCODE_N); break;
        case 4:
            ending.nameEntryOpened = EndingNameEntryState() == 2 ? 1 : 0;
            if (ending.nameEntryOpened == 1 && ending.name != nullptr) PushText(ending.name);
            break;
        case 5:
            if (ending.nameEntryOpened == 1) PushKeyDown(SDL_SCANCODE_RETURN);
            break;
        case 6:
            if (ending.nameEntryOpened == 1) PushKeyUp(SDL_SCANCODE_RETURN);
            break;
        case 9: PushKeyDown(SDL_SCANCODE_Y); break;
        case 10: PushKeyUp(SDL_SCANCODE_Y); break;
        case 13: PushClick(kEndingQuitX, kEndingQuitY); break;
        default:
            if (frame > 400) PushQuit();  // a script that went wrong cannot hang the test
            break;
    }
}

// ---- Playing a log by hand ----

HandPlayer hand;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Once the input is over nobody plays on: a ride, walk or chosen train under way goes
// on to its end (the journey's last arrival reaches its goal), then the run stops as
// a quit from the save screen.
constexpr long kFrameLimit = 3000000;
long framesRun = 0;

void StopWhenNobodyPlaysOn(bool inputOver) {
    const bool moving = IsOnBoard(gD.situation) || (gD.situation >= Walking && gD.situation <= TaxiAtJunction) ||
                        gD.situation == AtInn || gD.followingStops[0] > 0;
    if ((inputOver && !moving) || ++framesRun > kFrameLimit) {
        if (RunPhase == Playing) RunPhase = QuitRequested;
    }
}

void ReplayFrame() {
    WatchFrame();
    MaybeOpenSaveScreen();
    StopWhenNobodyPlaysOn(Options.ReplayMode <= 0);
}

void HandFrame() {
    WatchFrame();
    MaybeOpenSaveScreen();
    PlayByHandFrame(&hand, true);
    StopWhenNobodyPlaysOn(hand.next >= hand.commands.size() && PendingCommand < 0);
}

// ---- The fixture ----

class WholeJourneyTest : public LoopTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ResetLoopWords();
        PutDemoData();
        LinkPlayAssets();
        // Nothing looks at the pictures: the null drawing mode keeps the runs short.
        setenv("TK_DRAW", "null", 1);
        watch = Watch{};
        ending = EndingScript{};
        hand = HandPlayer{};
        framesRun = 0;
    }
    void TearDown() override {
        journeyFrameHook = nullptr;
        sideScreenFrameHook = nullptr;
        unsetenv("TK_DRAW");
        LoopTest::TearDown();
    }

    static fs::path LogPath(const Journey& j) { return fs::path(TK_SOURCE_DIR) / "data/demo/replay" / j.log; }

    // The settings the journey was recorded with: the goal of the title menu.
    static void PutSettings(const Journey& j) {
        InitSettings(&gC);
        gC.menuGoalChoice = static_cast<std::int16_t>(j.linesGoal ? 1 : 6);
        ASSERT_EQ(WriteSettings(), 0);
        ResetProgramState();
    }

    // The goal reached and the traveller back at the start station.
    static void ExpectGoalReached(const Journey& j) {
        EXPECT_GT(gD.finishTripDay, 0);
        EXPECT_EQ(gD.currentStation, kStartStation);
        EXPECT_LE(gD.situation, FerryWaitingRoom);
        if (j.linesGoal) {
            EXPECT_EQ(GoalType, AllLines);
            EXPECT_EQ(gD.nationalLinesDone, 2);
            EXPECT_EQ(gD.privateLinesDone, 2);
        } else {
            EXPECT_EQ(GoalType, AllMunicipalities);
            EXPECT_EQ(gD.municipalitiesDone, 2);
        }
        EXPECT_GE(gD.health, 1);
        EXPECT_GE(gD.moneyLeft, 1);
    }

    static void ExpectNextStopsRight() {
        ::testing::Test::RecordProperty("rides", watch.rides);
        ::testing::Test::RecordProperty("rideMinutesChecked", watch.rideMinutesChecked);
        ::testing::Test::RecordProperty("tripDays", gD.tripDay);
        EXPECT_GT(watch.rides, 3);
        EXPECT_GT(watch.rideMinutesChecked, 60);
        for (const std::string& wrong : watch.wrongNextStops) ADD_FAILURE() << wrong;
    }

    // Every code of a kind the program defines was reached, but for those named
    // unreachable, which no journey reaches.
    template <typename Code, std::size_t N>
    static void ExpectEveryCode(const Journey& j, const char* kind, const Code (&codes)[N], const std::set<int>& seen) {
        std::string reached;
        for (int code : seen) reached += (reached.empty() ? "" : " ") + std::to_string(code);
        ::testing::Test::RecordProperty(std::string(kind) + "s", reached);
        std::printf("%s journey, %ss reached: %s\n", j.name, kind, reached.c_str());
        for (const Code code : codes) {
            if (IsNamedUnreachable(kind, code)) {
                EXPECT_EQ(seen.count(code), 0u) << j.name << " journey reached " << kind << " " << static_cast<int>(code)
                                                << ", named unreachable";
            } else {
                EXPECT_NE(seen.count(code), 0u) << j.name << " journey never reached " << kind << " "
                                                << static_cast<int>(code);
            }
        }
    }

    // Every frame's state passes the save check, and every code of a checked word is
    // reached by the journey or has a row of the states no journey reaches.
    static void ExpectEveryStateSound(const Journey& j) {
        ::testing::Test::RecordProperty("framesChecked", std::to_string(watch.framesChecked));
        ::testing::Test::RecordProperty("minutesChecked", static_cast<int>(watch.minutesChecked.size()));
        std::printf("%s journey, save check: %ld frames over %zu game minutes, %zu refused\n", j.name,
                    watch.framesChecked, watch.minutesChecked.size(), watch.unsoundStates.size());
        EXPECT_GT(watch.minutesChecked.size(), 1440u * 2);
        for (const std::string& unsound : watch.unsoundStates) ADD_FAILURE() << j.name << ": " << unsound;
        for (const CodeWordInfo& w : CodeWords()) {
            const std::set<int>& seen = watch.wordValues[w.word];
            std::string reached;
            for (const int v : seen) reached += (reached.empty() ? "" : " ") + std::to_string(v);
            std::printf("%s journey, %s values: %s\n", j.name, w.name, reached.c_str());
            for (const int code : w.codes) {
                if (seen.count(code) != 0) continue;
                bool row = false;
                for (const WrittenState& r : StatesBeyondTheJourneys())
                    for (const auto& [word, value] : r.words) row = row || (word == w.word && value == code);
                EXPECT_TRUE(row) << j.name << " journey never reached " << w.name << " " << code
                                 << ", and no row of the states no journey reaches holds it";
            }
        }
    }

    static void ExpectScreensShown(const Journey& j) {
        NoteCollections();
        ExpectEveryCode(j, "situation", kSituations, watch.situations);
        ExpectEveryCode(j, "panel", kActionPanels, watch.panels);
        ExpectEveryCode(j, "dialog", kOpenDialogs, watch.dialogs);
        std::string seen;
        for (const std::string& screen : watch.screens) seen += (seen.empty() ? "" : " ") + screen;
        ::testing::Test::RecordProperty("screens", seen);
        std::printf("%s journey, side screens: %s\n", j.name, seen.c_str());
        for (const char* screen : SideScreens()) EXPECT_TRUE(watch.screens.count(screen) != 0) << j.name << ": " << screen;
    }
};

class ReplayedJourney : public WholeJourneyTest, public ::testing::WithParamInterface<Journey> {};

TEST_P(ReplayedJourney, ReachesItsGoalWithTheRightNextStopOnEveryRide) {
    const Journey& j = GetParam();
    ASSERT_TRUE(fs::exists(LogPath(j))) << LogPath(j);
    PutSettings(j);
    fs::copy_file(LogPath(j), "Tk951MunI.log", fs::copy_options::overwrite_existing);
    std::ofstream("Tk951MunD.cnf") << "modeAR=1\n";
    journeyFrameHook = ReplayFrame;
    sideScreenFrameHook = SideScreenFrame;
    ending.name = "Replay";

    ASSERT_EQ(Run("new"), 0);
    const std::string log = ProgramLog();
    EXPECT_NE(Find(log, "再現実行モードで起動します。"), std::string::npos);
    EXPECT_EQ(Find(log, "強制停止"), std::string::npos);
    EXPECT_EQ(gD.replayStarts, 1);
    ExpectGoalReached(j);
    ExpectNextStopsRight();
    ExpectScreensShown(j);
    ExpectEveryStateSound(j);
    EXPECT_NE(Find(log, j.linesGoal ? "おめでとうございます。完乗を達成しました"
                                    : "おめでとうございます。全市町村完全踏破を達成しました"),
              std::string::npos);

    // A replayed journey gets its place for reference only: no name, no record.
    EXPECT_EQ(ending.rank, 0);
    EXPECT_EQ(ending.recordable, 0);
    EXPECT_EQ(ending.nameEntryOpened, 0);
    EXPECT_FALSE(fs::exists("Tk951MunY.bin"));

    // The replay wrote the recorded commands again.
    EXPECT_EQ(InputLines(OperationLog()), InputLines(ReadText(LogPath(j))));
}

INSTANTIATE_TEST_SUITE_P(Demo, ReplayedJourney, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

class JourneyPlayedByHand : public WholeJourneyTest, public ::testing::WithParamInterface<Journey> {};

TEST_P(JourneyPlayedByHand, EntersTheRankingUnderTheNameTypedAtTheEnding) {
    const Journey& j = GetParam();
    PutSettings(j);
    hand.commands = InputCommands(ReadText(LogPath(j)));
    ASSERT_GT(hand.commands.size(), 50u);
    journeyFrameHook = HandFrame;
    sideScreenFrameHook = SideScreenFrame;
    ending.name = "Tabibito";

    ASSERT_EQ(Run("new"), 0);
    EXPECT_EQ(hand.next, hand.commands.size());
    EXPECT_EQ(gD.replayStarts, 0);
    ExpectGoalReached(j);
    ExpectNextStopsRight();
    ExpectScreensShown(j);
    ExpectEveryStateSound(j);
    EXPECT_NE(Find(ProgramLog(), j.linesGoal ? "おめでとうございます。完乗を達成しました"
                                             : "おめでとうございます。全市町村完全踏破を達成しました"),
              std::string::npos);

    // The same commands, at the same minutes, as the recording.
    EXPECT_EQ(InputLines(OperationLog()), InputLines(ReadText(LogPath(j))));

    // Named at the ending and recorded at the top of its list, in the results file:
    // the list of the season and of the goal's mode (the line-goal mode, or the
    // traversal rule after the two line modes).
    EXPECT_EQ(ending.rank, 0);
    EXPECT_EQ(ending.recordable, 1);
    EXPECT_EQ(ending.nameEntryOpened, 1);
    EXPECT_STREQ(gC.playerName, "Tabibito");
    const int season = gD.season + (gD.nationalOnly > 0 ? 3 : 0);
    const int mode = j.linesGoal ? gD.lineGoalMode : gD.traversalRule + 2;
    ASSERT_TRUE(season >= 0 && season < kSeasonIndexCount && mode >= 0 && mode < kResultModeCount);
    if (j.linesGoal) {
        EXPECT_EQ(mode, 1);
    }
    ASSERT_TRUE(fs::exists("Tk951MunY.bin"));
    ConstructPastRecords();
    ASSERT_EQ(LoadPastRecords(), 0);
    const ResultRecord& top = gY[season][mode][0];
    EXPECT_STREQ(top.resultPlayerName, "Tabibito");
    EXPECT_EQ(top.finishTripDay, gD.finishTripDay);
    EXPECT_EQ(top.finishMinute, gD.finishMinute);
    EXPECT_EQ(top.goalStation, gD.goalStation);
}

INSTANTIATE_TEST_SUITE_P(Demo, JourneyPlayedByHand, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

// ---- A save right after choosing the new route ticket ----

struct ChoiceSave {
    bool saved = false;
    int saveResult = -5;
    GameState state{};
};

ChoiceSave choiceSave;

// Saves the journey to slot 03 in the frame after the ticket choice stored the new
// route ticket (普通きっぷ(新規)), and ends the run there.
void SaveAtNewRouteTicket() {
    if (!choiceSave.saved && gD.selectedTicket == NewRouteTicket && gD.openDialog == NoDialog) {
        choiceSave.saved = true;
        choiceSave.saveResult = WriteSaveGame("03");
        std::memcpy(&choiceSave.state, &gD, sizeof gD);
    }
    if ((choiceSave.saved || ++framesRun > kFrameLimit) && RunPhase == Playing) RunPhase = QuitRequested;
}

class NewRouteTicketSave : public WholeJourneyTest, public ::testing::WithParamInterface<Journey> {};

// Both recorded journeys choose the new route ticket at the start station in their
// first minutes; a journey saved right then is continued through the program's own
// continue, with the ticket still chosen.
TEST_P(NewRouteTicketSave, IsContinuedFromItsSlot) {
    const Journey& j = GetParam();
    PutSettings(j);
    fs::copy_file(LogPath(j), "Tk951MunI.log", fs::copy_options::overwrite_existing);
    std::ofstream("Tk951MunD.cnf") << "modeAR=1\n";
    choiceSave = ChoiceSave{};
    journeyFrameHook = SaveAtNewRouteTicket;
    ASSERT_EQ(Run("new"), 0);
    ASSERT_TRUE(choiceSave.saved);
    ASSERT_EQ(choiceSave.saveResult, 0);
    const GameState& saved = choiceSave.state;
    EXPECT_EQ(saved.currentStation, kStartStation);
    EXPECT_EQ(saved.tripDay, 1);
    EXPECT_LE(saved.minuteOfDay, 6 * 60);
    std::printf("%s journey: saved at day %d %02d:%02d at %d with the new route ticket chosen\n", j.name,
                saved.tripDay, saved.minuteOfDay / 60, saved.minuteOfDay % 60, saved.currentStation);
    journeyFrameHook = nullptr;
    std::filesystem::remove("Tk951MunI.log");
    std::filesystem::remove("Tk951MunD.cnf");

    ResetProgramState();
    unsetenv("TK_AUTOPLAY");
    const StartChoices choices = {StartHeadless, kKitDrawNull, kGoalChoiceFromSettings, AutoplayContinue, 3, nullptr};
    char program[] = "tk951mun";
    char* argv[] = {program, nullptr};
    int exitCode = -5;
    const int started = StartProgram(1, argv, &choices, &exitCode);
    const std::string log = ProgramLog();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(continuedJourney, 1);
    EXPECT_EQ(Find(log, "セーブデータ回復中に継続不能なエラーが発生しました。"), std::string::npos);
    EXPECT_EQ(gD.selectedTicket, NewRouteTicket);
    EXPECT_EQ(gD.currentStation, saved.currentStation);
    EXPECT_EQ(gD.situation, saved.situation);
    EXPECT_EQ(gD.tripDay, saved.tripDay);
    EXPECT_EQ(gD.minuteOfDay, saved.minuteOfDay);
    if (started == 1) EndKit();
    CloseTimetableLock();
    KitAskHeadless(0);
}

INSTANTIATE_TEST_SUITE_P(Demo, NewRouteTicketSave, ::testing::ValuesIn(Journeys()),
                         [](const ::testing::TestParamInfo<Journey>& info) { return std::string(info.param.name); });

// What the journeys are excused from reaching are codes of the program, each with its
// reason.
TEST(WholeJourneys, CodesNamedUnreachableAreCodesOfTheProgram) {
    for (const Unreachable& u : UnreachableCodes()) {
        bool defined = false;
        for (const Situation c : kSituations) defined = defined || (std::string(u.kind) == "situation" && c == u.code);
        for (const ActionPanel c : kActionPanels) defined = defined || (std::string(u.kind) == "panel" && c == u.code);
        for (const OpenDialog c : kOpenDialogs) defined = defined || (std::string(u.kind) == "dialog" && c == u.code);
        EXPECT_TRUE(defined) << u.kind << " " << u.code;
        EXPECT_NE(std::string(u.reason), "") << u.kind << " " << u.code;
    }
}

}  // namespace
