// Kit start and end, the SDL window that shows the back buffer, the message pump,
// displays and error boxes. Headless runs keep everything but the window.
#include "kit/kit_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/kit_charset.h"
#include "kit/kit_draw.h"
#include "kit/kit_file.h"
#include "kit/kit_input.h"
#include "kit/kit_internal.h"
#include "kit/kit_log.h"
#include "kit/kit_movie.h"
#include "kit/kit_picture.h"
#include "kit/kit_sdl.h"
#include "kit/kit_sound.h"
#include "kit/kit_text.h"
#include "kit/kit_time.h"

namespace {

bool started = false;
bool headless = false;
bool closing = false;
int surfaceWidth = 1920;
int surfaceHeight = 1024;
SDL_Window* window = nullptr;
int headlessBorders[4] = {0, 0, 0, 0};  // top, left, bottom, right
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

// What the window shows: a copy of the back buffer as last uploaded into the
// streaming texture, the back buffer's version at that flip, and whether the window
// must be drawn again although nothing changed (it was uncovered, resized or its
// texture lost).
std::vector<std::uint32_t> shownPixels;
std::uint32_t shownVersion = 0;
bool shownValid = false;
bool presentAgain = true;

void ForgetShownPicture() {
    shownPixels.clear();
    shownPixels.shrink_to_fit();
    shownValid = false;
    presentAgain = true;
}

// Copies the rows of the back buffer that differ from the shown copy into it; the
// first and last changed row, or false when none changed.
bool TakeChangedRows(const KitPictureRecord* back, int* first, int* last) {
    const std::size_t width = static_cast<std::size_t>(back->width);
    const std::size_t rowBytes = width * 4;
    if (!shownValid) {
        shownPixels.resize(width * static_cast<std::size_t>(back->height));
    }
    *first = -1;
    *last = -1;
    for (int y = 0; y < back->height; ++y) {
        const std::uint32_t* row = back->pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(back->stride);
        std::uint32_t* shown = shownPixels.data() + static_cast<std::size_t>(y) * width;
        if (shownValid && std::memcmp(row, shown, rowBytes) == 0) continue;
        std::memcpy(shown, row, rowBytes);
        if (*first < 0) *first = y;
        *last = y;
    }
    shownValid = true;
    return *first >= 0;
}

bool EnvIs(const char* name, const char* value) {
    const char* v = std::getenv(name);
    return v != nullptr && std::strcmp(v, value) == 0;
}

// The program asked for a headless run before the kit started (KitAskHeadless).
bool headlessAsked = false;

// A run without a window, as the program or the environment asks for it.
bool HeadlessAsked() { return headlessAsked || EnvIs("TK_HEADLESS", "1") || EnvIs("SDL_VIDEODRIVER", "dummy"); }

// A CP932 text as UTF-8 for SDL; unconvertible text becomes empty.
void ToUtf8(const char* text, char* out, std::size_t size) {
    if (text == nullptr || KitCp932ToUtf8(text, out, size) < 0) out[0] = '\0';
}

void CloseWindow() {
    ForgetShownPicture();
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
}

// True when the renderer's OpenGL driver rasterises on the processor (Mesa's llvmpipe,
// softpipe or swrast, as under a virtual X server without a graphics card), unless the
// user chose the render driver through SDL_RENDER_DRIVER.
bool RendersOnTheProcessor(SDL_Renderer* r) {
    if (std::getenv("SDL_RENDER_DRIVER") != nullptr) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    const unsigned int kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (name == nullptr) return false;
    const bool software = std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
                          std::strstr(name, "Software Rasterizer") != nullptr;
    if (software) KitLog("kit: the window is drawn by SDL's software renderer (OpenGL is %s)", name);
    return software;
}

bool OpenWindow(const KitConfig& config) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    int displays = SDL_GetNumVideoDisplays();
    int display = config.displayIndex >= 0 && config.displayIndex < displays ? config.displayIndex : 0;
    double scale = config.scale > 0 ? config.scale : 1.0;
    int w = static_cast<int>(surfaceWidth * scale);
    int h = static_cast<int>(surfaceHeight * scale);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!config.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    char title[512];
    ToUtf8(config.title, title, sizeof title);
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display), w, h, flags);
    if (window == nullptr) {
        KitLog("kit: cannot open the window (%s)", SDL_GetError());
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr && RendersOnTheProcessor(renderer)) {
        // A "hardware" renderer that is a software rasteriser spends several cores on
        // every present; SDL's own software renderer puts the picture up far cheaper.
        // The window's own surface must then be the plain X framebuffer too, not one
        // more texture of the same OpenGL driver.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        KitLog("kit: cannot draw into the window (%s)", SDL_GetError());
        CloseWindow();
        return false;
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                surfaceWidth, surfaceHeight);
    if (texture == nullptr) {
        KitLog("kit: cannot make the window picture (%s)", SDL_GetError());
        CloseWindow();
        return false;
    }
    return true;
}

}  // namespace

bool KitMapWindowPoint(int wx, int wy, int* x, int* y) {
    int w = surfaceWidth;
    int h = surfaceHeight;
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    if (w < 1 || h < 1 || wx < 0 || wy < 0 || wx >= w || wy >= h) return false;
    *x = static_cast<int>(static_cast<long long>(wx) * surfaceWidth / w);
    *y = static_cast<int>(static_cast<long long>(wy) * surfaceHeight / h);
    return true;
}

void KitWarpCursor(int x, int y) {
    if (window == nullptr) return;
    int w, h;
    SDL_GetWindowSize(window, &w, &h);
    SDL_WarpMouseInWindow(window, static_cast<int>(static_cast<long long>(x) * w / surfaceWidth),
                          static_cast<int>(static_cast<long long>(y) * h / surfaceHeight));
}

void KitEnableTextEvents(bool on) {
    if (window == nullptr) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void KitDefaultConfig(KitConfig* config) {
    if (config == nullptr) return;
    *config = KitConfig{};
    config->width = 1920;
    config->height = 1024;
    config->windowed = 1;
    config->resizable = 1;
    config->scale = 1.0;
    config->displayIndex = -1;
    config->logEnabled = 1;
}

void KitAskHeadless(int on) { headlessAsked = on != 0; }

int KitHeadlessSwitch(int argc, char** argv) {
    for (int i = 1; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], "--headless") == 0) return 1;
    }
    return 0;
}

namespace {

// SDL's stand-ins for a display it cannot reach, unless the environment names them.
bool StandInDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return true;
    const bool standIn =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
    return standIn && !EnvIs("SDL_VIDEODRIVER", driver);
}

}  // namespace

int KitStart(const KitConfig* config) {
    if (started) return -1;
    KitConfig c;
    if (config != nullptr) {
        c = *config;
    } else {
        KitDefaultConfig(&c);
    }
    KitSetLogEnabled(c.logEnabled);
    surfaceWidth = c.width > 0 ? c.width : 1920;
    surfaceHeight = c.height > 0 ? c.height : 1024;
    headless = c.headless != 0 || HeadlessAsked();
    int mode = c.drawMode;
    if (mode == kKitDrawFromEnvironment) mode = EnvIs("TK_DRAW", "null") ? kKitDrawNull : kKitDrawRaster;
    KitSetNullDrawMode(mode == kKitDrawNull);
    closing = false;
    KitInputReset();
    Uint32 systems = headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    const int initialised = SDL_InitSubSystem(systems);
    KitEndDisplayQueries();  // the kit's own start holds the video system now, if it runs with one
    if (initialised != 0) {
        KitLog("kit: cannot start SDL (%s)", SDL_GetError());
        return -1;
    }
    // A window on one of SDL's stand-ins for an unreachable display is never seen: a
    // start that cannot show its window fails instead of running on unseen.
    if (!headless && StandInDriver()) {
        const char* driver = SDL_GetCurrentVideoDriver();
        KitLog("kit: no display can be reached (SDL offers only its %s driver)", driver != nullptr ? driver : "-");
        SDL_QuitSubSystem(systems);
        return -1;
    }
    if (KitCreateBackBuffer(surfaceWidth, surfaceHeight) < 0) {
        KitLog("kit: cannot make the drawing surface (%d x %d)", surfaceWidth, surfaceHeight);
        SDL_QuitSubSystem(systems);
        return -1;
    }
    KitResetDrawState();
    if (!headless && !OpenWindow(c)) {
        KitReleaseBackBuffer();
        SDL_QuitSubSystem(systems);
        return -1;
    }
    started = true;
    // Headless runs take their time from the virtual clock and play sounds silently.
    KitUseVirtualClock(headless);
    KitStartSound(headless ? 0 : 1);
    KitInstallMoviePlayer();
    if (c.iconPath != nullptr) KitSetWindowIcon(c.iconPath);
    return 0;
}

int KitEnd() {
    if (!started) return -1;
    KitDeleteAllPictures();  // closes the movies shown in pictures
    KitEndPictureDecoding();
    KitCloseAllMovies();
    KitDeleteAllFonts();
    KitEndSound();
    KitReleaseBackBuffer();
    KitResetDrawState();
    KitSetNullDrawMode(0);
    CloseWindow();
    KitInputReset();
    SDL_QuitSubSystem(headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    started = false;
    closing = false;
    return 0;
}

int KitIsStarted() { return started ? 1 : 0; }

int KitIsHeadless() { return headless ? 1 : 0; }

int KitSetDrawMode(int mode) {
    if (!started || (mode != kKitDrawRaster && mode != kKitDrawNull)) return -1;
    KitSetNullDrawMode(mode == kKitDrawNull);
    return 0;
}

int KitFlip() {
    if (!started) return -1;
    if (window == nullptr) return 0;
    KitPictureRecord* back = KitPictureRecordOf(KitBackBuffer());
    if (back == nullptr || texture == nullptr) return -1;
    // Only the rows that changed since the last flip are uploaded, and a frame that
    // changed nothing is not presented at all (the window keeps showing it).
    int first = -1;
    int last = -1;
    const bool drawn = !shownValid || back->version != shownVersion;
    shownVersion = back->version;
    if (drawn && TakeChangedRows(back, &first, &last)) {
        const SDL_Rect rows = {0, first, back->width, last - first + 1};
        SDL_UpdateTexture(texture, &rows, shownPixels.data() + static_cast<std::size_t>(first) * back->width,
                          back->width * 4);
    } else if (!presentAgain) {
        return 0;
    }
    presentAgain = false;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return 0;
}

int KitProcessMessages() {
    if (!started) return -1;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) closing = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) closing = true;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
             event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)) {
            presentAgain = true;
        }
        // A lost texture is made anew and uploaded whole at the next flip.
        if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) ForgetShownPicture();
        if (event.type == SDL_RENDER_DEVICE_RESET && renderer != nullptr) {
            if (texture != nullptr) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surfaceWidth,
                                        surfaceHeight);
        }
        KitInputHandleEvent(event);
    }
    return closing ? -1 : 0;
}

int KitWindowClosing() { return closing ? 1 : 0; }

int KitSetWindowTitle(const char* text) {
    if (!started || text == nullptr) return -1;
    if (window != nullptr) {
        char title[512];
        ToUtf8(text, title, sizeof title);
        SDL_SetWindowTitle(window, title);
    }
    return 0;
}

int KitSetWindowIcon(const char* path) {
    if (!started || path == nullptr) return -1;
    int picture = KitLoadPicture(path);
    if (picture < 0) return -1;
    int w, h;
    KitGetPictureSize(picture, &w, &h);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) KitGetPicturePixel(picture, x, y, &argb[static_cast<std::size_t>(y) * w + x]);
    }
    KitDeletePicture(picture);
    if (window == nullptr) return 0;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return -1;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
    return 0;
}

int KitSetWindowPosition(int x, int y) {
    if (!started) return -1;
    if (window != nullptr) SDL_SetWindowPosition(window, x, y);
    return 0;
}

int KitGetWindowRect(int* x, int* y, int* width, int* height) {
    if (!started) return -1;
    int wx = 0, wy = 0, ww = surfaceWidth, wh = surfaceHeight;
    if (window != nullptr) {
        SDL_GetWindowPosition(window, &wx, &wy);
        SDL_GetWindowSize(window, &ww, &wh);
    }
    if (x != nullptr) *x = wx;
    if (y != nullptr) *y = wy;
    if (width != nullptr) *width = ww;
    if (height != nullptr) *height = wh;
    return 0;
}

void KitSetHeadlessWindowBorders(int top, int left, int bottom, int right) {
    headlessBorders[0] = top;
    headlessBorders[1] = left;
    headlessBorders[2] = bottom;
    headlessBorders[3] = right;
}

int KitGetWindowBorders(int* top, int* left, int* bottom, int* right) {
    int t = 0, l = 0, b = 0, r = 0;
    if (window != nullptr && SDL_GetWindowBordersSize(window, &t, &l, &b, &r) != 0) {
        t = l = b = r = 0;
    }
    if (started && headless) {
        t = headlessBorders[0];
        l = headlessBorders[1];
        b = headlessBorders[2];
        r = headlessBorders[3];
    }
    if (top != nullptr) *top = t;
    if (left != nullptr) *left = l;
    if (bottom != nullptr) *bottom = b;
    if (right != nullptr) *right = r;
    return 0;
}

int KitShowErrorBox(const char* title, const char* text) {
    char t[512];
    char m[2048];
    ToUtf8(title, t, sizeof t);
    ToUtf8(text, m, sizeof m);
    bool windowed = started ? !headless : !HeadlessAsked();
    if (windowed && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, t, m, window) == 0) return 0;
    std::fprintf(stderr, "%s: %s\n", t, m);
    return 0;
}

namespace {

// Where a display query is answered: the system (through the kit's video system, or
// one started for the queries), the plain display of a headless run, or nowhere (the
// system's display cannot be reached).
enum class DisplaySource { System, Headless, None };

// Before the kit starts (the start-up chooses the monitor and the scale first), the
// video system is started for the display queries and kept until the kit starts: one
// connection to the display for them all. An X server whose last client leaves resets
// itself, and a connection opened meanwhile fails; SDL then stands in for the display
// with one of its own (its offscreen driver, one display of 1024 x 768 on which no
// window is ever seen), which the queries do not take for the system's.
bool queryVideoHeld = false;

DisplaySource DisplayQuerySource() {
    if (started) return headless ? DisplaySource::Headless : DisplaySource::System;
    if (HeadlessAsked()) return DisplaySource::Headless;
    if (queryVideoHeld) return DisplaySource::System;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return DisplaySource::None;
    if (StandInDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the next query tries the display again
        return DisplaySource::None;
    }
    queryVideoHeld = true;
    return DisplaySource::System;
}

}  // namespace

void KitEndDisplayQueries() {
    if (queryVideoHeld) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    queryVideoHeld = false;
}

int KitGetDisplayCount() {
    const DisplaySource source = DisplayQuerySource();
    if (source != DisplaySource::System) return 1;
    const int n = SDL_GetNumVideoDisplays();
    return n > 0 ? n : 1;
}

int KitChooseWorkArea(KitDisplayInfo* info) {
    const long long right = static_cast<long long>(info->usableX) + info->usableWidth;
    const long long bottom = static_cast<long long>(info->usableY) + info->usableHeight;
    const bool usable = info->usableKnown != 0 && info->usableWidth > 0 && info->usableHeight > 0 &&
                        info->usableX >= info->x && info->usableY >= info->y &&
                        right <= static_cast<long long>(info->x) + info->width &&
                        bottom <= static_cast<long long>(info->y) + info->height;
    info->workX = usable ? info->usableX : info->x;
    info->workY = usable ? info->usableY : info->y;
    info->workWidth = usable ? info->usableWidth : info->width;
    info->workHeight = usable ? info->usableHeight : info->height;
    return usable ? 1 : 0;
}

int KitGetDisplayInfo(int index, KitDisplayInfo* out) {
    if (out == nullptr || index < 0 || index >= KitGetDisplayCount()) return -1;
    *out = KitDisplayInfo{};
    const DisplaySource source = DisplayQuerySource();
    if (source == DisplaySource::None) return -1;
    if (source == DisplaySource::Headless) {
        // A headless run reports one plain full-HD display with a task bar of 40 pixels.
        out->width = out->usableWidth = 1920;
        out->height = 1080;
        out->usableHeight = 1040;
        out->usableKnown = 1;
        KitChooseWorkArea(out);
        std::snprintf(out->name, sizeof out->name, "headless");
        return 0;
    }
    SDL_Rect area;
    SDL_Rect usable;
    if (SDL_GetDisplayBounds(index, &area) != 0) return -1;
    out->x = area.x;
    out->y = area.y;
    out->width = area.w;
    out->height = area.h;
    if (SDL_GetDisplayUsableBounds(index, &usable) == 0) {
        out->usableKnown = 1;
        out->usableX = usable.x;
        out->usableY = usable.y;
        out->usableWidth = usable.w;
        out->usableHeight = usable.h;
    }
    KitChooseWorkArea(out);
    const char* name = SDL_GetDisplayName(index);
    if (name == nullptr || KitUtf8ToCp932(name, out->name, sizeof out->name) < 0) {
        std::snprintf(out->name, sizeof out->name, "display %d", index);
    }
    return 0;
}

int KitGetCursorPosition(int* x, int* y) {
    int cx = 0, cy = 0;
    if (DisplayQuerySource() == DisplaySource::System) {
        SDL_GetGlobalMouseState(&cx, &cy);
    } else {
        KitGetMousePosition(&cx, &cy);
    }
    if (x != nullptr) *x = cx;
    if (y != nullptr) *y = cy;
    return 0;
}

int KitSaveScreenshotPng(const char* path) { return KitSavePicturePng(KitBackBuffer(), path); }
