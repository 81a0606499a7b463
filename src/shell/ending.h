// The ending screen after a finished journey: the ending picture and movie, this
// journey's result with its ranking list, the name entry and the recording of the
// result, and the region map on which the collected tickets, stamps and photos of a
// station can be looked at. Main thread only; the result-sending worker started by a
// recording is waited for before the screen returns.
#pragma once

#include <cstddef>

// Runs the ending for the journey's final run phase (701 goal reached; any other value
// counts as a failure); returns 998 (left with the quit button) or 999 (window closed).
// A headless run without a frame hook has nobody at the keys: after the set-up it
// leaves as the quit button does, without a frame.
int RunEnding(int runPhase);

// Frames before the ending movie starts after a reached goal.
constexpr int kEndingMovieDelay = 1100;

// The movie volume (0..10000) that goes with a music volume step 1..9.
int EndingMovieVolume(int bgmVolume);

// The season label of a ranking list ("7月23日開始"): the day on which the journeys of
// its season index started. false (and nothing written) for an index outside 0..5.
bool FormatSeasonLabel(int seasonIndex, char* out, std::size_t size);

// The local time of a result's finishTime: year mod 100, month 1..12, day, hour,
// minute, second; all 0 when the time cannot be converted.
void BreakDownFinishTime(long long finishTime, int parts[6]);

// State of the running (or last) ending screen, for the frame hook of save_screen.h.
int EndingNameEntryState();  // 0 none, 1 offered, 2 the text field is open
int EndingMovieCountdown();  // frames before the movie, -1 playing, -2 ended
int EndingArmedTarget();     // target of a first click, -1 none
int EndingSelectedTarget();  // -1 none, 254 the quit button
