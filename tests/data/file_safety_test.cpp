// The program's files under hostile conditions: a read-only save, settings or results
// file is refused and left as it is; a save killed while its thumbnail is written
// keeps its old thumbnail and body; a FIFO in place of any file the program reads is
// treated as missing, and one in place of a log as a log that cannot be opened, and
// neither holds the program up; the temporary files of writes
// cut short are removed at start-up, and nothing else is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/killed_child.h"
#include "common/master_data_writer.h"
#include "data/block_file.h"
#include "data/game_state.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/options_file.h"
#include "data/proxy_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "data/work_files.h"
#include "kit/kit_file.h"
#include "kit/kit_picture.h"
#include "save_fixture.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class FileSafetyTest : public ScratchFolderTest {
protected:
    ProcessStateGuard guard_;
    void SetUp() override {
        ScratchFolderTest::SetUp();
        SetUpSavableState();
    }
    void TearDown() override {
        KitSetWriteFault(nullptr);
        if (thumbnailImage > 0) KitDeletePicture(thumbnailImage);
        thumbnailImage = -1;
        ScratchFolderTest::TearDown();
    }
    static bool Logged(const std::string& text) {
        return ReadText("Tk951MunX.log").find(text) != std::string::npos;
    }
    static mode_t ModeOf(const char* path) {
        struct stat st = {};
        stat(path, &st);
        return st.st_mode & 07777;
    }
    static int Picture(std::uint32_t argb) {
        std::vector<std::uint32_t> pixels(240 * 128, argb);
        return KitCreatePictureFromPixels(240, 128, pixels.data(), 240, 0);
    }
};

struct FifoCall {
    const std::function<int()>* load;
    int value;
    std::atomic<bool> done;
};

void* RunFifoCall(void* argument) {
    FifoCall* call = static_cast<FifoCall*>(argument);
    call->value = (*call->load)();
    call->done = true;
    return nullptr;
}

// Calls load with a FIFO at path. A load that waits on the FIFO fails the test and is
// then let go: the test opens the FIFO for both ends, which ends the wait of a reader
// and of a writer, and keeps it open until the load is done.
int WithFifoAt(const char* path, const std::function<int()>& load) {
    EXPECT_EQ(0, mkfifo(path, 0644)) << path;
    FifoCall call = {&load, 0, {false}};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, RunFifoCall, &call) != 0) {
        ADD_FAILURE() << "no thread";
        return 0;
    }
    for (int waited = 0; waited < 1000 && !call.done; ++waited) usleep(10000);
    int fd = -1;
    if (!call.done) {
        ADD_FAILURE() << "the program waited on the FIFO " << path;
        fd = open(path, O_RDWR | O_NONBLOCK);
    }
    pthread_join(thread, nullptr);
    if (fd >= 0) close(fd);
    EXPECT_EQ(0, unlink(path)) << path << " is no longer the FIFO";
    return call.value;
}

TEST_F(FileSafetyTest, AReadOnlyFileIsNotReplacedAndTheWriteSaysSo) {
    struct Case {
        const char* path;
        std::function<int()> write;
        const char* line;
    };
    const Case cases[] = {
        {"Tk951MunZ.bin", WriteSettings, "環境ファイル：Tk951MunZ.binが作成できません。"},
        {"Tk951MunY.bin", WritePastRecords, "環境ファイル：Tk951MunY.binが作成できません。"},
        {"SaveData/Tk951MunSv04.bin", [] { return WriteSaveGame("04"); },
         "セーブファイル：SaveData\\Tk951MunSv04.bin が作成できません。"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(0, c.write()) << c.path;
        const std::vector<unsigned char> before = ReadBytes(c.path);
        ASSERT_EQ(0, chmod(c.path, 0444));
        gC.bgmVolume = 3;
        gD.money = 777;
        EXPECT_EQ(-1, c.write()) << c.path;
        EXPECT_TRUE(Logged(c.line)) << c.path;
        EXPECT_EQ(before, ReadBytes(c.path)) << c.path;
        EXPECT_EQ(0444u, ModeOf(c.path)) << c.path;
        EXPECT_FALSE(fs::exists(std::string(c.path) + ".part")) << c.path;
        chmod(c.path, 0644);
    }
}

// The save file (31906 bytes) is written before the thumbnail: a mark it reaches too is
// passed over there once.
void SaveWithKilledThumbnail(long long afterBytes) {
    const KitWriteFault fault = {kKitWriteStepBytes, afterBytes, 1, afterBytes < 31906 ? 1 : 0};
    KitSetWriteFault(&fault);
    WriteSaveGame("02");
}

TEST_F(FileSafetyTest, ASaveKilledWhileItsThumbnailIsWrittenKeepsTheOldSlotWhole) {
    thumbnailImage = Picture(0xFF00FF00u);
    gD.money = 1000;
    ASSERT_EQ(0, WriteSaveGame("02"));
    const std::vector<unsigned char> oldThumbnail = ReadBytes("SaveData/Tk951MunSv02.bmp");
    const std::vector<unsigned char> oldSave = ReadBytes("SaveData/Tk951MunSv02.bin");
    ASSERT_EQ(92214u, oldThumbnail.size());

    KitDeletePicture(thumbnailImage);
    thumbnailImage = Picture(0xFFFF0000u);
    gD.money = 2000;
    for (long long after : {0LL, 1LL, 50000LL, 90112LL, 92213LL}) {
        ASSERT_TRUE(EndsKilled([after] { SaveWithKilledThumbnail(after); })) << after;
        EXPECT_EQ(oldThumbnail, ReadBytes("SaveData/Tk951MunSv02.bmp")) << after;
        EXPECT_EQ(oldSave, ReadBytes("SaveData/Tk951MunSv02.bin")) << after;
    }

    // What the kill left behind goes at the next start; the slot reads as before.
    EXPECT_TRUE(fs::exists("SaveData/Tk951MunSv02.bmp.part"));
    EXPECT_TRUE(fs::exists("SaveData/Tk951MunSv02.bin.part"));
    EXPECT_EQ(2, DeleteStaleTemporaryFiles());
    const int back = KitLoadPicture("SaveData\\Tk951MunSv02.bmp");
    ASSERT_GT(back, 0);
    std::uint32_t pixel = 0;
    EXPECT_EQ(0, KitGetPicturePixel(back, 5, 5, &pixel));
    EXPECT_EQ(0xFF00FF00u, pixel);
    KitDeletePicture(back);
    ASSERT_EQ(0, LoadSaveGame("02"));
    EXPECT_EQ(1000, gD.money);
}

TEST_F(FileSafetyTest, AFifoInPlaceOfAFileCountsAsMissing) {
    struct Case {
        const char* path;
        std::function<int()> load;
        int missing;
        const char* line;
    };
    const Case cases[] = {
        {"Tk951MunD.cnf", LoadOptionsFile, -1, "環境ファイル：Tk951MunD.cnfがオープンできません。"},
        {"Tk951MunP.ini", LoadProxyFile, -1, "環境ファイル：Tk951MunP.iniがオープンできません。"},
        {"Tk951MunZ.bin", LoadSettings, -1, "環境ファイル：Tk951MunZ.binがないので、初期値で起動します。"},
        {"Tk951MunY.bin", LoadPastRecords, -1, "環境ファイル：Tk951MunY.binがないので、過去成績を初期化します。"},
        {"Tk951MunB.bin", LoadMasterData, -1, "必須ファイル：Tk951MunB.binがオープンできません。"},
        {"SaveData/Tk951MunSv06.bin", [] { return LoadSaveGame("06"); }, -1,
         "セーブファイル：SaveData\\Tk951MunSv06.binがオープンできません。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.missing, WithFifoAt(c.path, c.load)) << c.path;
        EXPECT_TRUE(Logged(c.line)) << c.path;
    }

    // The slot scan passes over it, and a save's log copies read as missing.
    WithFifoAt("SaveData/Tk951MunSv07.bin", [] { return ScanSaveSlots(); });
    EXPECT_EQ(0, SaveSlotInfo[7].present);
    EXPECT_TRUE(Logged("セーブファイル：Tk951MunSv07.binがオープンできません。"));
    ASSERT_EQ(0, WriteSaveGame("08"));
    fs::remove("SaveData/Tk951MunLg08.bin");
    EXPECT_EQ(0, WithFifoAt("SaveData/Tk951MunLg08.bin", [] { return LoadSaveGame("08"); }));
    EXPECT_TRUE(Logged("セーブ(ログ)ファイル：SaveData\\Tk951MunLg08.binがオープンできません。"));
}

TEST_F(FileSafetyTest, ALogInPlaceOfAFifoOrAFolderIsSkippedAndTheOtherLogGoesOn) {
    // A save to continue from: a continue appends its program-log copy to the program
    // log and puts its operation-log copy in place of the operation log.
    WriteText("Tk951MunX.log", "saved program log\n");
    WriteText("Tk951MunO.log", "<<(input) saved\n");
    ASSERT_EQ(0, WriteSaveGame("03"));
    const auto writeBothLogs = [] {
        ResetLogFiles();
        LogMessage("a program-log line");
        LogGameEvent("<<(input) an operation-log line");
        return LoadSaveGame("03");
    };
    fs::remove("Tk951MunX.log");
    EXPECT_EQ(0, WithFifoAt("Tk951MunX.log", writeBothLogs));
    EXPECT_NE(std::string::npos, ReadText("Tk951MunO.log").find("<<(input) saved\n===="));
    fs::remove("Tk951MunO.log");
    EXPECT_EQ(0, WithFifoAt("Tk951MunO.log", writeBothLogs));
    EXPECT_NE(std::string::npos, ReadText("Tk951MunX.log").find("a program-log line"));
    EXPECT_NE(std::string::npos, ReadText("Tk951MunX.log").find("saved program log"));

    fs::remove("Tk951MunX.log");
    fs::create_directory("Tk951MunX.log");
    EXPECT_EQ(0, writeBothLogs());
    EXPECT_TRUE(fs::is_directory("Tk951MunX.log"));
    EXPECT_TRUE(fs::is_empty("Tk951MunX.log"));
}

TEST_F(FileSafetyTest, StartUpRemovesOnlyTheProgramsOwnTemporaryFiles) {
    const char* ours[] = {
        "Tk951MunZ.bin.part",          "Tk951MunY.bin.part",          "Tk951MunO.log.part",
        "tk951munz.bin.part",          "SaveData/Tk951MunSv01.bin.part", "SaveData/Tk951MunSv11.bmp.part",
        "SaveData/Tk951MunLg03.bin.part", "SaveData/Tk951MunOp10.bin.part",
        "SaveData/20260701123456-Result.log.part",
    };
    const char* others[] = {
        "notes.part",          "Tk951MunX.log.part",   "OtherGameZ.bin.part",   "Tk951MunZ.bin",
        "Tk951MunZ.bin.part2", "SaveData/Tk951MunSv1.bin.part", "SaveData/Tk951MunSv01.txt.part",
        "SaveData/Tk951MunZ.bin.part", "SaveData/2026-Result.log.part", "Temp/Tk951MunZ.bin.part",
    };
    fs::create_directory("Temp");
    for (const char* name : ours) WriteText(name, "cut");
    for (const char* name : others) WriteText(name, "keep");
    fs::create_directory("SaveData/Tk951MunSv05.bin.part");
    fs::create_symlink("../notes.part", "SaveData/Tk951MunSv06.bin.part");

    EXPECT_EQ(static_cast<int>(std::size(ours)), DeleteStaleTemporaryFiles());
    for (const char* name : ours) EXPECT_FALSE(fs::exists(name)) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_TRUE(fs::is_directory("SaveData/Tk951MunSv05.bin.part"));
    EXPECT_TRUE(fs::is_symlink("SaveData/Tk951MunSv06.bin.part"));
}

}  // namespace
