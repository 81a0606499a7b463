// The texts the dialogs print over the pack's button pictures (item icons, stamps,
// admission and souvenir tickets), as boxes in a button's or a picture's own pixels,
// and the check that a picture leaves them clear. The boxes come from the screen's
// own numbers (screen/picture_buttons.h): where the button stretches the picture,
// where and in which font it prints each label and the note, and the outline around
// them; the widths are those of the demo fonts (ScreenTextWidth).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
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

// A text over a picture: its box (x0, y0 included, x1, y1 not) in the button's pixels,
// or in a picture's, clipped to the picture.
struct TextZone {
    std::string text;  // Shift-JIS
    int x0, y0, x1, y1;
};

// Adds the zones of a button's texts in the button's pixels: each text with its
// outline and the pixel a stretched draw blends in from beyond an edge. Zones already
// listed add nothing.
void AddButtonTextZones(const ButtonTexts& texts, std::vector<TextZone>* zones);
// The same zones in the pixels of a picture of width x height stretched over the
// area; texts that miss the picture add nothing.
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

// How a dialog button shows a picture: stretched into the area, with transparency or
// opaque, over a ticket's grey box or not, in a box of each of the colours the button
// takes while it shows the picture. The tickets and stamps are JPEG files, which hold
// no transparency: the screen's draw of them covers their whole area.
struct PictureShow {
    ButtonArea area;
    bool transparent;
    bool ticketBox;
    std::span<const std::uint32_t> boxes;  // 0x00RRGGBB
};
constexpr PictureShow kIconShow = {kIconArea, true, false, kSaleButtonBoxes};
constexpr PictureShow kTicketShow = {kTicketArea, false, true, kSaleButtonBoxes};
constexpr PictureShow kStampShow = {kStampArea, false, false, kStampButtonBoxes};

// Composes the button as the dialog frame draws it with the picture in the canvas box
// (left, top, width x height), once for each box colour of the show: the box, the
// ticket's grey box, the picture stretched into its area. Under every zone (button
// pixels) each pixel must be the box colour: a picture's ink, an opaque picture's
// paper of any colour, a grey box all count. For each zone with anything else under
// it, a line "assetpack_builder: <name>: drawn under "<text>" ..." goes to out.
// Returns the number of such zones.
int PictureShownUnder(Canvas* c, int left, int top, int width, int height, const PictureShow& show,
                      const std::vector<TextZone>& zones, const char* name, std::FILE* out);
