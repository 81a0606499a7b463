/*
 * Answers date and time questions against the game clock in gD: dates become day numbers on a
 * calendar of 31-day months, and minute windows are checked across midnight.
 * UpdateOperatingPeriods searches operatingPeriodTable and stores the rows that apply today and
 * tomorrow in todayPeriod and tomorrowPeriod.
 */
#include "rules/calendar.h"

#include "data/game_state.h"
#include "rules/table_access.h"

int todayPeriod = 0;
int tomorrowPeriod = 0;

// For example, 15 August gives 8 * 31 + 15 - 217 = 46.
int DayNumber(int month, int day) { return month * 31 + day - 217; }

int CheckDateWindow(int startDate, int days) {
    const short start = static_cast<short>(startDate);
    const short length = static_cast<short>(days);
    if (start == 0) return -2; // no date: never valid
    int today = DayNumber(gD.month, gD.dayOfMonth);
    // The night on board still counts as the day of departure until 12:50.
    if (gD.moveStartMinute < 1440 && gD.arrivalMinute >= 1440 && gD.minuteOfDay < 770) today -= 1;
    // For example, 815 with 3 days gives first 46 and last 48.
    const int first = DayNumber(start / 100, start % 100);
    const int last = first + length - 1;
    if (today < first) return -1;
    if (today > last) return -2;
    return 0;
}

int CountDaysSince(int date) {
    const short d = static_cast<short>(date);
    return DayNumber(gD.month, gD.dayOfMonth) - DayNumber(d / 100, d % 100) + 1;
}

namespace {

int WindowResult(int now, int start, int end) {
    if (now == start) return 0;
    if (now > start && now <= end) return 1;
    // The result is at most -11, so it cannot be taken for -1 ("before").
    if (now > end) return end - now - 10;
    return -1;
}

} // namespace

int CheckMinuteWindow(int start, int length) {
    const int now = gD.minuteOfDay;
    const int end = start + length;
    if (start >= 1440 && now < 660) {
        // The window lies in this morning.
        const int s = start % 1440;
        return WindowResult(now, s, s + length);
    }
    // For example, start 1380 with length 120 gives end 1500; at now 30 the check uses 1470, which
    // is inside, so the result is 1.
    if (end >= 1440 && now < 660) {
        // The window began last evening.
        return WindowResult(now + 1440, start, end);
    }
    return WindowResult(now, start, end);
}

int CountMinutesToNext(int minute) {
    // Negative minutes wrap into the day: -60 becomes 1380, and from now 1400 the result is 1380 +
    // 1440 - 1400 = 1420.
    const int s = ((minute % 1440) + 1440) % 1440;
    const int now = gD.minuteOfDay;
    if (now < s) return s - now;
    if (now == s) return 0;
    return s + 1440 - now;
}

int CountMinutesUntil(int minute) { return CountMinutesUntilFrom(gD.minuteOfDay, minute); }

int CountMinutesUntilFrom(int now, int minute) {
    if (minute == 2880) return 1439;
    int n = now;
    // After midnight, a minute of 1440 or more is compared on the following day's scale: from now
    // 30, minute 1500 gives 30.
    if (minute >= 1440 && minute - now >= 720) n = now + 1440;
    if (n < minute && minute - n > 720) return -1;
    if (n < minute) return minute - n;
    if (n > minute) return -1;
    return 0;
}

namespace {

// First period row 1..count-1 that covers (month, day) with a matching parity, or -1.
int FindOperatingPeriod(int month, int day, int parity) {
    const int count = OperatingPeriodRowsInUse();
    for (int i = 1; i < count; ++i) {
        const OperatingPeriod& p = operatingPeriodTable[i];
        const int sm = p.startMonth, sd = p.startDay, em = p.endMonth, ed = p.endDay;
        const bool afterStart = month > sm || (month == sm && day >= sd);
        const bool beforeEnd = month < em || (month == em && day <= ed);
        const int rowParity = p.dayParity;
        // A row with a negative dayParity matches every day; row 0 is never searched.
        if (afterStart && beforeEnd && (rowParity < 0 || rowParity == parity)) return i;
    }
    return -1;
}

} // namespace

void UpdateOperatingPeriods() {
    const int month = gD.month;
    const int day = gD.dayOfMonth;
    // The parity alternates from day to day across the ends of July and August.
    int q = ((day % 2) + 2) % 2;
    // The flip keeps the parity alternating: 31 July gives 1, 1 August gives 0, 31 August gives 0
    // and 1 September gives 1.
    if (month == 8) q = 1 - q;
    int found = FindOperatingPeriod(month, day, q);
    // When no row matches, the previous period is kept.
    if (found >= 0) todayPeriod = found;

    int tomorrowMonth = month;
    int tomorrowDay = day + 1;
    if (tomorrowDay > 31 || (month == 9 && tomorrowDay > 30)) {
        tomorrowDay = 1;
        tomorrowMonth = month + 1;
    }
    // This -1 stays only when the search below finds no row.
    if (tomorrowMonth == 10) tomorrowPeriod = -1;
    int q2 = tomorrowDay % 2;
    if (tomorrowMonth == 8) q2 = 1 - q2;
    found = FindOperatingPeriod(tomorrowMonth, tomorrowDay, q2);
    if (found >= 0) tomorrowPeriod = found;
}
