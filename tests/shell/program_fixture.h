// Runs of the whole program in a folder of their own: the demo master data copied in,
// the built font data files and asset archives linked in, the program state back to
// how it is before main() runs, the wall clock fixed and the title menu driven by
// TK_AUTOPLAY.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies the demo master data file into the folder.
    void PutDemoData();
    // Links the font data files and asset archives the build made.
    void LinkPlayAssets();
    // Runs the program with TK_AUTOPLAY set to choice (nullptr: unset).
    int Run(const char* choice, const char* argument = nullptr);
    // A new journey of the program at the start station (the headless run ends after
    // its first frame), with the demo master data read back into the tables the run
    // freed and the game state it left kept: a journey under way to change and save.
    void StartJourneyToSave();
    // Sets the program's state back to its start, as before main().
    static void ResetProgramState();

    // The program log (Shift-JIS bytes) and the operation log.
    static std::string ProgramLog();
    static std::string OperationLog();
    // Index of text in the program log after position from; npos when missing.
    static std::size_t Find(const std::string& log, const char* text, std::size_t from = 0);

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
