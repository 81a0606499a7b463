// A headless kit, an empty world and a fresh journey screen for each test, and a
// few helpers that drive frames and read the frame's hit table.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "assets/assets_fixture.h"
#include "rules/fares.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "shell/journey_setup.h"
#include "shell/minute_step.h"

struct Target {
    int key, command, x, y, width, height;
    bool operator==(const Target&) const = default;
};

inline std::vector<Target> FrameTargets() {
    std::vector<Target> out;
    for (int i = 0; i < hitCount; ++i) {
        const HitTable& t = frameHitTable;
        out.push_back({t.key[i], t.command[i], t.x[i], t.y[i], t.width[i], t.height[i]});
    }
    return out;
}

inline std::vector<Target> TargetsOf(int command) {
    std::vector<Target> out;
    for (const Target& t : FrameTargets()) {
        if (t.command == command) out.push_back(t);
    }
    return out;
}

inline void ResetScreenWords() {
    FrameCommand = -1;
    PendingCommand = -1;
    PressCountdown = 0;
    RunPhase = 0;
    townClosingMinute = 0;
    ScenePicture = 0;
    onBoardStampStation = -1;
    taxiMeter = {};
    // A place with no panel of its own: walking, with the walk-and-taxi panel chosen.
    gD.situation = Walking;
    gD.actionPanel = WalkTaxiPanel;
    gD.openDialog = NoDialog;
    gD.mapView = CityMapA;
    gD.framesPerMinute = 10;
    // A journey under way: with no money or health left the frame ends it and closes
    // any dialog.
    gD.health = 100;
    gD.moneyLeft = 10000;
}

class ScreenTest : public AssetKitTest {
protected:
    void SetUp() override {
        AssetKitTest::SetUp();
        ResetScreenWords();
    }
    // One frame as the main loop runs it: the screen, then the command consumed.
    int Frame() {
        KitProcessMessages();
        const int c = DrawJourneyScreen();
        FrameCommand = -1;
        return c;
    }
    static void Click(int x, int y) {
        PushButton(true, x, y);
        PushButton(false, x, y);
    }
};
