// Loose-file operations over stdio for the kit tests, standing in for the kit's plain
// file set until that set is part of this branch. Only open, close, tell, seek, read
// and the end test are served.
#include <cstdio>

#include "kit/kit_file.h"

namespace {

constexpr int kFiles = 64;
std::FILE* files[kFiles];

std::FILE* FileOf(KitFileHandle h) {
    if ((h & 0xF0000000u) != 0xF0000000u) return nullptr;
    unsigned slot = h & 0x0FFFFFFFu;
    return slot < kFiles ? files[slot] : nullptr;
}

KitFileHandle Open(const char* path, int, int) {
    for (unsigned i = 0; i < kFiles; ++i) {
        if (files[i] != nullptr) continue;
        files[i] = std::fopen(path, "rb");
        return files[i] != nullptr ? (i | 0xF0000000u) : 0;
    }
    return 0;
}
int Close(KitFileHandle h) {
    std::FILE* f = FileOf(h);
    if (f == nullptr) return -1;
    std::fclose(f);
    files[h & 0x0FFFFFFFu] = nullptr;
    return 0;
}
std::int64_t Tell(KitFileHandle h) {
    std::FILE* f = FileOf(h);
    return f == nullptr ? -1 : std::ftell(f);
}
int Seek(KitFileHandle h, std::int64_t offset, int origin) {
    std::FILE* f = FileOf(h);
    if (f == nullptr) return -1;
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return std::fseek(f, static_cast<long>(offset), whence) == 0 ? 0 : -1;
}
std::int64_t Read(void* buffer, std::size_t itemSize, std::size_t count, KitFileHandle h) {
    std::FILE* f = FileOf(h);
    if (f == nullptr) return -1;
    return static_cast<std::int64_t>(std::fread(buffer, itemSize, count, f));
}
int Eof(KitFileHandle h) {
    std::FILE* f = FileOf(h);
    return f == nullptr || std::feof(f) ? -1 : 0;
}

const KitFileOps looseOps = {Open, Close, Tell, Seek, Read, Eof, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

const KitFileOps* KitPlainFileOps() { return &looseOps; }
void KitSetFileOps(const KitFileOps*) {}
const KitFileOps* KitCurrentFileOps() { return &looseOps; }
