// A small world for the dialog handlers: one railway station with a shop stand, the
// clock at 23 July 10:00, money in hand, and readers for the ticker and journal.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/rules_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"

constexpr int kHere = 100;

inline std::string TickerText(int line) { return gD.ticker.texts[line]; }

// The ticker line that was pushed last ("" when none).
inline std::string LastTicker() {
    for (int i = 2; i >= 0; --i) {
        if (gD.ticker.texts[i][0] != '\0') return gD.ticker.texts[i];
    }
    return "";
}

inline int TickerCount() {
    int n = 0;
    for (const auto& text : gD.ticker.texts) n += text[0] != '\0';
    return n;
}

// Journal entry k without its "MM/DD hh:mm " stamp.
inline std::string JournalBody(int k) {
    const std::string entry = gD.journal.texts[k];
    return entry.size() >= 12 ? entry.substr(12) : entry;
}

inline int MarkCount() {
    int n = 0;
    for (s16 mark : gD.keypadMarks) n += mark != 0;
    return n;
}

// Marks exactly the given buttons.
inline void SetMarks(std::initializer_list<int> buttons) {
    for (s16& mark : gD.keypadMarks) mark = 0;
    for (int b : buttons) gD.keypadMarks[b] = 1;
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRulesWorld();
        if (circuitTicketTable != nullptr)
            std::memset(static_cast<void*>(circuitTicketTable), 0, sizeof(CircuitTicketDef) * kCircuitTicketCapacity);
        SetGameDate(7, 23, 0, 600);
        StationRecord& s = PutStation(kHere, "札幌", 0, 1);
        s.municipality = 5;
        SetMoney(100000);
        gD.currentStation = kHere;
        gD.ticker = {};
        gD.journal = {};
    }
};
