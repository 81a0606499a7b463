// The program's start-up: identity values, the options, proxy, settings and master
// data files, the monitor and the window scale, the kit with the asset archives, the
// loading picture, the title music and the fonts, then the title menu; for a chosen
// journey the pictures and sounds, the timetable extension, the journey set-up, the
// main loop and the shutdown. Everything runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

// Shell values set here (process-wide, main thread only).
extern int timetableMutex;             // the named mutex, kept until exit
extern double windowScale;             // the window's extend rate
extern std::int32_t continuedJourney;  // 1 when the title menu continued a saved journey
extern int screenCopy;                 // 1920 x 1024 copy of the back buffer
extern int thumbnailScreen;            // 240 x 128 screen on which the thumbnail is reduced
extern int backdropPicture;            // full-screen picture of the start-up, menu and shutdown

// The work area and the scale derived from it (left, top, right, bottom).
struct WindowPlacement {
    std::int32_t workArea[4];
    double scale;        // min(height / 1050, width / 1920)
    double heightRatio;  // height / 1050
    double widthRatio;   // width / 1920
    int topOffset;       // (height - 1050 x scale) / 3, truncated
};

// Fills the scale, the two ratios and the top offset of placement from its work area.
void ComputeWindowScale(WindowPlacement* placement);

// Joins the arguments with single spaces into out as Shift-JIS, at most 255 bytes and
// never ending in half a two-byte character; an argument that does not convert is
// written as "?". Returns the length.
int JoinCommandLine(int argc, char** argv, char* out, std::size_t size);

// Every choice a run makes over the command line, the environment, the settings file
// and the person at the title menu. The program's own run takes them from its command
// line and environment (ChoicesOfProgramRun); a tool or a benchmark that drives the
// journey from the program's own start-up, in a working folder it has made, names them.
enum StartDisplay {
    StartDisplayAsEnvironmentSays = 0,  // a window, unless TK_HEADLESS=1 or SDL_VIDEODRIVER=dummy
    StartHeadless = 1,                  // no window and no audio device, whatever the environment says
};
// goalChoice: a MenuGoalChoice (settings_record.h) over the settings file's, or this.
constexpr int kGoalChoiceFromSettings = 0;
struct StartChoices {
    int display;                 // StartDisplay
    int drawMode;                // KitDrawMode; kKitDrawFromEnvironment: as TK_DRAW says
    int goalChoice;              // MenuGoalChoice, or kGoalChoiceFromSettings
    int menuChoice;              // AutoplayChoice (title_menu.h): the menu passed for the player
    int continueSlot;            // 1..11 with AutoplayContinue
    const char* menuScreenshot;  // a PNG file for the title menu's first frame, or nullptr
};

// The program's own choices: --headless on the command line (StartHeadless), the
// drawing mode of TK_DRAW, the settings file's goal, TK_AUTOPLAY ("new", "quit",
// "continue:NN"; another text is said on standard error and ignored) and
// TK_MENU_SCREENSHOT.
StartChoices ChoicesOfProgramRun(int argc, char** argv);

// Everything before the main loop: start-up, title menu and, for a chosen journey,
// its pictures, sounds and set-up; choices nullptr for the program's own run
// (ChoicesOfProgramRun). 1 when the journey is set up for the main loop; 0 when the
// program ends here, with its exit code in *exitCode (-1 when the master data file or
// the kit fails to start or the save chosen to continue cannot be restored, else 0).
// Every caller ends the run, whichever way it went: after a 1 with the main loop and
// ShutDown (or EndKit), then CloseTimetableLock; after a 0 with CloseTimetableLock.
int StartProgram(int argc, char** argv, const StartChoices* choices, int* exitCode);

// Closes the timetable lock the start-up made, whichever way the run ended.
void CloseTimetableLock();

// The whole program: start-up, title menu, set-up, main loop and shutdown. Returns
// the exit code: -1 when the master data file or the kit fails to start or the save
// chosen to continue cannot be restored, else 0.
int RunProgram(int argc, char** argv);

// Ends the kit and the asset archives behind it; files are read plainly afterwards.
void EndKit();

// The kit's log lines go to the program log.
void KitLogToProgramLog(const char* text);

// Volume of the music (0..255): bgmVolume x 255 / 9, 0 while muted; scaled by
// numerator / denominator when a fade runs.
int MusicVolume();
int FadedMusicVolume(int numerator, int denominator);
