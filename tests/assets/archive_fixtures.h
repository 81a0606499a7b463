// Shared helpers of the asset archive tests: contents of known shapes, archives
// written in memory and members read back.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "assets/archive_format.h"
#include "assets/archive_member.h"
#include "assets/archive_write.h"

using Bytes = std::vector<std::uint8_t>;

// Seeding std::mt19937 with seed makes the bytes repeatable, so a test can rebuild content to
// compare it, as Plain.bin's RandomBytes(5000, 3) is rebuilt.
inline Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

// Text-like content with repeats at short, middle and long distances (one-, two- and
// three-byte distance fields) and runs (overlapping copies).
inline Bytes MixedContent(std::size_t n, unsigned seed) {
    // Starts from 300 random bytes and appends pieces until at least n bytes exist: a run of 20 to
    // 79 equal bytes, 40 bytes of repeated text, a fresh random block, a 280-byte copy from near
    // the start once past 70000 bytes, or a 100-byte copy from 900 bytes back once past 1000.
    std::mt19937 rng(seed);
    Bytes b;
    const Bytes far = RandomBytes(300, seed + 1);
    b.insert(b.end(), far.begin(), far.end());
    while (b.size() < n) {
        switch (rng() % 5) {
            case 0: b.insert(b.end(), 20 + rng() % 60, static_cast<std::uint8_t>(rng()));  break;
            case 1: for (int i = 0; i < 40; ++i) b.push_back("the quick brown fox "[i % 20]); break;
            case 2: { const Bytes r = RandomBytes(50 + rng() % 200, static_cast<unsigned>(rng())); b.insert(b.end(), r.begin(), r.end()); break; }
            case 3: if (b.size() > 70000) b.insert(b.end(), b.begin() + 10, b.begin() + 290); break;
            default: if (b.size() > 1000) { const std::size_t at = b.size() - 900; b.insert(b.end(), b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 100); } break;
        }
    }
    // Trims the last piece's overshoot; for n below 300, only a prefix of the random start
    // remains.
    b.resize(n);
    return b;
}

// Keeps the image bytes beside the archive opened over them, and closes the archive on destruction
// only when the open succeeded.
struct MemoryArchive {
    Bytes image;
    Archive archive{};
    bool open = false;
    ~MemoryArchive() { if (open) CloseArchive(&archive); }
};

inline bool OpenMemory(MemoryArchive* m, const char* key) {
    m->open = OpenArchiveFromMemory(&m->archive, m->image.data(), m->image.size(), key) == 0;
    return m->open;
}

// Returns nullopt only when the stream cannot be opened; otherwise it reads chunk bytes at a time
// until a read returns 0, so a small chunk such as 64 drives many partial reads.
inline std::optional<Bytes> ReadMember(Archive* archive, const std::string& path, std::size_t chunk = 4096) {
    ArchiveStream stream;
    if (OpenArchiveStream(&stream, archive, path.data(), path.size(), 0) != 0) return std::nullopt;
    Bytes out;
    Bytes buffer(chunk);
    for (;;) {
        const std::uint64_t n = ReadArchiveStream(&stream, buffer.data(), buffer.size());
        if (n == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<long>(n));
    }
    CloseArchiveStream(&stream);
    return out;
}

inline ArchiveWriteMember Member(const std::string& path, Bytes content, int form = kArchiveStoreSmallest) {
    ArchiveWriteMember m;
    m.path = path;
    m.content = std::move(content);
    m.form = form;
    return m;
}
