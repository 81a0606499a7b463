// The program from its start to the stop after the journey set-up: the window scale,
// the command line, the exit codes, the title menu's choices and the set-up of a new
// or continued journey.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "kit/kit_mutex.h"
#include "kit/kit_surface.h"
#include "kit/kit_window.h"
#include "shell/journey_setup.h"
#include "shell/program_fixture.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace {

struct ScaleCase {
    int left, top, right, bottom;
    double scale;
    int topOffset;
};

class WindowScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScaleTest, SmallerRatioWinsAndASpareThirdGoesAbove) {
    const ScaleCase& c = GetParam();
    WindowPlacement p = {{c.left, c.top, c.right, c.bottom}, 0, 0, 0, 0};
    ComputeWindowScale(&p);
    EXPECT_DOUBLE_EQ(p.scale, c.scale);
    EXPECT_EQ(p.topOffset, c.topOffset);
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, WindowScaleTest,
    ::testing::Values(ScaleCase{0, 0, 1920, 1080, 1.0, 10},              // the height leaves room
                      ScaleCase{0, 0, 1280, 1000, 1280.0 / 1920, 100},   // the width limits
                      ScaleCase{1920, 40, 3840, 1120, 1.0, 10},          // a second monitor, task bar on top
                      ScaleCase{0, 0, 2560, 1050, 1.0, 0}),              // the height limits exactly
    [](const ::testing::TestParamInfo<ScaleCase>& info) {
        const ScaleCase& c = info.param;
        return "at" + std::to_string(c.left) + "_" + std::to_string(c.right - c.left) + "x" +
               std::to_string(c.bottom - c.top);
    });

TEST(CommandLineTest, JoinsArgumentsWithinTheBoundWithoutHalvingACharacter) {
    char program[] = "tk951mun";
    char plain[] = "--headless";
    char out[256];
    char* two[] = {program, plain};
    EXPECT_EQ(JoinCommandLine(2, two, out, sizeof out), 19);
    EXPECT_STREQ(out, "tk951mun --headless");

    // 252 ASCII bytes, a space, then two-byte characters: only one of them fits.
    std::string longArg(252, 'a');
    char japanese[] = "\xE6\x97\xA5\xE6\x9C\xAC";  // two characters, UTF-8
    char* cut[] = {longArg.data(), japanese};
    const int length = JoinCommandLine(2, cut, out, sizeof out);
    EXPECT_EQ(length, 255);
    EXPECT_EQ(static_cast<unsigned char>(out[253]), 0x93u);  // lead byte of the first character
    EXPECT_EQ(out[255], '\0');

    char broken[] = "\xFF\xFE";
    char* bad[] = {program, broken};
    JoinCommandLine(2, bad, out, sizeof out);
    EXPECT_STREQ(out, "tk951mun ?");
}

TEST(AutoplayTest, ParsesTheThreeChoices) {
    struct Case {
        const char* text;
        int choice;
        int slot;
    };
    const Case cases[] = {
        {"new", AutoplayNew, 0},           {"quit", AutoplayQuit, 0},        {"continue:01", AutoplayContinue, 1},
        {"continue:11", AutoplayContinue, 11}, {"continue:12", AutoplayNone, 0}, {"continue:00", AutoplayNone, 0},
        {"continue:1", AutoplayNone, 0},   {"continue:1x", AutoplayNone, 0}, {"NEW", AutoplayNone, 0},
        {"", AutoplayNone, 0},             {nullptr, AutoplayNone, 0},
    };
    for (const Case& c : cases) {
        int slot = -1;
        EXPECT_EQ(ParseAutoplay(c.text, &slot), c.choice) << (c.text ? c.text : "(null)");
        EXPECT_EQ(slot, c.slot) << (c.text ? c.text : "(null)");
    }
}

TEST(MusicVolumeTest, StepTimes255OverNineZeroWhileMutedAndDamagedStepsKeptInRange) {
    struct Case {
        int step, muted, numerator, denominator, volume;
    };
    const Case cases[] = {
        {7, 0, 1, 9, 198},   {9, 0, 1, 9, 255},     {7, 1, 1, 9, 0},
        {7, 0, 29, 300, 172}, {7, 0, 0, 300, 0},     {2147483647, 0, 1, 9, 255},
        {-5, 0, 1, 9, 0},
    };
    const SettingsRecord saved = gC;
    for (const Case& c : cases) {
        gC.bgmVolume = c.step;
        gC.muted = static_cast<std::int16_t>(c.muted);
        EXPECT_EQ(FadedMusicVolume(c.numerator, c.denominator), c.volume) << c.step << " " << c.numerator;
    }
    gC = saved;
}

class StartupTest : public ProgramTest {
protected:
    // Runs the program in a child process, so that a start-up that hangs is stopped:
    // the child's exit code, or -1 (a failure of the test) when it had to be killed.
    int RunInChild(const char* choice) {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0) return -1;
        if (child == 0) _exit(Run(choice) == 0 ? 0 : 1);
        int status = 0;
        pid_t done = 0;
        for (int waited = 0; waited < 1200 && done == 0; ++waited) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) usleep(100000);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the start-up waited on a FIFO";
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(StartupTest, DamagedVolumesInTheSettingsFileDoNotStopTheRun) {
    PutDemoData();
    gC.bgmVolume = 2147483647;
    gC.seVolume = -2147483647 - 1;
    ASSERT_EQ(WriteSettings(), 0);
    ResetProgramState();
    EXPECT_EQ(Run("new"), 0);
    EXPECT_NE(Find(ProgramLog(), "ゲームを開始しました。(0,1)"), std::string::npos);
}

// The work area and the scale are logged before the kit starts; the window's frame
// exists only once the kit has opened the window: its sizes follow on a line of their
// own, before the window is placed.
TEST_F(StartupTest, FrameLineReadsTheOpenedWindowAfterTheWorkArea) {
    PutDemoData();
    std::ofstream("Tk951MunD.cnf") << "logLvl=2\n";
    KitSetHeadlessWindowBorders(31, 8, 8, 8);
    const int code = Run("new");
    KitSetHeadlessWindowBorders(0, 0, 0, 0);
    ASSERT_EQ(code, 0);
    const std::string log = ProgramLog();
    const std::size_t workArea = Find(log, "作業領域 : (");
    ASSERT_NE(workArea, std::string::npos);
    const std::string text = log.substr(workArea, log.find('\n', workArea) - workArea);
    EXPECT_NE(Find(text, "1.000000, "), std::string::npos) << text;
    EXPECT_NE(Find(text, "Y補:"), std::string::npos) << text;
    const std::size_t frame = Find(log, "枠(8, 8)  タ:23");
    EXPECT_LT(workArea, frame);
    EXPECT_LT(frame, Find(log, "ゲームウインドウを生成しました"));
}

// A kit that fails to start (here: one already running refuses to start again) ends
// the run with -1, after the work-area line; no frame line, no window.
TEST_F(StartupTest, KitThatFailsToStartStillLogsTheWorkArea) {
    PutDemoData();
    std::ofstream("Tk951MunD.cnf") << "logLvl=2\n";
    KitConfig running;
    KitDefaultConfig(&running);
    running.headless = 1;
    running.drawMode = kKitDrawNull;
    ASSERT_EQ(KitStart(&running), 0);
    EXPECT_EQ(Run("new"), -1);
    const std::string log = ProgramLog();
    const std::size_t workArea = Find(log, "作業領域 : (");
    ASSERT_NE(workArea, std::string::npos) << log;
    EXPECT_LT(workArea, Find(log, "回復不能なエラーが発生しました。(KitInit)"));
    EXPECT_NE(Find(log, "回復不能なエラーが発生しました。(KitInit)"), std::string::npos);
    EXPECT_EQ(Find(log, "枠("), std::string::npos);
    EXPECT_EQ(Find(log, "ゲームウインドウを生成しました"), std::string::npos);
    EXPECT_EQ(Find(log, "メニュー画面"), std::string::npos);
}

TEST_F(StartupTest, MissingMasterDataEndsWithMinusOneBeforeTheKit) {
    EXPECT_EQ(Run("new"), -1);
    EXPECT_EQ(KitIsStarted(), 0);
    const std::string log = ProgramLog();
    EXPECT_NE(Find(log, "プログラムの実行を開始しました。(Ver.5.07a)"), std::string::npos);
    EXPECT_EQ(Find(log, "ゲームウインドウを生成しました"), std::string::npos);
    EXPECT_EQ(Find(log, "メニュー画面"), std::string::npos);
}

TEST_F(StartupTest, DamagedMasterDataEndsWithMinusOne) {
    std::ofstream("Tk951MunB.bin", std::ios::binary) << "QK not a master data file";
    EXPECT_EQ(Run("new"), -1);
    EXPECT_EQ(KitIsStarted(), 0);
}

// Every run closes the timetable lock it opened, whichever way it ends: the kit's
// table of lock handles is as free afterwards as before.
TEST_F(StartupTest, EveryRunClosesItsTimetableLock) {
    EXPECT_EQ(Run("new"), -1);  // no master data: the run ends before the kit starts
    PutDemoData();
    EXPECT_EQ(Run("quit"), 0);
    std::vector<int> handles;
    for (int i = 0; i < 64; ++i) handles.push_back(KitCreateNamedMutex("probe"));
    for (int handle : handles) EXPECT_GT(handle, 0);
    for (int handle : handles) KitCloseNamedMutex(handle);
}

TEST_F(StartupTest, QuitFromTheMenuLoadsNoPicturesAndEndsTheKit) {
    PutDemoData();
    LinkPlayAssets();
    EXPECT_EQ(Run("quit"), 0);
    EXPECT_EQ(KitIsStarted(), 0);
    EXPECT_EQ(PictureTable[0], 0);      // the journey's pictures were never loaded
    EXPECT_EQ(EffectSounds[0], 0);
    const std::string log = ProgramLog();
    EXPECT_NE(Find(log, "メニュー画面の表示を開始しました"), std::string::npos);
    EXPECT_NE(Find(log, "プログラムを終了しました。(メニュー)"), std::string::npos);
    EXPECT_EQ(Find(log, "ゲームを開始しました"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("Tk951MunZ.bin"));  // settings written
}

TEST_F(StartupTest, FifosAndLeftoversOfAKilledWriteDoNotHoldTheStartUp) {
    PutDemoData();
    // The options and proxy files as FIFOs nobody writes into: a plain open of either
    // would wait for ever.
    ASSERT_EQ(0, mkfifo("Tk951MunD.cnf", 0644));
    ASSERT_EQ(0, mkfifo("Tk951MunP.ini", 0644));
    std::filesystem::create_directory("SaveData");
    for (const char* name : {"Tk951MunY.bin.part", "SaveData/Tk951MunSv03.bin.part", "SaveData/keep.part"})
        std::ofstream(name) << "cut short";

    ASSERT_EQ(0, RunInChild("quit"));
    EXPECT_NE(Find(ProgramLog(), "プログラムを終了しました。(メニュー)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("Tk951MunY.bin.part"));
    EXPECT_FALSE(std::filesystem::exists("SaveData/Tk951MunSv03.bin.part"));
    EXPECT_TRUE(std::filesystem::exists("SaveData/keep.part"));
}

// An options file far larger than one ever is sets nothing, and the line that says so
// outlives the emptying of the program log that follows its reading.
TEST_F(StartupTest, OptionsFileTooLargeIsLoggedInTheNewProgramLog) {
    PutDemoData();
    std::ofstream("Tk951MunD.cnf") << "logLvl=2\n";
    std::filesystem::resize_file("Tk951MunD.cnf", std::uintmax_t{1} << 32);  // sparse
    ASSERT_EQ(Run("quit"), 0);
    const std::string log = ProgramLog();
    const std::size_t start = Find(log, "プログラムの実行を開始しました。");
    const std::size_t damaged = Find(log, "環境ファイル：Tk951MunD.cnfが不正です(サイズ)。4294967296");
    ASSERT_NE(damaged, std::string::npos) << log;
    EXPECT_LT(start, damaged);
    EXPECT_EQ(Find(log, "作業領域"), std::string::npos);  // the level of the file was not taken
}

TEST_F(StartupTest, FifosInPlaceOfBothLogsAreSkippedAndTheJourneyStarts) {
    PutDemoData();
    ASSERT_EQ(0, mkfifo("Tk951MunX.log", 0644));
    ASSERT_EQ(0, mkfifo("Tk951MunO.log", 0644));
    std::ofstream("Tk951MunD.cnf") << "logLvl=2\n";
    ASSERT_EQ(0, RunInChild("new"));
    // The run went on to its end: the settings are written when nobody plays on.
    EXPECT_TRUE(std::filesystem::exists("Tk951MunZ.bin"));
    EXPECT_EQ(std::filesystem::file_type::fifo, std::filesystem::status("Tk951MunX.log").type());
    EXPECT_EQ(std::filesystem::file_type::fifo, std::filesystem::status("Tk951MunO.log").type());
}

TEST_F(StartupTest, HeadlessRunWithoutAChoiceQuitsFromTheMenu) {
    PutDemoData();
    EXPECT_EQ(Run(nullptr), 0);
    EXPECT_NE(Find(ProgramLog(), "プログラムを終了しました。(メニュー)"), std::string::npos);
}

TEST_F(StartupTest, NewJourneyIsSetUpAndTheProgramStopsCleanly) {
    PutDemoData();
    LinkPlayAssets();
    std::filesystem::create_directories("Temp");
    std::ofstream("Temp/tmp1234.tmp") << "work";
    setenv("TK_SCREENSHOT", "first.png", 1);
    const int code = Run("new", "\xE6\x97\xA5\xE6\x9C\xAC");  // UTF-8, as the system passes it
    unsetenv("TK_SCREENSHOT");
    ASSERT_EQ(code, 0);
    // The journey's first picture was left where TK_SCREENSHOT asked.
    std::ifstream shot("first.png", std::ios::binary);
    char head[24] = {};
    shot.read(head, sizeof head);
    EXPECT_EQ(std::string(head + 1, 3), "PNG");
    EXPECT_EQ(static_cast<unsigned char>(head[18]) * 256 + static_cast<unsigned char>(head[19]), 1920);
    EXPECT_EQ(KitIsStarted(), 0);
    EXPECT_EQ(stationTable, nullptr);  // tables freed
    EXPECT_FALSE(std::filesystem::exists("Temp/tmp1234.tmp"));
    EXPECT_TRUE(std::filesystem::exists("Tk951MunZ.bin"));

    // The lines of the run, in order.
    const std::string log = ProgramLog();
    const char* const lines[] = {
        "プログラムの実行を開始しました。(Ver.5.07a)",
        "tk951mun --headless 日本",
        "ゲームウインドウを生成しました",
        "メニュー画面の表示を開始しました",
        "1983年の",
        "ゲームを開始しました。(0,1)",
        "プログラムの実行を終了しました。(Ver.5.07a)",
    };
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = Find(log, line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: line " << (&line - lines);
        at = found;
    }
    EXPECT_NE(OperationLog().find(">>(option) [ 1, 0, 0, 0, 0, 0]"), std::string::npos);

    // The journey as set up.
    EXPECT_EQ(continuedJourney, 0);
    EXPECT_EQ(GoalType, AllMunicipalities);
    EXPECT_EQ(gD.currentStation, 851);
    EXPECT_EQ(gD.visited[851], 1);
    EXPECT_EQ(gD.month, 7);
    EXPECT_EQ(gD.dayOfMonth, 23);
    EXPECT_EQ(gD.weekday, 6);
    EXPECT_EQ(gD.minuteOfDay, 270);
    EXPECT_EQ(gD.tripDay, 1);
    EXPECT_EQ(gD.framesPerMinute, 40);
    EXPECT_EQ(gD.incomeTotal, 35000);
    EXPECT_EQ(gD.expenseTotal, 0);
    EXPECT_EQ(gD.money, gD.startMoney + 35000);
    EXPECT_EQ(gD.lineGoalMode, LineGoalAnyRide);
    EXPECT_EQ(gD.linesToComplete, gD.lineCount - 7);
    EXPECT_EQ(gD.journal.count, 2);
    EXPECT_EQ(gD.programVersionAtStart, 5071);
    EXPECT_NE(gD.firstStartTime, 0);
    EXPECT_GT(gD.timetableCount, 1);
    EXPECT_EQ(gD.bgmTrack, 6);
    EXPECT_EQ(RunPhase, QuitRequested);

    // Map hotspots: the stations of the demo region, then the tall box of place 1061.
    ASSERT_GT(mapHotspotCount, 1);
    for (int i = 0; i < mapHotspotCount - 1; ++i) {
        const MapHotspot& h = MapHotspotTable[i];
        EXPECT_NE(h.station, 160);
        EXPECT_EQ(h.x2 - h.x1, 8);
        EXPECT_EQ(h.y2 - h.y1, 8);
    }
    const MapHotspot& last = MapHotspotTable[mapHotspotCount - 1];
    EXPECT_EQ(last.station, 1061);
    EXPECT_EQ(last.y2 - last.y1, 84);
}

struct MenuChoiceCase {
    int easyMode;
    int goalChoice;   // settings as the last menu left them
    int income;
    int goal;
    int traversalRule;
    const char* option;
};

class MenuChoiceTest : public ProgramTest, public ::testing::WithParamInterface<MenuChoiceCase> {};

TEST_P(MenuChoiceTest, SettingsOfTheLastMenuShapeTheNewJourney) {
    const MenuChoiceCase& c = GetParam();
    PutDemoData();
    gC.menuEasyMode = static_cast<std::int16_t>(c.easyMode);
    gC.menuGoalChoice = static_cast<std::int16_t>(c.goalChoice);
    ASSERT_EQ(WriteSettings(), 0);
    ResetProgramState();
    ASSERT_EQ(Run("new"), 0);
    EXPECT_EQ(gD.incomeTotal, c.income);
    EXPECT_EQ(gD.money, gD.startMoney + c.income);
    EXPECT_EQ(gD.easyMode, c.easyMode);
    EXPECT_EQ(GoalType, c.goal);
    EXPECT_EQ(gD.goalTypeSaved, c.goal);
    EXPECT_EQ(gD.traversalRule, c.traversalRule);
    EXPECT_EQ(gD.lineGoalMode, 1);
    EXPECT_EQ(gD.season, 0);
    EXPECT_EQ(gD.nationalOnly, 0);
    EXPECT_EQ(gD.month * 100 + gD.dayOfMonth, 723);
    EXPECT_EQ(gD.minuteOfDay, 270);
    EXPECT_EQ(gD.visited[851], 1);
    EXPECT_NE(OperationLog().find(c.option), std::string::npos) << OperationLog();
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MenuChoiceTest,
    ::testing::Values(MenuChoiceCase{0, 6, 35000, AllMunicipalities, 0, "[ 1, 0, 0, 0, 0, 0]"},
                      MenuChoiceCase{1, 7, 135000, AllMunicipalities, 1, "[ 1, 0, 0, 0, 1, 1]"},
                      MenuChoiceCase{0, 9, 35000, AllMunicipalities, 3, "[ 1, 0, 0, 0, 0, 3]"},
                      MenuChoiceCase{1, 1, 135000, AllLines, 0, "[ 1, 0, 0, 0, 1, 0]"},
                      // A line-goal mode the menu does not offer: its default choice.
                      MenuChoiceCase{0, 3, 35000, AllMunicipalities, 0, "[ 1, 0, 0, 0, 0, 0]"}),
    [](const ::testing::TestParamInfo<MenuChoiceCase>& info) {
        return "easy" + std::to_string(info.param.easyMode) + "_goal" + std::to_string(info.param.goalChoice);
    });

// A first run sets up a new journey; it is changed and saved to slot 03 as the main
// loop would, then a second run continues it.
class ContinueTest : public ProgramTest {
protected:
    void SaveJourney() {
        PutDemoData();
        ASSERT_EQ(Run("new"), 0);
        baseTimetableCount = gD.timetableCount;
        gD.tripDay = 5;
        gD.money = 12345;
        gD.incomeTotal = 777;
        gD.firstStartTime = 1000;
        std::snprintf(saveLabel, sizeof saveLabel, "%s", "slot three");
        ASSERT_EQ(WriteSaveGame("03"), 0);
        ResetProgramState();
    }
    s32 baseTimetableCount = 0;
};

TEST_F(ContinueTest, ContinuedJourneyKeepsItsStateAndGetsNoStartMoney) {
    SaveJourney();
    ASSERT_EQ(Run("continue:03"), 0);
    EXPECT_EQ(continuedJourney, 1);
    EXPECT_EQ(gD.tripDay, 5);
    EXPECT_EQ(gD.money, 12345);
    EXPECT_EQ(gD.incomeTotal, 777);
    EXPECT_EQ(gD.firstStartTime, 1000);
    EXPECT_EQ(gD.timetableCount, baseTimetableCount);  // the base count of this run plus the extension
    EXPECT_NE(Find(ProgramLog(), "ゲームを開始しました。(1,1)"), std::string::npos);
}

// A save that cannot be restored ends the program from the menu, and the run tells
// its caller it failed.
TEST_F(ContinueTest, DamagedSaveEndsTheProgramWithMinusOne) {
    // The header still names the slot; the body is cut short.
    for (const std::uintmax_t size : {std::uintmax_t{2 + 144 + 1000}, std::uintmax_t{15953}}) {
        SaveJourney();
        std::filesystem::resize_file("SaveData/Tk951MunSv03.bin", size);
        EXPECT_EQ(Run("continue:03"), -1) << size;
        EXPECT_EQ(KitIsStarted(), 0);
        const std::string log = ProgramLog();
        EXPECT_NE(Find(log, "セーブデータ回復中に継続不能なエラーが発生しました。"), std::string::npos) << size;
        EXPECT_EQ(Find(log, "ゲームを開始しました"), std::string::npos) << size;
        ResetProgramState();
    }
}

// A tool's run: every choice comes from its StartChoices; the command line and the
// environment, which here ask for a person's run (a window, another goal, a quit from
// the menu, a picture of the menu elsewhere), count for nothing.
struct ToolChoiceCase {
    const char* name;
    StartChoices choices;
    int started;          // StartProgram's result
    int goal;             // GoalType of the journey set up
    int lineGoalMode;
    int traversalRule;
    int nullDrawing;      // the kit's drawing mode, 1 null
    const char* menuShot; // the picture of the menu's first frame, or nullptr
    const char* said = "";  // standard error of the run
};

class ToolChoiceTest : public ProgramTest, public ::testing::WithParamInterface<ToolChoiceCase> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            const char* value = std::getenv(kWindowVariables[i]);
            saved_[i] = value != nullptr ? value : "";
            had_[i] = value != nullptr;
            unsetenv(kWindowVariables[i]);
        }
        setenv("TK_AUTOPLAY", "quit", 1);
        setenv("TK_MENU_SCREENSHOT", "environment.png", 1);
        setenv("TK_DRAW", "null", 1);
    }
    void TearDown() override {
        CloseTimetableLock();
        unsetenv("TK_MENU_SCREENSHOT");
        unsetenv("TK_DRAW");
        for (int i = 0; i < 2; ++i) {
            if (had_[i]) setenv(kWindowVariables[i], saved_[i].c_str(), 1);
        }
        ProgramTest::TearDown();
        KitAskHeadless(0);
    }
    static constexpr const char* kWindowVariables[2] = {"TK_HEADLESS", "SDL_VIDEODRIVER"};
    std::string saved_[2];
    bool had_[2] = {false, false};
};

TEST_P(ToolChoiceTest, TheChoicesOfTheToolDecideTheRun) {
    const ToolChoiceCase& c = GetParam();
    PutDemoData();
    LinkPlayAssets();
    char program[] = "tool";
    char* argv[] = {program, nullptr};
    int exitCode = -5;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(StartProgram(1, argv, &c.choices, &exitCode), c.started);
    EXPECT_EQ(c.said, ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists("environment.png"));
    if (c.menuShot != nullptr) {
        EXPECT_TRUE(std::filesystem::exists(c.menuShot)) << c.menuShot;
    }
    if (c.started == 0) {
        EXPECT_EQ(KitIsStarted(), 0);  // the menu quit and ended the kit
        EXPECT_NE(Find(ProgramLog(), "プログラムを終了しました。(メニュー)"), std::string::npos);
        return;
    }
    EXPECT_EQ(KitIsHeadless(), 1);
    EXPECT_EQ(KitNullDrawMode(), c.nullDrawing);
    EXPECT_EQ(GoalType, c.goal);
    EXPECT_EQ(gD.lineGoalMode, c.lineGoalMode);
    EXPECT_EQ(gD.traversalRule, c.traversalRule);
    EXPECT_NE(Find(ProgramLog(), "ゲームを開始しました。(0,1)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolChoiceTest,
    ::testing::Values(
        ToolChoiceCase{"every_line_not_drawn",
                       {StartHeadless, kKitDrawNull, GoalChoiceEveryLine, AutoplayNew, 0, "menu.png"},
                       1, AllLines, LineGoalAnyRide, PassThrough, 1, "menu.png"},
        ToolChoiceCase{"getting_on_or_off_drawn",
                       {StartHeadless, kKitDrawRaster, GoalChoiceGetOnOrOff, AutoplayNew, 0, nullptr},
                       1, AllMunicipalities, LineGoalAnyRide, GetOnOrOff, 0, nullptr},
        ToolChoiceCase{"quit", {StartHeadless, kKitDrawNull, kGoalChoiceFromSettings, AutoplayQuit, 0, nullptr},
                       0, AllMunicipalities, 0, 0, 0, nullptr},
        // Nobody chooses: the menu quits, and says so without a word of the environment's
        // TK_AUTOPLAY (set here), which the tool does not read.
        ToolChoiceCase{"no_choice", {StartHeadless, kKitDrawNull, kGoalChoiceFromSettings, AutoplayNone, 0, nullptr},
                       0, AllMunicipalities, 0, 0, 0, nullptr,
                       "title menu: no choice was made for the player, and nobody can choose in a headless run; "
                       "quitting\n"}),
    [](const ::testing::TestParamInfo<ToolChoiceCase>& info) { return std::string(info.param.name); });

// A tool continues a saved journey by its choices alone.
TEST_F(ContinueTest, AToolContinuesTheSlotItNames) {
    SaveJourney();
    unsetenv("TK_AUTOPLAY");
    const StartChoices choices = {StartHeadless, kKitDrawNull, kGoalChoiceFromSettings, AutoplayContinue, 3, nullptr};
    char program[] = "tool";
    char* argv[] = {program, nullptr};
    int exitCode = -5;
    ASSERT_EQ(StartProgram(1, argv, &choices, &exitCode), 1);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(continuedJourney, 1);
    EXPECT_EQ(gD.tripDay, 5);
    EXPECT_EQ(gD.money, 12345);
    EndKit();
    CloseTimetableLock();
    KitAskHeadless(0);
}

}  // namespace

namespace {

// The options file's log level and window placement decide which start-up lines
// reach the program log and where the window goes.
struct OptionsCase {
    const char* options;
    bool detailLines;
    bool monitorChoice;
    const char* windowLine;
};

class StartupOptionsTest : public ProgramTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(StartupOptionsTest, LogLevelAndOldPlacement) {
    const OptionsCase& c = GetParam();
    PutDemoData();
    std::ofstream("Tk951MunD.cnf") << c.options;
    ASSERT_EQ(Run("new"), 0);
    const std::string log = ProgramLog();
    EXPECT_EQ(Find(log, "画像データの読み込みを完了しました。") != std::string::npos, c.detailLines);
    EXPECT_EQ(Find(log, "作業領域 : (") != std::string::npos, c.detailLines);
    EXPECT_EQ(Find(log, "マウス位置 : (") != std::string::npos, c.monitorChoice);
    EXPECT_EQ(Find(log, "kit: ") != std::string::npos, c.detailLines) << log;  // the kit's own log
    EXPECT_NE(Find(log, c.windowLine), std::string::npos);
    // At every level, the display's areas as the kit read them (a headless run's display),
    // before the window is placed.
    const std::size_t areas =
        Find(log, "モニタ 0 : 表示範囲 (0, 0) - (1920, 1080)  システムの作業範囲 (0, 0) - (1920, 1040)\n");
    EXPECT_NE(areas, std::string::npos) << log;
    EXPECT_LT(areas, Find(log, c.windowLine));
}

INSTANTIATE_TEST_SUITE_P(
    Options, StartupOptionsTest,
    ::testing::Values(OptionsCase{"", false, false, "ゲームウインドウを生成しました"},
                      OptionsCase{"logLvl=2\n", true, true, "ゲームウインドウを生成しました"},
                      OptionsCase{"logLvl=2\nwinflg=1\n", true, false, "ゲームウインドウを生成しました（旧方式）"}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) {
        return info.index == 0 ? std::string("LevelZero")
                               : info.index == 1 ? std::string("LevelTwo") : std::string("LevelTwoOldPlacement");
    });

}  // namespace
