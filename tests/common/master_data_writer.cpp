/*
 * Fills the process-wide master tables and gD with sample data, turns them and a given timetable
 * extension into a block file image through the program's own builders, and writes or inspects
 * such images. FillSampleMasterData must run before BuildMasterDataBytes or
 * WriteSampleMasterDataFile, since those take every other block from the tables in memory via
 * MasterDataPartsFromTables. FindBlockOffset walks a finished image header by header.
 * ProcessStateGuard copies gD, gC, GoalType and the initial-state copy at construction and writes
 * them back in its destructor.
 */
#include "common/master_data_writer.h"

#include <cstdio>
#include <cstring>

#include "data/block_file.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/master_data.h"
#include "data/settings_record.h"

namespace {

template <typename T>
void Clear(T* table, int capacity) {
    // Tables not yet allocated are skipped; capacity counts rows, so the byte count is sizeof(T)
    // times it.
    if (table != nullptr) std::memset(table, 0, sizeof(T) * static_cast<std::size_t>(capacity));
}

}  // namespace

void FillSampleMasterData(int stops) {
    Clear(stationTable, kStationCapacity);
    Clear(segmentTable, kSegmentCapacity);
    Clear(timetable, kStopCapacity);
    Clear(trainTable, kTrainCapacity);
    Clear(fareTable, kFareRowCapacity);
    Clear(surchargeTable, kSurchargeRowCapacity);
    Clear(specialChargeTable, kSpecialChargeRowCapacity);
    Clear(sectionFareTable, kSectionFareRowCapacity);
    Clear(bandFareTable, kBandFareRowCapacity);
    Clear(lineTable, kLineCapacity);
    Clear(shopTable, kShopCapacity);
    Clear(routeChallengeTable, kRouteChallengeCapacity);
    Clear(areaTable, kAreaCapacity);
    Clear(climateTable, kClimateCapacity);
    Clear(daylightTable, kDaylightCapacity);
    Clear(circuitTicketTable, kCircuitTicketCapacity);
    Clear(operatingPeriodTable, kOperatingPeriodCapacity);
    Clear(municipalityTable, kMunicipalityCapacity);
    std::memset(municipalityMap, 0, sizeof municipalityMap);

    // Indices start at 1, leaving row 0 zero. The municipality is 1 + i % 212, so station 211 gets
    // 212 and station 212 gets 1, keeping every value in 1..212.
    for (int i = 1; i <= 250; ++i) {
        stationTable[i].number = static_cast<std::int16_t>(i);
        std::snprintf(stationTable[i].name, sizeof stationTable[i].name, "駅%d", i);
        stationTable[i].municipality = static_cast<std::int16_t>(1 + i % 212);
    }
    // Segment i joins station i to i + 1 with length 10 * i, so segment 210 ends at station 211,
    // inside the 250 stations.
    for (int i = 1; i <= 210; ++i) {
        segmentTable[i].number = static_cast<std::int16_t>(i);
        segmentTable[i].fromStation = static_cast<std::int16_t>(i);
        segmentTable[i].toStation = static_cast<std::int16_t>(i + 1);
        segmentTable[i].length = 10 * i;
    }
    for (int i = 1; i <= 212; ++i) {
        municipalityTable[i].number = static_cast<std::int16_t>(i);
        std::snprintf(municipalityTable[i].name, sizeof municipalityTable[i].name, "町%d", i);
    }
    for (int i = 1; i <= 5; ++i) lineTable[i].number = static_cast<std::int16_t>(i);
    // Record 0 is the header: trainClass holds the version and farStation the record count with
    // the header, stops + 1, the same value gD.timetableCount gets below.
    timetable[0].trainClass = 2;
    timetable[0].farStation = static_cast<std::int16_t>(stops + 1);
    for (int i = 1; i <= stops; ++i) {
        // Stations cycle as 1 + i % 250, so stop 250 is at station 1; only stop 1 gets a nonzero
        // firstValidDate.
        timetable[i].station = static_cast<std::int16_t>(1 + i % 250);
        timetable[i].trainId = 1000 + i;
        timetable[i].departureMinute = static_cast<std::int16_t>(300 + i);
        timetable[i].firstValidDate = static_cast<std::int16_t>(i == 1 ? 2161 : 0);
    }
    for (int i = 0; i < 3; ++i) fareTable[i] = FareRow{10 * (i + 1), 100 * (i + 1), 1 + i};
    operatingPeriodTable[0].dayParity = -1;
    operatingPeriodTable[1].startMonth = 7;
    // Every seventh map byte from 0 to 6993 gets a municipality in 1..212; the rest stay zero from
    // the memset above.
    for (int i = 0; i < 1000; ++i) municipalityMap[i * 7] = static_cast<std::uint8_t>(1 + i % 212);

    // gD is reset after the tables are filled, so the counts and station set below are what
    // remain.
    InitGameState(&gD);
    gD.dataVersion = 5071;
    gD.timetableCount = stops + 1;
    gD.fareRowCount = 3;
    gD.lineCount = 5;
    gD.operatingPeriodCount = 2;
    gD.currentStation = 57;
}

std::vector<StopRecord> MakeTimetableExtension(int count, int version, int firstTrainId) {
    // A count of 0 or less still gives one record, the header, whose farStation keeps that count.
    // For example, count 3 gives the header plus stops with trainIds firstTrainId + 1 and + 2.
    std::vector<StopRecord> records(static_cast<std::size_t>(count > 0 ? count : 1));
    records[0].trainClass = static_cast<std::int16_t>(version);
    records[0].farStation = static_cast<std::int16_t>(count);
    for (std::size_t i = 1; i < records.size(); ++i) {
        records[i].station = 7;
        records[i].trainId = firstTrainId + static_cast<int>(i);
        // Departure minutes wrap at 1440, the minutes of a day.
        records[i].departureMinute = static_cast<std::int16_t>(i % 1440);
    }
    return records;
}

std::vector<unsigned char> BuildMasterDataBytes(const std::vector<StopRecord>& extension) {
    MasterDataParts parts;
    MasterDataPartsFromTables(&parts);
    static StopRecord placeholder[1] = {};
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        // Only the extension block's body and length are replaced; every other block keeps what
        // MasterDataPartsFromTables took from the tables.
        if (MasterDataBlocks()[i].blockNumber != kExtensionBlockNumber) continue;
        // An empty extension is still a block: one zero record (refused when appended).
        parts.body[i] = extension.empty() ? placeholder : extension.data();
        parts.length[i] = static_cast<int>((extension.empty() ? 1 : extension.size()) * sizeof(StopRecord));
    }
    BlockFileImage image;
    std::vector<unsigned char> bytes;
    // A nonzero result leaves bytes empty, which callers treat as a failed build; the image is
    // freed either way.
    if (BuildMasterDataImage(&parts, &image) == 0) bytes.assign(image.bytes, image.bytes + image.size);
    BlockImageFree(&image);
    return bytes;
}

int WriteSampleMasterDataFile(const std::vector<StopRecord>& extension) {
    std::vector<unsigned char> bytes = BuildMasterDataBytes(extension);
    // An empty image means the build failed, so no file is written.
    if (bytes.empty()) return -1;
    char name[64];
    std::snprintf(name, sizeof name, "%sB.bin", productCodeCopy);
    // The write itself is not checked: 0 only says the image was built.
    WriteFileBytes(name, bytes);
    return 0;
}

long FindBlockOffset(const std::vector<unsigned char>& image, int blockNumber) {
    // The walk starts after the 2-byte file ID at the head of the image.
    std::size_t at = 2;
    while (at + sizeof(BlockHeader) <= image.size()) {
        BlockHeader header;
        // The header is copied out with memcpy because its offset in the byte vector need not be
        // aligned for BlockHeader.
        std::memcpy(&header, image.data() + at, sizeof header);
        if (header.blockNumber == blockNumber) return static_cast<long>(at);
        // A negative length would move the walk backwards or wrap it, so the search stops as not
        // found.
        if (header.length < 0) return -1;
        // The next header follows this header and its body. A header that would run past the end
        // of the image ends the loop with -1.
        at += sizeof header + static_cast<std::size_t>(header.length);
    }
    return -1;
}

void WriteFileBytes(const char* name, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) return;
    // Empty bytes still create the file or truncate it to zero length.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The snapshots are raw byte copies of gD and gC. The initial-state copy is kept only when its
// buffer exists.
ProcessStateGuard::ProcessStateGuard() : goalType_(GoalType) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(&gD);
    state_.assign(s, s + sizeof gD);
    const unsigned char* c = reinterpret_cast<const unsigned char*>(&gC);
    settings_.assign(c, c + sizeof gC);
    if (InitialStateCopy != nullptr) copy_.assign(InitialStateCopy, InitialStateCopy + kInitialStateCopySize);
}

ProcessStateGuard::~ProcessStateGuard() {
    std::memcpy(&gD, state_.data(), state_.size());
    std::memcpy(&gC, settings_.data(), settings_.size());
    // copy_ stays empty when the buffer was absent at construction, and then nothing is written
    // back.
    if (InitialStateCopy != nullptr && !copy_.empty()) std::memcpy(InitialStateCopy, copy_.data(), copy_.size());
    GoalType = goalType_;
    // The master tables are not copied back. Instead AllocMasterTables is called, municipalityMap
    // is zeroed and the extension block is freed, and that is what the next test sees.
    AllocMasterTables();
    std::memset(municipalityMap, 0, sizeof municipalityMap);
    FreeTimetableExtensionBlock();
}
