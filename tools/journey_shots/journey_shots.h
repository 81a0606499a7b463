// journey_shots: pictures of the journey screen, the save screen and the ending as
// the player sees them, taken headless through the whole program (raster drawing).
#pragma once

#include <string>

// The name of a screen state for the file of its shot ("dialog-kiosk",
// "panel-station-outside") and its caption (Shift-JIS).
std::string ScreenStateName(int situation, int actionPanel, int openDialog);
std::string ScreenStateCaption(int situation, int actionPanel, int openDialog);

// Frames a state must have stood before its shot (a press shows for three frames).
constexpr int kSettleFrames = 4;

// Writes the contact sheet of the run once (the kit must still run).
void WriteSheetOnce();

// A moment of a replayed journey with a picture of its own: the state it waits for
// (read before a frame) and, for a pop-up, where the mouse points meanwhile (nullptr:
// nowhere). A moment is shot once, when its state has stood a few frames.
struct Moment {
    const char* name;
    const char* caption;  // Shift-JIS
    bool (*ready)();
    bool (*aim)(int* x, int* y);
};
// Around each frame of the main loop: the first moment not yet shot whose state stands
// is taken up (its mouse moved), and shot once it has stood long enough. The second
// returns the shots taken.
void MomentsBeforeFrame(const Moment* moments, int count);
int MomentsAfterFrame(const Moment* moments, int count);
// The moments of every replay: the station panel at night, the map halfway through
// its fade between day and night.
const Moment* ReplayMoments(int* count);

// Frame hook of the side screens while a shot script runs (see harness.cpp).
void SideScreenShots(int frame);
// The save screen's script for the hook, while a replayed journey opens the save
// screen; the ending's script follows when it has ended.
void BeginSaveScreenShots();
void EndSaveScreenShots();
// The pictures the side screens' scripts have taken.
int SideScreenShotCount();

struct Plan;
// The prepared screens: the journey plan is played (from the journey's first frame),
// each prepared screen shot at the first moment the journey shows it; then nobody
// plays on until the journey fails. False when the plan could not be played or a
// prepared screen was never shown (said on stderr).
bool PlayHarnessPlan(const Plan& plan);
