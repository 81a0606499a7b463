// Writing, reading and printing a master data file.
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/block_file.h"
#include "data/key_table.h"
#include "data/master_data.h"
#include "masterdata_builder.h"
#include "source_text.h"
#include "tables.h"

namespace {

// The plain bytes of a block within the image; *length is the written length.
unsigned char* BlockBytes(MasterImage* m, int number, int* length) {
    // Each block number selects one member of the image. Fixed tables report their whole array
    // size. The timetable and its extension report only the records in use, so they are written
    // shorter than their arrays.
    switch (number) {
    case 261: *length = sizeof m->stations; return reinterpret_cast<unsigned char*>(m->stations);
    case 262: *length = sizeof m->segments; return reinterpret_cast<unsigned char*>(m->segments);
    case 263: *length = sizeof m->lines; return reinterpret_cast<unsigned char*>(m->lines);
    case 264: *length = sizeof m->shops; return reinterpret_cast<unsigned char*>(m->shops);
    case 265: *length = sizeof m->challenges; return reinterpret_cast<unsigned char*>(m->challenges);
    case 266: *length = sizeof m->areas; return reinterpret_cast<unsigned char*>(m->areas);
    case 267: *length = sizeof m->climate; return reinterpret_cast<unsigned char*>(m->climate);
    case 268: *length = sizeof m->daylight; return reinterpret_cast<unsigned char*>(m->daylight);
    // The base timetable's length follows the game state's timetableCount. With a count of 0 the
    // length is 0, which WriteMasterDataFile rejects as below 1.
    case 271: *length = m->state.timetableCount * static_cast<int>(sizeof(StopRecord));
              return reinterpret_cast<unsigned char*>(m->timetable);
    // The extension's length follows extensionCount, which counts the header record too.
    case 272: *length = m->extensionCount * static_cast<int>(sizeof(StopRecord));
              return reinterpret_cast<unsigned char*>(m->extension);
    case 273: *length = sizeof m->trains; return reinterpret_cast<unsigned char*>(m->trains);
    case 281: *length = sizeof m->fares; return reinterpret_cast<unsigned char*>(m->fares);
    case 282: *length = sizeof m->surcharges; return reinterpret_cast<unsigned char*>(m->surcharges);
    case 283: *length = sizeof m->specialCharges; return reinterpret_cast<unsigned char*>(m->specialCharges);
    case 284: *length = sizeof m->sectionFares; return reinterpret_cast<unsigned char*>(m->sectionFares);
    case 285: *length = sizeof m->bandFares; return reinterpret_cast<unsigned char*>(m->bandFares);
    case 286: *length = sizeof m->circuitTickets; return reinterpret_cast<unsigned char*>(m->circuitTickets);
    case 287: *length = sizeof m->periods; return reinterpret_cast<unsigned char*>(m->periods);
    case 288: *length = sizeof m->municipalities; return reinterpret_cast<unsigned char*>(m->municipalities);
    case 289: *length = sizeof m->map; return m->map;
    // Any number without a case, including the game state's own block, gets the whole GameState.
    default: *length = sizeof m->state; return reinterpret_cast<unsigned char*>(&m->state);
    }
}

// Copies four bytes in native byte order, so a field at any offset in the file buffer can be read
// without an aligned load.
std::int32_t ReadS32(const unsigned char* p) {
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

int WriteMasterDataFile(const MasterImage* image, const char* path, BuildLog* log) {
    // The program's own block list and writer, so that the tool and the loader agree.
    MasterImage* m = const_cast<MasterImage*>(image);  // read only; BlockBytes serves both ways
    // Blocks are taken in the order and with the capacities of the shared block list. Reading
    // walks the same list, so a file written here is read back block for block.
    const MasterDataBlock* blocks = MasterDataBlocks();
    MasterDataParts parts{};
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        int length = 0;
        parts.body[i] = BlockBytes(m, blocks[i].blockNumber, &length);
        parts.length[i] = length;
        // A block must hold between 1 and its capacity bytes. The first block outside that range
        // stops the write before any file is touched.
        if (length > blocks[i].capacity || length < 1) {
            BuildError(log, path, 0, "block %d: %d bytes do not fit its capacity of %d", blocks[i].blockNumber, length,
                       blocks[i].capacity);
            return -1;
        }
    }
    // The image's own bytes are handed over through parts without copying, so the image must stay
    // unchanged until this call returns.
    if (WriteMasterDataFile(path, &parts) != 0) {
        BuildError(log, path, 0, "the file could not be written");
        return -1;
    }
    return 0;
}

int ReadMasterDataFile(const char* path, MasterImage* image, BuildLog* log) {
    // Zeroing first means a block that deciphers shorter than its member leaves zeros behind. It
    // also leaves extensionCount at 0 until block 272 is read.
    std::memset(image, 0, sizeof *image);
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        BuildError(log, path, 0, "cannot open the file");
        return -1;
    }
    std::string bytes;
    // The whole file is read into memory in 64 KiB pieces before any parsing.
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Blocks start right after the two-byte file ID.
    std::size_t size = bytes.size(), at = 2;
    if (size < 2 || p[0] != 'Q' || p[1] != 'K') {
        BuildError(log, path, 0, "not a block file (no file ID)");
        return -1;
    }
    const MasterDataBlock* blocks = MasterDataBlocks();
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        int number = blocks[i].blockNumber;
        // Each block has a 16-byte header. Fewer bytes than that, left before an expected block,
        // means the file was cut short.
        if (size - at < 16) {
            BuildError(log, path, 0, "the file ends before block %d", number);
            return -1;
        }
        // Header bytes 0 to 3 hold the block number and bytes 4 to 7 the stored length. The other
        // eight bytes are skipped.
        std::int32_t got = ReadS32(p + at), stored = ReadS32(p + at + 4);
        at += 16;
        // Blocks must appear in list order with a positive length no larger than both the maximum
        // and the bytes left. This keeps the copy below within the file buffer.
        if (got != number || stored < 1 || stored > kMaxDataBlockLength || static_cast<std::size_t>(stored) > size - at) {
            BuildError(log, path, 0, "block %d expected, found block %d of %d bytes", number, got, stored);
            return -1;
        }
        KeySet keys;
        // Each block's key set is chosen by the keyUse of its list entry.
        GetKeySet(blocks[i].keyUse, &keys);
        unsigned char* body = static_cast<unsigned char*>(std::malloc(stored));
        if (body == nullptr) {
            BuildError(log, path, 0, "no memory for block %d", number);
            return -1;
        }
        std::memcpy(body, p + at, stored);
        at += stored;
        int plainLength = 0;
        // The deciphered body is a new buffer released with std::free. Its length may differ from
        // the stored length.
        unsigned char* plain = DecipherBody(keys.outerXor, keys.aes, keys.innerXor, body, stored, &plainLength);
        std::free(body);
        int capacity = 0;
        // Only the destination and member size are wanted here. For the timetable blocks the
        // length that BlockBytes reports depends on counts that are not yet known.
        unsigned char* dest = BlockBytes(image, number, &capacity);
        // Timetable and extension may fill their whole arrays. Otherwise the length derived from a
        // zeroed count would be 0 and reject every body.
        if (number == 271 || number == 272) capacity = kStopCapacity * static_cast<int>(sizeof(StopRecord));
        if (plain == nullptr || plainLength < 0 || plainLength > capacity) {
            BuildError(log, path, 0, "block %d does not decipher to at most %d bytes", number, capacity);
            std::free(plain);
            return -1;
        }
        std::memcpy(dest, plain, plainLength);
        std::free(plain);
        // The extension count is recovered from the body length. If StopRecord took 40 bytes, a
        // 4000-byte body would give 100 records. The base count comes from the game state instead.
        if (number == 272) image->extensionCount = plainLength / static_cast<int>(sizeof(StopRecord));
    }
    return 0;
}

namespace {

// Prints one record's fields tab-separated, using the field's offset, element count and type from
// the table layout.
void DumpFields(std::FILE* out, const TableSpec& layout, const unsigned char* record) {
    for (int i = 0; i < layout.fieldCount; ++i) {
        const FieldDef& f = layout.fields[i];
        std::fprintf(out, i ? "\t" : "");
        // Text fields are count bytes of CP932, printed as UTF-8.
        if (f.type == kFieldText) {
            std::fprintf(out, "%s", Cp932ToUtf8(reinterpret_cast<const char*>(record + f.offset), f.count).c_str());
            continue;
        }
        // Any type other than S16 is read as 4-byte integers.
        int last = f.count - 1;  // trailing zeros of arrays are left out
        // Trailing zero elements are trimmed, but element 0 always prints. For example {5,0,0,0}
        // prints "5" and {0,0,0,0} prints "0".
        while (last > 0 && (f.type == kFieldS16 ? std::memcmp(record + f.offset + 2 * last, "\0\0", 2)
                                                : std::memcmp(record + f.offset + 4 * last, "\0\0\0\0", 4)) == 0)
            --last;
        for (int k = 0; k <= last; ++k) {
            if (f.type == kFieldS16) {
                std::int16_t v;
                std::memcpy(&v, record + f.offset + 2 * k, 2);
                std::fprintf(out, k ? " %d" : "%d", v);
            } else {
                std::fprintf(out, k ? " %d" : "%d", ReadS32(record + f.offset + 4 * k));
            }
        }
    }
    std::fprintf(out, "\n");
}

}  // namespace

void DumpMasterImage(const MasterImage* image, std::FILE* out) {
    MasterImage* m = const_cast<MasterImage*>(image);
    // The header lines come straight from the game state block.
    const GameState& g = m->state;
    std::fprintf(out, "# game state\ndataVersion\t%d\nstartMoney\t%d\nlineCount\t%d\ntimetableCount\t%d\n", g.dataVersion,
                 g.startMoney, g.lineCount, g.timetableCount);
    std::fprintf(out, "totals\t%d %d %d %d\nlinesLength\t%d %d\n", g.totalGetOffPlaces, g.totalAdmissionTicketStations,
                 g.totalStampStations, g.totalShops, g.nationalLinesLength, g.privateLinesLength);
    std::fprintf(out, "rowCounts\tfares %d surcharges %d special %d section %d band %d shops %d circuit %d periods %d\n",
                 g.fareRowCount, g.surchargeRowCount, g.specialChargeRowCount, g.sectionFareRowCount,
                 g.bandFareRowCount, g.shopCount, g.circuitTicketCount, g.operatingPeriodCount);
    for (int t = 0; t < kTableCount; ++t) {
        const TableSpec& layout = kTableSpecs[t];
        std::fprintf(out, "# %s\nrecord", layout.file);
        for (int i = 0; i < layout.fieldCount; ++i) std::fprintf(out, "\t%s", layout.fields[i].name);
        std::fprintf(out, "\n");
        int length = 0;
        // This maps table index t to its block number and must follow the order of kTableSpecs.
        // Here trains (273) is the fourth table, after lines.
        static const int kNumbers[kTableCount] = {261, 262, 263, 273, 264, 265, 266, 281, 282, 283, 284, 285, 286, 287, 288};
        const unsigned char* base = BlockBytes(m, kNumbers[t], &length);
        // Every slot up to the table's capacity is scanned, and the row index is printed as the
        // record number.
        for (int r = 0; r < layout.capacity; ++r) {
            const unsigned char* rec = base + static_cast<std::size_t>(r) * layout.recordSize;
            bool empty = true;
            // A record whose bytes are all zero counts as unused and is left out.
            for (int k = 0; k < layout.recordSize && empty; ++k) empty = rec[k] == 0;
            if (empty) continue;
            std::fprintf(out, "%d\t", r);
            DumpFields(out, layout, rec);
        }
    }
    std::fprintf(out, "# timetable (base %d records, extension %d)\n", g.timetableCount, m->extensionCount);
    std::fprintf(out, "part\trecord\tstation\tarrivingKey\ttrainNumber\ttrainClass\ttrainRecord\tnextStation\t"
                      "farStation\ttrainId\tarrival\tdeparture\tsegment\tfurtherStation\tstopWord\tdestination\t"
                      "firstValidDate\tlastValidDate\n");
    // Part 0 is the base timetable and part 1 the extension. Each is bounded by its count and by
    // the array size.
    for (int part = 0; part < 2; ++part) {
        const StopRecord* list = part ? m->extension : m->timetable;
        int count = part ? m->extensionCount : g.timetableCount;
        for (int i = 0; i < count && i < kStopCapacity; ++i) {
            const StopRecord& s = list[i];
            // Record 0 always prints. Later records with station 0 are skipped.
            if (i > 0 && s.station == 0) continue;
            std::fprintf(out, "%s\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n", part ? "ext" : "base",
                         i, s.station, s.arrivingKey, s.trainNumber, s.trainClass, s.trainRecord, s.nextStation,
                         s.farStation, s.trainId, s.arrivalMinute, s.departureMinute, s.segment, s.furtherStation,
                         s.stopWord, s.destination, s.firstValidDate, s.lastValidDate);
        }
    }
    std::fprintf(out, "# daylight (region month day sunrise sunset)\n");
    for (int r = 0; r < kDaylightCapacity; ++r)
        for (int month = 7; month <= 9; ++month)
            for (int d = 1; d <= 31; ++d) {
                // Sunrise values start at (month-1)*32 and sunset values three months later. For
                // example, 7 July reads index 199 for sunrise and 295 for sunset. Days with both
                // values 0 are skipped.
                int rise = m->daylight[r].values[(month - 1) * 32 + d], set = m->daylight[r].values[(month + 2) * 32 + d];
                if (rise || set) std::fprintf(out, "%d\t%d\t%d\t%d\t%d\n", r, month, d, rise, set);
            }
    std::fprintf(out, "# climate (region month day: temperatures by hour / weather by hour)\n");
    for (int r = 0; r < kClimateCapacity; ++r)
        for (int month = 7; month <= 9; ++month)
            for (int d = 0; d <= 31; ++d) {
                // Each month has 800 values in 25-value day rows, and hour h of day d sits at
                // d*25+h. Temperatures for July start at 0.
                const std::int16_t* t = &m->climate[r].values[(month - 7) * 800 + d * 25];
                // Weather lies three months of 800 values after the temperatures, so July's
                // weather starts at index 2400.
                const std::int16_t* w = &m->climate[r].values[(month - 4) * 800 + d * 25];
                bool any = false;
                for (int h = 0; h < 24; ++h) any = any || t[h] || w[h];
                if (!any) continue;
                std::fprintf(out, "%d\t%d\t%d\t", r, month, d);
                for (int h = 0; h < 24; ++h) std::fprintf(out, h ? " %d" : "%d", t[h]);
                std::fprintf(out, "\t");
                // Weather values are printed with no separator, one run of 24 numbers per day.
                for (int h = 0; h < 24; ++h) std::fprintf(out, "%d", w[h]);
                std::fprintf(out, "\n");
            }
    // Counts the map pixels per municipality byte, then lists each value that occurs with its
    // pixel count.
    int counts[256] = {0};
    for (int i = 0; i < kMunicipalityMapWidth * kMunicipalityMapHeight; ++i) ++counts[m->map[i]];
    std::fprintf(out, "# municipality map (municipality pixels)\n");
    for (int i = 0; i < 256; ++i)
        if (counts[i]) std::fprintf(out, "%d\t%d\n", i, counts[i]);
}
