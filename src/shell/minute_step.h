// The once-a-minute simulation step of the main loop: activity timers, carried food
// and drink, the walking allowance and the body's gauges; boarding and the ride
// states; walks, taxi rides, the inn, the map position and the rest states; the
// milestones, the goal and failure tests, the money refresh and the window title.
#pragma once

#include <cstdint>

// Runs at the first frame of every game minute (frameInMinute 0).
void RunMinuteStep();

// The stamp offered on board the railway ferry: the slot of the boarded ferry in the
// operating periods and the station whose stamp the journey screen offers; -1 none.
// Set when a ferry leg is taken, reset when the ride ends or the plan is dropped.
extern std::int32_t onBoardStampSlot;
extern std::int32_t onBoardStampStation;

// The game time (trip day x 1440 + minute) of a replay input line, read from its
// columns 15-16 and 18-21 (leading blanks allowed; a field that is not a number reads
// as 0). Fields already cut off by a terminating zero still read.
int ReplayLineGameTime(const char* line);
