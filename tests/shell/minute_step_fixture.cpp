/*
 * Supplies the shared setup and helpers for the minute-step tests. SetUp builds the ride world,
 * clears the timetable and resets the shell globals and screen words. It then moves each station's
 * inn curfew and night end out of reach at 9999 and starts with 50000 money, a health cap of 100
 * and an allowance of 270. The helpers advance the clock one minute at a time, read the newest
 * ticker and journal lines and the ticker log file, and add timetable stops and departures.
 */
#include "minute_step_fixture.h"

#include <cstdio>
#include <cstring>

#include "assets/hit_table.h"
#include "common/ride_fixture.h"
#include "common/rules_fixture.h"
#include "common/timetable_fixture.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/options_file.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/minute_step.h"
#include "shell/replay.h"

void ResetShellWords() {
    RunPhase = Playing;
    Options = {};
    FastForward = 0;
    replayIdleFrames = 0;
    FrameCommand = -1;
    PendingCommand = -1;
    onBoardStampSlot = -1;
    onBoardStampStation = -1;
    walkSegment = 0;
    announcementFade = 0;
    std::memset(replayLine, 0, sizeof replayLine);
    replayLineState = -1;
    windowTitleStation[0] = '\0';
    windowTitleTail[0] = '\0';
    // The screen's words have no defaults: cleared, as a new journey finds them.
    gD.actionPanel = StationPanel;
    gD.openDialog = NoDialog;
    std::memset(gD.keypadMarks, 0, sizeof gD.keypadMarks);
    std::memset(gD.buttonRecord, 0, sizeof gD.buttonRecord);
    std::memset(gD.buttonCode, 0, sizeof gD.buttonCode);
}

void MinuteStepTest::SetUp() {
    BuildRideWorld();
    ClearTimetable();
    ResetShellWords();
    for (int place = 0; place < kStationCapacity; ++place) {
        stationTable[place].innCurfewMinute = 9999;
        stationTable[place].nightEndMinute = 9999;
    }
    SetMoney(50000);
    gD.moneyAfterSettlement = 50000;
    gD.healthCap = 100;
    gD.walkAllowance = 270;
    // Line targets out of reach unless a test sets them.
    gD.nationalLinesLength = 9999999;
    gD.privateLinesLength = 9999999;
}

void RunOneMinute() {
    // The minute advances before the step, so from 600 the step runs at minute 601.
    ++gD.minuteOfDay;
    RunMinuteStep();
}

// Does nothing when the clock is already at or past minute.
void RunMinutesUntil(int minute) {
    while (gD.minuteOfDay < minute) RunOneMinute();
}

std::string NewestTicker() {
    // Of the three ticker texts, the last non-empty one is returned, or "" when all are empty.
    for (int i = 2; i >= 0; --i) {
        if (gD.ticker.texts[i][0] != '\0') return gD.ticker.texts[i];
    }
    return "";
}

std::string TickerLog() {
    char name[64];
    // The log name is productCodeCopy followed by "X.log". A missing file yields an empty string.
    std::snprintf(name, sizeof name, "%sX.log", productCodeCopy);
    std::FILE* f = std::fopen(name, "rb");
    std::string all;
    if (f == nullptr) return all;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
    std::fclose(f);
    return all;
}

std::string NewestJournal() {
    const int n = gD.journal.count;
    // Only counts 1 to 4 give a line; any other count gives "".
    return n > 0 && n <= 4 ? gD.journal.texts[n - 1] : "";
}

StopRecord& AddCallingStop(int station, int key, int arrival, int departure, int next, int segment, int destination) {
    // AddStop sets the departure side. The arrival side is filled here, with arrivingKey taking
    // the same key.
    StopRecord& r = AddStop(station, key, next, segment, departure);
    r.arrivingKey = static_cast<std::int16_t>(key);
    r.arrivalMinute = static_cast<std::int16_t>(arrival);
    r.destination = static_cast<std::int16_t>(destination);
    return r;
}

void ChooseDeparture(int stop) {
    // boardingWait records the chosen stop before its stops are loaded.
    gD.boardingWait = static_cast<s16>(stop);
    LoadCurrentTrainStops(stop);
}
