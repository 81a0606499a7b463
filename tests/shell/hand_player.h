// A player at the keypad who plays a recorded journey by hand: the "<<(input)" commands
// of an operation log pressed at their game minutes, one press a minute, at a frame a
// player's press lands on; the time between commands skipped with the fast-forward box
// where the player may (it is stopped again a minute ahead of the next command).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LoggedCommand {
    int tripMinute;  // (trip day - 1) x 1440 + minute of the day
    int command;
    int subValue;    // the timetable row of a chosen departure
};

// The "<<(input)" commands of an operation log, in order.
std::vector<LoggedCommand> InputCommands(const std::string& log);

// The game minute counted from the journey's first midnight.
int TripMinute();

struct HandPlayer {
    std::vector<LoggedCommand> commands;
    std::size_t next = 0;        // the next command to press
    int lastMinutePressed = -1;  // the trip minute of the last press
};

// Called once a frame (a main-loop frame hook): presses the next command, or the
// fast-forward box, when the player's hand is free. With mayFastForward false the
// box is only pressed to stop a fast-forward under way.
void PlayByHandFrame(HandPlayer* hand, bool mayFastForward);
