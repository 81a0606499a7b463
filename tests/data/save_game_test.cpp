// Save games: gD round-trips byte for byte; a damaged or unfitting save is refused with
// gD untouched; a failed write keeps the old save; the log copies go out and come
// back, and one larger than any log is neither read nor made; the slot scan follows
// the slot rules, replaces its thumbnails and names the entries it cannot open.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/master_data_writer.h"
#include "data/block_file.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/key_table.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "kit/kit_log.h"
#include "kit/kit_picture.h"
#include "save_fixture.h"
#include "scratch_folder.h"

namespace {

// Extends the savable fixture state with distinct non-zero values, including the last entries of
// pathStations[2] and visited, so that a round trip which dropped or shifted any word would change
// the bytes compared.
class SaveGameTest : public ScratchFolderTest {
protected:
    ProcessStateGuard guard_;
    void SetUp() override {
        ScratchFolderTest::SetUp();
        SetUpSavableState();
        GoalType = AllMunicipalities;
        gD.month = 8;
        gD.dayOfMonth = 14;
        gD.minuteOfDay = 754;
        gD.tripDay = 23;
        gD.currentStation = 412;
        gD.traversalRule = GetOnOrOff;
        gD.easyMode = 1;
        gD.nationalOnly = 1;
        gD.money = 43210;
        gD.pathLength[2] = 256;
        gD.pathStations[2][255] = 17;
        gD.visited[1199] = 812;
        std::snprintf(gD.ticker.texts[0], sizeof gD.ticker.texts[0], "%s", "12:34 札幌駅に着きました");
        // The label is formatted again for day 23; the slot scan later splits it into the place
        // padded by %-16s and "23日目".
        std::snprintf(saveLabel, sizeof saveLabel, "%-16s  %02d日目", "札幌", 23);
    }
    void TearDown() override {
        // Turns off the injected write failure with -1, so a test that stops early does not leave
        // it armed for the next one.
        SetWriteFaultAfterBytes(-1);
        ScratchFolderTest::TearDown();
    }
    // Copies gD byte for byte, padding included, so comparisons catch any change at all.
    static std::vector<unsigned char> StateBytes() {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&gD);
        return std::vector<unsigned char>(p, p + sizeof gD);
    }
    // The kGameStateSize bytes at InitialStateFirstHalf(); a good load is expected to fill them
    // with the same bytes as gD.
    static std::vector<unsigned char> FirstHalfBytes() {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(InitialStateFirstHalf());
        return std::vector<unsigned char>(p, p + kGameStateSize);
    }
    static bool Logged(const std::string& text) {
        return ReadText("Tk951MunX.log").find(text) != std::string::npos;
    }
    // The header starts after the two ID bytes. memcpy avoids reading a SaveHeader at an unaligned
    // address.
    static SaveHeader HeaderOf(const std::vector<unsigned char>& file) {
        SaveHeader h;
        std::memcpy(&h, file.data() + 2, sizeof h);
        return h;
    }
    static void PutHeader(std::vector<unsigned char>& file, const SaveHeader& h) {
        std::memcpy(file.data() + 2, &h, sizeof h);
    }
};

TEST_F(SaveGameTest, SavedStateLoadsBackByteForByte) {
    // The write stamps gD.programVersionAtSave with 5071, the dataVersion the fixture set, before
    // the bytes are saved.
    ASSERT_EQ(0, WriteSaveGame("03"));
    EXPECT_EQ(5071, gD.programVersionAtSave);
    const std::vector<unsigned char> saved = StateBytes();

    // gD is reset and money is changed, so only a real load can bring the saved bytes back.
    InitGameState(&gD);
    gD.money = 1;
    ASSERT_EQ(0, LoadSaveGame("03"));
    EXPECT_EQ(saved, StateBytes());
    EXPECT_EQ(saved, FirstHalfBytes());
    // The log reports 31736 plain bytes recovered out of 31736.
    EXPECT_TRUE(Logged("セーブデータ gD(s)を回復しました : 31736 / 31736 (2)"));
}

TEST_F(SaveGameTest, SaveFileHasTheHeaderBodyAndEndBlock) {
    ASSERT_EQ(0, WriteSaveGame("07"));
    const std::vector<unsigned char> file = ReadBytes("SaveData/Tk951MunSv07.bin");
    // 2 ID bytes, a 144-byte header, 31744 stored body bytes and a 16-byte end block: 31906 bytes
    // in all.
    ASSERT_EQ(2u + 144u + 31744u + 16u, file.size());
    EXPECT_EQ('Q', file[0]);
    EXPECT_EQ('K', file[1]);
    const SaveHeader h = HeaderOf(file);
    EXPECT_EQ(258, h.blockNumber);
    EXPECT_EQ(31744, h.length);
    // The stamp packs month, day and minute: 8 * 1000000 + 14 * 10000 + 754 = 8140754.
    EXPECT_EQ(8 * 1000000 + 14 * 10000 + 754, h.stamp);
    // With AllMunicipalities the mode is the traversal rule plus 2. With AllLines (checked below)
    // it is gD.lineGoalMode.
    EXPECT_EQ(GetOnOrOff + 2, h.mode);
    EXPECT_STREQ(saveLabel, h.label);
    // easyMode and nationalOnly are both 1 and the word is 11, that is 1 + 10.
    EXPECT_EQ(1 + 10, h.optionWord);
    EXPECT_EQ(5071, h.programVersion);
    for (unsigned char b : h.reserved80) EXPECT_EQ(0, b);
    BlockHeader end;
    std::memcpy(&end, file.data() + file.size() - 16, 16);
    EXPECT_EQ(255, end.blockNumber);
    EXPECT_EQ(0, end.length);
    EXPECT_EQ(32767, end.reserved1);
    EXPECT_EQ(32767, end.reserved2);

    GoalType = AllLines;
    gD.lineGoalMode = LineGoalTensDigit;
    ASSERT_EQ(0, WriteSaveGame("07"));
    EXPECT_EQ(LineGoalTensDigit, HeaderOf(ReadBytes("SaveData/Tk951MunSv07.bin")).mode);
}

// A save file enciphered from any plain body, with a sound header.
std::vector<unsigned char> SaveFileOf(const void* plain, int length) {
    KeySet keys;
    GetKeySet(kKeyUseSaveGame, &keys);
    int storedLength = 0;
    // The enciphered buffer is released with std::free once it has been copied into the file.
    unsigned char* stored = EncipherBody(keys.outerXor, keys.aes, nullptr, plain, length, &storedLength);
    std::vector<unsigned char> file = {'Q', 'K'};
    SaveHeader h = {};
    h.blockNumber = 258;
    h.length = storedLength;
    h.programVersion = 5071;
    const unsigned char* hb = reinterpret_cast<const unsigned char*>(&h);
    file.insert(file.end(), hb, hb + sizeof h);
    file.insert(file.end(), stored, stored + storedLength);
    std::free(stored);
    const BlockHeader end = {255, 0, 32767, 32767};
    const unsigned char* eb = reinterpret_cast<const unsigned char*>(&end);
    file.insert(file.end(), eb, eb + sizeof end);
    return file;
}

// A case for the refusal table: a name for the trace, a change applied to a copy of a good file,
// and the result expected from LoadSaveGame.
struct RefusedCase {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> damage;
    int result;
};

// Only a wrong ID or a one-byte file give -1; every other case gives -2. In every case gD and the
// first half must keep the bytes they held before the load.
TEST_F(SaveGameTest, DamagedOrUnfittingSaveIsRefusedAndGdStaysUntouched) {
    // Each of these states enciphers cleanly but holds one value the state check refuses.
    GameState wrongStation = gD;
    wrongStation.currentStation = 1200;
    GameState longPath = gD;
    longPath.pathLength[4] = 257;
    GameState openText = gD;
    std::memset(openText.journal.texts[3], 'A', sizeof openText.journal.texts[3]);
    GameState badSituation = gD;
    badSituation.situation = 8;
    GameState manyPeriods = gD;
    manyPeriods.operatingPeriodCount = 33;
    GameState badNotification = gD;
    badNotification.notifications.kind[9] = 15;

    // Captures a copy of the state and returns a change that swaps in the whole file built from
    // it.
    const auto replaceWith = [](const GameState& s) {
        return [s](std::vector<unsigned char>& f) { f = SaveFileOf(&s, sizeof s); };
    };
    const RefusedCase cases[] = {
        {"wrong ID", [](auto& f) { f[0] = 'K'; }, -1},
        {"one byte", [](auto& f) { f.resize(1); }, -1},
        {"cut inside the header", [](auto& f) { f.resize(100); }, -2},
        {"cut inside the body", [](auto& f) { f.resize(2 + 144 + 20000); }, -2},
        {"cut one byte short", [](auto& f) { f.resize(2 + 144 + 31743); }, -2},
        {"block number 259", [](auto& f) { SaveHeader h = HeaderOf(f); h.blockNumber = 259; PutHeader(f, h); }, -2},
        {"block number 208", [](auto& f) { SaveHeader h = HeaderOf(f); h.blockNumber = 208; PutHeader(f, h); }, -2},
        {"length 256001", [](auto& f) { SaveHeader h = HeaderOf(f); h.length = 256001; PutHeader(f, h); }, -2},
        {"length 0", [](auto& f) { SaveHeader h = HeaderOf(f); h.length = 0; PutHeader(f, h); }, -2},
        {"last cipher block tampered", [](auto& f) { f[2 + 144 + 31744 - 5] ^= 0x01; }, -2},
        {"block of currentStation tampered", [](auto& f) { f[2 + 144 + 560 + 3] ^= 0x80; }, -2},
        {"body of 31735 bytes",
         [](auto& f) {
             // One byte short of the 31736-byte state, so the size alone refuses it.
             std::vector<unsigned char> plain(31735, 0);
             f = SaveFileOf(plain.data(), static_cast<int>(plain.size()));
         },
         -2},
        {"currentStation 1200", replaceWith(wrongStation), -2},
        {"path length 257", replaceWith(longPath), -2},
        {"journal text without its end", replaceWith(openText), -2},
        {"situation 8", replaceWith(badSituation), -2},
        {"33 operating periods", replaceWith(manyPeriods), -2},
        {"notification kind 15", replaceWith(badNotification), -2},
    };
    ASSERT_EQ(0, WriteSaveGame("05"));
    const std::vector<unsigned char> good = ReadBytes("SaveData/Tk951MunSv05.bin");
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = good;
        c.damage(file);
        WriteBytes("SaveData/Tk951MunSv05.bin", file.data(), file.size());
        InitGameState(&gD);
        gD.money = 777;
        // Filling the first half with 0x3C and setting money to 777 makes any partial write by a
        // refused load show up in the comparisons.
        std::memset(InitialStateFirstHalf(), 0x3C, kGameStateSize);
        const std::vector<unsigned char> before = StateBytes();
        const std::vector<unsigned char> firstHalf = FirstHalfBytes();
        EXPECT_EQ(c.result, LoadSaveGame("05"));
        EXPECT_EQ(before, StateBytes());
        EXPECT_EQ(firstHalf, FirstHalfBytes());
    }
    // The length-256001 case logs its length; the ID case logs the one-byte size.
    EXPECT_TRUE(Logged("セーブファイル：SaveData\\Tk951MunSv05.binが不正です　3-(258)。256001 (2)"));
    EXPECT_TRUE(Logged("セーブファイル：SaveData\\Tk951MunSv05.binが不正です(ID)。1"));
    EXPECT_TRUE(Logged("セーブファイル：SaveData\\Tk951MunSv05.binが不正です　4-(258)。564 (2)"));
}

// A slot with no file gives -1, leaves gD as it was and logs that the file cannot be opened.
TEST_F(SaveGameTest, MissingSaveIsMinusOne) {
    const std::vector<unsigned char> before = StateBytes();
    EXPECT_EQ(-1, LoadSaveGame("09"));
    EXPECT_EQ(before, StateBytes());
    EXPECT_TRUE(Logged("セーブファイル：SaveData\\Tk951MunSv09.binがオープンできません。"));
}

// A write that fails after 1000 bytes returns -1, leaves the previous file byte for byte and logs
// that the file cannot be created.
TEST_F(SaveGameTest, FailedWriteSaysSoAndKeepsTheOldSave) {
    ASSERT_EQ(0, WriteSaveGame("04"));
    const std::vector<unsigned char> old = ReadBytes("SaveData/Tk951MunSv04.bin");
    gD.money = 5;
    SetWriteFaultAfterBytes(1000);
    EXPECT_EQ(-1, WriteSaveGame("04"));
    SetWriteFaultAfterBytes(-1);
    EXPECT_EQ(old, ReadBytes("SaveData/Tk951MunSv04.bin"));
    EXPECT_TRUE(Logged("セーブファイル：SaveData\\Tk951MunSv04.bin が作成できません。"));

    // Without the SaveData folder the write fails too.
    std::filesystem::remove_all("SaveData");
    EXPECT_EQ(-1, WriteSaveGame("04"));
}

// A save copies the operation log to Op03 and the program log to Lg03; the latter already holds
// the save's own created line. A load appends the program copy between two 120-character
// separators after the existing lines, and replaces the operation log with its copy followed by
// one separator.
TEST_F(SaveGameTest, LogCopiesGoOutWithTheSaveAndComeBackAroundSeparators) {
    WriteText("Tk951MunO.log", "<<(input) one\n<<(input) two\n");
    ASSERT_EQ(0, WriteSaveGame("03"));
    const std::string programCopy = ReadText("SaveData/Tk951MunLg03.bin");
    EXPECT_EQ("<<(input) one\n<<(input) two\n", ReadText("SaveData/Tk951MunOp03.bin"));
    EXPECT_NE(std::string::npos, programCopy.find("Tk951MunSv03.binを作成しました。"));

    WriteText("Tk951MunX.log", "before\n");
    WriteText("Tk951MunO.log", "other\n");
    ASSERT_EQ(0, LoadSaveGame("03"));
    const std::string separator(120, '=');
    const std::string log = ReadText("Tk951MunX.log");
    const std::string restored = separator + "\n" + programCopy + separator + "\n";
    EXPECT_EQ(0u, log.find("before\n"));
    EXPECT_NE(std::string::npos, log.find(restored)) << log;
    std::size_t separators = 0;
    // Steps past each separator found, so the one long run is counted once per separator rather
    // than once per '='.
    for (std::size_t at = log.find(separator); at != std::string::npos; at = log.find(separator, at + 1)) {
        ++separators;
        at += separator.size();
    }
    EXPECT_EQ(2u, separators);
    // The operation log is replaced, not appended to: "other" is gone.
    EXPECT_EQ("<<(input) one\n<<(input) two\n" + separator + "\n", ReadText("Tk951MunO.log"));

    // Without the Op copy, the operation log becomes a single line that marks it as incomplete.
    std::filesystem::remove("SaveData/Tk951MunOp03.bin");
    ASSERT_EQ(0, LoadSaveGame("03"));
    EXPECT_EQ("=====【この操作ログは不完全です（利用できません）】==========================================="
              "==========================\n",
              ReadText("Tk951MunO.log"));
}

// 3 << 30 is 3221225472 bytes, the number the damaged lines show. The program log staying under
// 4096 bytes shows its copy was not appended, and the operation log gets the incomplete marker.
TEST_F(SaveGameTest, LogCopiesLargerThanAnyLogAreDamagedAndNotRead) {
    WriteText("Tk951MunX.log", "program log\n");
    WriteText("Tk951MunO.log", "<<(input) one\n");
    ASSERT_EQ(0, WriteSaveGame("03"));
    // Sparse files of 3 GiB: no disk, and nothing in them but zero bytes.
    const std::uintmax_t huge = std::uintmax_t{3} << 30;
    std::filesystem::resize_file("SaveData/Tk951MunLg03.bin", huge);
    std::filesystem::resize_file("SaveData/Tk951MunOp03.bin", huge);
    WriteText("Tk951MunX.log", "before\n");
    ASSERT_EQ(0, LoadSaveGame("03"));
    EXPECT_TRUE(Logged("セーブ(ログ)ファイル：SaveData\\Tk951MunLg03.binが不正です(サイズ)。3221225472"));
    EXPECT_TRUE(Logged("セーブ(操作ログ)ファイル：SaveData\\Tk951MunOp03.binが不正です(サイズ)。3221225472"));
    EXPECT_LT(std::filesystem::file_size("Tk951MunX.log"), 4096u);
    EXPECT_EQ("=====【この操作ログは不完全です（利用できません）】==========================================="
              "==========================\n",
              ReadText("Tk951MunO.log"));
}

// A slot's log copies are read back up to 256 MiB (268435456 bytes) and refused from one
// byte more. The copies are sparse: a head line, then zero bytes.
TEST_F(SaveGameTest, LogCopiesAreReadBackUpTo256MiB) {
    struct Case {
        const char* copy;
        std::uintmax_t size;
        bool read;
    };
    const Case cases[] = {
        {"SaveData/Tk951MunLg03.bin", 268435456, true},
        {"SaveData/Tk951MunLg03.bin", 268435457, false},
        {"SaveData/Tk951MunOp03.bin", 268435456, true},
        {"SaveData/Tk951MunOp03.bin", 268435457, false},
    };
    // 120 '=' and a line end.
    const std::uintmax_t separatorLine = 121;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.copy) + " " + std::to_string(c.size));
        WriteText("Tk951MunX.log", "program log\n");
        WriteText("Tk951MunO.log", "<<(input) one\n");
        ASSERT_EQ(0, WriteSaveGame("03"));
        std::filesystem::resize_file(c.copy, c.size);
        WriteText("Tk951MunX.log", "before\n");
        ASSERT_EQ(0, LoadSaveGame("03"));
        // Program-log copies carry "Lg" in their name, operation-log copies carry "Op".
        const bool programLog = std::string(c.copy).find("Lg") != std::string::npos;
        const std::string damaged = std::string(programLog ? "セーブ(ログ)" : "セーブ(操作ログ)") +
                                    "ファイル：SaveData\\" + std::string(c.copy).substr(9) +
                                    "が不正です(サイズ)。268435457";
        if (programLog) {
            // "before", the line of the load, a separator, the copy with a line end put
            // after its last zero byte, a separator.
            const std::uintmax_t restored = std::filesystem::file_size("Tk951MunX.log");
            if (c.read) {
                // For 268435456 bytes the log must exceed 7 + 121 + 268435456 + 1 + 121 =
                // 268435706 bytes, with 4096 bytes of room for the load's own lines.
                EXPECT_LT(7 + separatorLine + c.size + 1 + separatorLine, restored);
                EXPECT_GT(7 + separatorLine + c.size + 1 + separatorLine + 4096, restored);
            } else {
                EXPECT_LT(restored, 4096u);
                EXPECT_TRUE(Logged(damaged));
            }
        } else if (c.read) {
            // The copy, a line end after its last zero byte, a separator.
            EXPECT_EQ(c.size + 1 + separatorLine, std::filesystem::file_size("Tk951MunO.log"));
            EXPECT_FALSE(Logged("不正です"));
        } else {
            EXPECT_EQ("=====【この操作ログは不完全です（利用できません）】==========================================="
                      "==========================\n",
                      ReadText("Tk951MunO.log"));
            EXPECT_TRUE(Logged(damaged));
        }
        // Each case makes its copies afresh from the next save.
        std::filesystem::remove("Tk951MunO.log");
        std::filesystem::remove("SaveData/Tk951MunLg03.bin");
        std::filesystem::remove("SaveData/Tk951MunOp03.bin");
    }
}

// The program's own logs have no bound: a save copies every byte of them, even past
// the bound of the copies read back (sparse: a head line, then zero bytes).
TEST_F(SaveGameTest, TheProgramsOwnLogsAreCopiedWholeWhateverTheirSize) {
    // The limit on copies read back does not apply when saving: a 268435457-byte operation log is
    // copied whole, with a created line and no damaged line.
    WriteText("Tk951MunX.log", "program log\n");
    WriteText("Tk951MunO.log", "<<(input) one\n");
    std::filesystem::resize_file("Tk951MunO.log", 268435457);
    ASSERT_EQ(0, WriteSaveGame("11"));
    EXPECT_TRUE(Logged("セーブ(操作ログ)ファイル：SaveData\\Tk951MunOp11.binを作成しました。"));
    EXPECT_FALSE(Logged("不正です"));
    ASSERT_TRUE(std::filesystem::exists("SaveData/Tk951MunOp11.bin"));
    EXPECT_EQ(268435457u, std::filesystem::file_size("SaveData/Tk951MunOp11.bin"));
    std::filesystem::remove("SaveData/Tk951MunOp11.bin");
    std::filesystem::remove("Tk951MunO.log");

    // No detail lines, so that the program log keeps its size while it is copied.
    gC.logLevel = 0;
    std::filesystem::resize_file("Tk951MunX.log", 268435457);
    ASSERT_EQ(0, WriteSaveGame("11"));
    ASSERT_TRUE(std::filesystem::exists("SaveData/Tk951MunLg11.bin"));
    EXPECT_EQ(268435457u, std::filesystem::file_size("SaveData/Tk951MunLg11.bin"));
    // With level 0 the log is not written to while it is copied, so copy and source can be
    // compared by size.
    EXPECT_EQ(268435457u, std::filesystem::file_size("Tk951MunX.log"));  // nothing logged
    std::filesystem::remove("SaveData/Tk951MunLg11.bin");
    // Shrinks the program log back to empty.
    std::filesystem::resize_file("Tk951MunX.log", 0);
}

// A log copy that cannot be made leaves the slot without that copy: never the copy of
// the save the new one replaced, which a continue would restore as this journey's.
TEST_F(SaveGameTest, ACopyThatFailsLeavesTheNewSaveWithoutACopyNeverAnOlderOne) {
    struct Case {
        const char* what;
        long long cutAfter;     // the replacing writer fails once a file holds this many bytes
        bool programLogIsFifo;  // the program log cannot be opened
    };
    const Case cases[] = {
        {"the copy is cut short", 40000, false},
        {"the program log is no file", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText("Tk951MunX.log", "the older journey\n");
        WriteText("Tk951MunO.log", "<<(input) older\n");
        ASSERT_EQ(0, WriteSaveGame("11"));
        ASSERT_NE(std::string::npos, ReadText("SaveData/Tk951MunLg11.bin").find("the older journey"));

        // The save body is 31906 bytes; the program log copy, longer than 40000, is cut.
        WriteText("Tk951MunX.log", "the newer journey\n" + std::string(50000, 'x') + "\n");
        WriteText("Tk951MunO.log", "<<(input) newer\n");
        if (c.programLogIsFifo) {
            std::filesystem::remove("Tk951MunX.log");
            // A FIFO in place of the log file is the case where the program log cannot be opened.
            ASSERT_EQ(0, mkfifo("Tk951MunX.log", 0644));
        }
        gD.money = 4321;
        // With -1 no write fails; the FIFO alone makes the copy fail.
        SetWriteFaultAfterBytes(c.cutAfter);
        ASSERT_EQ(0, WriteSaveGame("11"));
        SetWriteFaultAfterBytes(-1);
        EXPECT_FALSE(std::filesystem::exists("SaveData/Tk951MunLg11.bin"));
        EXPECT_EQ("<<(input) newer\n", ReadText("SaveData/Tk951MunOp11.bin"));

        // Replaces the FIFO or the long log with a plain one before loading.
        std::filesystem::remove("Tk951MunX.log");
        WriteText("Tk951MunX.log", "before\n");
        gD.money = 1;
        ASSERT_EQ(0, LoadSaveGame("11"));
        EXPECT_EQ(4321, gD.money);
        EXPECT_EQ(std::string::npos, ReadText("Tk951MunX.log").find("the older journey"));
        EXPECT_TRUE(Logged("セーブ(ログ)ファイル：SaveData\\Tk951MunLg11.binがオープンできません。"));
        std::filesystem::remove("Tk951MunX.log");
    }
}

// ---- The slot scan ----

class SlotScanTest : public SaveGameTest {
protected:
    // Frees every row thumbnail with a handle above 0, zeros each row with its thumbnail at -1,
    // and frees the save thumbnail, so no picture outlives the test.
    void TearDown() override {
        KitSetLogSink(nullptr);
        for (SaveSlotRow& row : SaveSlotInfo) {
            if (row.thumbnail > 0) KitDeletePicture(row.thumbnail);
            std::memset(&row, 0, sizeof row);
            row.thumbnail = -1;
        }
        if (thumbnailImage > 0) KitDeletePicture(thumbnailImage);
        thumbnailImage = -1;
        SaveGameTest::TearDown();
    }
    // Writes slot `slot` and renames the files to the given slot text.
    static void SaveAs(const char* text) {
        // Always writes slot "01" and then renames both its .bin and its .bmp, so an empty text
        // gives "Tk951MunSv.bin". The .bmp rename needs a thumbnail picture to be set.
        ASSERT_EQ(0, WriteSaveGame("01"));
        std::filesystem::rename("SaveData/Tk951MunSv01.bin", std::string("SaveData/Tk951MunSv") + text + ".bin");
        std::filesystem::rename("SaveData/Tk951MunSv01.bmp", std::string("SaveData/Tk951MunSv") + text + ".bmp");
    }
    // Changes only the header's programVersion; the body is left as written.
    static void SetVersion(const char* text, int version) {
        const std::string path = std::string("SaveData/Tk951MunSv") + text + ".bin";
        std::vector<unsigned char> file = ReadBytes(path);
        SaveHeader h = HeaderOf(file);
        h.programVersion = version;
        PutHeader(file, h);
        WriteBytes(path, file.data(), file.size());
    }
};

// Rows 2, 3, 8 and 11 are present: "" maps to 11 and "3" to 3. "12" is out of range. Versions 4999
// and 6000 are logged and skipped. "123" is never read, so it has no log line. Slot 1 is absent
// because each SaveAs renames it away.
TEST_F(SlotScanTest, SlotRulesPickTheRowsAndSkipOtherVersions) {
    // A 240 x 128 picture makes each save write a .bmp beside its .bin.
    thumbnailImage = KitCreatePictureFromPixels(240, 128, nullptr, 240, 0);
    ASSERT_GT(thumbnailImage, 0);
    SaveAs("");      // no digits: the automatic slot 11
    SaveAs("12");    // ignored
    SaveAs("05");
    SetVersion("05", 4999);
    SaveAs("06");
    SetVersion("06", 6000);
    SaveAs("08");
    SaveAs("3");     // one digit
    SaveAs("123");   // three characters: not a slot name, and not even read
    SetVersion("123", 4999);
    ASSERT_EQ(0, WriteSaveGame("02"));
    // A fixed modification time; the expected fields come from localtime_r, so the check holds in
    // any time zone.
    struct utimbuf times = {1700000000, 1700000000};
    ASSERT_EQ(0, utime("SaveData/Tk951MunSv02.bin", &times));

    saveSlotsScanned = 0;
    ASSERT_EQ(0, ScanSaveSlots());
    EXPECT_EQ(1, saveSlotsScanned);
    // kSaveSlotRows rows, each checked by its index.
    for (int slot = 0; slot < kSaveSlotRows; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(slot == 2 || slot == 3 || slot == 8 || slot == 11 ? 1 : 0, SaveSlotInfo[slot].present);
    }
    const SaveSlotRow& row = SaveSlotInfo[2];
    EXPECT_EQ(8 * 1000000 + 14 * 10000 + 754, row.stamp);
    EXPECT_EQ(GetOnOrOff + 2, row.mode);
    EXPECT_EQ(11, row.optionWord);
    EXPECT_STREQ("札幌            ", row.placeText);
    EXPECT_STREQ("23日目", row.dayText);
    const std::time_t t = 1700000000;
    std::tm local = {};
    localtime_r(&t, &local);
    const std::int32_t expected[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour,        local.tm_min,     local.tm_sec};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], row.saveTime[i]) << i;
    int w = 0;
    int h = 0;
    ASSERT_EQ(0, KitGetPictureSize(row.thumbnail, &w, &h));
    EXPECT_EQ(240, w);
    EXPECT_EQ(128, h);
    EXPECT_TRUE(Logged("セーブファイル：Tk951MunSv05.bin は、このバージョンでは使えません 1-(258)-(4999)"));
    EXPECT_TRUE(Logged("セーブファイル：Tk951MunSv06.bin は、このバージョンでは使えません 1-(258)-(6000)"));
    EXPECT_FALSE(Logged("Tk951MunSv123.bin"));
}

// Each scan gives the row a new thumbnail and frees the one before it. After 20 more scans the
// handle is no more than one past the second, so handles do not climb with every scan.
TEST_F(SlotScanTest, RescanReplacesAndFreesThumbnails) {
    thumbnailImage = KitCreatePictureFromPixels(240, 128, nullptr, 240, 0);
    ASSERT_EQ(0, WriteSaveGame("04"));
    ASSERT_EQ(0, ScanSaveSlots());
    const int first = SaveSlotInfo[4].thumbnail;
    ASSERT_GT(first, 0);
    ASSERT_EQ(0, ScanSaveSlots());
    const int second = SaveSlotInfo[4].thumbnail;
    ASSERT_GT(second, 0);
    int w = 0;
    int h = 0;
    // The former picture is gone (its handle may serve the new one).
    EXPECT_TRUE(second == first || KitGetPictureSize(first, &w, &h) == -1);
    EXPECT_EQ(0, KitGetPictureSize(second, &w, &h));
    for (int i = 0; i < 20; ++i) ASSERT_EQ(0, ScanSaveSlots());
    EXPECT_LE(SaveSlotInfo[4].thumbnail, second + 1);
}

// Slot 3 has no .bmp, so its thumbnail is -1. 07 holds only "QX", a wrong ID; 09 has a header
// length of 1024001, which is logged; 10 is cut at 40 bytes, inside the header. None of these
// three rows is present.
TEST_F(SlotScanTest, DamagedFilesAreSkippedAndMissingThumbnailIsMinusOne) {
    ASSERT_EQ(0, WriteSaveGame("03"));  // no thumbnail picture
    std::vector<unsigned char> bad = ReadBytes("SaveData/Tk951MunSv03.bin");
    WriteBytes("SaveData/Tk951MunSv07.bin", "QX", 2);
    SaveHeader hd = HeaderOf(bad);
    hd.length = 1024001;
    PutHeader(bad, hd);
    WriteBytes("SaveData/Tk951MunSv09.bin", bad.data(), bad.size());
    WriteBytes("SaveData/Tk951MunSv10.bin", bad.data(), 40);
    ASSERT_EQ(0, ScanSaveSlots());
    EXPECT_EQ(1, SaveSlotInfo[3].present);
    EXPECT_EQ(-1, SaveSlotInfo[3].thumbnail);
    EXPECT_EQ(0, SaveSlotInfo[7].present);
    EXPECT_EQ(0, SaveSlotInfo[9].present);
    EXPECT_EQ(0, SaveSlotInfo[10].present);
    EXPECT_TRUE(Logged("セーブファイル：Tk951MunSv09.binが不正です　1-(258)。1024001"));
}

// A function-local static, so the sink can be a plain function pointer; each case clears it.
std::vector<std::string>& KitLines() {
    static std::vector<std::string> lines;
    return lines;
}

void CollectKitLine(const char* text) { KitLines().push_back(text); }

// Little-endian: the value 0x12345 with 4 bytes is written as 45 23 01 00.
void PutLe(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// An uncompressed 24-bit BMP of width x height, black: its head, then zero bytes as
// far as its pixels need (sparse), or only cut bytes of it.
void WriteBlackBmp(const std::string& path, int width, int height, std::uintmax_t cut = 0) {
    // BMP rows are padded to 4 bytes: width 241 gives 723 bytes, rounded to 724; width 240 gives
    // exactly 720.
    const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(height);
    // The standard BMP header layout: file size at 2, pixel offset at 10, a 40-byte info header at
    // 14, width at 18, height at 22, 1 plane at 26, 24 bits at 28 and image size at 34.
    // Compression at 30 is left at 0, meaning uncompressed.
    unsigned char head[54] = {'B', 'M'};
    PutLe(head + 2, 54 + pixels, 4);
    PutLe(head + 10, 54, 4);
    PutLe(head + 14, 40, 4);
    PutLe(head + 18, static_cast<std::uint32_t>(width), 4);
    PutLe(head + 22, static_cast<std::uint32_t>(height), 4);
    PutLe(head + 26, 1, 2);
    PutLe(head + 28, 24, 2);
    PutLe(head + 34, pixels, 4);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(54u, std::fwrite(head, 1, 54, f));
    std::fclose(f);
    // Zero pixels are black. A cut > 0 keeps only that many bytes, which shortens the pixel data.
    std::filesystem::resize_file(path, cut > 0 ? cut : 54 + pixels);
}

// A slot shows its thumbnail only at 240 x 128. A picture of any other size there is
// refused from its header, as a damaged one is: one line, and the slot without it.
TEST_F(SlotScanTest, AThumbnailOfAnotherSizeIsLoggedOnceAndTheSlotShownWithoutIt) {
    // Only 240 x 128 is shown. Every other size, and a file cut short, leaves the row present with
    // thumbnail -1 and exactly one kit line. 8192 x 2730 is 24576 * 2730 + 54 = 67092534 bytes,
    // and it is still refused from its header.
    ASSERT_EQ(0, WriteSaveGame("05"));
    struct Case {
        int width;
        int height;
        std::uintmax_t cut;  // > 0: the file holds only this many bytes
        const char* line;    // the one kit line, nullptr for none
    };
    const Case cases[] = {
        {240, 128, 0, nullptr},
        {241, 128, 0, "kit: picture SaveData\\Tk951MunSv05.bmp is 241 x 128, not 240 x 128"},
        {239, 128, 0, "kit: picture SaveData\\Tk951MunSv05.bmp is 239 x 128, not 240 x 128"},
        {240, 129, 0, "kit: picture SaveData\\Tk951MunSv05.bmp is 240 x 129, not 240 x 128"},
        {240, 127, 0, "kit: picture SaveData\\Tk951MunSv05.bmp is 240 x 127, not 240 x 128"},
        {128, 240, 0, "kit: picture SaveData\\Tk951MunSv05.bmp is 128 x 240, not 240 x 128"},
        // 67 MB, under the largest picture file read: refused from its first bytes.
        {8192, 2730, 0, "kit: picture SaveData\\Tk951MunSv05.bmp is 8192 x 2730, not 240 x 128"},
        {240, 128, 1000, "kit: damaged BMP picture SaveData\\Tk951MunSv05.bmp (pixel data cut short)"},
    };
    // Kit messages go to KitLines for the whole loop and are cleared before each scan.
    KitSetLogSink(CollectKitLine);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " cut " + std::to_string(c.cut));
        ASSERT_NO_FATAL_FAILURE(WriteBlackBmp("SaveData/Tk951MunSv05.bmp", c.width, c.height, c.cut));
        KitLines().clear();
        saveSlotsScanned = 0;
        ASSERT_EQ(0, ScanSaveSlots());
        const SaveSlotRow& row = SaveSlotInfo[5];
        EXPECT_EQ(1, row.present);
        if (c.line == nullptr) {
            int w = 0;
            int h = 0;
            EXPECT_EQ(0, KitGetPictureSize(row.thumbnail, &w, &h));
            EXPECT_EQ(240, w);
            EXPECT_EQ(128, h);
            EXPECT_TRUE(KitLines().empty());
        } else {
            EXPECT_EQ(-1, row.thumbnail);
            EXPECT_EQ(std::vector<std::string>{c.line}, KitLines());
        }
    }
    KitSetLogSink(nullptr);
}

// A dangling link, a link to itself and two links in a loop each leave their row absent with a
// cannot-open line. A link to a real save is read as slot 8; the renamed kept.bin is no slot name,
// so row 1 stays empty.
TEST_F(SlotScanTest, LinksThatLeadNowhereAreLoggedAndALinkToASaveIsRead) {
    struct Case {
        const char* slot;
        const char* target;
    };
    const Case nowhere[] = {
        {"02", "nowhere"},            // dangling
        {"04", "Tk951MunSv04.bin"},   // to itself
        {"05", "Tk951MunSv06.bin"},   // two links in a loop
        {"06", "Tk951MunSv05.bin"},
    };
    for (const Case& c : nowhere) {
        std::filesystem::create_symlink(c.target, std::string("SaveData/Tk951MunSv") + c.slot + ".bin");
    }
    ASSERT_EQ(0, WriteSaveGame("01"));
    std::filesystem::rename("SaveData/Tk951MunSv01.bin", "SaveData/kept.bin");
    std::filesystem::create_symlink("kept.bin", "SaveData/Tk951MunSv08.bin");

    ASSERT_EQ(0, ScanSaveSlots());
    for (const Case& c : nowhere) {
        // atoi of the slot text is the row index, so "02" gives 2.
        EXPECT_EQ(0, SaveSlotInfo[std::atoi(c.slot)].present) << c.slot;
        EXPECT_TRUE(Logged(std::string("セーブファイル：Tk951MunSv") + c.slot + ".binがオープンできません。")) << c.slot;
    }
    EXPECT_EQ(1, SaveSlotInfo[8].present);
    EXPECT_EQ(0, SaveSlotInfo[1].present);
}

// Names are matched in any case. One or two digits from 1 to 11 give that slot and no digits give
// 11. Any other number, prefix or extension gives -1.
TEST(SaveSlotName, SlotFromFileName) {
    struct Case {
        const char* name;
        int slot;
    };
    const Case cases[] = {
        {"Tk951MunSv01.bin", 1}, {"Tk951MunSv10.bin", 10}, {"Tk951MunSv11.bin", 11},
        {"Tk951MunSv.bin", 11},  {"tk951munsv03.BIN", 3},  {"Tk951MunSv12.bin", -1},
        {"Tk951MunSv99.bin", -1}, {"Tk951MunSv7.bin", 7},  {"Tk951MunSv123.bin", -1},
        {"Tk951MunLg01.bin", -1}, {"Tk951MunSv01.bmp", -1}, {"Sv01.bin", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.slot, SaveSlotFromFileName(c.name)) << c.name;
}

// A zeroed and initialized state with one timetable is sound and leaves *offset as it was, which
// the -5 shows. With a timetable count of 0 the state is refused and an offset is written.
TEST(GameStateCheck, DefaultsWithADataHeadAreSound) {
    GameState s;
    std::memset(&s, 0, sizeof s);  // the record as constructed: untouched words are zero
    InitGameState(&s);
    s.timetableCount = 1;
    int offset = -5;
    EXPECT_EQ(0, ValidateGameState(s, &offset));
    EXPECT_EQ(-5, offset);
    s.timetableCount = 0;
    EXPECT_EQ(-1, ValidateGameState(s, &offset));
    EXPECT_EQ(448, offset);
}

}  // namespace
