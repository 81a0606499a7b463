// Outlined text against a stored picture, drawn in raster mode with a small font
// made in the test. TK_UPDATE_GOLDEN=1 writes the stored picture anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/font_data.h"
#include "assets/font_data_write.h"
#include "assets/layout.h"
#include "assets_fixture.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"

namespace {

// Size of the drawing surface, which must match the stored picture's size.
constexpr int kWidth = 48;
constexpr int kHeight = 24;
// Largest difference allowed in any colour channel between a drawn pixel and the stored one.
constexpr int kTolerance = 2;

// A font of one 4-bit glyph 'A': a 6 x 10 frame with a bar, full coverage.
int MakeTestFont() {
    FontWriteInput in;
    in.name = u"Test";
    in.pixelFormat = 1;
    in.metrics.size = 12;
    in.metrics.height = 12;
    in.metrics.maxWidth = 8;
    in.metrics.ascent = 10;
    in.metrics.charSet = 128;
    in.metrics.charCodeFormat = 932;
    FontWriteGlyph g;
    g.code = 'A';
    g.drawX = 1;
    g.drawY = 1;
    g.advance = 8;
    g.width = 6;
    g.height = 10;
    g.pitch = FontImageRowBytes(1, 6);
    g.image.assign(static_cast<std::size_t>(g.pitch) * 10, 0);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Lights the edge rows and columns of the frame plus row 5 as the bar. Two pixels
            // share a byte, the even x in the high nibble and the odd x in the low one, and 15
            // means full coverage.
            const bool on = y == 0 || y == 5 || x == 0 || x == 5;
            if (on) g.image[y * g.pitch + (x >> 1)] |= static_cast<std::uint8_t>((x & 1) ? 15 : 15 << 4);
        }
    }
    in.glyphs.push_back(g);
    std::vector<std::uint8_t> bytes;
    WriteFontDataImage(in, &bytes);
    std::filesystem::create_directories("fontwork");
    // The font is written to disk and read back through LoadFontData, whose handle the test
    // requires to be above 0.
    std::ofstream("fontwork/test.dft", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return LoadFontData("fontwork\\test.dft", 0);
}

using OutlinedTextTest = AssetKitTest;

TEST_F(OutlinedTextTest, OutlineCopiesComeFirstThenTheText) {
    const int font = MakeTestFont();
    ASSERT_GT(font, 0);
    const int surface = KitMakeScreen(kWidth, kHeight, 0);
    ASSERT_GT(surface, 0);
    KitSetDrawTarget(surface);
    KitDrawBox(0, 0, kWidth, kHeight, static_cast<std::uint32_t>(MakeColor(20, 40, 90)), 1);
    DrawOutlinedText(6, 4, "AA", static_cast<std::uint32_t>(MakeColor(200, 0, 0)), font);
    KitSetDrawTarget(KitBackBuffer());
    // The text's own pixels are red; the ring around them is the outline colour.
    std::uint32_t p = 0;
    // The glyph draws at offset (1, 1), so (7, 5) is the frame's top-left pixel and shows the text
    // colour 200, 0, 0.
    KitGetPicturePixel(surface, 6 + 1, 4 + 1, &p);
    EXPECT_EQ(0xFFC80000u, p);
    // (10, 7) is glyph pixel (3, 2), an unlit pixel inside the frame, and it takes the outline
    // colour.
    KitGetPicturePixel(surface, 6 + 1 + 3, 4 + 1 + 2, &p);
    EXPECT_EQ(0xFFF8F8F8u, p);

    const std::string path = std::string(TK_SOURCE_DIR) + "/tests/assets/golden/outlined_text.png";
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    // With TK_UPDATE_GOLDEN set to 1, the test saves the surface as the new stored picture and
    // stops without comparing.
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_EQ(0, KitSavePicturePng(surface, path.c_str()));
        return;
    }
    const int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int w = 0, h = 0;
    KitGetPictureSize(golden, &w, &h);
    ASSERT_EQ(kWidth, w);
    ASSERT_EQ(kHeight, h);
    int worst = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t a = 0, b = 0;
            KitGetPicturePixel(surface, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            // Compares the three low bytes of each pixel and ignores the top byte; worst keeps the
            // largest difference found over the whole picture.
            for (int s = 0; s < 24; s += 8) {
                const int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                if (d > worst) worst = d;
            }
        }
    }
    EXPECT_LE(worst, kTolerance);
}

}  // namespace
