/*
 * Supplies the local date and time, or a fixed one set through KitSetFixedDateTime. A mutex guards
 * the fixed clock so the setter and readers may run on different threads.
 */
#include "kit/kit_clock.h"

#include <ctime>
#include <mutex>

namespace {
std::mutex clockLock;
bool clockFixed = false;
KitDateTime fixedClock{};
}  // namespace

void KitGetDateTime(KitDateTime* out) {
    if (out == nullptr) return;
    {
        std::lock_guard<std::mutex> guard(clockLock);
        // The lock is held only for the fixed-clock check; the real time is read after it is
        // released.
        if (clockFixed) {
            *out = fixedClock;
            return;
        }
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a caller-owned tm, so concurrent callers do not share localtime's static
    // buffer.
    localtime_r(&now, &local);
    out->year = local.tm_year + 1900;
    out->month = local.tm_mon + 1;
    out->day = local.tm_mday;
    out->hour = local.tm_hour;
    out->minute = local.tm_min;
    out->second = local.tm_sec;
    out->weekday = local.tm_wday;
}

void KitSetFixedDateTime(const KitDateTime* fixed) {
    std::lock_guard<std::mutex> guard(clockLock);
    // nullptr clears the flag but keeps the old fixed value, which stays unread until a new one is
    // set.
    clockFixed = fixed != nullptr;
    if (fixed != nullptr) fixedClock = *fixed;
}
