// A journey saved and continued shows the words the journey that went on without a
// break shows, also those the process keeps and a save does not hold: the name of the
// food stall in use, and the road chosen on the walk and taxi panel with the
// confirmation it leads to. Each save is continued in this process after the words
// are set back to what a fresh process holds.
#include <gtest/gtest.h>

#include <string>

#include "data/game_state.h"
#include "data/save_game.h"
#include "screen/journey_screen.h"
#include "screen/station_panels.h"
#include "shell/main_loop.h"
#include "shell/program_fixture.h"
#include "shell/screen_texts.h"

namespace {

constexpr int kMisakiPier = 934;  // 岬桟橋: the road 403 leads to 岬 (243), 1.5 km
constexpr int kMisaki = 243;
constexpr int kMisakiRoad = 403;
constexpr int kFirstDirectionButton = 7;
constexpr int kWalkCommand = 49;

class ContinueShownWordsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        PutDemoData();
        LinkPlayAssets();
        WatchScreenTexts(true);
    }
    void TearDown() override {
        WatchScreenTexts(false);
        journeyFrameHook = nullptr;
        foodStallName[0] = '\0';
        ProgramTest::TearDown();
    }

    // Saves into slot 03 and continues it as a fresh process would: the words a save
    // does not hold are back at their start. The texts the continued journey drew.
    std::string SaveAndContinue() {
        EXPECT_EQ(WriteSaveGame("03"), 0);
        ResetProgramState();
        foodStallName[0] = '\0';
        TakeScreenTexts();
        EXPECT_EQ(Run("continue:03"), 0);
        return TakeScreenTexts();
    }

    static bool Drew(const std::string& texts, const char* text) {
        return texts.find(std::string(" ") + text + "\n") != std::string::npos;
    }
};

TEST_F(ContinueShownWordsTest, BusyAtTheFoodStallTheBusyDisplayNamesTheStall) {
    const struct {
        int station;
        const char* label;
    } cases[] = {
        {851, "駅弁・そば屋を"},  // 港野: a soba counter and bento sellers
        {239, "駅弁屋を"},        // 東端: bento sellers only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        ASSERT_NO_FATAL_FAILURE(StartJourneyToSave());
        gD.currentStation = static_cast<s16>(c.station);
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        gD.activityKind = 7;  // the food stall
        gD.activityMinutesLeft = 12;
        const std::string texts = SaveAndContinue();
        EXPECT_TRUE(Drew(texts, c.label)) << ReadableTexts(texts);
        EXPECT_FALSE(Drew(texts, "を")) << ReadableTexts(texts);
        EXPECT_TRUE(Drew(texts, "(あと 12分)")) << ReadableTexts(texts);
    }
}

// The player presses the walk button in the continued journey's second frame and looks
// at a few frames of the confirmation.
int framesSeen = 0;
void PressWalkThenLook() {
    ++framesSeen;
    if (framesSeen == 2) {
        PendingCommand = kWalkCommand;
        PressCountdown = 1;
    }
    if (framesSeen == 12) RunPhase = QuitRequested;
}

TEST_F(ContinueShownWordsTest, ARoadChosenStaysChosenAndTheConfirmationNamesIt) {
    ASSERT_NO_FATAL_FAILURE(StartJourneyToSave());
    gD.currentStation = kMisakiPier;
    gD.situation = OutsideGates;
    gD.actionPanel = WalkTaxiPanel;
    // The road as the dispatch marks it when its direction button is pressed.
    gD.keypadMarks[kFirstDirectionButton] = 1;
    gD.confirmWord = 2;
    gD.nextStation = kMisaki;
    gD.currentSegment = kMisakiRoad;
    framesSeen = 0;
    journeyFrameHook = PressWalkThenLook;
    const std::string texts = SaveAndContinue();
    EXPECT_EQ(gD.openDialog, ConfirmDialog);
    EXPECT_EQ(gD.keypadMarks[kFirstDirectionButton], 1);
    EXPECT_TRUE(Drew(texts, "徒歩移動")) << ReadableTexts(texts);
    EXPECT_TRUE(Drew(texts, "岬 までは 1.5 kmです")) << ReadableTexts(texts);
    EXPECT_TRUE(Drew(texts, "約 22 分かかる見込みです")) << ReadableTexts(texts);
}

// A new journey starts with no mark, whatever the game state held before the menu.
TEST_F(ContinueShownWordsTest, ANewJourneyStartsWithNoMark) {
    gD.keypadMarks[kFirstDirectionButton] = 1;
    ASSERT_EQ(Run("new"), 0);
    for (int n = 0; n < 12; ++n) EXPECT_EQ(gD.keypadMarks[n], 0) << n;
}

}  // namespace
