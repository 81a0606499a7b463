// The program log and the operation log. Each line is appended with its own
// open-append-close, so lines from the main thread and the result-sending worker
// interleave whole and the files stay complete when the program stops abruptly.
// Nothing here keeps state between calls.
#include "data/log.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/identity.h"
#include "data/settings_record.h"
#include "kit/kit_clock.h"
#include "kit/kit_file.h"

namespace {

// A formatted line holds at most 509 characters.
constexpr std::size_t kLineBytes = 510;

const char* const kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Appends src to the text in dst (of dstSize bytes), as much as fits. A two-byte
// character that does not fit whole is left out, and so is a lead byte that ends
// the text without its trail byte.
void AppendBounded(char* dst, std::size_t dstSize, const char* src) {
    std::size_t used = std::strlen(dst);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    while (*s != 0) {
        std::size_t width = 1;
        if (IsLeadByte(*s)) {
            if (s[1] == 0) break;
            width = 2;
        }
        if (used + width >= dstSize) break;
        std::memcpy(dst + used, s, width);
        used += width;
        s += width;
    }
    dst[used] = '\0';
}

bool DetailLinesOn() { return gC.logLevel == 2 || gC.logLevel == 3; }

bool IsOperationText(const char* text) {
    return (text[0] == '<' && text[1] == '<') || (text[0] == '>' && text[1] == '>') ||
           (text[0] == '=' && text[1] == '=');
}

// The game-event text: the game clock, then the caller's text.
void FormatGameEvent(char* line, const char* text) {
    const int weekday = gD.weekday;
    const char* weekdayName = (weekday >= 0 && weekday < 7) ? kWeekdayNames[weekday] : "?";
    std::snprintf(line, kLineBytes, "%02d/%02d(%s)%02d:%02d(%2d-%4d-%3d/%3d): ", gD.month,
                  gD.dayOfMonth, weekdayName, gD.minuteOfDay / 60, gD.minuteOfDay % 60, gD.tripDay,
                  gD.minuteOfDay, gD.frameInMinute, gD.framesPerMinute);
    AppendBounded(line, kLineBytes, text);
}

void LogFileName(char* name, std::size_t size, char suffix) {
    std::snprintf(name, size, "%.31s%c.log", productCodeCopy, suffix);
}

}  // namespace

// A log is written only where it is a regular file or nothing yet: a FIFO, device or
// folder in its place counts as a log that cannot be opened.
void ResetLogFiles() {
    char name[48];
    LogFileName(name, sizeof name, 'X');
    if (std::FILE* f = KitOpenRegularFileForWriting(name, 0)) std::fclose(f);
    LogFileName(name, sizeof name, 'O');
    if (std::FILE* f = KitOpenRegularFileForWriting(name, 0)) std::fclose(f);
}

void AppendDebugLog(const char* text) {
    char name[48];
    LogFileName(name, sizeof name, 'X');
    std::FILE* f = KitOpenRegularFileForWriting(name, 1);
    if (f == nullptr) return;
    KitDateTime now;
    KitGetDateTime(&now);
    std::fprintf(f, "%02d/%02d/%02d %02d:%02d:%02d %s\n", now.year % 100, now.month, now.day,
                 now.hour, now.minute, now.second, text);
    std::fclose(f);
}

void AppendOperationLog(const char* text) {
    char name[48];
    LogFileName(name, sizeof name, 'O');
    std::FILE* f = KitOpenRegularFileForWriting(name, 1);
    if (f == nullptr) return;
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
}

int LogMessage(const char* text) {
    char line[kLineBytes] = "";
    AppendBounded(line, sizeof line, text);
    AppendDebugLog(line);
    return 0;
}

int LogDetail(const char* text) {
    if (!DetailLinesOn()) return 0;
    char line[kLineBytes] = "";
    AppendBounded(line, sizeof line, text);
    AppendDebugLog(line);
    return 0;
}

int LogGameEvent(const char* text) {
    char line[kLineBytes];
    FormatGameEvent(line, text);
    if (DetailLinesOn()) AppendDebugLog(line);
    if (IsOperationText(text)) AppendOperationLog(line);
    return 0;
}

void LogGameEventAlways(const char* text) {
    char line[kLineBytes];
    FormatGameEvent(line, text);
    AppendDebugLog(line);
}
