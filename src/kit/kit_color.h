// Kit colours: one 32-bit value 0x00RRGGBB made from red, green and blue (0..255 each).
#pragma once

#include <cstdint>

constexpr std::uint32_t MakeColor(int red, int green, int blue) {
    return (static_cast<std::uint32_t>(red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(green & 0xFF) << 8) |
           static_cast<std::uint32_t>(blue & 0xFF);
}

constexpr int ColorRed(std::uint32_t color) { return static_cast<int>((color >> 16) & 0xFF); }
constexpr int ColorGreen(std::uint32_t color) { return static_cast<int>((color >> 8) & 0xFF); }
constexpr int ColorBlue(std::uint32_t color) { return static_cast<int>(color & 0xFF); }
