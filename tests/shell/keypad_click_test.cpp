// Whole frames of the main loop driven by the mouse and the keyboard through the
// kit: a click or a key on each keypad button of the station panel reaches the
// dispatch as that button's command.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/layout.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "kit/kit_input.h"
#include "kit/kit_window.h"
#include "screen/journey_screen.h"
#include "screen/screen_state.h"
#include "shell/loop_fixture.h"
#include "shell/main_loop.h"

namespace {

void PushButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    KitProcessMessages();  // the event reaches the kit before the next frame
}

void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
    KitProcessMessages();
}

// The commands of the input lines the dispatch wrote to the operation log.
std::vector<int> DispatchedCommands() {
    char name[64];
    std::snprintf(name, sizeof name, "%sO.log", productCodeCopy);
    std::vector<int> out;
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return out;
    char line[1024];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        const std::string s(line);
        const std::size_t at = s.find("<<(input)");
        if (at == std::string::npos || s.size() < at + 14) continue;
        out.push_back(std::atoi(s.c_str() + at + 11));
    }
    std::fclose(f);
    return out;
}

class KeypadClickTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // A station where every button of the station panel is offered: a kiosk and a
        // soba counter open all day, a vending machine, a ticket window, a town.
        StationRecord& st = PutStation(851, "札幌", 0, 1);
        st.kioskKind = 1;
        st.bentoSobaKind = 1;
        st.standOpenMinute = 0;
        st.standCloseMinute = 1439;
        gD.currentStation = 851;
        gD.boardingWait = 1;
    }

    // Back at the station panel with nothing pending and an empty operation log.
    void BackToStationPanel() {
        gD.situation = OutsideGates;
        gD.actionPanel = StationPanel;
        gD.openDialog = NoDialog;
        gD.activityMinutesLeft = 0;
        gD.restState = 0;
        gD.boardingWait = 1;
        FrameCommand = -1;
        PendingCommand = -1;
        PressCountdown = 0;
        ResetLogFiles();
    }

    // Runs frames until the dispatch has logged a command (at most `limit` frames);
    // returns the commands it logged.
    std::vector<int> RunUntilDispatched(int limit) {
        for (int i = 0; i < limit; ++i) {
            RunMainLoopFrame();
            const std::vector<int> got = DispatchedCommands();
            if (!got.empty()) return got;
        }
        return {};
    }
};

TEST_F(KeypadClickTest, ClickOnEachEnabledButtonReachesTheDispatchAsItsCommand) {
    BackToStationPanel();
    RunMainLoopFrame();  // the panel declares its buttons
    std::vector<int> enabled;
    for (int n = 1; n <= 9; ++n) {
        if (keypadButtons[n].state == ButtonEnabled) enabled.push_back(n);
    }
    ASSERT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}), enabled);
    for (int n : enabled) {
        BackToStationPanel();
        const int x = GetKeypadButtonX(n) + 142;
        const int y = GetKeypadButtonY(n) + 60;
        KitSetMousePosition(x, y);
        PushButton(true, x, y);
        RunMainLoopFrame();  // the press arms the button
        EXPECT_EQ(-1, PendingCommand) << "button " << n;
        PushButton(false, x, y);
        RunMainLoopFrame();  // the release on it fires: drawn pressed, countdown 3
        EXPECT_EQ(48 + n, PendingCommand) << "button " << n;
        EXPECT_EQ(ButtonPressed, keypadButtons[n].state) << "button " << n;
        RunMainLoopFrame();
        EXPECT_TRUE(DispatchedCommands().empty()) << "button " << n;
        EXPECT_EQ(std::vector<int>{48 + n}, RunUntilDispatched(1)) << "button " << n;
    }
}

TEST_F(KeypadClickTest, NumericKeypadKeyOfAButtonReachesTheDispatchOnItsRelease) {
    struct Case {
        SDL_Scancode key;
        int command;
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_2, 50}, {SDL_SCANCODE_7, 55}, {SDL_SCANCODE_KP_9, 57}, {SDL_SCANCODE_3, 51},
    };
    for (const Case& c : cases) {
        BackToStationPanel();
        KitSetMousePosition(5, 5);
        PushKey(c.key, true);
        RunMainLoopFrame();
        EXPECT_EQ(-1, PendingCommand) << c.command;  // still held
        PushKey(c.key, false);
        EXPECT_EQ(std::vector<int>{c.command}, RunUntilDispatched(4)) << c.command;
    }
}

}  // namespace
