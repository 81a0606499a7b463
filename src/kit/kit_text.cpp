// Font handles, glyph caches and text drawing into the drawing target.
#include "kit/kit_text.h"

#include <iconv.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_log.h"
#include "kit/kit_surface.h"

namespace {

// Codes below this, with selector 0, are looked up through the direct index; the missing-glyph
// bitset holds one bit for each of these codes.
constexpr int kDirectIndexSize = 0x10000;
// Sets the default slot count when none is asked for: this many bytes divided by one cell's bytes.
// For example, an 18-pixel cell gives 4194304 / 324 = 12945 slots, which is then clamped to
// kMinSlots..kKitGlyphSlotsMax.
constexpr std::size_t kCacheBudgetBytes = 4u << 20;
constexpr int kMinSlots = 8;
// Up to this many missing codes of 65536 and above are remembered for logging; once the list is
// full, further new wide codes are not logged at all.
constexpr int kWideMissingMax = 16;

// Per-font state. It holds the metrics and glyph source given at setup, the glyph cache (one
// square cell per slot on a cells-wide surface, plus an outline surface for edge fonts), and the
// two lookups from code to slot. hasCache stays 0 until KitSetupFontCache succeeds, and most calls
// return -1 without it.
struct KitFontRecord {
    KitFontMetrics metrics;
    int fontType;
    int bitsPerPixel;
    int edgeSize;
    const std::uint8_t* edgeStamp;
    const KerningPair* kerning;
    std::uint32_t kerningCount;
    KitGlyphSourceFn source;
    KitGlyphReleaseFn release;
    void* sourceData;

    int hasCache;
    int cacheKind;
    int slotCount;
    int cellSize;
    int columns;
    // Equals columns * cellSize, because every slot's cell sits on one shared surface.
    int surfaceStride;        // bytes per row of the cache surface
    // The cache level that means full coverage: 1 or 16 for the memory kind, 64 or 255 for the
    // texture kind, chosen by FullLevel.
    int fullLevel;
    // Filled as min(255, level * 255 / fullLevel), so any level at or above fullLevel blends as
    // opaque.
    std::uint8_t alpha[256];  // level -> 0..255 coverage
    std::uint8_t* cells;      // the cache surface
    std::uint8_t* edgeCells;  // the outline surface (edge fonts only)
    KitGlyphCacheSlot* slots;
    std::int16_t* directIndex;  // 65536 slots, -1 = absent
    // Holds, in registration order, the slots whose code is 65536 or above or whose selector is
    // not 0. When the list is full, the oldest entry is dropped and unlisted.
    int overflow[kKitOverflowListMax];
    int overflowCount;
    // The next slot KitTakeGlyphSlot hands out; it goes round all slots in turn.
    int ring;

    // Added after every glyph's advance, including the last one on a line.
    int spacing;
    // -1 means the line advance is derived as height - addHeight; see LineAdvance.
    int lineSpacing;
    std::uint64_t missingLogged[kDirectIndexSize / 64];
    std::uint32_t wideMissing[kWideMissingMax];
    int wideMissingCount;
};

// Slot 0 is never filled, so handle 0 is never valid.
KitFontRecord* fonts[kKitMaxFonts];
// The defaults are a texture cache and slotCount 0, which sizes the slot count from the cache
// budget.
KitFontCreateParams createParams = {kKitFontCacheTexture, 0};

// Level tables: [cache kind][source value].
std::uint8_t levels4[2][16];
std::uint8_t levels8[2][256];
bool levelsReady = false;

// Maps a source pixel value to a cache level for each cache kind, so that the source's full value
// lands on FullLevel. For the memory kind, 4-bit n becomes 0 or n + 1 (15 gives 16) and 8-bit v
// becomes 16v/255. For the texture kind, 4-bit n becomes 64n/15 (7 gives 29, which alpha maps to
// 29 * 255 / 64 = 115) and 8-bit values are kept.
void BuildLevelTables() {
    if (levelsReady) return;
    for (int n = 0; n < 16; ++n) {
        levels4[kKitFontCacheMemory][n] = static_cast<std::uint8_t>(n == 0 ? 0 : n + 1);
        levels4[kKitFontCacheTexture][n] = static_cast<std::uint8_t>(64 * n / 15);
    }
    for (int v = 0; v < 256; ++v) {
        levels8[kKitFontCacheMemory][v] = static_cast<std::uint8_t>(16 * v / 255);
        levels8[kKitFontCacheTexture][v] = static_cast<std::uint8_t>(v);
    }
    levelsReady = true;
}

// Returns null for handle 0, for out-of-range handles and for free handles.
KitFontRecord* FontOf(int font) {
    if (font <= 0 || font >= kKitMaxFonts) return nullptr;
    return fonts[font];
}

// Frees only the cache: the glyph source and its release function stay with the record.
void FreeCache(KitFontRecord* f) {
    std::free(f->cells);
    std::free(f->edgeCells);
    std::free(f->slots);
    std::free(f->directIndex);
    f->cells = nullptr;
    f->edgeCells = nullptr;
    f->slots = nullptr;
    f->directIndex = nullptr;
    f->hasCache = 0;
}

int FullLevel(int cacheKind, int bitsPerPixel) {
    if (cacheKind == kKitFontCacheMemory) return bitsPerPixel == 0 ? 1 : 16;
    return bitsPerPixel == 4 ? 64 : 255;
}

// Row bytes of an image row in a bits-per-pixel value (0 = 1 bit).
std::int64_t RowBytes(int bitsPerPixel, int width) {
    // Packed formats: 1-bit rows hold 8 pixels per byte and 4-bit rows hold 2, so a width of 10
    // needs 2 or 5 bytes.
    if (bitsPerPixel == 0) return (static_cast<std::int64_t>(width) + 7) / 8;
    if (bitsPerPixel == 4) return (static_cast<std::int64_t>(width) + 1) / 2;
    return width;
}

// Run lengths of the fixed edge stamps for edges 1 to 4, top row first.
const int kStampRuns1[] = {1, 3, 1};
const int kStampRuns2[] = {3, 5, 5, 5, 3};
const int kStampRuns3[] = {1, 5, 5, 7, 5, 5, 1};
const int kStampRuns4[] = {5, 7, 9, 9, 9, 9, 9, 7, 5};

// Tells whether stamp cell (sx, sy) belongs to the outline of an edge of e, where the stamp is
// side = 2e + 1 pixels square. For e up to 4, each row is a run centred at (side - run) / 2; for
// example, e = 2, row 0, run 3 starts at 1 and covers sx 1 to 3. Larger edges read the caller's
// side * side stamp, in which any non-zero byte covers.
bool StampCovers(const KitFontRecord* f, int e, int sx, int sy) {
    int side = 2 * e + 1;
    if (e <= 4) {
        const int* runs = e == 1 ? kStampRuns1 : e == 2 ? kStampRuns2 : e == 3 ? kStampRuns3 : kStampRuns4;
        int run = runs[sy];
        int start = (side - run) / 2;
        return sx >= start && sx < start + run;
    }
    return f->edgeStamp != nullptr && f->edgeStamp[sy * side + sx] != 0;
}

// Makes a slot unfindable. The direct entry is cleared only while it still names this slot, since
// a later glyph with the same code may have taken it over. An overflow entry is removed by
// shifting the rest down.
void Unregister(KitFontRecord* f, int slot) {
    KitGlyphCacheSlot* s = &f->slots[slot];
    // Slots already unlisted by Register's takeover or eviction return here, so they cannot clear
    // another slot's entry.
    if (!s->listed) return;
    if (s->indexEntry >= 0) {
        if (f->directIndex[s->indexEntry] == slot) f->directIndex[s->indexEntry] = -1;
    } else {
        for (int i = 0; i < f->overflowCount; ++i) {
            if (f->overflow[i] == slot) {
                std::memmove(&f->overflow[i], &f->overflow[i + 1],
                             sizeof(int) * static_cast<std::size_t>(f->overflowCount - i - 1));
                --f->overflowCount;
                break;
            }
        }
    }
    s->listed = 0;
    s->indexEntry = -1;
}

// Makes a slot findable under its code and selector. A slot that held the same direct code before
// is marked unlisted, so that its later Unregister leaves the new entry alone.
void Register(KitFontRecord* f, int slot) {
    KitGlyphCacheSlot* s = &f->slots[slot];
    if (s->code < static_cast<std::uint32_t>(kDirectIndexSize) && s->selector == 0) {
        int previous = f->directIndex[s->code];
        if (previous >= 0 && previous != slot) {
            f->slots[previous].listed = 0;
            f->slots[previous].indexEntry = -1;
        }
        f->directIndex[s->code] = static_cast<std::int16_t>(slot);
        s->indexEntry = static_cast<std::int32_t>(s->code);
    } else {
        // With the overflow list full, the oldest entry is unlisted and dropped to make room.
        if (f->overflowCount >= kKitOverflowListMax) {
            f->slots[f->overflow[0]].listed = 0;
            std::memmove(&f->overflow[0], &f->overflow[1],
                         sizeof(int) * static_cast<std::size_t>(f->overflowCount - 1));
            --f->overflowCount;
        }
        f->overflow[f->overflowCount++] = slot;
        s->indexEntry = -1;
    }
    s->listed = 1;
}

// Saturates instead of wrapping: a drawX of 40000 is stored as 32767.
std::int16_t Clamp16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

// --- Shift-JIS decoding -------------------------------------------------------------

std::uint16_t sjisSingle[256];
// Has one row per lead byte (31 from 0x81 to 0x9F and 29 from 0xE0 to 0xFC) and is indexed
// directly by the trail byte. Entries never filled stay 0.
std::uint16_t sjisDouble[60][256];
bool sjisReady = false;

// Gives the row in sjisDouble for a Shift-JIS lead byte, or -1 for a single-byte character: 0x82
// gives 1, 0xE0 gives 31 and 0xFC gives 59.
int LeadIndex(unsigned char c) {
    if (c >= 0x81 && c <= 0x9F) return c - 0x81;
    if (c >= 0xE0 && c <= 0xFC) return c - 0xE0 + 31;
    return -1;
}

// The trail range excludes 0x7F.
bool TrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Converts one character through iconv. It returns 0 when conversion fails or when the output is
// not exactly one UTF-32LE code point; otherwise it assembles the four little-endian bytes into
// the code point.
std::uint32_t ConvertOne(iconv_t cd, const unsigned char* bytes, std::size_t length) {
    char in[2] = {static_cast<char>(bytes[0]), static_cast<char>(length > 1 ? bytes[1] : 0)};
    unsigned char out[8] = {};
    char* src = in;
    std::size_t srcLeft = length;
    char* dst = reinterpret_cast<char*>(out);
    std::size_t dstLeft = sizeof out;
    // Resets the conversion state, so a previous call cannot affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return 0;
    if (sizeof out - dstLeft != 4) return 0;
    return static_cast<std::uint32_t>(out[0]) | (static_cast<std::uint32_t>(out[1]) << 8) |
           (static_cast<std::uint32_t>(out[2]) << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
}

// Builds the decode tables once. The ready flag is set first, so a missing converter is not
// retried on every call. Single bytes map ASCII to itself and 0xA1 to 0xDF to U+FF61 to U+FF9F;
// the other single bytes stay 0.
void BuildSjisTables() {
    if (sjisReady) return;
    sjisReady = true;
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    for (int b = 0; b < 256; ++b) {
        if (b < 0x80) {
            sjisSingle[b] = static_cast<std::uint16_t>(b);
        } else if (b >= 0xA1 && b <= 0xDF) {
            sjisSingle[b] = static_cast<std::uint16_t>(0xFF61 + (b - 0xA1));
        }
    }
    // Without the converter, every double-byte character decodes to 0 and is skipped as missing,
    // while single bytes still decode.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        KitLog("Text: no CP932 conversion on this system");
        return;
    }
    for (int lead = 0; lead < 256; ++lead) {
        int li = LeadIndex(static_cast<unsigned char>(lead));
        if (li < 0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!TrailByte(static_cast<unsigned char>(trail))) continue;
            unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            std::uint32_t u = ConvertOne(cd, pair, 2);
            // The table holds 16-bit values, so code points above U+FFFF are stored as 0.
            sjisDouble[li][trail] = u < 0x10000 ? static_cast<std::uint16_t>(u) : 0;
        }
    }
    iconv_close(cd);
}

// --- Layout and drawing --------------------------------------------------------------

struct DrawContext {
    // The colour is split into two words with 8-bit channels in 16-bit lanes (0x00RR00BB and
    // 0x00AA00GG), so a single multiply weights two channels.
    KitSurfaceView view;
    std::uint32_t rb;   // source colour, red and blue lanes
    std::uint32_t ag;   // alpha (255) and green lanes
};

// Divides both 16-bit lanes by 255 with rounding. For example, 255 * 255 = 65025 gives 255. Inputs
// stay at or below 65025, so the + 128 and the carry never reach the next lane.
inline std::uint32_t Div255Lanes(std::uint32_t v) {
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over blend with coverage a, using premultiplied pixels. Because the source alpha lane is
// 255, the result's alpha is (255a + dstA * (255 - a)) / 255, and a coverage of 0 leaves the pixel
// as it was.
inline void BlendPixel(std::uint32_t* pixel, std::uint32_t a, std::uint32_t srcRb, std::uint32_t srcAg) {
    if (a == 0) return;
    std::uint32_t na = 255 - a;
    std::uint32_t d = *pixel;
    std::uint32_t rb = Div255Lanes(srcRb * a + (d & 0x00FF00FFu) * na);
    std::uint32_t ag = Div255Lanes(srcAg * a + ((d >> 8) & 0x00FF00FFu) * na);
    *pixel = (ag << 8) | rb;
}

#ifdef __SSE2__
// Four pixels at once in 16-bit lanes: (colour x a + pixel x (255 - a)) / 255, rounded.
inline void BlendFour(std::uint32_t* pixels, std::uint32_t a0, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3,
                      __m128i color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    __m128i alo = _mm_set_epi16(static_cast<short>(a1), static_cast<short>(a1), static_cast<short>(a1),
                                static_cast<short>(a1), static_cast<short>(a0), static_cast<short>(a0),
                                static_cast<short>(a0), static_cast<short>(a0));
    __m128i ahi = _mm_set_epi16(static_cast<short>(a3), static_cast<short>(a3), static_cast<short>(a3),
                                static_cast<short>(a3), static_cast<short>(a2), static_cast<short>(a2),
                                static_cast<short>(a2), static_cast<short>(a2));
    __m128i dlo = _mm_unpacklo_epi8(d, zero);
    __m128i dhi = _mm_unpackhi_epi8(d, zero);
    __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(color, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(ff, alo))), half);
    __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(color, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(ff, ahi))), half);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(lo, hi));
}
#endif

// Clips the glyph box (width and height capped to the cell) to the view, then blends each covered
// pixel's coverage level from the main cache surface, read through the alpha table, onto the
// target in the drawing colour. Only the part inside the view is read or written.
void BlendGlyph(const KitFontRecord* f, const KitGlyphCacheSlot* s, std::int64_t gx, std::int64_t gy,
                DrawContext* ctx) {
    int w = std::min<int>(s->width, f->cellSize);
    int h = std::min<int>(s->height, f->cellSize);
    std::int64_t x0 = std::max<std::int64_t>(gx, 0);
    std::int64_t y0 = std::max<std::int64_t>(gy, 0);
    std::int64_t x1 = std::min<std::int64_t>(gx + w, ctx->view.width);
    std::int64_t y1 = std::min<std::int64_t>(gy + h, ctx->view.height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint8_t* cell = f->cells + static_cast<std::size_t>(s->cellY) * f->cellSize * f->surfaceStride +
                               static_cast<std::size_t>(s->cellX) * f->cellSize;
    const std::uint32_t srcRb = ctx->rb;
    const std::uint32_t srcAg = ctx->ag;
    const int count = static_cast<int>(x1 - x0);
    const std::uint32_t full = srcAg << 8 | srcRb;
#ifdef __SSE2__
    // Broadcasting the pixel and unpacking it gives two copies of its four channels in eight
    // 16-bit lanes, matching the alo/ahi layout in BlendFour.
    const __m128i srcColor = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(full)), _mm_setzero_si128());
#endif
    // Four cells at the level that means full coverage (none when no level does).
    const std::uint32_t fullFour = f->alpha[f->fullLevel] == 255 ? 0x01010101u * static_cast<std::uint32_t>(f->fullLevel) : 0;
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* src = cell + static_cast<std::size_t>(y - gy) * f->surfaceStride +
                                  static_cast<std::size_t>(x0 - gx);
        std::uint32_t* dst = ctx->view.pixels + static_cast<std::size_t>(y) * ctx->view.stride +
                             static_cast<std::size_t>(x0);
        int i = 0;
        // Four pixels at a time: uncovered runs are skipped, fully covered runs filled.
        for (; i + 4 <= count; i += 4) {
            std::uint32_t four;
            // memcpy reads four levels at once without needing the source to be aligned.
            std::memcpy(&four, src + i, 4);
            if (four == 0) continue;
            if (four == fullFour) {
                // The source alpha is 255, so a fully covered pixel becomes exactly the colour,
                // with no blending needed.
                dst[i] = dst[i + 1] = dst[i + 2] = dst[i + 3] = full;
                continue;
            }
#ifdef __SSE2__
            BlendFour(&dst[i], f->alpha[src[i]], f->alpha[src[i + 1]], f->alpha[src[i + 2]], f->alpha[src[i + 3]],
                      srcColor);
#else
            for (int k = i; k < i + 4; ++k) BlendPixel(&dst[k], f->alpha[src[k]], srcRb, srcAg);
#endif
        }
        // Blends the 0 to 3 pixels left over at the end of the row one at a time.
        for (; i < count; ++i) BlendPixel(&dst[i], f->alpha[src[i]], srcRb, srcAg);
    }
}

// Logs each missing code once per font. Codes below 65536 use the bitset, and wider codes use the
// short list.
void LogMissing(KitFontRecord* f, int font, std::uint32_t code) {
    if (code < static_cast<std::uint32_t>(kDirectIndexSize)) {
        std::uint64_t bit = 1ull << (code & 63);
        if (f->missingLogged[code >> 6] & bit) return;
        f->missingLogged[code >> 6] |= bit;
    } else {
        for (int i = 0; i < f->wideMissingCount; ++i) {
            if (f->wideMissing[i] == code) return;
        }
        if (f->wideMissingCount >= kWideMissingMax) return;
        f->wideMissing[f->wideMissingCount++] = code;
    }
    // %04X pads to four digits; codes of 65536 and above print with more digits.
    KitLog("Text: font %d has no glyph for U+%04X", font, static_cast<unsigned>(code));
}

// With height 20 and addHeight 4, lines advance by 16. The height is the adjusted height stored at
// setup, so it includes the edge and the rounding.
int LineAdvance(const KitFontRecord* f) {
    if (f->lineSpacing >= 0) return f->lineSpacing;
    return f->metrics.height - f->metrics.addHeight;
}

// Lays out length bytes of text from (x, y); draws when ctx is given. Returns the width
// of the widest line.
std::int64_t RunText(int font, const char* text, std::size_t length, std::int64_t x, std::int64_t y,
                     DrawContext* ctx) {
    KitFontRecord* f = fonts[font];
    int codePage = f->metrics.charCodeFormat;
    std::int64_t penX = x;
    // Lines start half of addHeight above y.
    std::int64_t top = y - f->metrics.addHeight / 2;
    std::int64_t widest = 0;
    const KerningPair* prevKerning = nullptr;
    std::uint32_t prevRun = 0;
    std::size_t i = 0;
    while (i < length) {
        std::uint32_t code = 0;
        int taken = KitDecodeTextChar(codePage, text + i, length - i, &code);
        if (taken == 0) break;
        i += static_cast<std::size_t>(taken);
        if (code == '\n') {
            widest = std::max(widest, penX - x);
            penX = x;
            top += LineAdvance(f);
            // Kerning never carries across a line break or a missing glyph.
            prevKerning = nullptr;
            prevRun = 0;
            continue;
        }
        // Code 0 (an undecodable byte) is treated as missing without asking the glyph source.
        int slot = code != 0 ? KitGetGlyph(font, code) : -1;
        if (slot < 0) {
            LogMissing(f, font, code);
            prevKerning = nullptr;
            prevRun = 0;
            continue;
        }
        const KitGlyphCacheSlot* s = &f->slots[slot];
        // The previous glyph's pairs were located at blit time; the first pair whose second code
        // matches this glyph shifts the pen before drawing.
        for (std::uint32_t k = 0; k < prevRun; ++k) {
            if (prevKerning[k].second == code) {
                penX += prevKerning[k].offset;
                break;
            }
        }
        // Size-only glyphs have no box and only advance the pen.
        if (ctx != nullptr && s->width > 0 && s->height > 0) {
            BlendGlyph(f, s, penX + s->x, top + s->y, ctx);
        }
        penX += s->advance + f->spacing;
        prevKerning = s->kerning;
        prevRun = s->kerningRun;
    }
    // The width includes the spacing after the last glyph. It is never below 0, because widest
    // starts at 0.
    widest = std::max(widest, penX - x);
    return widest;
}

// Clamps the width into an int, so a very wide run returns INT_MAX.
int WidthResult(std::int64_t w) { return static_cast<int>(std::clamp<std::int64_t>(w, 0, INT_MAX)); }

// Called by KitDrawText before the null drawing mode check, so it sees text that is never drawn.
KitTextWatcher textWatcher = nullptr;

}  // namespace

void KitGetFontCreateParams(KitFontCreateParams* out) {
    if (out != nullptr) *out = createParams;
}

// A cache kind other than memory becomes texture. slotCount is clamped to 0..kKitGlyphSlotsMax,
// where 0 sizes the cache from the budget.
void KitSetFontCreateParams(const KitFontCreateParams* params) {
    if (params == nullptr) return;
    createParams = *params;
    if (createParams.cacheKind != kKitFontCacheMemory) createParams.cacheKind = kKitFontCacheTexture;
    createParams.slotCount = std::clamp(createParams.slotCount, 0, kKitGlyphSlotsMax);
}

// Takes the lowest free handle from 1. calloc leaves hasCache and the source at zero, so the font
// can neither draw nor measure until KitSetupFontCache succeeds.
int KitCreateFontHandle() {
    for (int h = 1; h < kKitMaxFonts; ++h) {
        if (fonts[h] != nullptr) continue;
        KitFontRecord* f = static_cast<KitFontRecord*>(std::calloc(1, sizeof(KitFontRecord)));
        if (f == nullptr) {
            KitLog("Text: no memory for a font");
            return -1;
        }
        f->lineSpacing = -1;
        f->metrics.charCodeFormat = 0xFFFF;
        fonts[h] = f;
        return h;
    }
    KitLog("Text: no free font handle");
    return -1;
}

// Frees the cache, then calls the release function on the source data whenever one is set. The
// handle becomes free for reuse.
int KitDeleteFontHandle(int font) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr) return -1;
    FreeCache(f);
    if (f->release != nullptr) f->release(f->sourceData);
    std::free(f);
    fonts[font] = nullptr;
    return 0;
}

void KitDeleteAllFonts() {
    // Free handles only return -1 here.
    for (int h = 1; h < kKitMaxFonts; ++h) KitDeleteFontHandle(h);
}

int KitIsFontHandle(int font) { return FontOf(font) != nullptr ? 1 : 0; }

// Validates the metrics and edge first; on failure it returns -1 and leaves the font as it was.
// The cell grows by the edge on both sides, the height is rounded up to even and the width up to a
// multiple of 8, and the cell is the larger of the two. For example, height 15, maxWidth 13 and
// edge 1 become 18 and 16, giving a cell of 18.
int KitSetupFontCache(int font, const KitFontSetup* setup, const KitFontCreateParams* params) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || setup == nullptr) return -1;
    const KitFontMetrics& m = setup->metrics;
    int edge = std::max(setup->edgeSize, 0);
    if (m.height < 1 || m.height > kKitFontCellMax || m.maxWidth < 1 || m.maxWidth > kKitFontCellMax ||
        m.addHeight < 0 || m.addHeight > m.height || edge > kKitFontEdgeMax ||
        (setup->bitsPerPixel != 0 && setup->bitsPerPixel != 4 && setup->bitsPerPixel != 8) ||
        (edge > 4 && setup->edgeStamp == nullptr)) {
        return -1;
    }
    KitFontCreateParams p = createParams;
    if (params != nullptr) p = *params;
    BuildLevelTables();
    BuildSjisTables();

    KitFontMetrics adjusted = m;
    adjusted.maxWidth += 2 * edge;
    adjusted.height += 2 * edge;
    adjusted.height = (adjusted.height + 1) & ~1;
    adjusted.maxWidth = (adjusted.maxWidth + 7) & ~7;
    adjusted.maxWidth = std::max(adjusted.maxWidth, adjusted.height);
    int cell = adjusted.maxWidth;
    if (cell > kKitFontCellMax + 2 * kKitFontEdgeMax + 8) return -1;

    int slots = p.slotCount;
    if (slots <= 0) {
        // A slotCount of 0 or less means the count is fitted to kCacheBudgetBytes.
        std::size_t fit = kCacheBudgetBytes / (static_cast<std::size_t>(cell) * cell);
        slots = static_cast<int>(std::clamp<std::size_t>(fit, kMinSlots, kKitGlyphSlotsMax));
    }
    slots = std::clamp(slots, 1, kKitGlyphSlotsMax);
    // Cells are laid out 32 to a row: 100 slots make 32 columns and 4 rows, and the stride is 32 *
    // cell bytes.
    int columns = std::min(slots, 32);
    int rows = (slots + columns - 1) / columns;
    std::size_t stride = static_cast<std::size_t>(columns) * cell;
    std::size_t surface = stride * static_cast<std::size_t>(rows) * cell;

    // The old cache goes only after validation. If allocation then fails, the font is left with no
    // cache and no glyph source.
    FreeCache(f);
    // A font set up again lets go of the glyph source it had.
    if (f->release != nullptr && f->sourceData != nullptr && f->sourceData != setup->sourceData) {
        f->release(f->sourceData);
    }
    f->release = nullptr;
    f->sourceData = nullptr;
    f->source = nullptr;
    f->cells = static_cast<std::uint8_t*>(std::calloc(surface, 1));
    f->edgeCells = edge > 0 ? static_cast<std::uint8_t*>(std::calloc(surface, 1)) : nullptr;
    f->slots = static_cast<KitGlyphCacheSlot*>(std::calloc(static_cast<std::size_t>(slots), sizeof(KitGlyphCacheSlot)));
    f->directIndex = static_cast<std::int16_t*>(std::malloc(sizeof(std::int16_t) * kDirectIndexSize));
    if (f->cells == nullptr || f->slots == nullptr || f->directIndex == nullptr ||
        (edge > 0 && f->edgeCells == nullptr)) {
        FreeCache(f);
        return -1;
    }
    // -1 marks a code with no slot.
    std::fill(f->directIndex, f->directIndex + kDirectIndexSize, static_cast<std::int16_t>(-1));
    // Slot s sits in column s % columns and row s / columns. BlendGlyph and KitGetGlyphCell rely
    // on this position.
    for (int s = 0; s < slots; ++s) {
        f->slots[s].cellX = s % columns;
        f->slots[s].cellY = s / columns;
        f->slots[s].indexEntry = -1;
    }
    f->metrics = adjusted;
    f->fontType = setup->fontType;
    f->bitsPerPixel = setup->bitsPerPixel;
    f->edgeSize = edge;
    f->edgeStamp = setup->edgeStamp;
    // Kerning is kept only with a non-zero count. The blit uses only the first contiguous run of
    // pairs for a code, so pairs with the same first code must be adjacent.
    f->kerning = setup->kerningCount > 0 ? setup->kerning : nullptr;
    f->kerningCount = f->kerning != nullptr ? setup->kerningCount : 0;
    f->source = setup->source;
    f->release = setup->release;
    f->sourceData = setup->sourceData;
    f->cacheKind = p.cacheKind == kKitFontCacheMemory ? kKitFontCacheMemory : kKitFontCacheTexture;
    f->slotCount = slots;
    f->cellSize = cell;
    f->columns = columns;
    f->surfaceStride = static_cast<int>(stride);
    f->fullLevel = FullLevel(f->cacheKind, f->bitsPerPixel);
    // With fullLevel 16, level 8 gives 127 and level 16 gives 255; levels above fullLevel also
    // give 255.
    for (int l = 0; l < 256; ++l) {
        f->alpha[l] = static_cast<std::uint8_t>(std::min(255, l * 255 / f->fullLevel));
    }
    // A fresh cache starts with empty lookups and hands out slot 0 first.
    f->overflowCount = 0;
    f->ring = 0;
    f->hasCache = 1;
    return 0;
}

// Hands out slots in turn (with 3 slots: 0, 1, 2, 0, ...) whatever they hold; the following blit
// replaces the old glyph.
int KitTakeGlyphSlot(int font) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache) return -1;
    int slot = f->ring;
    f->ring = f->ring + 1 >= f->slotCount ? 0 : f->ring + 1;
    return slot;
}

// Stores one glyph in a slot: its code, selector, kerning run, offsets, advance and coverage
// levels, then lists the slot for lookup. bitsPerPixel 0 means 1 bit per pixel. With sizeOnly,
// only the offsets and advance are kept.
int KitBlitGlyphToFontCache(int font, int slot, std::uint32_t code, std::uint32_t selector, int sizeOnly,
                            int bitsPerPixel, const std::uint8_t* image, int width, int height, int pitch,
                            int drawX, int drawY, int advance, int /*updateOption*/) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache || slot < 0 || slot >= f->slotCount) return -1;
    KitGlyphCacheSlot* s = &f->slots[slot];
    // The slot's old glyph is unlisted before any check, so a blit that fails below still leaves
    // the slot empty of lookups.
    Unregister(f, slot);
    if (bitsPerPixel != 0 && bitsPerPixel != 4 && bitsPerPixel != 8) return -1;
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The pitch must cover a whole packed row; see RowBytes.
    if (!sizeOnly && width > 0 && height > 0 && (image == nullptr || pitch < RowBytes(bitsPerPixel, width))) {
        return -1;
    }

    s->code = code;
    s->selector = selector;
    s->kerning = nullptr;
    s->kerningRun = 0;
    // Keeps only the first run of kerning pairs whose first code is this glyph's code; RunText
    // searches that run.
    for (std::uint32_t k = 0; k < f->kerningCount; ++k) {
        if (f->kerning[k].first != code) continue;
        std::uint32_t run = 1;
        while (k + run < f->kerningCount && f->kerning[k + run].first == code) ++run;
        s->kerning = &f->kerning[k];
        s->kerningRun = run;
        break;
    }

    int e = f->edgeSize;
    int cell = f->cellSize;
    s->x = Clamp16(drawX);
    s->y = Clamp16(drawY);
    s->advance = Clamp16(advance);
    if (sizeOnly) {
        s->width = 0;
        s->height = 0;
        Register(f, slot);
        return 0;
    }
    // A glyph larger than the cell is cut to it.
    int w = std::min(width, cell - 2 * e);
    int h = std::min(height, cell - 2 * e);
    w = std::max(w, 0);
    h = std::max(h, 0);
    s->width = static_cast<std::uint16_t>(w);
    s->height = static_cast<std::uint16_t>(h);

    std::size_t cellOffset = static_cast<std::size_t>(s->cellY) * cell * f->surfaceStride +
                             static_cast<std::size_t>(s->cellX) * cell;
    std::uint8_t* dst = f->cells + cellOffset;
    std::uint8_t* edgeDst = f->edgeCells != nullptr ? f->edgeCells + cellOffset : nullptr;
    // The whole cell is cleared on both surfaces, because a reused slot still holds the previous
    // glyph's pixels.
    for (int y = 0; y < cell; ++y) {
        std::memset(dst + static_cast<std::size_t>(y) * f->surfaceStride, 0, static_cast<std::size_t>(cell));
        if (edgeDst != nullptr) {
            std::memset(edgeDst + static_cast<std::size_t>(y) * f->surfaceStride, 0, static_cast<std::size_t>(cell));
        }
    }

    int kind = f->cacheKind;
    // A set 1-bit pixel becomes the full level of the kind: 1 for memory, 255 for texture.
    std::uint8_t bitLevel = static_cast<std::uint8_t>(kind == kKitFontCacheMemory ? 1 : 255);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = image + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
        // The glyph sits e pixels in from the cell corner, leaving room for the outline.
        std::uint8_t* out = dst + static_cast<std::size_t>(y + e) * f->surfaceStride + e;
        for (int x = 0; x < w; ++x) {
            std::uint8_t level;
            if (bitsPerPixel == 0) {
                // Bits are read from the most significant bit first, so 0x80 is the leftmost pixel
                // of its byte.
                level = (row[x >> 3] & (0x80 >> (x & 7))) ? bitLevel : 0;
            } else if (bitsPerPixel == 4) {
                std::uint8_t b = row[x >> 1];
                // The high nibble is the left pixel of its byte.
                level = levels4[kind][(x & 1) ? (b & 0x0F) : (b >> 4)];
            } else {
                level = levels8[kind][row[x]];
            }
            out[x] = level;
        }
    }

    // Stamps the outline shape around every covered glyph pixel onto the outline surface. Stamp
    // origin (x, y) lies e pixels up and left of glyph pixel (x + e, y + e), so the stamp is
    // centred on that pixel. For 1-bit glyphs, outline is set only where the glyph itself is
    // empty; for grey glyphs, each outline pixel keeps the highest level stamped on it.
    if (e > 0) {
        int side = 2 * e + 1;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* glyphRow = dst + static_cast<std::size_t>(y + e) * f->surfaceStride + e;
            for (int x = 0; x < w; ++x) {
                std::uint8_t level = glyphRow[x];
                if (level == 0) continue;
                for (int sy = 0; sy < side; ++sy) {
                    std::uint8_t* edgeRow = edgeDst + static_cast<std::size_t>(y + sy) * f->surfaceStride;
                    for (int sx = 0; sx < side; ++sx) {
                        if (!StampCovers(f, e, sx, sy)) continue;
                        std::uint8_t* o = &edgeRow[x + sx];
                        if (bitsPerPixel == 0) {
                            const std::uint8_t* g = dst + static_cast<std::size_t>(y + sy) * f->surfaceStride + x + sx;
                            if (*g == 0) *o = bitLevel;
                        } else if (level > *o) {
                            *o = level;
                        }
                    }
                }
            }
        }
        // The outline adds e on each side: an advance of 10 with e = 2 becomes 14, and the box
        // grows by 4.
        s->advance = Clamp16(static_cast<std::int64_t>(s->advance) + 2 * e);
        s->width = static_cast<std::uint16_t>(w + 2 * e);
        s->height = static_cast<std::uint16_t>(h + 2 * e);
    }
    Register(f, slot);
    return 0;
}

int KitGetFontSource(int font, KitGlyphSourceFn* fn, void** data) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr) return -1;
    if (fn != nullptr) *fn = f->source;
    if (data != nullptr) *data = f->sourceData;
    return 0;
}

// The direct index answers in one read for selector-0 codes below 65536; other lookups search the
// overflow list from the oldest entry.
int KitFindCachedGlyph(int font, std::uint32_t code, std::uint32_t selector) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache) return -1;
    if (code < static_cast<std::uint32_t>(kDirectIndexSize) && selector == 0) return f->directIndex[code];
    for (int i = 0; i < f->overflowCount; ++i) {
        const KitGlyphCacheSlot* s = &f->slots[f->overflow[i]];
        if (s->code == code && s->selector == selector) return f->overflow[i];
    }
    return -1;
}

// On a cache miss it asks the font's source for this one code with selector 0. The returned slot
// counts only if it is in range, listed and holds the code, so a source that fails or fills
// another slot gives -1.
int KitGetGlyph(int font, std::uint32_t code) {
    int slot = KitFindCachedGlyph(font, code, 0);
    if (slot >= 0) return slot;
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache || f->source == nullptr) return -1;
    std::uint32_t selector = 0;
    slot = f->source(font, f->sourceData, 1, &code, &selector, 0);
    if (slot < 0 || slot >= f->slotCount || !f->slots[slot].listed || f->slots[slot].code != code) return -1;
    return slot;
}

// The slot's contents change when the slot is blitted again or the font is set up again.
const KitGlyphCacheSlot* KitGetGlyphSlot(int font, int slot) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache || slot < 0 || slot >= f->slotCount) return nullptr;
    return &f->slots[slot];
}

// With edge set, it returns the outline surface, which is null for fonts without an edge. The
// stride is the whole surface's row width, not the cell's.
const std::uint8_t* KitGetGlyphCell(int font, int slot, int edge, int* stride) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache || slot < 0 || slot >= f->slotCount) return nullptr;
    const std::uint8_t* surface = edge ? f->edgeCells : f->cells;
    if (surface == nullptr) return nullptr;
    if (stride != nullptr) *stride = f->surfaceStride;
    const KitGlyphCacheSlot* s = &f->slots[slot];
    return surface + static_cast<std::size_t>(s->cellY) * f->cellSize * f->surfaceStride +
           static_cast<std::size_t>(s->cellX) * f->cellSize;
}

int KitGetFontCacheInfo(int font, int* slotCount, int* cellSize, int* fullLevel) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache) return -1;
    if (slotCount != nullptr) *slotCount = f->slotCount;
    if (cellSize != nullptr) *cellSize = f->cellSize;
    if (fullLevel != nullptr) *fullLevel = f->fullLevel;
    return 0;
}

int KitGetFontMetrics(int font, KitFontMetrics* out) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || out == nullptr) return -1;
    *out = f->metrics;
    return 0;
}

int KitGetFontSize(int font) {
    KitFontRecord* f = FontOf(font);
    return f != nullptr ? f->metrics.size : -1;
}

int KitGetFontLineHeight(int font) {
    KitFontRecord* f = FontOf(font);
    return f != nullptr ? LineAdvance(f) : -1;
}

// Any value is taken; a negative spacing draws glyphs closer together.
int KitSetFontSpacing(int font, int spacing) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr) return -1;
    f->spacing = spacing;
    return 0;
}

// Any negative value goes back to the derived line advance.
int KitSetFontLineSpacing(int font, int lineSpacing) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr) return -1;
    f->lineSpacing = lineSpacing < 0 ? -1 : lineSpacing;
    return 0;
}

// Returns the bytes taken. 0 means a NUL, the end, or a lead byte with no byte after it, and stops
// RunText. 1 means a single byte, or a lead byte followed by a non-trail byte, which yields code 0
// and leaves the next byte to be read again. 2 means a pair, such as 0x82 0xA0, read from
// sjisDouble[1][0xA0].
int KitDecodeTextChar(int /*codePage*/, const char* text, std::size_t length, std::uint32_t* code) {
    // Every code page is read as Shift-JIS (the only one the program's texts use).
    BuildSjisTables();
    *code = 0;
    if (length == 0 || text[0] == '\0') return 0;
    unsigned char c = static_cast<unsigned char>(text[0]);
    int lead = LeadIndex(c);
    if (lead < 0) {
        *code = sjisSingle[c];
        return 1;
    }
    if (length < 2 || text[1] == '\0') return 0;
    unsigned char t = static_cast<unsigned char>(text[1]);
    if (!TrailByte(t)) return 1;
    *code = sjisDouble[lead][t];
    return 2;
}

void KitSetTextWatcher(KitTextWatcher watcher) { textWatcher = watcher; }

// The order is: validate, tell the watcher, stop in the null drawing mode, then draw onto the
// target surface and mark the target changed.
int KitDrawText(int x, int y, const char* text, std::uint32_t color, int font) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache) return -1;
    if (text == nullptr) return -1;
    if (textWatcher != nullptr) textWatcher(x, y, text, color, font);
    if (KitNullDrawMode()) return 0;
    DrawContext ctx;
    if (KitGetDrawTargetSurface(&ctx.view) != 0 || ctx.view.pixels == nullptr) return -1;
    int br = 255, bg = 255, bb = 255;
    KitGetDrawBrightness(&br, &bg, &bb);
    // Brightness scales each channel: red 200 at brightness 128 gives 200 * 128 / 255 = 100.
    std::uint32_t r = static_cast<std::uint32_t>(ColorRed(color) * br / 255);
    std::uint32_t g = static_cast<std::uint32_t>(ColorGreen(color) * bg / 255);
    std::uint32_t b = static_cast<std::uint32_t>(ColorBlue(color) * bb / 255);
    // Fills the lane layout that BlendPixel and BlendGlyph expect, with alpha 255.
    ctx.rb = (r << 16) | b;
    ctx.ag = (255u << 16) | g;
    RunText(font, text, std::strlen(text), x, y, &ctx);
    KitMarkPictureChanged(KitGetDrawTarget());
    return 0;
}

// vsnprintf cuts the output to 1023 characters.
int KitDrawTextFormat(int x, int y, std::uint32_t color, int font, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return KitDrawText(x, y, buffer, color, font);
}

// Measures with the same layout as drawing, without drawing. It still loads glyphs through the
// source and logs missing ones. It reads at most length bytes and stops earlier at a NUL.
int KitGetTextWidth(const char* text, int length, int font) {
    KitFontRecord* f = FontOf(font);
    if (f == nullptr || !f->hasCache || text == nullptr) return -1;
    if (length <= 0) return 0;
    return WidthResult(RunText(font, text, static_cast<std::size_t>(length), 0, 0, nullptr));
}

int KitGetTextWidthFormat(int font, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return KitGetTextWidth(buffer, static_cast<int>(std::strlen(buffer)), font);
}
