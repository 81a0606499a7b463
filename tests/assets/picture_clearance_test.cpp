// The asset pack's check of its button pictures: the boxes of the texts the dialogs
// print over a picture (from the screen's own numbers, in the picture's pixels) and
// the refusal of a picture with ink under one of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack_clear.h"
#include "pack_draw.h"

namespace {

// An item icon of 192 x 192 pixels, stretched over the 172 x 172 icon area.
constexpr int kIcon = 192;

std::vector<TextZone> ZonesOf(const ButtonTexts& t, ButtonArea area, int w, int h) {
    std::vector<TextZone> zones;
    AddTextZones(t, area, w, h, &zones);
    return zones;
}

TEST(PictureButtons, TheLabelFontFollowsTheFirstLinesLength) {
    struct Case {
        int bytes, font;
    };
    const Case cases[] = {{6, JNRF32}, {7, JNRF28}, {8, JNRF28}, {9, JNRF24}, {15, JNRF24}, {16, JNRF20}};
    for (const Case& c : cases) EXPECT_EQ(c.font, PictureLabelFont(c.bytes)) << c.bytes << " bytes";
    EXPECT_EQ(JNRF20, PictureNoteFont(16));
    EXPECT_EQ(148, PictureNoteY(16));
    EXPECT_EQ(JNRF16, PictureNoteFont(17));
    EXPECT_EQ(154, PictureNoteY(17));
}

// The boxes in picture pixels, worked out by hand: "おにぎり" (8 bytes, JNRF28, 112
// pixels) at (12, 18) with its outline of 2 and the stretched draw's pixel of 1 spans
// the button's x 9 to 127 and y 15 to 50, that is x -84.. 48 and y 12 to 52 of the
// icon (scale 192 / 172); "二個入り　" (10 bytes in the same font, 140 pixels) at
// (12, 56) spans x 9 to 155 (picture 0 to 80) and y 53 to 88 (picture 54 to 94);
// "（220円）" (9 bytes, JNRF20, 90 pixels) at (28, 148) spans x 25 to 121 (picture 0
// to 42) and y 145 to 172 (picture 157 to 188).
TEST(PictureButtons, TextZonesAreTheScreensBoxesInThePicturesPixels) {
    ButtonTexts t;
    t.lines[0] = "おにぎり";
    t.lines[1] = "二個入り　";
    t.note = "（220円）";
    const std::vector<TextZone> zones = ZonesOf(t, kIconArea, kIcon, kIcon);
    ASSERT_EQ(3u, zones.size());
    struct Box {
        int x0, y0, x1, y1;
    };
    const Box expected[] = {{0, 12, 48, 52}, {0, 54, 80, 94}, {0, 157, 42, 188}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].x0, zones[i].x0) << i;
        EXPECT_EQ(expected[i].y0, zones[i].y0) << i;
        EXPECT_EQ(expected[i].x1, zones[i].x1) << i;
        EXPECT_EQ(expected[i].y1, zones[i].y1) << i;
    }
    // A label that ends left of the icon area touches no pixel of it.
    ButtonTexts shortName;
    shortName.lines[0] = "お茶";  // JNRF32: x 9 to 79, left of the area's x 84
    EXPECT_TRUE(ZonesOf(shortName, kIconArea, kIcon, kIcon).empty());
}

// A picture with one pixel of ink: refused when the pixel lies under a text, at the
// zone's last pixel, and accepted one pixel past it.
TEST(PictureButtons, ThePackRefusesInkUnderAText) {
    ButtonTexts t;
    t.lines[0] = "おにぎり";  // picture x 0 to 47, y 12 to 51
    const std::vector<TextZone> zones = ZonesOf(t, kIconArea, kIcon, kIcon);
    struct Case {
        int x, y;
        int refused;
    };
    const Case cases[] = {{47, 30, 1}, {48, 30, 0}, {20, 51, 1}, {20, 52, 0}, {20, 12, 1}, {20, 11, 0}};
    for (const Case& c : cases) {
        Canvas canvas;
        ASSERT_TRUE(CanvasOpen(&canvas, kIcon, kIcon));
        FillBox(&canvas, c.x, c.y, 1, 1, MakeRgb(200, 40, 40));
        EXPECT_EQ(c.refused, ZonesDrawnUnder(&canvas, 0, 0, kIcon, kIcon, kTransparentPaper, zones, "test", nullptr))
            << c.x << ", " << c.y;
        CanvasClose(&canvas);
    }
}

// An opaque picture is refused for anything but its paper under a text.
TEST(PictureButtons, AnOpaquePictureKeepsPlainPaperUnderItsTexts) {
    ButtonTexts t;
    t.note = kTicketBoughtNote;
    const std::vector<TextZone> zones = ZonesOf(t, kTicketArea, 380, 168);
    ASSERT_EQ(1u, zones.size());
    const Paper paper = {false, 236, 222, 190};
    Canvas canvas;
    ASSERT_TRUE(CanvasOpen(&canvas, 380, 168));
    FillAll(&canvas, MakeRgb(236, 222, 190));
    EXPECT_EQ(0, ZonesDrawnUnder(&canvas, 0, 0, 380, 168, paper, zones, "test", nullptr));
    FillBox(&canvas, 3, 164, 374, 2, MakeRgb(150, 110, 80));  // a frame along the bottom
    EXPECT_EQ(1, ZonesDrawnUnder(&canvas, 0, 0, 380, 168, paper, zones, "test", nullptr));
    CanvasClose(&canvas);
}

// The square an icon's item is drawn in keeps clear of every zone.
TEST(PictureButtons, TheClearSquareAvoidsEveryZone) {
    ButtonTexts t;
    t.lines[0] = "お茶";
    t.lines[1] = "ポリ容器　";
    t.note = kCannotCarry;
    const std::vector<TextZone> zones = ZonesOf(t, kIconArea, kIcon, kIcon);
    ASSERT_FALSE(zones.empty());
    const ClearSquare s = LargestClearSquare(zones, kIcon, kIcon, 4);
    ASSERT_GE(s.side, 64);
    for (const TextZone& z : zones) {
        const bool apart = s.x >= z.x1 + 4 || s.x + s.side + 4 <= z.x0 || s.y >= z.y1 + 4 || s.y + s.side + 4 <= z.y0;
        EXPECT_TRUE(apart) << s.x << ", " << s.y << ", " << s.side;
    }
    EXPECT_LE(s.x + s.side, kIcon);
    EXPECT_LE(s.y + s.side, kIcon);
}

}  // namespace
