// The master data file through LoadMasterData (every block, the station, segment and
// municipality checks, the check of the start state) and, when it loads,
// AppendTimetableExtension (decipher, header check, append).
//
// First byte even: the rest is the file as it lies on disk. Odd: the rest is a list of
// changes to the plain blocks of the demo master data the build made, which the
// harness enciphers with the right keys, so the checks behind the ciphers are reached
// (the table blocks without their trailing zero bytes, which the reader leaves zero):
//   [block index][kind][offset: 3 bytes, little-endian][n][n bytes]
// kind 0 writes the bytes at the offset, 1 sets the block's plain length to the offset,
// 2 leaves the block out, 3 stores the bytes as the block's body without enciphering.
// An odd first byte alone is the demo master data.
#include <cstddef>
#include <cstdint>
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

struct Change {
    bool changed = false;
    bool dropped = false;
    bool rawStored = false;
    std::vector<unsigned char> plain;
    std::vector<unsigned char> stored;
};

// The file of the demo blocks with the changes of the input.
std::string BuildChanged(const std::uint8_t* data, std::size_t size) {
    std::vector<Change> changes(kMasterDataBlockCount);
    std::size_t at = 0;
    while (at + 6 <= size) {
        const int index = data[at] % kMasterDataBlockCount;
        const int kind = data[at + 1] % 4;
        const std::size_t offset = data[at + 2] | (data[at + 3] << 8) | (static_cast<std::size_t>(data[at + 4]) << 16);
        std::size_t n = data[at + 5];
        at += 6;
        if (n > size - at) n = size - at;
        const std::uint8_t* bytes = data + at;
        at += n;
        Change& c = changes[index];
        if (!c.changed) c.plain = demo[index].plain;
        c.changed = true;
        // A little room beyond the table, so that too long bodies are tried as well.
        const std::size_t limit = static_cast<std::size_t>(MasterDataBlocks()[index].capacity) + 48;
        switch (kind) {
            case 0: {
                const std::size_t where = offset % limit;
                if (where + n > c.plain.size()) c.plain.resize(where + n > limit ? limit : where + n, 0);
                for (std::size_t i = 0; i < n && where + i < c.plain.size(); ++i) c.plain[where + i] = bytes[i];
                break;
            }
            case 1: c.plain.resize(offset % limit, 0); break;
            case 2: c.dropped = true; break;
            default:
                c.rawStored = true;
                c.stored.assign(bytes, bytes + n);
                break;
        }
    }

    BlockFileImage image;
    BlockImageBegin(&image);
    for (int i = 0; i < kMasterDataBlockCount; ++i) {
        const int number = MasterDataBlocks()[i].blockNumber;
        const Change& c = changes[i];
        if (c.dropped) continue;
        if (c.rawStored) {
            BlockImageAddBlock(&image, number, c.stored.data(), static_cast<int>(c.stored.size()));
        } else if (!c.changed) {
            BlockImageAddBlock(&image, number, demo[i].stored.data(), static_cast<int>(demo[i].stored.size()));
        } else {
            const KeySet keys = KeysOf(i);
            int storedLength = 0;
            unsigned char* stored = EncipherBody(keys.outerXor, keys.aes, keys.innerXor, c.plain.data(),
                                                 static_cast<int>(c.plain.size()), &storedLength);
            if (stored == nullptr) std::abort();
            BlockImageAddBlock(&image, number, stored, storedLength);
            std::free(stored);
        }
    }
    BlockImageAddEnd(&image);
    if (image.failed) std::abort();
    std::string file(reinterpret_cast<const char*>(image.bytes), image.size);
    BlockImageFree(&image);
    return file;
}

// One change record.
std::string ChangeRecord(int index, int kind, std::size_t offset, const std::string& bytes) {
    std::string r;
    r += static_cast<char>(index);
    r += static_cast<char>(kind);
    r += static_cast<char>(offset & 0xFF);
    r += static_cast<char>((offset >> 8) & 0xFF);
    r += static_cast<char>((offset >> 16) & 0xFF);
    r += static_cast<char>(bytes.size());
    return r + bytes;
}

void WriteSeeds() {
    const std::string file = ReadHostFile(TK_DEMO_DATA);
    WriteSeed("demo", "\x01", 1);
    // The head of the file as it lies on disk (the whole file is 2 MB: the odd mode
    // reaches every block from the one-byte seed above).
    WriteSeed("demo_head", "\x00" + file.substr(0, 4096));
    // One change to each checked block and to the extension's header.
    WriteSeed("station_5_is_7", "\x01" + ChangeRecord(0, 0, 5 * sizeof(StationRecord), std::string("\x07\x00", 2)));
    WriteSeed("segments_cut", "\x01" + ChangeRecord(1, 1, 100 * sizeof(SegmentRecord), ""));
    WriteSeed("municipality_212", "\x01" + ChangeRecord(18, 1, 212 * sizeof(MunicipalityRecord), ""));
    WriteSeed("version_6000", "\x01" + ChangeRecord(20, 0, 0, std::string("\x70\x17\x00\x00", 4)));
    WriteSeed("extension_version_3", "\x01" + ChangeRecord(9, 0, 6, std::string("\x03\x00", 2)));
    WriteSeed("extension_raw", "\x01" + ChangeRecord(9, 3, 0, std::string(32, 'x')));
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4000000 || !demoReady) return 0;
    HarnessFolder folder("master_data");
    ResetLogFiles();
    // As before main: a start-state block shorter than gD leaves the rest as it was.
    InitGameState(&gD);
    if (data[0] & 1) {
        const std::string file = BuildChanged(data + 1, size - 1);
        WriteHostFile("Tk951MunB.bin", file);
    } else {
        WriteHostFile("Tk951MunB.bin", data + 1, size - 1);
    }
    const int loaded = LoadMasterData();
    if (loaded != 0 && loaded != -1) std::abort();
    if (loaded == 0) {
        // What loads must fit the tables it indexes.
        if (ValidateGameState(gD) != 0) std::abort();
        const int appended = AppendTimetableExtension();
        if (appended != 0 && appended != -1) std::abort();
        if (gD.timetableCount < 0 || gD.timetableCount > kStopCapacity) std::abort();
    }
    FreeTimetableExtensionBlock();
    return 0;
}
