// The save screen run whole, headless, with scripted keys and clicks: its pages, the
// focus keys, saving into a slot with the banner, refusals, quitting and closing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/master_data_writer.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/log.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "rules/money.h"
#include "scripted_input.h"
#include "shell/save_screen.h"

namespace fs = std::filesystem;

namespace {

// Centres of the targets.
constexpr int kSaveX = 900, kQuitX = 1370, kBackX = 1750, kButtonY = 512;
constexpr int kSlotY = 400;
// Slot 1's centre is at 640 + 19 + 122 = 781, and each further slot is 246 pixels to the right, so
// slot 3 is at 1273.
int SlotX(int slot) { return 640 + 19 + 246 * (slot - 1) + 122; }  // slots 1..4 of the first row

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Slot numbers use two digits, so slot 3 is SaveData/Tk951MunSv03.bin.
std::string SlotFile(int slot) {
    char name[64];
    std::snprintf(name, sizeof name, "SaveData/Tk951MunSv%02d.bin", slot);
    return name;
}

class SaveScreenTest : public SideScreenTest {
protected:
    ProcessStateGuard guard_;
    // Every test starts at a station outside the gates with no dialog, money 12345 set through
    // SetMoney, an empty SaveData folder, no scanned slot info, no settings file and an empty
    // program log. The save and quit tests can then tell which files appear.
    void SetUp() override {
        SideScreenTest::SetUp();
        ResetRulesWorld();
        InitSettings(&gC);
        Options = OptionWords{};
        gD.situation = OutsideGates;
        gD.openDialog = NoDialog;
        gD.month = 7;
        gD.dayOfMonth = 24;
        gD.minuteOfDay = 600;
        SetMoney(12345);
        std::snprintf(saveLabel, sizeof saveLabel, "%-16s  %02d日目", "札幌", 2);
        thumbnailImage = -1;
        std::memset(SaveSlotInfo, 0, sizeof SaveSlotInfo);
        saveSlotsScanned = 0;
        fs::remove_all("SaveData");
        fs::create_directory("SaveData");
        fs::remove("Tk951MunZ.bin");
        ClearProgramLog();
    }
    // Options are reset here as well, because several tests change them.
    void TearDown() override {
        Options = OptionWords{};
        SideScreenTest::TearDown();
    }
    // Clicks the save button, then the slot tile, two frames apart.
    void SaveByClicks(int frame, int slot) {
        At(frame, [] { PushClick(kSaveX, kButtonY); });
        At(frame + 3, [slot] { PushClick(SlotX(slot), kSlotY); });
    }
};

// Save opens the slot page. The first Esc goes back to the buttons, the second leaves with 0, and
// nothing is saved.
TEST_F(SaveScreenTest, EscReturnsFromTheSlotPageToTheButtonsAndThenToTheJourney) {
    int pageAfterSave = -1;
    int pageAfterFirstEsc = -1;
    At(1, [] { PushClick(kSaveX, kButtonY); });
    At(4, [&] { pageAfterSave = SaveScreenPageNow(); });
    TapKey(4, SDL_SCANCODE_ESCAPE);
    At(7, [&] { pageAfterFirstEsc = SaveScreenPageNow(); });
    TapKey(7, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_FALSE(limitHit);
    EXPECT_EQ(SaveSlotPage, pageAfterSave);
    EXPECT_EQ(SaveButtonPage, pageAfterFirstEsc);
    EXPECT_FALSE(fs::exists(SlotFile(1)));
}

TEST_F(SaveScreenTest, TabAndArrowsMoveTheFocusAndEnterActsOnIt) {
    struct Case {
        std::vector<int> keys;
        int focus;
    } cases[] = {
        {{SDL_SCANCODE_TAB}, 3},
        {{SDL_SCANCODE_TAB, SDL_SCANCODE_TAB}, 1},
        {{SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, SDL_SCANCODE_TAB}, 2},
        {{SDL_SCANCODE_RIGHT}, 3},
        {{SDL_SCANCODE_LEFT}, 3},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT}, 2},
        {{SDL_SCANCODE_TAB, SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT}, 1},
    };
    // Each case runs the screen once: it taps its keys two frames apart, reads the focus one frame
    // after the last key, then leaves with Esc. TearDown and SetUp between cases clear the
    // scripted input and the state. From the start, Tab steps 3, 1, 2, while Right and the first
    // Left both give 3.
    for (const Case& c : cases) {
        int focus = -2;
        int frame = 1;
        for (int key : c.keys) {
            TapKey(frame, key);
            frame += 2;
        }
        At(frame + 1, [&] { focus = SaveScreenFocus(); });
        TapKey(frame + 1, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(0, RunSaveScreen());
        EXPECT_EQ(c.focus, focus) << c.keys.size();
        TearDown();
        SetUp();
    }
    // Tab focuses the back button; Enter then leaves as the back button does.
    TapKey(1, SDL_SCANCODE_TAB);
    TapKey(3, SDL_SCANCODE_RETURN);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_FALSE(limitHit);
}

TEST_F(SaveScreenTest, SavingIntoAnEmptySlotShowsTheBannerAndTheNewTile) {
    int bannerAfter = -1;
    int pageAfter = -1;
    int bannerLater = -1;
    // Saves into slot 3. At frame 7 the screen is already back on the button page.
    SaveByClicks(1, 3);
    At(7, [&] {
        bannerAfter = SaveScreenBannerLeft();
        pageAfter = SaveScreenPageNow();
    });
    At(7 + 100, [&] { bannerLater = SaveScreenBannerLeft(); });
    // Back on the slot page the slots are read again.
    At(120, [] { PushClick(kSaveX, kButtonY); });
    TapKey(125, SDL_SCANCODE_ESCAPE);
    TapKey(128, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_FALSE(limitHit);
    EXPECT_TRUE(fs::exists(SlotFile(3)));
    EXPECT_EQ(SaveButtonPage, pageAfter);
    // The banner starts near kSaveBannerFrames and drops by one each frame, so 100 frames later it
    // is exactly 100 lower.
    EXPECT_GE(bannerAfter, kSaveBannerFrames - 3);
    EXPECT_LE(bannerAfter, kSaveBannerFrames);
    EXPECT_EQ(bannerAfter - 100, bannerLater);
    EXPECT_EQ(1, SaveSlotInfo[3].present);
    // The slot stamp packs month, day and minute: 7 * 1000000 + 24 * 10000 + 600 = 7240600.
    EXPECT_EQ(7 * 1000000 + 24 * 10000 + 600, SaveSlotInfo[3].stamp);
    EXPECT_NE(std::string::npos, ReadFile("Tk951MunX.log").find("データをセーブしました。"));
}

TEST_F(SaveScreenTest, SavingTakesTheMoneyFromTheGuardsCopy) {
    // gD.money is made to differ from the amount stored by SetMoney. After saving, gD.money holds
    // 12345 again, so the save used the stored amount.
    gD.money = 1;  // the guard's copy holds 12345
    SaveByClicks(1, 2);
    TapKey(8, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_TRUE(fs::exists(SlotFile(2)));
    EXPECT_EQ(12345, gD.money);
}

// Pressing one tile and releasing on another saves nothing, so both slot files stay missing and
// two Escs leave the screen.
TEST_F(SaveScreenTest, PressOnOneSlotAndReleaseOnAnotherSavesNothing) {
    At(1, [] { PushClick(kSaveX, kButtonY); });
    At(4, [] {
        PushMouseMove(SlotX(1), kSlotY);
        PushButton(SlotX(1), kSlotY, true);
    });
    At(6, [] {
        PushMouseMove(SlotX(2), kSlotY);
        PushButton(SlotX(2), kSlotY, false);
    });
    TapKey(9, SDL_SCANCODE_ESCAPE);
    TapKey(12, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_FALSE(limitHit);
    EXPECT_FALSE(fs::exists(SlotFile(1)));
    EXPECT_FALSE(fs::exists(SlotFile(2)));
}

TEST_F(SaveScreenTest, ClickOnPressSavesAtThePress) {
    // With clickOnPress the press alone acts. One Esc is enough, because saving returns to the
    // button page.
    Options.clickOnPress = 1;
    At(1, [] {
        PushMouseMove(kSaveX, kButtonY);
        PushButton(kSaveX, kButtonY, true);
    });
    At(3, [] {
        PushMouseMove(SlotX(4), kSlotY);
        PushButton(SlotX(4), kSlotY, true);
    });
    TapKey(6, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_TRUE(fs::exists(SlotFile(4)));
}

TEST_F(SaveScreenTest, AFailedSaveShowsNoBannerButIsLogged) {
    // A plain file named SaveData makes the slot write fail. No banner is shown, yet the program
    // log still contains the save message text. The file is removed at the end.
    fs::remove_all("SaveData");
    std::ofstream("SaveData") << "a file where the folder should be";
    int banner = -1;
    SaveByClicks(1, 1);
    At(8, [&] { banner = SaveScreenBannerLeft(); });
    TapKey(8, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_EQ(0, banner);
    EXPECT_NE(std::string::npos, ReadFile("Tk951MunX.log").find("データをセーブしました。"));
    fs::remove("SaveData");
}

TEST_F(SaveScreenTest, SavingIsRefusedAwayFromStationsWithADialogInAReplayAndOnceTheJourneyHasEnded) {
    struct Case {
        int situation;
        int dialog;
        int replay;
        int allowed;
        int runPhase = Playing;
    } cases[] = {
        {OutsideGates, NoDialog, 0, 1},       {InsideGates, NoDialog, 0, 1},
        {FerryWaitingRoom, NoDialog, 0, 1},   {StoppedAtStation, NoDialog, 0, 0},
        {Walking, NoDialog, 0, 0},            {TaxiRide, NoDialog, 0, 0},
        {AtInn, NoDialog, 0, 0},              {OutsideGates, TimetableDialog, 0, 0},
        {OutsideGates, NoDialog, 1, 0},
        // The goal reached or the journey failed in this minute, and its last frame.
        {OutsideGates, NoDialog, 0, 0, GoalReachedNow}, {OutsideGates, NoDialog, 0, 0, FailedNow},
        {OutsideGates, NoDialog, 0, 0, GoalReached},    {InsideGates, NoDialog, 0, 0, Failed},
    };
    // Each case sets situation, dialog, replay mode and run phase, checks SavingAllowed, then
    // clicks Save. When saving is allowed the slot page opens; otherwise the screen stays on the
    // buttons. RunPhase is put back to Playing before the next case.
    for (const Case& c : cases) {
        gD.situation = static_cast<s16>(c.situation);
        gD.openDialog = static_cast<s16>(c.dialog);
        Options.ReplayMode = c.replay;
        RunPhase = c.runPhase;
        EXPECT_EQ(c.allowed, SavingAllowed());
        int page = -1;
        At(1, [] { PushClick(kSaveX, kButtonY); });
        At(4, [&] { page = SaveScreenPageNow(); });
        TapKey(4, SDL_SCANCODE_ESCAPE);
        TapKey(7, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(0, RunSaveScreen());
        EXPECT_EQ(c.allowed != 0 ? SaveSlotPage : SaveButtonPage, page) << c.situation << " " << c.dialog;
        RunPhase = Playing;
        TearDown();
        SetUp();
    }
}

// Quit returns -1 after writing the settings file. Loading that file over freshly initialised
// settings brings back the changed volume.
TEST_F(SaveScreenTest, QuitWritesTheSettingsAndReturnsMinusOne) {
    gC.bgmVolume = 3;
    At(1, [] { PushClick(kQuitX, kButtonY); });
    EXPECT_EQ(-1, RunSaveScreen());
    EXPECT_FALSE(limitHit);
    ASSERT_TRUE(fs::exists("Tk951MunZ.bin"));
    InitSettings(&gC);
    ASSERT_EQ(0, LoadSettings());
    EXPECT_EQ(3, gC.bgmVolume);
}

// Back returns 0. Closing the window returns -2 at frame 2 without writing the settings file.
TEST_F(SaveScreenTest, BackButtonReturnsZeroAndClosingTheWindowMinusTwo) {
    At(1, [] { PushClick(kBackX, kButtonY); });
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_FALSE(limitHit);
    TearDown();
    SetUp();
    At(2, [] { PushQuit(); });
    EXPECT_EQ(-2, RunSaveScreen());
    EXPECT_EQ(2, framesRun);
    EXPECT_FALSE(fs::exists("Tk951MunZ.bin"));
}

// With no frame hook the screen counts as unattended and returns 0 before running any frame.
TEST_F(SaveScreenTest, HeadlessWithoutAHookGoesBackAtOnce) {
    sideScreenFrameHook = nullptr;
    EXPECT_EQ(1, SideScreenUnattended());
    EXPECT_EQ(0, RunSaveScreen());
    EXPECT_EQ(0, framesRun);
}

}  // namespace
