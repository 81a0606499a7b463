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

class TextFilesTest : public ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        Reset();
        const KitDateTime fixed = {2024, 5, 6, 7, 8, 9, 1};
        KitSetFixedDateTime(&fixed);
    }
    void TearDown() override {
        Reset();
        KitSetFixedDateTime(nullptr);
        ScratchFolderTest::TearDown();
    }
    static void Reset() {
        Options = {};
        InitSettings(&gC);
        gC.logLevel = 0;
        proxyHost[0] = '\0';
        proxyPort[0] = '\0';
    }
    static std::string Log() { return ReadText("Tk951MunX.log"); }
    static std::string Crlf(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }
};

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
    for (const auto& c : cases) {
        for (bool windows : {false, true}) {
            Reset();
            // The level line first, so that the case's own line is logged when it is kept.
            std::string text = std::string("logLvl=2\n") + c.line + "\n";
            WriteText("Tk951MunD.cnf", windows ? Crlf(text) : text);
            WriteText("Tk951MunX.log", "");
            ASSERT_EQ(LoadOptionsFile(), 0);
            int got = c.word != nullptr ? Options.*c.word : gC.logLevel;
            int expected = c.word != nullptr ? c.value : (c.value != 0 ? c.value : 2);
            EXPECT_EQ(got, expected) << c.line << (windows ? " CRLF" : " LF");
            std::string mark = std::string(c.line, 0, 7) + std::to_string(c.value) + " を設定しました。";
            if (c.word == nullptr && c.value == 0) mark = std::string(c.line);
            EXPECT_EQ(Log().find(mark) != std::string::npos, c.logged) << c.line << "\n" << Log();
        }
    }
}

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

    std::remove("Tk951MunD.cnf");
    EXPECT_EQ(LoadOptionsFile(), -1);
    EXPECT_NE(Log().find("環境ファイル：Tk951MunD.cnfがオープンできません。"), std::string::npos);
}

TEST_F(TextFilesTest, OptionsFileOfGarbageSetsNothingOutOfRange) {
    std::string garbage;
    for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    garbage += std::string(300, 'x') + "winflg=1";  // a line longer than one read
    WriteText("Tk951MunD.cnf", garbage);
    EXPECT_EQ(LoadOptionsFile(), 0);
    EXPECT_GE(gC.logLevel, 0);
    EXPECT_LE(gC.logLevel, 3);
    EXPECT_TRUE(Options.screenDebug == 0 || Options.screenDebug == 1 || Options.screenDebug == 9);
    EXPECT_LE(Options.ReplayMode, 2);
}

TEST_F(TextFilesTest, TextsLargerThanSuchAFileEverIsAreDamagedAndSetNothing) {
    // The tail past the first line is zero bytes (a sparse file: no disk), which end
    // their lines at once.
    for (const std::uintmax_t size : {std::uintmax_t{8192}, std::uintmax_t{8193}, std::uintmax_t{4} << 30}) {
        Reset();
        WriteText("Tk951MunX.log", "");
        WriteText("Tk951MunD.cnf", "logLvl=3\n");
        WriteText("Tk951MunP.ini", "PROXY=proxy.example.com\n");
        std::filesystem::resize_file("Tk951MunD.cnf", size);
        std::filesystem::resize_file("Tk951MunP.ini", size);
        const bool read = size <= 8192;
        EXPECT_EQ(read ? 0 : -1, LoadOptionsFile()) << size;
        EXPECT_EQ(read ? 0 : -1, LoadProxyFile()) << size;
        EXPECT_EQ(read ? 3 : 0, gC.logLevel) << size;
        EXPECT_STREQ(read ? "proxy.example.com" : "", proxyHost) << size;
        for (const char* name : {"Tk951MunD.cnf", "Tk951MunP.ini"}) {
            const std::string damaged = std::string("環境ファイル：") + name + "が不正です(サイズ)。" + std::to_string(size);
            EXPECT_EQ(!read, Log().find(damaged) != std::string::npos) << name << " " << size;
        }
    }
}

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

TEST_F(TextFilesTest, ProxyTextsAreCutToTheirLimits) {
    std::string longHost(120, 'h');
    std::string longPort(40, '9');
    WriteText("Tk951MunP.ini", "PROXY=" + longHost + "\nPPORT=" + longPort + "\n");
    ASSERT_EQ(LoadProxyFile(), 0);
    EXPECT_EQ(std::string(proxyHost), std::string(96, 'h'));
    EXPECT_EQ(std::string(proxyPort), std::string(24, '9'));

    std::remove("Tk951MunP.ini");
    EXPECT_EQ(LoadProxyFile(), -1);
}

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
    EXPECT_EQ(DeleteTempFiles(), -1);
}

}  // namespace
