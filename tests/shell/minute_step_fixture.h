// A small world for the minute step: the ride network of the rules fixture
// (40 桑園 -101- 41 新川 -102- 42 新琴似 -107- 43 太平, the bus 43 -400- 820 バス停,
// the ferry 302 函館 -283- 303 大間) with an empty timetable, no station closing at
// night, money in hand and the shell's words at their start.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "data/master_tables.h"

// The shell's process-wide words back to their start (run phase, options, fast-
// forward, commands, the on-board stamp, the replay line, the window title parts),
// and the screen's words of gD that have no defaults (panel, dialog, keypad).
void ResetShellWords();

// The minute step for each minute up to and including `minute` of the same day.
void RunMinutesUntil(int minute);
// One more minute.
void RunOneMinute();

// The newest ticker line ("" when the ticker is empty).
std::string NewestTicker();
// Every ticker line logged since the program log was emptied, oldest first.
std::string TickerLog();

// The newest journal entry ("" when none).
std::string NewestJournal();

// A stop of a train reaching `station` under key `key` at `arrival` and leaving at
// `departure` (-1: it ends here) toward `next` on `segment`; the train runs to
// `destination`.
StopRecord& AddCallingStop(int station, int key, int arrival, int departure, int next, int segment, int destination);

// Chooses the departure of timetable record `stop` at the current station, as the
// timetable dialog does (the train's next stop loaded).
void ChooseDeparture(int stop);

class MinuteStepTest : public ::testing::Test {
protected:
    void SetUp() override;
};
