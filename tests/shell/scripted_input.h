// Scripted input for the side screens: events put into the kit's queue at chosen
// frames through the screens' frame hook, a headless kit per test, and a frame limit
// that closes the window so that a script that goes wrong cannot hang a test.
#pragma once

#include <functional>
#include <map>

#include <gtest/gtest.h>

// Events for the kit's queue (read by the next pump of window messages).
void PushKeyDown(int scancode);
void PushKeyUp(int scancode);
void PushMouseMove(int x, int y);
void PushButton(int x, int y, bool down);
void PushClick(int x, int y);  // move, press and release at one point
void PushText(const char* utf8);
void PushQuit();

class SideScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs action after frame n (its events are read from frame n + 1 on).
    void At(int frame, std::function<void()> action);
    // A key pressed after frame n and released after frame n + 1.
    void TapKey(int frame, int scancode);

    // Frames run by the last screen; the limit after which the window is closed.
    static int framesRun;
    static int frameLimit;
    static bool limitHit;

    int drawMode = 1;  // KitDrawMode: raster

private:
    static void Hook(int frame);
    static std::map<int, std::function<void()>>& Script();
};
