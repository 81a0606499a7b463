// The options file: one switch per line, a seven-character key directly followed by
// one digit; anything after the digit is ignored; lines beginning with "#" are
// comments.
#include "data/options_file.h"

#include <cstdio>
#include <cstring>

#include "data/log.h"
#include "data/settings_lines.h"
#include "data/settings_record.h"

OptionWords Options = {};

namespace {

// The size of the options file the last read refused as too large, -1 when none was.
long long refusedOptionsSize = -1;

enum OptionTarget { kLogLevel, kScreenDebug, kOldWindow, kClickOnPress, kReplayMode, kFastReplay, kManualFinish };

struct OptionKey {
    const char* key;  // seven characters
    OptionTarget target;
    int low;
    int high;
    bool nineToo;     // 9 is allowed beside low..high
};

constexpr OptionKey kOptionKeys[] = {
    {"logLvl=", kLogLevel, 0, 3, false},
    {"dbgScr=", kScreenDebug, 0, 1, true},
    {"winflg=", kOldWindow, 0, 1, false},
    {"mouseB=", kClickOnPress, 0, 1, false},
    {"modeAR=", kReplayMode, 0, 2, false},
    {"modeBD=", kFastReplay, 0, 1, false},
    {"manGOv=", kManualFinish, 0, 1, false},
};

void Store(OptionTarget target, int value) {
    switch (target) {
        case kLogLevel: gC.logLevel = static_cast<short>(value); break;
        case kScreenDebug: Options.screenDebug = value; break;
        case kOldWindow: Options.oldWindowPlacement = value; break;
        case kClickOnPress: Options.clickOnPress = value; break;
        case kReplayMode: Options.ReplayMode = value; break;
        case kFastReplay: Options.fastReplay = value; break;
        case kManualFinish: Options.manualFinish = value; break;
    }
}

// Handles one line; returns false when the line is dropped without a log line.
bool HandleLine(char* text, std::size_t size) {
    for (const OptionKey& k : kOptionKeys) {
        if (std::strncmp(text, k.key, 7) != 0) continue;
        int value = static_cast<unsigned char>(text[7]) - '0';
        bool inRange = (value >= k.low && value <= k.high) || (k.nineToo && value == 9);
        if (!inRange) return false;
        Store(k.target, value);
        char replaced[256];
        std::snprintf(replaced, sizeof replaced, "%s%d を設定しました。", k.key, value);
        std::snprintf(text, size, "%s", replaced);
    }
    return true;
}

}  // namespace

int LoadOptionsFile() {
    return ReadSettingsLines(
        "D.cnf", 32, 8, [](char* line, std::size_t size) {
            if (HandleLine(line, size)) LogDetail(line);
        },
        &refusedOptionsSize);
}

void LogOptionsFileRefusal() {
    if (refusedOptionsSize >= 0) LogSettingsTextTooLarge("D.cnf", refusedOptionsSize);
}
