// Defaults and byte layout of the settings record, the result record and the
// past-results table.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/settings_record.h"

namespace {

// Little-endian bytes expected at an offset into a record image.
struct ExpectedBytes {
    int offset;
    std::vector<std::uint8_t> bytes;
};

// The image of gC after InitSettings on a record whose bytes were all 0xFF.
std::vector<std::uint8_t> SettingsImageFromFF() {
    // 248 bytes, the size of SettingsRecord; every byte not listed below and outside the reserved
    // range is expected to be 0.
    std::vector<std::uint8_t> image(248, 0x00);
    for (int i = 46; i < 176; ++i) image[i] = 0xFF;  // reserved bytes InitSettings leaves alone
    const ExpectedBytes values[] = {
        {0, {7, 0, 0, 0}},   // bgmVolume
        {4, {7, 0, 0, 0}},   // seVolume
        {38, {5, 0}},        // menuLevel
        {42, {6, 0}},        // menuGoalChoice
    };
    for (const ExpectedBytes& v : values) {
        for (std::size_t i = 0; i < v.bytes.size(); ++i) image[v.offset + i] = v.bytes[i];
    }
    return image;
}

// gC as the program's construction left it, copied before the first test of this
// program runs: other tests (settings file, options file, logs) change gC.
SettingsRecord settingsBeforeTests;

// gtest runs the SetUp of a global environment before the first test, so this copy sees gC before
// any test has changed it.
class CopySettingsBeforeTests : public ::testing::Environment {
public:
    void SetUp() override {
        static bool copied = false;  // a repeated run sets the environments up again
        if (!copied) settingsBeforeTests = gC;
        copied = true;
    }
};

// Registered during static initialisation, before main; gtest owns the environment from here on.
[[maybe_unused]] ::testing::Environment* const copySettings =
    ::testing::AddGlobalTestEnvironment(new CopySettingsBeforeTests);

std::vector<std::uint8_t> Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    return std::vector<std::uint8_t>(b, b + n);
}

TEST(SettingsRecord, InitSettingsSetsEveryDefaultOnADirtyRecord) {
    SettingsRecord record;
    std::memset(&record, 0xFF, sizeof record);
    // InitSettings returns the record it was given.
    EXPECT_EQ(&record, InitSettings(&record));
    EXPECT_EQ(SettingsImageFromFF(), Bytes(&record, sizeof record));
}

// gC is restored afterwards because later tests read it.
TEST(SettingsRecord, ConstructSettingsInitialisesGC) {
    const SettingsRecord saved = gC;
    std::memset(&gC, 0xFF, sizeof gC);
    ConstructSettings();
    EXPECT_EQ(SettingsImageFromFF(), Bytes(&gC, sizeof gC));
    gC = saved;
}

TEST(SettingsRecord, HoldsItsDefaultsBeforeMain) {
    // Nothing of the program has run yet: the reserved bytes are still zero.
    std::vector<std::uint8_t> image = SettingsImageFromFF();
    // The program's own construction gives the reserved bytes 0, where the dirty record kept 0xFF.
    for (int i = 46; i < 176; ++i) image[i] = 0;
    EXPECT_EQ(image, Bytes(&settingsBeforeTests, sizeof settingsBeforeTests));
}

TEST(ResultRecord, InitResultRecordClearsEveryByte) {
    ResultRecord record;
    std::memset(&record, 0xFF, sizeof record);
    EXPECT_EQ(&record, InitResultRecord(&record));
    EXPECT_EQ(std::vector<std::uint8_t>(152, 0), Bytes(&record, sizeof record));
}

// 65664 bytes is 6 seasons × 6 modes × 12 ranks × 152 bytes.
TEST(ResultRecord, ConstructionClearsTheCurrentResultAndEveryPastRecord) {
    std::memset(&currentResult, 0xFF, sizeof currentResult);
    std::memset(gY, 0xFF, sizeof gY);
    ConstructCurrentResult();
    ConstructPastRecords();
    EXPECT_EQ(std::vector<std::uint8_t>(152, 0), Bytes(&currentResult, sizeof currentResult));
    EXPECT_EQ(std::vector<std::uint8_t>(65664, 0), Bytes(gY, sizeof gY));
}

// A field written through its name lands little-endian at its stored offset.
struct FieldCase {
    const char* name;
    // Sets one field of a zeroed record through its name.
    void (*write)(ResultRecord&);
    int offset;
    std::vector<std::uint8_t> bytes;
};

TEST(ResultRecord, FieldsLandAtTheirStoredOffsets) {
    const FieldCase cases[] = {
        {"finishTime", [](ResultRecord& r) { r.finishTime = 0x0102030405060708LL; }, 8,
         {8, 7, 6, 5, 4, 3, 2, 1}},
        {"moneyLeft", [](ResultRecord& r) { r.moneyLeft = -2; }, 24, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"finishTripDay", [](ResultRecord& r) { r.finishTripDay = 0x1234; }, 48, {0x34, 0x12, 0, 0}},
        {"goalStation", [](ResultRecord& r) { r.goalStation = 851; }, 60, {0x53, 0x03}},
        {"resultPlayerName", [](ResultRecord& r) { r.resultPlayerName[0] = 'A'; }, 64, {'A'}},
        {"healthAtEnd", [](ResultRecord& r) { r.healthAtEnd = 99; }, 97, {99}},
        {"resultProgramVersion", [](ResultRecord& r) { r.resultProgramVersion = 5071; }, 102,
         {0xCF, 0x13}},
        {"goalStationName", [](ResultRecord& r) { r.goalStationName[15] = 'Z'; }, 119, {'Z'}},
        {"optionWord", [](ResultRecord& r) { r.optionWord = 111; }, 124, {111, 0, 0, 0}},
        {"resultVisitCounts", [](ResultRecord& r) { r.resultVisitCounts[3] = 212; }, 150, {212, 0}},
    };
    for (const FieldCase& c : cases) {
        // Zero-initialised, padding included, so the only nonzero bytes are those the case wrote,
        // and a field that overlaps its neighbour also fails.
        ResultRecord record{};
        c.write(record);
        std::vector<std::uint8_t> expected(152, 0);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) expected[c.offset + i] = c.bytes[i];
        EXPECT_EQ(expected, Bytes(&record, sizeof record)) << c.name;
    }
}

TEST(SettingsRecord, FieldsLandAtTheirStoredOffsets) {
    SettingsRecord record{};
    record.logLevel = 3;
    record.sendResults = 1;
    record.playerName[0] = 'N';
    // Stored little-endian, so 0x0102 puts 0x02 at byte 246 and 0x01 at byte 247.
    record.menuNationalOnly = 0x0102;
    const std::vector<std::uint8_t> image = Bytes(&record, sizeof record);
    std::vector<std::uint8_t> expected(248, 0);
    expected[40] = 3;
    expected[244] = 1;
    expected[184] = 'N';
    expected[246] = 0x02;
    expected[247] = 0x01;
    EXPECT_EQ(expected, image);
}

// Each season holds 6 modes of 12 records of 152 bytes (1824 bytes a mode). Example (3,5,11):
// (3×6+5)×1824 + 11×152 = 41952 + 1672 = 43624; (5,5,11) lies at 65512 and ends at 65664, the end
// of the table.
TEST(PastResults, RecordOfSeasonModeAndRankLiesAtItsByte) {
    struct Case { int season, mode, rank; };
    const Case cases[] = {{0, 0, 0}, {0, 2, 1}, {3, 5, 11}, {5, 5, 11}, {2, 1, 7}};
    const auto* base = reinterpret_cast<const std::uint8_t*>(gY);
    for (const Case& c : cases) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(&gY[c.season][c.mode][c.rank]);
        EXPECT_EQ((c.season * 6 + c.mode) * 1824 + c.rank * 152, record - base)
            << c.season << "," << c.mode << "," << c.rank;
    }
}

}  // namespace
