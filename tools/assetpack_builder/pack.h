// The demo asset pack builder: shared state of one run and the steps that fill the
// staging folders.
#pragma once

#include <functional>
#include <string>

#include "masterdata_builder.h"
#include "pack_clear.h"
#include "pack_draw.h"

// Colours shared by the pack's pictures and sheets.
inline constexpr Rgb kInk = MakeRgb(32, 36, 48);
inline constexpr Rgb kLabel = MakeRgb(92, 98, 112);  // labels beside values the screens print
inline constexpr Rgb kWhite = MakeRgb(255, 255, 255);
// The paper of the dialogs, captions, bubbles and balloons.
inline constexpr Rgb kCream = MakeRgb(250, 246, 232);
inline constexpr Rgb kNavy = MakeRgb(24, 48, 96);
inline constexpr Rgb kEdge = MakeRgb(70, 80, 100);
inline constexpr Rgb kButton = MakeRgb(205, 226, 233);
// The transparent rim a button picture leaves around its face, where a screen that
// draws the picture over a highlight box lets the box show.
inline constexpr int kButtonRim = 6;
inline constexpr Rgb kBadge = MakeRgb(96, 128, 176);
inline constexpr Rgb kRed = MakeRgb(200, 40, 40);

// A labelled cut-out piece of a sheet: a rounded box with its label centred.
struct Piece {
    int x, y, w, h;
    const char8_t* label;
    Rgb fill;
    Rgb ink;
};
void DrawPieces(Canvas* c, const Piece* pieces, int count);

struct Pack {
    std::string stage;        // host folder holding one staging folder per asset folder
    const MasterImage* data;  // the demo region's master data
    int files;
    int failures;
};

// A fixed-size text field of a record as a string (stops at the first NUL).
std::string FixedText(const char* field, std::size_t size);

// Writes the canvas as folder/name in the staging tree; the extension picks PNG,
// JPEG or BMP. Counts the file or the failure.
void SavePicture(Pack* pack, Canvas* c, const char* folder, const char* name);
// Writes a movie folder/name of frameCount frames (by default two seconds at 24 fps).
void SaveMovie(Pack* pack, const char* folder, const char* name, int width, int height, int fps,
               const std::function<void(Canvas*, int)>& drawFrame, int frameCount = 48);

// The wipe pattern "BlendGraphT.bmp" covers the whole drawing surface (1920 x 1024).
constexpr int kBlendWidth = 1920;
constexpr int kBlendHeight = 1024;

// The check of a button picture (the canvas box left, top, width x height), shown as
// `show`, against the texts the screen prints over it: each text under which the
// button shows anything but its box colour is said on stderr and counts as a failure
// of the pack.
void CheckPictureClear(Pack* pack, Canvas* c, int left, int top, int width, int height, const PictureShow& show,
                       const std::vector<ButtonTexts>& texts, const char* name);

void MakePictures(Pack* pack);
// The sheets of cut-outs the journey screen and the side screens draw from
// (Tk951parts.png, EscMenuData.png, the two icon sheets) and the item icons.
void DrawParts(Pack* pack);
void DrawMenuParts(Pack* pack);
void DrawIconSheets(Pack* pack);
void DrawItemIcons(Pack* pack);
// The light plates of a map picture behind the date, clock and money, which the
// journey screen prints in dark colours over the map; moneyLow for the first city
// map, on which the money stands lower.
void DrawStatusPlates(Canvas* c, bool night, bool moneyLow = false);
// The plates of the region map (x, y, width, height): behind the trip day, date,
// weather, goal badges and clock, and behind the mode badges and the money. The
// region's land lies outside them.
constexpr double kRegionMapPlates[2][4] = {{540, 34, 456, 214}, {696, 590, 300, 178}};
void MakeMovies(Pack* pack);
void MakeSounds(Pack* pack);
