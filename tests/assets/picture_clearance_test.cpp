// The asset pack's check of its button pictures: the boxes of the texts the dialogs
// print over a picture (from the screen's own numbers, in the button's and in the
// picture's pixels) and the refusal of a picture that shows anything but the button's
// box colour under one of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit_color.h"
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

// The stamp button's texts in the button's pixels, worked out by hand: "スタンプを"
// (10 bytes, JNRF24, 120 pixels) at (12, 18) with its outline of 2 and the stretched
// draw's pixel of 1 spans x 9 to 134 and y 15 to 45; "押す" at (12, 56) x 9 to 62 and
// y 53 to 83; "(すでに押印済み)" (16 bytes, JNRF20, 160 pixels) at (28, 148) x 25 to
// 190 and y 145 to 171.
TEST(PictureButtons, TheStampButtonsTextsInTheButtonsPixels) {
    std::vector<TextZone> zones;
    for (const ButtonTexts& t : StampTexts()) AddButtonTextZones(t, &zones);
    ASSERT_EQ(3u, zones.size());
    struct Box {
        int x0, y0, x1, y1;
    };
    const Box expected[] = {{9, 15, 135, 46}, {9, 53, 63, 84}, {25, 145, 191, 172}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].x0, zones[i].x0) << i;
        EXPECT_EQ(expected[i].y0, zones[i].y0) << i;
        EXPECT_EQ(expected[i].x1, zones[i].x1) << i;
        EXPECT_EQ(expected[i].y1, zones[i].y1) << i;
    }
}

// The opaque boxes of the stamp and the tickets (a ticket's with its grey box one
// pixel wider and higher) keep clear of every text of their buttons.
TEST(PictureButtons, TheOpaqueBoxesKeepClearOfTheirButtonsTexts) {
    struct Case {
        ButtonArea box;
        std::vector<ButtonTexts> texts;
        const char* what;
    };
    const ButtonArea t = kTicketArea;
    const ButtonArea greyBox = {t.x, t.y, t.width + 1, t.height + 1};
    const Case cases[] = {{kStampArea, StampTexts(), "stamp"},
                          {greyBox, AdmissionTicketTexts(), "admission ticket"},
                          {greyBox, SouvenirTicketTexts(), "souvenir ticket"}};
    for (const Case& c : cases) {
        std::vector<TextZone> zones;
        for (const ButtonTexts& texts : c.texts) AddButtonTextZones(texts, &zones);
        ASSERT_FALSE(zones.empty()) << c.what;
        for (const TextZone& z : zones) {
            const bool apart = c.box.x >= z.x1 || c.box.x + c.box.width <= z.x0 || c.box.y >= z.y1 ||
                               c.box.y + c.box.height <= z.y0;
            EXPECT_TRUE(apart) << c.what << ": " << z.x0 << ".." << z.x1 - 1 << ", " << z.y0 << ".." << z.y1 - 1;
        }
        EXPECT_LE(c.box.x + c.box.width, kIconArea.x + kIconArea.width) << c.what;
        EXPECT_LE(c.box.y + c.box.height, kIconArea.y + kIconArea.height) << c.what;
    }
}

// The zones in the button's pixels of a picture button's texts.
std::vector<TextZone> ButtonZonesOf(const std::vector<ButtonTexts>& texts) {
    std::vector<TextZone> zones;
    for (const ButtonTexts& t : texts) AddButtonTextZones(t, &zones);
    return zones;
}

// An icon with one pixel of ink, composed into the button as the screen draws it:
// refused when the pixel lies under a text, at the zone's last pixel, and accepted one
// pixel past it.
TEST(PictureButtons, ThePackRefusesInkUnderAText) {
    ButtonTexts t;
    t.lines[0] = "おにぎり";  // picture x 0 to 47, y 12 to 51
    const std::vector<TextZone> zones = ButtonZonesOf({t});
    struct Case {
        int x, y;
        int refused;
    };
    const Case cases[] = {{47, 30, 1}, {48, 30, 0}, {20, 51, 1}, {20, 52, 0}, {20, 12, 1}, {20, 11, 0}};
    for (const Case& c : cases) {
        Canvas canvas;
        ASSERT_TRUE(CanvasOpen(&canvas, kIcon, kIcon));
        FillBox(&canvas, c.x, c.y, 1, 1, MakeRgb(200, 40, 40));
        EXPECT_EQ(c.refused, PictureShownUnder(&canvas, 0, 0, kIcon, kIcon, kIconShow, zones, "test", nullptr))
            << c.x << ", " << c.y;
        CanvasClose(&canvas);
    }
}

// An opaque picture is refused for anything under a text, its paper too, whatever
// the paper's colour: the button's box changes colour with its state. A stamp of
// white or of the usable button's own colour, stretched over the whole icon area,
// lies under the first label and the note; in its own box it lies under none. A
// ticket over the ticket area of the dialog's first layout (230 x 102) lies, with
// its grey box, under each of its notes; in the ticket area under none. An opaque icon is
// refused where a transparent one is not.
TEST(PictureButtons, AnOpaquePictureIsRefusedUnderATextWhateverItsPaper) {
    const ButtonArea wideTicket = {25, 50, 230, 102};
    const PictureShow stampOverIconArea = {kIconArea, false, false, kStampButtonBoxes};
    const PictureShow wideTicketShow = {wideTicket, false, true, kSaleButtonBoxes};
    struct Case {
        int width, height;
        std::uint32_t paper;  // 0x00RRGGBB; 0xFFFFFFFF: transparent
        PictureShow show;
        std::vector<ButtonTexts> texts;
        int refused;
        const char* what;
    };
    const std::uint32_t white = MakeColor(255, 255, 255);
    const std::uint32_t transparent = 0xFFFFFFFFu;
    ButtonTexts item;
    item.lines[0] = "おにぎり";
    item.note = "（220円）";
    const Case cases[] = {
        {464, 464, white, stampOverIconArea, StampTexts(), 2, "white stamp over the icon area"},
        {464, 464, kFacilityBoxOn, stampOverIconArea, StampTexts(), 2, "stamp of the button's colour"},
        {464, 464, white, kStampShow, StampTexts(), 0, "white stamp in its own box"},
        {464, 464, kFacilityBoxOn, kStampShow, StampTexts(), 0, "stamp of the button's colour in its box"},
        {380, 168, MakeColor(236, 222, 190), wideTicketShow, AdmissionTicketTexts(), 3, "wide admission ticket"},
        {460, 204, MakeColor(236, 226, 236), wideTicketShow, SouvenirTicketTexts(), 2, "wide souvenir ticket"},
        {380, 168, MakeColor(236, 222, 190), kTicketShow, AdmissionTicketTexts(), 0, "admission ticket"},
        {460, 204, MakeColor(236, 226, 236), kTicketShow, SouvenirTicketTexts(), 0, "souvenir ticket"},
        {kIcon, kIcon, white, kIconShow, {item}, 2, "opaque icon"},
        {kIcon, kIcon, transparent, kIconShow, {item}, 0, "transparent icon"},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        ASSERT_TRUE(CanvasOpen(&canvas, c.width, c.height));
        if (c.paper != transparent) {
            FillAll(&canvas, MakeRgb(ColorRed(c.paper), ColorGreen(c.paper), ColorBlue(c.paper)));
        }
        EXPECT_EQ(c.refused, PictureShownUnder(&canvas, 0, 0, c.width, c.height, c.show, ButtonZonesOf(c.texts), "test",
                                               nullptr))
            << c.what;
        CanvasClose(&canvas);
    }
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
