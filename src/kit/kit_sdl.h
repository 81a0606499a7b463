// Shared inside the kit only: the seams between the window and the input state.
#pragma once

#include <SDL.h>

// Feeds one window event into the input state.
void KitInputHandleEvent(const SDL_Event& event);
// Clears the input state (start and end of the kit).
void KitInputReset();
// Maps a window point into drawing-surface pixels; false when outside the window.
bool KitMapWindowPoint(int wx, int wy, int* x, int* y);
// Moves the system cursor to a drawing-surface point (nothing headless).
void KitWarpCursor(int x, int y);
// Starts / stops the input method for the text-input field (nothing headless).
void KitEnableTextEvents(bool on);
