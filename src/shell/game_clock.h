// The game clock and the game speed. A game minute lasts framesPerMinute + 1 frames;
// the clock moves on by one frame every frame of the main loop, after the dispatch,
// and the speed of the next frame is chosen from what the traveller is doing.
#pragma once

#include <cstdint>

#include "data/journey_words.h"  // the on-board stamp: cleared at the day change

// Consecutive game minutes run at 2 or fewer frames per minute (the frame budget of
// the main loop halves after 20 of them).
extern std::int32_t fastMinutes;

// The mode code: situation + 100 x actionPanel + 10000 x openDialog + 1. Fast-forward
// runs while the mode it was switched on in lasts.
std::int32_t CurrentModeCode();

// One frame of game time: the frame count, a new game minute when the minute's
// frames are used up, and the day change at midnight (clothes, the day's words, the
// check of a planned train against the new date).
void AdvanceGameClock();

// Chooses framesPerMinute for the next frame from the mode, the ride, the waits and
// the busy timers; bounded during a replay; fast-forward runs at 2 (or 1 at night in
// the inn).
void ComputeFramesPerMinute();

// 1 when the stop record's train runs on the current date (used at the day change):
// weekday-only and holiday-only trains, dated validity windows (a departure after
// midnight is tested against the previous date) and the trains numbered 92xx, which
// never run at a day change.
int PlannedTrainRunsToday(int stopIndex);
