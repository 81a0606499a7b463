// The options file "<product>D.cnf" and its switches.
#pragma once

// Switches of the options file; 0 until the file sets them. Never saved. The log
// level of the options file goes into the settings record (gC.logLevel).
struct OptionWords {
    int screenDebug;         // 0, 1 or 9: 9 shows the journey screen's debug values
    int oldWindowPlacement;  // 1: window at the screen's top-left corner, no monitor choice
    int clickOnPress;        // 1: a mouse click acts on the press
    int ReplayMode;          // 0 off, 1 replay from the replay input file, 2 replay-only start
    int fastReplay;          // fast replay pacing
    int manualFinish;        // 1: after the goal the journey goes on until the finish command
};

extern OptionWords Options;

// Reads the options file. Returns 0, or -1 when there is no options file (or one far
// too large to be one, which sets nothing).
int LoadOptionsFile();

// The options file is read before the program log is emptied at start-up: this writes
// the damaged line of an options file the last LoadOptionsFile refused for its size
// again, into the new log. Nothing when it was not refused.
void LogOptionsFileRefusal();
