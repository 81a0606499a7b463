// Font handles, their glyph caches and text drawing.
//
// A font handle owns a glyph cache: square cells of one size, one glyph per cell, and a
// slot record per cached glyph. The cache is filled on demand through the font's glyph
// source (the font-data loader installs one); cached glyphs are found through a direct
// index for codes below 0x10000 and a bounded overflow list for the others. Texts are
// the program's Shift-JIS (or the font's own code page) and are drawn by blending the
// cached coverage into the current drawing target.
//
// Handles are ints 1 .. kKitMaxFonts - 1; -1 means failure. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kKitMaxFonts = 256;
inline constexpr int kKitOverflowListMax = 1024;
inline constexpr int kKitGlyphSlotsMax = 1024;
// Largest glyph cell side a font may ask for (height and widest glyph, edge included).
inline constexpr int kKitFontCellMax = 1024;
// Largest edge (outline) size a font may be set up with.
inline constexpr int kKitFontEdgeMax = 64;

// One kerning pair as font data files store it (16 bytes).
struct KerningPair {
    std::uint32_t first;
    std::uint32_t second;
    std::int32_t offset;
    std::uint8_t reserved[4];
};
static_assert(sizeof(KerningPair) == 16);
static_assert(offsetof(KerningPair, second) == 4);
static_assert(offsetof(KerningPair, offset) == 8);

// Cache kinds: a memory cache keeps coverage levels 0..16 (1-bit glyphs 0..1); a texture
// cache keeps them as alpha levels (1-bit 0..255, 4-bit 0..64, 8-bit 0..255).
enum KitFontCacheKind { kKitFontCacheTexture = 0, kKitFontCacheMemory = 1 };

// The parameters a font is created with. The program keeps the defaults.
struct KitFontCreateParams {
    int cacheKind;   // KitFontCacheKind
    int slotCount;   // 0: chosen from the cell size
};
void KitGetFontCreateParams(KitFontCreateParams* out);
void KitSetFontCreateParams(const KitFontCreateParams* params);

// Metrics of a font as the text layout uses them.
struct KitFontMetrics {
    int size;            // nominal size
    int height;          // line height in pixels (addHeight included)
    int addHeight;       // extra height: a new line advances height - addHeight
    int maxWidth;        // widest glyph
    int ascent;
    int thickness;
    int italic;
    int charSet;
    int charCodeFormat;  // code page of the texts drawn, 0xFFFF = the kit's default (932)
};

// Adds count characters to the font's cache; returns the last slot filled, or -1.
using KitGlyphSourceFn = int (*)(int font, void* source, int count, const std::uint32_t* codes,
                                 const std::uint32_t* selectors, int updateOption);
// Frees what the glyph source keeps (called when the font handle is deleted).
using KitGlyphReleaseFn = void (*)(void* source);

struct KitFontSetup {
    KitFontMetrics metrics;
    int fontType;        // 0x00 1-bit, 0x12 4-bit, 0x22 8-bit, + 1 with an edge
    int bitsPerPixel;    // 0, 4 or 8: what the glyph source hands to the cache
    int edgeSize;        // 0 for none
    const std::uint8_t* edgeStamp;      // (2e+1)^2 levels for an edge above 4, else nullptr
    const KerningPair* kerning;         // sorted by first, or nullptr
    std::uint32_t kerningCount;
    KitGlyphSourceFn source;
    KitGlyphReleaseFn release;
    void* sourceData;
};

// One cached glyph.
struct KitGlyphCacheSlot {
    std::uint32_t code;
    std::uint32_t selector;
    std::uint8_t listed;
    std::int16_t x;
    std::int16_t y;
    std::int16_t advance;
    std::uint16_t width;
    std::uint16_t height;
    std::int32_t cellX;
    std::int32_t cellY;
    const KerningPair* kerning;
    std::uint32_t kerningRun;
    std::int32_t indexEntry;   // the code in the direct index, -1 when in the overflow list
};

// An empty font handle, or -1 when the table is full.
int KitCreateFontHandle();
// Deletes a font handle (its glyph source's data is released). 0 or -1.
int KitDeleteFontHandle(int font);
// Deletes every font handle (when the kit ends).
void KitDeleteAllFonts();
// 1 for a live handle.
int KitIsFontHandle(int font);

// Sets the font up for drawing and creates its glyph cache. The metrics are adjusted:
// with an edge, maxWidth and height each grow by 2 x edge; height is rounded up to an
// even number, maxWidth up to a multiple of 8 and then to at least height; the cell is a
// square of side maxWidth. 0, or -1 (metrics out of range, no memory, bad handle).
int KitSetupFontCache(int font, const KitFontSetup* setup, const KitFontCreateParams* params);

// The slot the next glyph takes; the ring counter moves on (wrapping to 0). -1 when the
// font has no cache.
int KitTakeGlyphSlot(int font);

// Fills one slot and its cell from a glyph image in the given bits per pixel (0 = 1 bit,
// 4, 8); rows are pitch bytes apart. A glyph larger than the cell is cut to it. With
// sizeOnly only the advance is recorded. 0, or -1 (bits per pixel the cache does not
// take, a pitch narrower than a row, bad handle or slot).
int KitBlitGlyphToFontCache(int font, int slot, std::uint32_t code, std::uint32_t selector,
                            int sizeOnly, int bitsPerPixel, const std::uint8_t* image, int width,
                            int height, int pitch, int drawX, int drawY, int advance,
                            int updateOption);

// The glyph source installed on a font (0), or -1 for a bad handle.
int KitGetFontSource(int font, KitGlyphSourceFn* fn, void** data);

// The cached slot of a character, or -1 (no glyph source call).
int KitFindCachedGlyph(int font, std::uint32_t code, std::uint32_t selector);
// The cached slot of a character, asking the glyph source on a miss; -1 when the font
// has no glyph for it.
int KitGetGlyph(int font, std::uint32_t code);
// A slot record (nullptr for a bad handle or slot).
const KitGlyphCacheSlot* KitGetGlyphSlot(int font, int slot);
// The coverage cell of a slot (edge 1: its outline cell); rows are *stride bytes apart.
const std::uint8_t* KitGetGlyphCell(int font, int slot, int edge, int* stride);
// Cache layout: slot count, cell side, the level that means full coverage.
int KitGetFontCacheInfo(int font, int* slotCount, int* cellSize, int* fullLevel);

int KitGetFontMetrics(int font, KitFontMetrics* out);
// Nominal size, or -1.
int KitGetFontSize(int font);
// Line advance (height - addHeight, or the font's own line spacing), or -1.
int KitGetFontLineHeight(int font);
// Extra pixels after each character (0 unless set), and an own line spacing (-1: none).
int KitSetFontSpacing(int font, int spacing);
int KitSetFontLineSpacing(int font, int lineSpacing);

// Draws a NUL-terminated text with its top-left corner at (x, y). A line end "\n"
// starts a new line at x. A character the font lacks is skipped (and logged once per
// font). A lone lead byte at the end stops the text. 0, or -1 for a bad handle; in the
// null drawing mode nothing is drawn and 0 returned.
int KitDrawText(int x, int y, const char* text, std::uint32_t color, int font);
// Tests and tools watch the texts drawn through this: once set, every text that
// KitDrawText accepts (a live font handle with its cache, a text) is handed to the
// watcher before it is drawn, in either drawing mode. nullptr: none.
using KitTextWatcher = void (*)(int x, int y, const char* text, std::uint32_t color, int font);
void KitSetTextWatcher(KitTextWatcher watcher);
// The same with a format into a bounded buffer of 1024 bytes.
int KitDrawTextFormat(int x, int y, std::uint32_t color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// Width in pixels of the first length bytes of a text (the widest line), or -1 for a
// bad handle. Drawing mode makes no difference.
int KitGetTextWidth(const char* text, int length, int font);
// Width of a formatted text.
int KitGetTextWidthFormat(int font, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Decodes one character of a text in a code page (932 and 0xFFFF: Shift-JIS). Returns
// the bytes taken (1 or 2), or 0 at the end or at a lead byte without its trail byte
// within length. *code is the Unicode code point (0 for a byte pair without one).
int KitDecodeTextChar(int codePage, const char* text, std::size_t length, std::uint32_t* code);
