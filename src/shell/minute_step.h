// The once-a-minute simulation step of the main loop.
#pragma once

// Runs at the first frame of every game minute (frameInMinute 0).
void RunMinuteStep();
