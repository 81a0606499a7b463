// The demo fonts, by FontIndex: the name of each font data file, its size and whether
// it is cut from the proportional typeface. The font builder makes the files at these
// sizes; the master data builder measures the screen's texts by them without loading
// the fonts (the fixed-pitch fonts give a two-byte character one font size and a
// one-byte character half of it).
#pragma once

#include "assets/asset_load.h"

struct DemoFont {
    const char* name;
    int size;
    int proportional;  // 1: cut from the proportional typeface
};

constexpr DemoFont kDemoFonts[kFontCount] = {
    {"JNRF16", 16, 0}, {"JNRF20", 20, 0}, {"JNRF24", 24, 0}, {"JNRF28", 28, 0},
    {"JNRF32", 32, 0}, {"JNRF36", 36, 0}, {"JNRF44", 44, 0}, {"JNRF78", 78, 0},
    {"Tahm72", 72, 1}, {"JNRF14", 14, 0}, {"RTTN20", 20, 1},
};
// The rows a line of text takes from the y it is drawn at: the font builder rounds the
// typeface's ascent and descent up, one row more than the size.
constexpr int DemoFontLineHeight(int font) { return kDemoFonts[font].size + 1; }
// The margin a fixed-pitch font leaves on every side of a character within its cell
// (a tenth of the size): its characters are drawn that much smaller, centred in
// the cell, which keeps its width, so that texts the screen sets close beside or
// under each other do not touch.
constexpr int DemoFontInset(int font) { return kDemoFonts[font].proportional != 0 ? 0 : kDemoFonts[font].size / 10; }

static_assert(kDemoFonts[JNRF78].size == 78 && kDemoFonts[Tahm72].proportional == 1 && kDemoFonts[RTTN20].size == 20,
              "the table follows FontIndex");
