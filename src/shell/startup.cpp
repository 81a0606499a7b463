#include "shell/startup.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/archive_layer.h"
#include "assets/asset_load.h"
#include "assets/layout.h"
#include "assets/monitors.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "data/master_data.h"
#include "data/options_file.h"
#include "data/proxy_file.h"
#include "data/save_game.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "data/work_files.h"
#include "kit/kit_charset.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_file.h"
#include "kit/kit_log.h"
#include "kit/kit_mutex.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_window.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/shutdown.h"
#include "shell/title_menu.h"

int timetableMutex = -1;
double windowScale = 1.0;
std::int32_t continuedJourney = 0;
int screenCopy = -1;
int thumbnailScreen = -1;
int backdropPicture = -1;

namespace {

constexpr int kDesignWidth = 1920;
constexpr int kDesignHeight = 1024;
constexpr int kScaleHeight = 1050;  // the height the window scale is measured against
constexpr int kCommandLineMax = 255;
constexpr int kLineBound = 250;     // start-up lines are cut to 250 bytes

// Formats into a 256-byte line, cut to 250 bytes without halving a character.
__attribute__((format(printf, 2, 3))) void FormatLine(char* out, const char* format, ...) {
    char wide[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(wide, sizeof wide, format, args);
    va_end(args);
    const std::size_t fit = KitSjisFitLength(wide, std::strlen(wide), kLineBound);
    std::memcpy(out, wide, fit);
    out[fit] = '\0';
}

void MakeFolder(const char* name) {
    // An existing folder is no error.
    ::mkdir(name, 0777);
}

// Overwrites a secret held in a local buffer before the buffer goes.
void WipeText(char* text, std::size_t size) {
    volatile char* p = text;
    for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace

void ComputeWindowScale(WindowPlacement* placement) {
    const double width = placement->workArea[2] - placement->workArea[0];
    const double height = placement->workArea[3] - placement->workArea[1];
    placement->heightRatio = height / kScaleHeight;
    placement->widthRatio = width / kDesignWidth;
    placement->scale = placement->heightRatio <= placement->widthRatio ? placement->heightRatio
                                                                       : placement->widthRatio;
    placement->topOffset = static_cast<int>((height - kScaleHeight * placement->scale) / 3);
}

int JoinCommandLine(int argc, char** argv, char* out, std::size_t size) {
    if (out == nullptr || size == 0) return 0;
    out[0] = '\0';
    const std::size_t limit = size - 1 < kCommandLineMax ? size - 1 : kCommandLineMax;
    std::size_t length = 0;
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        if (argv[i] == nullptr) continue;
        char converted[1024];
        if (KitUtf8ToCp932(argv[i], converted, sizeof converted) < 0) std::snprintf(converted, sizeof converted, "?");
        if (length > 0) {
            if (length + 1 > limit) break;
            out[length++] = ' ';
        }
        const std::size_t room = limit - length;
        const std::size_t n = KitSjisFitLength(converted, std::strlen(converted), room);
        std::memcpy(out + length, converted, n);
        length += n;
        if (n < std::strlen(converted)) break;
    }
    out[length] = '\0';
    return static_cast<int>(length);
}

void KitLogToProgramLog(const char* text) { LogMessage(text); }

int FadedMusicVolume(int numerator, int denominator) {
    if (gC.muted != 0 || denominator <= 0) return 0;
    // The step comes from the settings file: a damaged value must not overflow.
    const int step = gC.bgmVolume < 0 ? 0 : gC.bgmVolume > 9 ? 9 : gC.bgmVolume;
    return step * 255 * numerator / denominator;
}

int MusicVolume() { return FadedMusicVolume(1, 9); }

void EndKit() {
    KitEnd();
    TerminateArchiveLayer();
    KitSetFileOps(KitPlainFileOps());
}

StartChoices ChoicesOfProgramRun(int argc, char** argv) {
    StartChoices run = {StartDisplayAsEnvironmentSays, kKitDrawFromEnvironment, kGoalChoiceFromSettings,
                        AutoplayNone, 0, nullptr};
    if (KitHeadlessSwitch(argc, argv) != 0) run.display = StartHeadless;
    const char* autoplay = std::getenv("TK_AUTOPLAY");
    run.menuChoice = ParseAutoplay(autoplay, &run.continueSlot);
    if (run.menuChoice == AutoplayNone && autoplay != nullptr && autoplay[0] != '\0') {
        std::fprintf(stderr, "TK_AUTOPLAY: \"%s\" is not new, quit or continue:NN\n", autoplay);
    }
    run.menuScreenshot = std::getenv("TK_MENU_SCREENSHOT");
    return run;
}

namespace {

// The steps of the start-up, in the order they run.

// Identity values, the goal and volume defaults, and the command line.
void SetIdentityAndDefaults(int argc, char** argv) {
    SetIdentityValues();
    GoalType = AllMunicipalities;
    JoinCommandLine(argc, argv, sharedText, sizeof sharedText);
    gC.bgmVolume = 7;
    gC.seVolume = 7;
    gC.logLevel = 0;
}

// The options file; its log level is parked so that it wins over the settings file's.
void ReadOptions() {
    LoadOptionsFile();
    ParkLogLevel(gC.logLevel);
}

// The working folder's folders and logs, and the timetable lock. Texts are Shift-JIS
// bytes everywhere and no function depends on a locale, so none is set.
void PrepareWorkingFolder() {
    MakeFolder("SaveData");
    MakeFolder("Temp");
    // What a write cut short by a kill or a power loss left behind.
    DeleteStaleTemporaryFiles();
    ResetLogFiles();
    timetableMutex = KitCreateNamedMutex(kTimetableMutexName);
}

void LogProgramStart() {
    char line[256];
    FormatLine(line, "プログラムの実行を開始しました。(%s)", versionText);
    LogMessage(line);
    FormatLine(line, "%s", sharedText);
    LogMessage(line);
    LogOptionsFileRefusal();
}

void SetTempFolderVariables() {
    setenv("TEMP", "Temp", 1);
    setenv("TMP", "Temp", 1);
}

// The proxy, settings and master data files; the run's goal choice, when it makes one,
// over the settings file's. False when the master data cannot be used.
bool ReadProxySettingsAndMasterData(int goalChoice) {
    LoadProxyFile();
    LoadSettings();
    if (goalChoice != kGoalChoiceFromSettings) gC.menuGoalChoice = static_cast<std::int16_t>(goalChoice);
    return LoadMasterData() >= 0;
}

// The options file's log level back, and the game state as the master data left it
// kept in the second half of the initial-state copy.
void KeepInitialGameState() {
    gC.logLevel = static_cast<std::int16_t>(ParkedLogLevel());
    CopyGameStateToSecondHalf();
    ParkLogLevel(gC.logLevel);
}

// The monitor under the mouse cursor, or the primary one; its work area, the scale
// and the top offset. *displayIndex: the kit display chosen, -1 the primary.
WindowPlacement ChooseMonitorAndScale(int* displayIndex) {
    char line[256];
    WindowPlacement placement = {};
    *displayIndex = -1;
    if (Options.oldWindowPlacement != 1) {
        int cx = 0;
        int cy = 0;
        KitGetCursorPosition(&cx, &cy);
        FormatLine(line, "マウス位置 : (%d, %d)", cx, cy);
        LogDetail(line);
        FormatLine(line, "モニタ数   : %d", KitGetDisplayCount());
        LogDetail(line);
        cursorMonitor = -1;
        monitorCounter = 0;
        EnumerateMonitors();
        if (cursorMonitor < 0) {
            Options.oldWindowPlacement = 1;
            LogDetail("● 実行するモニタを確定できなかったのでメインモニタで起動します");
        } else {
            *displayIndex = cursorMonitor;
            LogDetail("【モニタ選択結果】");
            FormatLine(line, "利用範囲%2d : (%d, %d) - (%d, %d)", cursorMonitor, monitorWorkArea[0],
                       monitorWorkArea[1], monitorWorkArea[2], monitorWorkArea[3]);
            LogDetail(line);
            std::memcpy(placement.workArea, monitorWorkArea, sizeof placement.workArea);
        }
    }
    if (Options.oldWindowPlacement == 1) {
        KitDisplayInfo primary = {};
        const bool read = KitGetDisplayInfo(0, &primary) == 0;
        LogDisplayAreas(0, read ? &primary : nullptr);
        if (!read) {
            primary.workWidth = kDesignWidth;
            primary.workHeight = kScaleHeight;
        }
        placement.workArea[0] = primary.workX;
        placement.workArea[1] = primary.workY;
        placement.workArea[2] = primary.workX + primary.workWidth;
        placement.workArea[3] = primary.workY + primary.workHeight;
    }
    ComputeWindowScale(&placement);
    windowScale = placement.scale;

    // The work area, the scale, the two ratios and the top offset, known before the kit
    // starts; the window's frame is known only once the window exists, and its sizes
    // follow on a line of their own.
    FormatLine(line, "作業領域 : (%d, %d) - (%d, %d)  %f, %f, %f, Y補:%d", placement.workArea[0],
               placement.workArea[1], placement.workArea[2], placement.workArea[3], placement.scale,
               placement.heightRatio, placement.widthRatio, placement.topOffset);
    LogDetail(line);
    return placement;
}

// The kit, configured for the placement, and the asset archives behind it. False
// (logged, and shown in an error box) when the kit cannot start.
bool StartKitAndArchives(const WindowPlacement& placement, int displayIndex, const StartChoices& run) {
    KitConfig config;
    KitDefaultConfig(&config);
    config.logEnabled = gC.logLevel != 0 ? 1 : 0;
    config.width = kDesignWidth;
    config.height = kDesignHeight;
    config.resizable = 1;
    config.windowed = 1;
    config.scale = windowScale;
    config.displayIndex = displayIndex;
    config.drawMode = run.drawMode;  // headless or not was asked of the kit at the start
    char title[256];
    FormatLine(title, "%s for Windows - %s - %f %f %f", windowCaption, versionText, windowScale,
               placement.heightRatio, placement.widthRatio);
    config.title = title;
    SetArchiveExtension("bin");
    SetUseArchive(1);
    char keyText[256];
    CopyArchiveKeyText(keyText, sizeof keyText);
    SetArchiveKeyText(keyText);
    WipeText(keyText, sizeof keyText);
    KitSetLogSink(KitLogToProgramLog);
    StartArchiveLayer();
    if (KitStart(&config) == 0) return true;
    TerminateArchiveLayer();
    KitSetFileOps(KitPlainFileOps());
    LogMessage("回復不能なエラーが発生しました。(KitInit)");
    KitShowErrorBox(windowCaption, "回復不能なエラーが発生しました。(KitInit)");
    return false;
}

// The window in the work area (or at the screen's corner with the old placement),
// once its frame is known.
void PlaceWindow(const WindowPlacement& placement) {
    char line[256];
    int borderTop = 0;
    int borderLeft = 0;
    int borderBottom = 0;
    int borderRight = 0;
    KitGetWindowBorders(&borderTop, &borderLeft, &borderBottom, &borderRight);
    const int captionHeight = borderTop > borderBottom ? borderTop - borderBottom : 0;
    FormatLine(line, "枠(%d, %d)  タ:%d", borderLeft, borderBottom, captionHeight);
    LogDetail(line);

    if (Options.oldWindowPlacement == 1) {
        KitSetWindowPosition(-borderLeft, -borderBottom);
        FormatLine(line, "ゲームウインドウを生成しました（旧方式）");
    } else {
        int wx = 0;
        int wy = 0;
        int ww = 0;
        int wh = 0;
        KitGetWindowRect(&wx, &wy, &ww, &wh);
        const int y = placement.workArea[1] + placement.topOffset - borderBottom;
        const int x = placement.workArea[0] + (placement.workArea[2] - placement.workArea[0] - ww) / 2;
        KitSetWindowPosition(x, y);
        FormatLine(line, "ゲームウインドウを生成しました（モニタ%2d (%d, %d)）", cursorMonitor, x, y);
    }
    LogMessage(line);
}

// The loading picture shown, the work pictures made, the title music started.
void ShowLoadingPictureAndTitleMusic() {
    KitSetDrawTarget(KitBackBuffer());
    backdropPicture = KitLoadPicture("Tk951MunF\\Reading.png");
    KitDrawPicture(0, 0, backdropPicture, 1);
    KitFlip();
    screenCopy = KitMakeScreen(kDesignWidth, kDesignHeight, 0);
    thumbnailImage = KitMakeScreen(kThumbnailWidth, kThumbnailHeight, 1);
    thumbnailScreen = KitMakeScreen(kThumbnailWidth, kThumbnailHeight, 1);
    musicHandles[0] = KitLoadSound("Tk951kmC\\01.ogg", 3);
    KitSetSoundVolume(musicHandles[0], MusicVolume());
    KitPlaySound(musicHandles[0], 0);
}

void LoadFontsAndOutlineColour() {
    LoadFonts();
    outlineColour = MakeColor(248, 248, 248);
}

void MarkProgramVersionAndGoal() {
    gD.programVersionAtStart = programVersion;
    gD.goalTypeSaved = GoalType;
    continuedJourney = 0;
}

// The pictures and sounds of the journey, and the timetable extension appended under
// the timetable lock.
void LoadJourneyAssetsAndTimetable() {
    LoadImagesAndSounds();
    LogDetail("画像データの読み込みを完了しました。");
    AppendTimetableExtension();
}

}  // namespace

int StartProgram(int argc, char** argv, const StartChoices* choices, int* exitCode) {
    const StartChoices run = choices != nullptr ? *choices : ChoicesOfProgramRun(argc, argv);
    *exitCode = 0;
    // Before anything asks the system for a display.
    KitAskHeadless(run.display == StartHeadless ? 1 : 0);

    SetIdentityAndDefaults(argc, argv);
    ReadOptions();
    PrepareWorkingFolder();
    LogProgramStart();
    SetTempFolderVariables();
    if (!ReadProxySettingsAndMasterData(run.goalChoice)) {
        *exitCode = -1;
        return 0;
    }
    KeepInitialGameState();
    int displayIndex = -1;
    const WindowPlacement placement = ChooseMonitorAndScale(&displayIndex);
    if (!StartKitAndArchives(placement, displayIndex, run)) {
        *exitCode = -1;
        return 0;
    }
    PlaceWindow(placement);
    ShowLoadingPictureAndTitleMusic();
    LoadFontsAndOutlineColour();
    MarkProgramVersionAndGoal();

    const int menu = RunTitleMenu(run.menuChoice, run.continueSlot, run.menuScreenshot);
    if (menu < 0) {
        // A quit ends the run well; a save that cannot be restored ends it on a failure.
        if (menu == -2) *exitCode = -1;
        return 0;
    }
    if (menu > 0) continuedJourney = 1;

    LoadJourneyAssetsAndTimetable();
    SetUpJourney();
    return 1;
}

void CloseTimetableLock() {
    if (timetableMutex > 0) KitCloseNamedMutex(timetableMutex);
    timetableMutex = -1;
}

int RunProgram(int argc, char** argv) {
    int exitCode = 0;
    if (StartProgram(argc, argv, nullptr, &exitCode) != 0) {
        MainLoop();
        exitCode = ShutDown();
    }
    // The timetable lock's handle goes with the run, whichever way it ended.
    CloseTimetableLock();
    return exitCode;
}
