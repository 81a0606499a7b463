// The master data file: a file of our own writer loads into the tables and gD; every
// damage the loader checks for ends in its fatal message, never a crash; the timetable
// extension is appended only when its header qualifies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/master_data_writer.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "data/settings_record.h"
#include "scratch_folder.h"

namespace {

// Each test works in a scratch folder with detail logging on and the sample tables filled;
// TearDown frees the timetable extension block that a load keeps for AppendTimetableExtension.
class MasterDataTest : public ScratchFolderTest {
protected:
    ProcessStateGuard guard_;
    void SetUp() override {
        ScratchFolderTest::SetUp();
        gC.logLevel = 2;  // detail lines on, as the options file would set
        ParkLogLevel(2);
        FillSampleMasterData();
    }
    void TearDown() override {
        FreeTimetableExtensionBlock();
        ScratchFolderTest::TearDown();
    }
    static std::string ProgramLog() { return ReadText("Tk951MunX.log"); }
    static bool Logged(const std::string& text) { return ProgramLog().find(text) != std::string::npos; }
    // Copies n bytes so that a table can be compared byte for byte after it has been overwritten
    // and loaded again.
    static std::vector<unsigned char> Snapshot(const void* p, std::size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        return std::vector<unsigned char>(b, b + n);
    }
};

// An extension of 8500 records; record 0 is its header, so 8499 stops can be appended.
std::vector<StopRecord> DefaultExtension() { return MakeTimetableExtension(8500); }

// Every table, the map and gD are snapshotted after writing, then overwritten and reset, and each
// must come back byte for byte from the file rather than from what was left in memory.
TEST_F(MasterDataTest, FileOfOurWriterLoadsEveryTableAndTheInitialState) {
    stationTable[1199].number = 1199;  // beyond the checked range, still carried
    trainTable[999].trainNumber = 4321;
    areaTable[23].climateRegion = 5;
    climateTable[23].values[7199] = -12;
    ASSERT_EQ(0, WriteSampleMasterDataFile(DefaultExtension()));
    const auto stations = Snapshot(stationTable, sizeof(StationRecord) * kStationCapacity);
    const auto stops = Snapshot(timetable, sizeof(StopRecord) * kStopCapacity);
    const auto trains = Snapshot(trainTable, sizeof(TrainRecord) * kTrainCapacity);
    const auto climate = Snapshot(climateTable, sizeof(ClimateTable) * kClimateCapacity);
    const auto map = Snapshot(municipalityMap, sizeof municipalityMap);
    const auto state = Snapshot(&gD, sizeof gD);

    std::memset(stationTable, 0x5A, sizeof(StationRecord) * kStationCapacity);
    std::memset(timetable, 0x5A, sizeof(StopRecord) * kStopCapacity);
    std::memset(trainTable, 0, sizeof(TrainRecord) * kTrainCapacity);
    std::memset(climateTable, 0, sizeof(ClimateTable) * kClimateCapacity);
    std::memset(municipalityMap, 0, sizeof municipalityMap);
    InitGameState(&gD);

    ASSERT_EQ(0, LoadMasterData());
    EXPECT_EQ(stations, Snapshot(stationTable, stations.size()));
    EXPECT_EQ(stops, Snapshot(timetable, stops.size()));
    EXPECT_EQ(trains, Snapshot(trainTable, trains.size()));
    EXPECT_EQ(climate, Snapshot(climateTable, climate.size()));
    EXPECT_EQ(map, Snapshot(municipalityMap, map.size()));
    EXPECT_EQ(state, Snapshot(&gD, sizeof gD));
    // InitialStateFirstHalf points at bytes equal to the loaded gD.
    EXPECT_EQ(0, std::memcmp(InitialStateFirstHalf(), &gD, sizeof gD));
    // Loading gD from the file leaves the log level in gC at 2.
    EXPECT_EQ(2, gC.logLevel);
    EXPECT_TRUE(Logged("初期設定ファイル(261)の入力が正常終了しました : 244800"));
    EXPECT_TRUE(Logged("初期設定ファイル(256)の入力が正常終了しました : 31736"));
    EXPECT_TRUE(Logged("すべての初期設定ファイルの入力が終了しました。"));
}

TEST_F(MasterDataTest, ShortBlocksLeaveTheRestOfTheTableZero) {
    ASSERT_EQ(0, WriteSampleMasterDataFile(DefaultExtension()));
    MasterDataParts parts;
    MasterDataPartsFromTables(&parts);
    // Part 2 is block 263: five records giving the 190 bytes logged below makes each LineRecord 38
    // bytes.
    parts.length[2] = 5 * static_cast<int>(sizeof(LineRecord));  // lines 0..4 only
    std::vector<StopRecord> ext = DefaultExtension();
    parts.body[9] = ext.data();
    parts.length[9] = static_cast<int>(ext.size() * sizeof(StopRecord));
    ASSERT_EQ(0, WriteMasterDataFile("Tk951MunB.bin", &parts));
    // This value is set before the load and is zero after it, so the load clears the part of the
    // table that its short block does not cover.
    lineTable[100].number = 100;
    ASSERT_EQ(0, LoadMasterData());
    EXPECT_EQ(4, lineTable[4].number);
    EXPECT_EQ(0, lineTable[5].number);
    EXPECT_EQ(0, lineTable[100].number);
    EXPECT_TRUE(Logged("初期設定ファイル(263)の入力が正常終了しました : 190"));
}

struct PassCase {
    const char* name;
    std::function<void()> change;
};

// Values at the edges of each checked range still load: data versions 5000 and 5999, exactly 200
// numbered stations, row counts at capacity, and references to the last record of each table or to
// -1.
TEST_F(MasterDataTest, BoundaryFilesPass) {
    const PassCase cases[] = {
        {"version 5999", [] { gD.dataVersion = 5999; }},
        {"version 5000", [] { gD.dataVersion = 5000; }},
        {"exactly 200 stations", [] { for (int i = 201; i <= 250; ++i) stationTable[i].number = 0; }},
        {"stations past 800 are not counted",
         [] {
             for (int i = 201; i <= 250; ++i) stationTable[i].number = 0;
             // Station 5 numbered 7 is fatal below, while station 900 numbered 12 passes, so the
             // numbering check does not reach that far.
             stationTable[900].number = 12;
         }},
        // Each word a ride or a walk copies into the game state at the last record of
        // its table (train 999, segment 699, place 1199) and at "none" (-1).
        {"stops naming the last records",
         [] {
             timetable[1].trainRecord = kTrainCapacity - 1;
             timetable[1].segment = kSegmentCapacity - 1;
             timetable[1].nextStation = kStationCapacity - 1;
             timetable[2].furtherStation = kStationCapacity - 1;
             timetable[2].destination = -1;
             timetable[3].trainRecord = -1;
             timetable[3].segment = -1;
         }},
        {"a neighbour at the last place over the last segment",
         [] {
             stationTable[5].neighbours[0] = kStationCapacity - 1;
             stationTable[5].neighbourSegments[0] = kSegmentCapacity - 1;
         }},
        {"every row count at capacity",
         [] {
             // Every count at capacity is allowed; one past it is fatal in the cases below.
             gD.timetableCount = kStopCapacity;
             gD.fareRowCount = kFareRowCapacity;
             gD.shopCount = kShopCapacity;
             gD.operatingPeriodCount = kOperatingPeriodCapacity;
         }},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from freshly filled tables, so the changes made by earlier cases do not
        // pile up.
        FillSampleMasterData();
        c.change();
        ASSERT_EQ(0, WriteSampleMasterDataFile(DefaultExtension()));
        EXPECT_EQ(0, LoadMasterData());
    }
}

// One damaged file: a change of the tables before writing and/or of the written bytes.
struct FatalCase {
    const char* name;
    // The tables change runs before the bytes are built and the bytes change edits them
    // afterwards; either one may be null.
    std::function<void()> tables;
    std::function<void(std::vector<unsigned char>&)> bytes;
    const char* message;
};

// Word 0 of a block is its number and word 1 its stored length, as the cases below use them; an
// offset below zero stops the test through ASSERT_GE, which returns from this void helper.
void SetBlockWord(std::vector<unsigned char>& b, int block, int word, std::int32_t value) {
    const long at = FindBlockOffset(b, block);
    ASSERT_GE(at, 0);
    std::memcpy(b.data() + at + 4 * word, &value, sizeof value);
}

// Every case must make LoadMasterData return -1 and log its message. Faults in the file's
// structure name the block with a negative code (-1, or -3 for an extension above its buffer), and
// faults in table content name the block with a count or a record index, such as 271-(7) for stop
// 7.
TEST_F(MasterDataTest, EveryDamageIsFatalWithItsMessage) {
    const FatalCase cases[] = {
        {"wrong ID", nullptr, [](auto& b) { b[1] = 'X'; }, "必須ファイル：Tk951MunB.binが不正です(ID)。2"},
        {"one byte", nullptr, [](auto& b) { b.resize(1); }, "必須ファイル：Tk951MunB.binが不正です(ID)。1"},
        {"empty", nullptr, [](auto& b) { b.clear(); }, "必須ファイル：Tk951MunB.binが不正です(ID)。0"},
        {"wrong block number", nullptr, [](auto& b) { SetBlockWord(b, 263, 0, 264); },
         "必須ファイル：Tk951MunB.binが不正です　263-(-1)"},
        {"blocks out of order", nullptr,
         [](auto& b) {
             // Block 281 stamped as 282 breaks the expected sequence, so the loader stops at 281.
             SetBlockWord(b, 281, 0, 282);
         },
         "必須ファイル：Tk951MunB.binが不正です　281-(-1)"},
        {"stored length above 10240000", nullptr, [](auto& b) { SetBlockWord(b, 281, 1, 10240001); },
         "必須ファイル：Tk951MunB.binが不正です　281-(-1)"},
        {"stored length 0", nullptr, [](auto& b) { SetBlockWord(b, 266, 1, 0); },
         "必須ファイル：Tk951MunB.binが不正です　266-(-1)"},
        {"stored length negative", nullptr, [](auto& b) { SetBlockWord(b, 256, 1, -16); },
         "必須ファイル：Tk951MunB.binが不正です　256-(-1)"},
        {"raw extension above its buffer", nullptr, [](auto& b) { SetBlockWord(b, 272, 1, 920041); },
         "必須ファイル：Tk951MunB.binが不正です　272-(-3)"},
        {"file cut inside a block", nullptr,
         [](auto& b) { b.resize(static_cast<std::size_t>(FindBlockOffset(b, 289)) + 5000); },
         "必須ファイル：Tk951MunB.binが不正です　289-(-1)"},
        {"file cut before the game state", nullptr,
         [](auto& b) { b.resize(static_cast<std::size_t>(FindBlockOffset(b, 256))); },
         "必須ファイル：Tk951MunB.binが不正です　256-(-1)"},
        {"damaged last cipher block", nullptr,
         [](auto& b) {
             const long at = FindBlockOffset(b, 262);
             std::int32_t len;
             std::memcpy(&len, b.data() + at + 4, 4);
             // Block bodies start 16 bytes after the block's offset; flipping one bit three bytes
             // before the body's end damages its last cipher block, which the load reports as -1.
             b[static_cast<std::size_t>(at + 16 + len - 3)] ^= 0x40;
         },
         "必須ファイル：Tk951MunB.binが不正です　262-(-1)"},
        {"199 stations", [] { for (int i = 200; i <= 250; ++i) stationTable[i].number = 0; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　261-(199)"},
        {"station 5 numbered 7", [] { stationTable[5].number = 7; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　261-(-1)"},
        {"199 segments", [] { for (int i = 200; i <= 210; ++i) segmentTable[i].number = 0; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　262-(199)"},
        {"municipality 212 empty", [] { municipalityTable[212].number = 0; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　288-(-1,212)"},
        {"municipality 1 wrong", [] { municipalityTable[1].number = 2; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　288-(-1,1)"},
        {"version 6000", [] { gD.dataVersion = 6000; }, nullptr,
         "必須ファイル：Tk951MunB.binが不正です　Invalid Ver.(6000)"},
        {"version 4999", [] { gD.dataVersion = 4999; }, nullptr,
         "必須ファイル：Tk951MunB.binが不正です　Invalid Ver.(4999)"},
        {"fare rows over capacity", [] { gD.fareRowCount = kFareRowCapacity + 1; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　256-(460)"},
        {"timetable count over capacity", [] { gD.timetableCount = kStopCapacity + 1; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　256-(448)"},
        // One past the last record of the table a stop or a place names (train 1000,
        // segment 700, place 1200), or below "none".
        {"a stop naming train 1000", [] { timetable[7].trainRecord = kTrainCapacity; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　271-(7)"},
        {"a stop naming segment 700", [] { timetable[8].segment = kSegmentCapacity; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　271-(8)"},
        {"a stop naming place 1200", [] { timetable[9].nextStation = kStationCapacity; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　271-(9)"},
        {"a stop naming train -2", [] { timetable[10].trainRecord = -2; }, nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　271-(10)"},
        {"a neighbour at place 1200",
         [] {
             // Neighbour 0 is valid, so the fault found is neighbour 1 at place 1200, and the
             // message names station 6.
             stationTable[6].neighbours[0] = 7;
             stationTable[6].neighbourSegments[0] = 3;
             stationTable[6].neighbours[1] = kStationCapacity;
             stationTable[6].neighbourSegments[1] = 4;
         },
         nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　261-(6)"},
        {"a neighbour over segment 700",
         [] {
             stationTable[6].neighbours[0] = 7;
             stationTable[6].neighbourSegments[0] = kSegmentCapacity;
         },
         nullptr,
         "必須ファイル：Tk951MunB.binが壊れています　261-(6)"},
        {"operating periods over capacity", [] { gD.operatingPeriodCount = kOperatingPeriodCapacity + 1; },
         nullptr, "必須ファイル：Tk951MunB.binが壊れています　256-(29912)"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillSampleMasterData();
        if (c.tables) c.tables();
        // The changed tables are built into bytes in memory so that the bytes change can damage
        // them before they go to the file.
        std::vector<unsigned char> bytes = BuildMasterDataBytes(DefaultExtension());
        ASSERT_FALSE(bytes.empty());
        if (c.bytes) c.bytes(bytes);
        WriteFileBytes("Tk951MunB.bin", bytes);
        // Emptying the log keeps messages from earlier cases from satisfying Logged.
        WriteText("Tk951MunX.log", "");
        EXPECT_EQ(-1, LoadMasterData());
        EXPECT_TRUE(Logged(c.message)) << ProgramLog();
        EXPECT_EQ(-1, AppendTimetableExtension());  // nothing kept after a failure
    }
}

TEST_F(MasterDataTest, BlockLargerThanItsTableIsFatal) {
    // Forty bytes more than the whole lines table gives code -2 for block 263, unlike the -1 of a
    // short or damaged block.
    std::vector<unsigned char> big(sizeof(LineRecord) * kLineCapacity + 40, 0);
    MasterDataParts parts;
    MasterDataPartsFromTables(&parts);
    parts.body[2] = big.data();
    parts.length[2] = static_cast<int>(big.size());
    std::vector<StopRecord> ext = DefaultExtension();
    parts.body[9] = ext.data();
    parts.length[9] = static_cast<int>(ext.size() * sizeof(StopRecord));
    ASSERT_EQ(0, WriteMasterDataFile("Tk951MunB.bin", &parts));
    EXPECT_EQ(-1, LoadMasterData());
    EXPECT_TRUE(Logged("必須ファイル：Tk951MunB.binが不正です　263-(-2)"));
}

// Without the file the load fails at opening; with the file present but a null lines table it
// fails with the memory message.
TEST_F(MasterDataTest, MissingFileAndMissingTableAreFatal) {
    EXPECT_EQ(-1, LoadMasterData());
    EXPECT_TRUE(Logged("必須ファイル：Tk951MunB.binがオープンできません。"));

    ASSERT_EQ(0, WriteSampleMasterDataFile(DefaultExtension()));
    // The table pointer is set back right after the call, so later tests and TearDown see the real
    // table.
    LineRecord* lines = lineTable;
    lineTable = nullptr;
    EXPECT_EQ(-1, LoadMasterData());
    lineTable = lines;
    EXPECT_TRUE(Logged("必要なメモリが確保できません。(Tk951Mun-11)"));
}

// ---- The timetable extension ----

TEST_F(MasterDataTest, QualifyingExtensionIsAppendedAfterTheBaseTimetable) {
    const int base = gD.timetableCount;  // 41
    // Version 2 with 8500 records qualifies; the last argument numbers the stops' train IDs from
    // 700000, so record i gets 700000 + i.
    std::vector<StopRecord> ext = MakeTimetableExtension(8500, 2, 700000);
    ext[5].firstValidDate = 2161;
    ext[5].lastValidDate = 2400;
    ASSERT_EQ(0, WriteSampleMasterDataFile(ext));
    ASSERT_EQ(0, LoadMasterData());
    ASSERT_EQ(0, AppendTimetableExtension());

    // 8500 records less the header gives 8499 appended stops.
    EXPECT_EQ(base + 8499, gD.timetableCount);
    // Record 0 of the timetable is its header: after the append it holds 3 in trainClass and the
    // new total in farStation.
    EXPECT_EQ(3, timetable[0].trainClass);
    EXPECT_EQ(base + 8499, timetable[0].farStation);
    // A departure that only the extension has sits right after the base records.
    EXPECT_EQ(700001, timetable[base].trainId);
    EXPECT_EQ(7, timetable[base].station);
    EXPECT_EQ(700000 + 8499, timetable[base + 8498].trainId);
    // Nothing is written past the last appended stop.
    EXPECT_EQ(0, timetable[base + 8499].trainId);
    // Raised valid dates come down by a day's 1440, in the base and the appended part.
    EXPECT_EQ(721, timetable[1].firstValidDate);
    // Extension record 5 lands at base + 4 because the header is not copied: 2161 and 2400 less
    // 1440 give 721 and 960.
    EXPECT_EQ(721, timetable[base + 4].firstValidDate);
    EXPECT_EQ(960, timetable[base + 4].lastValidDate);
    EXPECT_TRUE(Logged("初期設定ファイル(272)の入力が正常終了しました : 8500"));

    // The block is used up.
    EXPECT_EQ(-1, AppendTimetableExtension());
    // The second call finds no block left and logs the skip with -2.
    EXPECT_TRUE(Logged("初期設定ファイル(222)の入力がスキップされました : -2"));
}

// Version 3, 8499 records and 12801 records are refused, while 8500 and 12800 pass elsewhere; a
// refusal returns 0, leaves the count and every timetable byte as they were, and still logs the
// block's normal end.
TEST_F(MasterDataTest, ExtensionWithABadHeaderIsRefused) {
    struct Case {
        int records;
        int version;
        const char* line;
    };
    const Case cases[] = {
        {8500, 3, "初期設定ファイル(272)の入力中にエラーが発生しました : 3-8500"},
        {8499, 2, "初期設定ファイル(272)の入力中にエラーが発生しました : 2-8499"},
        {12801, 2, "初期設定ファイル(272)の入力中にエラーが発生しました : 2-12801"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FillSampleMasterData();
        ASSERT_EQ(0, WriteSampleMasterDataFile(MakeTimetableExtension(c.records, c.version)));
        WriteText("Tk951MunX.log", "");
        ASSERT_EQ(0, LoadMasterData());
        const auto before = std::vector<unsigned char>(reinterpret_cast<unsigned char*>(timetable),
                                                       reinterpret_cast<unsigned char*>(timetable + kStopCapacity));
        const int count = gD.timetableCount;
        EXPECT_EQ(0, AppendTimetableExtension());
        EXPECT_EQ(count, gD.timetableCount);
        EXPECT_EQ(0, std::memcmp(before.data(), timetable, before.size()));
        EXPECT_TRUE(Logged(c.line));
        EXPECT_TRUE(Logged("初期設定ファイル(272)の入力が正常終了しました"));
    }
}

// An extension with a stop that names no record of its tables is left out whole, the
// base timetable as it was.
TEST_F(MasterDataTest, ExtensionWithAStopNamingNoRecordIsLeftOut) {
    std::vector<StopRecord> ext = MakeTimetableExtension(8500);
    // Segment 700 is one past the last segment, so this single stop refuses all 8500 records, and
    // the log names index 4321.
    ext[4321].segment = kSegmentCapacity;
    ASSERT_EQ(0, WriteSampleMasterDataFile(ext));
    WriteText("Tk951MunX.log", "");
    ASSERT_EQ(0, LoadMasterData());
    const int count = gD.timetableCount;
    EXPECT_EQ(0, AppendTimetableExtension());
    EXPECT_EQ(count, gD.timetableCount);
    EXPECT_TRUE(Logged("初期設定ファイル(272)の入力中にエラーが発生しました : 2-8500 (4321)")) << ProgramLog();
}

TEST_F(MasterDataTest, ExtensionHeaderClaimingMoreRecordsThanItHoldsAppendsOnlyThoseItHolds) {
    std::vector<StopRecord> ext = MakeTimetableExtension(8500);
    // The header claims 12800 records while the block holds 8500; only the 8499 stops actually
    // present are appended.
    ext[0].farStation = 12800;
    ASSERT_EQ(0, WriteSampleMasterDataFile(ext));
    ASSERT_EQ(0, LoadMasterData());
    const int base = gD.timetableCount;
    ASSERT_EQ(0, AppendTimetableExtension());
    EXPECT_EQ(base + 8499, gD.timetableCount);
}

TEST_F(MasterDataTest, AppendNeverWritesPastTheTimetable) {
    // The count is set before writing, so the loaded state starts 100 short of capacity; at most
    // 100 of the 8499 stops fit, and the count stops at kStopCapacity.
    gD.timetableCount = kStopCapacity - 100;
    ASSERT_EQ(0, WriteSampleMasterDataFile(MakeTimetableExtension(8500)));
    ASSERT_EQ(0, LoadMasterData());
    ASSERT_EQ(0, AppendTimetableExtension());
    EXPECT_EQ(kStopCapacity, gD.timetableCount);
}

}  // namespace
