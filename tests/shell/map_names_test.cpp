// The names on the region map under the municipality goal: the program runs on the
// demo data and the built asset pack, every municipality is painted on the
// municipality layer, and the next frame still shows the map's names over the
// painted land.
#include <cstdint>

#include <gtest/gtest.h>

#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "kit/kit_picture.h"
#include "rules/progress.h"
#include "shell/main_loop.h"
#include "shell/program_fixture.h"

namespace {

struct Seen {
    int frames = 0;
    int namePixels = 0;      // pixels of the names on the map picture, on land
    int namesShown = 0;      // of them, dark on the screen
    int landPixels = 0;      // land away from the names, in the map's open middle
    int landPainted = 0;     // of it, in the layer's colour
};
Seen seen;

int Max(std::uint32_t p) {
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    return r > g ? (r > b ? r : b) : (g > b ? g : b);
}

// After the first frame every municipality is painted at the level of using a
// facility (the strongest tint); after the second one the frame is looked at and the
// run stops.
void PaintThenLook() {
    ++seen.frames;
    if (seen.frames == 1) {
        for (int m = 1; m <= 212; ++m) DrawMunicipalityOverlay(m, 3);
        return;
    }
    RunPhase = QuitRequested;
    // The names are where the day map prints dark ink on land (the night map prints
    // them at the same places).
    const int map = KitLoadPicture("Tk951MunF\\Haikei01v5.png");
    ASSERT_GT(map, 0);
    // The open middle of the map, clear of the status column, the plates and panels.
    for (int y = 250; y < 760; ++y) {
        for (int x = 290; x < 690; ++x) {
            if (municipalityMap[x * kMunicipalityMapHeight + y] == 0) continue;
            std::uint32_t onMap = 0, onScreen = 0;
            KitGetPicturePixel(map, x, y, &onMap);
            KitGetPicturePixel(KitBackBuffer(), x, y, &onScreen);
            if (Max(onMap) < 80) {
                ++seen.namePixels;
                if (Max(onScreen) < 100) ++seen.namesShown;
            } else if (Max(onMap) > 200) {
                ++seen.landPixels;
                const int r = (onScreen >> 16) & 255, g = (onScreen >> 8) & 255;
                if (r > g + 40) ++seen.landPainted;  // the tint (255, 150, 150)
            }
        }
    }
    KitDeletePicture(map);
}

class MapNamesTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        seen = Seen{};
        PutDemoData();
        LinkPlayAssets();
    }
    void TearDown() override {
        journeyFrameHook = nullptr;
        ProgramTest::TearDown();
    }
};

TEST_F(MapNamesTest, NamesStayReadableOverPaintedMunicipalities) {
    journeyFrameHook = PaintThenLook;
    ASSERT_EQ(Run("new"), 0);
    ASSERT_EQ(seen.frames, 2);
    ASSERT_GT(seen.landPixels, 10000);
    EXPECT_GT(seen.landPainted, seen.landPixels * 3 / 4) << "the layer covers the land";
    ASSERT_GT(seen.namePixels, 500);
    EXPECT_GT(seen.namesShown, seen.namePixels * 9 / 10) << "the names show over the layer";
}

}  // namespace
