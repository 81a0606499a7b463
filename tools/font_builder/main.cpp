// font_builder: renders the program's eleven font data files from TrueType fonts.
//
//   font_builder <output folder> <font file> [<proportional font file>]
//
// Every font holds the printable ASCII characters, the half-width katakana and every
// two-byte character of code page 932 that the TrueType font has, as 4-bit glyphs
// packed where packing saves bytes. Files are written whole (a temporary file renamed).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <iconv.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/font_data_write.h"
#include "assets/font_sizes.h"

namespace {

using FontSpec = DemoFont;
// kFonts binds to kDemoFonts as an array of exactly kFontCount entries, so a table of any other
// length does not compile.
constexpr const DemoFont (&kFonts)[kFontCount] = kDemoFonts;

// The characters every font covers, as Unicode code points in Shift-JIS order.
std::vector<std::uint32_t> CharacterSet() {
    // Codes are gathered in three runs (printable ASCII, half-width katakana, then each
    // convertible two-byte CP932 code), and duplicates are dropped at the end, keeping the first
    // occurrence's order.
    std::vector<std::uint32_t> codes;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
    for (std::uint32_t c = 0xFF61; c <= 0xFF9F; ++c) codes.push_back(c);
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    // If the converter cannot be opened, the set holds only ASCII and half-width katakana.
    if (cd == reinterpret_cast<iconv_t>(-1)) return codes;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Lead bytes run 0x81–0x9F and 0xE0–0xFC; 0xA0–0xDF are skipped because they are the
        // single-byte katakana already added.
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            unsigned char out[8];
            char* src = in;
            std::size_t srcLeft = 2;
            char* dst = reinterpret_cast<char*>(out);
            std::size_t dstLeft = sizeof out;
            // Resetting the converter's state before each pair keeps a failed conversion from
            // carrying over into the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) continue;
            // Only a pair that becomes exactly one UTF-32 unit (4 bytes) is kept.
            if (sizeof out - dstLeft != 4) continue;
            // The bytes are little-endian: 0x42 0x30 0x00 0x00 gives 0x3042.
            std::uint32_t u = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
            if (u >= 0x20 && u != 0xFFFD) codes.push_back(u);
        }
    }
    iconv_close(cd);
    std::vector<std::uint32_t> unique;
    // The table spans the whole Unicode range, so any value at or past 0x110000 is dropped here.
    std::vector<bool> seen(0x110000, false);
    for (std::uint32_t c : codes) {
        if (c < seen.size() && !seen[c]) {
            seen[c] = true;
            unique.push_back(c);
        }
    }
    return unique;
}

// Each byte becomes one UTF-16 unit unchanged, so the name is expected to be ASCII.
std::u16string Utf16(const char* ascii) {
    std::u16string s;
    for (const char* p = ascii; *p != '\0'; ++p) s.push_back(static_cast<char16_t>(*p));
    return s;
}

bool RenderFont(FT_Face face, int font, const std::vector<std::uint32_t>& codes, FontWriteInput* out) {
    const FontSpec& wanted = kFonts[font];
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(wanted.size)) != 0) return false;
    // FreeType metrics are 26.6 fixed point; adding 63 before shifting by 6 rounds up, so 1000
    // (15.625 px) gives 16.
    int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    int height = std::max(ascent + descent, 1);
    // The characters are rendered smaller by the inset on every side and centred in
    // the cell of the font's size: the line box and the advances stay those of the size.
    const int inset = DemoFontInset(font);
    const int glyphSize = wanted.size - 2 * inset;
    if (inset > 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(glyphSize)) != 0) return false;
    // The baseline is measured from the cell's top: the inset plus the smaller size's ascent.
    const int baseline = inset + static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    out->version = 1;
    out->name = Utf16(wanted.name);
    out->pixelFormat = 1;
    out->metrics = {};
    out->metrics.size = static_cast<std::uint16_t>(wanted.size);
    out->metrics.height = static_cast<std::uint16_t>(height);
    out->metrics.addHeight = 0;
    out->metrics.charSet = 128;
    out->metrics.charCodeFormat = 932;
    out->metrics.ascent = static_cast<std::int16_t>(ascent);
    int maxWidth = 1;
    for (std::uint32_t code : codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0) continue;
        // Glyphs the face lacks or cannot load are left out entirely, not written as blanks.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // An empty bitmap such as a space passes whatever its pixel mode.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) continue;
        FontWriteGlyph g;
        g.code = code;
        const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        // The rounded advance is scaled from glyphSize to the cell size with rounding: advance 10,
        // glyphSize 20 and size 24 give (240+10)/20 = 12.
        g.advance = static_cast<std::int16_t>((advance * wanted.size + glyphSize / 2) / glyphSize);
        // Half the added advance shifts the bitmap right, centring it: (12-10)/2 = 1.
        g.drawX = static_cast<std::int16_t>(slot->bitmap_left + (g.advance - advance) / 2);
        // Rows outside the line box are cut, so every glyph fits the cache cell.
        int top = baseline - slot->bitmap_top;
        // If top is -2, 20 rows and height 16 give first 2 and last 18, so 16 rows are kept.
        int first = std::max(0, -top);
        int last = std::min(static_cast<int>(bm.rows), height - top);
        int rows = std::max(0, last - first);
        int width = static_cast<int>(bm.width);
        // A glyph with nothing left to draw becomes zero-sized but keeps its advance.
        if (rows == 0 || width == 0) {
            rows = 0;
            width = 0;
        }
        g.drawY = static_cast<std::int16_t>(top + first);
        g.width = static_cast<std::uint16_t>(width);
        g.height = static_cast<std::uint16_t>(rows);
        g.pitch = FontImageRowBytes(1, width);
        g.image.assign(static_cast<std::size_t>(g.pitch) * rows, 0);
        for (int y = 0; y < rows; ++y) {
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y + first) * bm.pitch;
            std::uint8_t* dst = g.image.data() + static_cast<std::size_t>(y) * g.pitch;
            for (int x = 0; x < width; ++x) {
                // 8-bit coverage is rounded to 4 bits: 255 gives 15, 128 gives 8.
                int level = (src[x] * 15 + 127) / 255;
                // Two pixels share a byte, the even column in the high nibble.
                dst[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? level : level << 4);
            }
        }
        // Only images of 1024 bytes or more are marked for packing.
        g.packed = g.image.size() >= 1024;
        // maxWidth is the larger of any advance and any bitmap width, and at least 1.
        maxWidth = std::max({maxWidth, static_cast<int>(g.advance), width});
        out->glyphs.push_back(std::move(g));
    }
    out->metrics.maxWidth = static_cast<std::uint16_t>(maxWidth);
    if (FT_HAS_KERNING(face)) {
        // Kerning is read only between printable ASCII pairs, 95 by 95 lookups.
        for (std::uint32_t a = 0x20; a <= 0x7E; ++a) {
            for (std::uint32_t b = 0x20; b <= 0x7E; ++b) {
                FT_Vector k;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_DEFAULT,
                                   &k) != 0) {
                    continue;
                }
                // The kerning is rounded to whole pixels and then scaled to the cell size,
                // truncating toward zero.
                int offset = static_cast<int>(((k.x + 32) >> 6) * wanted.size / glyphSize);
                if (offset != 0) out->kerning.push_back(KerningPair{a, b, offset, {}});
            }
        }
    }
    return true;
}

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The data goes to path.tmp first; the rename happens only after both the write and the close
    // succeed, otherwise the temporary file is removed and any file at path is left as it was.
    std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close runs even after a short write, so the handle is always released.
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: font_builder <output folder> <font file> [<proportional font file>]\n");
        // Exit code 2 means a usage error; every other failure returns 1.
        return 2;
    }
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "font_builder: FreeType does not start\n");
        return 1;
    }
    FT_Face faces[2] = {nullptr, nullptr};
    if (FT_New_Face(library, argv[2], 0, &faces[0]) != 0) {
        std::fprintf(stderr, "font_builder: cannot read %s\n", argv[2]);
        return 1;
    }
    // Without a third argument, or when that font cannot be read, proportional fonts use the first
    // face.
    if (argc < 4 || FT_New_Face(library, argv[3], 0, &faces[1]) != 0) faces[1] = faces[0];
    // The character set is built once and shared by every font.
    const std::vector<std::uint32_t> codes = CharacterSet();
    std::clock_t started = std::clock();
    int result = 0;
    for (int font = 0; font < kFontCount; ++font) {
        const FontSpec& wanted = kFonts[font];
        FontWriteInput input;
        if (!RenderFont(faces[wanted.proportional], font, codes, &input)) {
            std::fprintf(stderr, "font_builder: cannot render %s\n", wanted.name);
            result = 1;
            // A failed font sets exit code 1, but the remaining fonts are still built.
            continue;
        }
        std::vector<std::uint8_t> bytes;
        WriteFontDataImage(input, &bytes);
        std::string path = std::string(argv[1]) + "/" + wanted.name + ".dft";
        if (!WriteWhole(path, bytes)) {
            std::fprintf(stderr, "font_builder: cannot write %s\n", path.c_str());
            result = 1;
            continue;
        }
    }
    // std::clock measures processor time, not wall time.
    double seconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    std::printf("font_builder: %zu characters, %.1f s\n", codes.size(), seconds);
    // The second face is freed only when it is a separate face, so a shared face is not freed
    // twice.
    if (faces[1] != faces[0]) FT_Done_Face(faces[1]);
    FT_Done_Face(faces[0]);
    FT_Done_FreeType(library);
    return result;
}
