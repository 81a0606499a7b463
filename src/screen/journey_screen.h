// The journey screen: draws one frame of the in-game screen over the map the main
// loop has drawn, and turns the frame's input into at most one command.
#pragma once

#include <cstdint>

// The frame's command (-1 none); the main loop reads it right after the screen.
extern std::int32_t FrameCommand;
// A command pressed on the screen or injected by the replay (-1 none), delivered as
// FrameCommand when PressCountdown runs out.
extern std::int32_t PendingCommand;
// Frames left before PendingCommand is delivered.
extern std::int32_t PressCountdown;

// Draws the rest of the frame on the back buffer, builds and tests the frame's hit
// table and leaves the frame's command in FrameCommand, which it also returns.
int DrawJourneyScreen();

// A continued journey: the words the screen keeps from frame to frame and shows but a
// save does not hold, rebuilt from the loaded game state as the journey that went on
// without a break holds them: the name of the station's food stall, which the busy
// display names while the stall is in use, and the inn room's scene picture.
void RebuildScreenWordsOfLoadedJourney();

// Number of the scene picture shown over the keypad, 0 none. The main loop sets it
// to 0 before each frame (and to a walking or taxi picture); the panels set it
// during the frame.
extern std::int16_t ScenePicture;

// Totals the frame recounts every frame for the minute step (not saved): places
// whose stamp was pressed, shop records used.
extern std::int32_t collectedStampCount;
extern std::int32_t usedShopCount;

