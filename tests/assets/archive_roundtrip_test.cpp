// Archives written by the writer and read back: every storage form, key case, header
// table form and partial-Huffman size; names, lookups, streams and searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "archive_fixtures.h"

namespace {

// The three names differ only in the trail byte after the same lead byte. SampleMembers puts all
// three in one folder, and ShiftJisNamesKeepTheirTrailBytes reads each back by its own bytes.
// Lookups must therefore neither split a name at the backslash trail byte nor upper-case the
// lower-case trail byte onto its upper-case neighbour.
const std::string kSoName = "\x83\x5C.png";           // trail byte is the backslash code
const std::string kLowerTrail = "\x83\x61.png";       // trail byte is a lower-case letter
const std::string kUpperTrail = "\x83\x41.png";       // a different character

// The same storage form is applied to every member, so one call covers one form. The members are
// an empty one, a one-byte one, sizes 8191, 8192 and 8193 around the 4 KiB partial-Huffman split
// of PartialHuffmanThreshold, random bytes, a deep path, and three multibyte names in a folder
// that ends in the backslash code.
std::vector<ArchiveWriteMember> SampleMembers(int form) {
    return {
        Member("Title.png", MixedContent(20000, 1), form),
        Member("empty.bin", {}, form),
        Member("one.bin", {9}, form),
        Member("graph/a8191.bin", MixedContent(8191, 2), form),
        Member("graph/a8192.bin", MixedContent(8192, 3), form),
        Member("graph/a8193.bin", RandomBytes(8193, 4), form),
        Member("graph/deep/er/big.bin", MixedContent(100000, 5), form),
        Member("\x95\x5C/" + kSoName, MixedContent(3000, 6), form),
        Member("\x95\x5C/" + kLowerTrail, Bytes(10, 'L'), form),
        Member("\x95\x5C/" + kUpperTrail, Bytes(10, 'U'), form),
    };
}

// One key setup: the text given to the writer, the text given to the reader, and whether the
// writer uses no key. The last case hands a reader key to an archive written with noKey, so
// opening must succeed with that key ignored.
struct KeyCase {
    const char* writeKey;
    const char* readKey;
    bool noKey;
};

// Every combination is tried: 5 storage forms × 4 key setups × 2 header table forms × 3 Huffman
// sizes = 120 archives. Each member of each archive is read back and compared byte for byte, and
// the failure messages name member, form and size.
TEST(ArchiveRoundTrip, EveryFormKeyAndHeaderTable) {
    const int forms[] = {kArchiveStorePlain, kArchiveStoreLz, kArchiveStoreHuffman, kArchiveStoreLzHuffman,
                         kArchiveStoreSmallest};
    const KeyCase keys[] = {{nullptr, nullptr, false}, {"Zx9#Kq2!Lm7$Vb4&", "Zx9#Kq2!Lm7$Vb4&", false},
                            {"ab", "ab", false}, {nullptr, "ignored", true}};
    for (int form : forms) {
        const auto members = SampleMembers(form);
        for (const KeyCase& key : keys) {
            for (bool raw : {false, true}) {
                // Sizes in KiB. With 4, the 8193-byte member keeps a raw middle byte while 8192
                // bytes are coded whole. 255 and 0 are tried beside it.
                for (int kb : {255, 4, 0}) {
                    ArchiveWriteOptions options;
                    options.keyText = key.writeKey;
                    options.noKey = key.noKey;
                    options.rawHeaderTable = raw;
                    options.huffmanKb = kb;
                    MemoryArchive m;
                    ASSERT_TRUE(WriteArchiveImage(options, members, &m.image));
                    ASSERT_TRUE(OpenMemory(&m, key.readKey)) << form << raw << kb;
                    for (const auto& member : members) {
                        // ReadMember gives no value when a member cannot be found or read, so
                        // has_value is checked before the content is dereferenced.
                        const auto got = ReadMember(&m.archive, member.path, 1000);
                        ASSERT_TRUE(got.has_value()) << member.path << " form " << form << " kb " << kb;
                        EXPECT_EQ(member.content, *got) << member.path << " form " << form << " kb " << kb;
                    }
                }
            }
        }
    }
}

TEST(ArchiveRoundTrip, WrongKeyDoesNotReadTheArchive) {
    ArchiveWriteOptions options;
    options.keyText = "RightKeyText1234";
    MemoryArchive m;
    ASSERT_TRUE(WriteArchiveImage(options, SampleMembers(kArchiveStoreLz), &m.image));
    // With the default header table, a wrong key makes opening fail outright.
    EXPECT_FALSE(OpenMemory(&m, "WrongKeyText1234"));
    // With a raw header table the wrong key may open it, but no member reads back.
    options.rawHeaderTable = true;
    MemoryArchive raw;
    ASSERT_TRUE(WriteArchiveImage(options, SampleMembers(kArchiveStoreLz), &raw.image));
    // Opening may fail or succeed here. The check fails only if the archive opens and Title.png
    // reads back with its true content; a failed read counts as refused.
    if (OpenMemory(&raw, "WrongKeyText1234")) {
        const auto got = ReadMember(&raw.archive, "Title.png");
        EXPECT_TRUE(!got.has_value() || *got != MixedContent(20000, 1));
    }
}

TEST(ArchiveRoundTrip, PartialHuffmanThreshold) {
    // With 4 KiB, 8192 bytes are coded whole and 8193 keep a raw middle byte: the stored
    // middle is the content's own byte (XORed with the member key when keyed).
    ArchiveWriteOptions options;
    options.noKey = true;
    options.huffmanKb = 4;
    // 8193 = 4096 + 1 + 4096, so with 4 KiB coded at each end the one raw byte is index 4096.
    // Marking it 0xC3 among zeros makes it easy to recognise in the image, and noKey keeps it from
    // being XORed.
    Bytes content(8193, 0);
    content[4096] = 0xC3;
    MemoryArchive m;
    ASSERT_TRUE(WriteArchiveImage(options, {Member("m.bin", content, kArchiveStoreHuffman)}, &m.image));
    ASSERT_TRUE(OpenMemory(&m, nullptr));
    ArchiveFileEntry entry;
    // Entry lookups take the upper-case name and its byte length and return 0 when found. The
    // folder output is null because it is not needed here.
    ASSERT_EQ(0, FindArchiveFileEntry(&m.archive, "M.BIN", 5, &entry, nullptr));
    // The byte right after the entry's Huffman-coded bytes is expected to be the raw middle byte.
    EXPECT_EQ(0xC3, m.image[64 + entry.dataOffset + entry.huffmanSize]);
    // The whole member must still read back, raw byte included.
    EXPECT_EQ(content, *ReadMember(&m.archive, "m.bin"));
}

// Upper-casing in code page 932 changes the single-byte 'z' but leaves 0x61 alone, because 0x61
// follows lead byte 0x83. The backslash trail byte of the last character also stays.
TEST(ArchiveRoundTrip, ShiftJisNamesKeepTheirTrailBytes) {
    std::uint8_t text[] = "\x83\x61z\x95\x5C";
    UpperCaseArchiveText(932, text, 5);
    EXPECT_EQ(0, std::memcmp(text, "\x83\x61Z\x95\x5C", 5));

    MemoryArchive m;
    ASSERT_TRUE(WriteArchiveImage(ArchiveWriteOptions{}, SampleMembers(kArchiveStoreLz), &m.image));
    ASSERT_TRUE(OpenMemory(&m, nullptr));
    // "表" ends with the backslash code and is one folder, not a separator.
    EXPECT_EQ(Bytes(10, 'L'), *ReadMember(&m.archive, "\x95\x5C\\" + kLowerTrail));
    EXPECT_EQ(Bytes(10, 'U'), *ReadMember(&m.archive, "\x95\x5C/" + kUpperTrail));
    EXPECT_EQ(MixedContent(3000, 6), *ReadMember(&m.archive, "\x95\x5C/" + kSoName));
}

TEST(ArchiveRoundTrip, MemberKeyTextRunsFromTheNameOutwards) {
    ArchiveWriteOptions options;
    options.keyText = "KEY";
    MemoryArchive m;
    ASSERT_TRUE(WriteArchiveImage(options, {Member("graph/Title.png", {1, 2, 3}), Member("a/b/c.txt", {4})}, &m.image));
    ASSERT_TRUE(OpenMemory(&m, "KEY"));
    char text[kArchiveFileKeyTextSize];
    ArchiveFileEntry entry;
    std::uint64_t dir;
    // The member key text is the archive key text, then the member name, then each folder from the
    // innermost outwards, all upper case and with no separators. For example, 'a/b/c.txt' gives
    // KEY + C.TXT + B + A. BuildFileKeyText needs the folder reported by FindArchiveFileEntry and
    // returns the length it wrote.
    ASSERT_EQ(0, FindArchiveFileEntry(&m.archive, "GRAPH/TITLE.PNG", 15, &entry, &dir));
    EXPECT_EQ(std::string("KEYTITLE.PNGGRAPH"), std::string(text, BuildFileKeyText(&m.archive, dir, &entry, text)));
    ASSERT_EQ(0, FindArchiveFileEntry(&m.archive, "A/B/C.TXT", 9, &entry, &dir));
    EXPECT_EQ(std::string("KEYC.TXTBA"), std::string(text, BuildFileKeyText(&m.archive, dir, &entry, text)));
}

// A member key text longer than the limit ends before the first character that does
// not fit, and nothing of the folders further out follows it: the writer enciphers with
// exactly that text and the reader finds the member again.
struct LongKeyCase {
    const char* what;
    std::uint32_t codePage;
    std::size_t pad;      // bytes of 'B' that open the folder where the limit falls
    bool wide;            // then "あ" (two bytes in CP932, three in UTF-8)
    const char* tail;     // then these single-byte characters
    std::size_t kept;     // bytes of the key text kept
};

TEST(ArchiveRoundTrip, LongMemberKeyTextsStopAtTheFirstCharacterThatDoesNotFit) {
    // Key text "KEY1" (4 bytes), the member's name (1000), its folder (500): 1504 bytes
    // before the folder that holds the limit, whose character at byte 2040 (index 2039)
    // is given by pad; the outermost folder "QR" would follow.
    const LongKeyCase cases[] = {
        {"single-byte character at the limit", 932, 536, false, "CD", 2040},
        {"double-byte character straddling the limit", 932, 535, true, "CD", 2039},
        {"double-byte character ending at the limit", 932, 534, true, "CD", 2040},
        {"straddling character ending its folder name", 932, 535, true, "", 2039},
        {"folder name ending at the limit", 932, 536, false, "", 2040},
        {"three-byte character straddling the limit", 65001, 534, true, "CD", 2038},
    };
    // Every name is already upper case, so the expected text can be built from the path as
    // written. 'KEY1' (4) + member (996 + 4 = 1000) + folder1 (500) puts folder2 at index 1504.
    // With pad 536 the 'B's fill indices 1504..2039, so 2040 bytes are kept. With pad 535 a
    // two-byte character would take 2039 and 2040, so 2039 are kept. With pad 534 in UTF-8 a
    // three-byte character would take 2038..2040, so 2038 are kept.
    const std::string member = std::string(996, 'M') + ".BIN";
    const std::string folder1(500, 'F');
    const Bytes content = {10, 20, 30, 40, 50, 60, 70, 80, 90};
    for (const LongKeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pad(c.pad, 'B');
        const std::string folder2 = pad + (c.wide ? "\x82\xA0" : "") + c.tail;
        // The path is written in CP932 and converted to the archive's code page. The key text
        // therefore holds the character in that code page: two bytes for 932, the three-byte form
        // for 65001.
        const std::string folder2Key = pad + (c.wide ? (c.codePage == 932 ? "\x82\xA0" : "\xE3\x81\x82") : "") + c.tail;
        const std::string path = "QR/" + folder2 + "/" + folder1 + "/" + member;
        // QR, the outermost folder, comes last, so every case that reaches the limit cuts it off
        // entirely.
        const std::string expected = ("KEY1" + member + folder1 + folder2Key + "QR").substr(0, c.kept);

        ArchiveWriteOptions options;
        options.keyText = "KEY1";
        options.codePage = c.codePage;
        MemoryArchive m;
        ASSERT_TRUE(WriteArchiveImage(options, {Member(path, content, kArchiveStorePlain)}, &m.image));
        ASSERT_TRUE(OpenMemory(&m, "KEY1"));
        char inside[kArchiveFileKeyTextSize];
        // Lookups take names in the archive's code page, so the CP932 path is converted first; a
        // result of 0 or less fails the case.
        const long n = ConvertArchiveText(932, c.codePage, path.data(), path.size(), inside, sizeof(inside));
        ASSERT_GT(n, 0);
        const std::size_t insideLength = static_cast<std::size_t>(n);

        // Reader: the key text of the member found.
        ArchiveFileEntry entry;
        std::uint64_t dir;
        ASSERT_EQ(0, FindArchiveFileEntry(&m.archive, inside, insideLength, &entry, &dir));
        char text[kArchiveFileKeyTextSize];
        EXPECT_EQ(expected, std::string(text, static_cast<std::size_t>(BuildFileKeyText(&m.archive, dir, &entry, text))));

        // Writer: the stored bytes are enciphered with that same text.
        ArchiveKey key;
        // Plain storage is used so the stored bytes are only enciphered, not compressed. XORing
        // them again with a key derived from the expected text restores the content only if the
        // writer used exactly that text.
        DeriveArchiveKey(expected.data(), expected.size(), &key);
        Bytes stored(m.image.begin() + static_cast<long>(m.archive.header.dataStart + entry.dataOffset),
                     m.image.begin() + static_cast<long>(m.archive.header.dataStart + entry.dataOffset + content.size()));
        XorArchiveData(stored.data(), stored.size(), content.size(), &key);
        EXPECT_EQ(content, stored);

        // Both ways: the member reads back.
        EXPECT_EQ(content, ReadMember(&m.archive, std::string(inside, insideLength)).value_or(Bytes{}));
    }
}

TEST(ArchiveRoundTrip, OtherCodePages) {
    // For each code page, the archive's page after opening is expected to be the normalised value.
    // A lower-case path converted into that page finds 'dir/Name.png'. The '*.TXT' search returns
    // the multibyte name in CP932 bytes, whatever page the archive stores it in.
    for (std::uint32_t cp : {1200u, 65001u, 32765u, 0u}) {
        ArchiveWriteOptions options;
        options.codePage = cp;
        MemoryArchive m;
        ASSERT_TRUE(WriteArchiveImage(options, {Member("dir/Name.png", {1, 2, 3}), Member("\x95\x5C.txt", {7})}, &m.image));
        ASSERT_TRUE(OpenMemory(&m, nullptr)) << cp;
        EXPECT_EQ(NormalizeArchiveCodePage(cp), m.archive.codePage);
        char path[64];
        const long n = ConvertArchiveText(932, m.archive.codePage, "dir/name.png", 12, path, sizeof(path));
        ASSERT_GT(n, 0);
        EXPECT_EQ((Bytes{1, 2, 3}), ReadMember(&m.archive, std::string(path, static_cast<std::size_t>(n))).value_or(Bytes{})) << cp;
        KitFileFindData found;
        const long p = ConvertArchiveText(932, m.archive.codePage, "*.TXT", 5, path, sizeof(path));
        ArchiveSearch* search = FindFirstInArchive(&m.archive, path, static_cast<std::size_t>(p), &found);
        ASSERT_NE(nullptr, search) << cp;
        EXPECT_STREQ("\x95\x5C.txt", found.name);
        CloseArchiveSearch(search);
    }
}

// ten.bin is stored plain for the stream test and the others use the default form. 'sub' holds a
// nested folder, and 'emptydir' is an explicit directory member. Each test gets a freshly written
// and opened archive.
class ArchiveMembers : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ArchiveWriteMember> members = {
            Member("ten.bin", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, kArchiveStorePlain),
            Member("A.PNG", {1}), Member("B.png", {2, 2}), Member("A.B.PNG", {3}),
            Member("sub/x.png", {4}), Member("sub/deeper/y.txt", {5}),
        };
        ArchiveWriteMember dir;
        dir.path = "emptydir";
        dir.isDirectory = true;
        members.push_back(dir);
        ASSERT_TRUE(WriteArchiveImage(ArchiveWriteOptions{}, members, &m.image));
        ASSERT_TRUE(OpenMemory(&m, nullptr));
    }
    // FindFirstInArchive fills the first result or returns null when nothing matches.
    // FindNextInArchive returns 0 while more results remain. A search through folders is expected
    // to leave the current folder at the root, 0.
    std::vector<std::string> Search(const std::string& pattern) {
        std::vector<std::string> names;
        KitFileFindData found;
        ArchiveSearch* search = FindFirstInArchive(&m.archive, pattern.data(), pattern.size(), &found);
        if (search == nullptr) return names;
        do names.push_back(found.name); while (FindNextInArchive(search, &found) == 0);
        CloseArchiveSearch(search);
        EXPECT_EQ(0u, m.archive.currentDir);
        return names;
    }
    MemoryArchive m;
};

TEST_F(ArchiveMembers, StreamReadsSeeksAndEnd) {
    ArchiveStream s;
    ASSERT_EQ(0, OpenArchiveStream(&s, &m.archive, "TEN.BIN", 7, 0));
    std::uint8_t buffer[4];
    // ten.bin holds the bytes 0 to 9: two reads of 4, then only the 2 left.
    EXPECT_EQ(4u, ReadArchiveStream(&s, buffer, 4));
    EXPECT_EQ(4u, ReadArchiveStream(&s, buffer, 4));
    EXPECT_EQ(2u, ReadArchiveStream(&s, buffer, 4));
    // Ending a read exactly at the end does not set end-of-file. Only the next read, which returns
    // 0, sets it, and a seek clears it again.
    EXPECT_EQ(0, CheckArchiveStreamEof(&s));
    EXPECT_EQ(0u, ReadArchiveStream(&s, buffer, 4));
    EXPECT_EQ(-1, CheckArchiveStreamEof(&s));
    SeekArchiveStream(&s, 5, 0);
    EXPECT_EQ(0, CheckArchiveStreamEof(&s));
    EXPECT_EQ(4u, ReadArchiveStream(&s, buffer, 4));
    EXPECT_EQ(5, buffer[0]);
    // Each seek starts from where the previous one left off. Origin 0 counts from the start, 1
    // from the position, 2 from the end, and results are clamped to 0..10. From 9: -3 from the
    // start gives 0; -100 stays 0; 100 clamps to 10; 10 - 2 = 8; INT64_MAX from 8 clamps to 10
    // without overflowing; INT64_MIN from the end gives 0.
    const std::pair<std::int64_t, int> seeks[] = {{-3, 0}, {-100, 1}, {100, 0}, {-2, 2}, {INT64_MAX, 1}, {INT64_MIN, 2}};
    const std::uint64_t expected[] = {0, 0, 10, 8, 10, 0};
    for (int i = 0; i < 6; ++i) {
        SeekArchiveStream(&s, seeks[i].first, seeks[i].second);
        EXPECT_EQ(expected[i], TellArchiveStream(&s)) << i;
    }
    EXPECT_EQ(1, CheckArchiveStreamIdle(&s));
    CloseArchiveStream(&s);
}

TEST_F(ArchiveMembers, LookupFindsMembersOnly) {
    // Lookups ignore case, accept backslashes and a leading slash, and find files only. A folder,
    // a trailing slash, a file used as a folder, a missing folder, an empty name and a 2000-byte
    // name all fail, and none of them moves the current folder.
    EXPECT_TRUE(ReadMember(&m.archive, "a.png").has_value());
    EXPECT_TRUE(ReadMember(&m.archive, "SUB\\DEEPER\\Y.TXT").has_value());
    EXPECT_TRUE(ReadMember(&m.archive, "/sub/x.png").has_value());
    EXPECT_FALSE(ReadMember(&m.archive, "sub").has_value());          // a directory
    EXPECT_FALSE(ReadMember(&m.archive, "sub/deeper").has_value());
    EXPECT_FALSE(ReadMember(&m.archive, "sub/").has_value());
    EXPECT_FALSE(ReadMember(&m.archive, "sub/x.png/y").has_value());  // a file is no folder
    EXPECT_FALSE(ReadMember(&m.archive, "nothere/x.png").has_value());
    EXPECT_FALSE(ReadMember(&m.archive, "").has_value());
    EXPECT_FALSE(ReadMember(&m.archive, std::string(2000, 'a')).has_value());
    EXPECT_EQ(0u, m.archive.currentDir);
}

TEST_F(ArchiveMembers, DirectoryWalk) {
    // '..' at the root fails. Relative paths start from the current folder, so 'DEEPER' after '..'
    // from SUB/DEEPER lands in the same folder again.
    EXPECT_EQ(-1, ChangeArchiveDirectory(&m.archive, "..", 2, 1, nullptr));
    ASSERT_EQ(0, ChangeArchiveDirectory(&m.archive, "SUB/DEEPER", 10, 1, nullptr));
    const std::uint64_t deeper = m.archive.currentDir;
    ASSERT_EQ(0, ChangeArchiveDirectory(&m.archive, "..", 2, 1, nullptr));
    ASSERT_EQ(0, ChangeArchiveDirectory(&m.archive, "DEEPER", 6, 1, nullptr));
    EXPECT_EQ(deeper, m.archive.currentDir);
    // A failed walk keeps the folders it reached before the missing one, so the current folder can
    // change even when -1 is returned.
    EXPECT_EQ(-1, ChangeArchiveDirectory(&m.archive, "/SUB/NONE", 9, 0, nullptr));
    EXPECT_NE(0u, m.archive.currentDir);  // stopped in SUB
    ASSERT_EQ(0, ChangeArchiveDirectory(&m.archive, "/", 1, 1, nullptr));
    EXPECT_EQ(0u, m.archive.currentDir);
}

TEST_F(ArchiveMembers, Search) {
    using V = std::vector<std::string>;
    // At the root a search lists '.' last and no '..'; inside 'sub', '.' and '..' follow the
    // entries. Folders, including the empty 'emptydir', appear among the files.
    EXPECT_EQ((V{"ten.bin", "A.PNG", "B.png", "A.B.PNG", "sub", "emptydir", "."}), Search("*"));
    EXPECT_EQ((V{"x.png", "deeper", ".", ".."}), Search("sub/*"));
    EXPECT_EQ((V{"A.PNG", "B.png"}), Search("*.png"));  // no backtracking: A.B.PNG does not match
    // Matching ignores case, so 'a*' also takes both upper-case names.
    EXPECT_EQ((V{"A.PNG", "A.B.PNG"}), Search("a*"));
    EXPECT_EQ((V{"y.txt"}), Search("SUB\\DEEPER\\?.TXT"));
    // A missing folder or a pattern that matches nothing gives an empty list, not a failure.
    EXPECT_EQ(V{}, Search("none/*"));
    EXPECT_EQ(V{}, Search("*.gif"));
    KitFileFindData found;
    // A pattern with no wildcard finds one entry by name and reports its folder flag and size.
    ArchiveSearch* s = FindFirstInArchive(&m.archive, "sub", 3, &found);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(1, found.isDirectory);
    CloseArchiveSearch(s);
    s = FindFirstInArchive(&m.archive, "B.PNG", 5, &found);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(2u, found.size);
    EXPECT_EQ(0, found.isDirectory);
    CloseArchiveSearch(s);
}

// The names a search returns in one archive, from a pattern in CP932.
std::vector<std::string> SearchNames(Archive* archive, const char* pattern) {
    std::vector<std::string> names;
    char inside[64];
    const long n = ConvertArchiveText(932, archive->codePage, pattern, std::strlen(pattern), inside, sizeof inside);
    KitFileFindData found;
    ArchiveSearch* search = FindFirstInArchive(archive, inside, static_cast<std::size_t>(n), &found);
    if (search == nullptr) return names;
    do names.push_back(found.name); while (FindNextInArchive(search, &found) == 0);
    CloseArchiveSearch(search);
    return names;
}

// Every matching member is returned: a name longer than a result holds comes back cut
// to its first 260 characters (whole two-byte characters), and a character without a
// CP932 form comes back as "?".
TEST(ArchiveSearchNames, LongAndForeignNamesComeBackCut) {
    // The 300-byte name comes back cut to 260. The wide name, 270 two-byte characters (540 bytes),
    // comes back as 260 whole characters (520 bytes) in each of the three code pages.
    const std::string longName = std::string(296, 'n') + ".txt";  // 300 characters
    std::string wideName;
    for (int i = 0; i < 270; ++i) wideName += "\x82\xA0";  // 270 two-byte characters
    wideName += ".txt";
    for (std::uint32_t cp : {932u, 1200u, 65001u}) {
        ArchiveWriteOptions options;
        options.codePage = cp;
        MemoryArchive m;
        ASSERT_TRUE(WriteArchiveImage(options, {Member(longName, {1}), Member(wideName, {2}), Member("a.txt", {3})},
                                      &m.image));
        ASSERT_TRUE(OpenMemory(&m, nullptr)) << cp;
        std::string wideCut;
        for (int i = 0; i < 260; ++i) wideCut += "\x82\xA0";
        EXPECT_EQ((std::vector<std::string>{longName.substr(0, 260), wideCut, "a.txt"}), SearchNames(&m.archive, "*.txt"))
            << cp;
    }

    // "qq.png" stored in UTF-8 and patched into a name whose first character has no
    // CP932 form ("\xC3\xA9", e with an accent); its upper-case field still matches.
    ArchiveWriteOptions options;
    options.codePage = 65001;
    options.noKey = true;
    options.rawHeaderTable = true;
    // A raw header table and no key keep the stored name as plain bytes in the image, so
    // std::search can find it. Searching for the lower-case bytes finds the name as written, not
    // its upper-case copy. Replacing two bytes keeps the name's length unchanged.
    MemoryArchive m;
    ASSERT_TRUE(WriteArchiveImage(options, {Member("qq.png", {1}), Member("b.png", {2})}, &m.image));
    const std::string stored = "qq.png";
    const auto at = std::search(m.image.begin(), m.image.end(), stored.begin(), stored.end());
    ASSERT_NE(m.image.end(), at);
    at[0] = 0xC3;
    at[1] = 0xA9;
    ASSERT_TRUE(OpenMemory(&m, nullptr));
    // The two replaced bytes form one character with no CP932 form, which comes back as a single
    // '?'.
    EXPECT_EQ((std::vector<std::string>{"?.png", "b.png"}), SearchNames(&m.archive, "*.png"));
}

TEST(ArchiveWildcard, Patterns) {
    struct Case { const char* name; const char* pattern; int result; };
    // Traced from the cases: '*' takes characters only up to the first one equal to the pattern's
    // next character, even '?', and never retries further on. So 'ABZBZ' fails 'A*Z', and 'A?C'
    // matches '*?C' while 'ABC' does not. '?' takes one whole character, both bytes of a
    // double-byte one, and a lone lead byte never matches half a character. 0 means a match, -1
    // none.
    const Case cases[] = {
        {"ABZ", "A*Z", 0}, {"AZ", "A*Z", 0}, {"ABZBZ", "A*Z", -1}, {"A.B.PNG", "*.PNG", -1},
        {"X.PNG", "*.PNG", 0}, {"X.PNG", "?.PNG", 0}, {"XY.PNG", "?.PNG", -1}, {"", "*", 0}, {"", "", 0},
        {"A", "", -1}, {"ABC", "A**", 0}, {"A?C", "*?C", 0}, {"ABC", "*?C", -1},
        {"\x95\x5C.PNG", "?.PNG", 0}, {"\x95\x5C", "\x95*", -1}, {".", "*.PNG", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, MatchArchiveWildcard(932, reinterpret_cast<const std::uint8_t*>(c.name), std::strlen(c.name),
                                                 reinterpret_cast<const std::uint8_t*>(c.pattern), std::strlen(c.pattern)))
            << c.name << " " << c.pattern;
    }
}

}  // namespace
