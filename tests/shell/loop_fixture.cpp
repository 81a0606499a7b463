/*
 * Builds the main loop's test world. After the program fixture and a cleared rules world, it links
 * the play assets and opens the archive layer from the copied key text. It then starts a headless
 * kit in the chosen drawing mode, makes the screen and thumbnail surfaces, and places the
 * traveller at station 851 on day 7/23 at minute 600 with money and health. TearDown closes any
 * replay input before the program fixture ends and resets the loop's words after it. The free
 * helpers format operation-log and input lines the way the program writes them, for tests that
 * feed a replay file.
 */
#include "shell/loop_fixture.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>

#include "assets/archive_layer.h"
#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "common/rules_fixture.h"
#include "data/key_table.h"
#include "data/options_file.h"
#include "data/save_game.h"
#include "data/settings_record.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"
#include "screen/journey_screen.h"
#include "shell/dispatch.h"
#include "shell/game_clock.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/replay.h"
#include "shell/startup.h"

void LoopTest::SetUp() {
    ProgramTest::SetUp();
    ResetRulesWorld();
    ResetLoopWords();
    LinkPlayAssets();
    // The archive extension, use flag and key text must all be set before StartArchiveLayer. A
    // failed start stops SetUp through ASSERT.
    SetArchiveExtension("bin");
    SetUseArchive(1);
    char key[256];
    CopyArchiveKeyText(key, sizeof key);
    SetArchiveKeyText(key);
    ASSERT_EQ(StartArchiveLayer(), 0);
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    // kitDrawMode is read here, so a test must change it before this SetUp runs.
    config.drawMode = kitDrawMode;
    ASSERT_EQ(KitStart(&config), 0);
    screenCopy = KitMakeScreen(1920, 1024, 0);
    thumbnailImage = KitMakeScreen(240, 128, 1);
    thumbnailScreen = KitMakeScreen(240, 128, 1);
    gC.bgmVolume = 7;
    gC.seVolume = 7;
    gC.muted = 0;
    PutStation(851, "札幌", 0, 1);
    gD.currentStation = 851;
    SetGameDate(7, 23, 6, 600);
    gD.tripDay = 1;
    gD.frameInMinute = 0;
    // Forty frames make a game minute; the window-close tests count on this to stay mid-minute.
    gD.framesPerMinute = 40;
    // A journey under way: with no money or health left the screen ends it and closes
    // any dialog.
    gD.health = 100;
    SetMoney(10000);
}

void LoopTest::TearDown() {
    CloseReplayInput();
    ProgramTest::TearDown();
    ResetLoopWords();
}

void LoopTest::ResetLoopWords() {
    ResetMainLoopWords();
    // What the journey set-up chooses.
    stationMusicTrack = 0;
    rideMusicTrack = 0;
    currentMapPicture = 0;
    otherMapPicture = 0;
    CloseReplayInput();
    Options = OptionWords{};
}

void LoopTest::RequestWindowClose() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

std::string OperationLine(int month, int day, int tripDay, int minute, int frame, int framesPerMinute,
                          const char* text) {
    char line[512];
    // The weekday is fixed, and the minute is split into hours and minutes: minute 275 prints as
    // 04:35, followed by trip day, minute, frame and speed.
    std::snprintf(line, sizeof line, "%02d/%02d(%s)%02d:%02d(%2d-%4d-%3d/%3d): %s", month, day, "土", minute / 60,
                  minute % 60, tripDay, minute, frame, framesPerMinute, text);
    return line;
}

std::string InputLine(int tripDay, int minute, int frame, int command, int subValue, int station) {
    char text[256];
    // The command sits 11 characters after the "<<(input)" marker, where the keypad tests read it
    // back. The other fields are fixed zeros plus the outside-the-gates label.
    std::snprintf(text, sizeof text, "<<(input)M %3d %2d [%2d,%2d,%2d] %4d (%2d,%2d,%2d,%2d,%2d) 【改札外】", command,
                  subValue, 0, 0, 1, station, 0, 0, 0, 0, 0);
    // Month 7, day 23 and 40 frames a minute are fixed, matching LoopTest's set-up.
    return OperationLine(7, 23, tripDay, minute, frame, 40, text);
}

void WriteLines(const char* path, const std::string& lines) {
    std::ofstream out(path, std::ios::binary);
    out << lines;
}
