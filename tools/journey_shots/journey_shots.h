// journey_shots: pictures of the journey screen, the save screen and the ending as
// the player sees them, taken headless through the whole program (raster drawing).
#pragma once

#include <string>

// The name of a screen state for the file of its shot ("dialog-kiosk",
// "panel-station-outside") and its caption (Shift-JIS).
std::string ScreenStateName(int situation, int actionPanel, int openDialog);
std::string ScreenStateCaption(int situation, int actionPanel, int openDialog);

// Writes the contact sheet of the run once (the kit must still run).
void WriteSheetOnce();

// Frame hook of the side screens while a shot script runs (see harness.cpp).
void SideScreenShots(int frame);
// The save screen's script for the hook, while a replayed journey opens the save
// screen; the ending's script follows when it has ended.
void BeginSaveScreenShots();
void EndSaveScreenShots();

// The prepared screens the short demo replay does not reach: each is set up on the
// journey the program has just started, drawn and shot. Returns the shots taken.
int RunHarness();
