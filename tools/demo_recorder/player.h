// Plays a journey plan through the journey screen's pressed-button path, the way a
// player at the keypad would: each step looks at what the screen shows (the panel,
// the open dialog, the buttons it offers and what they hold) and presses the next
// command once the game takes one (at most one a game minute, never while a press or
// a busy activity is under way).
#pragma once

#include <string>

#include "plan.h"

struct PlayResult {
    int stepsDone = 0;
    bool failed = false;
    std::string failure;   // what went wrong, with the plan line
};

// Runs the main loop's frames until the plan has been played and the journey has
// ended or stood a few game minutes after the last step. trace prints the state once
// a game minute.
PlayResult PlayJourneyPlan(const Plan& plan, bool trace);
