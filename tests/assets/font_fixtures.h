// Small font data files built in memory for the font tests, and a headless kit with
// the kit's log captured.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/font_data.h"
#include "assets/font_data_write.h"
#include "kit/kit_fixture.h"
#include "kit/kit_text.h"

// A glyph whose pixels follow a fixed pattern, in a pixel format (0 1-bit, 1 4-bit,
// 2 8-bit). Pixel (x, y) has the source value PatternValue.
inline int PatternValue(int pixelFormat, std::uint32_t code, int x, int y) {
    // v falls in 0..16. For code 'A' (65), x 1, y 0: (455 + 3) % 17 = 16, which gives 1 in 1-bit
    // (16 % 3 is 1), 0 in 4-bit (16 % 16) and 80 in 8-bit (592 % 256).
    int v = static_cast<int>((code * 7 + static_cast<std::uint32_t>(x) * 3 + static_cast<std::uint32_t>(y) * 5) % 17);
    if (pixelFormat == 0) return v % 3 == 0 ? 0 : 1;
    if (pixelFormat == 1) return v % 16;
    return (v * 37) % 256;
}

inline FontWriteGlyph PatternGlyph(int pixelFormat, std::uint32_t code, int width, int height, bool packed,
                                   int drawX = 1, int drawY = 2, int advance = -1) {
    FontWriteGlyph g;
    g.code = code;
    g.width = static_cast<std::uint16_t>(width);
    g.height = static_cast<std::uint16_t>(height);
    g.drawX = static_cast<std::int16_t>(drawX);
    g.drawY = static_cast<std::int16_t>(drawY);
    // A negative advance means the default, width + 2. For a 3-wide glyph that is 5.
    g.advance = static_cast<std::int16_t>(advance >= 0 ? advance : width + 2);
    // The row holds one byte more than the pixels need and that byte stays 0, so a reader that
    // steps rows by width instead of pitch reads the wrong pixels.
    g.pitch = FontImageRowBytes(pixelFormat, width) + 1;  // a spare byte per row
    g.image.assign(static_cast<std::size_t>(g.pitch) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = g.image.data() + static_cast<std::size_t>(y) * g.pitch;
        for (int x = 0; x < width; ++x) {
            int v = PatternValue(pixelFormat, code, x, y);
            if (pixelFormat == 0) {
                // 1-bit rows are most significant bit first. For x 9 the pixel is byte 1, mask
                // 0x40.
                if (v) row[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            } else if (pixelFormat == 1) {
                // 4-bit rows put even x in the high nibble and odd x in the low nibble. v is at
                // most 15, so it never spills into the other nibble.
                row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? v : v << 4);
            } else {
                row[x] = static_cast<std::uint8_t>(v);
            }
        }
    }
    g.packed = packed;
    return g;
}

// A font of the given version and pixel format with metrics that fit its glyphs.
inline FontWriteInput SmallFont(int version, int pixelFormat, std::vector<FontWriteGlyph> glyphs) {
    FontWriteInput in;
    in.version = version;
    in.name = u"テスト体";
    in.pixelFormat = pixelFormat;
    in.metrics.size = 12;
    in.metrics.height = 13;
    in.metrics.addHeight = 2;
    in.metrics.maxWidth = 12;
    in.metrics.charSet = 128;
    in.metrics.charCodeFormat = 932;
    in.metrics.ascent = 10;
    in.glyphs = std::move(glyphs);
    return in;
}

inline std::vector<std::uint8_t> FontBytes(const FontWriteInput& in) {
    std::vector<std::uint8_t> bytes;
    WriteFontDataImage(in, &bytes);
    return bytes;
}

inline bool WriteBytes(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    // An empty vector skips fwrite and still counts as written, leaving an empty file.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed in every case, and a failed close also reports failure.
    return std::fclose(f) == 0 && ok;
}

// Builds a font handle straight from bytes (-1 on failure).
inline int FontFromBytes(const std::vector<std::uint8_t>& bytes, int edge = 0,
                         const KitFontCreateParams* params = nullptr) {
    KitFontCreateParams p;
    // The kit's defaults are read first and then wholly replaced by the given params, if any.
    KitGetFontCreateParams(&p);
    if (params != nullptr) p = *params;
    int handle = KitCreateFontHandle();
    if (handle < 0) return -1;
    // A nonzero result from the parser is a failure. The handle is deleted then, so a failed parse
    // leaves no live handle behind.
    if (ParseFontData(&p, handle, bytes.data(), bytes.size(), edge) != 0) {
        KitDeleteFontHandle(handle);
        return -1;
    }
    return handle;
}

inline int LiveFontHandles() {
    int n = 0;
    // Handle 0 is skipped, so only handles 1 to kKitMaxFonts - 1 are counted.
    for (int h = 1; h < kKitMaxFonts; ++h) n += KitIsFontHandle(h);
    return n;
}

inline bool KitLogHas(const std::string& part) {
    for (const std::string& line : KitLogLines()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

class FontTest : public KitTest {
protected:
    void TearDown() override {
        // Fonts are deleted before the base teardown, so a font from one test never reaches the
        // next.
        KitDeleteAllFonts();
        KitTest::TearDown();
    }
};
