// The master data file's readers: one block at a time through ReadMasterDataBlock
// (its decipher, its length and its check: stations, segments, municipalities, the
// start state) and, for the extension block, AppendTimetableExtension (decipher,
// header check, append); or a whole file through LoadMasterData. The other tables
// hold the demo master data the build made, loaded once; what an input changes is
// put back before the next.
//
// First byte even: the rest is a whole file as it lies on disk. Odd: one block, the
// demo's block data[1] % 21 (block 0 when there is no second byte) changed by the
// list that follows, which the harness enciphers with the block's keys, so the checks
// behind the ciphers are reached (the table blocks without their trailing zero bytes,
// which the reader leaves zero):
//   [kind][offset: 3 bytes, little-endian][n][n bytes]
// kind 0 writes the bytes at the offset, 1 sets the block's plain length to the offset,
// 2 leaves the block out (the end block stands in its place), 3 stores the bytes as
// the block's body without enciphering.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/block_file.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/master_tables.h"
#include "support/harness_folder.h"

namespace {

struct DemoBlock {
    std::vector<unsigned char> plain;   // deciphered, trailing zero bytes dropped
    std::vector<unsigned char> stored;  // the plain bytes enciphered again
};

constexpr int kTimetableIndex = 8;
constexpr int kExtensionIndex = 9;
constexpr int kGameStateIndex = 20;

std::vector<DemoBlock> demo;
bool demoReady = false;

KeySet KeysOf(int index) {
    KeySet keys = {};
    GetKeySet(MasterDataBlocks()[index].keyUse, &keys);
    return keys;
}

// Splits the demo file into its blocks and deciphers each.
void ReadDemo() {
    const std::string file = ReadHostFile(TK_DEMO_DATA);
    if (file.size() < 2) std::abort();
    std::size_t at = 2;
    demo.resize(kMasterDataBlockCount);
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        BlockHeader header;
        if (at + sizeof header > file.size()) std::abort();
        std::memcpy(&header, file.data() + at, sizeof header);
        at += sizeof header;
        if (header.blockNumber != MasterDataBlocks()[i].blockNumber || header.length <= 0 ||
            at + static_cast<std::size_t>(header.length) > file.size())
            std::abort();
        DemoBlock& b = demo[i];
        std::vector<unsigned char> scratch(file.begin() + static_cast<std::ptrdiff_t>(at),
                                           file.begin() + static_cast<std::ptrdiff_t>(at + header.length));
        at += static_cast<std::size_t>(header.length);
        const KeySet keys = KeysOf(i);
        int plainLength = 0;
        unsigned char* plain = DecipherBody(keys.outerXor, keys.aes, keys.innerXor, scratch.data(),
                                            static_cast<int>(scratch.size()), &plainLength);
        if (plain == nullptr || plainLength < 0) std::abort();
        b.plain.assign(plain, plain + plainLength);
        std::free(plain);
        // A table block shorter than its table leaves the rest zero: without its
        // trailing zeros the file means the same and each input is read much faster.
        // Not so the start state (the rest of gD stays as it was) and the extension
        // (only the records it holds are appended).
        if (i != kExtensionIndex && i != kGameStateIndex) {
            while (!b.plain.empty() && b.plain.back() == 0) b.plain.pop_back();
        }
        int storedLength = 0;
        unsigned char* stored = EncipherBody(keys.outerXor, keys.aes, keys.innerXor, b.plain.data(),
                                             static_cast<int>(b.plain.size()), &storedLength);
        if (stored == nullptr) std::abort();
        b.stored.assign(stored, stored + storedLength);
        std::free(stored);
    }
    demoReady = true;
}

// The tables (gD among them) as the demo master data filled them, before the
// extension is appended (the extension has no table of its own).
MasterDataParts tables;
std::vector<std::vector<unsigned char>> loadedTables;

// Puts table index back as the demo filled it.
void RestoreTable(int index) {
    if (tables.length[index] <= 0) return;
    std::memcpy(const_cast<void*>(tables.body[index]), loadedTables[index].data(), loadedTables[index].size());
}

// Loads the demo file once and keeps what it filled.
void LoadDemo() {
    WriteHostFile("Tk951MunB.bin", ReadHostFile(TK_DEMO_DATA));
    ResetLogFiles();
    if (LoadMasterData() != 0) std::abort();
    FreeTimetableExtensionBlock();
    MasterDataPartsFromTables(&tables);
    loadedTables.resize(kMasterDataBlockCount);
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        if (tables.length[i] <= 0) continue;
        const auto* bytes = static_cast<const unsigned char*>(tables.body[i]);
        loadedTables[i].assign(bytes, bytes + tables.length[i]);
    }
}

// The stream of the one block with the changes of the input, then the end block.
std::string BuildChangedBlock(int index, const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> plain = demo[index].plain;
    bool changed = false;
    bool dropped = false;
    bool rawStored = false;
    std::vector<unsigned char> stored;
    // A little room beyond the table, so that too long bodies are tried as well.
    const std::size_t limit = static_cast<std::size_t>(MasterDataBlocks()[index].capacity) + 48;
    std::size_t at = 0;
    while (at + 5 <= size) {
        const int kind = data[at] % 4;
        const std::size_t offset = data[at + 1] | (data[at + 2] << 8) | (static_cast<std::size_t>(data[at + 3]) << 16);
        std::size_t n = data[at + 4];
        at += 5;
        if (n > size - at) n = size - at;
        const std::uint8_t* bytes = data + at;
        at += n;
        changed = true;
        switch (kind) {
            case 0: {
                const std::size_t where = offset % limit;
                if (where + n > plain.size()) plain.resize(where + n > limit ? limit : where + n, 0);
                for (std::size_t i = 0; i < n && where + i < plain.size(); ++i) plain[where + i] = bytes[i];
                break;
            }
            case 1: plain.resize(offset % limit, 0); break;
            case 2: dropped = true; break;
            default:
                rawStored = true;
                stored.assign(bytes, bytes + n);
                break;
        }
    }

    BlockFileImage image;
    BlockImageBegin(&image);
    const int number = MasterDataBlocks()[index].blockNumber;
    if (dropped) {
        // nothing: the end block follows the file ID
    } else if (rawStored) {
        BlockImageAddBlock(&image, number, stored.data(), static_cast<int>(stored.size()));
    } else if (!changed) {
        BlockImageAddBlock(&image, number, demo[index].stored.data(), static_cast<int>(demo[index].stored.size()));
    } else {
        const KeySet keys = KeysOf(index);
        int storedLength = 0;
        unsigned char* body = EncipherBody(keys.outerXor, keys.aes, keys.innerXor, plain.data(),
                                           static_cast<int>(plain.size()), &storedLength);
        if (body == nullptr) std::abort();
        BlockImageAddBlock(&image, number, body, storedLength);
        std::free(body);
    }
    BlockImageAddEnd(&image);
    if (image.failed) std::abort();
    // Without the file ID: the stream stands where the reader meets the block.
    std::string stream(reinterpret_cast<const char*>(image.bytes) + sizeof kBlockFileId,
                       image.size - sizeof kBlockFileId);
    BlockImageFree(&image);
    return stream;
}

// Reads the one block as LoadMasterData does at its place in the file: the tables of
// the blocks before it are loaded, and gD is as before main until its own block.
void ReadOneBlock(int index, const std::uint8_t* data, std::size_t size) {
    const std::string stream = BuildChangedBlock(index, data, size);
    if (index == kGameStateIndex) InitGameState(&gD);
    masterDataFile = fmemopen(const_cast<char*>(stream.data()), stream.size(), "rb");
    if (masterDataFile == nullptr) std::abort();
    const int loaded = ReadMasterDataBlock(index);
    if (masterDataFile != nullptr) std::fclose(masterDataFile);
    masterDataFile = nullptr;
    if (loaded != 0 && loaded != -1) std::abort();
    if (loaded == 0 && index == kGameStateIndex && ValidateGameState(gD) != 0) std::abort();
    if (loaded == 0 && index == kExtensionIndex) {
        const int appended = AppendTimetableExtension();
        if (appended != 0 && appended != -1) std::abort();
        if (gD.timetableCount < 0 || gD.timetableCount > kStopCapacity) std::abort();
    }
}

// Reads a whole file as it lies on disk.
void ReadWholeFile(const std::uint8_t* data, std::size_t size) {
    // As before main: a start-state block shorter than gD leaves the rest as it was.
    InitGameState(&gD);
    WriteHostFile("Tk951MunB.bin", data, size);
    const int loaded = LoadMasterData();
    if (loaded != 0 && loaded != -1) std::abort();
    if (loaded == 0) {
        // What loads must fit the tables it indexes.
        if (ValidateGameState(gD) != 0) std::abort();
        const int appended = AppendTimetableExtension();
        if (appended != 0 && appended != -1) std::abort();
        if (gD.timetableCount < 0 || gD.timetableCount > kStopCapacity) std::abort();
    }
}

// A seed: one block with at most one change.
std::string BlockSeed(int index) { return std::string("\x01", 1) + static_cast<char>(index); }
std::string BlockSeed(int index, int kind, std::size_t offset, const std::string& bytes) {
    std::string r = BlockSeed(index);
    r += static_cast<char>(kind);
    r += static_cast<char>(offset & 0xFF);
    r += static_cast<char>((offset >> 8) & 0xFF);
    r += static_cast<char>((offset >> 16) & 0xFF);
    r += static_cast<char>(bytes.size());
    return r + bytes;
}

void WriteSeeds() {
    const std::string file = ReadHostFile(TK_DEMO_DATA);
    // Every block as the demo holds it.
    for (int i = 0; i < kMasterDataBlockCount; ++i) WriteSeed(("block_" + std::to_string(i)).c_str(), BlockSeed(i));
    // The head of the file as it lies on disk.
    WriteSeed("demo_head", "\x00" + file.substr(0, 4096));
    // One change to each checked block and to the extension's header.
    WriteSeed("station_5_is_7", BlockSeed(0, 0, 5 * sizeof(StationRecord), std::string("\x07\x00", 2)));
    WriteSeed("segments_cut", BlockSeed(1, 1, 100 * sizeof(SegmentRecord), ""));
    WriteSeed("municipality_212", BlockSeed(18, 1, 212 * sizeof(MunicipalityRecord), ""));
    WriteSeed("version_6000", BlockSeed(20, 0, 0, std::string("\x70\x17\x00\x00", 4)));
    WriteSeed("extension_version_3", BlockSeed(9, 0, 6, std::string("\x03\x00", 2)));
    WriteSeed("extension_raw", BlockSeed(9, 3, 0, std::string(32, 'x')));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TK_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SetIdentityValues();
    ReadDemo();
    if (SeedFolder() != nullptr) {
        WriteSeeds();
        std::exit(0);
    }
    HarnessFolder folder("master_data");
    LoadDemo();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4000000 || !demoReady) return 0;
    HarnessFolder folder("master_data");
    ResetLogFiles();
    if (data[0] & 1) {
        const int index = size > 1 ? data[1] % kMasterDataBlockCount : 0;
        ReadOneBlock(index, data + (size > 2 ? 2 : size), size > 2 ? size - 2 : 0);
        RestoreTable(index);
        if (index == kExtensionIndex) RestoreTable(kTimetableIndex);  // appended to
    } else {
        ReadWholeFile(data + 1, size - 1);
        for (int i = 0; i < kMasterDataBlockCount; ++i) RestoreTable(i);
    }
    RestoreTable(kGameStateIndex);
    FreeTimetableExtensionBlock();
    return 0;
}
