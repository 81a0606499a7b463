// Routing and exact line bytes of the program log and the operation log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include "data/game_state.h"
#include "data/log.h"
#include "data/settings_record.h"
#include "kit/kit_clock.h"

namespace {

// Returns "<missing>" when the file can't be opened, so an absent log compares differently from an
// empty one.
std::string ReadFile(const char* name) {
    std::string content;
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return "<missing>";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    std::fclose(f);
    return content;
}

// The program log and the operation log, each read whole.
std::string ProgramLog() { return ReadFile("Tk951MunX.log"); }
std::string OperationLog() { return ReadFile("Tk951MunO.log"); }

// The wall clock of every test: 2023-04-05 06:07:08.
const char kStamp[] = "23/04/05 06:07:08 ";

// Each test starts with a fixed wall clock, the game clock that prints as kPrefix and both logs
// emptied; TearDown unfixes the wall clock and restores the settings and state records that the
// tests change.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = gC;
        savedState = gD;
        const KitDateTime fixed{2023, 4, 5, 6, 7, 8, 3};
        KitSetFixedDateTime(&fixed);
        // Minute 270 prints as 04:30 (270 / 60 = 4, remainder 30), trip day 1 as " 1", and frame 3
        // of 10 as "  3/ 10".
        SetClock(7, 23, 0, 270, 1, 3, 10);
        ResetLogFiles();
    }
    void TearDown() override {
        KitSetFixedDateTime(nullptr);
        gC = savedSettings;
        gD = savedState;
    }
    static void SetClock(int month, int day, int weekday, int minute, int tripDay, int frame,
                         int framesPerMinute) {
        gD.month = static_cast<s16>(month);
        gD.dayOfMonth = static_cast<s16>(day);
        gD.weekday = static_cast<s16>(weekday);
        gD.minuteOfDay = static_cast<s16>(minute);
        gD.tripDay = static_cast<s16>(tripDay);
        gD.frameInMinute = static_cast<s16>(frame);
        gD.framesPerMinute = static_cast<s16>(framesPerMinute);
    }
    SettingsRecord savedSettings;
    GameState savedState;
};

// The game-clock prefix of the fixture's clock.
const char kPrefix[] = "07/23(日)04:30( 1- 270-  3/ 10): ";

enum Function { Message, Detail, GameEvent, GameEventAlways };

struct RouteCase {
    Function function;
    const char* text;
    bool programLogAtLow;   // levels 0 and 1
    bool programLogAtHigh;  // levels 2 and 3
    bool operationLog;      // every level
};

// Message reaches the program log at every level, Detail and GameEvent only at level 2 or 3, and
// GameEventAlways at every level; only GameEvent copies to the operation log, and only for text
// that begins with "<<", ">>" or "==".
TEST_F(LogTest, RoutingByFunctionLevelAndPrefix) {
    const RouteCase cases[] = {
        {Message, "plain", true, true, false},
        {Message, "<<(input)", true, true, false},
        {Detail, "plain", false, true, false},
        {Detail, ">>marker", false, true, false},
        {GameEvent, "plain", false, true, false},
        {GameEvent, "<<(input) 48", false, true, true},
        {GameEvent, ">>option", false, true, true},
        {GameEvent, "==replay", false, true, true},
        {GameEvent, "<x", false, true, false},
        {GameEvent, "=", false, true, false},
        {GameEvent, "<", false, true, false},
        {GameEvent, "", false, true, false},
        {GameEventAlways, "plain", true, true, false},
        {GameEventAlways, "<<(input)", true, true, false},
        {GameEventAlways, "==replay", true, true, false},
    };
    for (int level = 0; level <= 3; ++level) {
        for (const RouteCase& c : cases) {
            ResetLogFiles();
            gC.logLevel = static_cast<s16>(level);
            int result = 0;
            switch (c.function) {
                case Message: result = LogMessage(c.text); break;
                case Detail: result = LogDetail(c.text); break;
                case GameEvent: result = LogGameEvent(c.text); break;
                // LogGameEventAlways returns nothing, so result stays 0 for it.
                case GameEventAlways: LogGameEventAlways(c.text); break;
            }
            EXPECT_EQ(0, result);
            // Game events carry the game-clock prefix in both logs; the program log adds the wall
            // stamp in front of it.
            const bool stamped = c.function == GameEvent || c.function == GameEventAlways;
            const std::string body = (stamped ? std::string(kPrefix) : std::string()) + c.text;
            const bool toProgramLog = level >= 2 ? c.programLogAtHigh : c.programLogAtLow;
            SCOPED_TRACE(std::string("level ") + std::to_string(level) + " function " +
                         std::to_string(c.function) + " text " + c.text);
            EXPECT_EQ(toProgramLog ? kStamp + body + "\n" : "", ProgramLog());
            EXPECT_EQ(c.operationLog ? body + "\n" : "", OperationLog());
        }
    }
}

// Levels -1, 4 and 9 act like levels 0 and 1: no detail line or game event reaches the program
// log, while the operation log still takes the prefixed event.
TEST_F(LogTest, LevelsOutsideZeroToThreeWriteNoDetailLines) {
    for (int level : {-1, 4, 9}) {
        ResetLogFiles();
        gC.logLevel = static_cast<s16>(level);
        LogDetail("detail");
        LogGameEvent("<<(input)");
        EXPECT_EQ("", ProgramLog()) << level;
        EXPECT_EQ(std::string(kPrefix) + "<<(input)\n", OperationLog()) << level;
    }
}

struct ClockCase {
    int month, day, weekday, minute, tripDay, frame, framesPerMinute;
    const char* prefix;
};

// The prefix pads the trip day to two places, the minute of day to four, and the frame and frames
// per minute to three; for example, minute 725 prints as 12:05 and "725", and minute 1439 prints
// as 23:59.
TEST_F(LogTest, GameClockPrefix) {
    const ClockCase cases[] = {
        {7, 23, 0, 270, 1, 3, 10, "07/23(日)04:30( 1- 270-  3/ 10): "},
        {7, 24, 1, 0, 2, 0, 1, "07/24(月)00:00( 2-   0-  0/  1): "},
        {8, 5, 2, 61, 14, 10, 10, "08/05(火)01:01(14-  61- 10/ 10): "},
        {8, 6, 3, 600, 15, 1, 2, "08/06(水)10:00(15- 600-  1/  2): "},
        {8, 7, 4, 725, 16, 5, 5, "08/07(木)12:05(16- 725-  5/  5): "},
        {8, 8, 5, 1200, 17, 0, 0, "08/08(金)20:00(17-1200-  0/  0): "},
        {9, 30, 6, 1439, 70, 120, 240, "09/30(土)23:59(70-1439-120/240): "},
        // A weekday out of range (a damaged save) prints a mark, never a stray read.
        {9, 1, 7, 60, 41, 0, 10, "09/01(?)01:00(41-  60-  0/ 10): "},
        {9, 1, -1, 60, 41, 0, 10, "09/01(?)01:00(41-  60-  0/ 10): "},
    };
    // At level 0 the always-logged event reaches only the program log and the "==" event only the
    // operation log, so each file holds exactly one line.
    gC.logLevel = 0;
    for (const ClockCase& c : cases) {
        ResetLogFiles();
        SetClock(c.month, c.day, c.weekday, c.minute, c.tripDay, c.frame, c.framesPerMinute);
        LogGameEventAlways("x");
        LogGameEvent("==y");
        EXPECT_EQ(std::string(kStamp) + c.prefix + "x\n", ProgramLog()) << c.prefix;
        EXPECT_EQ(std::string(c.prefix) + "==y\n", OperationLog()) << c.prefix;
    }
}

// The stamp prints the year modulo 100 in two digits, so 2099 gives 99 and 2001 gives 01, and the
// second line follows the first.
TEST_F(LogTest, ProgramLogStampUsesTheTwoDigitYear) {
    const KitDateTime clock{2099, 12, 31, 23, 59, 58, 4};
    KitSetFixedDateTime(&clock);
    AppendDebugLog("end");
    const KitDateTime early{2001, 1, 2, 3, 4, 5, 2};
    KitSetFixedDateTime(&early);
    AppendDebugLog("start");
    EXPECT_EQ("99/12/31 23:59:58 end\n01/01/02 03:04:05 start\n", ProgramLog());
}

// After ResetLogFiles both files read as empty rather than "<missing>", so the reset leaves empty
// files behind.
TEST_F(LogTest, LinesAppendAndResetEmptiesBothFiles) {
    gC.logLevel = 2;
    LogMessage("one");
    LogGameEvent("<<two");
    LogMessage("three");
    EXPECT_EQ(std::string(kStamp) + "one\n" + kStamp + kPrefix + "<<two\n" + kStamp + "three\n",
              ProgramLog());
    EXPECT_EQ(std::string(kPrefix) + "<<two\n", OperationLog());
    ResetLogFiles();
    EXPECT_EQ("", ProgramLog());
    EXPECT_EQ("", OperationLog());
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct CutCase {
    const char* name;
    std::string text;
    std::string kept;
};

// The limit covers the text alone and the stamp comes on top: one single byte plus 254 two-byte
// characters is 509 bytes and stays whole, 300 two-byte characters keep 254 because a 255th would
// make 510, and a lone lead byte at the end is dropped rather than written as half a character.
TEST_F(LogTest, LongTextsAreCutAt509BytesWithoutSplittingACharacter) {
    const std::string a = "あ";  // two bytes
    ASSERT_EQ(2u, a.size());
    const CutCase cases[] = {
        {"fits exactly", "a" + Repeat(a, 254), "a" + Repeat(a, 254)},
        {"two-byte character at the limit", Repeat(a, 300), Repeat(a, 254)},
        {"single bytes", Repeat("b", 600), Repeat("b", 509)},
        {"half-width katakana are single bytes", Repeat("ｱ", 600), Repeat("ｱ", 509)},
        {"lead byte without trail", "ab\x81", "ab"},
    };
    gC.logLevel = 0;
    for (const CutCase& c : cases) {
        ResetLogFiles();
        LogMessage(c.text.c_str());
        EXPECT_EQ(kStamp + c.kept + "\n", ProgramLog()) << c.name;
    }
}

TEST_F(LogTest, LongGameEventLinesAreCutAt509Bytes) {
    const std::string prefix = kPrefix;
    ASSERT_EQ(33u, prefix.size());
    gC.logLevel = 3;
    const std::string text = "<<a" + Repeat("あ", 300);
    LogGameEvent(text.c_str());
    // 33 + 3 + 2 x 236 = 508 bytes: a 237th character would make 510.
    const std::string line = prefix + "<<a" + Repeat("あ", 236);
    EXPECT_EQ(kStamp + line + "\n", ProgramLog());
    EXPECT_EQ(line + "\n", OperationLog());
}

// Two threads each write 200 lines of 400 bytes; every line of the log must be exactly one stamp
// and one text, so a write split or merged by the other thread shows up as a torn line.
TEST_F(LogTest, LinesOfTwoThreadsInterleaveWhole) {
    // The result-sending worker logs while the main thread does.
    const std::string worker = Repeat("w", 400);
    const std::string mainText = Repeat("m", 400);
    std::thread other([&] {
        for (int i = 0; i < 200; ++i) LogMessage(worker.c_str());
    });
    for (int i = 0; i < 200; ++i) LogMessage(mainText.c_str());
    other.join();
    const std::string log = ProgramLog();
    int workerLines = 0, mainLines = 0;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find('\n', start);
        // Every line, the last one included, must end in a newline.
        ASSERT_NE(std::string::npos, end);
        const std::string line = log.substr(start, end - start);
        if (line == kStamp + worker) ++workerLines;
        else if (line == kStamp + mainText) ++mainLines;
        else ADD_FAILURE() << "torn line: " << line;
        start = end + 1;
    }
    EXPECT_EQ(200, workerLines);
    EXPECT_EQ(200, mainLines);
}

}  // namespace
