// The master data file and the timetable extension.
#include "data/master_data.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/host_path.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/master_tables.h"
#include "data/settings_record.h"
#include "kit/kit_file.h"
#include "kit/kit_mutex.h"
#include "kit/kit_window.h"

namespace {

// The order here is file order, and BlockDestination and the k...Index constants depend on it.
// Each capacity is its table's record count times the record size; the extension's is a named byte
// count.
constexpr MasterDataBlock kBlocks[kMasterDataBlockCount] = {
    {261, kKeyUseMasterTables, kStationCapacity * static_cast<int>(sizeof(StationRecord))},
    {262, kKeyUseMasterTables, kSegmentCapacity * static_cast<int>(sizeof(SegmentRecord))},
    {263, kKeyUseMasterTables, kLineCapacity * static_cast<int>(sizeof(LineRecord))},
    {264, kKeyUseMasterTables, kShopCapacity * static_cast<int>(sizeof(ShopRecord))},
    {265, kKeyUseMasterTables, kRouteChallengeCapacity * static_cast<int>(sizeof(RouteChallenge))},
    {266, kKeyUseMasterTables, kAreaCapacity * static_cast<int>(sizeof(AreaRecord))},
    {267, kKeyUseMasterTables, kClimateCapacity * static_cast<int>(sizeof(ClimateTable))},
    {268, kKeyUseMasterTables, kDaylightCapacity * static_cast<int>(sizeof(DaylightTable))},
    {271, kKeyUseMasterTimetable, kStopCapacity * static_cast<int>(sizeof(StopRecord))},
    {kExtensionBlockNumber, kKeyUseTimetableExtension, kExtensionRawCapacity},
    {273, kKeyUseMasterTimetable, kTrainCapacity * static_cast<int>(sizeof(TrainRecord))},
    {281, kKeyUseMasterFares, kFareRowCapacity * static_cast<int>(sizeof(FareRow))},
    {282, kKeyUseMasterFares, kSurchargeRowCapacity * static_cast<int>(sizeof(SurchargeRow))},
    {283, kKeyUseMasterFares, kSpecialChargeRowCapacity * static_cast<int>(sizeof(SpecialChargeRow))},
    {284, kKeyUseMasterFares, kSectionFareRowCapacity * static_cast<int>(sizeof(SectionFareRow))},
    {285, kKeyUseMasterFares, kBandFareRowCapacity * static_cast<int>(sizeof(BandFareRow))},
    {286, kKeyUseMasterFares, kCircuitTicketCapacity * static_cast<int>(sizeof(CircuitTicketDef))},
    {287, kKeyUseMasterFares, kOperatingPeriodCapacity * static_cast<int>(sizeof(OperatingPeriod))},
    {288, kKeyUseMasterFares, kMunicipalityCapacity * static_cast<int>(sizeof(MunicipalityRecord))},
    {289, kKeyUseMasterFares, kMunicipalityMapWidth * kMunicipalityMapHeight},
    {256, kKeyUseMasterGameState, kGameStateSize},
};
// These pin the byte size of every block but the extension, so a change to a record layout or a
// capacity stops the build instead of changing the file format.
static_assert(kBlocks[0].capacity == 244800 && kBlocks[1].capacity == 30800);
static_assert(kBlocks[2].capacity == 5890 && kBlocks[3].capacity == 19000);
static_assert(kBlocks[4].capacity == 14880 && kBlocks[5].capacity == 1344);
static_assert(kBlocks[6].capacity == 345600 && kBlocks[7].capacity == 23040);
static_assert(kBlocks[8].capacity == 920000 && kBlocks[10].capacity == 96000);
static_assert(kBlocks[11].capacity == 1680 && kBlocks[12].capacity == 800);
static_assert(kBlocks[13].capacity == 1920 && kBlocks[14].capacity == 14000);
static_assert(kBlocks[15].capacity == 6000 && kBlocks[16].capacity == 4512);
static_assert(kBlocks[17].capacity == 2432 && kBlocks[18].capacity == 27280);
static_assert(kBlocks[19].capacity == 930000 && kBlocks[20].capacity == 31736);

// These are positions in kBlocks and must match both that order and the cases of BlockDestination.
constexpr int kExtensionIndex = 9;
constexpr int kStationBlockIndex = 0;
constexpr int kSegmentBlockIndex = 1;
constexpr int kTimetableBlockIndex = 8;
constexpr int kMunicipalityBlockIndex = 18;
constexpr int kGameStateBlockIndex = 20;

// The load checks records 1 to these bounds; fewer than kMinValidRecords numbered records marks
// the file as damaged.
constexpr int kStationCheckLast = 800;
constexpr int kSegmentCheckLast = 210;
constexpr int kMunicipalityCheckLast = 212;
constexpr int kMinValidRecords = 200;

// The kept extension block (stored bytes) and its stored length.
unsigned char* extensionRaw = nullptr;
// This is set from ReadDataBlock's result for block 272. Zero means nothing is kept.
int extensionRawLength = 0;

// The destination of a block (the extension's is its raw buffer).
void* BlockDestination(int index) {
    // Case 9 returns whatever extensionRaw holds at the time of the call, which is why
    // ReadMasterDataBlock allocates that buffer before asking here.
    switch (index) {
        case 0: return stationTable;
        case 1: return segmentTable;
        case 2: return lineTable;
        case 3: return shopTable;
        case 4: return routeChallengeTable;
        case 5: return areaTable;
        case 6: return climateTable;
        case 7: return daylightTable;
        case 8: return timetable;
        case 9: return extensionRaw;
        case 10: return trainTable;
        case 11: return fareTable;
        case 12: return surchargeTable;
        case 13: return specialChargeTable;
        case 14: return sectionFareTable;
        case 15: return bandFareTable;
        case 16: return circuitTicketTable;
        case 17: return operatingPeriodTable;
        case 18: return municipalityTable;
        case 19: return municipalityMap;
        case 20: return &gD;
        default: return nullptr;
    }
}

// The fatal path: logged, shown in an error box titled with the window caption.
int Fatal(const char* text) {
    // The line is logged before the box is shown. LoadMasterData's ID check alone reverses this
    // order.
    LogMessage(text);
    KitShowErrorBox(windowCaption, text);
    return -1;
}

// The kept extension is freed and the file closed, so a failed load leaves neither behind; the
// result is Fatal's -1.
int FatalClosing(const char* text) {
    FreeTimetableExtensionBlock();
    if (masterDataFile != nullptr) {
        std::fclose(masterDataFile);
        masterDataFile = nullptr;
    }
    return Fatal(text);
}

// Records 1..last of a numbered table: 0 or less are skipped (when skipEmpty), a
// record whose number differs from its index gives -1; else the count of numbered
// records. *reached gets the index where the walk stopped.
template <typename Record>
int CountNumbered(const Record* table, int last, bool skipEmpty, int* reached) {
    // Example: with last 800 and skipEmpty, records 1 to 250 numbered by index and the rest zero
    // give 250. Record 5 holding 6 gives -1, which is also below the 200 threshold. *reached is
    // left untouched when last is below 1.
    int count = 0;
    for (int i = 1; i <= last; ++i) {
        *reached = i;
        if (skipEmpty && table[i].number <= 0) continue;
        if (table[i].number != i) return -1;
        ++count;
    }
    return count;
}

constexpr bool Within(int v, int lo, int hi) { return v >= lo && v <= hi; }

// The words of a stop that a ride copies into the game state (the train record, the
// segment, the stations) name a record of their tables, or none (-1).
bool StopNamesItsRecords(const StopRecord& r) {
    // Each word may be -1 (none) or an index from 0 to its table's capacity minus 1, inclusive.
    const int lastPlace = kStationCapacity - 1;
    return Within(r.trainRecord, -1, kTrainCapacity - 1) && Within(r.segment, -1, kSegmentCapacity - 1) &&
           Within(r.station, -1, lastPlace) && Within(r.nextStation, -1, lastPlace) &&
           Within(r.furtherStation, -1, lastPlace) && Within(r.destination, -1, lastPlace);
}

// The first of records first..last-1 whose words name no record of their tables, -1
// when every one does.
int FirstStrayStop(const StopRecord* stops, int first, int last) {
    for (int i = first; i < last; ++i)
        if (!StopNamesItsRecords(stops[i])) return i;
    return -1;
}

// The first valid place whose neighbour list (up to the first entry below 1) names a
// place or a segment beyond its table, which a walk would copy into the game state; -1
// when none does.
int FirstStrayNeighbour() {
    // A place is checked only when its own number equals its index. A neighbour place must be
    // below kStationCapacity, while a neighbour segment may be 0.
    for (int p = 1; p < kStationCapacity; ++p) {
        const StationRecord& st = stationTable[p];
        if (st.number != p) continue;
        for (int k = 0; k < 10 && st.neighbours[k] >= 1; ++k)
            if (st.neighbours[k] >= kStationCapacity || !Within(st.neighbourSegments[k], 0, kSegmentCapacity - 1))
                return p;
    }
    return -1;
}

void LogBlockDone(int blockNumber, int length) {
    char line[128];
    std::snprintf(line, sizeof line, "初期設定ファイル(%d)の入力が正常終了しました : %d", blockNumber, length);
    LogDetail(line);
}

}  // namespace

const MasterDataBlock* MasterDataBlocks() { return kBlocks; }

void FreeTimetableExtensionBlock() {
    std::free(extensionRaw);
    extensionRaw = nullptr;
    extensionRawLength = 0;
}

// For the extension, any kept buffer is freed and replaced by a zeroed one of full capacity. A
// failed calloc leaves the destination null, which takes the fatal path with result -1.
int ReadMasterDataBlock(int index) {
    if (index < 0 || index >= kMasterDataBlockCount) return -1;
    char line[256];
    const MasterDataBlock& block = kBlocks[index];
    const bool raw = index == kExtensionIndex;
    if (raw) {
        FreeTimetableExtensionBlock();
        extensionRaw = static_cast<unsigned char*>(std::calloc(kExtensionRawCapacity, 1));
    }
    void* destination = BlockDestination(index);
    int result = -1;
    // The game state image is read over gD without being cleared, so bytes past a short block keep
    // their earlier values.
    if (destination != nullptr) {
        // A block shorter than its table leaves the rest of the table zero.
        if (index != kGameStateBlockIndex) std::memset(destination, 0, block.capacity);
        KeySet keys = {};
        // The return value is not checked, because every keyUse in kBlocks is a valid use.
        GetKeySet(block.keyUse, &keys);
        // The extension passes 1, because it is kept as stored for AppendTimetableExtension. Key
        // texts go in inner, AES, outer order.
        result = ReadDataBlock(raw ? 1 : 0, keys.innerXor, keys.aes, keys.outerXor, block.blockNumber,
                               destination, block.capacity);
    }
    if (result < 0) {
        std::snprintf(line, sizeof line, "必須ファイル：%sB.binが不正です　%d-(%d)", productCodeCopy,
                      block.blockNumber, result);
        return FatalClosing(line);
    }
    // Only the extension keeps its length; it is what AppendTimetableExtension deciphers.
    if (raw) extensionRawLength = result;

    if (index == kStationBlockIndex || index == kSegmentBlockIndex) {
        int reached = 0;
        const int count = index == kStationBlockIndex
                              ? CountNumbered(stationTable, kStationCheckLast, true, &reached)
                              : CountNumbered(segmentTable, kSegmentCheckLast, true, &reached);
        // A -1 from CountNumbered also falls below the threshold, so both a misnumbered record and
        // too few records fail.
        if (count < kMinValidRecords) {
            std::snprintf(line, sizeof line, "必須ファイル：%sB.binが壊れています　%d-(%d)", productCodeCopy,
                          block.blockNumber, count);
            return FatalClosing(line);
        }
    }
    if (index == kMunicipalityBlockIndex) {
        int reached = 0;
        // Without skipping, every record 1 to 212 must carry its index, so the count is 212 or -1.
        // The check therefore demands all of them, and reached reports where a mismatch stopped
        // the walk.
        const int count = CountNumbered(municipalityTable, kMunicipalityCheckLast, false, &reached);
        if (count < kMinValidRecords) {
            std::snprintf(line, sizeof line, "必須ファイル：%sB.binが壊れています　288-(%d,%d)", productCodeCopy,
                          count, reached);
            return FatalClosing(line);
        }
    }
    if (index == kGameStateBlockIndex) {
        // The parked log level is put back into gC before the image is copied, because the read
        // has just replaced gD.
        gC.logLevel = static_cast<std::int16_t>(ParkedLogLevel());
        CopyGameStateToFirstHalf();
        // Only data versions 5000 to 5999 are accepted.
        if (gD.dataVersion < 5000 || gD.dataVersion > 5999) {
            std::snprintf(line, sizeof line, "必須ファイル：%sB.binが不正です　Invalid Ver.(%d)", productCodeCopy,
                          gD.dataVersion);
            return FatalClosing(line);
        }
        // The row counts and the journey words of the initial image index the
        // tables: an image that does not fit them is a damaged file.
        int badOffset = 0;
        if (ValidateGameState(gD, &badOffset) != 0) {
            std::snprintf(line, sizeof line, "必須ファイル：%sB.binが壊れています　256-(%d)", productCodeCopy,
                          badOffset);
            return FatalClosing(line);
        }
    }
    LogBlockDone(block.blockNumber, result);
    return 0;
}

int LoadMasterData() {
    char line[256];
    // A table that could not be allocated is reported before the file is opened.
    if (const char* missing = MissingMasterTable()) {
        std::snprintf(line, sizeof line, "必要なメモリが確保できません。(%s%s)", productCode, missing);
        return Fatal(line);
    }

    char name[64];
    char path[512];
    std::snprintf(name, sizeof name, "%sB.bin", productCodeCopy);
    // An earlier open file is closed, so loading again does not leave it open.
    if (masterDataFile != nullptr) {
        std::fclose(masterDataFile);
        masterDataFile = nullptr;
    }
    if (HostPath(name, path, sizeof path) == 0) masterDataFile = KitOpenRegularFile(path);
    if (masterDataFile == nullptr) {
        std::snprintf(line, sizeof line, "必須ファイル：%sB.binがオープンできません。", productCodeCopy);
        return Fatal(line);
    }

    char id[2] = {};
    const std::size_t idRead = std::fread(id, 1, sizeof id, masterDataFile);
    // A short read fails as well, and the message reports how many of the two ID bytes were read.
    if (idRead < sizeof id || id[0] != kBlockFileId[0] || id[1] != kBlockFileId[1]) {
        std::fclose(masterDataFile);
        masterDataFile = nullptr;
        std::snprintf(line, sizeof line, "必須ファイル：%sB.binが不正です(ID)。%d", productCodeCopy,
                      static_cast<int>(idRead));
        // Here alone the box comes before the line.
        KitShowErrorBox(windowCaption, line);
        LogMessage(line);
        return -1;
    }

    // Blocks are read in order from where the file stands. A failing block has already closed the
    // file and shown its box.
    for (int index = 0; index < kMasterDataBlockCount; ++index) {
        if (ReadMasterDataBlock(index) != 0) return -1;
    }
    // What a journey copies from the timetable and the places into the game state must
    // be what a save of it may hold: a file naming records beyond the tables is damaged.
    const int strayStop = FirstStrayStop(timetable, 1, gD.timetableCount);
    const int strayPlace = FirstStrayNeighbour();
    if (strayStop >= 0 || strayPlace >= 0) {
        // A stray stop is reported under the timetable's block number with its index; otherwise
        // the station block's number is used with the place.
        std::snprintf(line, sizeof line, "必須ファイル：%sB.binが壊れています　%d-(%d)", productCodeCopy,
                      strayStop >= 0 ? kBlocks[kTimetableBlockIndex].blockNumber : kBlocks[kStationBlockIndex].blockNumber,
                      strayStop >= 0 ? strayStop : strayPlace);
        return FatalClosing(line);
    }

    // Only the file is closed; the extension stays kept in memory for AppendTimetableExtension.
    std::fclose(masterDataFile);
    masterDataFile = nullptr;
    LogDetail("すべての初期設定ファイルの入力が終了しました。");
    return 0;
}

int AppendTimetableExtension() {
    char line[128];
    if (extensionRaw == nullptr || extensionRawLength <= 0) {
        LogDetail("初期設定ファイル(222)の入力がスキップされました : -2");
        return -1;
    }

    // An existing mutex is opened, or else one is created. If neither works, or the wait fails,
    // the append goes ahead without holding the mutex.
    int mutex = KitOpenNamedMutex(kTimetableMutexName);
    if (mutex <= 0) mutex = KitCreateNamedMutex(kTimetableMutexName);
    const bool held = mutex > 0 && KitWaitNamedMutex(mutex) == 0;

    KeySet keys = {};
    GetKeySet(kKeyUseTimetableExtension, &keys);
    int plainLength = 0;
    unsigned char* plain =
        DecipherBody(keys.outerXor, keys.aes, keys.innerXor, extensionRaw, extensionRawLength, &plainLength);
    // The kept block is freed whatever the decipher gave, so a second call finds nothing and
    // returns -1.
    FreeTimetableExtensionBlock();

    constexpr int kRecordSize = static_cast<int>(sizeof(StopRecord));
    int present = 0;  // whole records the block really holds
    if (timetableExtension != nullptr) {
        std::memset(timetableExtension, 0, static_cast<std::size_t>(kStopCapacity) * kRecordSize);
        if (plain != nullptr && plainLength > 0) {
            // Bytes are capped at the timetable's capacity, and only whole records are kept. A
            // plain length of three records plus five bytes gives present 3, and the five bytes
            // are dropped.
            int bytes = plainLength < kStopCapacity * kRecordSize ? plainLength : kStopCapacity * kRecordSize;
            present = bytes / kRecordSize;
            std::memcpy(timetableExtension, plain, static_cast<std::size_t>(present) * kRecordSize);
        }
    }
    std::free(plain);

    // With nothing present, a zeroed header fails the version check.
    const StopRecord header = present > 0 ? timetableExtension[0] : StopRecord{};
    const int version = header.trainClass;  // word 3
    const int count = header.farStation;    // word 7
    const bool headerSound = version == kExtensionVersion && count >= kExtensionMinRecords &&
                             count <= kExtensionMaxRecords && timetable != nullptr;
    // Only records the block really holds are appended, and nothing goes past the
    // timetable's last record; an extension with a record naming no record of its
    // tables is left out whole.
    const int last = count < present ? count : present;
    const int stray = headerSound ? FirstStrayStop(timetableExtension, 1, last) : -1;
    if (!headerSound) {
        std::snprintf(line, sizeof line, "初期設定ファイル(272)の入力中にエラーが発生しました : %d-%d", version, count);
        // A bad header is logged only at detail levels, while a stray record is logged at every
        // level.
        LogDetail(line);
    } else if (stray >= 0) {
        std::snprintf(line, sizeof line, "初期設定ファイル(272)の入力中にエラーが発生しました : %d-%d (%d)", version, count,
                      stray);
        LogMessage(line);
    } else {
        // Appending continues after the current last stop, or from 1 when the count is below 1,
        // because record 0 is the header. It stops at kStopCapacity.
        int next = gD.timetableCount < 1 ? 1 : gD.timetableCount;
        for (int i = 1; i < last && next < kStopCapacity; ++i) timetable[next++] = timetableExtension[i];
        gD.timetableCount = next;
        // The timetable's header record now holds 3 and the new count in the same words that the
        // extension header used for its version and count.
        timetable[0].trainClass = 3;
        timetable[0].farStation = static_cast<std::int16_t>(next);
        // Every stop, old or appended, has dates of 1400 or more lowered by 1440; for example,
        // 1450 becomes 10.
        for (int i = 1; i < next; ++i) {
            if (timetable[i].firstValidDate >= 1400) timetable[i].firstValidDate -= 1440;
            if (timetable[i].lastValidDate >= 1400) timetable[i].lastValidDate -= 1440;
        }
    }

    // The mutex is released only if the wait succeeded, and closed only if it was opened or
    // created.
    if (held) KitReleaseNamedMutex(mutex);
    if (mutex > 0) KitCloseNamedMutex(mutex);
    // Both refusals and appends reach here and return 0.
    std::snprintf(line, sizeof line, "初期設定ファイル(272)の入力が正常終了しました : %d", count);
    LogDetail(line);
    return 0;
}

void MasterDataPartsFromTables(MasterDataParts* parts) {
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        // The extension gets a null body and length 0, so a file written from the tables has no
        // block 272.
        parts->body[i] = i == kExtensionIndex ? nullptr : BlockDestination(i);
        parts->length[i] = i == kExtensionIndex ? 0 : kBlocks[i].capacity;
    }
}

int BuildMasterDataImage(const MasterDataParts* parts, BlockFileImage* image) {
    BlockImageBegin(image);
    // Each body is enciphered with its block's key use, as the reader deciphers it. The first
    // failure stops the loop.
    for (int i = 0; i < kMasterDataBlockCount && !image->failed; ++i) {
        if (parts->length[i] <= 0) continue;
        KeySet keys = {};
        GetKeySet(kBlocks[i].keyUse, &keys);
        int storedLength = 0;
        unsigned char* stored =
            EncipherBody(keys.outerXor, keys.aes, keys.innerXor, parts->body[i], parts->length[i], &storedLength);
        if (stored == nullptr) {
            image->failed = 1;
            break;
        }
        BlockImageAddBlock(image, kBlocks[i].blockNumber, stored, storedLength);
        std::free(stored);
    }
    // The end block is added even after a failure, and the result still reports -1 then.
    BlockImageAddEnd(image);
    return image->failed ? -1 : 0;
}

int WriteMasterDataFile(const char* path, const MasterDataParts* parts) {
    BlockFileImage image;
    int result = BuildMasterDataImage(parts, &image);
    // The file is written only when the image was built. The image is freed on both paths.
    if (result == 0) result = WriteFileReplacing(path, image.bytes, image.size);
    BlockImageFree(&image);
    return result;
}
