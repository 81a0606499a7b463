// An archive opened from memory: every member read, directories walked, searches run.
#include <cstdint>
#include <cstring>

#include "assets/archive_format.h"
#include "assets/archive_member.h"

namespace {

// Drains the member in 512-byte reads until a read returns zero or less, then seeks by -5 with
// origin 2 and reads once more before closing.
void ReadAll(Archive* archive, const char* path, std::size_t length) {
    ArchiveStream stream;
    if (OpenArchiveStream(&stream, archive, path, length, 0) != 0) return;
    std::uint8_t buffer[512];
    while (ReadArchiveStream(&stream, buffer, sizeof(buffer)) > 0) {
    }
    SeekArchiveStream(&stream, -5, 2);
    ReadArchiveStream(&stream, buffer, sizeof(buffer));
    CloseArchiveStream(&stream);
}

// Lists a directory and reads every file in it, recursing into subdirectories.
void Walk(Archive* archive, char* path, std::size_t length, int depth) {
    // Depth is capped at 8 levels, and length + 3 keeps the "*" pattern and its terminator inside
    // the 1024-byte path.
    if (depth > 8 || length + 3 >= 1024) return;
    std::memcpy(path + length, "*", 2);
    KitFileFindData found;
    ArchiveSearch* search = FindFirstInArchive(archive, path, length + 1, &found);
    if (search == nullptr) return;
    int guard = 0;
    do {
        const std::size_t n = std::strlen(found.name);
        // Names starting with '.' are skipped, which keeps "." and ".." from recursing forever;
        // continue still reaches the loop condition, so guard counts them.
        if (found.name[0] == '.' || length + n + 2 >= 1024) continue;
        std::memcpy(path + length, found.name, n);
        if (found.isDirectory) {
            // The path is not terminated here; each callee gets its length explicitly.
            path[length + n] = '/';
            Walk(archive, path, length + n + 1, depth + 1);
        } else {
            ReadAll(archive, path, length + n);
        }
    } while (++guard < 4096 && FindNextInArchive(search, &found) == 0);
    CloseArchiveSearch(search);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Archive archive{};
    if (OpenArchiveFromMemory(&archive, data, size, nullptr) != 0) return 0;
    char path[1024];
    Walk(&archive, path, 0, 0);
    // Eleven is the exact length of the dot-segment path.
    ChangeArchiveDirectory(&archive, "A/../B/./..", 11, 1, nullptr);
    CloseArchive(&archive);
    return 0;
}
