// Millisecond timer and waits. Headless runs switch to a virtual clock that moves
// only when the program waits, so frame pacing, fades and pauses cost no real time
// and every run sees the same times.
#pragma once

#include <cstdint>

// Switches the virtual clock on (it keeps counting from the current reading) or off
// (the real clock again, continuing from the virtual reading).
void KitUseVirtualClock(bool on);
bool KitVirtualClockInUse();

// Milliseconds since the clock was first read; never goes backwards.
std::int64_t KitMilliseconds();

// Waits ms milliseconds (returns at once for 0 or less). On the virtual clock the
// clock moves on by ms and the call returns at once.
void KitWait(int ms);
