// Boxes that reach past the drawing target: the part inside is drawn, nothing outside.
#include <cstdint>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit_fixture.h"

namespace {

class BoxClipTest : public KitTest {};

TEST_F(BoxClipTest, FilledAndOutlinedBoxesAreCutToTheTarget) {
    struct Case {
        int target;  // 0 the back buffer (1920 x 1024), else a 16 x 8 screen
        int x1, y1, x2, y2, filled;
        int px, py;  // a pixel that must take the colour
        int qx, qy;  // a pixel that must not (-1: none)
    };
    const Case cases[] = {
        {0, 900, 0, 1920, 1080, 1, 1919, 1023, 899, 0},   // the background box of the journey
        {0, -50, -50, 5000, 5000, 1, 0, 0, -1, -1},
        {1, -5, 2, 30, 6, 1, 15, 5, 0, 7},
        {1, -5, -5, 10, 5, 0, 9, 0, 0, 0},                // outline: its left and top edges lie outside
        {1, 4, 2, 40, 7, 0, 4, 4, 15, 4},                 // outline: its right edge lies outside
    };
    const std::uint32_t red = static_cast<std::uint32_t>(MakeColor(255, 0, 0));
    for (const Case& c : cases) {
        const int target = c.target == 0 ? KitBackBuffer() : KitMakeScreen(16, 8, 0);
        ASSERT_GT(target, 0);
        ASSERT_EQ(KitSetDrawTarget(target), 0);
        KitClearDrawTarget();
        EXPECT_EQ(KitDrawBox(c.x1, c.y1, c.x2, c.y2, red, c.filled), 0);
        std::uint32_t argb = 0;
        ASSERT_EQ(KitGetPicturePixel(target, c.px, c.py, &argb), 0);
        EXPECT_EQ(argb & 0xFFFFFFu, 0xFF0000u) << c.x1 << "," << c.y1;
        if (c.qx >= 0) {
            ASSERT_EQ(KitGetPicturePixel(target, c.qx, c.qy, &argb), 0);
            EXPECT_EQ(argb & 0xFFFFFFu, 0u) << c.x1 << "," << c.y1;
        }
        if (c.target != 0) KitDeletePicture(target);
    }
    KitSetDrawTarget(KitBackBuffer());
}

}  // namespace
