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
#include "screen/screen_state.h"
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

// The player looks at a few frames of the continued journey, then quits.
void LookThenQuit() {
    if (++framesSeen >= 8) RunPhase = QuitRequested;
}

// A night saved in the inn room shows, continued, the room of the inn it was saved in:
// the station inn's room at a place of class 3 to 9 below 1001, the town inn's at a
// place of class 1 or 2, whatever the process held before.
TEST_F(ContinueShownWordsTest, AnInnRoomShowsTheRoomOfItsInn) {
    const struct {
        int place;
        int heldBefore;  // the scene the process holds before the continue
        int room;
    } cases[] = {
        {103, kTownInnRoomScene, kStationInnRoomScene},  // 瀬戸, class 4: b49.jpg
        {82, kStationInnRoomScene, kTownInnRoomScene},   // 森岡, class 2: b34.jpg
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        ASSERT_NO_FATAL_FAILURE(StartJourneyToSave());
        gD.currentStation = static_cast<s16>(c.place);
        gD.innStation = static_cast<s16>(c.place);
        gD.minuteOfDay = 22 * 60;
        gD.situation = AtInn;
        gD.actionPanel = InnRoomPanel;
        gD.restState = 21;
        gD.wakeMinute = 1440 + 6 * 60;
        gD.arrivalMinute = gD.wakeMinute;
        ASSERT_EQ(WriteSaveGame("03"), 0);
        ResetProgramState();
        innScenePicture = c.heldBefore;
        framesSeen = 0;
        journeyFrameHook = LookThenQuit;
        ASSERT_EQ(Run("continue:03"), 0);
        journeyFrameHook = nullptr;
        EXPECT_EQ(gD.actionPanel, InnRoomPanel);
        EXPECT_EQ(innScenePicture, c.room);
        EXPECT_EQ(ScenePicture, c.room);  // as the room's panel showed it in the last frame
    }
    innScenePicture = kTownInnRoomScene;
}

// A journey saved on the retired panel 6, on which the keypad shows no button, goes on
// from the panel its back command leads to: the panel that ran last, or the
// situation's own panel where that one is not shown there. The keypad then offers
// buttons again.
TEST_F(ContinueShownWordsTest, ASaveOnTheRetiredPanelGoesOnFromAPanelWithButtons) {
    const struct {
        Situation situation;
        ActionPanel lastPanel;
        ActionPanel continuedOn;
    } cases[] = {
        {OutsideGates, StationPanel, StationPanel},
        {OutsideGates, TownPanel, TownPanel},
        {OutsideGates, TaxiJunctionPanel, StationPanel},  // shown only in a taxi
        {InsideGates, InsideStationPanel, InsideStationPanel},
        {InsideGates, StationPanel, InsideStationPanel},  // shown only outside the gates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.situation << " " << c.lastPanel);
        ASSERT_NO_FATAL_FAILURE(StartJourneyToSave());
        gD.minuteOfDay = 4 * 60 + 31;
        gD.situation = c.situation;
        gD.gateState = c.situation == InsideGates ? 1 : 0;
        gD.actionPanel = RetiredPanel;
        gD.lastPanel = c.lastPanel;
        ASSERT_EQ(WriteSaveGame("03"), 0);
        ResetProgramState();
        framesSeen = 0;
        journeyFrameHook = LookThenQuit;
        ASSERT_EQ(Run("continue:03"), 0);
        journeyFrameHook = nullptr;
        EXPECT_EQ(gD.actionPanel, c.continuedOn);
        int enabled = 0;
        for (const KeypadButton& b : keypadButtons) enabled += b.state == ButtonEnabled ? 1 : 0;
        EXPECT_GT(enabled, 0);
    }
}

// A new journey starts with no mark, whatever the game state held before the menu.
TEST_F(ContinueShownWordsTest, ANewJourneyStartsWithNoMark) {
    gD.keypadMarks[kFirstDirectionButton] = 1;
    ASSERT_EQ(Run("new"), 0);
    for (int n = 0; n < 12; ++n) EXPECT_EQ(gD.keypadMarks[n], 0) << n;
}

}  // namespace
