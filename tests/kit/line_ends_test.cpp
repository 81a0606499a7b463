// Thick lines end at their end points: the end pixels are drawn and nothing lies
// beyond them, whichever way the line runs; across the line a width of w covers
// w pixels. Measured pixel by pixel on a cleared surface.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit_fixture.h"

namespace {

constexpr int kSize = 96;
constexpr std::uint32_t kInk = 0xFF00C0u;

class LineEndsTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        surface = KitMakeScreen(kSize, kSize, 0);
        ASSERT_GT(surface, 0);
        KitSetDrawTarget(surface);
    }
    bool Lit(int x, int y) const {
        std::uint32_t p = 0;
        KitGetPicturePixel(surface, x, y, &p);
        return (p & 0xFFFFFFu) == kInk;
    }
    void Clear() const { KitDrawBox(0, 0, kSize, kSize, MakeColor(0, 0, 0), 1); }
    int surface = -1;
};

// An axis-parallel line: exactly the box of its run and its width is lit.
struct StraightCase {
    int x1, y1, x2, y2, width;
    int left, top, right, bottom;  // the lit box, both corners included
};

TEST_F(LineEndsTest, StraightLinesCoverTheirRunAndWidthExactly) {
    const StraightCase cases[] = {
        {10, 20, 50, 20, 9, 10, 16, 50, 24},    // odd width: centred
        {50, 20, 10, 20, 9, 10, 16, 50, 24},    // drawn the other way
        {10, 40, 70, 40, 16, 10, 32, 70, 47},   // even width: one more row above
        {62, 60, 90, 60, 38, 62, 41, 90, 78},   // the gauge track's width
        {30, 5, 30, 40, 4, 28, 5, 31, 40},      // vertical, even width: one more column left
        {30, 40, 30, 5, 3, 29, 5, 31, 40},      // vertical, drawn upwards
        {5, 5, 60, 5, 1, 5, 5, 60, 5},          // width 1: the end pixels and no more
        {44, 44, 44, 44, 5, 1, 1, 0, 0},        // length 0: nothing
        {44, 44, 44, 44, 1, 1, 1, 0, 0},
    };
    for (const StraightCase& c : cases) {
        Clear();
        ASSERT_EQ(0, KitDrawLine(c.x1, c.y1, c.x2, c.y2, kInk, c.width));
        int wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
                if (Lit(x, y) != inside) ++wrong;
            }
        }
        EXPECT_EQ(0, wrong) << "(" << c.x1 << ", " << c.y1 << ")-(" << c.x2 << ", " << c.y2 << ") width "
                            << c.width;
    }
}

// A slanted line: every lit pixel lies between the two end caps (the lines through
// the end points across the line) and within the width; every pixel well inside
// the band is lit; the end pixels themselves are lit.
struct SlantCase {
    int x1, y1, x2, y2, width;
};

TEST_F(LineEndsTest, SlantedLinesStopAtTheirEndCaps) {
    const SlantCase cases[] = {
        {10, 10, 40, 40, 7}, {40, 40, 10, 10, 7}, {5, 60, 85, 35, 5}, {20, 5, 35, 90, 9}, {80, 10, 15, 30, 16},
        {2, 2, 60, 20, 3},
    };
    for (const SlantCase& c : cases) {
        Clear();
        ASSERT_EQ(0, KitDrawLine(c.x1, c.y1, c.x2, c.y2, kInk, c.width));
        const double dx = c.x2 - c.x1;
        const double dy = c.y2 - c.y1;
        const double length = std::sqrt(dx * dx + dy * dy);
        int beyond = 0;
        int missing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const double along = ((x - c.x1) * dx + (y - c.y1) * dy) / length;
                const double across = std::fabs(((x - c.x1) * dy - (y - c.y1) * dx) / length);
                if (Lit(x, y)) {
                    if (along < -1e-9 || along > length + 1e-9 || across > c.width / 2.0 + 1e-9) ++beyond;
                } else if (along >= 0 && along <= length && across < c.width / 2.0 - 0.01) {
                    ++missing;
                }
            }
        }
        const std::string name = "(" + std::to_string(c.x1) + ", " + std::to_string(c.y1) + ")-(" +
                                 std::to_string(c.x2) + ", " + std::to_string(c.y2) + ")";
        EXPECT_EQ(0, beyond) << name;
        EXPECT_EQ(0, missing) << name;
        EXPECT_TRUE(Lit(c.x1, c.y1)) << name;
        EXPECT_TRUE(Lit(c.x2, c.y2)) << name;
    }
}

TEST_F(LineEndsTest, DiagonalCapRunsAcrossTheEndPoint) {
    Clear();
    KitDrawLine(10, 10, 40, 40, kInk, 7);
    // The cap at (10, 10) is the line x + y = 20: on it within the half width (3.5)...
    for (const auto& [x, y] : {std::pair{10, 10}, {11, 9}, {12, 8}, {9, 11}, {8, 12}}) {
        EXPECT_TRUE(Lit(x, y)) << x << ", " << y;
    }
    // ... and nothing before it, or beyond the half width.
    for (const auto& [x, y] : {std::pair{9, 10}, {10, 9}, {9, 9}, {13, 7}, {7, 13}, {41, 40}, {40, 41}}) {
        EXPECT_FALSE(Lit(x, y)) << x << ", " << y;
    }
}

TEST_F(LineEndsTest, LinesFarOutsideOrCutByTheEdgeStaySafe) {
    Clear();
    EXPECT_EQ(0, KitDrawLine(-2000000000, 50, 2000000000, 50, kInk, 3));
    EXPECT_TRUE(Lit(0, 50));
    EXPECT_TRUE(Lit(kSize - 1, 51));
    EXPECT_FALSE(Lit(10, 52));
    Clear();
    EXPECT_EQ(0, KitDrawLine(-50, -50, 2000000000, 2000000000, kInk, 2000000000));
    EXPECT_TRUE(Lit(0, 0));
    EXPECT_TRUE(Lit(kSize - 1, kSize - 1));
    Clear();
    EXPECT_EQ(0, KitDrawLine(10, 10, 20, 20, kInk, -5));  // below 1: width 1
    EXPECT_TRUE(Lit(15, 15));
    EXPECT_FALSE(Lit(16, 15));
}

TEST_F(LineEndsTest, TranslucentLinesMixWithWhatIsThere) {
    KitDrawBox(0, 0, kSize, kSize, MakeColor(0, 0, 200), 1);
    KitSetBlendMode(kKitBlendAlpha, 128);
    KitDrawLine(10, 10, 50, 10, MakeColor(255, 0, 0), 3);
    KitSetBlendMode(kKitBlendNormal, 255);
    std::uint32_t p = 0;
    KitGetPicturePixel(surface, 30, 10, &p);
    EXPECT_NEAR(128, ColorRed(p), 1);
    EXPECT_NEAR(100, ColorBlue(p), 1);
    KitGetPicturePixel(surface, 51, 10, &p);
    EXPECT_EQ(200, ColorBlue(p));
}

}  // namespace
