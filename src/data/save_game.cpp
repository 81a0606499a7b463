// Save games, their log copies and the slot scan.
#include "data/save_game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "data/block_file.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/host_path.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "kit/kit_charset.h"
#include "kit/kit_file.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"

namespace {

// Every row starts absent, without a thumbnail.
struct SlotRowsConstructor {
    SlotRowsConstructor() {
        for (SaveSlotRow& row : SaveSlotInfo) {
            std::memset(&row, 0, sizeof row);
            row.thumbnail = -1;
        }
    }
};

constexpr int kSeparatorWidth = 120;
constexpr char kUnusableOperationLog[] =
    "=====【この操作ログは不完全です（利用できません）】================================"
    "=====================================\n";

bool OpenForReading(const char* programPath, std::FILE** file) {
    char host[1024];
    *file = HostPath(programPath, host, sizeof host) == 0 ? KitOpenRegularFile(host) : nullptr;
    return *file != nullptr;
}

void SavePath(char* out, std::size_t size, const char* kind, const char* slot, const char* extension) {
    std::snprintf(out, size, "SaveData\\%s%s%.2s.%s", productCodeCopy, kind, slot, extension);
}

void LogFilePath(char* out, std::size_t size, char suffix) {
    std::snprintf(out, size, "%.31s%c.log", productCodeCopy, suffix);
}

// Logs a log copy that holds more than any log the program writes.
void LogOversizedLog(const char* word, const char* programPath, long long size) {
    char line[512];
    std::snprintf(line, sizeof line, "%sファイル：%sが不正です(サイズ)。%lld", word, programPath, size);
    LogMessage(line);
}

// Opens a slot's log copy for reading back. nullptr when it cannot be opened, or when
// it is larger than a log ever is (then logged as damaged, and *damaged set).
std::FILE* OpenLogCopy(const char* programPath, const char* word, bool* damaged) {
    *damaged = false;
    std::FILE* f = nullptr;
    if (!OpenForReading(programPath, &f)) return nullptr;
    const long long size = KitOpenFileSize(f);
    if (size >= 0 && size <= kLogFileMaxBytes) return f;
    std::fclose(f);
    LogOversizedLog(word, programPath, size);
    *damaged = true;
    return nullptr;
}

// Where the bytes of a log copy go: a file being replaced, or a file appended to.
struct CopyTarget {
    KitWriteSink* sink;
    std::FILE* file;
};

// Copies the rest of from to the target in pieces, at most limit bytes in all (no
// bound when limit is negative). 0; -1 when a read or write fails; -2 when from holds
// more (it grew after it was opened; what fitted was copied). *lastByte: the last byte
// copied, a line end when none was.
int CopyLogBytes(std::FILE* from, const CopyTarget& to, long long limit, char* lastByte) {
    unsigned char piece[16384];
    long long copied = 0;
    *lastByte = '\n';
    for (;;) {
        const std::size_t n = std::fread(piece, 1, sizeof piece, from);
        if (n == 0) return std::ferror(from) != 0 ? -1 : 0;
        if (limit >= 0 && copied + static_cast<long long>(n) > limit) return -2;
        copied += static_cast<long long>(n);
        const bool written = to.sink != nullptr ? KitSinkWrite(to.sink, piece, n) == 0
                                                : std::fwrite(piece, 1, n, to.file) == n;
        if (!written) return -1;
        *lastByte = static_cast<char>(piece[n - 1]);
    }
}

// A log copied whole into a file being replaced; the result of CopyLogBytes in status.
struct LogCopy {
    std::FILE* from;
    long long limit;      // the most bytes copied, negative for no bound
    bool separatorAfter;  // a line end if the copy lacks one, then the separator line
    int status;
};

void SeparatorLine(char (&line)[kSeparatorWidth + 2]) {
    std::memset(line, '=', kSeparatorWidth);
    line[kSeparatorWidth] = '\n';
    line[kSeparatorWidth + 1] = '\0';
}

int FillWithLogCopy(KitWriteSink* sink, void* context) {
    LogCopy* copy = static_cast<LogCopy*>(context);
    char last = '\n';
    copy->status = CopyLogBytes(copy->from, CopyTarget{sink, nullptr}, copy->limit, &last);
    if (copy->status != 0) return -1;
    if (!copy->separatorAfter) return 0;
    if (last != '\n' && KitSinkWrite(sink, "\n", 1) != 0) return -1;
    char separator[kSeparatorWidth + 2];
    SeparatorLine(separator);
    return KitSinkWrite(sink, separator, kSeparatorWidth + 1);
}

// Logs a file of the slot that is in place but whose folder could not be synced: it
// stands, but is not known to be on disk yet.
void LogFolderNotSynced(const char* word, const char* programPath) {
    char line[512];
    std::snprintf(line, sizeof line, "%sファイル：%sを作成しましたが、フォルダの同期に失敗しました。", word, programPath);
    LogMessage(line);
}

// Copies one of the program's own logs to a slot's copy through the replacing writer,
// every byte of it however long it has grown. The slot's former copy is gone by then
// (it belonged to the save just replaced), so a copy that fails leaves the new save
// without a copy, never with another save's.
void CopyLogToSlot(char suffix, const char* copyPath, const char* word) {
    char source[64];
    char line[512];
    LogFilePath(source, sizeof source, suffix);
    LogCopy copy = {nullptr, -1, false, 0};
    int result = -1;
    if (OpenForReading(source, &copy.from)) {
        result = KitWriteFileReplacingFrom(copyPath, FillWithLogCopy, &copy);
        std::fclose(copy.from);
    }
    if (result == -2) {
        LogFolderNotSynced(word, copyPath);
        return;
    }
    if (result == 0)
        std::snprintf(line, sizeof line, "%sファイル：%sを作成しました。", word, copyPath);
    else
        std::snprintf(line, sizeof line, "%sファイル：%sが作成できません。", word, copyPath);
    LogDetail(line);
}

// The files that go with a slot's save: log copies and thumbnail.
const char* const kCompanionKinds[][2] = {{"Lg", "bin"}, {"Op", "bin"}, {"Sv", "bmp"}};

// 0 when every file that goes with the slot's save may be replaced; else -1, with the
// one that may not (read-only, or a folder, FIFO or device) logged. A save would have
// to remove it, so it refuses the save as a save file that may not be replaced does.
int CheckSlotCompanions(const char* slot) {
    char path[128];
    char line[512];
    for (const auto& kind : kCompanionKinds) {
        SavePath(path, sizeof path, kind[0], slot, kind[1]);
        if (KitMayReplaceFile(path) == 0) continue;
        std::snprintf(line, sizeof line, "%sファイル：%s は書き換えられないので、セーブしません。", "セーブ", path);
        LogMessage(line);
        return -1;
    }
    return 0;
}

// Removes the files that go with a slot's save (thumbnail, log copies) and syncs the
// folder, so that none of them is still there when another save is put in place. 0, or
// -1 when one could not be removed, a folder in its place too (logged; the others may
// be gone).
int RemoveSlotCompanions(const char* slot) {
    char path[128];
    for (const auto& kind : kCompanionKinds) {
        SavePath(path, sizeof path, kind[0], slot, kind[1]);
        if (KitRemoveFile(path) != 0) {
            char line[512];
            std::snprintf(line, sizeof line, "%sファイル：%s が削除できません。", "セーブ", path);
            LogMessage(line);
            return -1;
        }
    }
    return KitSyncFolder(path);
}

// Restores the program log from the slot's copy: separator, the copy, separator.
void RestoreProgramLog(const char* slot) {
    char copyPath[128];
    char line[512];
    SavePath(copyPath, sizeof copyPath, "Lg", slot, "bin");
    bool damaged = false;
    std::FILE* from = OpenLogCopy(copyPath, "セーブ(ログ)", &damaged);
    if (from == nullptr) {
        if (damaged) return;
        std::snprintf(line, sizeof line, "%sファイル：%sがオープンできません。", "セーブ(ログ)", copyPath);
        LogDetail(line);
        return;
    }
    char logName[64];
    char host[1024];
    LogFilePath(logName, sizeof logName, 'X');
    std::FILE* f = HostPath(logName, host, sizeof host) == 0 ? KitOpenRegularFileForWriting(host, 1) : nullptr;
    int status = 0;
    if (f != nullptr) {
        char separator[kSeparatorWidth + 2];
        SeparatorLine(separator);
        std::fputs(separator, f);
        char last = '\n';
        status = CopyLogBytes(from, CopyTarget{nullptr, f}, kLogFileMaxBytes, &last);
        if (last != '\n') std::fputc('\n', f);
        std::fputs(separator, f);
        std::fclose(f);
    }
    if (status == -2) LogOversizedLog("セーブ(ログ)", copyPath, KitOpenFileSize(from));
    std::fclose(from);
}

// Rewrites the operation log from the slot's copy, or with the marker that makes it
// unusable for a replay.
void RestoreOperationLog(const char* slot) {
    char copyPath[128];
    char logName[64];
    char line[512];
    SavePath(copyPath, sizeof copyPath, "Op", slot, "bin");
    LogFilePath(logName, sizeof logName, 'O');
    bool damaged = false;
    LogCopy copy = {OpenLogCopy(copyPath, "セーブ(操作ログ)", &damaged), kLogFileMaxBytes, true, 0};
    if (copy.from != nullptr) {
        KitWriteFileReplacingFrom(logName, FillWithLogCopy, &copy);
        if (copy.status == -2) LogOversizedLog("セーブ(操作ログ)", copyPath, KitOpenFileSize(copy.from));
        std::fclose(copy.from);
        if (copy.status == 0) return;
    } else if (!damaged) {
        std::snprintf(line, sizeof line, "%sファイル：%sがオープンできません。", "セーブ(操作ログ)", copyPath);
        LogDetail(line);
    }
    WriteFileReplacing(logName, kUnusableOperationLog, sizeof kUnusableOperationLog - 1);
}

// Copies at most limit bytes of a NUL-terminated (or limit-bounded) source into a
// text field, never ending inside a two-byte character.
void CopyLabelPart(char* out, std::size_t outSize, const char* source, std::size_t limit) {
    std::memset(out, 0, outSize);
    const std::size_t length = strnlen(source, limit);
    std::size_t n = KitSjisFitLength(source, length, limit < outSize - 1 ? limit : outSize - 1);
    std::memcpy(out, source, n);
}

bool SameLetters(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void FillSaveTime(SaveSlotRow* row, std::int64_t lastWriteTime) {
    std::time_t t = static_cast<std::time_t>(lastWriteTime);
    std::tm local = {};
    if (localtime_r(&t, &local) == nullptr) {
        std::memset(row->saveTime, 0, sizeof row->saveTime);
        return;
    }
    row->saveTime[0] = local.tm_year + 1900;
    row->saveTime[1] = local.tm_mon + 1;
    row->saveTime[2] = local.tm_mday;
    row->saveTime[3] = local.tm_hour;
    row->saveTime[4] = local.tm_min;
    row->saveTime[5] = local.tm_sec;
}

// Checks one save file of the scan and fills its row. Detail lines for every refusal.
void ScanOneFile(const KitFileFindData& entry) {
    char path[1024];
    char line[1200];
    std::snprintf(path, sizeof path, "SaveData\\%s", entry.name);
    std::FILE* f = nullptr;
    if (!OpenForReading(path, &f)) {
        std::snprintf(line, sizeof line, "セーブファイル：%sがオープンできません。", entry.name);
        LogDetail(line);
        return;
    }
    char id[2] = {};
    const std::size_t idRead = std::fread(id, 1, sizeof id, f);
    if (idRead < sizeof id || id[0] != kBlockFileId[0] || id[1] != kBlockFileId[1]) {
        std::fclose(f);
        std::snprintf(line, sizeof line, "セーブファイル：%sが不正です(ID)。%d", entry.name, static_cast<int>(idRead));
        LogDetail(line);
        return;
    }
    SaveHeader header = {};
    const std::size_t headerRead = std::fread(&header, 1, sizeof header, f);
    std::fclose(f);
    if (headerRead == sizeof header && (header.programVersion < 5000 || header.programVersion > 5999)) {
        std::snprintf(line, sizeof line, "セーブファイル：%s は、このバージョンでは使えません 1-(%d)-(%d)", entry.name,
                      header.blockNumber, header.programVersion);
        LogDetail(line);
        return;
    }
    if (headerRead != sizeof header ||
        (header.blockNumber != kSaveBlockNumber && header.blockNumber != kOldSaveBlockNumber) ||
        header.length < 1 || header.length > kScanMaxStoredLength) {
        std::snprintf(line, sizeof line, "セーブファイル：%sが不正です　1-(%d)。%d", entry.name, header.blockNumber,
                      header.length);
        LogDetail(line);
        return;
    }
    KitProcessMessages();

    const int slot = SaveSlotFromFileName(entry.name);
    if (slot < 0) return;
    SaveSlotRow& row = SaveSlotInfo[slot];
    row.present = 1;
    row.stamp = header.stamp;
    row.mode = header.mode;
    FillSaveTime(&row, entry.lastWriteTime);
    row.optionWord = header.optionWord;
    if (row.thumbnail > 0) KitDeletePicture(row.thumbnail);
    const std::size_t pathLength = std::strlen(path);
    if (pathLength >= 4) std::memcpy(path + pathLength - 4, ".bmp", 4);
    row.thumbnail = KitLoadPictureOfSize(path, kThumbnailWidth, kThumbnailHeight);
    CopyLabelPart(row.placeText, sizeof row.placeText, header.label, 16);
    CopyLabelPart(row.dayText, sizeof row.dayText, header.label + 18, 8);
}

}  // namespace

SaveSlotRow SaveSlotInfo[kSaveSlotRows];
int saveSlotsScanned = 0;
char saveLabel[64] = "";
int thumbnailImage = -1;

namespace {
const SlotRowsConstructor slotRowsConstructor;
}  // namespace

int SaveSlotFromFileName(const char* name) {
    if (name == nullptr) return -1;
    const std::size_t codeLength = std::strlen(productCodeCopy);
    const std::size_t nameLength = std::strlen(name);
    if (nameLength < codeLength + 2 + 4) return -1;
    if (!SameLetters(name, productCodeCopy, codeLength) || !SameLetters(name + codeLength, "Sv", 2)) return -1;
    const char* rest = name + codeLength + 2;
    const std::size_t restLength = nameLength - codeLength - 2 - 4;
    if (restLength > 2 || !SameLetters(rest + restLength, ".bin", 4)) return -1;
    if (rest[0] == '.') return kAutoSaveSlot;
    int slot = 0;
    for (std::size_t i = 0; i < restLength && rest[i] >= '0' && rest[i] <= '9'; ++i) slot = slot * 10 + (rest[i] - '0');
    return slot < kSaveSlotRows ? slot : -1;
}

// The files of a slot change in an order that a stop at any point leaves either the
// old save or the new one, each with its own thumbnail and log copies or without them,
// never with another save's: a thumbnail or log copy that may not be replaced refuses
// the save first; the new save file and thumbnail are written whole to their temporary
// files (a save file that cannot be written stops the save here, with nothing of the
// slot touched); then the old thumbnail and copies are removed; then the save file and
// the thumbnail go into place, and the logs are copied.
int WriteSaveGame(const char* slot) {
    if (slot == nullptr) return -1;
    char path[128];
    char picturePath[128];
    char line[512];

    gD.programVersionAtSave = programVersion;
    SavePath(path, sizeof path, "Sv", slot, "bin");
    SavePath(picturePath, sizeof picturePath, "Sv", slot, "bmp");
    if (CheckSlotCompanions(slot) != 0) {
        std::snprintf(line, sizeof line, "%sファイル：%s が作成できません。", "セーブ", path);
        LogMessage(line);
        return -1;
    }

    KeySet keys = {};
    GetKeySet(kKeyUseSaveGame, &keys);
    int storedLength = 0;
    unsigned char* stored = EncipherBody(keys.outerXor, keys.aes, nullptr, &gD, kGameStateSize, &storedLength);
    KitPreparedFile save;
    KitPreparedFile picture;
    int prepared = -1;
    if (stored != nullptr) {
        SaveHeader header = {};
        header.blockNumber = kSaveBlockNumber;
        header.length = storedLength;
        header.stamp = gD.month * 1000000 + gD.dayOfMonth * 10000 + gD.minuteOfDay;
        header.mode = GoalType == AllMunicipalities ? gD.traversalRule + 2 : gD.lineGoalMode;
        CopyLabelPart(header.label, sizeof header.label, saveLabel, sizeof saveLabel - 1);
        header.optionWord = gD.nationalOnly + 10 * gD.easyMode;
        header.programVersion = programVersion;

        BlockFileImage image;
        BlockImageBegin(&image);
        BlockImageAppend(&image, &header, sizeof header);
        BlockImageAppend(&image, stored, static_cast<std::size_t>(storedLength));
        BlockImageAddEnd(&image);
        std::free(stored);
        if (!image.failed) prepared = KitPrepareFileReplacing(path, image.bytes, image.size, &save);
        BlockImageFree(&image);
    }
    int placed = -1;
    if (prepared == 0) {
        // Without a picture (or one that cannot be written) the slot has none: the
        // former one shows another state.
        const bool pictureReady = KitPreparePictureBmp(thumbnailImage, picturePath, &picture) == 0;
        if (RemoveSlotCompanions(slot) == 0) placed = KitCommitPreparedFile(&save);
        KitDiscardPreparedFile(&save);
        if (placed != -1 && pictureReady) KitCommitPreparedFile(&picture);
        KitDiscardPreparedFile(&picture);
    }
    if (placed == -1) {
        std::snprintf(line, sizeof line, "%sファイル：%s が作成できません。", "セーブ", path);
        LogMessage(line);
        return -1;
    }
    if (placed == -2) {
        // In place, only not known to be on disk yet: the save is written, and the slot
        // is made whole.
        LogFolderNotSynced("セーブ", path);
    } else {
        std::snprintf(line, sizeof line, "%sファイル：%sを作成しました。", "セーブ", path);
        LogDetail(line);
    }

    SavePath(path, sizeof path, "Lg", slot, "bin");
    CopyLogToSlot('X', path, "セーブ(ログ)");
    SavePath(path, sizeof path, "Op", slot, "bin");
    CopyLogToSlot('O', path, "セーブ(操作ログ)");
    return 0;
}

int LoadSaveGame(const char* slot) {
    if (slot == nullptr) return -1;
    char path[128];
    char line[512];
    SavePath(path, sizeof path, "Sv", slot, "bin");
    std::FILE* f = nullptr;
    if (!OpenForReading(path, &f)) {
        std::snprintf(line, sizeof line, "%sファイル：%sがオープンできません。", "セーブ", path);
        LogMessage(line);
        return -1;
    }
    char id[2] = {};
    const std::size_t idRead = std::fread(id, 1, sizeof id, f);
    if (idRead < sizeof id || id[0] != kBlockFileId[0] || id[1] != kBlockFileId[1]) {
        std::fclose(f);
        std::snprintf(line, sizeof line, "%sファイル：%sが不正です(ID)。%d", "セーブ", path, static_cast<int>(idRead));
        LogMessage(line);
        return -1;
    }

    SaveHeader header = {};
    const std::size_t headerRead = std::fread(&header, 1, sizeof header, f);
    unsigned char* stored = nullptr;
    unsigned char* plain = nullptr;
    int plainLength = 0;
    if (headerRead == sizeof header && header.blockNumber == kSaveBlockNumber && header.length >= 1 &&
        header.length <= kSaveMaxStoredLength) {
        stored = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(header.length)));
        if (stored != nullptr &&
            std::fread(stored, 1, static_cast<std::size_t>(header.length), f) == static_cast<std::size_t>(header.length)) {
            KeySet keys = {};
            GetKeySet(kKeyUseSaveGame, &keys);
            plain = DecipherBody(keys.outerXor, keys.aes, nullptr, stored, header.length, &plainLength);
        }
    }
    std::fclose(f);
    std::free(stored);
    if (plain == nullptr || plainLength != kGameStateSize) {
        std::free(plain);
        std::snprintf(line, sizeof line, "%sファイル：%sが不正です　3-(%d)。%d (%d)", "セーブ", path,
                      header.blockNumber, header.length, 2);
        LogMessage(line);
        return -2;
    }

    // The state is checked in a copy of its own, so that gD and the first half of the
    // initial-state copy stay as they are when it does not fit the tables.
    GameState* candidate = static_cast<GameState*>(std::malloc(sizeof(GameState)));
    int badOffset = 0;
    int check = -1;
    if (candidate != nullptr) {
        std::memcpy(candidate, plain, kGameStateSize);
        check = ValidateGameState(*candidate, &badOffset);
        std::free(candidate);
    }
    if (check != 0) {
        std::free(plain);
        std::snprintf(line, sizeof line, "%sファイル：%sが不正です　4-(%d)。%d (%d)", "セーブ", path,
                      header.blockNumber, badOffset, 2);
        LogMessage(line);
        return -2;
    }
    if (InstallSavedGameState(plain, static_cast<std::size_t>(plainLength)) != 0) {
        std::free(plain);
        return -2;
    }
    std::free(plain);
    std::snprintf(line, sizeof line, "%sデータ gD(s)を回復しました : %d / %d (%d)", "セーブ", plainLength,
                  kGameStateSize, 2);
    LogDetail(line);

    RestoreProgramLog(slot);
    RestoreOperationLog(slot);
    return 0;
}

int ScanSaveSlots() {
    LogDetail("セーブファイル情報の取得を開始しました。");
    // "??" also takes "Sv.bin" (slot 11) and one-digit names.
    char pattern[128];
    std::snprintf(pattern, sizeof pattern, "SaveData\\%sSv??.bin", productCodeCopy);
    const KitFileOps* ops = KitCurrentFileOps();
    KitFileFindData entry = {};
    const KitSearchToken token = ops->findFirst(pattern, &entry);
    if (token != -1) {
        do {
            if (entry.isDirectory) continue;
            ScanOneFile(entry);
        } while (ops->findNext(token, &entry) == 0);
        ops->findClose(token);
    }
    saveSlotsScanned = 1;
    LogDetail("セーブファイル情報の取得を終了しました。");
    return 0;
}
