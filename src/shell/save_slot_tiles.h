// The tile of a save slot, as the save screen and the title menu's load page draw it:
// the thumbnail, the journey's date, time, day and place in the colour of its goal,
// the traversal rule, the option marks and the time of the save.
#pragma once

#include <cstdint>

struct SaveSlotRow;

// The text colour of a slot by its goal mode (1 every line, 2..5 every municipality
// under a traversal rule).
std::uint32_t SaveSlotModeColour(int mode);

// The thumbnail at (x + 2, y + 6), or a dark box of its size when there is none.
void DrawSaveSlotThumbnail(int x, int y, int thumbnail);

// A present slot's tile in the box (x, y)-(x + width, y + height) filled with
// boxColour.
void DrawSaveSlotTile(int x, int y, int width, int height, const SaveSlotRow& row, std::uint32_t boxColour);
