// Allocation, release and the validity rule of the master tables.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/master_tables.h"

namespace {

// Each row pairs a table's file suffix with its byte size (record count times record size, e.g.
// 1200 stations of 204 bytes = 244800). The pointer is fetched through a function, so every call
// reads the table's current address.
struct TableCase {
    const char* suffix;
    const void* (*buffer)();
    std::size_t bytes;
};

// The captureless lambda reads the global pointer when it is called rather than when kTables is
// initialised, so rows stay correct after the tables are freed and allocated again.
#define TK_TABLE(suffix, table, bytes) {suffix, [] { return static_cast<const void*>(table); }, bytes}
const TableCase kTables[] = {
    TK_TABLE("-01", stationTable, 1200 * 204),
    TK_TABLE("-02", segmentTable, 700 * 44),
    TK_TABLE("-03A", timetable, 23000 * 40),
    TK_TABLE("-03B", timetableExtension, 23000 * 40),
    TK_TABLE("-05", trainTable, 1000 * 96),
    TK_TABLE("-06", fareTable, 140 * 12),
    TK_TABLE("-07", surchargeTable, 50 * 16),
    TK_TABLE("-08", specialChargeTable, 120 * 16),
    TK_TABLE("-09", sectionFareTable, 500 * 28),
    TK_TABLE("-10", bandFareTable, 500 * 12),
    TK_TABLE("-11", lineTable, 155 * 38),
    TK_TABLE("-12", shopTable, 250 * 76),
    TK_TABLE("-13", routeChallengeTable, 120 * 124),
    TK_TABLE("-14", areaTable, 24 * 56),
    TK_TABLE("-15", climateTable, 24 * 14400),
    TK_TABLE("-16", daylightTable, 24 * 960),
    TK_TABLE("-17", circuitTicketTable, 24 * 188),
    TK_TABLE("-18", operatingPeriodTable, 32 * 76),
    TK_TABLE("-19", municipalityTable, 220 * 124),
};
#undef TK_TABLE

// Byte-by-byte scan; an empty range (n == 0) counts as all zero.
bool AllZero(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        if (b[i] != 0) return false;
    }
    return true;
}

// No AllocMasterTables call comes first, so this passes only if the tables already exist when the
// tests start.
TEST(MasterTables, AreAllocatedZeroFilledBeforeMain) {
    EXPECT_EQ(nullptr, MissingMasterTable());
    for (const TableCase& t : kTables) {
        ASSERT_NE(nullptr, t.buffer()) << t.suffix;
        EXPECT_TRUE(AllZero(t.buffer(), t.bytes)) << t.suffix;
    }
    // municipalityMap is checked by sizeof, so it is an array object rather than a pointer.
    EXPECT_TRUE(AllZero(municipalityMap, sizeof municipalityMap));
    EXPECT_EQ(930000u, sizeof municipalityMap);
}

TEST(MasterTables, ReallocationGivesFreshZeroFilledBuffers) {
    // Every byte of every table is written, then the tables are freed and made again.
    for (const TableCase& t : kTables) std::memset(const_cast<void*>(t.buffer()), 0xA5, t.bytes);
    FreeMasterTables();
    AllocMasterTables();
    for (const TableCase& t : kTables) {
        ASSERT_NE(nullptr, t.buffer()) << t.suffix;
        EXPECT_TRUE(AllZero(t.buffer(), t.bytes)) << t.suffix;
    }
}

TEST(MasterTables, FreeingLeavesEveryPointerNullAndCanBeRepeated) {
    FreeMasterTables();
    for (const TableCase& t : kTables) EXPECT_EQ(nullptr, t.buffer()) << t.suffix;
    // A second free on already-null pointers must be harmless. With every table gone, the first
    // suffix in table order, "-01", is reported.
    FreeMasterTables();
    EXPECT_STREQ("-01", MissingMasterTable());
    AllocMasterTables();
    EXPECT_EQ(nullptr, MissingMasterTable());
}

TEST(MasterTables, MissingTableIsNamedByTheFirstGapInTableOrder) {
    struct Case {
        void (*drop)();
        const char* suffix;
    };
    const Case cases[] = {
        {[] { std::free(trainTable); trainTable = nullptr; }, "-05"},
        {[] { std::free(timetableExtension); timetableExtension = nullptr; }, "-03B"},
        {[] { std::free(municipalityTable); municipalityTable = nullptr; }, "-19"},
        {[] { std::free(lineTable); lineTable = nullptr; }, "-11"},
    };
    // Each case reallocates first, so the dropped table is the only gap when MissingMasterTable is
    // asked.
    for (const Case& c : cases) {
        AllocMasterTables();
        c.drop();
        EXPECT_STREQ(c.suffix, MissingMasterTable());
    }
    // A later gap does not hide an earlier one.
    AllocMasterTables();
    std::free(municipalityTable);
    municipalityTable = nullptr;
    std::free(segmentTable);
    segmentTable = nullptr;
    // Segments come before municipalities in table order, so "-02" wins over "-19".
    EXPECT_STREQ("-02", MissingMasterTable());
    // Restores the tables so later tests start with them allocated.
    AllocMasterTables();
}

TEST(MasterTables, RecordIsValidWhenItsNumberEqualsItsIndex) {
    // Fresh tables are zero-filled, so an untouched record's number is 0. That never equals an
    // index in 1..N, which is why municipality index 1 reads invalid.
    AllocMasterTables();
    stationTable[5].number = 5;
    stationTable[6].number = 7;
    stationTable[1199].number = 1199;
    segmentTable[210].number = 210;
    segmentTable[0].number = 0;
    municipalityTable[212].number = 212;
    municipalityTable[3].number = 4;

    struct Case {
        bool (*valid)(int);
        int index;
        bool expected;
    };
    // Index 0 is invalid even though its number 0 matches it. The upper bounds are the table
    // sizes: 1200 stations, 700 segments, 220 municipalities.
    const Case cases[] = {
        {IsValidStation, 5, true},       {IsValidStation, 6, false},  // number 7 at index 6
        {IsValidStation, 7, false},      {IsValidStation, 1199, true},
        {IsValidStation, 0, false},      {IsValidStation, -1, false},
        {IsValidStation, 1200, false},   {IsValidSegment, 210, true},
        {IsValidSegment, 0, false},      {IsValidSegment, 700, false},
        {IsValidMunicipality, 212, true}, {IsValidMunicipality, 3, false},
        {IsValidMunicipality, 220, false}, {IsValidMunicipality, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.valid(c.index)) << c.index;

    // With the tables freed, each check must return false instead of reading a null table.
    FreeMasterTables();
    EXPECT_FALSE(IsValidStation(5));
    EXPECT_FALSE(IsValidSegment(210));
    EXPECT_FALSE(IsValidMunicipality(212));
    AllocMasterTables();
}

TEST(MasterTables, StoredImageOfAStopRecordMatchesItsWords) {
    // The timetable is read from the data file as raw words; the named fields
    // must sit on the words the timetable rules use.
    std::int16_t words[20];
    // Word i holds 100 + i, so each expected value names the word a field sits on; e.g.
    // destination = 115 is word 15.
    for (int i = 0; i < 20; ++i) words[i] = static_cast<std::int16_t>(100 + i);
    StopRecord stop;
    std::memcpy(&stop, words, sizeof stop);
    EXPECT_EQ(100, stop.station);
    EXPECT_EQ(102, stop.trainNumber);
    EXPECT_EQ(103, stop.trainClass);
    EXPECT_EQ(104, stop.trainRecord);
    EXPECT_EQ(107, stop.farStation);
    // trainId spans words 8 and 9 as one 32-bit value with the low word first: 108 + 109 × 65536.
    EXPECT_EQ(108 + (109 << 16), stop.trainId);
    EXPECT_EQ(110, stop.arrivalMinute);
    EXPECT_EQ(111, stop.departureMinute);
    EXPECT_EQ(112, stop.segment);
    EXPECT_EQ(115, stop.destination);
    EXPECT_EQ(117, stop.firstValidDate);
    EXPECT_EQ(118, stop.lastValidDate);
}

}  // namespace
