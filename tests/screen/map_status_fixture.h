// A headless raster kit over an empty world for the map and status sections, with
// solid test pictures in the asset slots the sections draw and helpers that read the
// back buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "assets/assets_fixture.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "rules/rules_drawing.h"
#include "screen/journey_screen.h"
#include "screen/picture_caches.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/minute_step.h"

inline std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

// An opaque picture of one colour.
inline int SolidPicture(int w, int h, std::uint32_t rgb) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0xFF000000u | rgb);
    return KitCreatePictureFromPixels(w, h, pixels.data(), w, 1);
}

// The back buffer's colour at (x, y), without alpha.
inline std::uint32_t ScreenPixel(int x, int y) {
    std::uint32_t argb = 0;
    KitGetPicturePixel(KitBackBuffer(), x, y, &argb);
    return argb & 0x00FFFFFFu;
}

inline int PaintNothing(int, std::int32_t) { return 0; }

class MapStatusTest : public AssetKitTest {
protected:
    void SetUp() override {
        AssetKitTest::SetUp();
        if (climateTable != nullptr) std::memset(static_cast<void*>(climateTable), 0, sizeof(ClimateTable) * kClimateCapacity);
        if (municipalityTable != nullptr) {
            std::memset(static_cast<void*>(municipalityTable), 0, sizeof(MunicipalityRecord) * kMunicipalityCapacity);
        }
        std::memset(municipalityMap, 0, sizeof municipalityMap);
        std::memset(stationPhotos, 0, sizeof stationPhotos);
        municipalityPainter = PaintNothing;
        municipalityLayer = 0;
        for (RemainingBadgeEntry& e : RemainingBadge) e = {0, 0, 0};
        hoveredStation = -1;
        panelPlace = -1;
        EndCondition = 0;
        ResetMainLoopWords();
        openRouteTicketCount = 0;
        gD.mapView = RegionMap;
        gD.lineGoalMode = LineGoalAnyRide;
        gD.framesPerMinute = 10;
        gD.health = 100;
        gD.moneyLeft = 10000;
        SetGameDate(7, 23, 6, 600);
        KitSetDrawTarget(KitBackBuffer());
        KitClearDrawTarget();
    }
    void TearDown() override {
        municipalityPainter = PaintMunicipalityOverlay;
        AssetKitTest::TearDown();
    }
};
