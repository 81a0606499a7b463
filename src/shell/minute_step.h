// The once-a-minute simulation step of the main loop: activity timers, carried food
// and drink, the walking allowance and the body's gauges; boarding and the ride
// states; walks, taxi rides, the inn, the map position and the rest states; the
// milestones, the goal and failure tests, the money refresh and the window title.
#pragma once

#include "data/journey_words.h"  // RunPhase, walkSegment and the on-board stamp: set here

// Runs at the first frame of every game minute (frameInMinute 0).
void RunMinuteStep();

// The game time (trip day x 1440 + minute) of a replay input line, read from its
// columns 15-16 and 18-21 (leading blanks allowed; a field that is not a number reads
// as 0). Fields already cut off by a terminating zero still read.
int ReplayLineGameTime(const char* line);
