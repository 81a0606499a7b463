// Font data loader and the glyph cache fill of fonts made from font data files.
#include "assets/font_data.h"

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/archive_format.h"
#include "kit/kit_file.h"
#include "kit/kit_log.h"

namespace {

// Upper bound for a font's height and maxWidth; the parse refuses metrics outside 1..1024.
constexpr int kMetricMax = 1024;
// Codes below this (0..0xFFFF) are found through the direct code table; any higher code goes to
// the wide list.
constexpr std::size_t kDirectCodes = 0x10000;
// Limit, in UTF-16 units, on a wide path. It sizes the LoadFontData buffer and bounds the path
// length measured in ReadFontDataFile.
constexpr int kWidePathMax = 1024;

// Rounds up to a multiple of 8, for example 13 to 16, while 16 stays 16, so the parts of the font
// block start 8-byte aligned.
std::uint64_t Align8(std::uint64_t v) { return (v + 7) & ~7ull; }

// Reads through memcpy so that an unaligned offset in the file image is fine; the header asserts a
// little-endian host.
std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Converts between CP932 and UTF-16LE; returns the output length in output units, or
// -1. Only whole characters are written; out is always terminated.
long ConvertText(const char* to, const char* from, const void* in, std::size_t inBytes, void* out,
                 std::size_t outBytes, std::size_t unit) {
    // There must be room for at least the terminator unit.
    if (outBytes < unit) return -1;
    std::memset(out, 0, unit);
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* src = const_cast<char*>(static_cast<const char*>(in));
    std::size_t srcLeft = inBytes;
    char* dst = static_cast<char*>(out);
    // One unit is held back so the terminator at dst always fits after the converted text.
    std::size_t dstLeft = outBytes - unit;
    // A character that does not fit or cannot be converted ends the text there.
    iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    std::memset(dst, 0, unit);
    // Converts the byte count to units. For example, "AB" from UTF-16LE to CP932 with unit 1
    // writes 2 bytes and returns 2.
    return static_cast<long>((dst - static_cast<char*>(out)) / static_cast<long>(unit));
}

// Counts units up to the first zero, but never past limit, so a name without a terminator stops at
// limit.
std::size_t Utf16Length(const char16_t* text, std::size_t limit) {
    std::size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

// Release hook for the glyph cache, also used on each parse failure. Every pointer freed is either
// set or still zero from calloc. When the block was taken in place, allocation is the caller's
// buffer and it is freed here.
void FreeLoadedFont(void* data) {
    LoadedFontData* font = static_cast<LoadedFontData*>(data);
    if (font == nullptr) return;
    std::free(font->imagePath);
    std::free(font->readBuffer);
    std::free(font->codeTable);
    std::free(font->edgeStamp);
    std::free(font->allocation);
    std::free(font);
}

// Adapter from the kit's glyph source signature to AddGlyphToFontCache: it reorders the arguments
// and ignores the source data pointer.
int GlyphSource(int font, void*, int count, const std::uint32_t* codes, const std::uint32_t* selectors,
                int updateOption) {
    return AddGlyphToFontCache(count, codes, selectors, font, updateOption);
}

// length bytes of the file from offset (within fileSize): from the kept bytes, or read
// from the file into the read buffer. nullptr when they cannot be read.
const std::uint8_t* FileBytes(LoadedFontData* font, std::uint64_t offset, std::uint64_t length) {
    // A zero-length request needs no bytes, but a non-null pointer is still returned so the caller
    // does not treat it as a failure.
    if (length == 0) return font->file;  // an image without pixels
    // Written as offset <= kept and length <= kept - offset so that the sum offset + length cannot
    // overflow.
    if (offset <= font->fileBytesKept && length <= font->fileBytesKept - offset) return font->file + offset;
    // A font without an image path kept the whole file, so bytes past fileBytesKept cannot be
    // fetched.
    if (font->imagePath == nullptr || length > font->fileSize) return nullptr;
    // The read buffer only grows; each image read afterwards reuses it, so a returned pointer
    // holds only until the next read.
    if (length > font->readCapacity) {
        std::uint8_t* grown = static_cast<std::uint8_t*>(std::realloc(font->readBuffer, static_cast<std::size_t>(length)));
        if (grown == nullptr) return nullptr;
        font->readBuffer = grown;
        font->readCapacity = static_cast<std::size_t>(length);
    }
    const KitFileOps& ops = font->imageOps;
    // The file is opened again for each read and closed before returning, so no handle is held
    // between glyphs.
    KitFileHandle file = ops.open(font->imagePath, 0, 0);
    if (file == 0) return nullptr;
    std::int64_t got = -1;
    // Seeks from the start and checks that tell confirms the position before reading.
    if (ops.seek(file, static_cast<std::int64_t>(offset), 0) == 0 && ops.tell(file) == static_cast<std::int64_t>(offset)) {
        got = ops.read(font->readBuffer, 1, static_cast<std::size_t>(length), file);
    }
    ops.close(file);
    return got == static_cast<std::int64_t>(length) ? font->readBuffer : nullptr;
}

// The pixels of a glyph's image: raw in the file, or LZ-decoded into the decode
// buffer. nullptr when the image does not lie whole within the file.
const std::uint8_t* GlyphImage(LoadedFontData* font, const GlyphRecord* g) {
    std::uint64_t w = g->imageWidth;
    std::uint64_t h = g->imageHeight;
    std::uint64_t pitch = g->imagePitch;
    // Bytes per row: 1-bit rounds up to whole bytes, 4-bit packs two pixels per byte, and 8-bit
    // uses one byte per pixel. For example, w=10 at 4 bits gives 5.
    std::uint64_t rowBytes = font->bitsPerPixel == 0 ? (w + 7) / 8 : font->bitsPerPixel == 4 ? (w + 1) / 2 : w;
    std::uint64_t need = 0;
    if (w > 0 && h > 0) {
        // pitch is capped at INT_MAX because the blit takes it as an int.
        if (pitch < rowBytes || pitch > INT_MAX) return nullptr;
        // The last row needs only rowBytes, not a full pitch. For example, pitch 6, h 3 and
        // rowBytes 5 give 6*2+5 = 17.
        need = pitch * (h - 1) + rowBytes;
    }
    // imageOffset is relative to the start of the image data named in the head.
    std::uint64_t start = font->imageDataOffset + g->imageOffset;
    if (start > font->fileSize) return nullptr;
    std::uint64_t left = font->fileSize - start;
    if (g->imagePacked != 1) {
        if (need > left) return nullptr;
        return FileBytes(font, start, need);
    }
    // A packed image needs its 8 size bytes plus at least one more.
    if (left < 9) return nullptr;
    const std::uint8_t* sizes = FileBytes(font, start, 8);
    if (sizes == nullptr) return nullptr;
    // The first word is the decoded size and the second is the size of the whole packed block
    // handed to the decoder from start.
    std::uint32_t decoded = ReadU32(sizes);
    std::uint32_t packed = ReadU32(sizes + 4);
    // The decoded size must fit the decode buffer and cover every row the blit reads.
    if (packed < 9 || packed > left || decoded > font->maxImageSize || decoded < need) return nullptr;
    const std::uint8_t* at = FileBytes(font, start, packed);
    if (at == nullptr) return nullptr;
    // Decodes into the font's single decode buffer, so the result is only good until the next
    // packed glyph is decoded.
    std::int64_t got = DecodeArchiveLz(at, packed, font->decodeBuffer, font->maxImageSize);
    if (got != static_cast<std::int64_t>(decoded)) return nullptr;
    return font->decodeBuffer;
}

void MakeEdgeStamp(std::uint8_t* stamp, int edge) {
    int side = 2 * edge + 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int dx = x - edge;
            int dy = y - edge;
            stamp[y * side + x] = dx * dx + dy * dy <= edge * edge ? 255 : 0;
        }
    }
}

}  // namespace

// A font's source data is read as LoadedFontData only when its source function is GlyphSource; any
// other font gives nullptr.
const LoadedFontData* GetLoadedFontData(int font) {
    KitGlyphSourceFn fn = nullptr;
    void* data = nullptr;
    if (KitGetFontSource(font, &fn, &data) != 0 || fn != GlyphSource) return nullptr;
    return static_cast<const LoadedFontData*>(data);
}

const GlyphRecord* FindFontGlyph(const LoadedFontData* font, std::uint32_t code) {
    if (font == nullptr) return nullptr;
    // The table has 65536 entries, so any code below kDirectCodes is a direct index.
    if (code < kDirectCodes) return font->codeTable[code];
    // Linear scan in file order: for a repeated wide code, the first record wins.
    for (std::uint32_t i = 0; i < font->wideCount; ++i) {
        if (font->wideList[i]->code == code) return font->wideList[i];
    }
    return nullptr;
}

namespace {

// Where a font read lazily reads its glyph images from.
struct ImageSource {
    const char* path;   // program path
    const KitFileOps* ops;
};

// The parse of a font data file of size bytes whose first kept bytes are image (the
// whole file, or at least its head and header block when source names the file to
// read the glyph images from). The font keeps one block: those bytes, then the
// unpacked header, the code tables and a decode buffer. When image already is such a
// block (malloc'd, capacity bytes) it is used in place and *taken is set (the font, or
// the failure, frees it); otherwise the bytes are copied into a new block.
int ParseFontDataInto(const FontDataParams* params, int handle, const void* image, std::size_t kept,
                      std::size_t size, const ImageSource* source, std::uint64_t capacity, int edgeSize,
                      const char** reasonOut, bool* taken) {
    *taken = false;
    // Lets every failure path write *reason without checking reasonOut.
    const char* unused = nullptr;
    const char** reason = reasonOut != nullptr ? reasonOut : &unused;
    *reason = "";
    // The edge stamp grows with the square of the edge: refuse a size the glyph
    // cache will not take before anything is built for it.
    if (edgeSize > kKitFontEdgeMax) {
        *reason = "edge size too large";
        // Returned before anything is allocated, so *taken stays false and the caller keeps its
        // buffer.
        return -1;
    }
    // The kept bytes must hold the head and can be no more than the file.
    if (image == nullptr || size < kFontHeadSize || kept < kFontHeadSize || kept > size) {
        *reason = "shorter than its head";
        return -1;
    }
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(image);
    FontDataHead head;
    std::memcpy(&head, bytes, sizeof head);
    if (std::memcmp(head.magic, "FNTF", 4) != 0) {
        *reason = "not font data";
        return -1;
    }
    if (head.fontVersion > kFontDataVersionMax) {
        *reason = "unknown version";
        return -1;
    }
    if (size > kFontFileMax) {
        *reason = "too large";
        return -1;
    }
    // The header block needs its two size words and at least one packed byte after the head.
    if (size < kFontHeadSize + 9 || kept < kFontHeadSize + 9) {
        *reason = "no header block";
        return -1;
    }
    // e is the decoded size of the header after the head; packed is the size of the LZ block that
    // follows the head.
    std::uint64_t e = ReadU32(bytes + kFontHeadSize);
    std::uint64_t packed = ReadU32(bytes + kFontHeadSize + 4);
    // The packed block must lie within both the file and the kept bytes, since it is decoded from
    // the kept bytes.
    if (packed < 9 || packed > size - kFontHeadSize || packed > kept - kFontHeadSize) {
        *reason = "header block beyond the file";
        return -1;
    }
    bool v0 = head.fontVersion == 0;
    // A version 0 file is decoded into the version 1 layout, so its header gets 44 bytes more. For
    // example, e=1000 gives 24+1000+44 = 1068.
    std::uint64_t headerSize = kFontHeadSize + e + (v0 ? kFontVersion0Gap : 0);
    // The minimum of 412 bytes guarantees the FontDataHeader copy below and the version 0 memmove
    // length are in range.
    if (e > kFontHeaderDecodedMax || headerSize < kFontHeaderSize) {
        *reason = "header size out of range";
        return -1;
    }
    std::uint64_t glyphBytes = static_cast<std::uint64_t>(head.glyphCount) * sizeof(GlyphRecord);
    // All glyph records must lie inside the decoded header, and the wide glyphs are a subset of
    // all glyphs.
    if (kFontHeaderSize + glyphBytes > headerSize || head.wideGlyphCount > head.glyphCount) {
        *reason = "glyph records beyond the header";
        return -1;
    }
    if (head.maxImageSize > kFontImageSizeMax) {
        *reason = "glyph image size out of range";
        return -1;
    }
    if (head.imageDataOffset > size) {
        *reason = "glyph images beyond the file";
        return -1;
    }

    // Block layout: the kept bytes, then the header aligned to 8, then the wide list, then the
    // decode buffer. For example, kept 1001 and headerSize 1068 give offHeader 1008 and offWide
    // 2080; with 3 wide glyphs the decode buffer starts at 2104, and maxImageSize 500 makes total
    // 2604.
    std::uint64_t offHeader = Align8(kept);
    std::uint64_t offWide = Align8(offHeader + headerSize);
    std::uint64_t offDecode = offWide + static_cast<std::uint64_t>(head.wideGlyphCount) * sizeof(const GlyphRecord*);
    std::uint64_t total = offDecode + head.maxImageSize;
    LoadedFontData* font = static_cast<LoadedFontData*>(std::calloc(1, sizeof(LoadedFontData)));
    // An in-place buffer must already hold the kept bytes at offset 0. The header starts at or
    // after kept, so decoding into it never overwrites the packed source.
    const bool inPlace = capacity >= total;
    std::uint8_t* block = inPlace ? const_cast<std::uint8_t*>(bytes) : static_cast<std::uint8_t*>(std::malloc(total));
    // The code table on its own, cleared by the allocator: only the pages that codes of
    // the font fall on are ever touched.
    const GlyphRecord** codes = static_cast<const GlyphRecord**>(std::calloc(kDirectCodes, sizeof(const GlyphRecord*)));
    // On this path an in-place block is left alone and *taken stays false, so the caller frees it.
    if (font == nullptr || block == nullptr || codes == nullptr) {
        std::free(font);
        if (!inPlace) std::free(block);
        std::free(codes);
        *reason = "no memory";
        return -1;
    }
    font->allocation = block;
    font->codeTable = codes;
    *taken = inPlace;
    if (!inPlace) std::memcpy(block, bytes, kept);
    font->file = block;
    font->fileSize = size;
    font->fileBytesKept = kept;
    // Only a file that is not wholly kept remembers its path and file operations, so that
    // FileBytes can read glyph images later.
    if (source != nullptr && kept < size) {
        font->imagePath = strdup(source->path);
        font->imageOps = *source->ops;
        if (font->imagePath == nullptr) {
            FreeLoadedFont(font);
            *reason = "no memory";
            return -1;
        }
    }
    font->header = block + offHeader;
    font->headerSize = headerSize;
    // The decoded size must equal e exactly, or the glyph and kerning bounds checked above would
    // not hold.
    std::int64_t got = DecodeArchiveLz(bytes + kFontHeadSize, packed, font->header + kFontHeadSize, e);
    if (got < 0 || static_cast<std::uint64_t>(got) != e) {
        FreeLoadedFont(font);
        *reason = "damaged header block";
        return -1;
    }
    // The head is stored in front of the decoded header, so the header block reads as one
    // FontDataHeader from offset 0.
    std::memcpy(font->header, bytes, kFontHeadSize);
    if (v0) {
        // Version 0 lacks bytes 300..343: move the rest up and clear the gap.
        std::memmove(font->header + kFontVersion0GapStart + kFontVersion0Gap, font->header + kFontVersion0GapStart,
                     kFontHeadSize + e - kFontVersion0GapStart);
        // Clears the opened gap so that a version 0 font reads those fields as zero.
        std::memset(font->header + kFontVersion0GapStart, 0, kFontVersion0Gap);
    }
    FontDataHeader header;
    std::memcpy(&header, font->header, sizeof header);
    // pixelFormat indexes the three-entry kTypes and kBits tables below, so it must be 0..2.
    if (header.pixelFormat > 2) {
        FreeLoadedFont(font);
        *reason = "unknown pixel format";
        return -1;
    }
    std::uint64_t kerningCount = header.metrics.kerningCount;
    // Kerning pairs follow the glyph records and must also end within the decoded header.
    if (kFontHeaderSize + glyphBytes + kerningCount * sizeof(KerningPair) > headerSize) {
        FreeLoadedFont(font);
        *reason = "kerning pairs beyond the header";
        return -1;
    }
    const FontMetrics& m = header.metrics;
    if (m.height < 1 || m.height > kMetricMax || m.maxWidth < 1 || m.maxWidth > kMetricMax || m.addHeight > m.height) {
        FreeLoadedFont(font);
        *reason = "metrics out of range";
        return -1;
    }

    // Glyph records and kerning pairs are used in place inside the decoded header; no copy is
    // made.
    font->glyphs = reinterpret_cast<const GlyphRecord*>(font->header + kFontHeaderSize);
    font->glyphCount = head.glyphCount;
    font->kerning = kerningCount > 0 ? reinterpret_cast<const KerningPair*>(font->header + kFontHeaderSize + glyphBytes)
                                     : nullptr;
    font->kerningCount = static_cast<std::uint32_t>(kerningCount);
    font->wideList = reinterpret_cast<const GlyphRecord**>(block + offWide);
    font->decodeBuffer = block + offDecode;
    font->maxImageSize = head.maxImageSize;
    font->imageDataOffset = head.imageDataOffset;
    font->fromFontData = 1;
    font->pixelFormat = header.pixelFormat;
    static const int kTypes[3] = {0x00, 0x12, 0x22};
    static const int kBits[3] = {0, 4, 8};
    // An edge adds 1 to the table value. For example, pixelFormat 1 with edge 2 gives 0x13.
    font->fontType = kTypes[header.pixelFormat] + (edgeSize > 0 ? 1 : 0);
    font->bitsPerPixel = kBits[header.pixelFormat];

    std::uint32_t wide = 0;
    // Codes below 0x10000 go into the table, where a later duplicate replaces an earlier one.
    // Higher codes fill the wide list in file order, and their number must equal wideGlyphCount
    // exactly.
    for (std::uint32_t i = 0; i < head.glyphCount; ++i) {
        const GlyphRecord* g = &font->glyphs[i];
        if (g->code < kDirectCodes) {
            font->codeTable[g->code] = g;
            continue;
        }
        // This check comes before the store, so the wide list, sized from the head, is never
        // overrun.
        if (wide >= head.wideGlyphCount) {
            FreeLoadedFont(font);
            *reason = "more wide glyphs than announced";
            return -1;
        }
        font->wideList[wide++] = g;
    }
    if (wide != head.wideGlyphCount) {
        FreeLoadedFont(font);
        *reason = "fewer wide glyphs than announced";
        return -1;
    }
    font->wideCount = wide;

    font->metrics = header.metrics;
    font->edgeSize = std::max(edgeSize, 0);
    // The name is at most 128 units, so the copy plus the terminator fits nameWide's 256 units.
    std::size_t nameUnits = Utf16Length(reinterpret_cast<const char16_t*>(header.fontName), kFontNameUnits);
    std::memcpy(font->nameWide, header.fontName, nameUnits * 2);
    font->nameWide[nameUnits] = 0;
    // If the name cannot be converted, it is left empty rather than failing the load.
    if (ConvertText("CP932", "UTF-16LE", header.fontName, nameUnits * 2, font->name, sizeof font->name, 1) < 0) {
        font->name[0] = '\0';
    }

    // A stamp is built only for edges above 4; smaller edges pass a null stamp to the cache.
    if (font->edgeSize > 4) {
        std::size_t side = 2 * static_cast<std::size_t>(font->edgeSize) + 1;
        font->edgeStamp = static_cast<std::uint8_t*>(std::malloc(side * side));
        if (font->edgeStamp == nullptr) {
            FreeLoadedFont(font);
            *reason = "no memory";
            return -1;
        }
        MakeEdgeStamp(font->edgeStamp, font->edgeSize);
    }

    KitFontSetup setup = {};
    setup.metrics.size = m.size;
    setup.metrics.height = m.height;
    setup.metrics.addHeight = m.addHeight;
    setup.metrics.maxWidth = m.maxWidth;
    setup.metrics.ascent = m.ascent;
    setup.metrics.thickness = m.thickness;
    setup.metrics.italic = m.italic;
    setup.metrics.charSet = m.charSet;
    setup.metrics.charCodeFormat = m.charCodeFormat;
    setup.fontType = font->fontType;
    setup.bitsPerPixel = font->bitsPerPixel;
    setup.edgeSize = font->edgeSize;
    setup.edgeStamp = font->edgeStamp;
    setup.kerning = font->kerning;
    setup.kerningCount = font->kerningCount;
    setup.source = GlyphSource;
    setup.release = FreeLoadedFont;
    setup.sourceData = font;
    // Once the cache is set up, it holds the font and frees it through the release hook. If setup
    // fails, the font is freed here instead.
    if (KitSetupFontCache(handle, &setup, params) != 0) {
        FreeLoadedFont(font);
        *reason = "glyph cache not made";
        return -1;
    }
    return 0;
}

// The size of the block ParseFontDataInto lays out for fileSize bytes kept of a file
// whose first bytes are head (at least kFontHeadSize + 8); 0 when the head does not tell.
std::uint64_t FontBlockSize(const std::uint8_t* head, std::uint64_t fileSize) {
    // Repeats the parse's checks on the head and the layout arithmetic, so the block it sizes is
    // big enough to be used in place.
    FontDataHead h;
    std::memcpy(&h, head, sizeof h);
    if (std::memcmp(h.magic, "FNTF", 4) != 0 || h.fontVersion > kFontDataVersionMax) return 0;
    const std::uint64_t e = ReadU32(head + kFontHeadSize);
    if (e > kFontHeaderDecodedMax || h.maxImageSize > kFontImageSizeMax) return 0;
    const std::uint64_t headerSize = kFontHeadSize + e + (h.fontVersion == 0 ? kFontVersion0Gap : 0);
    // Glyph counts the header block cannot hold are refused by the parse: no block for them.
    const std::uint64_t glyphBytes = static_cast<std::uint64_t>(h.glyphCount) * sizeof(GlyphRecord);
    if (kFontHeaderSize + glyphBytes > headerSize || h.wideGlyphCount > h.glyphCount) return 0;
    // Must match offHeader and offWide in ParseFontDataInto, which also aligns kept and then the
    // end of the header.
    const std::uint64_t offWide = Align8(Align8(fileSize) + headerSize);
    return offWide + static_cast<std::uint64_t>(h.wideGlyphCount) * sizeof(const GlyphRecord*) + h.maxImageSize;
}

}  // namespace

int ParseFontData(const FontDataParams* params, int handle, const void* image, std::size_t size, int edgeSize,
                  const char** reasonOut) {
    bool taken = false;
    // The source is null and the capacity is 0, so the image is always copied and never taken
    // over; the caller keeps its buffer.
    return ParseFontDataInto(params, handle, image, size, size, nullptr, 0, edgeSize, reasonOut, &taken);
}

int ReadFontDataFile(const FontDataParams* params, int handle, const char16_t* path, int edgeSize) {
    // The CP932 form of a path takes up to 2 bytes per UTF-16 unit, hence twice kWidePathMax.
    char programPath[kWidePathMax * 2];
    if (path == nullptr ||
        ConvertText("CP932", "UTF-16LE", path, Utf16Length(path, kWidePathMax) * 2, programPath, sizeof programPath,
                    1) < 0) {
        KitLog("Font Data File Open Error : %s", "");
        return -1;
    }
    const KitFileOps* ops = KitCurrentFileOps();
    KitFileHandle file = ops->open(programPath, 0, 0);
    if (file == 0) {
        KitLog("Font Data File Open Error : %s", programPath);
        return -1;
    }
    std::int64_t size = -1;
    // The size comes from seeking to the end (whence 2); the file is then rewound for reading.
    if (ops->seek(file, 0, 2) == 0) size = ops->tell(file);
    ops->seek(file, 0, 0);
    if (size < 0 || static_cast<std::uint64_t>(size) > kFontFileMax) {
        ops->close(file);
        KitLog("Font Data File Format Error : %s (%s)", programPath, size < 0 ? "no size" : "too large");
        return -1;
    }
    // The head and the header block are read straight into the block the font keeps,
    // when the head tells how large that block is; the glyph images stay in the file.
    std::uint64_t capacity = 0;
    std::uint64_t kept = static_cast<std::uint64_t>(size);
    std::uint8_t head[kFontHeadSize + 8];
    // Reads the head and both size words of the header block to learn the packed size and the
    // block size.
    if (static_cast<std::uint64_t>(size) >= sizeof head && ops->read(head, 1, sizeof head, file) ==
                                                               static_cast<std::int64_t>(sizeof head)) {
        const std::uint64_t packed = ReadU32(head + kFontHeadSize + 4);
        // Only the head and the packed header are read; the glyph images stay in the file. A
        // packed size past the file keeps the whole file, and the parse then rejects it.
        if (packed <= kept - kFontHeadSize) kept = kFontHeadSize + packed;
        capacity = FontBlockSize(head, kept);
    }
    ops->seek(file, 0, 0);
    // A capacity of 0 or one too small to hold the kept bytes means a plain buffer, which the
    // parse copies from.
    if (capacity < kept) capacity = 0;
    std::uint8_t* buffer = static_cast<std::uint8_t*>(
        std::malloc(capacity > 0 ? static_cast<std::size_t>(capacity) : kept > 0 ? static_cast<std::size_t>(kept) : 1));
    if (buffer == nullptr) {
        ops->close(file);
        KitLog("Font Data File Load : Memory Alloc Error : %s", programPath);
        return -1;
    }
    // The file is rewound at this point, so this reads exactly the first kept bytes.
    std::int64_t got = kept > 0 ? ops->read(buffer, 1, static_cast<std::size_t>(kept), file) : 0;
    ops->close(file);
    if (got != static_cast<std::int64_t>(kept)) {
        std::free(buffer);
        KitLog("Font Data File Format Error : %s (%s)", programPath, "short read");
        return -1;
    }
    const char* reason = "";
    bool taken = false;
    const ImageSource source = {programPath, ops};
    int result = ParseFontDataInto(params, handle, buffer, static_cast<std::size_t>(kept),
                                   static_cast<std::size_t>(size), &source, capacity, edgeSize, &reason, &taken);
    // The buffer is freed only when the parse did not take it as the font's block.
    if (!taken) std::free(buffer);
    if (result != 0) KitLog("Font Data File Format Error : %s (%s)", programPath, reason);
    return result;
}

int LoadFontDataWithParams(const FontDataParams* params, const char16_t* path, int edgeSize) {
    int handle = KitCreateFontHandle();
    if (handle < 0) return -1;
    // The new handle is deleted on failure, so a failed load leaves no handle behind.
    if (ReadFontDataFile(params, handle, path, edgeSize) != 0) {
        KitDeleteFontHandle(handle);
        return -1;
    }
    return handle;
}

int LoadFontDataWide(const char16_t* path, int edgeSize) {
    FontDataParams params;
    KitGetFontCreateParams(&params);
    return LoadFontDataWithParams(&params, path, edgeSize);
}

int LoadFontData(const char* path, int edgeSize) {
    char16_t wide[kWidePathMax];
    if (path == nullptr ||
        ConvertText("UTF-16LE", "CP932", path, std::strlen(path), wide, sizeof wide, 2) < 0) {
        KitLog("Font Data File Open Error : %s", path != nullptr ? path : "");
        return -1;
    }
    return LoadFontDataWide(wide, edgeSize);
}

int AddGlyphToFontCache(int count, const std::uint32_t* codes, const std::uint32_t* selectors, int font,
                        int updateOption) {
    // Returns -1 when the handle is not a font made from font data.
    LoadedFontData* data = const_cast<LoadedFontData*>(GetLoadedFontData(font));
    if (data == nullptr || codes == nullptr) return -1;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        std::uint32_t code = codes[i];
        std::uint32_t selector = selectors != nullptr ? selectors[i] : 0;
        // A character with a non-zero selector is skipped.
        if (selector != 0) continue;
        const GlyphRecord* g = FindFontGlyph(data, code);
        if (g == nullptr) continue;
        // The pixels may point into the read or decode buffer, so they are blitted before the next
        // glyph is fetched.
        const std::uint8_t* pixels = GlyphImage(data, g);
        if (pixels == nullptr) continue;
        int slot = KitTakeGlyphSlot(font);
        // A character with no record, an image outside the file, or no free slot is skipped, and
        // the loop continues.
        if (slot < 0) continue;
        if (KitBlitGlyphToFontCache(font, slot, code, 0, 0, data->bitsPerPixel, pixels, g->imageWidth, g->imageHeight,
                                    static_cast<int>(std::min<std::uint32_t>(g->imagePitch, INT_MAX)), g->drawX,
                                    g->drawY, g->advance, updateOption) == 0) {
            last = slot;
        }
    }
    // Returns the last slot blitted successfully, or -1 when no character was added.
    return last;
}
