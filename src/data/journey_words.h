// Process-wide words of a running journey that are not saved with it: the shell writes
// them (the set-up, the main loop, the minute step, the dispatch) and the journey
// screen reads them while it draws the frame.
#pragma once

#include <cstdint>

// The program's run phase: 0 playing; 101 / 102 goal reached / failed this minute;
// 701 / 702 the last frame of a finished journey; 998 quit from the save screen;
// 999 window closed. The main loop runs while it is below 120; from 100 on the
// journey screen shows no dialog, notification strip or arrow.
enum RunPhaseValue : std::int32_t {
    Playing = 0,
    GoalReachedNow = 101,
    FailedNow = 102,
    GoalReached = 701,
    Failed = 702,
    QuitRequested = 998,
    WindowClosed = 999,
};
extern std::int32_t RunPhase;

// Segment of the walk or taxi ride being set up (written by the journey screen and
// the dispatch); stands in for the scene picture while no segment is current.
extern std::int32_t walkSegment;

// The stamp offered on board the railway ferry: the slot of the boarded ferry in the
// operating periods and the station whose stamp the journey screen offers; -1 none.
// Set when a ferry leg is taken, reset when the ride ends, when the plan is dropped
// and when a planned train is dropped at the day change.
extern std::int32_t onBoardStampSlot;
extern std::int32_t onBoardStampStation;
