// A headless kit with empty master tables, empty asset tables and fresh input
// readers for each test, and helpers that feed keys and mouse buttons through the
// kit's message pump.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/sound_cues.h"
#include "common/rules_fixture.h"
#include "data/options_file.h"
#include "data/settings_record.h"
#include "kit/kit_input.h"
#include "kit/kit_window.h"

// The program log of the working folder, as its bytes.
inline std::string ProgramLog() {
    std::ifstream f("Tk951MunX.log", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void ClearAssetTables() {
    std::memset(FontHandles, 0, sizeof FontHandles);
    std::memset(PictureTable, 0, sizeof PictureTable);
    std::memset(SmallIcons, 0, sizeof SmallIcons);
    std::memset(ItemIcons, 0, sizeof ItemIcons);
    std::memset(PartsCutouts, 0, sizeof PartsCutouts);
    std::memset(WeatherIcons, 0, sizeof WeatherIcons);
    std::memset(DigitGlyphs, 0, sizeof DigitGlyphs);
    std::memset(GaugeParts, 0, sizeof GaugeParts);
    std::memset(ScenePictureTable, 0, sizeof ScenePictureTable);
    std::memset(OverlayPictures, 0, sizeof OverlayPictures);
    std::memset(EffectSounds, 0, sizeof EffectSounds);
    std::memset(musicHandles, 0, sizeof musicHandles);
    sceneViewState = 0;
    sceneViewFrames = 0;
}

class AssetKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRulesWorld();
        if (timetable != nullptr) std::memset(static_cast<void*>(timetable), 0, sizeof(StopRecord) * kStopCapacity);
        ClearAssetTables();
        Options = {};
        FastForward = 0;
        replayIdleFrames = 0;
        mapHotspotCount = 0;
        announcementTrack = 0;
        notificationSoundCooldown = 0;
        gC.seVolume = 7;
        gC.muted = 0;
        KitConfig config;
        KitDefaultConfig(&config);
        config.headless = 1;
        config.drawMode = kKitDrawRaster;
        ASSERT_EQ(0, KitStart(&config));
        KitProcessMessages();
        KitClearMouseEvents();
        ResetInputReaders();
    }
    void TearDown() override { KitEnd(); }
};

inline void PushKey(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

inline void PushButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// One pass of the message pump: the pushed events reach the kit's input state.
inline void Pump() { KitProcessMessages(); }
