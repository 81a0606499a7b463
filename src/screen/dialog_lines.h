// The texts the shop, on-board, confirm and stamp-result dialogs drew in the current
// frame, in drawing order, with their place, font and colour. Each of these dialogs
// empties the list when it starts its frame; nothing else reads it during play.
// Main thread only.
#pragma once

#include <cstdint>

constexpr int kDialogLineCapacity = 24;
constexpr int kDialogLineTextSize = 128;

struct DialogLine {
    std::int32_t x;
    std::int32_t y;
    std::int32_t font;          // FontIndex
    std::int32_t colour;        // kit colour
    char text[kDialogLineTextSize];
};

extern DialogLine dialogLines[kDialogLineCapacity];
extern int dialogLineCount;

// Empties the list.
void ClearDialogLines();
// Draws text at (x, y) with the font of that index and records it; a text longer
// than a line holds is cut before a character that would not fit whole.
void DrawDialogLine(int x, int y, const char* text, std::int32_t colour, int font);
// The same with the text formatted (bounded, never ending inside a character).
void DrawDialogLineFormat(int x, int y, std::int32_t colour, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Width of a text in the font of that index (0 when the font cannot measure it).
int DialogTextWidth(const char* text, int font);
// The recorded line whose text equals text, nullptr when none.
const DialogLine* FindDialogLine(const char* text);
