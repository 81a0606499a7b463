/*
 * Exercises the kit's file layer against a small tree that the fixture rebuilds under kitfiles
 * before each test. Program-style paths, with backslashes and any letter case, are resolved to
 * real host paths. Wildcard patterns are matched the way the program's save-slot search needs. The
 * plain operations table is checked for searching, reading, seeking and refusing dead handles.
 * SetUp also reinstalls the plain table, so a test that installs its own table cannot leak it into
 * the next. The directory test changes the working directory and must change back before it ends,
 * since every other test uses relative paths.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/kit_charset.h"
#include "kit/kit_file.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
    // Creating the parent folders first lets a single call build a nested path such as
    // kitfiles/Save/TkSv01.bin.
    fs::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT_NE only returns from this helper, so a failed open skips the write but does not stop
    // the calling SetUp.
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

class KitFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removing the whole tree first means every test sees the same files, whatever an earlier
        // run left behind.
        fs::remove_all("kitfiles");
        WriteFile("kitfiles/Pics/Reading.png", "0123456789");
        // "表" is 0x95 0x5C in Shift-JIS: its trail byte is the backslash code.
        WriteFile("kitfiles/\xE8\xA1\xA8\xE7\xA4\xBA/a.txt", "hello");  // UTF-8 on the host
        WriteFile("kitfiles/Save/TkSv01.bin", std::string(100, 'x'));
        WriteFile("kitfiles/Save/TkSv02.bin", std::string(7, 'y'));
        WriteFile("kitfiles/Save/TkSv1.bin", "");
        WriteFile("kitfiles/Save/TkSv03.bmp", "");
        // A folder whose name fits the pattern; the search reports it with isDirectory set.
        fs::create_directories("kitfiles/Save/TkSv99.bin");
        // utimbuf holds the access time, then the modification time; the search test expects the
        // second as lastWriteTime.
        struct utimbuf times = {1000000000, 1234567890};
        utime("kitfiles/Save/TkSv01.bin", &times);
        // Installing null puts back the plain table, as the table test below confirms.
        KitSetFileOps(nullptr);
    }
    const KitFileOps* ops = KitPlainFileOps();
};

TEST_F(KitFileTest, HostPathMapsSeparatorsAndCase) {
    struct Case {
        const char* path;
        const char* host;
    } cases[] = {
        {"kitfiles\\PICS\\reading.PNG", "kitfiles/Pics/Reading.png"},
        {"kitfiles/pics/Reading.png", "kitfiles/Pics/Reading.png"},
        {"kitfiles\\表示\\A.TXT", "kitfiles/\xE8\xA1\xA8\xE7\xA4\xBA/a.txt"},
        {"kitfiles\\Pics\\New.png", "kitfiles/Pics/New.png"},
        {"kitfiles\\Nothing\\deeper", "kitfiles/Nothing/deeper"},
    };
    // Backslashes become slashes, and each existing component takes its real spelling whatever
    // case was given. Components that do not exist, such as New.png or Nothing/deeper, keep the
    // spelling given. The non-ASCII folder resolves to the host's UTF-8 name.
    for (const Case& c : cases) {
        char host[4096];
        ASSERT_EQ(0, KitHostPath(c.path, host, sizeof host)) << c.path;
        EXPECT_STREQ(c.host, host);
    }
    char small[8];
    // The host path kitfiles/Pics/Reading.png is 25 characters plus the terminator, so an 8-byte
    // buffer gets -1.
    EXPECT_EQ(-1, KitHostPath("kitfiles\\Pics\\Reading.png", small, sizeof small));
}

TEST_F(KitFileTest, WildcardsMatchLikeTheProgramExpects) {
    struct Case {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        {"TkSv??.bin", "TkSv01.bin", 1},  {"TkSv??.bin", "tksv01.BIN", 1},
        {"TkSv??.bin", "TkSv001.bin", 0},
        {"tmp*.tmp", "tmp.tmp", 1},       {"tmp*.tmp", "tmpAB12.tmp", 1},
        {"tmp*.tmp", "tmpAB12.tmpx", 0},  {"*.*", "noext", 1},
        {"*", "anything", 1},             {"?", "表", 1},
        {"表*", "表示", 1},
        {"*示", "表示", 1},               {"a*b*c", "aXbYc", 1},
        {"a*b*c", "aXbY", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.match, KitMatchWildcard(c.pattern, c.name)) << c.pattern << " " << c.name;
    }
}

TEST_F(KitFileTest, QuestionMarkMatchesNothingAtADotOrTheEnd) {
    struct Case {
        const char* pattern;
        const char* name;
        int match;
    } cases[] = {
        // The save-slot search.
        {"Tk951MunSv??.bin", "Tk951MunSv.bin", 1},
        {"Tk951MunSv??.bin", "Tk951MunSv3.bin", 1},
        {"Tk951MunSv??.bin", "Tk951MunSv03.bin", 1},
        {"Tk951MunSv??.bin", "tk951munsv3.BIN", 1},
        {"Tk951MunSv??.bin", "Tk951MunSv123.bin", 0},
        {"Tk951MunSv??.bin", "Tk951MunSv..bin", 0},
        // At the end of the name.
        {"ab??", "ab", 1},                {"ab??", "abc", 1},
        {"ab??", "abcde", 0},             {"??", "表", 1},
        // "?" never takes the "." itself.
        {"a?c", "a.c", 0},                {"a?.c", "a.c", 1},
        {"a??c", "aXc", 0},
        // A two-byte character is one.
        {"Sv??.bin", "Sv表.bin", 1},      {"Sv??.bin", "Sv表示.bin", 1},
        {"Sv??.bin", "Sv表示x.bin", 0},   {"?表", "表", 0},
        // With "*".
        {"*?.bin", "x.bin", 1},           {"x*?y", "xy", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.match, KitMatchWildcard(c.pattern, c.name)) << c.pattern << " " << c.name;
    }
}

TEST_F(KitFileTest, SearchListsMatchesWithSizeTimeAndFolderFlag) {
    KitFileFindData data;
    // The folder is written as save in lower case and still resolves to Save.
    KitSearchToken token = ops->findFirst("kitfiles\\save\\TkSv??.bin", &data);
    ASSERT_NE(-1, token);
    std::string names;
    int found = 0;
    do {
        ++found;
        names += data.name;
        names += data.isDirectory ? "/" : "";
        names += ";";
        if (std::strcmp(data.name, "TkSv01.bin") == 0) {
            EXPECT_EQ(100u, data.size);
            EXPECT_EQ(1234567890, data.lastWriteTime);
        }
    } while (ops->findNext(token, &data) == 0);
    // TkSv03.bmp is absent for its extension, and TkSv1.bin is present because ? matched nothing;
    // this is the order the search is expected to yield.
    EXPECT_EQ("TkSv01.bin;TkSv02.bin;TkSv1.bin;TkSv99.bin/;", names);
    // Once the search is exhausted, findNext keeps returning -1, and a token can be closed only
    // once.
    EXPECT_EQ(-1, ops->findNext(token, &data));
    EXPECT_EQ(0, ops->findClose(token));
    EXPECT_EQ(-1, ops->findClose(token));
    // findFirst gives -1 both when nothing matches and when the folder is missing.
    EXPECT_EQ(-1, ops->findFirst("kitfiles\\Save\\none*.x", &data));
    EXPECT_EQ(-1, ops->findFirst("kitfiles\\Missing\\*", &data));
}

TEST_F(KitFileTest, PlainOperationsReadSeekAndEnd) {
    KitFileHandle f = ops->open("KITFILES\\pics\\reading.png", 0, 0);
    ASSERT_NE(0u, f);
    EXPECT_EQ(0, ops->isArchived(f));
    EXPECT_EQ(1, ops->idle(f));
    char buffer[16] = {};
    // read counts items like fread: one-byte items, four asked, four read.
    EXPECT_EQ(4, ops->read(buffer, 1, 4, f));
    EXPECT_STREQ("0123", buffer);
    EXPECT_EQ(4, ops->tell(f));
    EXPECT_EQ(0, ops->eof(f));
    // Whence 2 is the end, so -2 on the 10-byte file puts the position at 8; the read asking for 8
    // gets only the last 2.
    EXPECT_EQ(0, ops->seek(f, -2, 2));
    EXPECT_EQ(2, ops->read(buffer, 1, 8, f));
    // At the end, eof reports -1 rather than 1.
    EXPECT_EQ(-1, ops->eof(f));
    EXPECT_EQ(0, ops->seek(f, 0, 0));
    // After rewinding, two 5-byte items take all 10 bytes and count as 2.
    EXPECT_EQ(2, ops->read(buffer, 5, 2, f));
    EXPECT_EQ(0, ops->close(f));
    // A closed or never-opened handle is refused everywhere.
    EXPECT_EQ(-1, ops->close(f));
    EXPECT_EQ(-1, ops->read(buffer, 1, 1, f));
    EXPECT_EQ(-1, ops->tell(0));
    EXPECT_EQ(-1, ops->eof(12345));
    EXPECT_EQ(-1, ops->isArchived(0));
    // open returns 0 both for a missing file and for a folder.
    EXPECT_EQ(0u, ops->open("kitfiles\\pics\\missing.png", 0, 0));
    EXPECT_EQ(0u, ops->open("kitfiles\\pics", 0, 0));
}

TEST_F(KitFileTest, InstalledTableIsCopiedAndRestored) {
    KitFileOps custom = *KitPlainFileOps();
    // A lambda with no captures converts to the plain function pointer the table holds.
    custom.idle = [](KitFileHandle) { return 7; };
    KitSetFileOps(&custom);
    custom.idle = nullptr;  // the kit keeps its own copy
    EXPECT_EQ(7, KitCurrentFileOps()->idle(0));
    KitSetFileOps(nullptr);
    // Installing null restores the plain table itself, not a copy of it.
    EXPECT_EQ(KitPlainFileOps(), KitCurrentFileOps());
}

TEST_F(KitFileTest, DirectoryQueryGivesShiftJis) {
    char here[4096];
    // The starting directory is saved so the test can return to it, since the other tests use
    // paths relative to it.
    ASSERT_EQ(0, ops->getDirectory(here));
    ASSERT_EQ(0, ops->changeDirectory("kitfiles\\表示"));
    char inside[4096];
    ASSERT_EQ(0, ops->getDirectoryBounded(inside, sizeof inside));
    std::size_t n = std::strlen(inside);
    ASSERT_GE(n, 4u);
    // The folder name comes back in Shift-JIS, not the host's UTF-8, and whole, although the trail
    // byte of its first character is the backslash code.
    EXPECT_EQ(0, std::memcmp(inside + n - 4, "\x95\x5C\x8E\xA6", 4));
    char tiny[4];
    // A 4-byte buffer cannot hold the path, so the bounded query refuses with -1.
    EXPECT_EQ(-1, ops->getDirectoryBounded(tiny, sizeof tiny));
    ASSERT_EQ(0, ops->changeDirectory(here));
}

}  // namespace
