// Block reader, settings file and results file over arbitrary bytes.
//
// First byte: 0 = the rest is a master data stream read block by block; 1 = the rest
// is the settings file and the results file as they lie on disk; 2 = the rest is a
// plain body, enciphered here with the right keys, so that the checks behind the
// cipher are reached too. The files go to a folder of the process's own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/block_file.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "support/harness_folder.h"

namespace {

void WriteFile(const char* name, const void* bytes, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0) std::fwrite(bytes, 1, size, f);
    std::fclose(f);
}

void ReadBlocks(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    masterDataFile = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (masterDataFile == nullptr) return;
    static unsigned char destination[65536];
    const int numbers[] = {261, 271, 272, 281, 256};
    const int uses[] = {kKeyUseMasterTables, kKeyUseMasterTimetable, kKeyUseTimetableExtension,
                        kKeyUseMasterFares, kKeyUseMasterGameState};
    for (int i = 0; i < 5; ++i) {
        KeySet keys;
        GetKeySet(uses[i], &keys);
        int raw = numbers[i] == 272;
        int r = ReadDataBlock(raw, keys.innerXor, keys.aes, keys.outerXor, numbers[i], destination,
                              static_cast<int>(sizeof destination));
        if (r > static_cast<int>(sizeof destination)) std::abort();
        if (r < 0) break;
    }
    std::fclose(masterDataFile);
    masterDataFile = nullptr;
}

void WrapBody(const char* name, int number, int keyUse, const std::uint8_t* plain, std::size_t size) {
    KeySet keys;
    GetKeySet(keyUse, &keys);
    int stored = 0;
    unsigned char* body = EncipherBody(keys.outerXor, keys.aes, nullptr, plain, static_cast<int>(size), &stored);
    if (body == nullptr) std::abort();
    BlockFileImage image;
    BlockImageBegin(&image);
    BlockImageAddBlock(&image, number, body, stored);
    BlockImageAddEnd(&image);
    WriteFile(name, image.bytes, image.size);
    BlockImageFree(&image);
    std::free(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 300000) return 0;
    HarnessFolder folder("block_file");
    ResetLogFiles();
    const std::uint8_t mode = data[0] % 3;
    ++data;
    --size;
    if (mode == 0) {
        ReadBlocks(data, size);
        return 0;
    }
    if (mode == 1) {
        WriteFile("Tk951MunZ.bin", data, size);
        WriteFile("Tk951MunY.bin", data, size);
    } else {
        WrapBody("Tk951MunZ.bin", kBlockSettings, kKeyUseSettings, data, size);
        // The results body is the fuzz bytes repeated up to the table's size.
        static std::uint8_t table[sizeof gY];
        std::size_t n = size == 0 ? 0 : sizeof table;
        for (std::size_t i = 0; i < n; ++i) table[i] = data[i % size];
        WrapBody("Tk951MunY.bin", kBlockResults, kKeyUseResults, table, size >= 248 ? n : size);
    }
    int a = LoadSettings();
    int b = LoadPastRecords();
    if (a < -2 || a > 0 || b < -2 || b > 0) std::abort();
    if (strnlen(gC.playerName, sizeof gC.playerName) == sizeof gC.playerName) std::abort();
    if (strnlen(gY[5][5][11].resultPlayerName, 32) == 32) std::abort();
    return 0;
}
