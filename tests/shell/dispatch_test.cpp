// The frame of the dispatch: the input line, the order of the blocks with their
// in-frame fall-through, consumption, the icon commands and the item-use overlay,
// and the replay pacing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/options_file.h"
#include "panel_fixture.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"

namespace {

using DispatchTest = PanelTest;

TEST_F(DispatchTest, InputLineCarriesTheSnapshotAndTheLabel) {
    gD.rideClass = 0;
    gD.activityKind = 0;
    gD.restState = 0;
    Press(57);
    ASSERT_EQ(InputLines().size(), 1u);
    // The fields in order: kind M, command 57, departure cursor 0, the bracket, station 40, five
    // snapshot words, then the block's label. The next test shows that the last four words are
    // ride class, activity, rest state and confirm word.
    EXPECT_EQ(InputLines()[0], "<<(input)M  57  0 [ 0, 0, 1]   40 ( 0, 0, 0, 0, 0) 【改札外】");
}

TEST_F(DispatchTest, SnapshotIsTakenBeforeTheHandlerRuns) {
    // Closing the timetable dialog: the line shows dialog 1, the cursor and the
    // words as they were.
    SetMode(1, 1, 1);
    gD.gateState = 2;
    gD.rideClass = 3;
    gD.activityKind = 4;
    gD.restState = 6;
    gD.confirmWord = 2;
    gD.currentStation = 851;
    departureCursor = 7;
    Press(202);
    ASSERT_EQ(InputLines().size(), 1u);
    // The cursor 7 and the words 3, 4, 6, 2 set above appear, and the dialog 1 still shows in the
    // bracket, although the handler has closed the dialog by the time the assertion runs.
    EXPECT_EQ(InputLines()[0], "<<(input)M 202  7 [ 1, 1, 2]  851 ( 1, 3, 4, 6, 2) 【移動選択】列車選択");
    EXPECT_EQ(gD.openDialog, 0);
}

TEST_F(DispatchTest, OperationLogColumnsStandWhereTheReplayReadsThem) {
    departureCursor = 12;
    gD.currentStation = 1043;
    SetMode(0, 4, 0);  // town panel
    Press(57);
    const std::vector<std::string> lines = OperationLogLines();
    ASSERT_EQ(lines.size(), 1u);
    // The replay reads the line by fixed columns: the command at 44 to 46, the cursor at 48 to 49
    // and the station at 62 to 65. A field that widens or moves would shift what it reads.
    ASSERT_GE(lines[0].size(), 66u);
    EXPECT_EQ(lines[0].substr(44, 3), " 57");
    EXPECT_EQ(lines[0].substr(48, 2), "12");
    EXPECT_EQ(lines[0].substr(62, 4), "1043");
}

TEST_F(DispatchTest, LaterBlockRunsInTheSameFrameWithoutALine) {
    gD.lastPanel = 5;
    gD.returnDialog = 3;
    Press(55);  // station panel -> direction panel
    EXPECT_EQ(CurrentMode(), (Mode{0, 1, 0}));
    ASSERT_EQ(InputLines().size(), 1u);
    EXPECT_NE(InputLines()[0].find("【改札外】"), std::string::npos);
    // 16 is the station panel block's delay. The catch-up counter gains the delay plus one, so 0 +
    // 16 + 1 = 17.
    EXPECT_EQ(ReplayPacingDelay, 16);
    EXPECT_EQ(replayCatchUp, 17);
    // The direction panel block ran in the same frame after the mode change and wrote these two
    // words, but it added no second line.
    EXPECT_EQ(gD.lastPanel, 1);
    EXPECT_EQ(gD.returnDialog, 0);
    // -1 means the command was consumed and nothing is left for the screen.
    EXPECT_EQ(FrameCommand, -1);
}

TEST_F(DispatchTest, SubBlockWritesItsWordsAfterTheDialogCloses) {
    SetMode(1, 1, 1);
    gD.returnDialog = 0;
    gD.lastPanel = 0;
    Press(202);
    // Esc closes the timetable. After that the direction panel's sub-block runs and writes return
    // word 1 and last panel 1.
    EXPECT_EQ(gD.returnDialog, 1);
    EXPECT_EQ(gD.lastPanel, 1);
}

TEST_F(DispatchTest, NoCommandDoesNothing) {
    gD.lastPanel = 9;
    gD.returnDialog = 9;
    // -1 is the empty command: both words keep their 9s and the log stays empty.
    Press(-1);
    EXPECT_EQ(gD.lastPanel, 9);
    EXPECT_EQ(gD.returnDialog, 9);
    EXPECT_TRUE(OperationLogLines().empty());
}

TEST_F(DispatchTest, UnhandledCommandsAreConsumedWithoutALine) {
    struct Case {
        Mode mode;
        int command;
    };
    const Case cases[] = {
        {{0, 0, 0}, 48},   // station panel
        {{0, 0, 0}, 226},  // F6 passes the icon block, the station panel does not take it
        {{0, 1, 0}, 48},   // direction panel away from place 828
        {{1, 1, 1}, 201},  // timetable with an empty list
        {{1, 2, 0}, 56},   // inside-station panel
        {{1, 2, 0}, 49},   // inside without having passed a gate
        {{0, 4, 0}, 50},   // town panel
        {{0, 5, 0}, 49},   // walk/taxi panel with nothing chosen
        {{4, 3, 0}, 53},   // on board
        {{4, 3, 0}, 50},   // on board, no stamp offered
        {{11, 7, 0}, 50},  // walking
        {{0, 6, 0}, 49},   // retired panel
        {{0, 0, 21}, 50},  // item-use overlay
    };
    // The world is rebuilt for each case so that one case's marks and words do not carry into the
    // next.
    for (const Case& c : cases) {
        BuildPanelWorld();
        SetMode(c.mode.situation, c.mode.actionPanel, c.mode.openDialog);
        Press(c.command);
        EXPECT_TRUE(OperationLogLines().empty()) << c.mode << " " << c.command;
        EXPECT_EQ(FrameCommand, -1) << c.mode << " " << c.command;
        EXPECT_EQ(ReplayPacingDelay, 0) << c.mode << " " << c.command;
        EXPECT_EQ(replayCatchUp, 0) << c.mode << " " << c.command;
        // An unhandled command writes no line, sets no pacing, leaves FrameCommand at -1 and keeps
        // the mode as it was.
        EXPECT_EQ(CurrentMode(), c.mode) << c.command;
    }
}

TEST_F(DispatchTest, CommandOfAModeNoBlockServesStaysForTheScreen) {
    SetMode(0, 3, 0);  // on-board panel while outside the gates
    Press(55);
    // No block serves the on-board panel while outside the gates, so 55 stays in FrameCommand for
    // the screen and nothing is logged.
    EXPECT_EQ(FrameCommand, 55);
    EXPECT_TRUE(OperationLogLines().empty());
}

TEST_F(DispatchTest, ItemSlotsOpenTheItemUseOverlay) {
    // These eight keys open the overlay. 226, 227, 231 and 232 pass the icon block instead.
    const int eatable[] = {221, 222, 223, 224, 225, 228, 229, 230};
    for (int command : eatable) {
        BuildPanelWorld();
        gD.itemMarks[5] = 3;
        gD.confirmWord = 2;
        Press(command);
        EXPECT_EQ(gD.openDialog, 21) << command;
        // The offered slot is the command less 220, so 229 gives 9. The mark in word 5 is cleared
        // and the confirm word goes back to 1.
        EXPECT_EQ(gD.itemMarks[0], command - 220) << command;
        EXPECT_EQ(gD.itemMarks[5], 0) << command;
        EXPECT_EQ(gD.confirmWord, 1) << command;
        ASSERT_EQ(InputLines().size(), 1u) << command;
        EXPECT_EQ(InputLines()[0].substr(0, 10), "<<(input)I") << command;
        EXPECT_NE(InputLines()[0].find("【アイコン】"), std::string::npos);
        EXPECT_EQ(ReplayPacingDelay, 8);
    }
}

TEST_F(DispatchTest, OtherItemKeysAndAnOpenDialogPassTheIconBlock) {
    for (int command : {226, 227, 231, 232}) {
        BuildPanelWorld();
        Press(command);
        EXPECT_EQ(gD.openDialog, 0) << command;
        EXPECT_TRUE(OperationLogLines().empty()) << command;
    }
    BuildPanelWorld();
    // With a dialog open, the icon block is passed even for 221, so the overlay stays shut and no
    // line is written.
    SetMode(1, 1, 1);  // timetable dialog open
    Press(221);
    EXPECT_EQ(gD.openDialog, 1);
    EXPECT_EQ(gD.itemMarks[0], 0);
    EXPECT_TRUE(OperationLogLines().empty());
}

TEST_F(DispatchTest, OverlayYesEatsTheOfferedSlot) {
    const int food = AddShop(1, 40, 6, 22);
    gD.carriedFoods[0] = static_cast<s16>(food);
    gD.carriedFoods[1] = static_cast<s16>(food);
    gD.carriedFoods[2] = static_cast<s16>(food);
    // Slot 9 is food slot 1, which is why only carriedFoods[1] is emptied below while slots 0 and
    // 2 keep their food.
    Press(229);  // F9: food slot 1
    EXPECT_EQ(gD.itemMarks[0], 9);
    // Mark 3 with command 89 answers yes. Afterwards the mark, the offered slot and the confirm
    // word are all reset.
    gD.keypadMarks[3] = 1;
    Press(89);
    EXPECT_EQ(gD.carriedFoods[0], food);
    EXPECT_EQ(gD.carriedFoods[1], 0);
    EXPECT_EQ(gD.carriedFoods[2], food);
    EXPECT_EQ(gD.openDialog, 0);
    EXPECT_EQ(gD.itemMarks[0], 0);
    EXPECT_EQ(gD.keypadMarks[3], 0);
    EXPECT_EQ(gD.confirmWord, 1);
}

TEST_F(DispatchTest, OverlayNoClosesWithADialogLine) {
    const int food = AddShop(1, 40, 6, 22);
    gD.carriedFoods[1] = static_cast<s16>(food);
    Press(229);
    gD.keypadMarks[2] = 1;
    // Mark 2 with command 78 answers no: the food stays, and the overlay closes with its own S
    // line, whose bracket still shows dialog 21.
    Press(78);
    EXPECT_EQ(gD.carriedFoods[1], food);
    EXPECT_EQ(gD.openDialog, 0);
    EXPECT_EQ(gD.itemMarks[0], 0);
    EXPECT_EQ(gD.keypadMarks[2], 0);
    const std::vector<std::string> lines = InputLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "<<(input)S  78  0 [ 0,21, 1]   40 ( 0, 0, 0, 0, 0) 【－】アイコン確認");
}

TEST_F(DispatchTest, OverlayAtATaxiJunctionKeepsTheChosenLeg) {
    // Situation 13 on panel 7 is the taxi junction. Its chosen leg, mark 4, must survive the
    // overlay, and itemMarks[0] still holds 4, from 224 less 220.
    SetMode(13, 7, 0);
    gD.keypadMarks[4] = 1;
    Press(224);
    EXPECT_EQ(gD.openDialog, 21);
    Press(89);
    EXPECT_EQ(gD.openDialog, 0);
    EXPECT_EQ(gD.keypadMarks[4], 1);
    EXPECT_EQ(gD.itemMarks[0], 4);
}

TEST_F(DispatchTest, EveryHandledCommandSetsItsBlocksPacingDelay) {
    struct Case {
        Mode mode;
        int command;
        int delay;
    };
    const Case cases[] = {
        {{0, 0, 0}, 57, 16},   {{0, 1, 0}, 51, 32},  {{1, 1, 1}, 202, 8}, {{1, 2, 0}, 55, 16},
        {{4, 3, 0}, 49, 8},    {{4, 3, 1}, 202, 8},  {{0, 4, 0}, 51, 12}, {{0, 5, 0}, 51, 12},
        {{0, 5, 9}, 202, 8},   {{0, 6, 0}, 55, 8},   {{11, 7, 0}, 49, 8}, {{12, 7, 1}, 202, 8},
        {{0, 0, 21}, 202, 8},  {{0, 0, 0}, 221, 8},
    };
    for (const Case& c : cases) {
        BuildPanelWorld();
        // With replay on and catch-up starting at 5, each handled command adds its delay plus one.
        // For example, 51 on the direction panel adds 32 + 1, giving 38.
        Options.ReplayMode = 1;
        replayCatchUp = 5;
        SetMode(c.mode.situation, c.mode.actionPanel, c.mode.openDialog);
        Press(c.command);
        EXPECT_EQ(ReplayPacingDelay, c.delay) << c.mode << " " << c.command;
        // Each case writes exactly one line, so a block that consumed the command without logging
        // would show here as a missing line.
        EXPECT_EQ(replayCatchUp, 5 + c.delay + 1) << c.mode << " " << c.command;
        EXPECT_EQ(InputLines().size(), 1u) << c.mode << " " << c.command;
    }
    // Replay mode is switched back off so that later tests run outside replay.
    Options.ReplayMode = 0;
}

TEST_F(DispatchTest, ReplayEndsTheBusyTimeOnlyAfterTheStationPanel) {
    // In replay the busy time ends only when the station panel takes 57. A back press on the town
    // panel leaves it, and outside replay 57 leaves it as well.
    Options.ReplayMode = 1;
    gD.activityKind = 5;
    gD.activityMinutesLeft = 4;
    Press(57);  // station panel
    EXPECT_EQ(gD.activityKind, 0);
    EXPECT_EQ(gD.activityMinutesLeft, 0);

    gD.activityKind = 5;
    gD.activityMinutesLeft = 4;
    Press(51);  // town panel: back
    EXPECT_EQ(gD.activityKind, 5);
    EXPECT_EQ(gD.activityMinutesLeft, 4);

    Options.ReplayMode = 0;
    gD.activityKind = 5;
    Press(57);
    EXPECT_EQ(gD.activityKind, 5);
}

TEST_F(DispatchTest, DialogBlocksWriteTheirLabelDelayAndReturnWord) {
    struct Case {
        int dialog;
        int actionPanel;
        const char* label;
        int delay;
        bool returnFirst;
    };
    const Case cases[] = {
        {2, 0, "【－】駅窓口", 8, true},       {3, 0, "【－】ＫＩＯＳＫ", 12, true},
        {4, 0, "【－】駅弁・そば", 12, true},   {5, 0, "【－】自販機", 12, true},
        {6, 4, "【－】商店Ａ", 12, false},      {7, 4, "【－】喫茶・食堂", 12, true},
        {9, 4, "【－】Ｙ／Ｎ", 8, false},       {10, 4, "【－】宿屋", 12, true},
        {11, 4, "【－】商店Ｂ", 12, true},      {12, 0, "【－】確認", 8, false},
        {14, 0, "【－】きっぷ選択", 8, false},  {16, 0, "【－】きっぷ精算", 8, false},
        {17, 0, "【－】きっぷ確認", 8, false},  {19, 0, "【－】車販・売店", 8, false},
        {20, 0, "【－】食堂(車)", 8, false},    {21, 0, "【－】アイコン確認", 8, false},
    };
    for (const Case& c : cases) {
        // A command no dialog takes: consumed without a line; the return word is
        // written first by the dialogs that own one.
        BuildPanelWorld();
        SetMode(0, c.actionPanel, c.dialog);
        gD.returnDialog = 77;
        // Command 58 is taken by no dialog. Dialogs that own a return word write their own number
        // before consuming it, and the others leave the 77.
        Press(58);
        EXPECT_EQ(FrameCommand, -1) << c.dialog;
        EXPECT_TRUE(InputLines().empty()) << c.dialog;
        EXPECT_EQ(gD.returnDialog, c.returnFirst ? c.dialog : 77) << c.dialog;

        // Esc closes each of them with the block's line and delay.
        BuildPanelWorld();
        SetMode(0, c.actionPanel, c.dialog);
        Press(202);
        ASSERT_EQ(InputLines().size(), 1u) << c.dialog;
        EXPECT_EQ(InputLines()[0].substr(0, 10), "<<(input)S") << c.dialog;
        const std::string line = InputLines()[0];
        // The line ends with the dialog's label, for example 【－】ＫＩＯＳＫ for dialog 3. Dialogs 6, 7,
        // 9, 10 and 11 are set up on the town panel 4.
        EXPECT_EQ(line.substr(line.size() - std::string(c.label).size()), c.label) << c.dialog;
        EXPECT_EQ(ReplayPacingDelay, c.delay) << c.dialog;
    }
}

TEST_F(DispatchTest, InnRoomBlock) {
    // Situation 21 on panel 8 is the inn room. Its block labels the line 【宿泊中】 and paces it by 8.
    SetMode(21, 8, 0);
    Press(57);  // to the front desk
    EXPECT_EQ(gD.openDialog, 10);
    ASSERT_EQ(InputLines().size(), 1u);
    EXPECT_NE(InputLines()[0].find("【宿泊中】"), std::string::npos);
    EXPECT_EQ(ReplayPacingDelay, 8);
    EXPECT_EQ(gD.returnDialog, 10);  // the desk's block ran in the same frame
}

TEST_F(DispatchTest, ReplayEndsTheBusyTimeAfterTheStationWindow) {
    Options.ReplayMode = 1;
    // Dialog 2 is the station window. Closing it with Esc in replay clears the busy time, just as
    // the station panel's 57 does.
    SetMode(0, 0, 2);
    gD.activityKind = 12;
    gD.activityMinutesLeft = 3;
    Press(202);
    EXPECT_EQ(gD.activityKind, 0);
    EXPECT_EQ(gD.activityMinutesLeft, 0);
    // Replay mode is switched back off for the tests that follow.
    Options.ReplayMode = 0;
}

}  // namespace
