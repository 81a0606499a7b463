// Font data files are outside input: any bytes give a font or -1, and every glyph of a
// font that loads can be fetched into the cache and drawn, never a crash.
//
// The edge size follows from the input's length (0, 1, 2 or 5), so the outline stamps
// are reached too. The cache is kept small so that the slot ring wraps. Every other
// input is loaded from a file (in a folder of the process's own), whose glyph images
// are read when first needed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assets/font_data.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_log.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "support/harness_folder.h"

namespace {

// The Shift-JIS bytes of every code point below 0x10000 that has them (0: none).
const std::vector<std::uint16_t>& ReverseTable() {
    static std::vector<std::uint16_t> table;
    if (!table.empty()) return table;
    table.assign(0x10000, 0);
    for (int b = 0x20; b < 0x100; ++b) {
        char text[2] = {static_cast<char>(b), 0};
        std::uint32_t code = 0;
        if (KitDecodeTextChar(932, text, 1, &code) == 1 && code != 0 && code < 0x10000) {
            table[code] = static_cast<std::uint16_t>(b);
        }
        for (int t = 0x40; t < 0x100; ++t) {
            char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
            if (KitDecodeTextChar(932, pair, 2, &code) == 2 && code != 0 && code < 0x10000 && table[code] == 0) {
                table[code] = static_cast<std::uint16_t>(b << 8 | t);
            }
        }
    }
    return table;
}

int surface = -1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HarnessFolder folder("font_data");  // the file's glyph images are read while the font is used
    KitSetLogEnabled(0);
    if (surface < 0) {
        surface = KitMakeScreen(96, 64, 0);
        if (surface < 0) return 0;
    }
    KitSetDrawTarget(surface);
    const std::vector<std::uint16_t>& reverse = ReverseTable();
    const int edges[4] = {0, 1, 2, 5};
    KitFontCreateParams params = {static_cast<int>(size & 4) != 0 ? kKitFontCacheMemory : kKitFontCacheTexture, 8};
    int font = -1;
    if ((size & 8) != 0) {
        WriteHostFile("font.dft", data, size);
        font = LoadFontDataWithParams(&params, u"font.dft", edges[size & 3]);
        if (font < 0) return 0;
    } else {
        font = KitCreateFontHandle();
        if (font < 0) return 0;
        if (ParseFontData(&params, font, data, size, edges[size & 3]) != 0) {
            KitDeleteFontHandle(font);
            return 0;
        }
    }
    const LoadedFontData* loaded = GetLoadedFontData(font);
    std::uint32_t count = loaded->glyphCount < 2048 ? loaded->glyphCount : 2048;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t code = loaded->glyphs[i].code;
        KitGetGlyph(font, code);
        if (code >= 0x10000 || reverse[code] == 0) continue;
        char text[4] = {};
        std::uint16_t bytes = reverse[code];
        if (bytes > 0xFF) {
            text[0] = static_cast<char>(bytes >> 8);
            text[1] = static_cast<char>(bytes & 0xFF);
        } else {
            text[0] = static_cast<char>(bytes);
        }
        KitDrawText(static_cast<int>(i % 7) * 9 - 8, static_cast<int>(i % 5) * 11 - 4, text, MakeColor(200, 40, 40), font);
        KitGetTextWidth(text, 2, font);
    }
    KitDrawText(2, 2, "AV\nab", MakeColor(0, 0, 0), font);
    KitDeleteFontHandle(font);
    return 0;
}
