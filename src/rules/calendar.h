// The game calendar (July to September) and time windows over the game clock.
// Dates are MMDD (month * 100 + day); times are minutes of the day, 1440 and more
// standing for the same time after midnight.
#pragma once

// Operating-period rows that apply today and tomorrow (0 before the first search;
// tomorrowPeriod is -1 when tomorrow lies in October). Not saved.
extern int todayPeriod;
extern int tomorrowPeriod;

// month * 31 + day - 217: 1 July is day 0, every month counts as 31 days.
int DayNumber(int month, int day);

// -1 before the window of `days` days starting at `startDate` (MMDD), -2 after it,
// 0 inside. A night on board before 12:50 still counts as the day of departure.
int CheckDateWindow(int startDate, int days);

// Days from `date` to today, the date itself counting as day 1.
int CountDaysSince(int date);

// 0 at the window's first minute, 1 inside it, -1 before it, and
// (end - now - 10) after it.
int CheckMinuteWindow(int start, int length);

// Minutes until the clock next shows `minute` (taken modulo 1440); 0 when it does now.
int CountMinutesToNext(int minute);

// Minutes until `minute` (0..2880), 0 when it is now, -1 when it has passed or lies
// more than 12 hours ahead; 2880 always gives 1439.
int CountMinutesUntil(int minute);
// The same as seen from the minute of the day `now` instead of the game clock's.
int CountMinutesUntilFrom(int now, int minute);

// Looks up the operating periods of today and tomorrow.
void UpdateOperatingPeriods();
