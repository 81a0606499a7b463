// Font data files: writer-to-reader round trips, the glyph cache fill and its levels,
// the slot ring and lookups, and damaged or hostile files.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "assets/archive_format.h"
#include "assets/archive_write.h"
#include "font_fixtures.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"

namespace {

// The coverage level the cache must hold for a source value.
int ExpectedLevel(int cacheKind, int pixelFormat, int v) {
    // Gives the level the cache should hold for a source value. Memory caches keep small levels
    // and texture caches keep full-range levels, so the same value gives different results. Worked
    // examples: a set 1-bit pixel is 1 in memory and 255 in a texture; 4-bit value 15 is 16 and
    // 64; 8-bit value 128 is 8 and 128.
    bool memory = cacheKind == kKitFontCacheMemory;
    // Format 0 is one bit per pixel, so any nonzero value is fully set.
    if (pixelFormat == 0) return v ? (memory ? 1 : 255) : 0;
    // Format 1 holds 4-bit values from 0 to 15. In memory a nonzero v becomes v + 1, so 1 gives 2.
    // In a texture it scales to 0..64, so 1 gives 64 * 1 / 15 = 4 with integer division.
    if (pixelFormat == 1) return memory ? (v == 0 ? 0 : v + 1) : 64 * v / 15;
    // Format 2 holds 8-bit values. In memory 128 gives 16 * 128 / 255 = 8 after truncation; a
    // texture keeps the value as it is.
    return memory ? 16 * v / 255 : v;
}

// Checks that the cached glyph of code holds the written glyph's values and levels.
void ExpectCachedLike(int font, const FontWriteGlyph& g, int pixelFormat, int cacheKind) {
    // KitGetGlyph brings the glyph into the cache if needed and returns its slot, or a negative
    // value when the glyph cannot be made. The hex code in the message identifies the failing
    // glyph.
    int slot = KitGetGlyph(font, g.code);
    ASSERT_GE(slot, 0) << std::hex << g.code;
    const KitGlyphCacheSlot* s = KitGetGlyphSlot(font, slot);
    // The slot's placement and size fields must match the glyph record the writer was given.
    EXPECT_EQ(g.code, s->code);
    EXPECT_EQ(g.drawX, s->x);
    EXPECT_EQ(g.drawY, s->y);
    EXPECT_EQ(g.advance, s->advance);
    EXPECT_EQ(g.width, s->width);
    EXPECT_EQ(g.height, s->height);
    int stride = 0;
    // Layer 0 is the glyph itself; layer 1 is the edge, as the edge test shows. The stride is
    // written back, and row y of the cell starts at y * stride.
    const std::uint8_t* cell = KitGetGlyphCell(font, slot, 0, &stride);
    ASSERT_NE(nullptr, cell);
    int cellSize = 0;
    // The loop covers the whole square cell, not just the glyph's box, so leftover bytes from
    // earlier use of the slot would show up as failures.
    KitGetFontCacheInfo(font, nullptr, &cellSize, nullptr);
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            // Every cell pixel outside the glyph's width and height must read 0.
            int want = x < g.width && y < g.height
                           ? ExpectedLevel(cacheKind, pixelFormat, PatternValue(pixelFormat, g.code, x, y))
                           : 0;
            ASSERT_EQ(want, cell[y * stride + x]) << "code " << g.code << " at " << x << "," << y;
        }
    }
}

// One round-trip combination: the file version (0 or 1), the pixel format (0, 1 or 2 for 1, 4 and
// 8 bits per pixel), whether glyph images are written packed, and which cache kind the font gets.
struct RoundTripCase {
    int version;
    int pixelFormat;
    bool packed;
    int cacheKind;
};

// gtest calls this to show the parameter in failure messages instead of a raw byte dump.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << "version " << c.version << ", format " << c.pixelFormat << (c.packed ? ", packed" : ", raw")
        << (c.cacheKind == kKitFontCacheMemory ? ", memory cache" : ", texture cache");
}

// Joins the font fixture with a RoundTripCase parameter so each instantiated case runs against a
// fresh kit.
class FontRoundTrip : public FontTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(FontRoundTrip, EveryGlyphComesBackWithItsValuesAndLevels) {
    const RoundTripCase c = GetParam();
    // The glyphs cover a basic Latin code, a code in the 16-bit range, an odd width, a code above
    // 0xFFFF, and a glyph with no pixels. Together they exercise both lookup paths and the
    // empty-image case.
    std::vector<FontWriteGlyph> glyphs = {
        PatternGlyph(c.pixelFormat, 'A', 7, 9, c.packed),
        PatternGlyph(c.pixelFormat, 0x3042, 11, 11, c.packed, -1, 0, 12),  // hiragana a
        PatternGlyph(c.pixelFormat, 0xFF76, 3, 10, c.packed),              // half-width ka, odd width
        PatternGlyph(c.pixelFormat, 0x1F600, 9, 8, c.packed, 0, 3, 10),    // a wide code
        PatternGlyph(c.pixelFormat, ' ', 0, 0, c.packed, 0, 0, 6),          // no pixels
    };
    FontWriteInput in = SmallFont(c.version, c.pixelFormat, glyphs);
    KitFontCreateParams params = {c.cacheKind, 0};
    int font = FontFromBytes(FontBytes(in), 0, &params);
    ASSERT_GT(font, 0);
    const LoadedFontData* data = GetLoadedFontData(font);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0u, data->kerningCount);
    // Only 0x1F600 lies above 0xFFFF, so the wide list holds exactly one entry.
    EXPECT_EQ(1u, data->wideCount);
    EXPECT_STREQ("テスト体", data->name);
    EXPECT_EQ(in.metrics.ascent, data->metrics.ascent);
    // Expected font type for each pixel format 0, 1 and 2, indexed by c.pixelFormat, when no edge
    // is requested.
    const int types[3] = {0x00, 0x12, 0x22};
    EXPECT_EQ(types[c.pixelFormat], data->fontType);
    for (const FontWriteGlyph& g : glyphs) ExpectCachedLike(font, g, c.pixelFormat, c.cacheKind);
}

// Nine cases. Version 1 pairs every format with both raw and packed images and with both cache
// kinds. Version 0 covers each format once.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, FontRoundTrip,
    ::testing::Values(RoundTripCase{1, 0, false, kKitFontCacheTexture}, RoundTripCase{1, 0, true, kKitFontCacheMemory},
                      RoundTripCase{1, 1, false, kKitFontCacheTexture}, RoundTripCase{1, 1, true, kKitFontCacheMemory},
                      RoundTripCase{1, 2, true, kKitFontCacheTexture}, RoundTripCase{1, 2, false, kKitFontCacheMemory},
                      RoundTripCase{0, 0, true, kKitFontCacheTexture}, RoundTripCase{0, 1, false, kKitFontCacheTexture},
                      RoundTripCase{0, 2, true, kKitFontCacheMemory}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) {
        // Builds names that are valid test identifiers, for example v1_format2_packed_texture.
        const RoundTripCase& c = info.param;
        return "v" + std::to_string(c.version) + "_format" + std::to_string(c.pixelFormat) +
               (c.packed ? "_packed" : "_raw") + (c.cacheKind == kKitFontCacheMemory ? "_memory" : "_texture");
    });

// Both files are given the same glyphs and the same kerning pair, but only version 1 keeps the
// kerning. Everything else must decode identically.
TEST_F(FontTest, VersionZeroReadsLikeVersionOneWithoutKerning) {
    std::vector<FontWriteGlyph> glyphs = {PatternGlyph(1, 'a', 4, 4, true), PatternGlyph(1, 'b', 5, 4, false),
                                          PatternGlyph(1, 'c', 6, 4, true)};
    FontWriteInput v1 = SmallFont(1, 1, glyphs);
    FontWriteInput v0 = SmallFont(0, 1, glyphs);
    // The single pair is assigned to both inputs, so any difference in kerningCount comes from the
    // version alone.
    v0.kerning = v1.kerning = {KerningPair{'a', 'b', -1, {}}};
    int f1 = FontFromBytes(FontBytes(v1));
    int f0 = FontFromBytes(FontBytes(v0));
    ASSERT_GT(f1, 0);
    ASSERT_GT(f0, 0);
    const LoadedFontData* d1 = GetLoadedFontData(f1);
    const LoadedFontData* d0 = GetLoadedFontData(f0);
    EXPECT_EQ(1u, d1->kerningCount);
    EXPECT_EQ(0u, d0->kerningCount);
    EXPECT_EQ(nullptr, d0->kerning);
    ASSERT_EQ(3u, d0->glyphCount);
    // The three glyph records are compared byte for byte, so offsets and sizes must not depend on
    // the version either.
    EXPECT_EQ(0, std::memcmp(d0->glyphs, d1->glyphs, 3 * sizeof(GlyphRecord)));
    // Only the first 20 bytes of the metrics are compared.
    EXPECT_EQ(0, std::memcmp(&d0->metrics, &d1->metrics, 20));
}

// Each case uses a single 1x1 glyph whose one pixel holds the given value. The level read back
// from the cell must equal the case's level, which matches ExpectedLevel for the same inputs.
TEST_F(FontTest, LevelsFollowTheCacheKind) {
    struct Case {
        int pixelFormat, value, cacheKind, level;
    };
    const Case cases[] = {
        {1, 1, kKitFontCacheMemory, 2},   {1, 1, kKitFontCacheTexture, 4},  {1, 15, kKitFontCacheMemory, 16},
        {1, 15, kKitFontCacheTexture, 64}, {2, 128, kKitFontCacheMemory, 8}, {2, 128, kKitFontCacheTexture, 128},
        {0, 1, kKitFontCacheMemory, 1},   {0, 1, kKitFontCacheTexture, 255},
    };
    for (const Case& c : cases) {
        FontWriteGlyph g = PatternGlyph(c.pixelFormat, 'x', 1, 1, false);
        // The image is cleared to one row of zeros first, so only the first pixel carries a value.
        g.image.assign(g.pitch, 0);
        // Places the value in the first pixel as each format stores it. 1-bit uses the top bit
        // (0x80). 4-bit uses the high nibble, so 15 becomes 0xF0. 8-bit uses the byte itself.
        g.image[0] = static_cast<std::uint8_t>(c.pixelFormat == 0 ? 0x80 : c.pixelFormat == 1 ? c.value << 4 : c.value);
        KitFontCreateParams params = {c.cacheKind, 0};
        int font = FontFromBytes(FontBytes(SmallFont(1, c.pixelFormat, {g})), 0, &params);
        ASSERT_GT(font, 0);
        int slot = KitGetGlyph(font, 'x');
        ASSERT_GE(slot, 0);
        // A null stride pointer is accepted; only cell[0] is read here.
        EXPECT_EQ(c.level, KitGetGlyphCell(font, slot, 0, nullptr)[0])
            << "format " << c.pixelFormat << " value " << c.value << " kind " << c.cacheKind;
        // Each case deletes its font so the loop does not pile up handles.
        KitDeleteFontHandle(font);
    }
}

// A 3x2 glyph with a pitch of 2 bytes has 4 nibbles per row, and the fourth is never used. Row 0
// (0x12, 0x3F) yields 1, 2, 3, which become memory levels 2, 3, 4, and cell[3] stays 0. Row 1
// (0x45, 0x6F) yields 4, 5, 6, which become levels 5, 6, 7.
TEST_F(FontTest, FourBitRowsUseHighNibbleFirstAndSkipTheLastLowNibble) {
    FontWriteGlyph g = PatternGlyph(1, 'n', 3, 2, false);
    g.pitch = 2;
    g.image = {0x12, 0x3F, 0x45, 0x6F};  // the F nibbles lie past the width
    KitFontCreateParams params = {kKitFontCacheMemory, 0};
    int font = FontFromBytes(FontBytes(SmallFont(1, 1, {g})), 0, &params);
    ASSERT_GT(font, 0);
    int stride = 0;
    const std::uint8_t* cell = KitGetGlyphCell(font, KitGetGlyph(font, 'n'), 0, &stride);
    EXPECT_EQ(2, cell[0]);
    EXPECT_EQ(3, cell[1]);
    EXPECT_EQ(4, cell[2]);
    EXPECT_EQ(0, cell[3]);
    EXPECT_EQ(5, cell[stride]);
    EXPECT_EQ(7, cell[stride + 2]);
}

// Two records share the code 'q'. The advance of 9 and width of 6 both come from the second
// record, showing that the later record wins.
TEST_F(FontTest, TheLaterOfTwoRecordsWithOneCodeIsUsed) {
    FontWriteGlyph first = PatternGlyph(2, 'q', 4, 4, false, 0, 0, 5);
    FontWriteGlyph second = PatternGlyph(2, 'q', 6, 3, true, 0, 0, 9);
    int font = FontFromBytes(FontBytes(SmallFont(1, 2, {first, second})));
    ASSERT_GT(font, 0);
    const KitGlyphCacheSlot* s = KitGetGlyphSlot(font, KitGetGlyph(font, 'q'));
    EXPECT_EQ(9, s->advance);
    EXPECT_EQ(6, s->width);
}

// Codes above 0xFFFF stay out of the code table; its entry at the low 16 bits is empty.
// FindFontGlyph still finds the glyph through the wide list, as the first record. The cached slot
// has no index entry (-1), yet lookup by code still finds it.
TEST_F(FontTest, WideCodesComeThroughTheWideList) {
    int font = FontFromBytes(FontBytes(SmallFont(1, 0, {PatternGlyph(0, 0x1F600, 5, 5, false)})));
    ASSERT_GT(font, 0);
    const LoadedFontData* data = GetLoadedFontData(font);
    EXPECT_EQ(nullptr, data->codeTable[0xF600]);
    EXPECT_EQ(data->glyphs, FindFontGlyph(data, 0x1F600));
    int slot = KitGetGlyph(font, 0x1F600);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(-1, KitGetGlyphSlot(font, slot)->indexEntry);
    EXPECT_EQ(slot, KitFindCachedGlyph(font, 0x1F600, 0));
}

// With a second field of 4, the cache behaves as four slots: 'a' to 'd' take slots 0 to 3 in
// order.
TEST_F(FontTest, TheSlotRingReplacesTheOldestGlyph) {
    std::vector<FontWriteGlyph> glyphs;
    for (char c = 'a'; c <= 'e'; ++c) glyphs.push_back(PatternGlyph(0, static_cast<std::uint32_t>(c), 3, 3, false));
    KitFontCreateParams params = {kKitFontCacheTexture, 4};
    int font = FontFromBytes(FontBytes(SmallFont(1, 0, glyphs)), 0, &params);
    ASSERT_GT(font, 0);
    for (char c = 'a'; c <= 'd'; ++c) ASSERT_EQ(c - 'a', KitGetGlyph(font, static_cast<std::uint32_t>(c)));
    // The fifth glyph wraps around to slot 0 and evicts 'a', the oldest. 'b' stays in slot 1.
    EXPECT_EQ(0, KitGetGlyph(font, 'e'));
    EXPECT_EQ(-1, KitFindCachedGlyph(font, 'a', 0));
    EXPECT_EQ(1, KitFindCachedGlyph(font, 'b', 0));
}

// Writes one more pixel-less wide glyph than the overflow list can hold.
TEST_F(FontTest, WideGlyphsBeyondTheOverflowListDropTheFirst) {
    std::vector<FontWriteGlyph> glyphs;
    for (std::uint32_t i = 0; i < kKitOverflowListMax + 1; ++i) {
        glyphs.push_back(PatternGlyph(0, 0x20000 + i, 0, 0, false, 0, 0, 4));
    }
    int font = FontFromBytes(FontBytes(SmallFont(1, 0, glyphs)));
    ASSERT_GT(font, 0);
    for (std::uint32_t i = 0; i < kKitOverflowListMax; ++i) ASSERT_GE(KitGetGlyph(font, 0x20000 + i), 0);
    // Until the extra glyph arrives, the first wide glyph is still cached.
    EXPECT_GE(KitFindCachedGlyph(font, 0x20000, 0), 0);
    // Adding the extra glyph drops only 0x20000, the first one in; 0x20001 survives.
    EXPECT_GE(KitGetGlyph(font, 0x20000 + kKitOverflowListMax), 0);
    EXPECT_EQ(-1, KitFindCachedGlyph(font, 0x20000, 0));
    EXPECT_GE(KitFindCachedGlyph(font, 0x20001, 0), 0);
}

// Kerning pairs are grouped by their first character. 'A' gets its two pairs in file order, 'B'
// gets its one pair with offset 3, and 'C' gets a run of zero and a null pointer.
TEST_F(FontTest, EachSlotGetsTheKerningPairsOfItsOwnCharacter) {
    FontWriteInput in = SmallFont(1, 0, {PatternGlyph(0, 'A', 3, 3, false), PatternGlyph(0, 'B', 3, 3, false),
                                         PatternGlyph(0, 'C', 3, 3, false)});
    in.kerning = {KerningPair{'A', 'B', -2, {}}, KerningPair{'A', 'C', 1, {}}, KerningPair{'B', 'A', 3, {}}};
    int font = FontFromBytes(FontBytes(in));
    ASSERT_GT(font, 0);
    const KitGlyphCacheSlot* a = KitGetGlyphSlot(font, KitGetGlyph(font, 'A'));
    const KitGlyphCacheSlot* b = KitGetGlyphSlot(font, KitGetGlyph(font, 'B'));
    const KitGlyphCacheSlot* c = KitGetGlyphSlot(font, KitGetGlyph(font, 'C'));
    ASSERT_EQ(2u, a->kerningRun);
    EXPECT_EQ('B', a->kerning[0].second);
    EXPECT_EQ('C', a->kerning[1].second);
    ASSERT_EQ(1u, b->kerningRun);
    EXPECT_EQ(3, b->kerning[0].offset);
    EXPECT_EQ(0u, c->kerningRun);
    EXPECT_EQ(nullptr, c->kerning);
}

// Each case is {edge, height, maxWidth, wantHeight, wantCell}. With no edge, a height of 13 reads
// back as 14, and the cell is 16 or 14 depending on maxWidth. Edge 2 adds 4, giving a height of 18
// and a cell of 18. A height of 30 stays 30 with a cell of 32. The reported maxWidth always equals
// the cell side.
TEST_F(FontTest, MetricsAreAdjustedForTheCache) {
    struct Case {
        int edge, height, maxWidth, wantHeight, wantCell;
    };
    const Case cases[] = {{0, 13, 12, 14, 16}, {0, 13, 3, 14, 14}, {2, 13, 12, 18, 18}, {0, 30, 30, 30, 32}};
    for (const Case& c : cases) {
        FontWriteInput in = SmallFont(1, 0, {PatternGlyph(0, 'a', 2, 2, false)});
        in.metrics.height = static_cast<std::uint16_t>(c.height);
        in.metrics.maxWidth = static_cast<std::uint16_t>(c.maxWidth);
        // The second argument of FontFromBytes is the edge size.
        int font = FontFromBytes(FontBytes(in), c.edge);
        ASSERT_GT(font, 0);
        KitFontMetrics m;
        KitGetFontMetrics(font, &m);
        int cell = 0;
        KitGetFontCacheInfo(font, nullptr, &cell, nullptr);
        EXPECT_EQ(c.wantHeight, m.height) << c.height << "/" << c.maxWidth << " edge " << c.edge;
        EXPECT_EQ(c.wantCell, cell) << c.height << "/" << c.maxWidth << " edge " << c.edge;
        EXPECT_EQ(c.wantCell, m.maxWidth);
        KitDeleteFontHandle(font);
    }
}

TEST_F(FontTest, AnEdgeOutlinesTheGlyphWithItsStamp) {
    // One 1-bit pixel: with edge 1 the outline is the cross around it, the centre left out.
    FontWriteGlyph dot = PatternGlyph(0, 'o', 1, 1, false, 0, 0, 3);
    dot.image.assign(dot.pitch, 0);
    dot.image[0] = 0x80;
    int font = FontFromBytes(FontBytes(SmallFont(1, 0, {dot})), 1);
    ASSERT_GT(font, 0);
    // Adding an edge changes the font type, from 0x00 for plain 1-bit to 0x01.
    EXPECT_EQ(0x01, GetLoadedFontData(font)->fontType);
    int slot = KitGetGlyph(font, 'o');
    const KitGlyphCacheSlot* s = KitGetGlyphSlot(font, slot);
    // Edge 1 adds one pixel on each side. Advance 3 becomes 5, and the 1x1 glyph becomes 3x3.
    EXPECT_EQ(5, s->advance);
    EXPECT_EQ(3, s->width);
    EXPECT_EQ(3, s->height);
    int stride = 0;
    const std::uint8_t* glyph = KitGetGlyphCell(font, slot, 0, &stride);
    const std::uint8_t* edge = KitGetGlyphCell(font, slot, 1, &stride);
    const int want[3][3] = {{0, 255, 0}, {255, 0, 255}, {0, 255, 0}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(want[y][x], edge[y * stride + x]) << x << "," << y;
    }
    // The glyph layer is shifted by the edge, so its pixel sits at the centre (1,1) of the 3x3
    // cell.
    EXPECT_EQ(255, glyph[stride + 1]);

    // An 8-bit pixel with edge 5: the circle stamp, outline at the pixel's own level.
    FontWriteGlyph grey = PatternGlyph(2, 'g', 1, 1, false, 0, 0, 3);
    grey.image.assign(grey.pitch, 0);
    grey.image[0] = 200;
    int font5 = FontFromBytes(FontBytes(SmallFont(1, 2, {grey})), 5);
    ASSERT_GT(font5, 0);
    int slot5 = KitGetGlyph(font5, 'g');
    const std::uint8_t* edge5 = KitGetGlyphCell(font5, slot5, 1, &stride);
    // Edge 5 around one pixel spans 1 + 2 * 5 = 11 pixels each way. The outline is the disc of
    // radius 5 around (5,5), holding the pixel's value 200.
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 11; ++x) {
            int dx = x - 5, dy = y - 5;
            EXPECT_EQ(dx * dx + dy * dy <= 25 ? 200 : 0, edge5[y * stride + x]) << x << "," << y;
        }
    }
}

// An edge beyond the glyph cache's limit is refused before its stamp (which grows with
// the square of the edge) is built; the largest one the cache takes loads.
TEST_F(FontTest, AnEdgeAboveTheLimitIsRefusedBeforeAnythingIsBuilt) {
    const std::vector<std::uint8_t> bytes = FontBytes(SmallFont(1, 2, {PatternGlyph(2, 'g', 2, 2, false)}));
    // Tries one value just past the limit, a middle value, and INT_MAX, whose square would
    // overflow an int.
    for (int edge : {kKitFontEdgeMax + 1, 5000, INT_MAX}) {
        const int handle = KitCreateFontHandle();
        ASSERT_GT(handle, 0);
        const char* reason = nullptr;
        // ParseFontData is called directly on a fresh handle so that the refusal reason can be
        // read back. The call must fail with -1.
        EXPECT_EQ(-1, ParseFontData(nullptr, handle, bytes.data(), bytes.size(), edge, &reason)) << edge;
        EXPECT_STREQ("edge size too large", reason) << edge;
        KitDeleteFontHandle(handle);
    }
    // Exactly kKitFontEdgeMax is accepted and stored as the font's edge size.
    const int font = FontFromBytes(bytes, kKitFontEdgeMax);
    ASSERT_GT(font, 0);
    EXPECT_EQ(kKitFontEdgeMax, GetLoadedFontData(font)->edgeSize);
    KitDeleteFontHandle(font);
}

// --- Loading from files and damaged files ---------------------------------------------

TEST_F(FontTest, AMissingFileIsLoggedWithItsPath) {
    // A missing file gives -1 and a log line that quotes the path exactly as passed. No font
    // handle is left behind.
    EXPECT_EQ(-1, LoadFontData("Tk951kmE\\NoSuch.dft", 0));
    EXPECT_TRUE(KitLogHas("Font Data File Open Error : Tk951kmE\\NoSuch.dft"));
    EXPECT_EQ(0, LiveFontHandles());
}

TEST_F(FontTest, AGoodFileLoadsThroughTheFileOperations) {
    // The bytes are written to disk and loaded by path, not parsed from memory.
    ASSERT_TRUE(WriteBytes("good.dft", FontBytes(SmallFont(1, 1, {PatternGlyph(1, 'a', 4, 4, true)}))));
    int font = LoadFontData("good.dft", 0);
    ASSERT_GT(font, 0);
    EXPECT_GE(KitGetGlyph(font, 'a'), 0);
    EXPECT_EQ(12, KitGetFontSize(font));
}

// A font loaded from a file keeps its head and header only and reads each glyph's image
// when the glyph first goes into the cache: the images come back as written, in every
// pixel format, raw and packed. A file cut short afterwards costs the glyphs not yet
// cached their images (no glyph, nothing read beyond the file); cached ones stay.
TEST_F(FontTest, AFileFontReadsItsGlyphImagesWhenTheyAreFirstNeeded) {
    // Each pixel format is run in turn; SCOPED_TRACE labels failures with the format.
    for (int format = 0; format < 3; ++format) {
        SCOPED_TRACE(format);
        const std::vector<FontWriteGlyph> glyphs = {
            PatternGlyph(format, 'A', 7, 9, true),          PatternGlyph(format, 'B', 9, 6, false),
            PatternGlyph(format, 0x3042, 11, 11, true),     PatternGlyph(format, ' ', 0, 0, false, 0, 0, 6),
            PatternGlyph(format, 0x1F600, 9, 8, false),     PatternGlyph(format, 'Z', 12, 12, true),
        };
        const std::vector<std::uint8_t> bytes = FontBytes(SmallFont(1, format, glyphs));
        ASSERT_TRUE(WriteBytes("lazy.dft", bytes));
        const int font = LoadFontData("lazy.dft", 0);
        ASSERT_GT(font, 0);
        const LoadedFontData* data = GetLoadedFontData(font);
        ASSERT_NE(nullptr, data);
        // The whole file size is recorded, but only the bytes before the image area are kept in
        // memory.
        EXPECT_EQ(bytes.size(), data->fileSize);
        EXPECT_LE(data->fileBytesKept, data->imageDataOffset);
        // Every glyph except the last ('Z') is cached here, leaving 'Z' unread so the file can be
        // cut under it.
        for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) ExpectCachedLike(font, glyphs[i], format, kKitFontCacheTexture);

        // The last glyph's image is the last in the file: cut into it.
        const std::uint64_t lastImage = data->imageDataOffset + FindFontGlyph(data, 'Z')->imageOffset;
        ASSERT_LT(lastImage, bytes.size());
        // Keeps only 3 bytes of Z's image, so reading it must stop at the end of the file.
        ASSERT_TRUE(WriteBytes("lazy.dft", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + lastImage + 3)));
        EXPECT_EQ(-1, KitGetGlyph(font, 'Z'));
        EXPECT_GE(KitFindCachedGlyph(font, 'A', 0), 0);
        // Text width stays positive with 'Z' missing, because the cached 'A' glyphs still count.
        EXPECT_GT(KitGetTextWidth("AZA", 3, font), 0);
        ASSERT_TRUE(WriteBytes("lazy.dft", bytes));
        // Once the full file is back, 'Z' loads. A failed read is not remembered; the file is read
        // again on the next request.
        EXPECT_GE(KitGetGlyph(font, 'Z'), 0);
        std::remove("lazy.dft");
        KitDeleteFontHandle(font);
    }
}

// Rebuilds the file from a decoded header changed by edit (the bytes from offset 0,
// head included) and a head changed by editHead.
std::vector<std::uint8_t> Repack(const std::vector<std::uint8_t>& file,
                                 const std::function<void(std::vector<std::uint8_t>&)>& editHeader,
                                 const std::function<void(FontDataHead&)>& editHead) {
    // The head is 24 bytes. The header block starts at offset 24 with its decoded size there and
    // its packed size at 28. The images follow the packed block.
    std::uint32_t decodedSize, packedSize;
    std::memcpy(&decodedSize, file.data() + 24, 4);
    std::memcpy(&packedSize, file.data() + 28, 4);
    std::vector<std::uint8_t> header(24 + decodedSize);
    // Decoded bytes are placed from offset 24 on, so edit offsets count from the start of the
    // file.
    DecodeArchiveLz(file.data() + 24, packedSize, header.data() + 24, decodedSize);
    std::memcpy(header.data(), file.data(), 24);
    std::vector<std::uint8_t> images(file.begin() + 24 + packedSize, file.end());
    if (editHeader) editHeader(header);
    std::vector<std::uint8_t> block = EncodeArchiveLz(header.data() + 24, header.size() - 24);
    FontDataHead head;
    std::memcpy(&head, file.data(), 24);
    // The re-encoded block may differ in size, so the image offset is recomputed. editHead runs
    // after this and can override it.
    head.imageDataOffset = static_cast<std::uint32_t>(24 + block.size());
    if (editHead) editHead(head);
    std::vector<std::uint8_t> out(24);
    std::memcpy(out.data(), &head, 24);
    out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), images.begin(), images.end());
    return out;
}

template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    // Writes past the end are skipped, so an edit aimed at a shortened buffer does nothing.
    if (offset + sizeof value <= bytes.size()) std::memcpy(bytes.data() + offset, &value, sizeof value);
}

TEST_F(FontTest, DamagedFilesGiveMinusOneAndALogLine) {
    std::vector<FontWriteGlyph> glyphs = {PatternGlyph(1, 'a', 4, 4, true), PatternGlyph(1, 0x1F600, 4, 4, false),
                                          PatternGlyph(1, 'b', 4, 4, false)};
    FontWriteInput in = SmallFont(1, 1, glyphs);
    in.kerning = {KerningPair{'a', 'b', 1, {}}};
    const std::vector<std::uint8_t> good = FontBytes(in);
    const std::vector<std::uint8_t> goodV0 = FontBytes(SmallFont(0, 1, glyphs));
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    using HeadEdit = std::function<void(FontDataHead&)>;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Offset of the metrics in the decoded header, counted from the start of the file. The cases
    // below place height at +4, addHeight at +6 and maxWidth at +10.
    const std::size_t metrics = 280;
    // The first truncations cut inside the 24-byte head (20 bytes), just after the block sizes (30
    // bytes), and inside the header block (60 bytes).
    std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than the head", std::vector<std::uint8_t>(good.begin(), good.begin() + 20)},
        {"no header block", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"header block cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
        {"fourth magic byte", Repack(good, nullptr, [](FontDataHead& h) { h.magic[3] = 'G'; })},
        {"version 2", Repack(good, nullptr, [](FontDataHead& h) { h.fontVersion = 2; })},
        {"version 0 header too short",
         Repack(goodV0, [](std::vector<std::uint8_t>& b) { b.resize(290); }, HeadEdit())},
        {"version 1 header too short",
         Repack(good, [](std::vector<std::uint8_t>& b) { b.resize(400); }, HeadEdit())},
        {"glyph records beyond the header", Repack(good, nullptr, [](FontDataHead& h) { h.glyphCount = 40; })},
        {"glyph count overflowing", Repack(good, nullptr, [](FontDataHead& h) { h.glyphCount = 0x08000000; })},
        {"kerning beyond the header",
         Repack(good, [&](std::vector<std::uint8_t>& b) { Put<std::uint32_t>(b, 300, 1000); }, HeadEdit())},
        {"wide count understated", Repack(good, nullptr, [](FontDataHead& h) { h.wideGlyphCount = 0; })},
        {"wide count overstated", Repack(good, nullptr, [](FontDataHead& h) { h.wideGlyphCount = 2; })},
        // The block kept for the font must not be sized from it first.
        {"wide count far beyond the glyphs",
         Repack(good, nullptr, [](FontDataHead& h) { h.wideGlyphCount = 0xF6000000u; })},
        {"pixel format 3", Repack(good, [](std::vector<std::uint8_t>& b) { b[344] = 3; }, HeadEdit())},
        {"height 0", Repack(good, [&](std::vector<std::uint8_t>& b) { Put<std::uint16_t>(b, metrics + 4, 0); },
                            HeadEdit())},
        {"height 65535",
         Repack(good, [&](std::vector<std::uint8_t>& b) { Put<std::uint16_t>(b, metrics + 4, 65535); }, HeadEdit())},
        {"maxWidth 0", Repack(good, [&](std::vector<std::uint8_t>& b) { Put<std::uint16_t>(b, metrics + 10, 0); },
                              HeadEdit())},
        {"maxWidth 65535",
         Repack(good, [&](std::vector<std::uint8_t>& b) { Put<std::uint16_t>(b, metrics + 10, 65535); }, HeadEdit())},
        {"addHeight above height",
         Repack(good, [&](std::vector<std::uint8_t>& b) { Put<std::uint16_t>(b, metrics + 6, 200); }, HeadEdit())},
        {"huge decode buffer", Repack(good, nullptr, [](FontDataHead& h) { h.maxImageSize = 0xFFFFFFF0u; })},
        {"image area beyond the file", Repack(good, nullptr, [](FontDataHead& h) { h.imageDataOffset = 0x7FFFFFFF; })},
    };
    Edit noEdit;
    // A header block whose decoded size is far beyond what it holds.
    std::vector<std::uint8_t> lying = good;
    // Claims a decoded size far larger than the block can produce.
    Put<std::uint32_t>(lying, 24, 0x7FFFFFF0u);
    cases.push_back({"header decoded size out of range", lying});
    std::vector<std::uint8_t> longer = good;
    std::uint32_t decoded;
    std::memcpy(&decoded, good.data() + 24, 4);
    // Claims 100 decoded bytes more than the block actually holds.
    Put<std::uint32_t>(longer, 24, decoded + 100);
    cases.push_back({"header block shorter than announced", longer});
    std::vector<std::uint8_t> packedBeyond = good;
    // Claims a packed block that runs past the end of the file.
    Put<std::uint32_t>(packedBeyond, 28, 0x7FFFFFF0u);
    cases.push_back({"header block beyond the file", packedBeyond});

    for (const Case& c : cases) {
        // The log is cleared for each case, so KitLogHas sees only this case's line.
        KitLogLines().clear();
        ASSERT_TRUE(WriteBytes("damaged.dft", c.bytes)) << c.name;
        EXPECT_EQ(-1, LoadFontData("damaged.dft", 0)) << c.name;
        EXPECT_TRUE(KitLogHas("damaged.dft")) << c.name;
        // A failed load must leave no font handle behind.
        EXPECT_EQ(0, LiveFontHandles()) << c.name;
    }
    // The untouched files load.
    ASSERT_TRUE(WriteBytes("fine.dft", Repack(good, nullptr, nullptr)));
    EXPECT_GT(LoadFontData("fine.dft", 0), 0);
    ASSERT_TRUE(WriteBytes("fine0.dft", goodV0));
    EXPECT_GT(LoadFontData("fine0.dft", 0), 0);
}

// Glyph records that point outside the file or describe impossible images: the font
// loads, the glyph is not drawn, nothing is read out of bounds.
TEST_F(FontTest, DamagedGlyphRecordsYieldNoGlyph) {
    // Each case edits the first glyph record and states whether the glyph should still reach the
    // cache.
    struct Case {
        const char* name;
        std::function<void(GlyphRecord&)> edit;
        bool drawn;
    };
    const Case cases[] = {
        {"image beyond the file", [](GlyphRecord& g) { g.imageOffset = 0x7FFFFF00u; }, false},
        {"pitch narrower than the row", [](GlyphRecord& g) { g.imagePitch = 1; }, false},
        {"pitch times height overflowing",
         [](GlyphRecord& g) {
             g.imagePitch = 0xFFFFFFFFu;
             g.imageHeight = 0xFFFF;
         },
         false},
        {"packed block beyond the file",
         [](GlyphRecord& g) {
             g.imagePacked = 1;
             g.imageOffset = 0;
         },
         false},
        {"larger than the cell",
         [](GlyphRecord& g) {
             g.imageWidth = 30;
             g.imageHeight = 1;
             g.imagePitch = 16;
         },
         true},
        {"extreme offsets",
         [](GlyphRecord& g) {
             g.drawX = INT16_MIN;
             g.drawY = INT16_MAX;
             g.advance = INT16_MAX;
         },
         true},
    };
    for (const Case& c : cases) {
        FontWriteInput in = SmallFont(1, 1, {PatternGlyph(1, 'a', 8, 8, false)});
        // The 8x8 4-bit image is padded with 64 bytes of 0x77, so every pixel is set.
        in.glyphs[0].image.resize(64, 0x77);
        std::vector<std::uint8_t> bytes = Repack(
            FontBytes(in),
            [&](std::vector<std::uint8_t>& b) {
                GlyphRecord g;
                // The first glyph record sits at kFontHeaderSize in the decoded header.
                std::memcpy(&g, b.data() + kFontHeaderSize, sizeof g);
                c.edit(g);
                std::memcpy(b.data() + kFontHeaderSize, &g, sizeof g);
            },
            nullptr);
        int font = FontFromBytes(bytes);
        ASSERT_GT(font, 0) << c.name;
        int slot = KitGetGlyph(font, 'a');
        EXPECT_EQ(c.drawn, slot >= 0) << c.name;
        if (slot >= 0) {
            int cell = 0;
            KitGetFontCacheInfo(font, nullptr, &cell, nullptr);
            // A glyph that is drawn never reports a width larger than the cell, even when its
            // record claims 30.
            EXPECT_LE(KitGetGlyphSlot(font, slot)->width, cell) << c.name;
        }
        int surface = KitMakeScreen(64, 32, 0);
        KitSetDrawTarget(surface);
        // Drawing text with a damaged glyph still returns 0 and must not read outside the image.
        EXPECT_EQ(0, KitDrawText(10, 10, "aaa", MakeColor(255, 255, 255), font)) << c.name;
        EXPECT_GE(KitGetTextWidth("aaaa", 4, font), 0) << c.name;
        KitSetDrawTarget(KitBackBuffer());
        KitDeletePicture(surface);
        KitDeleteFontHandle(font);
    }
}

}  // namespace

namespace {

// The fuzz harness starts from these; each is a font whose glyphs all reach the cache.
TEST_F(FontTest, TheFuzzSeedsAreWholeFonts) {
    // Each seed is a font file under the fuzz corpus; the last name suggests it repeats a code.
    const char* seeds[] = {"v1_4bit_kerning", "v0_1bit", "v1_8bit_duplicate"};
    for (const char* seed : seeds) {
        std::string path = std::string(TK_SOURCE_DIR) + "/tests/fuzz/corpus/font_data/" + seed;
        int font = LoadFontData(path.c_str(), 0);
        ASSERT_GT(font, 0) << seed;
        const LoadedFontData* data = GetLoadedFontData(font);
        // Every record's code must reach the cache, including codes that appear twice.
        for (std::uint32_t i = 0; i < data->glyphCount; ++i) {
            EXPECT_GE(KitGetGlyph(font, data->glyphs[i].code), 0) << seed << " glyph " << i;
        }
    }
}

}  // namespace

namespace {

// The name field is filled entirely with 0x3042, leaving no terminator.
TEST_F(FontTest, AFontNameWithoutItsTerminatorStopsAtTheField) {
    std::vector<std::uint8_t> bytes = Repack(
        FontBytes(SmallFont(1, 0, {PatternGlyph(0, 'a', 2, 2, false)})),
        [](std::vector<std::uint8_t>& b) {
            // The name starts right after the 24-byte head, at two bytes per unit.
            for (std::size_t i = 0; i < kFontNameUnits; ++i) Put<std::uint16_t>(b, 24 + 2 * i, 0x3042);
        },
        nullptr);
    int font = FontFromBytes(bytes);
    ASSERT_GT(font, 0);
    const LoadedFontData* data = GetLoadedFontData(font);
    // The wide name keeps every unit and is terminated at index kFontNameUnits, one past the
    // field.
    EXPECT_EQ(0x3042, data->nameWide[kFontNameUnits - 1]);
    EXPECT_EQ(0, data->nameWide[kFontNameUnits]);
    std::size_t length = std::strlen(data->name);
    // The narrow name stays inside its buffer even though the source had no end.
    EXPECT_LT(length, sizeof data->name);
    EXPECT_EQ(0u, length % 2);  // whole two-byte characters only
}

}  // namespace
