/*
 * Fills the fixed text buffers of gD: notification slots in two banks of five, a three-line ticker
 * and a four-entry journal, where each full buffer gives up an old entry to a new one. All text
 * goes through CopyShiftJisText, so a cut never splits a two-byte character. The ticker and the
 * journal also write each line to the game log.
 */
#include "rules/notify.h"

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/log.h"

namespace {

bool IsShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

} // namespace

int CopyShiftJisText(char* dst, int capacity, const char* src) {
    if (capacity <= 0) return 0;
    int n = 0;
    while (src[n] != '\0') {
        // A lead byte followed by the terminator counts as one byte. Example: with capacity 4, the
        // text a, a two-byte character, b copies 3 bytes and stops before b.
        const int width = IsShiftJisLeadByte(static_cast<unsigned char>(src[n])) && src[n + 1] != '\0' ? 2 : 1;
        if (n + width > capacity - 1) break;
        n += width;
    }
    std::memcpy(dst, src, static_cast<size_t>(n));
    dst[n] = '\0';
    return n;
}

void PushNotification(const char* text, int kind, int value) {
    if (kind < RideNotification || kind > MunicipalitiesDoneNotification) return;
    if (GoalType == AllMunicipalities && kind == RideNotification) return;
    if (GoalType == AllLines && kind > FerryStampNotification) return;
    // The arrow's height picks the bank: below 425 uses slots 5 to 9, otherwise 0 to 4.
    const int first = gD.arrowY < 425 ? 5 : 0;
    int slot = -1;
    for (int i = first; i < first + 5; ++i) {
        if (gD.notifications.kind[i] < RideNotification) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        // With no free slot, the one with the lowest timer in the bank is overwritten.
        slot = first;
        for (int i = first + 1; i < first + 5; ++i) {
            if (gD.notifications.timer[i] < gD.notifications.timer[slot]) slot = i;
        }
    }
    gD.notifications.kind[slot] = kind;
    gD.notifications.timer[slot] = 200;
    gD.notifications.fade[slot] = 0;
    gD.notifications.value[slot] = value;
    CopyShiftJisText(gD.notifications.text[slot], sizeof gD.notifications.text[slot], text);
}

void PushTicker(const char* text, int colour) {
    int line = -1;
    for (int i = 0; i < 3; ++i) {
        if (gD.ticker.texts[i][0] == '\0') {
            line = i;
            break;
        }
    }
    if (line < 0) {
        for (int i = 0; i < 2; ++i) {
            std::memcpy(gD.ticker.texts[i], gD.ticker.texts[i + 1], sizeof gD.ticker.texts[i]);
            gD.ticker.colors[i] = gD.ticker.colors[i + 1];
        }
        line = 2;
    }
    CopyShiftJisText(gD.ticker.texts[line], sizeof gD.ticker.texts[line], text);
    gD.ticker.colors[line] = colour;
    // A line that begins with its time ("hh:mm ") is logged without it.
    const bool timed = std::strlen(text) >= 6 && text[2] == ':';
    LogGameEventAlways(timed ? text + 6 : text);
}

void ClearTicker() {
    for (int i = 0; i < 3; ++i) {
        gD.ticker.texts[i][0] = '\0';
        gD.ticker.colors[i] = 0;
    }
}

void AddJournalEntry(const char* text, int colour) {
    char entry[512];
    std::snprintf(entry, sizeof entry, "%02d/%02d %02d:%02d %s", gD.month, gD.dayOfMonth,
                  gD.minuteOfDay / 60, gD.minuteOfDay % 60, text);
    int index;
    if (gD.journal.count >= 4) {
        for (int i = 0; i < 3; ++i) {
            std::memcpy(gD.journal.texts[i], gD.journal.texts[i + 1], sizeof gD.journal.texts[i]);
            gD.journal.colors[i] = gD.journal.colors[i + 1];
        }
        index = 3;
    } else {
        // A negative count is treated as 0.
        index = gD.journal.count < 0 ? 0 : gD.journal.count;
        gD.journal.count = index + 1;
    }
    CopyShiftJisText(gD.journal.texts[index], sizeof gD.journal.texts[index], entry);
    gD.journal.colors[index] = colour;
    char line[512];
    const int head = std::snprintf(line, sizeof line, "(%d円→) ", gD.moneyLeft);
    CopyShiftJisText(line + head, static_cast<int>(sizeof line) - head, text);
    LogGameEventAlways(line);
}

void AdvancePhaseOnChange(int key) {
    const short k = static_cast<short>(key);
    if (k == gD.scenePhaseInput) return;
    // The phase steps once per change of key and wraps from kScenePhases - 1 to 0; repeating the
    // same key does nothing.
    gD.scenePhase = static_cast<s16>(gD.scenePhase >= kScenePhases - 1 ? 0 : gD.scenePhase + 1);
    gD.scenePhaseInput = k;
}
