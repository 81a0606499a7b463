/*
 * Gives each program test its own numbered working folder under the starting directory, moves into
 * it for the test and back out afterwards, and resets the program's global state before and after
 * each test. PutDemoData and LinkPlayAssets stage input files in that folder. Run builds a
 * headless argv and drives the title menu through the TK_AUTOPLAY environment variable, and the
 * log readers return what a run wrote there. Each run frees the program's tables at its end, so
 * ResetProgramState is called again by SetUp, TearDown and StartJourneyToSave.
 */
#include "shell/program_fixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "assets/asset_load.h"
#include "common/demo_rides.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "kit/kit_clock.h"
#include "kit/kit_window.h"
#include "rules/rules_drawing.h"
#include "rules/tickets.h"
#include "shell/journey_setup.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

// Only grows, so within one process the folders are program-1, program-2 and so on, and no two
// tests share a name.
int folderCounter = 0;

// Reads the whole file as raw bytes. If the file cannot be opened, nothing is copied into the
// stream and the result is an empty string, which the log searches then treat as text not found.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// rfind with position 0 matches only at the very start of the name, so a listed prefix that
// appears later in a name does not count.
bool IsAssetName(const std::string& name) {
    static const char* const kPrefixes[] = {"Tk951kmE", "Tk951MunF", "Tk951MunG", "Tk951MunJ", "Tk951kmC",
                                            "Tk951kmH", "Tk951kmK", "Tk951Muna"};
    for (const char* p : kPrefixes) {
        if (name.rfind(p, 0) == 0) return true;
    }
    return false;
}

}  // namespace

void ProgramTest::SetUp() {
    // Kept so that TearDown can return to it. The per-test folder is made beneath it.
    previous_ = fs::current_path();
    folder_ = previous_ / ("program-" + std::to_string(++folderCounter));
    // Clears anything left under the same name, so the test always starts in an empty folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The program and the tests use bare file names, which resolve in this folder from here on.
    fs::current_path(folder_);
    ResetProgramState();
}

void ProgramTest::TearDown() {
    // Ends the kit only when a run left it started.
    if (KitIsStarted() != 0) EndKit();
    // Removed so that no autoplay choice leaks into the next test.
    unsetenv("TK_AUTOPLAY");
    // The error_code overloads keep teardown from throwing when the folder or the old directory is
    // already gone.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
    KitSetFixedDateTime(nullptr);
    // The run freed the tables at its end; other tests of this program expect them.
    ResetProgramState();
    KitSetFixedDateTime(nullptr);
}

void ProgramTest::ResetProgramState() {
    // Each table is freed before it is allocated again, so a reset gives fresh tables whether or
    // not a run freed them first.
    FreeMasterTables();
    AllocMasterTables();
    FreeInitialStateCopy();
    AllocInitialStateCopy();
    InitGameState(&gD);
    InitSettings(&gC);
    GoalType = AllMunicipalities;
    Options = OptionWords{};
    // Zeroes the handle and slot arrays that a run fills, so no value from one test reaches the
    // next.
    std::memset(FontHandles, 0, sizeof FontHandles);
    std::memset(PictureTable, 0, sizeof PictureTable);
    std::memset(musicHandles, 0, sizeof musicHandles);
    std::memset(EffectSounds, 0, sizeof EffectSounds);
    std::memset(municipalityOverlays, 0, sizeof municipalityOverlays);
    std::memset(SaveSlotInfo, 0, sizeof SaveSlotInfo);
    saveSlotsScanned = 0;
    thumbnailImage = -1;
    municipalityLayer = 0;
    mapHotspotCount = 0;
    std::memset(slotDistanceShown, 0, sizeof slotDistanceShown);
    chargeDistanceShown = 0;
    RunPhase = Playing;
    continuedJourney = 0;
    ResetInputReaders();
    // Fixes the time the kit reports, so times written by a run are the same on every run.
    const KitDateTime fixed = {2026, 7, 1, 12, 34, 56, 3};
    KitSetFixedDateTime(&fixed);
}

void ProgramTest::PutDemoData() {
    // Overwrites any copy left by an earlier run in the same test.
    fs::copy_file(TK_DEMO_DATA, "Tk951MunB.bin", fs::copy_options::overwrite_existing);
}

void ProgramTest::LinkPlayAssets() {
    std::error_code ignored;
    // Iteration and link errors are ignored. A missing play folder just links nothing, and an
    // existing link is left as it is.
    for (const fs::directory_entry& e : fs::directory_iterator(TK_PLAY_DIR, ignored)) {
        const std::string name = e.path().filename().string();
        if (!IsAssetName(name)) continue;
        // Directories get a directory symlink and files a plain one, because some platforms treat
        // the two kinds differently.
        if (e.is_directory()) {
            fs::create_directory_symlink(e.path(), name, ignored);
        } else {
            fs::create_symlink(e.path(), name, ignored);
        }
    }
}

// A non-null choice overwrites any earlier TK_AUTOPLAY value, and nullptr removes it.
int ProgramTest::Run(const char* choice, const char* argument) {
    if (choice != nullptr) {
        setenv("TK_AUTOPLAY", choice, 1);
    } else {
        unsetenv("TK_AUTOPLAY");
    }
    char program[] = "tk951mun";
    char headless[] = "--headless";
    // argv entries must be writable char*, so the argument is copied into this buffer. snprintf
    // cuts anything past 255 bytes.
    char extra[256] = "";
    if (argument != nullptr) std::snprintf(extra, sizeof extra, "%s", argument);
    // Without an argument, argc is 2, and the nullptr in argv[2] also serves as the terminator.
    char* argv[] = {program, headless, argument != nullptr ? extra : nullptr, nullptr};
    return RunProgram(argument != nullptr ? 3 : 2, argv);
}

// gD is copied out before LoadDemoMasterData and copied back after it, so the journey state left
// by the run survives the reload whatever the load does to gD.
void ProgramTest::StartJourneyToSave() {
    ResetProgramState();
    PutDemoData();
    // On failure, ASSERT_EQ returns only from this helper. The calling test keeps running unless
    // it checks for a fatal failure.
    ASSERT_EQ(Run("new"), 0);
    GameState journey;
    std::memcpy(&journey, &gD, sizeof gD);
    ASSERT_EQ(LoadDemoMasterData(TK_DEMO_DATA), 0);
    std::memcpy(&gD, &journey, sizeof gD);
    PutDemoData();
}

std::string ProgramTest::ProgramLog() { return ReadFile("Tk951MunX.log"); }

std::string ProgramTest::OperationLog() { return ReadFile("Tk951MunO.log"); }

// Returns std::string::npos when text does not occur at or after from.
std::size_t ProgramTest::Find(const std::string& log, const char* text, std::size_t from) {
    return log.find(text, from);
}
