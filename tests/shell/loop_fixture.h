// The main loop's tests: a headless kit over the built asset pack (so the music files
// load from the archives), empty master tables with a station to stand at, and the
// loop's process-wide words back to their start.
#pragma once

#include <string>

#include "kit/kit_window.h"
#include "shell/program_fixture.h"

class LoopTest : public ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The loop's, the replay's and the music manager's words as at program start.
    static void ResetLoopWords();
    // Pushes the window's close request into the kit's message queue.
    static void RequestWindowClose();

    // The kit's drawing mode, set before SetUp: null unless a test looks at pixels.
    int kitDrawMode = kKitDrawNull;
};

// One operation-log line as the program writes it: the game-clock prefix (with the
// two-byte weekday) and the text.
std::string OperationLine(int month, int day, int tripDay, int minute, int frame, int framesPerMinute,
                          const char* text);
// An input line of the dispatch's layout for command, sub-value and station.
std::string InputLine(int tripDay, int minute, int frame, int command, int subValue, int station);
// Writes the lines (each ended with a line feed) into a file.
void WriteLines(const char* path, const std::string& lines);
