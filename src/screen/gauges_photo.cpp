// Below the map: the photo frame with the photograph of the place in the panel (or a
// poster when it has none), the column of carried goods beside it, and at the left
// edge the three gauges of the traveller's body.
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "screen/map_screen_layout.h"
#include "screen/picture_caches.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/status_text.h"

namespace {

// Slots in PictureTable: the poster drawn when the place has no photo, and the label strip of the
// gauges.
constexpr int kPosterSlot = 4;
constexpr int kGaugeLabelSlot = 16;

// Goods icons (SmallIcons).
enum GoodsIcon { kClothesIcon = 0, kRainGearIcon = 1, kKind9Icon = 2, kFilmIcon = 3, kStampCardIcon = 6,
                 kTicketHeldIcon = 7, kTicketUsedIcon = 8 };

// The frame sits at kPhotoFrame except on CityMapA, where it moves to (531, 258). The place is
// panelPlace. When the situation lies from StoppedAtStation to ArrivingSoon, rideClass is 7 and
// onBoardStampStation is set, that station replaces it. A place's photo fills the frame when
// StationPhoto gives 1 or more. Otherwise the poster is stretched over the columns x+57..x+344. An
// orange dot in the top right corner marks a place already photographed.
void DrawPhotoFrame() {
    const bool cityA = gD.mapView == CityMapA;
    const ScreenBox& frame = map_screen::kPhotoFrame;
    const int x = cityA ? 531 : frame.x;
    const int y = cityA ? 258 : frame.y;
    const int right = x + frame.width - 1, bottom = y + frame.height - 1;
    KitDrawBox(x, y, right, bottom, Rgb(144, 144, 144), 1);
    int place = panelPlace;
    const int s = gD.situation;
    if (s >= StoppedAtStation && s <= ArrivingSoon && gD.rideClass == 7 && onBoardStampStation >= 0) {
        place = onBoardStampStation;
    }
    const bool known = place >= 0 && place < kPlaceCount;
    const int photo = known ? StationPhoto(place) : -1;
    if (photo >= 1) {
        KitDrawPictureStretched(x, y, right, bottom, photo, 0);
    } else {
        KitDrawPictureStretched(x + 57, y, x + 344, bottom, PictureTable[kPosterSlot], 1);
    }
    if (known && gD.photographed[place] >= 1) KitDrawCircle(right - 12, y + 12, 7, Rgb(255, 96, 48), 1);
}

// Formats one integer into a 32-byte buffer, cutting longer text short, and draws it in the font
// at FontHandles[font].
void Text(int x, int y, int font, std::uint32_t colour, const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    KitDrawText(x, y, text, colour, FontHandles[font]);
}

// A goods row with a spare count and the spaces or shots left of the one in use.
void DrawCountedRow(int y, int icon, int spare, const char* inUseFormat, int inUse) {
    const std::uint32_t grey = Rgb(128, 128, 128);
    KitDrawText(907, y + 2, "未使用", grey, FontHandles[JNRF14]);
    KitDrawText(959, y + 2, "使用中", grey, FontHandles[JNRF14]);
    KitDrawPicture(863, y, SmallIcons[icon], 1);
    Text(909, y + 14, JNRF24, 0, "x%2d", spare);
    Text(949, y + 20, JNRF16, 0, inUseFormat, inUse);
}

void DrawGoodsColumn() {
    const ScreenBox& goods = map_screen::kGoodsColumn;
    KitDrawBox(goods.x, goods.y, goods.x + goods.width - 1, goods.y + goods.height - 1, Rgb(207, 247, 245), 1);
    if (gD.rainGear >= 1) KitDrawPicture(863, 966, SmallIcons[kRainGearIcon], 1);
    if (gD.kind9ItemHeld >= 1) KitDrawPicture(915, 966, SmallIcons[kKind9Icon], 1);
    // A ticket state of 1 (held) and 2 (used) draw different icons at the same spot; any other
    // state draws nothing.
    if (gD.kofukuTicketState == 1) KitDrawPicture(967, 966, SmallIcons[kTicketHeldIcon], 1);
    if (gD.kofukuTicketState == 2) KitDrawPicture(967, 966, SmallIcons[kTicketUsedIcon], 1);
    KitDrawPicture(863, 784, SmallIcons[kClothesIcon], 1);
    // A negative count of clothes shows as 0.
    Text(909, 798, JNRF24, 0, "x%2d", gD.cleanClothes < 0 ? 0 : gD.cleanClothes);
    // The film row (y 906) and the stamp-card row (y 844) show only while a spare or something in
    // use remains.
    if (gD.filmRolls >= 1 || gD.filmShotsLeft >= 1) {
        DrawCountedRow(906, kFilmIcon, gD.filmRolls, "(%2d/24)", gD.filmShotsLeft);
    }
    if (gD.stampCards >= 1 || gD.stampSpacesLeft >= 1) {
        DrawCountedRow(844, kStampCardIcon, gD.stampCards, "(%2d/54)", gD.stampSpacesLeft);
    }
}

// Below 12 red, 12 to 29 yellow, 30 and above green.
std::uint32_t GaugeColour(int v) {
    if (v < 12) return Rgb(208, 0, 0);
    if (v < 30) return Rgb(240, 208, 0);
    return Rgb(0, 176, 96);
}

void DrawGauges() {
    const ScreenBox& box = map_screen::kGauges;
    KitDrawBox(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1, Rgb(247, 241, 207), 1);
    KitDrawPicture(4, 335, PictureTable[kGaugeLabelSlot], 1);
    const int values[3] = {gD.health, gD.fullness, gD.cleanliness};
    for (int i = 0; i < 3; ++i) {
        const int y = 348 + 44 * i;
        const int v = values[i];
        KitDrawLine(62, y, 242, y, Rgb(255, 255, 255), 38);
        // Maps v onto 180 pixels per 100: v = 50 gives end 152 and v = 100 gives 242. At v = 0 the
        // end is 62 and the coloured line is skipped, leaving only the white background line.
        const int end = 62 + v * 180 / 100;
        if (end != 62) KitDrawLine(62, y, end, y, GaugeColour(v), 16);
        Text(242, 336 + 44 * i, JNRF20, 0, "%3d", v);
    }
}

}  // namespace

// The three parts draw into separate boxes, in the order photo frame, goods column, gauges.
void DrawGaugesAndPhoto() {
    DrawPhotoFrame();
    DrawGoodsColumn();
    DrawGauges();
}
