/*
 * Replays an operation log by feeding its recorded commands back into the frame loop. Opening
 * checks that the file exists, that its size fits a log and that its first line is a valid option
 * line. StartReplayJourney then takes the journey settings from that line and skips to the first
 * input line. InjectReplayCommand runs every frame through replayLineState: -1 finds the next
 * input line, 0 parses it into replayFields, and 1 waits until the game clock reaches the line's
 * day and minute before issuing its command. Each failure closes the file and sets
 * Options.ReplayMode to 0, so play continues in normal mode.
 */
#include "shell/replay.h"

#include <cstdio>
#include <cstring>

#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/host_path.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/options_file.h"
#include "kit/kit_file.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"

char replayLine[256] = "";
// -1 means find the next input line, 0 means parse replayLine, and 1 means the parsed line waits
// to be issued.
std::int32_t replayLineState = -1;
ReplayFields replayFields = {};

namespace {

std::FILE* replayFile = nullptr;

// Marks such as kInputMark start at column 33 of a log line.
constexpr int kTextColumn = 33;
constexpr char kInputMark[] = "<<(input)";
constexpr char kOptionMark[] = ">>(option)";
constexpr char kNoFile[] = "再現実行ファイルがありません。通常モードで起動します。";
constexpr char kNoData[] = "再現実行データがありません。通常モードで起動します。";
constexpr char kBadData[] = "再現実行データが不正です。通常モードで起動します。";
constexpr char kEndLine[] = "=====（再現実行データ終了）=========================================================================";
constexpr char kStopLine[] = "=====（再現実行モード停止）=========================================================================";
constexpr char kForcedStopLine[] = "=====（再現実行モード強制停止）駅不一致 ============================================================";

// 1 when the text at the line's text column starts with mark.
bool HasMarkAt(const char* line, const char* mark) {
    const std::size_t length = std::strlen(line);
    const std::size_t markLength = std::strlen(mark);
    // A line too short for the mark fails before memcmp could read past its end.
    return length >= kTextColumn + markLength && std::memcmp(line + kTextColumn, mark, markLength) == 0;
}

// Reads the next line of at most 255 bytes into replayLine; false at the end.
bool ReadLine() {
    if (replayFile == nullptr) return false;
    // A line longer than 255 bytes is read in parts, one part per call.
    if (std::fgets(replayLine, sizeof replayLine, replayFile) == nullptr) {
        replayLine[0] = '\0';
        return false;
    }
    return true;
}

bool SkipToFirstCommand() {
    while (ReadLine()) {
        // Lines without the input mark are skipped.
        if (HasMarkAt(replayLine, kInputMark)) return true;
    }
    return false;
}

// Opens a replay input at a program path and tests its option line.
int OpenInputAt(const char* path) {
    if (replayFile != nullptr) std::fclose(replayFile);
    replayFile = nullptr;
    char host[512];
    // A failed host path and a file that cannot be opened both count as a missing file.
    if (HostPath(path, host, sizeof host) == 0) replayFile = KitOpenRegularFile(host);
    if (replayFile == nullptr) {
        Options.ReplayMode = 0;
        LogDetail(kNoFile);
        return -1;
    }
    // A replay input is an operation log: one larger than any log is damaged.
    const long long size = KitOpenFileSize(replayFile);
    if (size < 0 || size > kLogFileMaxBytes) {
        CloseReplayInput();
        LogDetail(kBadData);
        return -1;
    }
    if (!ReadLine()) {
        CloseReplayInput();
        LogDetail(kNoData);
        return -1;
    }
    // The traversal rule indexes the visit levels: a line with any other value was not
    // written by this program.
    const int rule = ReplayField(replayLine, 60, 61);
    if (!HasMarkAt(replayLine, kOptionMark) || rule < 0 || rule > 3) {
        CloseReplayInput();
        LogDetail(kBadData);
        return -1;
    }
    // State -1 makes the first InjectReplayCommand look for the first input line.
    replayLineState = -1;
    return 0;
}

void ParseCommandLine() {
    // Each value sits at fixed inclusive columns of an input line.
    replayFields.tripDay = ReplayField(replayLine, 15, 16);
    replayFields.minute = ReplayField(replayLine, 18, 21);
    replayFields.frame = ReplayField(replayLine, 23, 25);
    replayFields.command = ReplayField(replayLine, 44, 46);
    replayFields.subValue = ReplayField(replayLine, 48, 49);
    replayFields.station = ReplayField(replayLine, 62, 65);
}

}  // namespace

// Skips leading spaces, takes an optional sign, then reads digits, stopping at the column limit,
// the line end or the first other character. For example, "  -12" gives -12, and a field without
// digits gives 0.
int ReplayField(const char* line, int first, int last) {
    const int length = static_cast<int>(std::strlen(line));
    int i = first;
    while (i <= last && i < length && line[i] == ' ') ++i;
    int sign = 1;
    if (i <= last && i < length && (line[i] == '-' || line[i] == '+')) {
        if (line[i] == '-') sign = -1;
        ++i;
    }
    int value = 0;
    while (i <= last && i < length && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + (line[i] - '0');
        ++i;
    }
    return sign * value;
}

void CloseReplayInput() {
    if (replayFile != nullptr) std::fclose(replayFile);
    replayFile = nullptr;
    Options.ReplayMode = 0;
}

// The file name is the product code (at most 31 bytes) plus "I.log". Mode 2 becomes 1 before
// opening.
int OpenReplayInput() {
    char path[64];
    std::snprintf(path, sizeof path, "%.31sI.log", productCodeCopy);
    if (Options.ReplayMode == 2) Options.ReplayMode = 1;
    return OpenInputAt(path);
}

int OpenSlotReplayInput(int slot) {
    char path[80];
    // For example, slot 3 opens the file ending in AI03.log. Unlike OpenReplayInput, it goes
    // straight to the first input line.
    std::snprintf(path, sizeof path, "SaveData\\%.31sAI%02d.log", productCodeCopy, slot);
    if (OpenInputAt(path) != 0) return -1;
    if (!SkipToFirstCommand()) {
        CloseReplayInput();
        LogDetail(kNoData);
        return -1;
    }
    replayLineState = 0;
    LogMessage("再現実行モードで起動します。");
    gD.replayStarts += 1;
    return 0;
}

int StartReplayJourney() {
    if (replayFile == nullptr) return -1;
    if (GoalType == AllMunicipalities) {
        // Settings are read from the option line, which is still in replayLine. All-municipalities
        // journeys use a fixed line goal mode and season.
        gD.traversalRule = TraversalRuleOf(ReplayField(replayLine, 60, 61));
        gD.lineGoalMode = LineGoalAnyRide;
        gD.season = SeasonJuly23;
    } else {
        gD.lineGoalMode = static_cast<s16>(ReplayField(replayLine, 45, 46));
        gD.season = ReplayField(replayLine, 48, 49);
    }
    gD.nationalOnly = static_cast<s16>(ReplayField(replayLine, 54, 55));
    gD.easyMode = static_cast<s16>(ReplayField(replayLine, 57, 58));
    // Only these two seasons set the calendar here.
    if (gD.season == SeasonAugust6 || gD.season == SeasonAugust21) {
        const SeasonStart& start = SeasonStartOf(gD.season);
        gD.month = start.month;
        gD.dayOfMonth = start.day;
        gD.weekday = start.weekday;
    }
    if (!SkipToFirstCommand()) {
        CloseReplayInput();
        LogDetail(kNoData);
        return -1;
    }
    replayLineState = 0;
    LogMessage("再現実行モードで起動します。");
    gD.replayStarts += 1;
    return 0;
}

void StopReplayByCommand() {
    CloseReplayInput();
    LogMessage("再現実行モードを停止しました。");
    LogGameEvent(kStopLine);
}

void InjectReplayCommand() {
    // Frames inside a pacing delay issue nothing.
    if (Options.ReplayMode <= 0 || ReplayPacingDelay > 0) return;
    if (replayLineState == -1) {
        if (!SkipToFirstCommand()) {
            CloseReplayInput();
            LogMessage("再現実行データが終了しました。");
            LogGameEvent(kEndLine);
            return;
        }
        replayLineState = 0;
    }
    if (replayLineState == 0) {
        ParseCommandLine();
        replayLineState = 1;
    }
    // Both times count minutes from the trip's start, so day 2 at minute 30 is 2910.
    const long now = static_cast<long>(gD.tripDay) * 1440 + gD.minuteOfDay;
    const long lineTime = static_cast<long>(replayFields.tripDay) * 1440 + replayFields.minute;
    if (replayLineState == 1 && lineTime + 5 < now) replayLineState = -1;
    if (replayLineState != 1 || now < lineTime) {
        // FrameCommand -1 issues no command this frame.
        FrameCommand = -1;
        return;
    }

    // On the first frame of the minute the press is only armed. A station different from the
    // recorded one closes the input and logs both stations.
    if (gD.frameInMinute == 0) {
        PressCountdown = 6;
        PendingCommand = replayFields.command;
        FastForward = 0;
        replayIdleFrames = 0;
        if (gD.currentStation != replayFields.station) {
            CloseReplayInput();
            char text[256];
            std::snprintf(text, sizeof text, "再現実行モードを強制停止しました。(駅不一致：d=%d,r=%d)",
                          replayFields.station, gD.currentStation);
            LogMessage(text);
            LogGameEvent(kForcedStopLine);
        }
    }
    // The command is issued at the recorded frame, at frame 5, or at the minute's last frame,
    // whichever comes first.
    if (gD.frameInMinute > 4 || gD.frameInMinute >= gD.framesPerMinute - 1 || gD.frameInMinute >= replayFields.frame) {
        FrameCommand = replayFields.command;
        departureCursor = replayFields.subValue;
        PressCountdown = 0;
        PendingCommand = -1;
        // Command 256 is also logged as an emulated train choice. It plays a sound, sets an
        // 8-frame pacing delay and adds 9 to replayCatchUp.
        if (replayFields.command == 256) {
            cursorMoved = 1;
            char text[256];
            std::snprintf(text, sizeof text,
                          "<<(input)S %3d %2d [%2d,%2d,%2d] %4d (%2d,%2d,%2d,%2d,%2d) 【移動選択】列車選択S (emu)", 256,
                          replayFields.subValue, gD.actionPanel, gD.openDialog, gD.confirmWord, gD.currentStation,
                          gD.situation, gD.rideClass, gD.activityKind, gD.restState, gD.gateState);
            LogGameEvent(text);
            PlaySoundEffect(15);
            ReplayPacingDelay = 8;
            replayCatchUp += 9;
        }
        // State -1 makes the next call search for the next input line.
        replayLineState = -1;
    }
    replayIdleFrames = 0;
}
