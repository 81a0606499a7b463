// Options file, proxy file and the work-file clean-up.
#include "data/options_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "data/proxy_file.h"
#include "data/settings_record.h"
#include "data/work_files.h"
#include "kit/kit_clock.h"
#include "scratch_folder.h"

namespace {

// Each test here starts and ends with zeroed Options, a fresh gC at log level 0, empty proxy
// strings and a fixed clock. The clock field values 2024, 5, 6, 7, 8, 9 give every log line the
// stamp "24/05/06 07:08:09", so whole logs can be compared as text.
class TextFilesTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        // The settings and proxy strings are process-wide, so they are cleared after the base
        // SetUp and before any test reads a file.
        Reset();
        const KitDateTime fixed = {2024, 5, 6, 7, 8, 9, 1};
        // Fixing the clock gives every logged line the same stamp.
        KitSetFixedDateTime(&fixed);
    }
    void TearDown() override {
        // Clears the globals again, then hands the clock back with nullptr so later tests are not
        // held at the fixed time.
        Reset();
        KitSetFixedDateTime(nullptr);
        ScratchFolderTest::TearDown();
    }
    // Log level 0 means nothing is logged until a file's own logLvl line raises it. The proxy
    // strings are emptied through their first byte only.
    static void Reset() {
        Options = {};
        InitSettings(&gC);
        gC.logLevel = 0;
        proxyHost[0] = '\0';
        proxyPort[0] = '\0';
    }
    // Reads back the program log that both LoadOptionsFile and LoadProxyFile append to.
    static std::string Log() { return ReadText("Tk951MunX.log"); }
    // Puts a '\r' before each '\n', so "a\nb\n" becomes "a\r\nb\r\n" and each case also runs with
    // Windows line ends; text without '\n' comes back unchanged.
    static std::string Crlf(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }
};

// Each row is one options line, the word it should set, the value expected and whether its set
// line is logged. Rows with value 0 are refused: values out of range (modeAR=3, manGOv=2,
// dbgScr=5), an empty value, a '#' or a space before the key. "modeBD=1xyz" shows that text after
// the digit does not stop the line from being kept.
TEST_F(TextFilesTest, OptionLinesSetTheirWords) {
    const struct {
        const char* line;
        int OptionWords::*word;  // nullptr: the log level of gC
        int value;
        bool logged;
    } cases[] = {
        {"winflg=1 # old placement", &OptionWords::oldWindowPlacement, 1, true},
        {"mouseB=1", &OptionWords::clickOnPress, 1, true},
        {"modeAR=2", &OptionWords::ReplayMode, 2, true},
        {"modeAR=3", &OptionWords::ReplayMode, 0, false},
        {"modeBD=1xyz", &OptionWords::fastReplay, 1, true},
        {"manGOv=1", &OptionWords::manualFinish, 1, true},
        {"manGOv=2", &OptionWords::manualFinish, 0, false},
        {"dbgScr=9", &OptionWords::screenDebug, 9, true},
        {"dbgScr=5", &OptionWords::screenDebug, 0, false},
        {"winflg=", &OptionWords::oldWindowPlacement, 0, false},
        {"#winflg=1", &OptionWords::oldWindowPlacement, 0, false},
        {" winflg=1", &OptionWords::oldWindowPlacement, 0, false},
        {"logLvl=3", nullptr, 3, true},
        {"logLvl=4", nullptr, 0, false},
    };
    // Every row runs twice, once with LF and once with CRLF line ends, on a freshly reset state.
    for (const auto& c : cases) {
        for (bool windows : {false, true}) {
            Reset();
            // The level line first, so that the case's own line is logged when it is kept.
            std::string text = std::string("logLvl=2\n") + c.line + "\n";
            WriteText("Tk951MunD.cnf", windows ? Crlf(text) : text);
            WriteText("Tk951MunX.log", "");
            ASSERT_EQ(LoadOptionsFile(), 0);
            // A member pointer picks the word out of Options; a null pointer stands for
            // gC.logLevel.
            int got = c.word != nullptr ? Options.*c.word : gC.logLevel;
            // A refused level line leaves the level of 2 set by the first line, so "logLvl=4"
            // expects 2 and "logLvl=3" expects 3.
            int expected = c.word != nullptr ? c.value : (c.value != 0 ? c.value : 2);
            EXPECT_EQ(got, expected) << c.line << (windows ? " CRLF" : " LF");
            // The mark is the first 7 characters (the key and '='), the row's value and the set
            // message. For example, "winflg=1 # old placement" looks for "winflg=1" followed by
            // that message, and "modeAR=3" looks for "modeAR=3" with it, which must be absent.
            std::string mark = std::string(c.line, 0, 7) + std::to_string(c.value) + " を設定しました。";
            // For a refused level line the mark is the whole line, so the test checks that the
            // line is not echoed to the log at all.
            if (c.word == nullptr && c.value == 0) mark = std::string(c.line);
            EXPECT_EQ(Log().find(mark) != std::string::npos, c.logged) << c.line << "\n" << Log();
        }
    }
}

// The log holds exactly one stamped line per input line, plus a closing line that names the file.
// Unknown lines are echoed as they stand. The logLvl=3 line is itself logged although the level
// was 0 before it, so a level takes effect on its own line.
TEST_F(TextFilesTest, OptionsLogUnknownLinesAndTheEnd) {
    WriteText("Tk951MunD.cnf", "logLvl=3\r\nsomething else\r\nwinflg=1\r\n");
    WriteText("Tk951MunX.log", "");
    EXPECT_EQ(LoadOptionsFile(), 0);
    const std::string expected =
        "24/05/06 07:08:09 logLvl=3 を設定しました。\n"
        "24/05/06 07:08:09 something else\n"
        "24/05/06 07:08:09 winflg=1 を設定しました。\n"
        "24/05/06 07:08:09 環境ファイル：Tk951MunD.cnfの入力が正常終了しました。\n";
    EXPECT_EQ(Log(), expected);

    // With the file gone, the load returns -1 and logs the line saying the file cannot be opened.
    std::remove("Tk951MunD.cnf");
    EXPECT_EQ(LoadOptionsFile(), -1);
    EXPECT_NE(Log().find("環境ファイル：Tk951MunD.cnfがオープンできません。"), std::string::npos);
}

// 131 is odd, so each run of 256 indexes yields every byte value once, zero bytes and line ends
// among them. The load must still return 0 and leave each word within the values a kept line can
// give.
TEST_F(TextFilesTest, OptionsFileOfGarbageSetsNothingOutOfRange) {
    std::string garbage;
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    garbage += std::string(300, 'x') + "winflg=1";  // a line longer than one read
    WriteText("Tk951MunD.cnf", garbage);
    // Success here only means the file was read; the checks below bound what the garbage could
    // have set.
    EXPECT_EQ(LoadOptionsFile(), 0);
    EXPECT_GE(gC.logLevel, 0);
    EXPECT_LE(gC.logLevel, 3);
    EXPECT_TRUE(Options.screenDebug == 0 || Options.screenDebug == 1 || Options.screenDebug == 9);
    EXPECT_LE(Options.ReplayMode, 2);
}

// Both files are read up to 8192 bytes and refused from 8193. A refused file sets nothing and adds
// a damaged line to the log that carries its byte count.
TEST_F(TextFilesTest, TextsLargerThanSuchAFileEverIsAreDamagedAndSetNothing) {
    // The tail past the first line is zero bytes (a sparse file: no disk), which end
    // their lines at once.
    for (const std::uintmax_t size : {std::uintmax_t{8192}, std::uintmax_t{8193}, std::uintmax_t{4} << 30}) {
        Reset();
        WriteText("Tk951MunX.log", "");
        WriteText("Tk951MunD.cnf", "logLvl=3\n");
        WriteText("Tk951MunP.ini", "PROXY=proxy.example.com\n");
        // resize_file pads with zero bytes after the first line.
        std::filesystem::resize_file("Tk951MunD.cnf", size);
        std::filesystem::resize_file("Tk951MunP.ini", size);
        // The bound is inclusive: a size of 8192 is read, 8193 is not.
        const bool read = size <= 8192;
        EXPECT_EQ(read ? 0 : -1, LoadOptionsFile()) << size;
        EXPECT_EQ(read ? 0 : -1, LoadProxyFile()) << size;
        // A refused file leaves the level at the 0 set by Reset and the host empty.
        EXPECT_EQ(read ? 3 : 0, gC.logLevel) << size;
        EXPECT_STREQ(read ? "proxy.example.com" : "", proxyHost) << size;
        for (const char* name : {"Tk951MunD.cnf", "Tk951MunP.ini"}) {
            // For example, the 8193-byte options file gives the line naming Tk951MunD.cnf and
            // ending in 8193.
            const std::string damaged = std::string("環境ファイル：") + name + "が不正です(サイズ)。" + std::to_string(size);
            EXPECT_EQ(!read, Log().find(damaged) != std::string::npos) << name << " " << size;
        }
    }
}

// Lines starting with '#' are skipped, text after " #" is cut from the host, and OTHER=1 is
// echoed. "short" adds no log line at all. LF and CRLF give the same result.
TEST_F(TextFilesTest, ProxyLinesSetHostAndPort) {
    const std::string text =
        "# proxy\n"
        "PROXY=proxy.example.com # the office proxy\n"
        "PPORT=8080\n"
        "OTHER=1\n"
        "short\n";
    for (bool windows : {false, true}) {
        Reset();
        WriteText("Tk951MunP.ini", windows ? Crlf(text) : text);
        WriteText("Tk951MunX.log", "");
        ASSERT_EQ(LoadProxyFile(), 0);
        EXPECT_STREQ(proxyHost, "proxy.example.com");
        EXPECT_STREQ(proxyPort, "8080");
        EXPECT_EQ(Log(),
                  "24/05/06 07:08:09 PROXY: アドレス proxy.example.com を設定しました。\n"
                  "24/05/06 07:08:09 PROXY: ポート 8080 を設定しました。\n"
                  "24/05/06 07:08:09 OTHER=1\n");
    }
}

// A host or a port the sender could not use is refused where it is read, and the log
// says why: a host cut short would name another host, a port outside 1 to 65535 is
// never connected to, and a host without a port sends nothing.
TEST_F(TextFilesTest, ProxyValuesTheSenderCannotUseAreRefusedAndLogged) {
    // 96 characters is the longest host kept; host97 is one past that limit.
    const std::string host96(96, 'h');
    const std::string host97(97, 'h');
    const struct {
        std::string text;
        const char* host;
        const char* port;
        std::string log;  // after the time stamp of each line
    } cases[] = {
        {"PROXY=" + host96 + "\nPPORT=8080\n", nullptr, "8080",
         "PROXY: アドレス " + host96 + " を設定しました。\nPROXY: ポート 8080 を設定しました。\n"},
        {"PROXY=" + host97 + "\nPPORT=8080\n", "", "8080",
         "PROXY: アドレス " + host97 + " は 96 文字を超えるので、設定しません。\nPROXY: ポート 8080 を設定しました。\n"},
        {"PROXY=proxy.example.com\nPPORT=1\n", "proxy.example.com", "1",
         "PROXY: アドレス proxy.example.com を設定しました。\nPROXY: ポート 1 を設定しました。\n"},
        {"PPORT=65535\n", "", "65535", "PROXY: ポート 65535 を設定しました。\n"},
        {"PPORT=65536\n", "", "", "PROXY: ポート 65536 は 1 から 65535 までの数ではないので、設定しません。\n"},
        {"PPORT=95536\n", "", "", "PROXY: ポート 95536 は 1 から 65535 までの数ではないので、設定しません。\n"},
        {"PPORT=0\n", "", "", "PROXY: ポート 0 は 1 から 65535 までの数ではないので、設定しません。\n"},
        {"PPORT=808O\n", "", "", "PROXY: ポート 808O は 1 から 65535 までの数ではないので、設定しません。\n"},
        {"PPORT=008080\n", "", "", "PROXY: ポート 008080 は 1 から 65535 までの数ではないので、設定しません。\n"},
        {"PPORT=" + std::string(40, '9') + "\n", "", "",
         "PROXY: ポート " + std::string(40, '9') + " は 1 から 65535 までの数ではないので、設定しません。\n"},
        // A refused port leaves the one set before it.
        {"PPORT=8080\nPPORT=95536\n", "", "8080",
         "PROXY: ポート 8080 を設定しました。\nPROXY: ポート 95536 は 1 から 65535 までの数ではないので、設定しません。\n"},
        {"PROXY=proxy.example.com\nPPORT=95536\n", "proxy.example.com", "",
         "PROXY: アドレス proxy.example.com を設定しました。\n"
         "PROXY: ポート 95536 は 1 から 65535 までの数ではないので、設定しません。\n"
         "PROXY: ポートが設定されていないので、成績はプロキシを通して送信できません。\n"},
        {"PROXY=proxy.example.com\n", "proxy.example.com", "",
         "PROXY: アドレス proxy.example.com を設定しました。\n"
         "PROXY: ポートが設定されていないので、成績はプロキシを通して送信できません。\n"},
    };
    // Each row starts from empty host and port strings and an empty log.
    for (const auto& c : cases) {
        Reset();
        WriteText("Tk951MunP.ini", c.text);
        WriteText("Tk951MunX.log", "");
        ASSERT_EQ(LoadProxyFile(), 0) << c.text;
        // A null host in the row means host96 is expected, which keeps the table free of pointers
        // into temporary strings.
        EXPECT_EQ(std::string(proxyHost), c.host != nullptr ? std::string(c.host) : host96) << c.text;
        EXPECT_STREQ(proxyPort, c.port) << c.text;
        std::string expected;
        // Puts the fixed stamp before each line of c.log, so "A\nB\n" becomes two stamped lines;
        // every c.log entry ends with a line end.
        for (std::size_t at = 0; at < c.log.size();) {
            const std::size_t end = c.log.find('\n', at);
            expected += "24/05/06 07:08:09 " + c.log.substr(at, end + 1 - at);
            at = end + 1;
        }
        EXPECT_EQ(Log(), expected) << c.text;
    }

    // A missing proxy file makes LoadProxyFile return -1.
    std::remove("Tk951MunP.ini");
    EXPECT_EQ(LoadProxyFile(), -1);
}

// Accepted: digits only, with a value from 1 to 65535. Leading zeros are allowed within five
// characters ("00080"), but the six-character "008080" is refused, as are an empty string, zero,
// signs, inner spaces and letters.
TEST(PortNumberText, DigitsOfOneTo65535) {
    for (const char* port : {"1", "80", "8080", "65535", "00080"}) EXPECT_TRUE(IsPortNumberText(port, 32)) << port;
    for (const char* port : {"", "0", "00000", "65536", "95536", "99999", "008080", "-80", "+80", "8 0", "80a"})
        EXPECT_FALSE(IsPortNumberText(port, 32)) << port;
    // Four digits with no terminator inside the four bytes given are refused, so the check never
    // reads past the size passed in.
    const char unterminated[4] = {'8', '0', '8', '0'};
    EXPECT_FALSE(IsPortNumberText(unterminated, sizeof unterminated));
}

// Returns -1 when there is no Temp folder. Only files named "tmp…" with the extension ".tmp", in
// any case, are deleted, and "tmp.tmp" counts. Other names, "tmpx.tmpx", "xtmp1.tmp" and a folder
// named like a work file are kept.
TEST_F(TextFilesTest, DeleteTempFilesRemovesOnlyWorkFiles) {
    EXPECT_EQ(DeleteTempFiles(), -1) << "no folder";
    std::filesystem::create_directories("Temp/tmpdir.tmp");
    for (const char* name : {"tmp1.tmp", "TMPabc.TMP", "tmp.tmp", "keep.txt", "tmpx.tmpx", "xtmp1.tmp"})
        WriteText(std::string("Temp/") + name, "x");
    EXPECT_EQ(DeleteTempFiles(), 0);
    for (const char* gone : {"tmp1.tmp", "TMPabc.TMP", "tmp.tmp"})
        EXPECT_FALSE(std::filesystem::exists(std::string("Temp/") + gone)) << gone;
    for (const char* kept : {"keep.txt", "tmpx.tmpx", "xtmp1.tmp", "tmpdir.tmp"})
        EXPECT_TRUE(std::filesystem::exists(std::string("Temp/") + kept)) << kept;
    std::filesystem::remove("Temp/tmpdir.tmp");
    // The folder still exists but holds no work file, and the result is -1 again.
    EXPECT_EQ(DeleteTempFiles(), -1);
}

}  // namespace
