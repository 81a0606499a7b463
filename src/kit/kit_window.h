// Start and end of the kit, the window and its presentation, the message pump,
// displays, error boxes and headless runs.
//
// Headless runs are chosen without a code change: the environment variable
// TK_HEADLESS=1 or SDL_VIDEODRIVER=dummy; or by the program, with KitAskHeadless before
// the kit starts (its --headless switch, or a tool that drives it) or
// KitConfig::headless. A headless run asks the system for no display, opens no window
// and no audio device and draws into the back buffer only. TK_DRAW=null (or KitConfig::drawMode) selects the
// null drawing mode, in which draw calls return at once.
#pragma once

#include <cstddef>

enum KitDrawMode { kKitDrawFromEnvironment = 0, kKitDrawRaster = 1, kKitDrawNull = 2 };

struct KitConfig {
    int width;             // drawing surface, 1920 x 1024 unless set
    int height;
    int windowed;          // 1 window mode, 0 full screen on the display
    int resizable;         // 1 the window can be resized, the picture is stretched to it
    double scale;          // window size = surface size x scale (window mode)
    int displayIndex;      // display to open on; -1 the first
    const char* title;     // CP932 window text, may be nullptr
    const char* iconPath;  // CP932 program path of a picture for the window icon, or nullptr
    int logEnabled;        // the kit's own log on (1) or off (0)
    int headless;          // 1 forces a headless run
    int drawMode;          // KitDrawMode
};

// Fills a configuration with the defaults (1920 x 1024, windowed, resizable, scale 1).
void KitDefaultConfig(KitConfig* config);
// 1: the run is headless from now on, whatever the environment says: the display
// queries report the plain full-HD display of a headless run, error boxes go to
// standard error and the kit starts headless. 0: as the environment and KitConfig say.
void KitAskHeadless(int on);
// 1 when the arguments hold the switch "--headless".
int KitHeadlessSwitch(int argc, char** argv);

// Starts the kit: window (unless headless), back buffer, input. 0, or -1 (logged).
int KitStart(const KitConfig* config);
// Ends the kit: every picture is deleted, the window closed, the raster drawing mode
// back. 0, or -1 when not started.
int KitEnd();
int KitIsStarted();
int KitIsHeadless();
// Switches a started kit between the raster and the null drawing mode (benchmarks
// bring a run to a moment without drawing and then draw it). 0, or -1 for another
// value or a kit not started.
int KitSetDrawMode(int mode);

// Shows the back buffer in the window (it keeps its content). 0 or -1.
int KitFlip();
// One pass of the window messages: input state, mouse events, text input, closing.
// 0, or -1 once the window has been asked to close.
int KitProcessMessages();
// 1 once the window has been asked to close.
int KitWindowClosing();

int KitSetWindowTitle(const char* text);
int KitSetWindowIcon(const char* path);
int KitSetWindowPosition(int x, int y);
int KitGetWindowRect(int* x, int* y, int* width, int* height);
// Widths of the window's frame, known once the window is shown; 0 each before the kit
// starts. Headless, the sizes set with KitSetHeadlessWindowBorders (0 each unless a
// test sets others) stand in for a window's frame while the kit runs.
int KitGetWindowBorders(int* top, int* left, int* bottom, int* right);
void KitSetHeadlessWindowBorders(int top, int left, int bottom, int right);

// An error box with a title and a text (both CP932); standard error when headless.
int KitShowErrorBox(const char* title, const char* text);

struct KitDisplayInfo {
    int x, y, width, height;                      // display area on the desktop
    int workX, workY, workWidth, workHeight;      // area left free by task bars (KitChooseWorkArea)
    int usableKnown;                              // 1 when the system told the area left free:
    int usableX, usableY, usableWidth, usableHeight;  // what it told, as it told it
    char name[128];                               // CP932
};
// The displays as the system tells them: headless, one plain full-HD display. Before
// the kit starts, the first query starts the video system and keeps it for the next
// ones until KitStart (or KitEndDisplayQueries). A display the system cannot be reached
// for, SDL's stand-in for it included (its offscreen driver, unless SDL_VIDEODRIVER
// names it), is none: KitGetDisplayCount 1, KitGetDisplayInfo -1.
int KitGetDisplayCount();
int KitGetDisplayInfo(int index, KitDisplayInfo* out);
// Lets go of the video system the display queries keep before the kit starts.
void KitEndDisplayQueries();
// The work area from the display area and the usable area the system told: the usable
// area, unless it is unknown, empty or not inside the display; then the display area.
// 1 when the usable area was taken, 0 when the display area was.
int KitChooseWorkArea(KitDisplayInfo* info);
// The mouse cursor on the desktop.
int KitGetCursorPosition(int* x, int* y);

// Writes the back buffer as a PNG file (program path). 0 or -1.
int KitSaveScreenshotPng(const char* path);
