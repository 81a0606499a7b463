// Settings file and results file.
#include "data/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/block_file.h"
#include "data/key_table.h"
#include "data/settings_record.h"
#include "kit/kit_clock.h"
#include "scratch_folder.h"

namespace {

// Each test starts from InitSettings defaults in gC, a cleared results table gY and a frozen kit
// clock. TearDown disarms the write fault, unfreezes the clock and puts gC and gY back for the
// tests that follow.
class SettingsFileTest : public ScratchFolderTest {
protected:
    // gC as it was: the reserved bytes that a loaded file brings in are not reset by
    // InitSettings, and other tests look at them.
    SettingsRecord savedSettings_ = gC;
    void SetUp() override {
        ScratchFolderTest::SetUp();
        InitSettings(&gC);
        ConstructPastRecords();
        // A fixed clock keeps anything the program stamps with the time the same from run to run.
        const KitDateTime fixed = {2024, 5, 6, 7, 8, 9, 1};
        KitSetFixedDateTime(&fixed);
    }
    void TearDown() override {
        // -1 is the value the tests pass to turn the injected write fault off; disarming it here
        // keeps a failed test from breaking the next one.
        SetWriteFaultAfterBytes(-1);
        KitSetFixedDateTime(nullptr);
        gC = savedSettings_;
        ConstructPastRecords();
        ScratchFolderTest::TearDown();
    }
    // The whole raw image of gC, 248 bytes, reserved bytes and padding included, so a comparison
    // catches any byte a load changed.
    static std::vector<unsigned char> SettingsBytes() {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&gC);
        return std::vector<unsigned char>(p, p + sizeof gC);
    }
    // All of gY as one block of 65664 bytes, from its first record on.
    static std::vector<unsigned char> ResultBytes() {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&gY[0][0][0]);
        return std::vector<unsigned char>(p, p + sizeof gY);
    }
    // A settings or results file whose body enciphers the given plain bytes.
    static void WriteBlockFile(const char* name, int number, int keyUse, const void* plain, int size) {
        // The keys are looked up by key use, so a settings key can be written into a results file
        // to check it is refused.
        KeySet keys;
        GetKeySet(keyUse, &keys);
        int stored = 0;
        // stored receives the enciphered length, which is longer than size because of the padding,
        // and becomes the block's length.
        unsigned char* body = EncipherBody(keys.outerXor, keys.aes, nullptr, plain, size, &stored);
        ASSERT_NE(body, nullptr);
        // The image is the file's ID, one block with the given number, then the end header; both
        // the image and the enciphered body are freed once the bytes are written.
        BlockFileImage image;
        BlockImageBegin(&image);
        BlockImageAddBlock(&image, number, body, stored);
        BlockImageAddEnd(&image);
        WriteBytes(name, image.bytes, image.size);
        BlockImageFree(&image);
        std::free(body);
    }
    // Reads the program's log from the working folder; a missing log counts as not containing the
    // text.
    static bool LogHas(const std::string& text) { return ReadText("Tk951MunX.log").find(text) != std::string::npos; }
};

TEST_F(SettingsFileTest, SettingsRoundTripWithExactFileLayout) {
    gC.bgmVolume = 3;
    gC.seVolume = 9;
    gC.muted = 1;
    gC.sendResults = 1;
    std::strcpy(gC.playerName, "旅人");
    // A reserved byte that InitSettings would not set proves the whole record, not just its named
    // fields, goes through the file.
    gC.reserved46[5] = 0x77;
    std::vector<unsigned char> saved = SettingsBytes();
    ASSERT_EQ(WriteSettings(), 0);

    std::vector<unsigned char> file = ReadBytes("Tk951MunZ.bin");
    // 2 ID bytes, a 16-byte block header, 256 stored bytes for the 248-byte record (8 bytes of
    // padding up to a multiple of 16) and the 16-byte end header: 290 bytes.
    ASSERT_EQ(file.size(), 2u + 16u + 256u + 16u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 2), "QK");
    BlockHeader h, end;
    std::memcpy(&h, file.data() + 2, 16);
    std::memcpy(&end, file.data() + 2 + 16 + 256, 16);
    EXPECT_EQ(h.blockNumber, 259);
    EXPECT_EQ(h.length, 256);
    EXPECT_EQ(h.reserved1, 0);
    EXPECT_EQ(h.reserved2, 0);
    EXPECT_EQ(end.blockNumber, 255);
    EXPECT_EQ(end.reserved1, 32767);

    InitSettings(&gC);
    // Without this check the comparison after the load could pass with a load that did nothing.
    EXPECT_NE(SettingsBytes(), saved);
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(SettingsBytes(), saved);
}

TEST_F(SettingsFileTest, ResultsRoundTripWithExactFileSize) {
    for (int s = 0; s < kSeasonIndexCount; ++s)
        for (int m = 0; m < kResultModeCount; ++m)
            for (int k = 0; k < kResultListLength; ++k) {
                // A different value in every record, so a record loaded into the wrong season,
                // mode or rank is caught.
                gY[s][m][k].finishTripDay = s * 1000 + m * 100 + k + 1;
                gY[s][m][k].moneyLeft = -k * 37;
            }
    std::strcpy(gY[5][5][11].resultPlayerName, "■ 名前未設定 ■");
    std::vector<unsigned char> saved = ResultBytes();
    ASSERT_EQ(WritePastRecords(), 0);
    // The table is already a multiple of 16, so padding adds a whole block: 65664 + 16 = 65680
    // stored bytes.
    EXPECT_EQ(ReadBytes("Tk951MunY.bin").size(), 2u + 16u + 65680u + 16u);
    ConstructPastRecords();
    EXPECT_EQ(LoadPastRecords(), 0);
    EXPECT_EQ(ResultBytes(), saved);
}

TEST_F(SettingsFileTest, DamagedSettingsFilesLeaveTheDefaults) {
    gC.logLevel = 0;
    std::vector<unsigned char> defaults = SettingsBytes();
    ASSERT_EQ(WriteSettings(), 0);
    const std::vector<unsigned char> good = ReadBytes("Tk951MunZ.bin");

    // Copies the good file and overwrites the first header's block number (bytes 2 to 5) and
    // length (bytes 6 to 9).
    auto withHeader = [&](int number, int length) {
        std::vector<unsigned char> f = good;
        std::memcpy(f.data() + 2, &number, 4);
        std::memcpy(f.data() + 6, &length, 4);
        return f;
    };
    std::vector<unsigned char> flipped = good;
    flipped[2 + 16 + 255] ^= 0x01;  // last stored byte: the padding check fails
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        int result;
        const char* logText;
    } cases[] = {
        {"wrong ID", {'Q', 'X', 1, 2, 3}, -1, "環境ファイル：Tk951MunZ.binが不正なので、初期値で起動します(ID)。2"},
        {"one byte", {'Q'}, -1, "環境ファイル：Tk951MunZ.binが不正なので、初期値で起動します(ID)。1"},
        {"empty", {}, -1, "(ID)。0"},
        {"block number", withHeader(253, 256), -2, "初期値で起動します　1-(253)。256"},
        {"length 0", withHeader(259, 0), -2, "初期値で起動します　1-(259)。0"},
        {"length 256001", withHeader(259, 256001), -2, "1-(259)。256001"},
        {"cut header", std::vector<unsigned char>(good.begin(), good.begin() + 10), -2, "1-("},
        {"damaged body", flipped, 0, "環境設定 gC(z)が不正なので、初期値で起動します : 248 - "},
        {"cut body", std::vector<unsigned char>(good.begin(), good.begin() + 100), 0,
         "環境設定 gC(z)が不正なので、初期値で起動します : 248 - "},
        {"length above body", withHeader(259, 200000), 0, "初期値で起動します : 248 - "},
    };
    // Bad ID or empty file returns -1, a bad block header -2, and a readable header whose body is
    // refused returns 0; in every case gC must keep the defaults and the log must name the reason.
    for (const auto& c : cases) {
        WriteBytes("Tk951MunZ.bin", c.bytes.data(), c.bytes.size());
        WriteBytes("Tk951MunX.log", "", 0);
        EXPECT_EQ(LoadSettings(), c.result) << c.what;
        EXPECT_EQ(SettingsBytes(), defaults) << c.what;
        EXPECT_TRUE(LogHas(c.logText)) << c.what << "\n" << ReadText("Tk951MunX.log");
    }

    // A missing file also returns -1 but logs a different message from a damaged one.
    std::remove("Tk951MunZ.bin");
    EXPECT_EQ(LoadSettings(), -1);
    EXPECT_TRUE(LogHas("環境ファイル：Tk951MunZ.binがないので、初期値で起動します。"));
}

TEST_F(SettingsFileTest, WrongPlainLengthsAreReportedWithBothLengths) {
    std::vector<unsigned char> plain(240, 0x11);
    std::vector<unsigned char> defaults = SettingsBytes();
    WriteBlockFile("Tk951MunZ.bin", 259, kKeyUseSettings, plain.data(), 240);
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(SettingsBytes(), defaults);
    EXPECT_TRUE(LogHas("環境設定 gC(z)が不正なので、初期値で起動します : 248 - 240"));

    // One record short of the table: 65664 - 152 = 65512 bytes, which the log reports next to the
    // expected length.
    std::vector<unsigned char> results(65664 - 152, 0x22);
    std::vector<unsigned char> before = ResultBytes();
    WriteBlockFile("Tk951MunY.bin", 253, kKeyUseResults, results.data(), static_cast<int>(results.size()));
    EXPECT_EQ(LoadPastRecords(), 0);
    EXPECT_EQ(ResultBytes(), before);
    EXPECT_TRUE(LogHas("環境ファイル gY(y)が不正なので、過去成績を初期化します : 65664 - 65512"));

    // The settings key does not open the results file.
    WriteBlockFile("Tk951MunY.bin", 253, kKeyUseSettings, before.data(), static_cast<int>(before.size()));
    EXPECT_EQ(LoadPastRecords(), 0);
    EXPECT_EQ(ResultBytes(), before);

    // Only the ID and a header whose length is 0, cut off before any body.
    WriteBytes("Tk951MunY.bin", "QK\xfd\x00\x00\x00\x00\x00\x00\x00", 10);
    EXPECT_EQ(LoadPastRecords(), -2) << "a results file with a header length of 0";
    EXPECT_TRUE(LogHas("環境ファイル：Tk951MunY.binが不正なので、過去成績を初期化します　1-(253)。0"));
}

// The results table is a multiple of 16 bytes long: without the padding check a
// damaged last block would decipher to exactly 65664 bytes of garbage.
TEST_F(SettingsFileTest, DamagedLastBlockOfResultsIsRefused) {
    gY[1][2][3].finishTripDay = 12;
    ASSERT_EQ(WritePastRecords(), 0);
    std::vector<unsigned char> file = ReadBytes("Tk951MunY.bin");
    // Cleared again so a load that wrongly accepted the damaged file would change the bytes
    // compared below.
    gY[1][2][3].finishTripDay = 0;
    const std::vector<unsigned char> before = ResultBytes();
    // 65679 is the last stored byte of the 65680-byte body, 65664 the first byte of the padding
    // block; damage to either makes the padding check fail, logged as length -1.
    for (std::size_t at : {std::size_t{2 + 16 + 65679}, std::size_t{2 + 16 + 65664}}) {
        std::vector<unsigned char> damaged = file;
        damaged[at] ^= 0x40;
        WriteBytes("Tk951MunY.bin", damaged.data(), damaged.size());
        EXPECT_EQ(LoadPastRecords(), 0);
        EXPECT_EQ(ResultBytes(), before);
        EXPECT_TRUE(LogHas("環境ファイル gY(y)が不正なので、過去成績を初期化します : 65664 - -1"));
    }
}

TEST_F(SettingsFileTest, TextsFromTheFileAreTerminatedWithinTheirSize) {
    SettingsRecord plain = gC;
    // A name with no terminator in the file; the load must cut it at the field's last byte.
    std::memset(plain.playerName, 'A', sizeof plain.playerName);
    WriteBlockFile("Tk951MunZ.bin", 259, kKeyUseSettings, &plain, sizeof plain);
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(std::strlen(gC.playerName), sizeof gC.playerName - 1);

    std::vector<unsigned char> table(sizeof gY, 'B');
    WriteBlockFile("Tk951MunY.bin", 253, kKeyUseResults, table.data(), static_cast<int>(table.size()));
    EXPECT_EQ(LoadPastRecords(), 0);
    EXPECT_EQ(std::strlen(gY[3][2][1].resultPlayerName), 31u);
    EXPECT_EQ(std::strlen(gY[5][5][11].goalStationName), 15u);
}

TEST_F(SettingsFileTest, FailedWriteLeavesThePreviousFileByteIdentical) {
    gC.bgmVolume = 2;
    ASSERT_EQ(WriteSettings(), 0);
    ASSERT_EQ(WritePastRecords(), 0);
    const std::vector<unsigned char> oldSettings = ReadBytes("Tk951MunZ.bin");
    const std::vector<unsigned char> oldResults = ReadBytes("Tk951MunY.bin");

    gC.bgmVolume = 8;
    gY[0][1][2].finishTripDay = 44;
    // 289 is one byte short of the 290-byte settings file, so the fault falls on its last byte; 0
    // fails before anything is written.
    for (long long after : {0LL, 2LL, 100LL, 289LL}) {
        SetWriteFaultAfterBytes(after);
        EXPECT_EQ(WriteSettings(), -1) << after;
        EXPECT_EQ(WritePastRecords(), -1) << after;
        SetWriteFaultAfterBytes(-1);
        EXPECT_EQ(ReadBytes("Tk951MunZ.bin"), oldSettings) << after;
        EXPECT_EQ(ReadBytes("Tk951MunY.bin"), oldResults) << after;
    }
    EXPECT_TRUE(LogHas("環境ファイル：Tk951MunZ.binが作成できません。"));
    EXPECT_TRUE(LogHas("環境ファイル：Tk951MunY.binが作成できません。"));
    // No partly written file of this name may be left beside the settings file.
    EXPECT_FALSE(std::filesystem::exists("Tk951MunZ.bin.part"));

    // With the fault off the same write succeeds and the new volume comes back from the file.
    ASSERT_EQ(WriteSettings(), 0);
    InitSettings(&gC);
    ASSERT_EQ(LoadSettings(), 0);
    EXPECT_EQ(gC.bgmVolume, 8);
}

}  // namespace
