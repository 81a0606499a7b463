// Kit colours. A colour is one 32-bit value 0x00RRGGBB (red in bits 16-23, green in
// bits 8-15, blue in bits 0-7, the top byte 0). Colours kept in the game state are
// stored in this form, so it is part of the save-game format.
#pragma once

#include <cstdint>

constexpr std::int32_t MakeColor(int r, int g, int b) {
    return static_cast<std::int32_t>(((static_cast<std::uint32_t>(r) & 0xFFu) << 16) |
                                     ((static_cast<std::uint32_t>(g) & 0xFFu) << 8) |
                                     (static_cast<std::uint32_t>(b) & 0xFFu));
}

// The channels of a colour.
constexpr int ColorRed(std::uint32_t color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr int ColorGreen(std::uint32_t color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int ColorBlue(std::uint32_t color) { return static_cast<int>(color & 0xFF); }
