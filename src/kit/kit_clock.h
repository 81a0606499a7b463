// Real date and time for the program, with a seam that tests and headless runs
// use to fix the wall clock.
#pragma once

struct KitDateTime {
    int year;    // four digits
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
    int weekday; // 0 = Sunday
};

// Fills *out with the local date and time, or with the fixed clock when one is set.
void KitGetDateTime(KitDateTime* out);

// Fixes the wall clock at *fixed (a copy is kept); nullptr returns to the real clock.
void KitSetFixedDateTime(const KitDateTime* fixed);
