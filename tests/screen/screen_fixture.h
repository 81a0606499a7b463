// A headless kit, an empty world and a fresh journey screen for each test, and a
// few helpers that drive frames and read the frame's hit table.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "assets/assets_fixture.h"
#include "rules/fares.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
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
    // The frame's command and press, the run phase, the scene picture, the on-board
    // stamp and the other words the main loop keeps from frame to frame.
    ResetMainLoopWords();
    townClosingMinute = 0;
    taxiMeter = {};
    // The badges the statistics column enters each frame (the frame's prologue
    // clears them; a test that runs single sections relies on this).
    for (RemainingBadgeEntry& e : RemainingBadge) e = {0, 0, 0};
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

// The dialog words a test may leave behind in this process: marks, button records
// and codes, pick counts, shop marks, the scene phase and the shop-visit words.
inline void ClearDialogWords() {
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    std::memset(gD.buttonRecord, 0, sizeof gD.buttonRecord);
    std::memset(gD.buttonCode, 0, 12 * sizeof gD.buttonCode[0]);
    std::memset(gD.pickCount, 0, sizeof gD.pickCount);
    std::memset(gD.shopUsed, 0, sizeof gD.shopUsed);
    gD.townService = 0;
    gD.scenePhase = 0;
    gD.scenePhaseInput = 0;
    gD.shopVisitCounted = 0;
    gD.returnDialog = 0;
    walkSegment = 0;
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
