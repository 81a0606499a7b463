/*
 * Builds the world and helpers that the panel and dispatch tests share. BuildPanelWorld starts
 * from the ride world, adds July daylight, sets the date, money and station, and clears every
 * dispatch, replay, stamp and departure-list word and the log files. Press writes a command into
 * FrameCommand and runs the dispatch once, as a frame would. OperationLogLines and InputLines read
 * back the operation log that the dispatch writes. The Mode functions read and set the situation,
 * panel and dialog words as one value.
 */
#include "panel_fixture.h"

#include <cstdio>
#include <ostream>

#include "assets/layout.h"
#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/options_file.h"
#include "data/settings_record.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/panels.h"

void BuildPanelWorld() {
    BuildRideWorld();
    for (int day = 1; day <= 31; ++day) PutDaylight(0, 7, day, 240, 1150);
    SetGameDate(7, 23, 6, 600);
    SetMoney(100000);
    gD.currentStation = 40;
    SetMode(0, 0, 0);
    gD.boardingWait = 0;
    gD.gateState = 0;
    gD.confirmWord = 1;
    gD.lastPanel = 0;
    gD.returnDialog = 0;
    gD.framesPerMinute = 80;
    gD.frameInMinute = 0;
    gC.logLevel = 2;
    FrameCommand = -1;
    PendingCommand = -1;
    ReplayPacingDelay = 0;
    replayCatchUp = 0;
    Options.ReplayMode = 0;
    onBoardStampStation = -1;
    onBoardStampSlot = -1;
    sameKeyTrainCount = 0;
    sameKeyTrains = {};
    departureCount = 0;
    departureCursor = 0;
    ClearDepartureList();
    // The log files are emptied last, after the other setup steps.
    ResetLogFiles();
}

void Press(int command) {
    FrameCommand = command;
    DispatchCommand();
}

std::vector<std::string> OperationLogLines() {
    char name[64];
    // The operation log is named from productCodeCopy followed by O.log. If the file is missing,
    // an empty list comes back.
    std::snprintf(name, sizeof name, "%sO.log", productCodeCopy);
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return lines;
    char buffer[1024];
    // fgets reads at most 1023 characters at a time, so a longer log line arrives as more than one
    // entry.
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        std::string s(buffer);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        lines.push_back(s);
    }
    std::fclose(f);
    return lines;
}

std::vector<std::string> InputLines() {
    std::vector<std::string> out;
    for (const std::string& line : OperationLogLines()) {
        const std::size_t at = line.find("<<(input)");
        // Each kept line starts at the mark, so the date and frame fields in front of it are
        // dropped.
        if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
}

Mode CurrentMode() { return {gD.situation, gD.actionPanel, gD.openDialog}; }

void SetMode(int situation, int actionPanel, int openDialog) {
    gD.situation = static_cast<s16>(situation);
    gD.actionPanel = static_cast<s16>(actionPanel);
    gD.openDialog = static_cast<s16>(openDialog);
}

std::ostream& operator<<(std::ostream& out, const Mode& m) {
    return out << "(situation " << m.situation << ", panel " << m.actionPanel << ", dialog " << m.openDialog << ")";
}
