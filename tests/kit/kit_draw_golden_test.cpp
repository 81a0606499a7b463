// Each drawing primitive and blend mode, drawn on a small surface and compared with a
// stored picture under tests/kit/golden/ (each channel within kTolerance). Set
// TK_UPDATE_GOLDEN=1 to write the stored pictures anew from the current drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit_fixture.h"

namespace {

// Size of the surface every golden picture is drawn on; CompareWithGolden also requires the stored
// picture to have exactly this size.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// Largest difference allowed in any one colour channel of any pixel; alpha is not compared.
constexpr int kTolerance = 2;

// A 24 x 16 picture: an opaque colour ramp, or with alpha rising from left to right.
int MakeRamp(bool alpha) {
    // Red rises as x * 10 (0 to 230), green as y * 16 (0 to 240), and blue falls as 255 - x * 10.
    // Alpha x * 255 / 23 gives 0 at x = 0, 133 at x = 12 and 255 at x = 23. The last argument is 1
    // only for the alpha ramp.
    std::vector<std::uint32_t> px(24 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) {
            std::uint32_t a = alpha ? static_cast<std::uint32_t>(x * 255 / 23) : 255;
            px[y * 24 + x] = (a << 24) | MakeColor(x * 10, y * 16, 255 - x * 10);
        }
    }
    return KitCreatePictureFromPixels(24, 16, px.data(), 24, alpha ? 1 : 0);
}

// A grey pattern rising from left (0) to right (255) over 32 pixels.
int MakePattern() {
    std::vector<std::uint32_t> px(32 * 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Integer division: x = 0 gives 0, x = 16 gives 131 and x = 31 gives 255, so each
            // column has its own level for the wipe to step through.
            int g = x * 255 / 31;
            px[y * 32 + x] = 0xFF000000u | MakeColor(g, g, g);
        }
    }
    return KitCreatePictureFromPixels(32, 8, px.data(), 32, 0);
}

struct GoldenCase {
    const char* name;
    std::function<void()> draw;
};

// Every case draws over this same two-tone ground: the dark box covers rows 0 to 23 and the light
// one rows 24 to 47. Its second corner is not drawn, so the halves meet without overlap. Without
// it, one case's drawing would show in the next case's picture.
void Backdrop() {
    KitClearDrawTarget();
    KitDrawBox(0, 0, kWidth, kHeight / 2, MakeColor(40, 60, 80), 1);
    KitDrawBox(0, kHeight / 2, kWidth, kHeight, MakeColor(220, 210, 190), 1);
}

class KitGoldenTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        surface = KitMakeScreen(kWidth, kHeight, 0);
        ramp = MakeRamp(false);
        alphaRamp = MakeRamp(true);
        pattern = MakePattern();
        ASSERT_GT(surface, 0);
        ASSERT_GT(ramp, 0);
        ASSERT_GT(alphaRamp, 0);
        ASSERT_GT(pattern, 0);
    }
    // Each handle starts at -1 and stays that way when its creation in SetUp fails.
    int surface = -1, ramp = -1, alphaRamp = -1, pattern = -1;
};

// With TK_UPDATE_GOLDEN exactly "1", the surface is saved as the golden picture and nothing is
// compared, so that run passes whatever is drawn.
void CompareWithGolden(int surface, const char* name) {
    std::string path = std::string(TK_SOURCE_DIR) + "/tests/kit/golden/" + name + ".png";
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_EQ(0, KitSavePicturePng(surface, path.c_str())) << path;
        return;
    }
    int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing golden picture " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int w, h;
    KitGetPictureSize(golden, &w, &h);
    ASSERT_EQ(kWidth, w);
    ASSERT_EQ(kHeight, h);
    int worst = 0;
    int worstX = 0, worstY = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t a, b;
            KitGetPicturePixel(surface, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            // Shifts 0, 8 and 16 take blue, green and red from the 0xAARRGGBB value, which leaves
            // alpha out.
            for (int s = 0; s < 24; s += 8) {
                int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                // The strict comparison keeps the first pixel in row order that reaches the
                // largest difference, so that is the position reported.
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << name << ": differs by " << worst << " at (" << worstX << ", "
                                 << worstY << ")";
    KitDeletePicture(golden);
}

TEST_F(KitGoldenTest, PrimitivesMatchTheirGoldenPictures) {
    const GoldenCase cases[] = {
        {"box", [] {
             KitDrawBox(4, 4, 30, 20, MakeColor(255, 0, 0), 1);
             KitDrawBox(34, 4, 60, 20, MakeColor(0, 255, 0), 0);
             KitDrawBox(20, 30, 10, 44, MakeColor(255, 255, 0), 1);  // corners given reversed
         }},
        {"line", [] {
             KitDrawLine(2, 2, 60, 20, MakeColor(255, 255, 255), 1);
             KitDrawLine(2, 40, 60, 28, MakeColor(255, 0, 255), 3);
             KitDrawLine(32, 2, 32, 45, MakeColor(0, 255, 255), 2);
         }},
        {"line_smooth", [] {
             KitDrawLineSmooth(2, 2, 60, 20, MakeColor(255, 255, 255), 1);
             KitDrawLineSmooth(2, 40, 60, 28, MakeColor(207, 193, 179), 4);
         }},
        {"circle", [] {
             KitDrawCircle(16, 16, 10, MakeColor(255, 96, 48), 1);
             KitDrawCircle(44, 30, 12, MakeColor(32, 32, 255), 0);
             KitDrawCircle(50, 8, 2, MakeColor(0, 0, 0), 1);
         }},
    };
    // The target is set again for each case before the backdrop is redrawn, so every case starts
    // from the same surface and the same ground.
    for (const GoldenCase& c : cases) {
        KitSetDrawTarget(surface);
        Backdrop();
        c.draw();
        CompareWithGolden(surface, c.name);
    }
}

TEST_F(KitGoldenTest, PictureDrawsMatchTheirGoldenPictures) {
    // The handles are copied into locals so the [=] lambdas capture these plain ints.
    int r = ramp, a = alphaRamp, p = pattern;
    const GoldenCase cases[] = {
        {"picture", [=] {
             KitDrawPicture(2, 2, r, 0);
             KitDrawPicture(30, 2, a, 1);
             KitDrawPicture(30, 26, a, 0);
             KitDrawPicture(-10, 30, r, 1);  // cut at the edge
         }},
        {"picture_mirrored", [=] {
             KitDrawPictureMirrored(2, 2, r, 0);
             KitDrawPictureMirrored(30, 26, a, 1);
         }},
        {"picture_stretched", [=] {
             KitDrawPictureStretched(2, 2, 62, 22, r, 0);
             KitDrawPictureStretched(10, 26, 22, 46, a, 1);
         }},
        {"picture_rotated", [=] {
             KitDrawPictureRotated(20, 20, 1.0, M_PI / 4, r, 0, 0);
             KitDrawPictureRotated(46, 32, 0.75, M_PI / 2, a, 1, 1);
         }},
        {"blend_alpha", [=] {
             // The blend mode persists across later draws. The case sets it back to normal at full
             // strength at its end, so the wipe and brightness cases are drawn unblended.
             KitSetBlendMode(kKitBlendAlpha, 128);
             KitDrawPicture(4, 4, r, 0);
             KitDrawBox(20, 20, 60, 44, MakeColor(255, 0, 0), 1);
             KitDrawPicture(36, 4, a, 1);
             KitSetBlendMode(kKitBlendNormal, 255);
         }},
        {"wipe", [=] {
             KitDrawPictureWipe(2, 2, r, p, 128, 1, 0);
             KitDrawPictureWipe(30, 2, r, p, 128, 255, 0);
             KitDrawPictureWipe(2, 26, a, p, 64, 255, 1);
             KitDrawPictureWipe(30, 26, r, p, 0, 255, 0);
         }},
        {"brightness", [=] {
             // Brightness persists like the blend mode, so the case ends by setting it back to 255
             // in each channel.
             KitSetDrawBrightness(255, 150, 150);
             KitDrawPicture(2, 2, r, 0);
             KitDrawPicture(30, 2, a, 1);
             KitDrawBox(2, 30, 60, 44, MakeColor(255, 255, 255), 1);
             KitSetDrawBrightness(255, 255, 255);
         }},
    };
    for (const GoldenCase& c : cases) {
        KitSetDrawTarget(surface);
        Backdrop();
        c.draw();
        CompareWithGolden(surface, c.name);
    }
}

// A stretched draw repeated at the same place gives the same pixels, and a change of
// the picture's pixels (or another picture under a reused handle) shows at once.
TEST_F(KitGoldenTest, RepeatedStretchedDrawsFollowThePicture) {
    // Leaves 0 when the pixel cannot be read, which fails any comparison with an opaque colour.
    auto pixel = [&](int x, int y) {
        std::uint32_t p = 0;
        KitGetPicturePixel(surface, x, y, &p);
        return p;
    };
    KitSetDrawTarget(surface);
    Backdrop();
    KitDrawPictureStretched(2, 2, 62, 22, alphaRamp, 1);
    std::vector<std::uint32_t> first;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) first.push_back(pixel(x, y));
    }
    Backdrop();
    KitDrawPictureStretched(2, 2, 62, 22, alphaRamp, 1);
    for (int y = 0, i = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x, ++i) ASSERT_EQ(first[i], pixel(x, y)) << x << ", " << y;
    }
    // Drawn into: the next stretched draw shows the new pixels.
    KitSetDrawTarget(ramp);
    // With the ramp itself as the target, this box covers all 24 x 16 of its pixels, so every
    // sample of the next stretch is the same green.
    KitDrawBox(0, 0, 24, 16, MakeColor(0, 200, 0), 1);
    KitSetDrawTarget(surface);
    KitDrawPictureStretched(2, 2, 62, 22, ramp, 0);
    // (30, 12) lies inside the stretched box (2..62, 2..22). MakeColor(0, 200, 0) drawn opaque
    // reads back as 0xFF00C800.
    EXPECT_EQ(0xFF00C800u, pixel(30, 12));
    // Deleted and its handle given to another picture: that picture is drawn.
    const int oldHandle = ramp;
    KitDeletePicture(ramp);
    std::vector<std::uint32_t> red(24 * 16, 0xFFFF0000u);
    ramp = KitCreatePictureFromPixels(24, 16, red.data(), 24, 0);
    // The test depends on the deleted handle being handed to the next picture made, so the
    // stretched draw must pick up the red picture.
    ASSERT_EQ(oldHandle, ramp);
    KitDrawPictureStretched(2, 2, 62, 22, ramp, 0);
    EXPECT_EQ(0xFFFF0000u, pixel(30, 12));
}

// A picture stretched without transparency covers its whole box, to the last row and
// column: the smoothing takes the picture's own edge pixels beyond its edge, neither
// the pixels around a cut-out nor nothing. Both ways of drawing: through the kept
// scaled copy, and directly (a piece of the drawing target itself).
TEST_F(KitGoldenTest, AStretchedPictureCoversItsWholeBox) {
    auto pixel = [&](int x, int y) {
        std::uint32_t p = 0;
        KitGetPicturePixel(surface, x, y, &p);
        return p;
    };
    // A red 16 x 16 sheet with a 4 x 4 blue square at (4, 4). If smoothing took the red around the
    // cut-out, the edge pixels of the stretched piece would turn reddish and miss the exact value
    // checked below.
    std::vector<std::uint32_t> px(16 * 16, 0xFFFF0000u);
    for (int y = 4; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) px[y * 16 + x] = 0xFF2080C0u;
    }
    const int sheet = KitCreatePictureFromPixels(16, 16, px.data(), 16, 0);
    const int piece = KitCutPicture(sheet, 4, 4, 4, 4);
    ASSERT_GT(piece, 0);
    KitSetDrawTarget(surface);
    Backdrop();
    // Rows 40 to 43 lie in the light lower half, which starts at row 24.
    const int own = KitCutPicture(surface, 0, 40, 4, 4);  // the backdrop's light lower half
    ASSERT_GT(own, 0);
    ASSERT_EQ(0, KitDrawPictureStretched(3, 2, 61, 22, piece, 0));
    ASSERT_EQ(0, KitDrawPictureStretched(3, 24, 61, 38, own, 0));
    // Read after both draws. Column 1 and row 40 are outside both boxes, so this pixel still holds
    // the backdrop's lower colour.
    std::uint32_t lower = pixel(1, 40);
    // The box's second corner is not drawn, so columns 3 to 60 and rows 2 to 21 are exactly what
    // it covers.
    for (int y = 2; y < 22; ++y) {
        for (int x = 3; x < 61; ++x) ASSERT_EQ(0xFF2080C0u, pixel(x, y)) << x << ", " << y;
    }
    for (int y = 24; y < 38; ++y) {
        for (int x = 3; x < 61; ++x) ASSERT_EQ(lower, pixel(x, y)) << x << ", " << y;
    }
    EXPECT_NE(0xFF2080C0u, pixel(2, 10));   // nothing beyond the box
    EXPECT_NE(0xFF2080C0u, pixel(61, 10));
    KitDeletePicture(own);
    KitDeletePicture(piece);
    KitDeletePicture(sheet);
}

TEST_F(KitGoldenTest, VeilCoversTheScreenWithATurnedSquare) {
    // A translucent square turned far beyond the screen dims everything under it.
    std::vector<std::uint32_t> veil(64 * 64, 0x80000000u);
    int square = KitCreatePictureFromPixels(64, 64, veil.data(), 64, 1);
    KitSetDrawTarget(surface);
    KitDrawBox(0, 0, kWidth, kHeight, MakeColor(200, 200, 200), 1);
    // A scale of 1920 makes the 64-pixel square 122880 pixels wide. Centred on the corner, it
    // reaches 61440 pixels every way, far past the surface's 80-pixel diagonal, so all nine
    // samples lie under it whatever the angle.
    KitDrawPictureRotated(0, 0, 1920, 1024, square, 1, 0);
    for (int y : {0, kHeight / 2, kHeight - 1}) {
        for (int x : {0, kWidth / 2, kWidth - 1}) {
            std::uint32_t p;
            KitGetPicturePixel(surface, x, y, &p);
            EXPECT_NEAR(100, ColorRed(p), 2) << x << "," << y;
        }
    }
}

TEST_F(KitGoldenTest, WipeEndsShowEverythingOrNothing) {
    // The same checks are repeated for a narrow, a middle and the widest range.
    for (int range : {1, 128, 255}) {
        KitSetDrawTarget(surface);
        KitDrawBox(0, 0, kWidth, kHeight, MakeColor(0, 0, 0), 1);
        KitDrawPictureWipe(0, 0, ramp, pattern, 0, range, 0);
        std::uint32_t shown, source;
        for (int x = 0; x < 24; ++x) {
            KitGetPicturePixel(surface, x, 5, &shown);
            KitGetPicturePixel(ramp, x, 5, &source);
            EXPECT_EQ(source, shown) << range << " " << x;
        }
        KitDrawBox(0, 0, kWidth, kHeight, MakeColor(0, 0, 0), 1);
        // Each threshold is drawn in turn over black. Row 5 must stay black after all three, so
        // even values past 255 show nothing.
        for (int threshold : {255, 256, 1000}) {
            KitDrawPictureWipe(0, 0, ramp, pattern, threshold, range, 0);
        }
        for (int x = 0; x < 24; ++x) {
            KitGetPicturePixel(surface, x, 5, &shown);
            EXPECT_EQ(0xFF000000u, shown) << range << " " << x;
        }
    }
}

TEST_F(KitGoldenTest, ScreenAreaCopiesIntoAPictureAndThumbnailRoundTrips) {
    int back = KitBackBuffer();
    KitSetDrawTarget(back);
    KitDrawBox(0, 0, 1920, 1024, MakeColor(10, 120, 200), 1);
    // The left half (10, 120, 200) is 0x0A78C8 and the right half (250, 250, 0) is 0xFAFA00.
    KitDrawBox(960, 0, 1920, 1024, MakeColor(250, 250, 0), 1);
    int copy = KitMakeScreen(1920, 1024, 0);
    int thumbScreen = KitMakeScreen(240, 128, 1);
    int thumb = KitMakeScreen(240, 128, 1);
    ASSERT_EQ(0, KitCopyTargetArea(0, 0, 1920, 1024, copy));
    ASSERT_EQ(0, KitSetDrawTarget(thumbScreen));
    // The stretch shrinks 1920 x 1024 by 8 in each direction, so the colour split falls at
    // thumbnail column 120.
    ASSERT_EQ(0, KitDrawPictureStretched(0, 0, 240, 128, copy, 0));
    ASSERT_EQ(0, KitCopyTargetArea(0, 0, 240, 128, thumb));
    KitSetDrawTarget(back);
    // The bitmap is written into SaveData under the working folder, and that folder must already
    // exist.
    std::filesystem::create_directories("SaveData");
    ASSERT_EQ(0, KitSavePictureBmp(thumb, "SaveData\\TkSv01.bmp"));
    int loaded = KitLoadPicture("SaveData\\TkSv01.bmp");
    ASSERT_GT(loaded, 0);
    int w, h;
    KitGetPictureSize(loaded, &w, &h);
    EXPECT_EQ(240, w);
    EXPECT_EQ(128, h);
    std::uint32_t left, right;
    // Columns 10 and 230 sample source columns near 80 and 1840, far from the split at 960, so
    // smoothing leaves them unmixed and exact values can be expected after the BMP round trip.
    KitGetPicturePixel(loaded, 10, 64, &left);
    KitGetPicturePixel(loaded, 230, 64, &right);
    EXPECT_EQ(0xFF0A78C8u, left);
    EXPECT_EQ(0xFFFAFA00u, right);
}

class KitNullDrawTest : public KitTest {
protected:
    void SetUp() override {
        // drawMode is set before the base SetUp runs, so that setup already sees the null mode.
        drawMode = kKitDrawNull;
        KitTest::SetUp();
    }
};

TEST_F(KitNullDrawTest, NullModeDrawsNothing) {
    int pic = MakeRamp(false);
    ASSERT_GT(pic, 0);
    int back = KitBackBuffer();
    KitSetDrawTarget(back);
    EXPECT_EQ(0, KitDrawBox(0, 0, 100, 100, MakeColor(255, 255, 255), 1));
    EXPECT_EQ(0, KitDrawPicture(0, 0, pic, 0));
    EXPECT_EQ(0, KitDrawLine(0, 0, 50, 50, MakeColor(255, 255, 255), 3));
    EXPECT_EQ(0, KitDrawCircle(10, 10, 5, MakeColor(255, 255, 255), 1));
    EXPECT_EQ(0, KitDrawPictureWipe(0, 0, pic, pic, 0, 255, 0));
    std::uint32_t p;
    KitGetPicturePixel(back, 5, 5, &p);
    // Every call above reported success, yet the pixel stays opaque black rather than white, so
    // nothing was drawn.
    EXPECT_EQ(0xFF000000u, p);
}

}  // namespace
