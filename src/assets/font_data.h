// Font data files (".dft"): a plain 24-byte head, an LZ-packed header with the font's
// name, metrics, glyph records and kerning pairs, then the glyph images. The loader
// turns a file into a kit font handle; the glyph cache fill puts a glyph's image into
// the font's cache when text needs it. A font loaded from a file keeps its head and
// header only: a glyph's image is read from the file (through the file operations it
// was loaded with) when the glyph first goes into the cache.
//
// Every value read from a font data file is outside input: sizes, counts, offsets and
// glyph geometry are checked before use, and a damaged file gives -1 and a log line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "kit/kit_file.h"
#include "kit/kit_text.h"

static_assert(std::endian::native == std::endian::little, "font data files are little-endian");

inline constexpr std::uint16_t kFontDataVersionMax = 1;
inline constexpr std::size_t kFontHeadSize = 24;
inline constexpr std::size_t kFontHeaderSize = 412;      // decoded header up to the glyph records
inline constexpr std::size_t kFontVersion0Gap = 44;      // bytes 300..343 a version 0 file lacks
inline constexpr std::size_t kFontVersion0GapStart = 300;
inline constexpr int kFontNameUnits = 128;

// Caps on what a file may announce.
inline constexpr std::uint64_t kFontFileMax = 256ull << 20;
inline constexpr std::uint64_t kFontHeaderDecodedMax = 64ull << 20;
inline constexpr std::uint32_t kFontImageSizeMax = 16u << 20;

struct FontDataHead {
    std::uint8_t magic[4];        // "FNTF"
    std::uint16_t fontVersion;
    std::uint16_t reserved;
    std::uint32_t imageDataOffset;
    std::uint32_t maxImageSize;
    std::uint32_t glyphCount;
    std::uint32_t wideGlyphCount;
};
static_assert(sizeof(FontDataHead) == 24);
static_assert(offsetof(FontDataHead, fontVersion) == 4);
static_assert(offsetof(FontDataHead, imageDataOffset) == 8);
static_assert(offsetof(FontDataHead, maxImageSize) == 12);
static_assert(offsetof(FontDataHead, glyphCount) == 16);
static_assert(offsetof(FontDataHead, wideGlyphCount) == 20);

struct FontMetrics {
    std::uint16_t thickness;
    std::uint16_t size;
    std::uint16_t height;
    std::uint16_t addHeight;
    std::uint8_t italic;
    std::uint8_t reserved0;
    std::uint16_t maxWidth;
    std::uint16_t charSet;
    std::uint16_t charCodeFormat;
    std::int16_t ascent;
    std::uint8_t reserved1[2];
    std::uint32_t kerningCount;
    std::uint8_t reserved2[40];
};
static_assert(sizeof(FontMetrics) == 64);
static_assert(offsetof(FontMetrics, addHeight) == 6);
static_assert(offsetof(FontMetrics, italic) == 8);
static_assert(offsetof(FontMetrics, maxWidth) == 10);
static_assert(offsetof(FontMetrics, charCodeFormat) == 14);
static_assert(offsetof(FontMetrics, ascent) == 16);
static_assert(offsetof(FontMetrics, kerningCount) == 20);

// The decoded header up to the glyph records (version 1 layout).
struct FontDataHeader {
    FontDataHead head;
    std::uint16_t fontName[kFontNameUnits];  // UTF-16LE, zero-terminated
    FontMetrics metrics;
    std::uint8_t pixelFormat;                // 0 1-bit, 1 4-bit, 2 8-bit
    std::uint8_t reserved[67];
};
static_assert(sizeof(FontDataHeader) == kFontHeaderSize);
static_assert(offsetof(FontDataHeader, fontName) == 24);
static_assert(offsetof(FontDataHeader, metrics) == 280);
static_assert(offsetof(FontDataHeader, pixelFormat) == 344);

struct GlyphRecord {
    std::uint32_t code;
    std::uint8_t imagePacked;
    std::uint8_t reserved0;
    std::int16_t drawX;
    std::int16_t drawY;
    std::int16_t advance;
    std::uint16_t imageWidth;
    std::uint16_t imageHeight;
    std::uint32_t imageOffset;
    std::uint32_t imagePitch;
    std::uint8_t reserved1[8];
};
static_assert(sizeof(GlyphRecord) == 32);
static_assert(offsetof(GlyphRecord, imagePacked) == 4);
static_assert(offsetof(GlyphRecord, drawX) == 6);
static_assert(offsetof(GlyphRecord, advance) == 10);
static_assert(offsetof(GlyphRecord, imageWidth) == 12);
static_assert(offsetof(GlyphRecord, imageOffset) == 16);
static_assert(offsetof(GlyphRecord, imagePitch) == 20);

// The creation parameters of the kit (the program keeps the defaults).
using FontDataParams = KitFontCreateParams;

// What the loader keeps with a font handle.
struct LoadedFontData {
    std::uint8_t* allocation;         // the one allocation below
    const std::uint8_t* file;         // copy of the file's first fileBytesKept bytes
    std::uint64_t fileSize;
    std::uint64_t fileBytesKept;      // fileSize, or the head and header of a font read lazily
    char* imagePath;                  // the file's program path (malloc'd) when read lazily
    KitFileOps imageOps;              // the file operations it was loaded with
    std::uint8_t* readBuffer;         // a glyph image read from the file (malloc'd)
    std::size_t readCapacity;
    std::uint8_t* header;             // decoded header (8-byte aligned)
    std::uint64_t headerSize;
    const GlyphRecord* glyphs;
    std::uint32_t glyphCount;
    const KerningPair* kerning;       // nullptr without pairs
    std::uint32_t kerningCount;
    const GlyphRecord** codeTable;    // 65536 entries (malloc'd)
    const GlyphRecord** wideList;     // wideGlyphCount entries, file order
    std::uint32_t wideCount;
    std::uint8_t* decodeBuffer;       // maxImageSize bytes
    std::uint32_t maxImageSize;
    std::uint64_t imageDataOffset;
    FontMetrics metrics;
    std::uint8_t pixelFormat;
    int fontType;
    int bitsPerPixel;
    int edgeSize;
    std::uint8_t* edgeStamp;          // (2e+1)^2 levels for an edge above 4
    char16_t nameWide[256];
    char name[256];                   // CP932
    int fromFontData;
};

// Loads a font data file (program path, CP932) into a new kit font handle; -1 on failure.
int LoadFontData(const char* path, int edgeSize);
int LoadFontDataWide(const char16_t* path, int edgeSize);
int LoadFontDataWithParams(const FontDataParams* params, const char16_t* path, int edgeSize);
// Reads the file through the kit's file operations and parses it onto handle. 0 or -1.
int ReadFontDataFile(const FontDataParams* params, int handle, const char16_t* path, int edgeSize);
// Builds the loaded font from a file image (copied) onto handle. 0 or -1; reasonOut, when
// given, receives a short text naming what was wrong.
int ParseFontData(const FontDataParams* params, int handle, const void* image, std::size_t size,
                  int edgeSize, const char** reasonOut = nullptr);

// The glyph source of fonts made from font data: adds count characters to the font's
// cache and returns the last slot filled, or -1.
int AddGlyphToFontCache(int count, const std::uint32_t* codes, const std::uint32_t* selectors, int font,
                        int updateOption);

// The loaded font data of a handle (nullptr for a font not made from a font data file).
const LoadedFontData* GetLoadedFontData(int font);
// The glyph record of a code (code table or wide list), or nullptr.
const GlyphRecord* FindFontGlyph(const LoadedFontData* font, std::uint32_t code);
