// The archive-backed file layer over archives and loose files in a scratch folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "assets/archive_layer.h"

namespace {

// Writes in binary and replaces any file already at path.
void WriteHostFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Yields an empty string when the file does not exist, so a log size can be taken before anything
// was logged.
std::string ReadHostText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Each test runs in its own scratch folder named after the test. The archive TK951MUNF.bin and the
// loose folder Tk951MunF both hold Reading.png with different contents, so the bytes read back
// show which source served a path.
class ArchiveLayer : public ::testing::Test {
protected:
    void SetUp() override {
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
        home = cwd;
        const std::string name = std::string("layer_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left behind, so the mkdir below succeeds.
        std::system(("rm -rf '" + name + "'").c_str());
        ASSERT_EQ(0, mkdir(name.c_str(), 0755));
        ASSERT_EQ(0, chdir(name.c_str()));
        SetArchiveExtension("bin");
        SetArchiveKeyText("Zx9#Kq2!Lm7$Vb4&");
        InitArchiveLayer();

        // The archive of the folder "Tk951MunF", written in another case than the paths use.
        ArchiveWriteOptions options;
        // The same key text the layer was given, so the layer can read the members.
        options.keyText = "Zx9#Kq2!Lm7$Vb4&";
        ASSERT_TRUE(WriteArchiveImage(options, {Member("Reading.png", archived), Member("sub/Deep.png", deep, kArchiveStoreLzHuffman),
                                                Member("Plain.bin", RandomBytes(5000, 3), kArchiveStorePlain)}, &image));
        // The archive's name differs in case from the folder and from the paths the tests use, so
        // finding it depends on matching without regard to case.
        WriteHostFile("TK951MUNF.bin", image);
        mkdir("Tk951MunF", 0755);
        WriteHostFile("Tk951MunF/Reading.png", loose);
        WriteHostFile("Tk951MunF/LooseOnly.png", loose);
        mkdir("Loose", 0755);
        WriteHostFile("Loose/a.png", loose);
        WriteHostFile("Loose/b.PNG", loose);
        WriteHostFile("Loose/c.txt", loose);
    }
    // Returns to the starting folder, so the next test's scratch folder is made beside this one
    // rather than inside it.
    void TearDown() override {
        TerminateArchiveLayer();
        SetArchiveKeyText(nullptr);
        ASSERT_EQ(0, chdir(home.c_str()));
    }
    // Reads one-byte items into a 777-byte buffer until a read returns 0 or a negative count. None
    // of the contents is a multiple of 777 bytes, so the last read is always partial.
    Bytes ReadAll(KitFileHandle h) {
        Bytes out;
        std::uint8_t buffer[777];
        for (;;) {
            const std::int64_t n = ReadArchivedFile(buffer, 1, sizeof(buffer), h);
            if (n <= 0) break;
            out.insert(out.end(), buffer, buffer + n);
        }
        return out;
    }
    // Returns nullopt when the open yields handle 0. Otherwise kind is 1 for an archive member and
    // 0 for a loose file. The end-of-file check is expected to be -1 after reading to the end, and
    // the close to return 0.
    std::optional<Bytes> OpenRead(const char* path, int* archived = nullptr) {
        const KitFileHandle h = OpenArchivedFile(path, 0, 0);
        if (h == 0) return std::nullopt;
        if (archived) *archived = IsArchivedFileHandle(h);
        Bytes b = ReadAll(h);
        EXPECT_EQ(-1, CheckArchivedFileEof(h));
        EXPECT_EQ(0, CloseArchivedFile(h));
        return b;
    }
    // A token of -1 means no match and gives an empty set. The do-while keeps the entry from
    // FindFirstArchivedFile, and the set makes the order of results irrelevant.
    std::set<std::string> Search(const char* pattern) {
        std::set<std::string> names;
        KitFileFindData found;
        const KitSearchToken t = FindFirstArchivedFile(pattern, &found);
        if (t == -1) return names;
        do names.insert(found.name); while (FindNextArchivedFile(t, &found) == 0);
        EXPECT_EQ(0, CloseArchivedFileSearch(t));
        return names;
    }
    std::string home;
    Bytes image;
    // Sizes of 30000 and 9000 give the archived members several blocks of real content, unlike the
    // five-byte loose file.
    const Bytes archived = MixedContent(30000, 1);
    const Bytes deep = MixedContent(9000, 2);
    const Bytes loose = Bytes{'l', 'o', 'o', 's', 'e'};
};

// The archive member wins over the loose file of the same name. Mixed separators and case still
// reach sub/Deep.png. A path that names the folder itself opens nothing.
TEST_F(ArchiveLayer, ArchiveWinsAndLooseFilesFillIn) {
    int kind = -2;
    EXPECT_EQ(archived, OpenRead("Tk951MunF\\Reading.png", &kind));
    EXPECT_EQ(1, kind);
    EXPECT_EQ(deep, OpenRead("tk951munf/SUB\\deep.PNG", &kind));
    EXPECT_EQ(1, kind);
    EXPECT_EQ(loose, OpenRead("Tk951MunF\\LooseOnly.png", &kind));
    EXPECT_EQ(0, kind);
    EXPECT_EQ(loose, OpenRead("LOOSE\\A.PNG", &kind));  // loose names match without regard to case
    EXPECT_EQ(0, kind);
    EXPECT_FALSE(OpenRead("Tk951MunF\\Missing.png").has_value());
    EXPECT_FALSE(OpenRead("Tk951MunF").has_value());
    EXPECT_EQ(loose, OpenRead("Tk951MunF/../Loose/a.png", &kind));  // no archive outside the working folder
    EXPECT_EQ(0, kind);
}

// Two opens of one member share archive slot 0, whose reference count is raised to 2.
TEST_F(ArchiveLayer, HandlesShareOneArchive) {
    const KitFileHandle a = OpenArchivedFile("Tk951MunF\\Plain.bin", 0, 0);
    const KitFileHandle b = OpenArchivedFile("Tk951MunF\\Plain.bin", 0, 1);
    ASSERT_NE(0u, a);
    ASSERT_NE(0u, b);
    EXPECT_EQ(0xF0000000u, a & 0xF0000000u);
    EXPECT_EQ(1, OpenArchiveCount());
    EXPECT_EQ(2, ArchiveSlotRefCount(0));
    std::uint8_t x[100], y[100];
    // Fifty two-byte items move a to offset 100, so the read returns an item count and not a byte
    // count.
    EXPECT_EQ(50, ReadArchivedFile(x, 2, 50, a));
    EXPECT_EQ(0, SeekArchivedFile(b, 4900, 0));
    EXPECT_EQ(4900, TellArchivedFile(b));
    // From 4900 in the 5000-byte member, exactly one 100-byte item fits.
    EXPECT_EQ(1, ReadArchivedFile(y, 100, 1, b));
    EXPECT_EQ(0, ReadArchivedFile(y, 100, 1, b));  // 0 whole items left
    // b's seek and reads leave a's position where it was.
    EXPECT_EQ(100, TellArchivedFile(a));
    EXPECT_EQ(0, std::memcmp(x, RandomBytes(5000, 3).data(), 100));
    EXPECT_EQ(1, CheckArchivedFileIdle(b));
    EXPECT_EQ(0, CloseArchivedFile(a));
    EXPECT_EQ(0, CloseArchivedFile(b));
    EXPECT_EQ(0, ArchiveSlotRefCount(0));
    // With both handles closed, the count is 0 while the archive itself stays open.
    EXPECT_EQ(1, OpenArchiveCount());  // kept open for the next use
    // A closed handle and handles the layer never issued are refused with -1.
    EXPECT_EQ(-1, CloseArchivedFile(a));
    EXPECT_EQ(-1, ReadArchivedFile(x, 1, 1, a));
    EXPECT_EQ(-1, IsArchivedFileHandle(0x12345678));
    EXPECT_EQ(-1, TellArchivedFile(0xFFFFFFFF));
}

// Archive folders are matched without regard to case; ".." and "." appear when searching a
// subfolder of an archive. In loose folders, *.png also matches b.PNG and ? stands for one
// character.
TEST_F(ArchiveLayer, SearchesArchivesAndLooseFolders) {
    EXPECT_EQ((std::set<std::string>{"Reading.png"}), Search("Tk951MunF\\*.png"));
    EXPECT_EQ((std::set<std::string>{"Deep.png", ".", ".."}), Search("TK951MUNF/sub/*"));
    EXPECT_EQ((std::set<std::string>{"a.png", "b.PNG"}), Search("Loose\\*.png"));
    EXPECT_EQ((std::set<std::string>{"c.txt"}), Search("loose/?.TXT"));
    EXPECT_TRUE(Search("Tk951MunF\\*.gif").empty());
    EXPECT_TRUE(Search("Nowhere\\*").empty());
    KitFileFindData found;
    const KitSearchToken t = FindFirstArchivedFile("Tk951MunF\\Plain.bin", &found);
    ASSERT_NE(-1, t);
    EXPECT_EQ(5000u, found.size);
    // An open search counts as a reference on the archive until the search is closed.
    EXPECT_EQ(1, ArchiveSlotRefCount(0));  // the search holds the archive
    CloseArchivedFileSearch(t);
    EXPECT_EQ(0, ArchiveSlotRefCount(0));
}

// The archive is named by the UTF-8 host form of the folder, and the request uses its Shift-JIS
// bytes. A member missing from the archive is served from the loose folder, yet the search lists
// only the archive's member.
TEST_F(ArchiveLayer, ShiftJisFolderWhoseTrailByteIsABackslash) {
    // "表" (0x95 0x5C) as a folder: its trail byte is not a separator.
    ArchiveWriteOptions options;
    options.keyText = "Zx9#Kq2!Lm7$Vb4&";
    Bytes img;
    ASSERT_TRUE(WriteArchiveImage(options, {Member("\x83\x5C.png", {1, 2, 3})}, &img));
    // Host names are UTF-8.
    WriteHostFile("\xE8\xA1\xA8.bin", img);
    mkdir("\xE8\xA1\xA8", 0755);
    WriteHostFile("\xE8\xA1\xA8/\xE3\x82\xBD" "2.png", {4});
    int kind;
    EXPECT_EQ((Bytes{1, 2, 3}), OpenRead("\x95\x5C\\\x83\x5C.png", &kind));
    EXPECT_EQ(1, kind);
    EXPECT_EQ((Bytes{4}), OpenRead("\x95\x5C\\\x83\x5C" "2.png", &kind));
    EXPECT_EQ(0, kind);
    // A folder with an archive is searched in the archive alone.
    EXPECT_EQ((std::set<std::string>{"\x83\x5C.png"}), Search("\x95\x5C\\*.png"));
}

// Each case restarts the layer and leaves only its own archive file. An empty, null or
// 64-character extension makes the layer look for the default extension, and "pak" is used as
// given.
TEST_F(ArchiveLayer, ExtensionAndKeySettings) {
    const char defaultExtension[] = {'D', 'X', 'A', '\0'};
    const std::string byDefault = std::string("Tk951MunF.") + defaultExtension;
    const struct { const char* extension; const char* file; } cases[] = {
        {"", byDefault.c_str()}, {nullptr, byDefault.c_str()},
        {"0123456789012345678901234567890123456789012345678901234567890123", byDefault.c_str()},  // 64 characters
        {"pak", "Tk951MunF.pak"},
    };
    // Removed so that the file each case writes is the only archive that can serve the folder.
    std::remove("TK951MUNF.bin");
    for (const auto& c : cases) {
        TerminateArchiveLayer();
        InitArchiveLayer();
        SetArchiveExtension(c.extension);
        WriteHostFile(c.file, image);
        int kind;
        EXPECT_EQ(archived, OpenRead("Tk951MunF\\Reading.png", &kind)) << c.file;
        EXPECT_EQ(1, kind) << c.file;
        std::remove(c.file);
    }
    // A 70-byte key text is used as its first 63 bytes.
    const std::string longKey(70, 'k');
    ArchiveWriteOptions options;
    const std::string cut = longKey.substr(0, 63);
    options.keyText = cut.c_str();
    Bytes img;
    ASSERT_TRUE(WriteArchiveImage(options, {Member("x.bin", {5, 6})}, &img));
    // The extension is still "pak" from the last case, so the archive of folder K is K.pak.
    WriteHostFile("K.pak", img);
    SetArchiveKeyText(longKey.c_str());
    EXPECT_EQ((Bytes{5, 6}), OpenRead("K/x.bin"));
}

// Cutting 10 bytes makes the archive unusable, so the folder's loose Reading.png is served and a
// log line is added.
TEST_F(ArchiveLayer, DamagedArchiveFallsBackAndIsLogged) {
    Bytes bad = image;
    bad.resize(bad.size() - 10);
    WriteHostFile("TK951MUNF.bin", bad);
    const std::string logBefore = ReadHostText("Tk951MunX.log");
    int kind;
    EXPECT_EQ(loose, OpenRead("Tk951MunF\\Reading.png", &kind));
    EXPECT_EQ(0, kind);
    const std::string log = ReadHostText("Tk951MunX.log");
    EXPECT_GT(log.size(), logBefore.size());
    EXPECT_EQ(std::string::npos, log.find("Zx9#Kq2!Lm7$Vb4&"));  // the key text is never logged
}

// Loose.bin is 64 bytes that are not an archive, so both folders have a damaged archive. Twenty
// opens over five rounds still log the message exactly twice.
TEST_F(ArchiveLayer, DamagedArchiveIsLoggedOncePerArchive) {
    Bytes bad = image;
    bad.resize(bad.size() - 10);
    WriteHostFile("TK951MUNF.bin", bad);
    WriteHostFile("Loose.bin", Bytes(64, 0x5A));
    // Every file of both folders tries its damaged archive again.
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(loose, OpenRead("Tk951MunF\\Reading.png"));
        EXPECT_EQ(loose, OpenRead("Tk951MunF\\LooseOnly.png"));
        EXPECT_EQ(loose, OpenRead("Loose\\a.png"));
        EXPECT_EQ(std::nullopt, OpenRead("Tk951MunF\\Missing.png"));
    }
    const std::string log = ReadHostText("Tk951MunX.log");
    const std::string line = "アーカイブファイルが壊れているため使用できません";
    std::size_t count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    EXPECT_EQ(2u, count);  // one line for each of the two archives
}

// Fills every open-file slot; the next open returns 0 and is logged. Freeing slot 123 lets an open
// of another member succeed.
TEST_F(ArchiveLayer, OpenFileTableLimit) {
    std::vector<KitFileHandle> handles;
    for (int i = 0; i < kOpenFileSlots; ++i) {
        const KitFileHandle h = OpenArchivedFile("Tk951MunF/Plain.bin", 0, 0);
        ASSERT_NE(0u, h) << i;
        handles.push_back(h);
    }
    const std::string logBefore = ReadHostText("Tk951MunX.log");
    EXPECT_EQ(0u, OpenArchivedFile("Tk951MunF/Plain.bin", 0, 0));
    EXPECT_GT(ReadHostText("Tk951MunX.log").size(), logBefore.size());
    EXPECT_EQ(0, CloseArchivedFile(handles[123]));
    handles[123] = OpenArchivedFile("Tk951MunF/Reading.png", 0, 0);
    EXPECT_NE(0u, handles[123]);
    for (KitFileHandle h : handles) CloseArchivedFile(h);
}

// SetUseArchive switches between the layer's table and the plain table only while one of them is
// current. A table a caller installed with KitSetFileOps stays in place, and passing nullptr at
// the end removes it.
TEST_F(ArchiveLayer, UseArchiveSwitchesOnlyTheDefaultSet) {
    StartArchiveLayer();
    EXPECT_EQ(0, std::memcmp(KitCurrentFileOps(), ArchiveLayerFileOps(), sizeof(KitFileOps)));
    SetUseArchive(0);
    EXPECT_EQ(0, std::memcmp(KitCurrentFileOps(), KitPlainFileOps(), sizeof(KitFileOps)));
    SetUseArchive(1);
    EXPECT_EQ(0, std::memcmp(KitCurrentFileOps(), ArchiveLayerFileOps(), sizeof(KitFileOps)));
    KitFileOps own = *ArchiveLayerFileOps();
    own.idle = [](KitFileHandle) { return 7; };
    KitSetFileOps(&own);
    SetUseArchive(0);
    EXPECT_EQ(7, KitCurrentFileOps()->idle(0));  // a caller's table is left alone
    SetUseArchive(1);
    KitSetFileOps(nullptr);
}

// Relative paths resolve against the layer's current folder. Inside LOOSE, Tk951MunF is no longer
// reachable, and ".." brings it back.
TEST_F(ArchiveLayer, DirectoryOperations) {
    char before[4096];
    ASSERT_EQ(0, GetArchiveLayerDirectory(before));
    EXPECT_EQ(archived, OpenRead("Tk951MunF/Reading.png"));
    ASSERT_EQ(0, ChangeArchiveLayerDirectory("LOOSE"));
    EXPECT_EQ(loose, OpenRead("a.png"));
    EXPECT_FALSE(OpenRead("Tk951MunF/Reading.png").has_value());  // relative to the new folder
    char now[64];
    // The scratch path is longer than three characters, so a four-byte buffer cannot hold it and
    // -1 is returned.
    EXPECT_EQ(-1, GetArchiveLayerDirectoryBounded(now, 4));
    ASSERT_EQ(0, ChangeArchiveLayerDirectory(".."));
    EXPECT_EQ(archived, OpenRead("Tk951MunF/Reading.png"));
}


// An archive whose absolute path is at most 520 characters long is used; from 521 on
// its folder is served from loose files, and the first such archive is logged, once.
// Characters as the system counts them: "表" is three bytes in a host path and one
// character, "🚃" (outside the basic plane, so only in the working folder's host path,
// never in a Shift-JIS one) four bytes and two characters.
TEST_F(ArchiveLayer, AnArchivePathOfUpTo520CharactersIsUsedALongerOneIsLoggedOnce) {
    // Every path below a folder of a known length: "/tmp/tkpath" and six characters.
    char base[] = "/tmp/tkpathXXXXXX";
    // mkdtemp replaces the six X characters, so base stays 17 characters long, and every case's
    // length is counted from that.
    ASSERT_NE(nullptr, mkdtemp(base));
    struct RemoveBase {
        const char* path;
        ~RemoveBase() { std::filesystem::remove_all(path); }
    } removeBase{base};
    ASSERT_EQ(17u, std::strlen(base));
    // The archive's absolute path: base "/" work "/" folder ".bin", the folder of
    // components of one unit repeated (host "/", program "\\" between them).
    struct Case {
        // Only used to label the case in the trace. For example, 17 + 1 + 1 + 1 + (200 + 1 + 200 +
        // 1 + 94) + 4 gives 520.
        std::size_t characters;  // written out: 17 + 1 + work + 1 + folder + 4
        const char* work;        // host text
        const char* unitHost;
        const char* unitProgram;
        // The number of repeated units in each folder level; levels are joined by one separator
        // each.
        std::vector<int> components;  // units in each
        bool used;
    };
    // One character outside the basic plane, which the comments above count as two characters.
    const char* const kTrain = reinterpret_cast<const char*>(u8"\U0001F683");
    std::string sixtyTrains;
    for (int i = 0; i < 60; ++i) sixtyTrains += kTrain;
    const std::string eAndSixtyTrains = "e" + sixtyTrains;
    const Case cases[] = {
        // 17 + 1 + 1 + 1 + (200 + 1 + 200 + 1 + 94) + 4
        {520, "a", "x", "x", {200, 200, 94}, true},
        {521, "b", "x", "x", {200, 200, 95}, false},
        // 17 + 1 + 1 + 1 + (82 x 5 + 81 + 5) + 4; 1,481 bytes
        {520, "c", "\xE8\xA1\xA8", "\x95\x5C", {82, 82, 82, 82, 82, 81}, true},
        {521, "d", "\xE8\xA1\xA8", "\x95\x5C", {82, 82, 82, 82, 82, 82}, false},
        // 17 + 1 + 60 x 2 + 1 + (200 + 1 + 176) + 4; 460 code points, 640 bytes
        {520, sixtyTrains.c_str(), "x", "x", {200, 176}, true},
        // 17 + 1 + (1 + 60 x 2) + 1 + (200 + 1 + 176) + 4; 461 code points
        {521, eAndSixtyTrains.c_str(), "x", "x", {200, 176}, false},
        // 17 + 1 + 1 + 1 + (200 x 10 + 26 + 10) + 4
        {2060, "f", "x", "x", {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 26}, false},
    };
    const std::string line = "アーカイブファイルのパスが520文字を超えるため使用できません";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.characters) + " " + c.work);
        const std::string work = std::string(base) + "/" + c.work;
        std::filesystem::create_directories(work);
        ASSERT_EQ(0, chdir(work.c_str()));
        char cwd[4096];
        ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
        // The folder really entered must equal the one the lengths were counted for.
        ASSERT_EQ(work, cwd);
        std::string host;
        std::string program;
        // Builds the same folder twice: host with "/" between levels and unitHost units, program
        // with "\\" and unitProgram units.
        for (std::size_t k = 0; k < c.components.size(); ++k) {
            if (k > 0) {
                host += "/";
                program += "\\";
            }
            for (int i = 0; i < c.components[k]; ++i) {
                host += c.unitHost;
                program += c.unitProgram;
            }
        }
        std::filesystem::create_directories(host);
        // The archive sits beside its folder, whose loose copies of Reading.png and LooseOnly.png
        // are used when the archive is not.
        WriteHostFile(host + ".bin", image);
        WriteHostFile(host + "/Reading.png", loose);
        WriteHostFile(host + "/LooseOnly.png", loose);

        // Restarting the layer means no archive opened in an earlier case is reused. The log is
        // then read only from this case's starting size on.
        TerminateArchiveLayer();
        InitArchiveLayer();
        const std::size_t logBefore = ReadHostText("Tk951MunX.log").size();
        // Three rounds show that a path that is too long is logged once, not once per open.
        for (int round = 0; round < 3; ++round) {
            int kind = -2;
            // Within 520 characters, the archive serves Reading.png; past that, the loose copy
            // does.
            EXPECT_EQ(c.used ? archived : loose, OpenRead((program + "\\Reading.png").c_str(), &kind));
            EXPECT_EQ(c.used ? 1 : 0, kind);
            EXPECT_EQ(loose, OpenRead((program + "\\LooseOnly.png").c_str()));
        }
        const std::string log = ReadHostText("Tk951MunX.log").substr(logBefore);
        std::size_t count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
        EXPECT_EQ(c.used ? 0u : 1u, count) << log;
    }
    // Leaves base before RemoveBase deletes it at the end of scope, so the working folder is not
    // removed from under the test.
    ASSERT_EQ(0, chdir(home.c_str()));
}

}  // namespace
