// Smooth lines: the kit fills opaque ones itself (and paints a line drawn again from
// the coverage it kept), and its pixels must be exactly those of a cairo stroke
// (width, round ends, antialiasing, tolerance) of the same line over the same pixels.
// Each case draws through the kit onto a noisy opaque picture and strokes the same
// line with cairo onto a copy of it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit_fixture.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 180;

struct Line {
    double x1, y1, x2, y2, width;
    std::uint32_t color;  // MakeColor
};

class SmoothLineTest : public KitTest {
protected:
    // Draws the line both ways; the largest channel difference and where it is.
    // The reference strokes in `stroked` (the line's own colour when 0).
    int Worst(const Line& line, int blendAlpha, std::string* where, std::uint32_t stroked = 0) {
        const std::uint32_t c = stroked != 0 ? stroked : line.color;
        std::vector<std::uint32_t> ground(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::uint32_t& p : ground) {
            seed = seed * 1103515245u + 12345u;
            p = 0xFF000000u | (seed >> 8 & 0xFFFFFFu);
        }
        const int picture = KitCreatePictureFromPixels(kWidth, kHeight, ground.data(), kWidth, 0);
        EXPECT_GT(picture, 0);
        KitSetDrawTarget(picture);
        KitSetBlendMode(blendAlpha < 255 ? kKitBlendAlpha : kKitBlendNormal, blendAlpha);
        EXPECT_EQ(0, KitDrawLineSmooth(line.x1, line.y1, line.x2, line.y2, line.color, line.width));
        KitSetBlendMode(kKitBlendNormal, 255);

        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(ground.data()), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, ColorRed(c) / 255.0, ColorGreen(c) / 255.0, ColorBlue(c) / 255.0, blendAlpha / 255.0);
        cairo_set_line_width(cr, line.width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, line.x1 + 0.5, line.y1 + 0.5);
        cairo_line_to(cr, line.x2 + 0.5, line.y2 + 0.5);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);

        int worst = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t got = 0;
                KitGetPicturePixel(picture, x, y, &got);
                const std::uint32_t want = ground[static_cast<std::size_t>(y) * kWidth + x];
                for (int shift = 0; shift < 24; shift += 8) {
                    const int d = std::abs(static_cast<int>(got >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF));
                    if (d > worst) {
                        worst = d;
                        *where = std::to_string(x) + "," + std::to_string(y);
                    }
                }
            }
        }
        KitDeletePicture(picture);
        return worst;
    }
    std::uint32_t seed = 2024;
};

TEST_F(SmoothLineTest, EqualsCairosStrokeExactly) {
    const std::uint32_t beige = MakeColor(207, 193, 179);
    const Line lines[] = {
        {30, 40, 200, 40, 4, beige},          // horizontal
        {60, 20, 60, 150, 4, beige},          // vertical
        {20, 20, 150, 140, 4, beige},         // diagonal
        {100, 30, 110, 160, 5, MakeColor(95, 191, 15)},  // steep
        {20, 100, 220, 112, 2, beige},        // shallow, thin
        {40, 60, 41, 61, 3, beige},           // very short
        {120, 90, 120, 90, 4, beige},         // a dot: both ends at one point
        {120, 90, 120, 90, 1, beige},
        {50.25, 70.75, 170.5, 33.125, 3.5, MakeColor(255, 255, 255)},  // fractional
        {70, 120, 190, 60, 1, MakeColor(0, 0, 0)},                     // hairline
        {90, 50, 150, 130, 0.5, beige},       // thinner than a pixel
        {90, 150, 30, 60, 12, MakeColor(64, 64, 64)},                  // broad
        {2, 2, 60, 20, 4, beige},             // at the border: left to cairo
        {200, 170, 239, 179, 6, beige},
    };
    for (const Line& line : lines) {
        std::string where;
        EXPECT_EQ(0, Worst(line, 255, &where))
            << "line (" << line.x1 << "," << line.y1 << ")-(" << line.x2 << "," << line.y2 << ") width "
            << line.width << " differs at " << where;
    }
}

TEST_F(SmoothLineTest, RandomLinesEqualCairosStroke) {
    std::uint32_t r = 77;
    auto next = [&r](int n) {
        r = r * 1664525u + 1013904223u;
        return static_cast<int>((r >> 8) % static_cast<std::uint32_t>(n));
    };
    int differing = 0;
    for (int i = 0; i < 300; ++i) {
        Line line{};
        line.x1 = 10 + next(220) + next(4) / 4.0;
        line.y1 = 10 + next(160) + next(8) / 8.0;
        line.x2 = i % 3 == 0 ? line.x1 : 10 + next(220) + next(3) / 3.0;
        line.y2 = i % 5 == 0 ? line.y1 : 10 + next(160);
        line.width = i % 2 == 0 ? 1 + next(6) : 0.25 + next(90) / 10.0;
        line.color = MakeColor(next(256), next(256), next(256));
        // Twice: the second time the line is painted from what the first one left.
        std::string where;
        const int worst = std::max(Worst(line, 255, &where), Worst(line, 255, &where));
        if (worst != 0 && ++differing <= 5) {
            ADD_FAILURE() << "line (" << line.x1 << "," << line.y1 << ")-(" << line.x2 << "," << line.y2
                          << ") width " << line.width << " differs by " << worst << " at " << where;
        }
    }
    EXPECT_EQ(0, differing);
}

// Translucent lines, brightness: the colour that reaches the pixels.
TEST_F(SmoothLineTest, TranslucentAndDimmedLinesKeepTheirColour) {
    std::string where;
    EXPECT_EQ(0, Worst({30, 30, 200, 150, 4, MakeColor(200, 100, 50)}, 128, &where)) << where;
    KitSetDrawBrightness(128, 255, 64);
    const int worst = Worst({30, 150, 200, 30, 3, MakeColor(255, 255, 255)}, 255, &where, MakeColor(128, 255, 64));
    KitSetDrawBrightness(255, 255, 255);
    EXPECT_EQ(0, worst) << where;
}

}  // namespace
