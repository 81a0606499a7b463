// Damaged and hostile archives: every failure is a refusal, never a crash, a hang or
// a read out of bounds (run under AddressSanitizer too).
#include <gtest/gtest.h>

#include <functional>

#include "archive_fixtures.h"

namespace {

std::vector<ArchiveWriteMember> SmallMembers() {
    return {
        Member("p.bin", RandomBytes(40, 1), kArchiveStorePlain),
        Member("l.bin", MixedContent(300, 2), kArchiveStoreLz),
        Member("d/h.bin", MixedContent(200, 3), kArchiveStoreHuffman),
        Member("d/e/b.bin", MixedContent(500, 4), kArchiveStoreLzHuffman),
    };
}

// Opens an image, reads every member and runs a search; true when it opened.
bool Exercise(const Bytes& image, const char* key) {
    Archive archive{};
    if (OpenArchiveFromMemory(&archive, image.data(), image.size(), key) != 0) return false;
    for (const char* path : {"p.bin", "l.bin", "d/h.bin", "d/e/b.bin", "d/e/../h.bin"}) ReadMember(&archive, path, 64);
    for (const char* pattern : {"*", "d/*", "d/e/*", "d/e/..\\*"}) {
        KitFileFindData found;
        if (ArchiveSearch* s = FindFirstInArchive(&archive, pattern, std::strlen(pattern), &found)) {
            int guard = 0;
            while (FindNextInArchive(s, &found) == 0 && ++guard < 100000) {
            }
            CloseArchiveSearch(s);
        }
    }
    CloseArchive(&archive);
    return true;
}

TEST(ArchiveDamage, EveryTruncationIsRefusedOrReadSafely) {
    for (bool raw : {false, true}) {
        ArchiveWriteOptions options;
        options.rawHeaderTable = raw;
        Bytes image;
        ASSERT_TRUE(WriteArchiveImage(options, SmallMembers(), &image));
        for (std::size_t n = 0; n < image.size(); ++n) {
            const Bytes cut(image.begin(), image.begin() + static_cast<long>(n));
            Archive archive{};
            // The header table lies at the end, so a cut archive never opens.
            EXPECT_NE(0, OpenArchiveFromMemory(&archive, cut.data(), cut.size(), nullptr)) << n;
        }
    }
}

TEST(ArchiveDamage, EveryFlippedByteIsSafe) {
    for (bool raw : {false, true}) {
        for (bool noKey : {false, true}) {
            ArchiveWriteOptions options;
            options.rawHeaderTable = raw;
            options.noKey = noKey;
            Bytes image;
            ASSERT_TRUE(WriteArchiveImage(options, SmallMembers(), &image));
            const std::uint8_t flips[] = {0x01, 0x80, 0xFF};
            for (std::size_t i = 0; i < image.size(); ++i) {
                Bytes bad = image;
                bad[i] ^= flips[i % 3];
                Exercise(bad, nullptr);
            }
        }
    }
}

// A readable header table to patch: no key, stored raw.
class PatchedArchive : public ::testing::Test {
protected:
    void SetUp() override {
        ArchiveWriteOptions options;
        options.noKey = true;
        options.rawHeaderTable = true;
        ASSERT_TRUE(WriteArchiveImage(options, SmallMembers(), &image));
        std::memcpy(&header, image.data(), sizeof(header));
    }
    std::uint8_t* Table() { return image.data() + header.nameTableStart; }
    // The file entry of a member (found through a clean open).
    std::uint64_t EntryOffset(const std::string& path) {
        MemoryArchive m;
        m.image = image;
        EXPECT_TRUE(OpenMemory(&m, nullptr));
        ArchiveFileEntry entry;
        std::uint64_t dir;
        EXPECT_EQ(0, FindArchiveFileEntry(&m.archive, path.data(), path.size(), &entry, &dir));
        for (std::uint64_t off = 0; off + 72 <= header.dirTableOffset - header.fileTableOffset; off += 72) {
            if (std::memcmp(Table() + header.fileTableOffset + off, &entry, sizeof(entry)) == 0) return header.fileTableOffset + off;
        }
        ADD_FAILURE();
        return 0;
    }
    void Set64(std::uint64_t at, std::uint64_t v) { std::memcpy(image.data() + at, &v, 8); }
    std::optional<Bytes> Read(const std::string& path) {
        MemoryArchive m;
        m.image = image;
        if (!OpenMemory(&m, nullptr)) return std::nullopt;
        return ReadMember(&m.archive, path);
    }
    Bytes image;
    ArchiveHeader header;
};

TEST_F(PatchedArchive, HeaderFields) {
    ASSERT_TRUE(Read("p.bin").has_value());
    const std::pair<std::size_t, std::uint64_t> patches[] = {
        {offsetof(ArchiveHeader, nameTableStart), 1ull << 40},
        {offsetof(ArchiveHeader, nameTableStart), ~0ull},
        {offsetof(ArchiveHeader, fileTableOffset), 1ull << 33},
        {offsetof(ArchiveHeader, dirTableOffset), ~0ull - 8},
    };
    for (const auto& [at, value] : patches) {
        Bytes saved = image;
        Set64(at, value);
        EXPECT_FALSE(Read("p.bin").has_value()) << at;
        image = saved;
    }
    const std::uint32_t huge = 0xFFFFFFFFu;
    std::memcpy(image.data() + 4, &huge, 4);
    EXPECT_FALSE(Read("p.bin").has_value());
}

TEST_F(PatchedArchive, MemberFields) {
    const std::uint64_t plain = header.nameTableStart + EntryOffset("P.BIN");
    const std::uint64_t lz = header.nameTableStart + EntryOffset("L.BIN");
    const std::uint64_t huff = header.nameTableStart + EntryOffset("D/H.BIN");
    struct Patch { const char* path; std::uint64_t at; std::uint64_t value; };
    const Patch patches[] = {
        {"p.bin", plain + 40, ~0ull - 10},              // dataOffset + size overflows
        {"p.bin", plain + 48, 1ull << 62},              // size beyond the file
        {"p.bin", plain + 48, header.nameTableStart},   // stored bytes run past the file... into the table
        {"l.bin", lz + 56, ~0ull - 1},                  // lzSize huge
        {"l.bin", lz + 56, 5},                          // lzSize below the LZ head
        {"l.bin", lz + 48, 1ull << 40},                 // size huge
        {"l.bin", lz + 48, 299},                        // size differs from the block's
        {"d/h.bin", huff + 64, 1ull << 50},             // huffmanSize huge
        {"d/h.bin", huff + 64, 3},                      // Huffman block cut short
        {"d/h.bin", huff + 48, 201},                    // size differs from the block's
        {"p.bin", plain + 0, 1ull << 40},               // nameOffset out of range
    };
    for (const Patch& p : patches) {
        const Bytes saved = image;
        Set64(p.at, p.value);
        const auto got = Read(p.path);
        // A plain member's extent is checked against the file, not against the table.
        if (p.at == plain + 48 && p.value == header.nameTableStart) {
            EXPECT_TRUE(!got.has_value() || got->size() == header.nameTableStart) << p.at;
        } else {
            EXPECT_FALSE(got.has_value()) << p.path << " @" << p.at;
        }
        image = saved;
    }
}

TEST_F(PatchedArchive, DirectoryFields) {
    // Directory entries: root at 0, then d, then d/e (breadth-first).
    const std::uint64_t dirs = header.nameTableStart + header.dirTableOffset;
    struct Patch { std::uint64_t at; std::uint64_t value; };
    const Patch patches[] = {
        {dirs + 32 + 16, ~0ull / 72 + 2},  // count x 72 overflows
        {dirs + 32 + 24, ~0ull - 100},     // firstEntry past the table
        {dirs + 32 + 16, 1000000},         // count past the file table
        {dirs + 0 + 24, 1ull << 40},       // the root's entries out of range
    };
    for (const Patch& p : patches) {
        const Bytes saved = image;
        Set64(p.at, p.value);
        EXPECT_FALSE(Read("d/h.bin").has_value()) << p.at;
        Exercise(image, nullptr);
        image = saved;
    }
}

TEST(ArchiveDamage, ParentCycleEndsTheKeyText) {
    // A keyed archive whose directory "e" names itself as parent: building the member key
    // text stops instead of looping.
    ArchiveWriteOptions options;
    options.rawHeaderTable = true;
    Bytes image;
    ASSERT_TRUE(WriteArchiveImage(options, SmallMembers(), &image));
    ArchiveHeader h;
    std::memcpy(&h, image.data(), sizeof(h));
    ArchiveKey key;
    DeriveArchiveKey(kArchiveDefaultKeyText, 0, &key);
    std::uint8_t* table = image.data() + h.nameTableStart;
    XorArchiveData(table, h.headerTableSize, 0, &key);
    const std::uint64_t self = 64;  // the third directory entry (d/e)
    std::memcpy(table + h.dirTableOffset + self + 8, &self, 8);
    XorArchiveData(table, h.headerTableSize, 0, &key);

    MemoryArchive m;
    m.image = image;
    ASSERT_TRUE(OpenMemory(&m, nullptr));
    ArchiveFileEntry entry;
    std::uint64_t dir;
    ASSERT_EQ(0, FindArchiveFileEntry(&m.archive, "D/E/B.BIN", 9, &entry, &dir));
    char text[kArchiveFileKeyTextSize];
    const int n = BuildFileKeyText(&m.archive, dir, &entry, text);
    EXPECT_LE(n, kArchiveFileKeyTextMax);
    EXPECT_EQ(0, std::memcmp(text, "TKASSETSB.BINEE", 15));
    // The member's key is now wrong: its content does not come back.
    const auto got = ReadMember(&m.archive, "d/e/b.bin");
    EXPECT_TRUE(!got.has_value() || *got != MixedContent(500, 4));
    EXPECT_EQ(-1, ChangeArchiveDirectory(&m.archive, "d/e/../../..", 12, 1, nullptr));
}

}  // namespace
