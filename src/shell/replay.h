// Replay of a recorded operation log: the commands of its "<<(input)" lines are fed
// into the main loop at the game time at which they were recorded, so the dispatch
// handles them as the player's own. The input is "<product>I.log" for a new journey,
// or "SaveData\<product>AI<slot>.log" for a continued save in the replay-only start.
// The replay mode itself is Options.ReplayMode (0 off, 1 replaying, 2 replay-only
// start); it only ever drops to 0 within a run.
#pragma once

#include <cstdint>

// The line read last (text of up to 255 bytes) and its state: -1 a line must be
// read, 0 a line is read, 1 its fields are parsed.
extern char replayLine[256];
extern std::int32_t replayLineState;

// The fields of the parsed command line.
struct ReplayFields {
    int tripDay;
    int minute;
    int frame;
    int command;
    int subValue;
    int station;
};
extern ReplayFields replayFields;

// Opens "<product>I.log" and tests its first line for the option line. 0 when the
// input is open and valid; otherwise the replay mode is 0, the reason logged, and -1.
int OpenReplayInput();
// Opens the replay input of a continued save slot (1..11) the same way and skips to
// its first command line. 0, or -1 with the replay mode 0.
int OpenSlotReplayInput(int slot);
// New journey in replay mode 1: applies the option line (goal mode, season and the
// date it implies, traversal rule, national-only and easy mode) and skips to the
// first command line; the replay start is counted. 0, or -1 when the input holds no
// command (replay mode 0).
int StartReplayJourney();

// Every frame while replaying and the pacing delay has run out: reads and parses the
// next command line and delivers its command when its game time has come.
void InjectReplayCommand();

// Stops the replay by command 231: closes the input and logs the stop.
void StopReplayByCommand();

// Closes the input (if open) and sets the replay mode to 0.
void CloseReplayInput();

// Reads the integer in columns first..last of the line (leading blanks allowed);
// 0 when the line is shorter or the field holds no digits.
int ReplayField(const char* line, int first, int last);
