/*
 * Keeps a millisecond clock that reads either the monotonic system clock or a virtual clock that
 * only waits move forward. Switching between the two carries the current reading across, so the
 * clock continues from where it was. One mutex guards all of the state.
 */
#include "kit/kit_time.h"

#include <time.h>

#include <cerrno>
#include <mutex>

namespace {

std::mutex timeLock;
bool virtualOn = false;
bool realStarted = false;
std::int64_t realBase = 0;     // monotonic milliseconds at the first reading
std::int64_t realOffset = 0;   // added to the real reading (keeps the clock monotonic across switches)
std::int64_t virtualNow = 0;   // reading of the virtual clock

std::int64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The first reading fixes the base, so readings start near 0. For example, base 5000, now 5300 and
// offset 200 give 500.
std::int64_t RealReadingLocked() {
    std::int64_t now = MonotonicMilliseconds();
    if (!realStarted) {
        realStarted = true;
        realBase = now;
    }
    return now - realBase + realOffset;
}

}  // namespace

void KitUseVirtualClock(bool on) {
    std::lock_guard<std::mutex> guard(timeLock);
    if (on == virtualOn) return;
    if (on) {
        virtualNow = RealReadingLocked();
    } else {
        // Makes the next real reading equal virtualNow. For example, virtual 900 against real 700
        // adds 200 to the offset.
        realOffset += virtualNow - RealReadingLocked();
    }
    virtualOn = on;
}

bool KitVirtualClockInUse() {
    std::lock_guard<std::mutex> guard(timeLock);
    return virtualOn;
}

std::int64_t KitMilliseconds() {
    std::lock_guard<std::mutex> guard(timeLock);
    return virtualOn ? virtualNow : RealReadingLocked();
}

void KitWait(int ms) {
    if (ms <= 0) return;
    {
        std::lock_guard<std::mutex> guard(timeLock);
        if (virtualOn) {
            // Virtual time moves only here, and the thread does not sleep.
            virtualNow += ms;
            return;
        }
    }
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000};
    // Keeps sleeping through signal interruptions, using the remaining time that nanosleep writes
    // back into left.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
