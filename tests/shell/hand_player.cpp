/*
 * Replays the input commands of an operation log as timed presses. InputCommands keeps the
 * input-marked lines and reads the trip minute, command and sub value from fixed columns.
 * PlayByHandFrame runs once a frame. It compares the next command's minute with TripMinute, then
 * sets PendingCommand to either that command or the fast-forward box. After a press,
 * PressCountdown and lastMinutePressed keep it from pressing again within the same trip minute.
 */
#include "shell/hand_player.h"

#include <cstdlib>
#include <sstream>

#include "assets/hit_table.h"
#include "data/game_state.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/operation_log_lines.h"

namespace {

// Reads columns first to last inclusive as an integer; atoi yields 0 where the text holds no
// digits.
int Field(const std::string& line, int first, int last) {
    return std::atoi(line.substr(first, last - first + 1).c_str());
}

// A press lands only when nothing is counting down or pending, the frame is between 1 and the
// minute's last frame less one, and the minute has not been pressed already. The frame must also
// be 6 or later, unless the minute is shorter than that. At 40 frames this allows frames 6 to 39,
// and at 2 frames only frame 1.
bool FreeToPress(const HandPlayer& hand) {
    const int frame = gD.frameInMinute;
    const int last = gD.framesPerMinute;
    return PressCountdown == 0 && PendingCommand < 0 && frame >= 1 && frame + 1 <= last &&
           (frame >= 6 || frame >= last - 1) && TripMinute() != hand.lastMinutePressed;
}

}  // namespace

std::vector<LoggedCommand> InputCommands(const std::string& log) {
    std::vector<LoggedCommand> commands;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        // Lines under 66 characters, or without the input mark at kLogTextColumn, are skipped. For
        // the rest, the trip day is read from columns 15–16, the minute from 18–21, the command
        // from 44–46 and the sub value from 48–49.
        if (line.size() < 66 || line.compare(kLogTextColumn, sizeof kLogInputMark - 1, kLogInputMark) != 0) continue;
        commands.push_back({(Field(line, 15, 16) - 1) * 1440 + Field(line, 18, 21), Field(line, 44, 46),
                            Field(line, 48, 49)});
    }
    return commands;
}

// For example, trip day 2 at 08:00 gives 1440 + 480 = 1920.
int TripMinute() { return (gD.tripDay - 1) * 1440 + gD.minuteOfDay; }

void PlayByHandFrame(HandPlayer* hand, bool mayFastForward) {
    if (hand->next >= hand->commands.size() || !FreeToPress(*hand)) return;
    const LoggedCommand& c = hand->commands[hand->next];
    const int now = TripMinute();
    // Once the command's minute has come: if fast-forward is on, the box is pressed to stop it and
    // the command waits for a later minute. Otherwise the row goes to the cursor and the command
    // is pressed.
    if (now >= c.tripMinute) {
        if (FastForward != 0) {
            PendingCommand = 205;
        } else {
            departureCursor = c.subValue;  // the cursor keys put the highlight there first
            cursorMoved = 1;
            PendingCommand = c.command;
            ++hand->next;
        }
    } else if (FastForward == 0 && mayFastForward && c.tripMinute > now + 2) {
        PendingCommand = 205;
    } else if (FastForward != 0 && (!mayFastForward || c.tripMinute <= now + 1)) {
        PendingCommand = 205;
    } else {
        return;
    }
    // Every press sets the countdown and records the minute, so FreeToPress refuses another press
    // in that minute.
    PressCountdown = 1;
    hand->lastMinutePressed = now;
}
