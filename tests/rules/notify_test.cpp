/*
 * Tests the text outlets and the copy they share. CopyShiftJisText cuts text to a byte capacity
 * without splitting a two-byte character. The ticker keeps three lines that scroll up, the journal
 * four dated lines, and notifications go to one of two banks of five slots chosen by arrowY. The
 * ticker and journal also write to the program log, which the fixture clears.
 */
#include "rules/notify.h"

#include <cstring>
#include <string>

#include "common/rules_fixture.h"
#include "kit/kit_color.h"

namespace {

const char kA[] = "\x82\xa0"; // "あ" in Shift-JIS: two bytes

std::string Repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Compares sizes first, so a tail longer than the line gives false instead of an unsigned wrapped
// start position.
bool EndsWith(const std::string& line, const std::string& tail) {
    return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

class NotifyTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Fixes the clock at 08/10 10:05, the head the journal rows expect, and empties the log so
        // LastProgramLogLine reads only this test's lines.
        SetGameDate(8, 10, 5, 605);
        ClearProgramLog();
    }
};

TEST_F(NotifyTest, CopyKeepsTwoByteCharactersWhole) {
    // Capacity counts the terminator, so 8 holds at most 7 bytes. Five a's and a two-byte
    // character fit, six a's do not, and five two-byte characters keep three. A lone lead byte at
    // the end stays, capacity 1 gives an empty string, and the return value is the copied length.
    const struct { std::string text; int capacity; std::string expected; } cases[] = {
        {"abc", 8, "abc"},
        {Repeat("a", 5) + kA, 8, Repeat("a", 5) + kA},  // 7 bytes fit
        {Repeat("a", 6) + kA, 8, Repeat("a", 6)},       // 8 bytes: the character is dropped whole
        {Repeat(kA, 5), 8, Repeat(kA, 3)},
        {"\xdb\xb0\xcc", 3, "\xdb\xb0"},                // half-width katakana are one byte
        {std::string("a") + "\x82", 8, std::string("a") + "\x82"}, // a lone lead byte at the end
        {"abc", 1, ""},
    };
    for (const auto& c : cases) {
        char out[64];
        // Prefilled with X so that a copy without its terminator shows up as trailing X's.
        std::memset(out, 'X', sizeof out);
        const int n = CopyShiftJisText(out, c.capacity, c.text.c_str());
        EXPECT_EQ(std::string(out), c.expected) << c.text.size() << " into " << c.capacity;
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
    }
}

TEST_F(NotifyTest, TickerFillsThenScrolls) {
    PushTicker("10:05 一", MakeColor(5, 145, 47));
    PushTicker("10:05 二", MakeColor(128, 0, 128));
    PushTicker("10:05 三", MakeColor(64, 96, 160));
    EXPECT_STREQ(gD.ticker.texts[2], "10:05 \x8e\x4f"); // 三
    PushTicker("10:06 四", MakeColor(192, 0, 0));
    EXPECT_STREQ(gD.ticker.texts[0], "10:05 二");
    EXPECT_STREQ(gD.ticker.texts[1], "10:05 三");
    EXPECT_STREQ(gD.ticker.texts[2], "10:06 四");
    EXPECT_EQ(gD.ticker.colors[0], MakeColor(128, 0, 128));
    EXPECT_EQ(gD.ticker.colors[1], MakeColor(64, 96, 160));
    EXPECT_EQ(gD.ticker.colors[2], MakeColor(192, 0, 0));

    ClearTicker();
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(gD.ticker.texts[i], "");
        EXPECT_EQ(gD.ticker.colors[i], 0);
    }
    PushTicker("x", 1);
    EXPECT_STREQ(gD.ticker.texts[0], "x");
}

TEST_F(NotifyTest, TickerLogLeavesOutTheTime) {
    // The log keeps what follows the time head: 10:05 is dropped, text without a time is logged
    // whole, and 10:0 is kept as it stands.
    const struct { const char* text; const char* logged; } cases[] = {
        {"10:05 チャレンジZelmarin「国鉄 線」踏破", "): チャレンジZelmarin「国鉄 線」踏破"},
        {"特急に乗車しました", "): 特急に乗車しました"},
        {"10:0", "): 10:0"}, // too short to carry a time head
    };
    for (const auto& c : cases) {
        PushTicker(c.text, 0);
        EXPECT_TRUE(EndsWith(LastProgramLogLine(), c.logged)) << LastProgramLogLine();
    }
}

TEST_F(NotifyTest, TickerCutInBytes) {
    // Ticker lines hold 255 bytes. 253 a's and a two-byte character fill one exactly, and a 254th
    // a pushes the character out. 200 two-byte characters stop at 254, and 300 a's stop at 255.
    const struct { std::string text; std::size_t bytes; } cases[] = {
        {Repeat("a", 253) + kA, 255},
        {Repeat("a", 254) + kA, 254},
        {Repeat(kA, 200), 254},
        {Repeat("a", 300), 255},
    };
    for (const auto& c : cases) {
        ClearTicker();
        PushTicker(c.text.c_str(), 0);
        EXPECT_EQ(std::strlen(gD.ticker.texts[0]), c.bytes);
        EXPECT_EQ(std::string(gD.ticker.texts[0]), c.text.substr(0, c.bytes));
    }
}

TEST_F(NotifyTest, JournalEntries) {
    // Each entry gets a month/day and hour:minute head from the clock, and its log line puts
    // moneyLeft before the text. Four later entries keep the count at 4 by dropping the first,
    // leaving entries 2 to 5 in order with their colours.
    gD.moneyLeft = 1234;
    AddJournalEntry("きっぷを精算しました(2)", MakeColor(8, 64, 64));
    EXPECT_EQ(gD.journal.count, 1);
    EXPECT_STREQ(gD.journal.texts[0], "08/10 10:05 きっぷを精算しました(2)");
    EXPECT_STREQ(gD.journal.texts[0],
                 "08/10 10:05 \x82\xab\x82\xc1\x82\xd5\x82\xf0\x90\xb8\x8e\x5a\x82\xb5\x82\xdc"
                 "\x82\xb5\x82\xbd(2)");
    EXPECT_EQ(gD.journal.colors[0], MakeColor(8, 64, 64));
    EXPECT_TRUE(EndsWith(LastProgramLogLine(), "): (1234円→) きっぷを精算しました(2)")) << LastProgramLogLine();

    SetGameDate(9, 1, 5, 1439);
    for (int i = 2; i <= 5; ++i) {
        const std::string text = "entry " + std::to_string(i);
        AddJournalEntry(text.c_str(), i);
    }
    EXPECT_EQ(gD.journal.count, 4);
    EXPECT_STREQ(gD.journal.texts[0], "09/01 23:59 entry 2");
    EXPECT_STREQ(gD.journal.texts[3], "09/01 23:59 entry 5");
    EXPECT_EQ(gD.journal.colors[0], 2);
    EXPECT_EQ(gD.journal.colors[3], 5);
}

TEST_F(NotifyTest, JournalCutInBytes) {
    // The head "08/10 10:05 " takes 12 of the 255 bytes.
    const struct { std::string text; std::size_t bytes; } cases[] = {
        {Repeat("a", 241) + kA, 255},
        {Repeat("a", 242) + kA, 254},
        {Repeat(kA, 150), 254},
    };
    for (const auto& c : cases) {
        gD.journal.count = 0;
        AddJournalEntry(c.text.c_str(), 0);
        EXPECT_EQ(std::strlen(gD.journal.texts[0]), c.bytes);
        EXPECT_EQ(std::string(gD.journal.texts[0]), ("08/10 10:05 " + c.text).substr(0, c.bytes));
    }
}

TEST_F(NotifyTest, DamagedJournalCountStaysInTheTable) {
    // A negative count is treated as empty, so the entry goes to slot 0 and the count becomes 1; a
    // count of 99 writes into the last slot, 3.
    gD.journal.count = -7;
    AddJournalEntry("a", 0);
    EXPECT_EQ(gD.journal.count, 1);
    gD.journal.count = 99;
    AddJournalEntry("b", 0);
    EXPECT_STREQ(gD.journal.texts[3], "08/10 10:05 b");
}

TEST_F(NotifyTest, NotificationFilters) {
    // GoalType decides which kinds are kept: AllMunicipalities keeps 2, 12 and 14 but not 1, 15 or
    // -1, while AllLines keeps 1 and 11 but not 0 or 12. An arrowY of 500 puts a kept push in slot
    // 0.
    const struct { int goal, kind; bool kept; } cases[] = {
        {AllMunicipalities, 1, false}, {AllMunicipalities, 2, true}, {AllMunicipalities, 12, true},
        {AllMunicipalities, 14, true}, {AllLines, 1, true},          {AllLines, 11, true},
        {AllLines, 12, false},         {AllLines, 0, false},         {AllMunicipalities, 15, false},
        {AllMunicipalities, -1, false},
    };
    for (const auto& c : cases) {
        gD.notifications = {};
        GoalType = c.goal;
        gD.arrowY = 500;
        PushNotification("n", c.kind, 7);
        EXPECT_EQ(gD.notifications.kind[0] != 0, c.kept) << c.goal << " kind " << c.kind;
    }
}

TEST_F(NotifyTest, NotificationBanksAndReplacement) {
    gD.arrowY = 424; // the arrow stands high: the lower bank 5..9
    PushNotification("a", 2, 100);
    EXPECT_EQ(gD.notifications.kind[5], 2);
    EXPECT_EQ(gD.notifications.timer[5], 200);
    EXPECT_EQ(gD.notifications.fade[5], 0);
    EXPECT_EQ(gD.notifications.value[5], 100);
    EXPECT_EQ(gD.notifications.kind[0], 0);

    gD.arrowY = 425;
    // Slots 0 to 4 fill in order. The timers are then set so that slots 1 and 3 tie at 90, and
    // slot 1's fade of 77 shows that the replacing push resets it.
    for (int i = 0; i < 5; ++i) PushNotification("b", 3, i);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(gD.notifications.value[i], i);
    const int timers[5] = {150, 90, 120, 90, 200};
    for (int i = 0; i < 5; ++i) gD.notifications.timer[i] = timers[i];
    gD.notifications.fade[1] = 77;
    PushNotification("sixth", 4, 55); // the least time left, the lowest slot of a tie
    EXPECT_EQ(gD.notifications.kind[1], 4);
    EXPECT_EQ(gD.notifications.timer[1], 200);
    EXPECT_EQ(gD.notifications.fade[1], 0);
    EXPECT_EQ(gD.notifications.value[1], 55);
    EXPECT_STREQ(gD.notifications.text[1], "sixth");
    EXPECT_EQ(gD.notifications.timer[3], 90);

    gD.notifications.kind[2] = 0; // a freed slot is taken first
    PushNotification("c", 5, 1);
    EXPECT_EQ(gD.notifications.kind[2], 5);
}

TEST_F(NotifyTest, NotificationCutInBytes) {
    // Notification text holds 63 bytes, cut by the same rule as ticker and journal lines.
    const struct { std::string text; std::size_t bytes; } cases[] = {
        {Repeat("a", 61) + kA, 63}, {Repeat("a", 62) + kA, 62}, {Repeat(kA, 40), 62},
    };
    for (const auto& c : cases) {
        gD.notifications = {};
        gD.arrowY = 500;
        PushNotification(c.text.c_str(), 2, 0);
        EXPECT_EQ(std::string(gD.notifications.text[0]), c.text.substr(0, c.bytes));
    }
}

TEST_F(NotifyTest, PhaseMovesOnlyWhenThePlaceChanges) {
    // From the defaults (phase 3): A gives 0, B gives 1, B again stays, A again gives 2.
    const struct { int key, phase; } steps[] = {{101, 0}, {102, 1}, {102, 1}, {101, 2}, {103, 3}, {104, 0}};
    // The phase runs 0 to 3 and wraps, so the fourth change, to 104, gives 0; scenePhaseInput
    // takes every key, repeated or not.
    for (const auto& s : steps) {
        AdvancePhaseOnChange(s.key);
        EXPECT_EQ(gD.scenePhase, s.phase) << s.key;
        EXPECT_EQ(gD.scenePhaseInput, s.key);
    }
}

} // namespace
