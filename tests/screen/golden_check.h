// Checks of drawn screens: the kit restarted in a drawing mode, the program's fonts
// for a test, and an area of the back buffer compared with a stored picture under tests/screen/golden/ (largest
// difference of any colour channel within a tolerance). TK_UPDATE_GOLDEN=1 writes the
// stored pictures anew instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/asset_load.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"

// Starts the headless kit anew in drawing mode drawMode (kKitDrawRaster or
// kKitDrawNull); KitStart's result.
inline int RestartKitInDrawMode(int drawMode) {
    KitEnd();
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = drawMode;
    return KitStart(&config);
}

// Links the built font files into the working folder and loads them; every font must
// load. Call through ASSERT_NO_FATAL_FAILURE.
inline void LoadProgramFonts() {
    std::error_code ignored;
    std::filesystem::create_directory_symlink(std::filesystem::path(TK_PLAY_DIR) / "Tk951kmE", "Tk951kmE", ignored);
    LoadFonts();
    for (int i = 0; i < kFontCount; ++i) ASSERT_GT(FontHandles[i], 0) << "font " << i;
}

// Compares the area (x1, y1)-(x2, y2) of the back buffer with golden/<name>.png.
inline void ExpectAreaLikeGolden(const char* name, int x1, int y1, int x2, int y2, int tolerance) {
    const int w = x2 - x1;
    const int h = y2 - y1;
    const int area = KitMakeScreen(w, h, 0);
    ASSERT_GT(area, 0);
    KitSetDrawTarget(KitBackBuffer());
    ASSERT_EQ(0, KitCopyTargetArea(x1, y1, x2, y2, area));
    const std::string path = std::string(TK_SOURCE_DIR) + "/tests/screen/golden/" + name + ".png";
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(0, KitSavePicturePng(area, path.c_str()));
        KitDeletePicture(area);
        return;
    }
    const int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int gw = 0;
    int gh = 0;
    KitGetPictureSize(golden, &gw, &gh);
    ASSERT_EQ(w, gw);
    ASSERT_EQ(h, gh);
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 0;
            std::uint32_t b = 0;
            KitGetPicturePixel(area, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
            }
        }
    }
    EXPECT_LE(worst, tolerance) << name << " at (" << worstX << ", " << worstY << ")";
    KitDeletePicture(golden);
    KitDeletePicture(area);
}
