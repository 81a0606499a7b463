// Writing font data files: used by the font builder and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/font_data.h"

struct FontWriteGlyph {
    std::uint32_t code = 0;
    std::int16_t drawX = 0;
    std::int16_t drawY = 0;
    std::int16_t advance = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint32_t pitch = 0;             // bytes per image row
    std::vector<std::uint8_t> image;     // height rows of pitch bytes
    bool packed = false;                 // store the image as an LZ block
};

struct FontWriteInput {
    int version = 1;                     // 0 or 1 (version 0 stores no kerning pairs)
    std::u16string name;                 // at most 127 units are kept
    FontMetrics metrics = {};            // kerningCount is set from kerning
    int pixelFormat = 0;                 // 0 1-bit, 1 4-bit, 2 8-bit
    std::vector<FontWriteGlyph> glyphs;
    std::vector<KerningPair> kerning;    // sorted by first, then second
};

// Bytes per image row of a width in a pixel format.
std::uint32_t FontImageRowBytes(int pixelFormat, int width);
// Builds a whole font data file in memory.
void WriteFontDataImage(const FontWriteInput& input, std::vector<std::uint8_t>* out);
