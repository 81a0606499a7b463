// The ranking lists of the ending: the current result filled from the journey, its
// place in the list of its kind of journey, the name entry's rule, the sending switch
// and the recording of the result with the result-sending worker. Main thread only,
// except the worker, which reads the current result and gC.sendResults after it has
// been started (neither changes afterwards).
#pragma once

#include "data/settings_record.h"

// The placeholder name of a result without one.
extern const char ResultNamePlaceholder[];

// The place of the current result in its list (0..9, 10 outside the first ten) and
// whether it may still be recorded (1) or not (0). Set by BeginResultRanking, changed
// by RecordResult.
extern int resultRank;
extern int resultRecordable;

// Fills the current ResultRecord from gD, gC and the station table.
void FillCurrentResult();

// The list of the current result, or nullptr when its season index or result mode
// lies outside gY (such a journey has no list).
ResultRecord* CurrentResultList();

// The day on which the journeys of a list's season index (0..5: the season, plus 3
// with national lines only) started, as the title menu and the replay set it: month
// in *month and day in *day. false for an index outside 0..5.
bool SeasonIndexStart(int seasonIndex, int* month, int* day);

// The place 0..9 at which the current result enters its list, or 10.
int FindResultRank();

// The start of the ending's ranking: fills the current result, takes the lists from
// the results file (empty lists when it is missing or damaged), finds the place and
// whether the result may be recorded. A failed journey (goalReached 0) gets place 10
// and is never recordable.
void BeginResultRanking(int goalReached);

// Records the current result while it is recordable: inserts it at its place, starts
// the result-sending worker (at most once), writes the results file and makes the
// result no longer recordable. Does nothing when it is not recordable.
void RecordResult();

// The name rule, when the name entry closes: typed is the confirmed text (at most 30
// bytes are taken, never half a character), nullptr for a cancelled entry. An empty
// name becomes the placeholder; any other is copied into gC.playerName.
void ApplyResultName(const char* typed);

// Toggles gC.sendResults (0 -> 1, anything else -> 0) while the result is recordable.
void ToggleResultSending();

// The worker's entry (the result-sending worker unless a test puts its own).
extern void* (*resultWorkerEntry)(void* unused);

// 1 when a worker was started and has not been waited for.
int ResultWorkerRunning();

// Waits for a started worker: asks every 100 ms whether it has ended, then waits
// 10 ms and lets it go. Returns at once when none was started.
void WaitForResultWorker();
