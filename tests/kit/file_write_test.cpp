// The replacing writer and the regular-file reader and appender: a write that fails or
// is killed at any step leaves the previous file whole, a read-only file is never
// replaced, the folder is synced after the rename, and a FIFO or device is never opened
// for reading or writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/killed_child.h"
#include "kit/kit_file.h"
#include "kit/kit_picture.h"
#include "kit_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Pattern(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed) & 0xFF);
    return s;
}

mode_t ModeOf(const std::string& path) {
    struct stat st = {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Each test in a folder of its own (the tests of this program may run side by side).
class FileWriteTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        previous_ = fs::current_path();
        folder_ = previous_ / (std::string("filewrite_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "SaveData");
        fs::current_path(folder_);
    }
    void TearDown() override {
        KitSetWriteFault(nullptr);
        fs::current_path(previous_);
        std::error_code ignored;
        fs::permissions(folder_ / "SaveData", fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder_, ignored);
        KitTest::TearDown();
    }

    // Runs body in a child process and expects the child to die by SIGKILL.
    static void ExpectKilledChild(void (*body)(const void*), const void* argument) {
        ASSERT_TRUE(EndsKilled([&] { body(argument); })) << "the write was not interrupted";
    }

    fs::path previous_;
    fs::path folder_;
};

struct FaultCase {
    const char* what;
    KitWriteFault fault;
    bool newFileInPlace;  // the fault comes after the rename
};

const FaultCase kFaults[] = {
    {"nothing written", {kKitWriteStepBytes, 0, 0}, false},
    {"cut after one byte", {kKitWriteStepBytes, 1, 0}, false},
    {"cut inside the second chunk", {kKitWriteStepBytes, 20000, 0}, false},
    {"cut before the last byte", {kKitWriteStepBytes, 49999, 0}, false},
    {"sync of the file", {kKitWriteStepSync, -1, 0}, false},
    {"rename", {kKitWriteStepRename, -1, 0}, false},
    {"sync of the folder", {kKitWriteStepFolderSync, -1, 0}, true},
};

TEST_F(FileWriteTest, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary) {
    const std::string old = Pattern(3000, 1);
    const std::string fresh = Pattern(50000, 2);
    for (const FaultCase& c : kFaults) {
        WriteAll("SaveData/file.bin", old);
        KitSetWriteFault(&c.fault);
        // Only the folder's sync comes after the rename: then the new file stands, and
        // the caller hears (-2) that it is not known to be on disk.
        EXPECT_EQ(c.newFileInPlace ? -2 : -1, KitWriteFileReplacing("SaveData\\file.bin", fresh.data(), fresh.size()))
            << c.what;
        KitSetWriteFault(nullptr);
        EXPECT_EQ(c.newFileInPlace ? fresh : old, ReadAll("SaveData/file.bin")) << c.what;
        EXPECT_FALSE(fs::exists("SaveData/file.bin.part")) << c.what;
    }
    ASSERT_EQ(0, KitWriteFileReplacing("SaveData\\file.bin", fresh.data(), fresh.size()));
    EXPECT_EQ(fresh, ReadAll("SaveData/file.bin"));
}

TEST_F(FileWriteTest, AReadOnlyFileIsNeitherReplacedNorMadeWritable) {
    WriteAll("settings.bin", "old settings");
    ASSERT_EQ(0, chmod("settings.bin", 0444));
    EXPECT_EQ(-1, KitWriteFileReplacing("settings.bin", "new", 3));
    EXPECT_EQ("old settings", ReadAll("settings.bin"));
    EXPECT_EQ(0444u, ModeOf("settings.bin"));
    EXPECT_FALSE(fs::exists("settings.bin.part"));

    // A file that may be written keeps its own permission bits when it is replaced.
    WriteAll("private.bin", "old");
    ASSERT_EQ(0, chmod("private.bin", 0600));
    EXPECT_EQ(0, KitWriteFileReplacing("private.bin", "new", 3));
    EXPECT_EQ("new", ReadAll("private.bin"));
    EXPECT_EQ(0600u, ModeOf("private.bin"));

    // Something other than a file in the way is not replaced either.
    fs::create_directories("folder.bin");
    EXPECT_EQ(-1, KitWriteFileReplacing("folder.bin", "new", 3));
    EXPECT_TRUE(fs::is_directory("folder.bin"));
    ASSERT_EQ(0, mkfifo("pipe.bin", 0644));
    EXPECT_EQ(-1, KitWriteFileReplacing("pipe.bin", "new", 3));
    EXPECT_TRUE(fs::is_fifo("pipe.bin"));
    EXPECT_FALSE(fs::exists("pipe.bin.part"));

    // Asked beforehand, the writer says the same.
    for (const char* name : {"settings.bin", "folder.bin", "pipe.bin"}) EXPECT_EQ(-1, KitMayReplaceFile(name)) << name;
    for (const char* name : {"private.bin", "missing.bin"}) EXPECT_EQ(0, KitMayReplaceFile(name)) << name;
}

TEST_F(FileWriteTest, APreparedFileGoesInPlaceOnlyWhenCommittedAndNeverOverWhatMayNotBeWritten) {
    WriteAll("SaveData/file.bin", "old");
    KitPreparedFile prepared;
    ASSERT_EQ(0, KitPrepareFileReplacing("SaveData\\file.bin", "new", 3, &prepared));
    EXPECT_EQ("old", ReadAll("SaveData/file.bin"));
    EXPECT_EQ("new", ReadAll("SaveData/file.bin.part"));
    EXPECT_EQ(0, KitCommitPreparedFile(&prepared));
    EXPECT_EQ("new", ReadAll("SaveData/file.bin"));
    EXPECT_FALSE(fs::exists("SaveData/file.bin.part"));
    EXPECT_EQ(-1, KitCommitPreparedFile(&prepared));  // nothing prepared any more

    // Dropped: the old file stays, the temporary file goes.
    ASSERT_EQ(0, KitPrepareFileReplacing("SaveData\\file.bin", "newer", 5, &prepared));
    KitDiscardPreparedFile(&prepared);
    EXPECT_EQ("new", ReadAll("SaveData/file.bin"));
    EXPECT_FALSE(fs::exists("SaveData/file.bin.part"));

    // A file made read-only, or a folder put there, after the file was prepared stays.
    ASSERT_EQ(0, KitPrepareFileReplacing("SaveData\\file.bin", "newer", 5, &prepared));
    ASSERT_EQ(0, chmod("SaveData/file.bin", 0444));
    EXPECT_EQ(-1, KitCommitPreparedFile(&prepared));
    EXPECT_EQ("new", ReadAll("SaveData/file.bin"));
    EXPECT_FALSE(fs::exists("SaveData/file.bin.part"));
    ASSERT_EQ(0, chmod("SaveData/file.bin", 0644));
    ASSERT_EQ(0, KitPrepareFileReplacing("SaveData\\folder.bin", "x", 1, &prepared));
    fs::create_directory("SaveData/folder.bin");
    EXPECT_EQ(-1, KitCommitPreparedFile(&prepared));
    EXPECT_TRUE(fs::is_directory("SaveData/folder.bin"));
    EXPECT_FALSE(fs::exists("SaveData/folder.bin.part"));

    // A file that is read-only before it is prepared is refused right then.
    ASSERT_EQ(0, chmod("SaveData/file.bin", 0444));
    EXPECT_EQ(-1, KitPrepareFileReplacing("SaveData\\file.bin", "newer", 5, &prepared));
    EXPECT_FALSE(fs::exists("SaveData/file.bin.part"));
    EXPECT_EQ(-1, KitCommitPreparedFile(&prepared));
    EXPECT_EQ("new", ReadAll("SaveData/file.bin"));
    ASSERT_EQ(0, chmod("SaveData/file.bin", 0644));
}

TEST_F(FileWriteTest, RemovingAFileTakesAnythingButAFolderAndLeavesWhatALinkPointsTo) {
    WriteAll("SaveData/file.bin", "x");
    WriteAll("outside.txt", "keep me");
    fs::create_symlink("../outside.txt", "SaveData/link.bin");
    ASSERT_EQ(0, mkfifo("SaveData/pipe.bin", 0644));
    fs::create_directory("SaveData/folder.bin");
    for (const char* name : {"file.bin", "link.bin", "pipe.bin", "missing.bin"}) {
        EXPECT_EQ(0, KitRemoveFile((std::string("SaveData\\") + name).c_str())) << name;
    }
    // A folder is not the file asked for: refused, and it stays.
    EXPECT_EQ(-1, KitRemoveFile("SaveData\\folder.bin"));
    for (const char* name : {"file.bin", "link.bin", "pipe.bin"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(std::string("SaveData/") + name))) << name;
    EXPECT_EQ("keep me", ReadAll("outside.txt"));
    EXPECT_TRUE(fs::is_directory("SaveData/folder.bin"));
    EXPECT_EQ(0, KitSyncFolder("SaveData\\file.bin"));

    // A file of a folder that may not be changed stays, and says so.
    WriteAll("SaveData/file.bin", "x");
    ASSERT_EQ(0, chmod("SaveData", 0555));
    if (access("SaveData", W_OK) != 0) {  // a user the permission bits bind
        EXPECT_EQ(-1, KitRemoveFile("SaveData\\file.bin"));
        EXPECT_TRUE(fs::exists("SaveData/file.bin"));
    }
    ASSERT_EQ(0, chmod("SaveData", 0755));
}

TEST_F(FileWriteTest, TheFaultStrikesFromTheOccurrenceItNamesOn) {
    struct Case {
        const char* what;
        KitWriteFault fault;
        int firstFailingWrite;  // of three writes
    };
    const Case cases[] = {
        {"the first rename", {kKitWriteStepRename, -1, 0, 0}, 0},
        {"the second rename", {kKitWriteStepRename, -1, 0, 1}, 1},
        {"the third sync", {kKitWriteStepSync, -1, 0, 2}, 2},
        // One occurrence per file, however many pieces are written past the mark.
        {"the second file past 20000 bytes", {kKitWriteStepBytes, 20000, 0, 1}, 1},
    };
    const std::string fresh = Pattern(50000, 5);
    for (const Case& c : cases) {
        KitSetWriteFault(&c.fault);
        for (int write = 0; write < 3; ++write) {
            const std::string name = "SaveData/file" + std::to_string(write) + ".bin";
            const bool fails = write >= c.firstFailingWrite;
            EXPECT_EQ(fails ? -1 : 0, KitWriteFileReplacing(name.c_str(), fresh.data(), fresh.size()))
                << c.what << " " << write;
            EXPECT_EQ(!fails, fs::exists(name)) << c.what << " " << write;
            fs::remove(name);
        }
        KitSetWriteFault(nullptr);
    }
    // The removal of a file is a step too.
    WriteAll("SaveData/file.bin", "x");
    const KitWriteFault removal = {kKitWriteStepRemove, -1, 0, 1};
    KitSetWriteFault(&removal);
    EXPECT_EQ(0, KitRemoveFile("SaveData\\other.bin"));  // nothing there: no removal
    EXPECT_EQ(0, KitRemoveFile("SaveData\\file.bin"));
    WriteAll("SaveData/file.bin", "x");
    EXPECT_EQ(-1, KitRemoveFile("SaveData\\file.bin"));
    EXPECT_TRUE(fs::exists("SaveData/file.bin"));
}

struct Pieces {
    std::vector<std::string> pieces;
    bool giveUp;
};

int FillWithPieces(KitWriteSink* sink, void* context) {
    const Pieces* p = static_cast<const Pieces*>(context);
    for (const std::string& piece : p->pieces) {
        if (KitSinkWrite(sink, piece.data(), piece.size()) != 0) return -1;
    }
    return p->giveUp ? -1 : 0;
}

TEST_F(FileWriteTest, AWriteInPiecesMakesOneFileAndOneGivenUpOrCutLeavesTheOldFile) {
    const std::string a = Pattern(20000, 3);
    const std::string b = Pattern(30000, 4);
    Pieces whole = {{a, "", b}, false};
    ASSERT_EQ(0, KitWriteFileReplacingFrom("SaveData\\file.bin", FillWithPieces, &whole));
    EXPECT_EQ(a + b, ReadAll("SaveData/file.bin"));

    Pieces givenUp = {{b, a}, true};
    EXPECT_EQ(-1, KitWriteFileReplacingFrom("SaveData\\file.bin", FillWithPieces, &givenUp));
    EXPECT_EQ(a + b, ReadAll("SaveData/file.bin"));
    EXPECT_FALSE(fs::exists("SaveData/file.bin.part"));

    // The bytes of a cut count from the start of the file, over every piece.
    const KitWriteFault cut = {kKitWriteStepBytes, 25000, 1};
    Pieces cutPieces = {{b, a}, false};
    struct Run {
        const KitWriteFault* fault;
        Pieces* pieces;
    } run = {&cut, &cutPieces};
    ExpectKilledChild(
        [](const void* argument) {
            const Run* r = static_cast<const Run*>(argument);
            KitSetWriteFault(r->fault);
            KitWriteFileReplacingFrom("SaveData\\file.bin", FillWithPieces, r->pieces);
        },
        &run);
    EXPECT_EQ(a + b, ReadAll("SaveData/file.bin"));
    EXPECT_EQ(25000u, fs::file_size("SaveData/file.bin.part"));

    // Put in place (over the temporary file the kill left), its folder not synced: -2.
    const KitWriteFault folderSync = {kKitWriteStepFolderSync, -1, 0};
    KitSetWriteFault(&folderSync);
    Pieces reversed = {{b, a}, false};
    EXPECT_EQ(-2, KitWriteFileReplacingFrom("SaveData\\file.bin", FillWithPieces, &reversed));
    KitSetWriteFault(nullptr);
    EXPECT_EQ(b + a, ReadAll("SaveData/file.bin"));
}

TEST_F(FileWriteTest, OnlyRegularFilesAreOpenedForWriting) {
    // Created when missing, emptied or appended to when a file; a link to one is followed.
    std::FILE* f = KitOpenRegularFileForWriting("new.log", 1);
    ASSERT_NE(nullptr, f);
    std::fputs("one\n", f);
    std::fclose(f);
    fs::create_symlink("new.log", "link.log");
    f = KitOpenRegularFileForWriting("link.log", 1);
    ASSERT_NE(nullptr, f);
    std::fputs("two\n", f);
    std::fclose(f);
    EXPECT_EQ("one\ntwo\n", ReadAll("new.log"));
    f = KitOpenRegularFileForWriting("new.log", 0);
    ASSERT_NE(nullptr, f);
    std::fclose(f);
    EXPECT_EQ("", ReadAll("new.log"));

    // A FIFO nobody reads would hold a plain open up for ever; a device or folder is no log.
    ASSERT_EQ(0, mkfifo("pipe.log", 0644));
    fs::create_directories("folder.log");
    fs::create_symlink("/dev/null", "device.log");
    for (const char* name : {"pipe.log", "folder.log", "device.log"}) {
        for (int append : {0, 1}) EXPECT_EQ(nullptr, KitOpenRegularFileForWriting(name, append)) << name;
    }
    EXPECT_TRUE(fs::is_fifo("pipe.log"));
    EXPECT_TRUE(fs::is_directory("folder.log"));

    // A screenshot neither: with a reader at the other end of the FIFO, so that a
    // plain write would go through instead of waiting, nothing comes out there.
    const int reader = open("pipe.log", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::vector<std::uint32_t> pixels(16 * 8, 0xFF0000FFu);
    const int picture = KitCreatePictureFromPixels(16, 8, pixels.data(), 16, 0);
    EXPECT_EQ(-1, KitSavePicturePng(picture, "pipe.log"));
    char byte = 0;
    EXPECT_EQ(0, read(reader, &byte, 1));
    close(reader);
    ASSERT_EQ(0, KitSavePicturePng(picture, "shot.png"));
    EXPECT_EQ("\x89PNG", ReadAll("shot.png").substr(0, 4));
    KitDeletePicture(picture);
}

TEST_F(FileWriteTest, AStaleTemporaryFileIsReplacedNotFollowed) {
    WriteAll("outside.txt", "keep me");
    fs::create_symlink("outside.txt", "data.bin.part");
    ASSERT_EQ(0, KitWriteFileReplacing("data.bin", "fresh", 5));
    EXPECT_EQ("fresh", ReadAll("data.bin"));
    EXPECT_EQ("keep me", ReadAll("outside.txt"));
    EXPECT_FALSE(fs::exists(fs::symlink_status("data.bin.part")));
}

struct KillCase {
    const char* what;
    KitWriteFault fault;
    bool newFileInPlace;
};

void SaveThumbnail(const void* argument) {
    KitSetWriteFault(static_cast<const KitWriteFault*>(argument));
    std::vector<std::uint32_t> pixels(240 * 128, 0xFF0000FFu);
    const int picture = KitCreatePictureFromPixels(240, 128, pixels.data(), 240, 0);
    KitSavePictureBmp(picture, "SaveData\\thumb.bmp");
}

TEST_F(FileWriteTest, AThumbnailWriteKilledAtAnyStepLeavesTheOldOrTheNewPictureWhole) {
    std::vector<std::uint32_t> pixels(240 * 128, 0xFF00FF00u);
    const int oldPicture = KitCreatePictureFromPixels(240, 128, pixels.data(), 240, 0);
    const KillCase cases[] = {
        {"at the first byte", {kKitWriteStepBytes, 0, 1}, false},
        {"part-way", {kKitWriteStepBytes, 50000, 1}, false},
        {"before the last byte", {kKitWriteStepBytes, 92213, 1}, false},
        {"before the sync", {kKitWriteStepSync, -1, 1}, false},
        {"before the rename", {kKitWriteStepRename, -1, 1}, false},
        {"after the rename", {kKitWriteStepFolderSync, -1, 1}, true},
    };
    for (const KillCase& c : cases) {
        ASSERT_EQ(0, KitSavePictureBmp(oldPicture, "SaveData\\thumb.bmp"));
        const std::string old = ReadAll("SaveData/thumb.bmp");
        ASSERT_EQ(92214u, old.size());
        ExpectKilledChild(SaveThumbnail, &c.fault);
        const std::string after = ReadAll("SaveData/thumb.bmp");
        if (c.newFileInPlace) {
            EXPECT_EQ(old.size(), after.size()) << c.what;
            EXPECT_NE(old, after) << c.what;
        } else {
            EXPECT_EQ(old, after) << c.what;
        }
        const int back = KitLoadPicture("SaveData\\thumb.bmp");
        EXPECT_GT(back, 0) << c.what;
        KitDeletePicture(back);
    }
}

// A picture of noise (its PNG about 60 KB, past the first chunks a write hands over).
int NoisePicture(std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(200 * 100);
    for (std::uint32_t& p : pixels) {
        seed = seed * 1664525u + 1013904223u;
        p = 0xFF000000u | (seed >> 8);
    }
    return KitCreatePictureFromPixels(200, 100, pixels.data(), 200, 0);
}

struct ScreenshotRun {
    KitWriteFault fault;
    int picture;
};

void SaveScreenshot(const void* argument) {
    const ScreenshotRun* run = static_cast<const ScreenshotRun*>(argument);
    KitSetWriteFault(&run->fault);
    KitSavePicturePng(run->picture, "shot.png");
}

TEST_F(FileWriteTest, AScreenshotWriteThatFailsOrIsKilledLeavesTheOldPictureWhole) {
    const int oldPicture = NoisePicture(1);
    const int newPicture = NoisePicture(2);
    ASSERT_EQ(0, KitSavePicturePng(newPicture, "new.png"));
    const std::string fresh = ReadAll("new.png");
    ASSERT_GT(fresh.size(), 50000u);

    // The disk full part-way: in a child whose files may not grow past 20000 bytes.
    ASSERT_EQ(0, KitSavePicturePng(oldPicture, "shot.png"));
    const std::string old = ReadAll("shot.png");
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 20000;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        _exit(KitSavePicturePng(newPicture, "shot.png") == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the write did not fail";
    EXPECT_EQ(old.size(), ReadAll("shot.png").size());
    EXPECT_TRUE(old == ReadAll("shot.png"));
    EXPECT_FALSE(fs::exists("shot.png.part"));

    // A failure at any step, and a kill part-way, leave the old picture or the new one whole.
    const KillCase cases[] = {
        {"cut part-way", {kKitWriteStepBytes, 20000, 0}, false},
        {"sync of the file", {kKitWriteStepSync, -1, 0}, false},
        {"rename", {kKitWriteStepRename, -1, 0}, false},
        {"killed part-way", {kKitWriteStepBytes, 20000, 1}, false},
        {"killed before the rename", {kKitWriteStepRename, -1, 1}, false},
        {"killed after the rename", {kKitWriteStepFolderSync, -1, 1}, true},
    };
    for (const KillCase& c : cases) {
        ASSERT_EQ(0, KitSavePicturePng(oldPicture, "shot.png"));
        ScreenshotRun run = {c.fault, newPicture};
        if (c.fault.killProcess != 0) {
            ExpectKilledChild(SaveScreenshot, &run);
        } else {
            KitSetWriteFault(&c.fault);
            EXPECT_EQ(-1, KitSavePicturePng(newPicture, "shot.png")) << c.what;
            KitSetWriteFault(nullptr);
            EXPECT_FALSE(fs::exists("shot.png.part")) << c.what;
        }
        const std::string after = ReadAll("shot.png");
        EXPECT_EQ(c.newFileInPlace ? fresh.size() : old.size(), after.size()) << c.what;
        EXPECT_TRUE(after == (c.newFileInPlace ? fresh : old)) << c.what;
    }
    KitDeletePicture(oldPicture);
    KitDeletePicture(newPicture);
}

TEST_F(FileWriteTest, OnlyRegularFilesAreOpenedForReading) {
    WriteAll("plain.txt", "text");
    std::FILE* f = KitOpenRegularFile("plain.txt");
    ASSERT_NE(nullptr, f);
    char buffer[8] = {};
    EXPECT_EQ(4u, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);

    // A FIFO with no writer would hold a plain open up for ever.
    ASSERT_EQ(0, mkfifo("pipe.txt", 0644));
    EXPECT_EQ(nullptr, KitOpenRegularFile("pipe.txt"));
    fs::create_directories("folder.txt");
    EXPECT_EQ(nullptr, KitOpenRegularFile("folder.txt"));
    EXPECT_EQ(nullptr, KitOpenRegularFile("/dev/null"));
    EXPECT_EQ(nullptr, KitOpenRegularFile("missing.txt"));

    // The kit's own loaders read through the same rule.
    EXPECT_EQ(0u, KitPlainFileOps()->open("pipe.txt", 0, 0));
    EXPECT_EQ(-1, KitLoadPicture("pipe.txt"));
}

}  // namespace
