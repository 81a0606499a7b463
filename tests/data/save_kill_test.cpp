// A save stopped at any step: killed (in a child process) or failing there, it leaves
// the slot with the old save or the new one, each with its own thumbnail and log copies
// or without them, never with another save's; a save that is refused (a read-only
// file, a folder or a FIFO in place of the save file) touches nothing of the slot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/killed_child.h"
#include "common/master_data_writer.h"
#include "data/game_state.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "data/work_files.h"
#include "kit/kit_file.h"
#include "kit/kit_picture.h"
#include "save_fixture.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The two journeys a slot can hold: the one saved first ('A') and the one saved over
// it ('B'). Each has its own game minute (in the save header's stamp), thumbnail
// colour and log lines, so every file of the slot tells which save it belongs to.
struct Journey {
    char name;
    int minuteOfDay;
    std::uint32_t colour;
};
constexpr Journey kOld = {'A', 600, 0xFF00FF00u};
constexpr Journey kNew = {'B', 700, 0xFFFF0000u};

const char* const kSlotFiles[] = {"SaveData/Tk951MunSv02.bin", "SaveData/Tk951MunSv02.bmp",
                                  "SaveData/Tk951MunLg02.bin", "SaveData/Tk951MunOp02.bin"};

class SaveKillTest : public ScratchFolderTest {
protected:
    ProcessStateGuard guard_;
    void SetUp() override {
        ScratchFolderTest::SetUp();
        SetUpSavableState();
        gD.month = 8;
        gD.dayOfMonth = 14;

        Begin(kOld);
        ASSERT_EQ(0, WriteSaveGame("02"));
        for (const char* file : kSlotFiles) oldSlot_.push_back(ReadBytes(file));
        ASSERT_EQ("AAAA", SlotState());
        Begin(kNew);
    }
    void TearDown() override {
        KitSetWriteFault(nullptr);
        if (thumbnailImage > 0) KitDeletePicture(thumbnailImage);
        thumbnailImage = -1;
        for (const char* file : kSlotFiles) {
            std::error_code ignored;
            fs::permissions(file, fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        ScratchFolderTest::TearDown();
    }

    // The state, logs and thumbnail of a journey about to be saved.
    static void Begin(const Journey& j) {
        gD.minuteOfDay = j.minuteOfDay;
        WriteText("Tk951MunX.log", std::string("journey ") + j.name + "\n");
        WriteText("Tk951MunO.log", std::string("<<(input) journey ") + j.name + "\n");
        if (thumbnailImage > 0) KitDeletePicture(thumbnailImage);
        std::vector<std::uint32_t> pixels(240 * 128, j.colour);
        thumbnailImage = KitCreatePictureFromPixels(240, 128, pixels.data(), 240, 0);
    }

    // Puts the old save back as it was, with nothing left of an earlier case.
    void RestoreOldSlot() {
        fs::remove_all("SaveData");
        fs::create_directory("SaveData");
        for (std::size_t i = 0; i < std::size(kSlotFiles); ++i)
            WriteBytes(kSlotFiles[i], oldSlot_[i].data(), oldSlot_[i].size());
    }

    // Which journey a log copy holds: its name, '-' when it is missing, '?' for both or
    // neither.
    static char CopyOf(const char* path) {
        if (!fs::exists(path)) return '-';
        const std::string text = ReadText(path);
        const bool a = text.find("journey A") != std::string::npos;
        const bool b = text.find("journey B") != std::string::npos;
        return a == b ? '?' : (a ? 'A' : 'B');
    }
    static char ThumbnailOf(const char* path) {
        if (!fs::exists(path)) return '-';
        const int picture = KitLoadPicture(path);
        std::uint32_t pixel = 0;
        const int read = KitGetPicturePixel(picture, 120, 64, &pixel);
        if (picture > 0) KitDeletePicture(picture);
        if (read != 0) return '?';
        return pixel == kOld.colour ? 'A' : (pixel == kNew.colour ? 'B' : '?');
    }
    static char SaveOf(const char* path) {
        if (!fs::exists(path)) return '-';
        const std::vector<unsigned char> file = ReadBytes(path);
        if (file.size() < 2 + sizeof(SaveHeader)) return '?';
        SaveHeader h;
        std::memcpy(&h, file.data() + 2, sizeof h);
        const int base = 8 * 1000000 + 14 * 10000;
        return h.stamp == base + kOld.minuteOfDay ? 'A' : (h.stamp == base + kNew.minuteOfDay ? 'B' : '?');
    }
    // The slot as four letters: save file, thumbnail, program-log copy, operation-log copy.
    static std::string SlotState() {
        return {SaveOf(kSlotFiles[0]), ThumbnailOf(kSlotFiles[1]), CopyOf(kSlotFiles[2]), CopyOf(kSlotFiles[3])};
    }
    static bool Logged(const std::string& text) {
        return ReadText("Tk951MunX.log").find(text) != std::string::npos;
    }
    static bool PartFilesLeft() {
        for (const fs::directory_entry& e : fs::directory_iterator("SaveData"))
            if (e.path().extension() == ".part") return true;
        return false;
    }

    std::vector<std::vector<unsigned char>> oldSlot_;
};

// Every file of a slot belongs to its save; then the slot continues: the state of its
// save, and an operation log of that journey or marked unusable, never the other's.
void ExpectOneSave(const std::string& state, const std::string& what) {
    const char save = state[0];
    ASSERT_TRUE(save == 'A' || save == 'B') << what << ": " << state;
    for (char c : state.substr(1)) EXPECT_TRUE(c == save || c == '-') << what << ": " << state;
}

struct KillCase {
    const char* step;
    KitWriteFault fault;
    const char* state;  // the slot after the kill: save, thumbnail, program log, operation log
};

// The save file is 31906 bytes, the thumbnail 92214 and each log copy a line or two.
// A step that comes up more than once is taken at its occurrence passOver + 1 (a
// failure goes on at every later one).
const KillCase kKills[] = {
    {"the first byte of the save file", {kKitWriteStepBytes, 0, 1, 0}, "AAAA"},
    {"part-way through the save file", {kKitWriteStepBytes, 20000, 1, 0}, "AAAA"},
    {"the sync of the save file", {kKitWriteStepSync, -1, 1, 0}, "AAAA"},
    {"the first byte of the thumbnail", {kKitWriteStepBytes, 0, 1, 1}, "AAAA"},
    {"part-way through the thumbnail", {kKitWriteStepBytes, 50000, 1, 0}, "AAAA"},
    {"the sync of the thumbnail", {kKitWriteStepSync, -1, 1, 1}, "AAAA"},
    {"the removal of the old program-log copy", {kKitWriteStepRemove, -1, 1, 0}, "AAAA"},
    {"the removal of the old operation-log copy", {kKitWriteStepRemove, -1, 1, 1}, "AA-A"},
    {"the removal of the old thumbnail", {kKitWriteStepRemove, -1, 1, 2}, "AA--"},
    {"the sync of the folder after the removals", {kKitWriteStepFolderSync, -1, 1, 0}, "A---"},
    {"the rename of the save file", {kKitWriteStepRename, -1, 1, 0}, "A---"},
    {"the sync of the folder after the save file", {kKitWriteStepFolderSync, -1, 1, 1}, "B---"},
    {"the rename of the thumbnail", {kKitWriteStepRename, -1, 1, 1}, "B---"},
    {"the sync of the folder after the thumbnail", {kKitWriteStepFolderSync, -1, 1, 2}, "BB--"},
    {"the first byte of the program-log copy", {kKitWriteStepBytes, 0, 1, 2}, "BB--"},
    {"the rename of the program-log copy", {kKitWriteStepRename, -1, 1, 2}, "BB--"},
    {"the sync of the folder after the program-log copy", {kKitWriteStepFolderSync, -1, 1, 3}, "BBB-"},
    {"the first byte of the operation-log copy", {kKitWriteStepBytes, 0, 1, 3}, "BBB-"},
    {"the rename of the operation-log copy", {kKitWriteStepRename, -1, 1, 3}, "BBB-"},
    {"the sync of the folder after the operation-log copy", {kKitWriteStepFolderSync, -1, 1, 4}, "BBBB"},
};

TEST_F(SaveKillTest, AKillAtAnyStepLeavesOneSaveWithItsOwnFilesOrWithoutThem) {
    for (const KillCase& c : kKills) {
        SCOPED_TRACE(c.step);
        RestoreOldSlot();
        Begin(kNew);
        const bool killed = EndsKilled([&c] {
            KitSetWriteFault(&c.fault);
            WriteSaveGame("02");
        });
        if (!killed) {
            ADD_FAILURE() << "the save was not killed there";
            continue;
        }

        const std::string state = SlotState();
        ExpectOneSave(state, c.step);
        EXPECT_EQ(c.state, state);

        // The next start removes what the kill left; the slot continues as its own save.
        DeleteStaleTemporaryFiles();
        EXPECT_FALSE(PartFilesLeft());
        WriteText("Tk951MunX.log", "");
        gD.minuteOfDay = 0;
        ASSERT_EQ(0, LoadSaveGame("02"));
        const Journey& saved = state[0] == 'A' ? kOld : kNew;
        const Journey& other = state[0] == 'A' ? kNew : kOld;
        EXPECT_EQ(saved.minuteOfDay, gD.minuteOfDay);
        const std::string operations = ReadText("Tk951MunO.log");
        if (state[3] == '-') {
            EXPECT_EQ(0u, operations.find("=====【この操作ログは不完全です（利用できません）】=====")) << operations;
        } else {
            EXPECT_EQ(0u, operations.find(std::string("<<(input) journey ") + saved.name + "\n")) << operations;
        }
        EXPECT_EQ(std::string::npos, ReadText("Tk951MunX.log").find(std::string("journey ") + other.name));
    }
}

struct FailCase {
    const char* step;
    KitWriteFault fault;
    int result;
    const char* state;
    const char* notSynced = nullptr;    // the file logged as in place with its folder not synced
    const char* notRemoved = nullptr;   // the line of a file the save could not remove
};

TEST_F(SaveKillTest, AStepThatFailsLeavesOneSaveWithItsOwnFilesOrWithoutThemAndNoTemporaryFile) {
    const FailCase cases[] = {
        {"the save file is cut short", {kKitWriteStepBytes, 1000, 0, 0}, -1, "AAAA"},
        // No sync from the thumbnail's on: the save stands alone.
        {"the thumbnail and the log copies cannot be synced", {kKitWriteStepSync, -1, 0, 1}, 0, "B---"},
        {"the old operation-log copy cannot be removed", {kKitWriteStepRemove, -1, 0, 1}, -1, "AA-A",
         nullptr, "セーブファイル：SaveData\\Tk951MunOp02.bin が削除できません。"},
        {"the save file cannot be renamed", {kKitWriteStepRename, -1, 0, 0}, -1, "A---"},
        // The save file is in place, only not known to be on disk: it is written, and
        // the slot is made whole.
        {"the folder cannot be synced after the save file", {kKitWriteStepFolderSync, -1, 0, 1}, 0, "BBBB",
         "セーブファイル：SaveData\\Tk951MunSv02.binを作成しましたが、フォルダの同期に失敗しました。"},
        {"the folder cannot be synced after the operation-log copy", {kKitWriteStepFolderSync, -1, 0, 4}, 0, "BBBB",
         "セーブ(操作ログ)ファイル：SaveData\\Tk951MunOp02.binを作成しましたが、フォルダの同期に失敗しました。"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.step);
        RestoreOldSlot();
        Begin(kNew);
        KitSetWriteFault(&c.fault);
        EXPECT_EQ(c.result, WriteSaveGame("02"));
        KitSetWriteFault(nullptr);
        EXPECT_EQ(c.state, SlotState());
        EXPECT_FALSE(PartFilesLeft());
        EXPECT_EQ(c.result == 0, !Logged("セーブファイル：SaveData\\Tk951MunSv02.bin が作成できません。"));
        EXPECT_EQ(c.notRemoved != nullptr, Logged(" が削除できません。"));
        if (c.notRemoved != nullptr) {
            EXPECT_TRUE(Logged(c.notRemoved)) << c.notRemoved;
        }
        EXPECT_EQ(c.notSynced != nullptr, Logged("フォルダの同期に失敗しました。"));
        if (c.notSynced != nullptr) {
            EXPECT_TRUE(Logged(c.notSynced)) << c.notSynced;
            EXPECT_FALSE(Logged("Op02.binが作成できません。"));
        }
    }
}

// A file of the slot that may not be replaced refuses the save before anything of the
// slot changes: the save file (the old thumbnail in particular stays, for the old save
// it shows), and a thumbnail or log copy the save would otherwise have to remove. The
// permission bits refuse a file even where they bind no one (as root).
TEST_F(SaveKillTest, ASaveRefusedLeavesTheSlotUntouched) {
    struct Case {
        const char* what;
        std::size_t blocked;  // the slot file that refuses the save
        void (*block)(const char* path);
    };
    const auto readOnly = [](const char* path) { ASSERT_EQ(0, chmod(path, 0444)); };
    const Case cases[] = {
        {"a read-only save file", 0, readOnly},
        {"a folder in place of the save file", 0,
         [](const char* path) {
             fs::remove(path);
             fs::create_directory(path);
         }},
        {"a FIFO in place of the save file", 0,
         [](const char* path) {
             fs::remove(path);
             ASSERT_EQ(0, mkfifo(path, 0644));
         }},
        {"a read-only thumbnail", 1, readOnly},
        {"a read-only program-log copy", 2, readOnly},
        {"a read-only operation-log copy", 3, readOnly},
        {"a folder in place of the program-log copy", 2,
         [](const char* path) {
             fs::remove(path);
             fs::create_directory(path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestoreOldSlot();
        c.block(kSlotFiles[c.blocked]);
        Begin(kNew);
        EXPECT_EQ(-1, WriteSaveGame("02"));
        EXPECT_TRUE(Logged("セーブファイル：SaveData\\Tk951MunSv02.bin が作成できません。"));
        if (c.blocked != 0) {
            std::string name = kSlotFiles[c.blocked];
            name.replace(name.find('/'), 1, "\\");
            EXPECT_TRUE(Logged("セーブファイル：" + name + " は書き換えられないので、セーブしません。")) << name;
        }
        for (std::size_t i = 0; i < std::size(kSlotFiles); ++i) {
            if (fs::is_regular_file(kSlotFiles[i])) EXPECT_EQ(oldSlot_[i], ReadBytes(kSlotFiles[i])) << kSlotFiles[i];
            else EXPECT_EQ(c.blocked, i) << kSlotFiles[i];
        }
        EXPECT_FALSE(PartFilesLeft());
        fs::permissions(kSlotFiles[c.blocked], fs::perms::owner_write, fs::perm_options::add);
    }
}

// A save without a thumbnail picture leaves the slot without one, not with the old.
TEST_F(SaveKillTest, ASaveWithoutAPictureLeavesNoOldThumbnail) {
    KitDeletePicture(thumbnailImage);
    thumbnailImage = -1;
    ASSERT_EQ(0, WriteSaveGame("02"));
    EXPECT_EQ("B-BB", SlotState());
}

}  // namespace
