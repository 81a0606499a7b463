// Save games: the slot scan with its file-name rule (ScanSaveSlots), LoadSaveGame with
// the check of the game state it holds (ValidateGameState), the restored program and
// operation logs, and the slot's replay input of the replay-only start. The master
// tables are the demo master data the build made, so the state is checked against a
// real network.
//
// The input is up to five parts, split by kSeparator:
//   0: a flags byte (bit 0: part 1 is plain, see below), then the text after
//      "<product>Sv" of the name under which the scan sees the save file
//   1: the save file as it lies on disk; or, plain, its 144-byte header and the plain
//      game state, enciphered here with the right keys (the header's length is set to
//      the stored length unless flags bit 1 is set)
//   2, 3: the copies of the program log and of the operation log (no part: no file)
//   4: the slot's replay input (no part: no file)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/block_file.h"
#include "data/game_state.h"
#include "data/game_state_check.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/replay.h"
#include "shell/title_menu.h"
#include "support/harness_folder.h"

namespace {

const std::string kSeparator("\x00\xff#PART#\xff\x00", 10);

GameState* baseState = nullptr;  // the new journey's state before every input
bool ready = false;

std::vector<std::string> Split(const std::uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() < 4) {
        const std::size_t at = all.find(kSeparator, from);
        if (at == std::string::npos) break;
        parts.push_back(all.substr(from, at - from));
        from = at + kSeparator.size();
    }
    parts.push_back(all.substr(from));
    return parts;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string all;
    for (std::size_t i = 0; i < parts.size(); ++i) all += (i > 0 ? kSeparator : "") + parts[i];
    return all;
}

// A save file of the given header and plain state, enciphered as the program does.
std::string Encipher(const std::string& plainPart, bool keepLength) {
    SaveHeader header = {};
    std::memcpy(&header, plainPart.data(), plainPart.size() < sizeof header ? plainPart.size() : sizeof header);
    const std::string body = plainPart.size() > sizeof header ? plainPart.substr(sizeof header) : "";
    KeySet keys = {};
    GetKeySet(kKeyUseSaveGame, &keys);
    int storedLength = 0;
    unsigned char* stored =
        EncipherBody(keys.outerXor, keys.aes, nullptr, body.data(), static_cast<int>(body.size()), &storedLength);
    if (stored == nullptr) std::abort();
    if (!keepLength) header.length = storedLength;
    BlockFileImage image;
    BlockImageBegin(&image);
    BlockImageAppend(&image, &header, sizeof header);
    BlockImageAppend(&image, stored, static_cast<std::size_t>(storedLength));
    BlockImageAddEnd(&image);
    std::free(stored);
    std::string file(reinterpret_cast<const char*>(image.bytes), image.size);
    BlockImageFree(&image);
    return file;
}

// The name text as a file name part: no folder separators or NUL, at most 6 bytes.
std::string NamePart(const std::string& text) {
    std::string name = text.substr(0, 6);
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    return name;
}

void WriteSeeds() {
    HarnessFolder folder("save_game");
    // A save written by the program: the demo's new journey in slot 03, with its log
    // copies and the demo journey's operation log as the slot's replay input.
    LogMessage("fuzz seed: program log line");
    LogGameEvent(">>(option) [ 1, 0, 0, 0, 0, 0]");
    if (WriteSaveGame("03") != 0) std::abort();
    const std::string save = ReadHostFile("SaveData/Tk951MunSv03.bin");
    const std::string lg = ReadHostFile("SaveData/Tk951MunLg03.bin");
    const std::string op = ReadHostFile("SaveData/Tk951MunOp03.bin");
    const std::string replay = ReadHostFile(std::string(TK_SOURCE_DIR) + "/data/demo/replay/Tk951MunI.log");
    WriteSeed("written_by_program", Join({std::string("\x00", 1) + "03", save, lg, op, replay}));
    WriteSeed("without_copies", Join({std::string("\x00", 1) + "11", save}));

    SaveHeader header = {};
    std::memcpy(&header, save.data() + 2, sizeof header);
    std::string plain(reinterpret_cast<const char*>(&header), sizeof header);
    plain.append(reinterpret_cast<const char*>(&gD), sizeof gD);
    WriteSeed("plain_state", Join({std::string("\x01", 1) + ".", plain, lg, op, replay}));
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TK_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SetIdentityValues();
    {
        HarnessFolder folder("save_game");
        std::filesystem::create_directories("SaveData");
        WriteHostFile("Tk951MunB.bin", ReadHostFile(TK_DEMO_DATA));
        ResetLogFiles();
        if (LoadMasterData() != 0) std::abort();
        CopyGameStateToSecondHalf();
        SetMenuMarksFromSettings();
        SetNewJourneyValues();
        if (AppendTimetableExtension() != 0) std::abort();
    }
    baseState = static_cast<GameState*>(std::malloc(sizeof(GameState)));
    std::memcpy(baseState, &gD, sizeof(GameState));
    if (SeedFolder() != nullptr) {
        WriteSeeds();
        std::exit(0);
    }
    ready = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 300000 || !ready) return 0;
    HarnessFolder folder("save_game");
    ResetLogFiles();
    std::error_code ignored;
    std::filesystem::remove_all("SaveData", ignored);
    std::filesystem::create_directories("SaveData");
    std::memcpy(&gD, baseState, sizeof(GameState));
    CopyGameStateToFirstHalf();

    const std::vector<std::string> parts = Split(data, size);
    const int flags = parts[0].empty() ? 0 : static_cast<unsigned char>(parts[0][0]);
    const std::string name = NamePart(parts[0].empty() ? "" : parts[0].substr(1));
    std::string save = parts.size() > 1 ? parts[1] : "";
    if ((flags & 1) != 0) save = Encipher(save, (flags & 2) != 0);
    WriteHostFile("SaveData/Tk951MunSv03.bin", save);
    if (parts.size() > 2) WriteHostFile("SaveData/Tk951MunLg03.bin", parts[2]);
    if (parts.size() > 3) WriteHostFile("SaveData/Tk951MunOp03.bin", parts[3]);
    if (parts.size() > 4) WriteHostFile("SaveData/Tk951MunAI03.log", parts[4]);

    // The scan, with the file under the name of the input too.
    const std::string scanName = "Tk951MunSv" + name + ".bin";
    Check(SaveSlotFromFileName(scanName.c_str()) >= -1 && SaveSlotFromFileName(scanName.c_str()) < kSaveSlotRows);
    WriteHostFile("SaveData/" + scanName, save);
    Check(ScanSaveSlots() == 0);
    for (const SaveSlotRow& row : SaveSlotInfo) {
        Check(row.present == 0 || row.present == 1);
        Check(strnlen(row.placeText, sizeof row.placeText) < sizeof row.placeText);
        Check(strnlen(row.dayText, sizeof row.dayText) < sizeof row.dayText);
    }

    // The load: gD untouched on a refusal, a state that fits the tables on success.
    std::vector<unsigned char> before(sizeof(GameState));
    std::memcpy(before.data(), &gD, sizeof(GameState));
    const int loaded = LoadSaveGame("03");
    Check(loaded == 0 || loaded == -1 || loaded == -2);
    if (loaded != 0) {
        Check(std::memcmp(before.data(), &gD, sizeof(GameState)) == 0);
        return 0;
    }
    Check(ValidateGameState(gD) == 0);

    // The replay-only start of a continued slot: its input, and its first commands.
    Options = {};
    Options.ReplayMode = 2;
    ReplayPacingDelay = 0;
    if (OpenSlotReplayInput(3) == 0) {
        for (int frame = 0; frame < 300 && Options.ReplayMode > 0; ++frame) {
            gD.frameInMinute = static_cast<s16>(frame % 3);
            if (gD.frameInMinute == 0 && gD.minuteOfDay < 1439) gD.minuteOfDay = static_cast<s16>(gD.minuteOfDay + 1);
            gD.framesPerMinute = 2;
            ReplayPacingDelay = 0;
            InjectReplayCommand();
        }
    }
    CloseReplayInput();
    Options = {};
    return 0;
}
