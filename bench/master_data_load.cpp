// Loading a master data file filled to every table's capacity (1200 stations, 700
// segments, 23000 stops, 1000 trains, the full municipality map, a 12800-record
// extension ...), beside the raw AES-128-ECB decryption of the same stored bodies.
// Goal: the whole load within 3x the raw decryption time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "data/block_file.h"
#include "data/game_state.h"
#include "data/key_table.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "data/settings_record.h"

namespace {

// The bytes of the built file image. Once non-empty, they also show that the preparation has run.
std::vector<unsigned char> fileBytes;

void FillRandom(void* p, std::size_t n, std::mt19937& rng) {
    unsigned char* b = static_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(rng());
}

// mkdtemp replaces the XXXXXX in place, so this writable array holds the real folder name
// afterwards, for the removal at exit.
char scratchFolder[] = "/tmp/tk_bench_masterdata_XXXXXX";

void RemoveScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

// Writes the full file once into a scratch folder (removed at exit) and keeps its bytes.
void PrepareFile() {
    // Both benchmarks call this, and only the first call builds the file.
    if (!fileBytes.empty()) return;
    // Without the folder, or the change into it, there is nothing to measure, so the run stops.
    // The file is later written by a relative name into this folder.
    if (mkdtemp(scratchFolder) == nullptr || chdir(scratchFolder) != 0) std::abort();
    std::atexit(RemoveScratchFolder);
    gC.logLevel = 0;
    std::mt19937 rng(5071);
    // Every table is filled with random bytes over its whole capacity, so the file carries full
    // tables.
    FillRandom(stationTable, sizeof(StationRecord) * kStationCapacity, rng);
    FillRandom(segmentTable, sizeof(SegmentRecord) * kSegmentCapacity, rng);
    FillRandom(lineTable, sizeof(LineRecord) * kLineCapacity, rng);
    FillRandom(shopTable, sizeof(ShopRecord) * kShopCapacity, rng);
    FillRandom(routeChallengeTable, sizeof(RouteChallenge) * kRouteChallengeCapacity, rng);
    FillRandom(areaTable, sizeof(AreaRecord) * kAreaCapacity, rng);
    FillRandom(climateTable, sizeof(ClimateTable) * kClimateCapacity, rng);
    FillRandom(daylightTable, sizeof(DaylightTable) * kDaylightCapacity, rng);
    FillRandom(timetable, sizeof(StopRecord) * kStopCapacity, rng);
    FillRandom(trainTable, sizeof(TrainRecord) * kTrainCapacity, rng);
    FillRandom(fareTable, sizeof(FareRow) * kFareRowCapacity, rng);
    FillRandom(surchargeTable, sizeof(SurchargeRow) * kSurchargeRowCapacity, rng);
    FillRandom(specialChargeTable, sizeof(SpecialChargeRow) * kSpecialChargeRowCapacity, rng);
    FillRandom(sectionFareTable, sizeof(SectionFareRow) * kSectionFareRowCapacity, rng);
    FillRandom(bandFareTable, sizeof(BandFareRow) * kBandFareRowCapacity, rng);
    FillRandom(circuitTicketTable, sizeof(CircuitTicketDef) * kCircuitTicketCapacity, rng);
    FillRandom(operatingPeriodTable, sizeof(OperatingPeriod) * kOperatingPeriodCapacity, rng);
    FillRandom(municipalityTable, sizeof(MunicipalityRecord) * kMunicipalityCapacity, rng);
    FillRandom(municipalityMap, sizeof municipalityMap, rng);
    // Each record's number field is then set to its own index, over the random bytes.
    for (int i = 0; i < kStationCapacity; ++i) stationTable[i].number = static_cast<std::int16_t>(i);
    for (int i = 0; i < kSegmentCapacity; ++i) segmentTable[i].number = static_cast<std::int16_t>(i);
    for (int i = 0; i < kMunicipalityCapacity; ++i) municipalityTable[i].number = static_cast<std::int16_t>(i);

    // Every row count is set to its table's capacity, matching the full fill above.
    InitGameState(&gD);
    gD.dataVersion = 5071;
    gD.timetableCount = kStopCapacity;
    gD.fareRowCount = kFareRowCapacity;
    gD.surchargeRowCount = kSurchargeRowCapacity;
    gD.specialChargeRowCount = kSpecialChargeRowCapacity;
    gD.sectionFareRowCount = kSectionFareRowCapacity;
    gD.bandFareRowCount = kBandFareRowCapacity;
    gD.shopCount = kShopCapacity;
    gD.lineCount = kLineCapacity;
    gD.circuitTicketCount = kCircuitTicketCapacity;
    gD.operatingPeriodCount = kOperatingPeriodCapacity;

    // Record 0 of the extension carries kExtensionVersion in trainClass and the record count,
    // kExtensionMaxRecords, in farStation.
    std::vector<StopRecord> extension(kExtensionMaxRecords);
    FillRandom(extension.data(), extension.size() * sizeof(StopRecord), rng);
    extension[0].trainClass = kExtensionVersion;
    extension[0].farStation = kExtensionMaxRecords;

    MasterDataParts parts;
    MasterDataPartsFromTables(&parts);
    // Part 9 is replaced by the extension. Its length is in bytes: kExtensionMaxRecords times
    // sizeof(StopRecord).
    parts.body[9] = extension.data();
    parts.length[9] = static_cast<int>(extension.size() * sizeof(StopRecord));
    if (WriteMasterDataFile("Tk951MunB.bin", &parts) != 0) std::abort();
    // The same parts are also built into an in-memory image. Its bytes are copied out before the
    // image is freed, and they give the byte count and the raw AES input.
    BlockFileImage image;
    if (BuildMasterDataImage(&parts, &image) != 0) std::abort();
    fileBytes.assign(image.bytes, image.bytes + image.size);
    BlockImageFree(&image);
}

void BM_LoadMasterData(benchmark::State& state) {
    PrepareFile();
    for (auto _ : state) {
        if (LoadMasterData() != 0) {
            state.SkipWithError("load failed");
            break;
        }
        // The extension block is freed after each load, before the next one.
        FreeTimetableExtensionBlock();
    }
    // Both benchmarks count the file size per iteration, so their throughputs compare directly
    // against the 3x goal.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fileBytes.size()));
}

// The AES step alone over every stored body of the same file.
void BM_RawAesDecrypt(benchmark::State& state) {
    PrepareFile();
    KeySet keys = {};
    GetKeySet(kKeyUseMasterTables, &keys);
    for (auto _ : state) {
        // The walk skips the file's first two bytes, then reads header and body in turn until no
        // whole header remains or the end block is met.
        std::size_t at = 2;
        while (at + sizeof(BlockHeader) <= fileBytes.size()) {
            BlockHeader header;
            // The header is copied out with memcpy because the offset need not be aligned for
            // BlockHeader.
            std::memcpy(&header, fileBytes.data() + at, sizeof header);
            if (header.blockNumber == kEndBlockNumber) break;
            int plainLength = 0;
            // Each call's buffer is released with std::free before the next block.
            unsigned char* plain =
                DecryptAes128Ecb(keys.aes, fileBytes.data() + at + sizeof header, header.length, &plainLength);
            benchmark::DoNotOptimize(plain);
            std::free(plain);
            // A header of length 4096 moves at on by sizeof(BlockHeader) + 4096, to the next
            // header.
            at += sizeof header + static_cast<std::size_t>(header.length);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fileBytes.size()));
}

BENCHMARK(BM_LoadMasterData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAesDecrypt)->Unit(benchmark::kMillisecond);

}  // namespace
