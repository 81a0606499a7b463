// The texts the dialogs print over the pack's button pictures (item icons, stamps,
// admission and souvenir tickets), as boxes in a picture's own pixels, and the check
// that a picture leaves them clear. The boxes come from the screen's own numbers
// (screen/picture_buttons.h): where the button stretches the picture, where and in
// which font it prints each label and the note, and the outline around them; the
// widths are those of the demo fonts (ScreenTextWidth).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "masterdata_builder.h"
#include "pack_draw.h"
#include "screen/picture_buttons.h"

// The texts of one picture button, Shift-JIS as the screen prints them (empty: none).
struct ButtonTexts {
    std::string lines[3];
    std::string note;
};

// A text over a picture: its box in the picture's pixels (x0, y0 included, x1, y1
// not), clipped to the picture.
struct TextZone {
    std::string text;  // Shift-JIS
    int x0, y0, x1, y1;
};

// Adds the zones of a button's texts over a picture of width x height stretched over
// the area: each text with its outline and the pixel a stretched draw blends in from
// beyond an edge. Texts that miss the picture, and zones already listed, add nothing.
void AddTextZones(const ButtonTexts& texts, ButtonArea area, int width, int height, std::vector<TextZone>* zones);

// The texts an item icon is shown with: for every ShopRecord of the master data that
// an item dialog shows with `icon` at some place of the region, its name lines and
// its notes (the price and the refusals).
std::vector<ButtonTexts> IconTexts(const MasterImage* data, int icon);
// The stamp button's texts, and the admission or souvenir ticket button's (with every
// note it may show).
std::vector<ButtonTexts> StampTexts();
std::vector<ButtonTexts> AdmissionTicketTexts();
std::vector<ButtonTexts> SouvenirTicketTexts();

// The largest square of a width x height picture that keeps `margin` pixels from every
// zone (the one nearest the picture's centre among the largest): x, y and side; side 0
// when there is none.
struct ClearSquare {
    int x, y, side;
};
ClearSquare LargestClearSquare(const std::vector<TextZone>& zones, int width, int height, int margin);

// The paper a picture leaves under the texts: transparent (a picture drawn with
// transparency) or one colour (an opaque picture).
struct Paper {
    bool transparent;
    std::uint8_t r, g, b;
};
constexpr Paper kTransparentPaper = {true, 0, 0, 0};

// Checks the picture in the canvas box (left, top, width x height) against the zones:
// every pixel under a zone must be paper. For each zone with ink under it, a line
// "assetpack_builder: <name>: drawn under "<text>" ..." goes to out. Returns the
// number of such zones.
int ZonesDrawnUnder(Canvas* c, int left, int top, int width, int height, Paper paper,
                    const std::vector<TextZone>& zones, const char* name, std::FILE* out);
