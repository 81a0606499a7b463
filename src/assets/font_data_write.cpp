// Font data file writer: plain head, LZ-packed header, glyph images.
#include "assets/font_data_write.h"

#include <algorithm>
#include <cstring>

#include "assets/archive_write.h"

// Bytes per image row by pixel format, the same rule the loader applies by bit depth. For example,
// width 9 gives 2, 5 or 9 bytes; a negative width gives 0.
std::uint32_t FontImageRowBytes(int pixelFormat, int width) {
    std::uint32_t w = static_cast<std::uint32_t>(std::max(width, 0));
    if (pixelFormat == 0) return (w + 7) / 8;
    if (pixelFormat == 1) return (w + 1) / 2;
    return w;
}

void WriteFontDataImage(const FontWriteInput& input, std::vector<std::uint8_t>* out) {
    FontDataHeader header = {};
    std::memcpy(header.head.magic, "FNTF", 4);
    header.head.fontVersion = static_cast<std::uint16_t>(input.version);
    header.head.glyphCount = static_cast<std::uint32_t>(input.glyphs.size());
    // The name is cut to 127 units so the zeroed header always leaves a terminator.
    std::size_t nameUnits = std::min<std::size_t>(input.name.size(), kFontNameUnits - 1);
    for (std::size_t i = 0; i < nameUnits; ++i) header.fontName[i] = static_cast<std::uint16_t>(input.name[i]);
    header.metrics = input.metrics;
    // A version 0 file has no kerning pairs, so its count is written as 0.
    header.metrics.kerningCount = input.version == 0 ? 0 : static_cast<std::uint32_t>(input.kerning.size());
    header.pixelFormat = static_cast<std::uint8_t>(input.pixelFormat);

    // Glyph images, each raw or as its own LZ block.
    std::vector<std::uint8_t> images;
    std::vector<GlyphRecord> records(input.glyphs.size());
    std::uint32_t maxImage = 0;
    std::uint32_t wide = 0;
    for (std::size_t i = 0; i < input.glyphs.size(); ++i) {
        const FontWriteGlyph& g = input.glyphs[i];
        GlyphRecord& r = records[i];
        std::memset(&r, 0, sizeof r);
        r.code = g.code;
        r.drawX = g.drawX;
        r.drawY = g.drawY;
        r.advance = g.advance;
        r.imageWidth = g.width;
        r.imageHeight = g.height;
        r.imagePitch = g.pitch;
        // The offset is relative to the start of the image data, which the loader adds to
        // imageDataOffset.
        r.imageOffset = static_cast<std::uint32_t>(images.size());
        // Counts codes the loader will put in the wide list rather than the code table; the loader
        // refuses a file whose count differs.
        if (g.code >= 0x10000) ++wide;
        if (g.packed) {
            std::vector<std::uint8_t> block = EncodeArchiveLz(g.image.data(), g.image.size());
            r.imagePacked = 1;
            images.insert(images.end(), block.begin(), block.end());
            // The largest decoded size of a packed image sizes the loader's decode buffer, which
            // refuses any larger image.
            maxImage = std::max(maxImage, static_cast<std::uint32_t>(g.image.size()));
        } else {
            images.insert(images.end(), g.image.begin(), g.image.end());
        }
    }
    header.head.wideGlyphCount = wide;
    header.head.maxImageSize = maxImage;

    // The decoded header from offset 24 on; version 0 lacks bytes 300..343.
    std::vector<std::uint8_t> decoded(sizeof header);
    std::memcpy(decoded.data(), &header, sizeof header);
    if (input.version == 0) {
        // Removes the 44 bytes that a version 0 file lacks; the loader inserts them again as
        // zeros.
        decoded.erase(decoded.begin() + kFontVersion0GapStart,
                      decoded.begin() + kFontVersion0GapStart + kFontVersion0Gap);
    }
    const std::uint8_t* recordBytes = reinterpret_cast<const std::uint8_t*>(records.data());
    decoded.insert(decoded.end(), recordBytes, recordBytes + records.size() * sizeof(GlyphRecord));
    if (input.version != 0) {
        const std::uint8_t* pairBytes = reinterpret_cast<const std::uint8_t*>(input.kerning.data());
        decoded.insert(decoded.end(), pairBytes, pairBytes + input.kerning.size() * sizeof(KerningPair));
    }
    // The head stays plain and is not packed; only the bytes after offset 24 are packed.
    std::vector<std::uint8_t> block = EncodeArchiveLz(decoded.data() + kFontHeadSize, decoded.size() - kFontHeadSize);
    // The glyph images begin right after the head and the packed header.
    header.head.imageDataOffset = static_cast<std::uint32_t>(kFontHeadSize + block.size());

    out->clear();
    out->resize(kFontHeadSize);
    // The head is written last because imageDataOffset is known only once the header has been
    // packed.
    std::memcpy(out->data(), &header.head, kFontHeadSize);
    out->insert(out->end(), block.begin(), block.end());
    out->insert(out->end(), images.begin(), images.end());
}
