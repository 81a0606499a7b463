// The replay: the option line of the input, the timing of the injected commands, the
// end of the data and the stop command.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/options_file.h"
#include "data/settings_record.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/loop_fixture.h"
#include "shell/main_loop.h"
#include "shell/replay.h"

namespace {

// Builds an option line with the fields goal mode, season, a fixed 0, nationalOnly, easy mode and
// rule, each two columns wide. The line goes through the same OperationLine shape as the log
// lines.
std::string OptionLine(int goalMode, int season, int nationalOnly, int easyMode, int rule) {
    char text[128];
    std::snprintf(text, sizeof text, ">>(option) [%2d,%2d, 0,%2d,%2d,%2d]", goalMode, season, nationalOnly, easyMode,
                  rule);
    return OperationLine(7, 23, 1, 270, 0, 40, text);
}

class ReplayTest : public LoopTest {
protected:
    // Writes the input with the option line and the given command lines, opens it and
    // starts the replayed journey.
    void StartWith(const std::string& commands) {
        // The option line used here is goal mode 1, season 0 and rule 2.
        WriteLines("Tk951MunI.log", OptionLine(1, 0, 0, 0, 2) + "\n" + commands);
        // OpenReplayInput reads the input only with ReplayMode set. When it refuses the input, it
        // sets ReplayMode back to 0.
        Options.ReplayMode = 1;
        ASSERT_EQ(OpenReplayInput(), 0);
        ASSERT_EQ(StartReplayJourney(), 0);
    }
    // Game time at trip day 1.
    static void At(int minute, int frame, int framesPerMinute = 40) {
        // Trip day 1 matches the first field of every InputLine used in these tests.
        gD.tripDay = 1;
        gD.minuteOfDay = static_cast<s16>(minute);
        gD.frameInMinute = static_cast<s16>(frame);
        gD.framesPerMinute = static_cast<s16>(framesPerMinute);
    }
};

TEST_F(ReplayTest, FieldsAreReadByColumnWithBlanksAndSign) {
    const std::string line = InputLine(3, 1234, 17, 256, -1, 851);
    // Each column range picks one argument of InputLine. Blanks in front of a number and a minus
    // sign are read as part of a signed value.
    EXPECT_EQ(ReplayField(line.c_str(), 15, 16), 3);
    EXPECT_EQ(ReplayField(line.c_str(), 18, 21), 1234);
    EXPECT_EQ(ReplayField(line.c_str(), 23, 25), 17);
    EXPECT_EQ(ReplayField(line.c_str(), 44, 46), 256);
    EXPECT_EQ(ReplayField(line.c_str(), 48, 49), -1);
    EXPECT_EQ(ReplayField(line.c_str(), 62, 65), 851);
    EXPECT_EQ(ReplayField("short", 44, 46), 0);  // past the end of the line
}

struct OptionCase {
    int goal;
    int goalMode, season, nationalOnly, easyMode, rule;
    int wantGoalMode, wantSeason, wantRule, wantMonth, wantDay, wantWeekday;
};

class ReplayOptionTest : public ReplayTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(ReplayOptionTest, OptionLineShapesTheNewJourney) {
    const OptionCase& c = GetParam();
    GoalType = c.goal;
    WriteLines("Tk951MunI.log", OptionLine(c.goalMode, c.season, c.nationalOnly, c.easyMode, c.rule) + "\n" +
                                    "junk line\n" + InputLine(1, 271, 0, 55, 0, 851) + "\n");
    Options.ReplayMode = 1;
    gD.traversalRule = 0;
    gD.replayStarts = 4;
    ASSERT_EQ(OpenReplayInput(), 0);
    ASSERT_EQ(StartReplayJourney(), 0);
    EXPECT_EQ(gD.lineGoalMode, c.wantGoalMode);
    EXPECT_EQ(gD.season, c.wantSeason);
    EXPECT_EQ(gD.traversalRule, c.wantRule);
    EXPECT_EQ(gD.nationalOnly, c.nationalOnly);
    EXPECT_EQ(gD.easyMode, c.easyMode);
    EXPECT_EQ(gD.month, c.wantMonth);
    EXPECT_EQ(gD.dayOfMonth, c.wantDay);
    EXPECT_EQ(gD.weekday, c.wantWeekday);
    EXPECT_EQ(gD.replayStarts, 5);
    EXPECT_EQ(replayLineState, 0);
    EXPECT_NE(std::strstr(replayLine, "<<(input)"), nullptr);
    EXPECT_NE(ProgramLog().find("再現実行モードで起動します。"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Goals, ReplayOptionTest,
    ::testing::Values(
        // Every municipality: the rule comes from the line; goal mode 1 and July.
        OptionCase{AllMunicipalities, 3, 2, 1, 1, 2, 1, 0, 2, 7, 23, 6},
        // Every line: goal mode and season from the line; the season moves the date.
        OptionCase{AllLines, 3, 1, 0, 1, 0, 3, 1, 0, 8, 6, 6},
        OptionCase{AllLines, 5, 2, 1, 0, 0, 5, 2, 0, 8, 21, 0}));

struct RefusedCase {
    const char* content;  // nullptr: no file
    const char* message;
    long long size;       // > 0: the file is made this large (zero bytes after the content)
};

class ReplayRefusedTest : public ReplayTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ReplayRefusedTest, BadInputLeavesNormalPlay) {
    const RefusedCase& c = GetParam();
    if (c.content != nullptr) WriteLines("Tk951MunI.log", c.content);
    // Extending the file appends zero bytes after the written content.
    if (c.size > 0) std::filesystem::resize_file("Tk951MunI.log", static_cast<std::uintmax_t>(c.size));
    gC.logLevel = 2;
    Options.ReplayMode = 1;
    EXPECT_EQ(OpenReplayInput(), -1);
    EXPECT_EQ(Options.ReplayMode, 0);
    EXPECT_NE(ProgramLog().find(c.message), std::string::npos);
}

// An input line with no option line before it, an option line with rule 9, and a well-formed pair
// used for the size limit. They are defined before the instantiation in this file, so their
// strings exist when c_str() is taken.
const std::string kInputFirst = InputLine(1, 271, 0, 55, 0, 851) + "\n";
const std::string kRuleNine = OperationLine(7, 23, 1, 270, 0, 40, ">>(option) [ 1, 0, 0, 0, 0, 9]") + "\n";
const std::string kSound = OptionLine(1, 0, 0, 0, 2) + "\n" + kInputFirst;

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReplayRefusedTest,
    ::testing::Values(RefusedCase{nullptr, "再現実行ファイルがありません。通常モードで起動します。", 0},
                      RefusedCase{"", "再現実行データがありません。通常モードで起動します。", 0},
                      RefusedCase{kInputFirst.c_str(), "再現実行データが不正です。通常モードで起動します。", 0},
                      RefusedCase{kRuleNine.c_str(), "再現実行データが不正です。通常モードで起動します。", 0},
                      RefusedCase{"(option)\n", "再現実行データが不正です。通常モードで起動します。", 0},
                      // Sound lines in a file one byte past 256 MiB (sparse: no disk).
                      RefusedCase{kSound.c_str(), "再現実行データが不正です。通常モードで起動します。",
                                  268435457}));

// An input of exactly 256 MiB is read (its option line, then zero bytes: sparse, no disk).
TEST_F(ReplayTest, AnInputOf256MiBIsRead) {
    WriteLines("Tk951MunI.log", kSound);
    // 268435456 bytes is exactly 256 MiB. It is accepted here, while the refused case is one byte
    // larger.
    std::filesystem::resize_file("Tk951MunI.log", 268435456);
    gC.logLevel = 2;
    Options.ReplayMode = 1;
    EXPECT_EQ(OpenReplayInput(), 0);
    EXPECT_EQ(Options.ReplayMode, 1);
    EXPECT_EQ(ProgramLog().find("再現実行データが不正です。"), std::string::npos);
}

TEST_F(ReplayTest, OptionLineWithoutCommandsEndsTheReplay) {
    WriteLines("Tk951MunI.log", OptionLine(1, 0, 0, 0, 0) + "\n");
    gC.logLevel = 2;
    Options.ReplayMode = 1;
    ASSERT_EQ(OpenReplayInput(), 0);
    // Opening succeeds on the option line alone. Starting fails because no command follows, and
    // that ends replay mode.
    EXPECT_EQ(StartReplayJourney(), -1);
    EXPECT_EQ(Options.ReplayMode, 0);
    EXPECT_NE(ProgramLog().find("再現実行データがありません。"), std::string::npos);
}

TEST_F(ReplayTest, CommandWaitsForItsMinuteThenIsPressedAtFrameZero) {
    StartWith(InputLine(1, 605, 2, 55, 0, 851) + "\n");
    At(604, 3);
    // At minute 604 the line is not due yet, and the player's own command is still cleared.
    FrameCommand = 48;  // the player's own command is not dispatched during a replay
    InjectReplayCommand();
    EXPECT_EQ(FrameCommand, -1);
    EXPECT_EQ(PendingCommand, -1);

    FastForward = 1;
    At(605, 0);
    InjectReplayCommand();
    EXPECT_EQ(PendingCommand, 55);
    // The command is held with a countdown of 6 and fast-forward is switched off. It is pressed at
    // the line's frame 2 rather than when the countdown ends.
    EXPECT_EQ(PressCountdown, 6);
    EXPECT_EQ(FastForward, 0);
    EXPECT_EQ(FrameCommand, -1);

    At(605, 1);
    InjectReplayCommand();
    EXPECT_EQ(FrameCommand, -1);
    At(605, 2);
    InjectReplayCommand();
    EXPECT_EQ(FrameCommand, 55);
    EXPECT_EQ(PendingCommand, -1);
    EXPECT_EQ(PressCountdown, 0);
    EXPECT_EQ(replayLineState, -1);
}

struct DeliveryCase {
    int lineFrame;
    int framesPerMinute;
    int deliveredAt;  // first frame of the minute at which the command is delivered
};

class ReplayDeliveryTest : public ReplayTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(ReplayDeliveryTest, DeliveredAtItsFrameAtFiveAtTheLatestOrAtTheMinutesEnd) {
    const DeliveryCase& c = GetParam();
    StartWith(InputLine(1, 605, c.lineFrame, 52, 0, 851) + "\n");
    int delivered = -1;
    // Runs through every frame of minute 605 and stops at the first frame that delivers command
    // 52. For example, line frame 30 at 40 frames a minute is delivered at frame 5, and at 2
    // frames a minute at frame 1, the minute's last frame.
    for (int frame = 0; frame <= c.framesPerMinute && delivered < 0; ++frame) {
        At(605, frame, c.framesPerMinute);
        FrameCommand = -1;
        InjectReplayCommand();
        if (FrameCommand == 52) delivered = frame;
    }
    EXPECT_EQ(delivered, c.deliveredAt);
}

INSTANTIATE_TEST_SUITE_P(Frames, ReplayDeliveryTest,
                         ::testing::Values(DeliveryCase{2, 40, 2}, DeliveryCase{30, 40, 5}, DeliveryCase{30, 2, 1},
                                           DeliveryCase{0, 40, 0}));

TEST_F(ReplayTest, CommandSixMinutesBehindIsSkippedFiveBehindIsStillInjected) {
    // Each call takes at most one line. The first call drops the stale line and the second injects
    // the next one.
    StartWith(InputLine(1, 594, 0, 51, 0, 851) + "\n" + InputLine(1, 595, 0, 52, 0, 851) + "\n");
    At(600, 0);
    InjectReplayCommand();  // 594 + 5 < 600: dropped
    EXPECT_EQ(FrameCommand, -1);
    EXPECT_EQ(PendingCommand, -1);
    InjectReplayCommand();  // 595 + 5 is not below 600: due at once
    EXPECT_EQ(FrameCommand, 52);
}

TEST_F(ReplayTest, NothingIsInjectedWhileThePacingDelayRuns) {
    StartWith(InputLine(1, 600, 0, 51, 0, 851) + "\n");
    At(600, 0);
    // While the pacing delay is nonzero, the due line is held. It is delivered on the first call
    // after the delay reaches 0.
    ReplayPacingDelay = 3;
    InjectReplayCommand();
    EXPECT_EQ(PendingCommand, -1);
    ReplayPacingDelay = 0;
    InjectReplayCommand();
    EXPECT_EQ(FrameCommand, 51);
}

TEST_F(ReplayTest, TimetableRowIsEmulatedWithItsOwnLineAndCatchUp) {
    gC.logLevel = 2;
    StartWith(InputLine(1, 600, 3, 256, 4, 851) + "\n");
    At(600, 3);
    // This dialog state makes command 256 a timetable row choice. The line's fifth field, 4,
    // becomes departureCursor and moves the cursor.
    gD.confirmWord = 1;
    gD.actionPanel = DirectionPanel;
    gD.openDialog = TimetableDialog;
    cursorMoved = 0;
    InjectReplayCommand();
    EXPECT_EQ(FrameCommand, 256);
    EXPECT_EQ(departureCursor, 4);
    EXPECT_EQ(cursorMoved, 1);
    EXPECT_EQ(ReplayPacingDelay, 8);
    EXPECT_EQ(replayCatchUp, 9);
    EXPECT_NE(OperationLog().find("<<(input)S 256  4 [ 1, 1, 1]  851 ( 0, 0, 0, 0, 0) 【移動選択】列車選択S (emu)"),
              std::string::npos);
}

TEST_F(ReplayTest, StationMismatchStopsTheReplayButStillPressesTheCommand) {
    // Only the last field differs from the accepted lines elsewhere, 852 instead of 851. That
    // mismatch stops the replay while the command stays pending.
    StartWith(InputLine(1, 600, 20, 53, 0, 852) + "\n");
    At(600, 0);
    InjectReplayCommand();
    EXPECT_EQ(Options.ReplayMode, 0);
    EXPECT_EQ(PendingCommand, 53);  // the journey screen delivers it after its countdown
    EXPECT_EQ(PressCountdown, 6);
    EXPECT_NE(ProgramLog().find("再現実行モードを強制停止しました。(駅不一致：d=852,r=851)"), std::string::npos);
    EXPECT_NE(OperationLog().find("=====（再現実行モード強制停止）駅不一致 ===="), std::string::npos);
}

TEST_F(ReplayTest, EndOfTheDataEndsTheReplay) {
    StartWith(InputLine(1, 600, 0, 51, 0, 851) + "\n");
    At(600, 0);
    InjectReplayCommand();
    ASSERT_EQ(FrameCommand, 51);
    FrameCommand = -1;
    // The call after the last line finds no data, so it ends replay mode and logs the end.
    InjectReplayCommand();
    EXPECT_EQ(Options.ReplayMode, 0);
    EXPECT_NE(ProgramLog().find("再現実行データが終了しました。"), std::string::npos);
    EXPECT_NE(OperationLog().find("=====（再現実行データ終了）====="), std::string::npos);
}

TEST_F(ReplayTest, StopCommandEndsTheReplayOnlyWhileReplaying) {
    StartWith(InputLine(1, 600, 0, 51, 0, 851) + "\n");
    std::int64_t start = 0;
    FrameCommand = 231;
    // Command 231 is consumed and ends the replay. On the second call, with replay mode already 0,
    // it passes through unchanged.
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(FrameCommand, -1);
    EXPECT_EQ(Options.ReplayMode, 0);
    EXPECT_NE(ProgramLog().find("再現実行モードを停止しました。"), std::string::npos);
    EXPECT_NE(OperationLog().find("=====（再現実行モード停止）====="), std::string::npos);

    FrameCommand = 231;  // without a replay the item key goes on to the dispatch
    HandleCommandsOfEveryMode(&start);
    EXPECT_EQ(FrameCommand, 231);
}

TEST_F(ReplayTest, SlotInputOfTheReplayOnlyStartSkipsToItsFirstCommand) {
    std::filesystem::create_directories("SaveData");
    // The slot input is read from SaveData, and its file name carries the slot number 3.
    WriteLines("SaveData/Tk951MunAI03.log", OptionLine(5, 2, 1, 1, 0) + "\n" + InputLine(2, 700, 0, 49, 0, 851) + "\n");
    Options.ReplayMode = 2;
    gD.season = 0;
    ASSERT_EQ(OpenSlotReplayInput(3), 0);
    EXPECT_EQ(Options.ReplayMode, 2);
    // The option line's season 2 is not applied, and replayStarts becomes 1.
    EXPECT_EQ(gD.season, 0);  // the save holds the journey's own choices
    EXPECT_EQ(replayLineState, 0);
    EXPECT_EQ(gD.replayStarts, 1);
}

}  // namespace
