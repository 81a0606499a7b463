// The title menu's input, frame by frame: scripted key codes and hit-test results.
#include <cstring>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "assets/asset_load.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "shell/loop_fixture.h"
#include "shell/startup.h"
#include "shell/title_menu.h"

namespace {

struct Frame {
    int key;  // ReadMenuKeys' result, -1 none
    int hit;  // HitTestMenuItems' result, -1 none
};

int scriptedHit = -1;
int hitTests = 0;

int ScriptedHitTest(int) {
    ++hitTests;
    return scriptedHit;
}

class TitleMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options = OptionWords{};
        InitSettings(&gC);
        gC.bgmVolume = 7;
        gC.seVolume = 7;
        std::memset(SaveSlotInfo, 0, sizeof SaveSlotInfo);
        std::memset(musicHandles, 0, sizeof musicHandles);
        SetMenuMarksFromSettings();
        BeginMenuState();
        hitTests = 0;
    }
    void TearDown() override { Options = OptionWords{}; }

    // Runs the frames; the number of the frame that asked to quit (from 1), else 0.
    static int Play(std::initializer_list<Frame> frames) {
        int n = 0;
        for (const Frame& f : frames) {
            ++n;
            scriptedHit = f.hit;
            if (MenuFrameInput(f.key, ScriptedHitTest) != 0) return n;
        }
        return 0;
    }
};

constexpr int None = -1;

TEST_F(TitleMenuTest, ClickActsOnTheReleaseOverThePressedItem) {
    Play({{None, 58}});
    EXPECT_EQ(MenuJourneyChosen(), 0);  // the press is only recorded
    Play({{None, 1058}, {None, 58}});
    EXPECT_EQ(MenuJourneyChosen(), 1);
}

TEST_F(TitleMenuTest, MovingToAnotherItemBetweenPressAndReleaseCancelsThePress) {
    Play({{None, 58}, {None, 1059}, {None, 59}});
    EXPECT_EQ(MenuJourneyChosen(), 0);
    EXPECT_EQ(MenuPageNow(), MenuMainPage);  // 59 only became the pressed item
    Play({{None, 59}});
    EXPECT_EQ(MenuPageNow(), MenuLoadPage);
}

TEST_F(TitleMenuTest, ClickOnPressActsAtOnce) {
    Options.clickOnPress = 1;
    Play({{None, 58}});
    EXPECT_EQ(MenuJourneyChosen(), 1);
}

TEST_F(TitleMenuTest, KeyActsOnReleaseAndEnterSkipsTheMouse) {
    Play({{212, None}, {212, None}});
    EXPECT_EQ(MenuJourneyChosen(), 0);
    const int before = hitTests;
    Play({{None, 60}});  // Enter released on the shown focus (58); the click is not looked at
    EXPECT_EQ(hitTests, before);
    EXPECT_EQ(MenuJourneyChosen(), 1);
}

TEST_F(TitleMenuTest, TabCyclesTheThreeButtons) {
    const int expected[] = {59, 60, 58, 59};
    for (int want : expected) {
        Play({{211, None}, {None, None}});
        EXPECT_EQ(MenuFocus(), want);
    }
}

TEST_F(TitleMenuTest, QuitByItem60OrByEscOnceTheTitleMusicHasEnded) {
    EXPECT_EQ(Play({{None, 60}, {None, 60}}), 2);
    BeginMenuState();
    EXPECT_EQ(Play({{255, None}, {None, None}}), 2);  // no title music plays here
}

TEST_F(TitleMenuTest, VolumeKeysStayWithinOneToNineAndMoveTheMarks) {
    Play({{203, None}, {None, None}, {203, None}, {None, None}, {203, None}, {None, None}});
    EXPECT_EQ(gC.bgmVolume, 9);
    EXPECT_EQ(menuMarks[44], 1);
    EXPECT_EQ(menuMarks[42], 0);
    Play({{208, None}, {None, None}});
    EXPECT_EQ(gC.seVolume, 6);
    EXPECT_EQ(menuMarks[51], 1);
    EXPECT_EQ(menuMarks[52], 0);
}

TEST_F(TitleMenuTest, DigitKeysMarkTheGoalAloneAndToggleEasyMode) {
    Play({{9, None}, {None, None}, {4, None}, {None, None}});
    EXPECT_EQ(menuMarks[9], 1);
    for (int item = 5; item <= 8; ++item) EXPECT_EQ(menuMarks[item], 0) << item;
    EXPECT_EQ(menuMarks[4], 1);
    Play({{4, None}, {None, None}});
    EXPECT_EQ(menuMarks[4], 0);
}

// Exactly one goal item is marked, whatever goal choice the settings file holds: a
// choice the menu does not offer counts as the default one (every municipality, rule 0).
TEST_F(TitleMenuTest, StoredGoalChoiceMarksExactlyOneGoal) {
    const std::pair<int, int> cases[] = {{6, 5}, {7, 6}, {8, 7}, {9, 8}, {1, 9},
                                         {2, 5}, {3, 5}, {5, 5}, {0, 5}, {10, 5}, {-1, 5}};
    for (const auto& [stored, item] : cases) {
        gC.menuGoalChoice = static_cast<std::int16_t>(stored);
        SetMenuMarksFromSettings();
        for (int i = 5; i <= 9; ++i) EXPECT_EQ(i == item ? 1 : 0, menuMarks[i]) << stored << " item " << i;
    }
}

TEST_F(TitleMenuTest, LoadListTabVisitsPresentSlotsAndEnterContinuesOne) {
    SaveSlotInfo[3].present = 1;
    SaveSlotInfo[11].present = 1;
    Play({{None, 59}, {None, 59}});
    ASSERT_EQ(MenuPageNow(), MenuLoadPage);
    Play({{None, 86}, {None, 86}});  // slot 2 is missing: nothing happens
    EXPECT_EQ(MenuJourneyChosen(), 0);
    const int expected[] = {84, 87, 95, 84};
    for (int want : expected) {
        Play({{211, None}, {None, None}});
        EXPECT_EQ(MenuFocus(), want);
    }
    Play({{211, None}, {None, None}, {212, None}, {None, None}});
    EXPECT_EQ(MenuChosenSlot(), 3);
    EXPECT_EQ(MenuJourneyChosen(), 1);
    EXPECT_EQ(MenuPageNow(), MenuMainPage);
}

TEST_F(TitleMenuTest, EscLeavesTheLoadListAndTheCredits) {
    Play({{None, 59}, {None, 59}, {255, None}, {None, None}});
    EXPECT_EQ(MenuPageNow(), MenuMainPage);
    Play({{None, 65}, {None, 65}});
    EXPECT_EQ(MenuPageNow(), MenuCreditsPage);
    Play({{None, 98}, {None, 98}});
    EXPECT_EQ(MenuPageNow(), MenuMainPage);
}

// The main page drawn with the built menu pictures: the keyboard focus shows as a
// chosen button does, in the highlight box around the button's face.
class TitleMenuFrameTest : public LoopTest {
protected:
    void SetUp() override {
        kitDrawMode = kKitDrawRaster;
        LoopTest::SetUp();
        backdropPicture = -1;
        BeginMenuState();
        SetMenuMarksFromSettings();
        LoadMenuPictures();
    }
    void TearDown() override {
        DeleteMenuPictures();
        backdropPicture = -1;  // the title picture goes with the kit
        LoopTest::TearDown();
    }
    // Whether the button of item (58 start, 59 load, 60 quit, 65 credits) shows the
    // highlight: the rim left of its face, on the frame just drawn.
    static bool Highlighted(int item) {
        const int x = item == 65 ? 219 : 176;
        const int y = item == 58 ? 116 : item == 59 ? 260 : item == 60 ? 926 : 1004;
        std::uint32_t p = 0;
        KitGetPicturePixel(KitBackBuffer(), x, y, &p);
        return (p & 0xFFFFFF) == 0xF7C2F1;  // (247, 194, 241)
    }
    static int ScriptedHit;
    static int Hit(int) { return ScriptedHit; }
    // One frame: the key (-1 none) and the hit-test result, then the drawing.
    static void Frame(int key, int hit) {
        ScriptedHit = hit;
        MenuFrameInput(key, Hit);
        DrawMenuFrame();
    }
};

int TitleMenuFrameTest::ScriptedHit = -1;

TEST_F(TitleMenuFrameTest, FocusShowsAsTheChosenButtonAndTabMovesIt) {
    struct Step {
        int key, hit;
        int highlighted;  // the one button shown chosen
    };
    const Step steps[] = {
        {None, None, 58},   // the focus starts on the start button, shown
        {211, None, 58},    // Tab acts when released
        {None, None, 59},
        {211, None, 59},
        {None, None, 60},
        {211, None, 60},
        {None, None, 58},   // and wraps
        {None, 1065, 65},   // the pointed-at button takes the focus and shows it
        {None, 1004, None}, // an option item pointed at: no button is chosen
    };
    DrawMenuFrame();
    int n = 0;
    for (const Step& s : steps) {
        if (n++ > 0) Frame(s.key, s.hit);
        for (int item : {58, 59, 60, 65}) {
            EXPECT_EQ(item == s.highlighted, Highlighted(item)) << "step " << n << " item " << item;
        }
    }
}

}  // namespace
