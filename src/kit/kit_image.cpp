// Picture codecs: PNG (libpng), JPEG (libjpeg) and BMP (our own reader and writer; the
// reader takes 1, 4, 8 (also run-length coded), 16, 24 and 32 bits a pixel).
// Every size is checked against the caps before pixel memory is allocated.
#include <cstddef>
#include <cstdio>

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit_internal.h"
#include "kit/kit_log.h"

namespace {

std::uint32_t Premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    std::uint32_t r = ((argb >> 16) & 0xFF) * a + 127;
    std::uint32_t g = ((argb >> 8) & 0xFF) * a + 127;
    std::uint32_t b = (argb & 0xFF) * a + 127;
    r = (r + (r >> 8)) >> 8;
    g = (g + (g >> 8)) >> 8;
    b = (b + (b >> 8)) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t* AllocatePixels(int width, int height) {
    return KitAllocatePixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

// --- PNG -----------------------------------------------------------------------------

int DecodePng(const std::uint8_t* data, std::size_t size, const char* name, KitDecodedImage* out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        KitLog("kit: damaged PNG picture %s (%s)", name, image.message);
        return -1;
    }
    if (!KitPictureSizeAllowed(image.width, image.height)) {
        KitLog("kit: PNG picture %s too large (%u x %u)", name, image.width, image.height);
        png_image_free(&image);
        return -1;
    }
    int hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? 1 : 0;
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in memory on little-endian hosts
    int width = static_cast<int>(image.width);
    int height = static_cast<int>(image.height);
    std::uint32_t* pixels = AllocatePixels(width, height);
    if (pixels == nullptr) {
        png_image_free(&image);
        KitLog("kit: no memory for PNG picture %s", name);
        return -1;
    }
    if (!png_image_finish_read(&image, nullptr, pixels, width * 4, nullptr)) {
        KitLog("kit: damaged PNG picture %s (%s)", name, image.message);
        std::free(pixels);
        png_image_free(&image);
        return -1;
    }
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (hasAlpha) {
        for (std::size_t i = 0; i < count; ++i) pixels[i] = Premultiply(pixels[i]);
    }
    out->pixels = pixels;
    out->width = width;
    out->height = height;
    out->hasAlpha = hasAlpha;
    return 0;
}

// --- JPEG ----------------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr cinfo) {
    JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void JpegMessage(j_common_ptr cinfo, int level) {
    // A file that ends early is damaged; other warnings are tolerated silently.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) JpegFail(cinfo);
}

int DecodeJpeg(const std::uint8_t* data, std::size_t size, const char* name,
               KitDecodedImage* out) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::uint32_t* volatile pixels = nullptr;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = JpegFail;
    err.base.emit_message = JpegMessage;
    err.message[0] = '\0';
    if (setjmp(err.jump) != 0) {
        KitLog("kit: damaged JPEG picture %s (%s)", name, err.message);
        jpeg_destroy_decompress(&cinfo);
        std::free(pixels);
        return -1;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!KitPictureSizeAllowed(cinfo.image_width, cinfo.image_height)) {
        KitLog("kit: JPEG picture %s too large (%u x %u)", name, cinfo.image_width,
               cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return -1;
    }
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    int width = static_cast<int>(cinfo.output_width);
    int height = static_cast<int>(cinfo.output_height);
    pixels = AllocatePixels(width, height);
    if (pixels == nullptr) {
        std::snprintf(err.message, sizeof err.message, "no memory");
        std::longjmp(err.jump, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + static_cast<std::size_t>(cinfo.output_scanline) * width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
    out->pixels = pixels;
    out->width = width;
    out->height = height;
    out->hasAlpha = 0;
    return 0;
}

// --- BMP -----------------------------------------------------------------------------

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// A channel of a 16- or 32-bit pixel: the bits under its mask, scaled to 0..255.
struct MaskChannel {
    std::uint32_t mask;
    int shift;        // of the mask's lowest bit
    std::uint32_t m;  // the mask shifted down: the channel's largest value
};

MaskChannel MakeMaskChannel(std::uint32_t mask) {
    MaskChannel c = {mask, 0, 0};
    if (mask == 0) return c;
    while (((mask >> c.shift) & 1) == 0) ++c.shift;
    c.m = mask >> c.shift;
    return c;
}

std::uint32_t ChannelValue(std::uint32_t value, const MaskChannel& c) {
    if (c.mask == 0) return 0;
    const std::uint32_t v = (value & c.mask) >> c.shift;
    if (c.m == 255) return v;  // an 8-bit channel is its own scale
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) * 255 + c.m / 2) / c.m);
}

// What a BMP header says: the picture's size and how its pixels are stored.
struct BmpHeader {
    std::uint32_t dataOffset;
    std::uint32_t headerSize;
    std::int64_t width;
    std::int64_t height;  // made positive; topDown tells the row order
    bool topDown;
    int bits;
    std::uint32_t compression;
    std::uint32_t paletteCount;
    int paletteEntrySize;
    std::uint32_t masks[4];
};

// Reads the file header, the info header and the masks that follow it. False, with a
// log line, when they are damaged or the size is beyond the caps.
bool ReadBmpHeader(const std::uint8_t* data, std::size_t size, const char* name, BmpHeader* out) {
    if (size < 14 + 12) {
        KitLog("kit: damaged BMP picture %s (too short)", name);
        return false;
    }
    BmpHeader b = {};
    b.dataOffset = Le32(data + 10);
    b.headerSize = Le32(data + 14);
    if (b.headerSize < 12 || b.headerSize > size - 14) {
        KitLog("kit: damaged BMP picture %s (header)", name);
        return false;
    }
    const std::uint8_t* h = data + 14;
    b.paletteEntrySize = 4;
    b.masks[0] = 0x00FF0000u;
    b.masks[1] = 0x0000FF00u;
    b.masks[2] = 0x000000FFu;
    if (b.headerSize == 12) {
        b.width = Le16(h + 4);
        b.height = static_cast<std::int16_t>(Le16(h + 6));
        b.bits = Le16(h + 10);
        b.paletteEntrySize = 3;
    } else {
        if (b.headerSize < 40) {
            KitLog("kit: damaged BMP picture %s (header)", name);
            return false;
        }
        b.width = static_cast<std::int32_t>(Le32(h + 4));
        b.height = static_cast<std::int32_t>(Le32(h + 8));
        b.bits = Le16(h + 14);
        b.compression = Le32(h + 16);
        b.paletteCount = Le32(h + 32);
        if (b.compression == 3) {
            // Masks follow a 40-byte header, or are part of a longer one.
            std::size_t maskAt = 14 + 40;
            if (maskAt + 12 > size) {
                KitLog("kit: damaged BMP picture %s (masks)", name);
                return false;
            }
            b.masks[0] = Le32(data + maskAt);
            b.masks[1] = Le32(data + maskAt + 4);
            b.masks[2] = Le32(data + maskAt + 8);
            b.masks[3] = b.headerSize >= 56 && maskAt + 16 <= size ? Le32(data + maskAt + 12) : 0;
        } else if (b.bits == 16) {
            b.masks[0] = 0x7C00;
            b.masks[1] = 0x03E0;
            b.masks[2] = 0x001F;
        }
    }
    b.topDown = b.height < 0;
    if (b.topDown) b.height = -b.height;
    if (!KitPictureSizeAllowed(b.width, b.height)) {
        KitLog("kit: BMP picture %s has a bad or too large size (%lld x %lld)", name,
               static_cast<long long>(b.width), static_cast<long long>(b.height));
        return false;
    }
    *out = b;
    return true;
}

// Walks the run-length codes of an 8-bit BMP (n bytes from p) over a picture of w x h:
// a pair (count, index) is a run of count pixels; 0 then 0 ends a row, 0 then 1 ends
// the picture, 0 then 2 then dx, dy moves dx pixels right and dy rows on; 0 then n (3
// or more) gives n indices as they are, padded to an even count of bytes. Rows come
// bottom-up, or top-down when topDown is set. With pixels, they are written through
// palette: those the codes pass over take the palette's first colour. False when the
// codes run past the bytes or the picture, or end without the end code.
bool WalkRle8(const std::uint8_t* p, std::size_t n, int w, int h, bool topDown, const std::uint32_t* palette,
              std::uint32_t* pixels) {
    int x = 0;
    int row = 0;  // rows of the stream so far
    // Fills the pixels from the current place to (toX, toRow) in stream order.
    auto passOver = [&](int toX, int toRow) {
        if (pixels == nullptr) return;
        for (int r = row; r <= toRow && r < h; ++r) {
            const int from = r == row ? x : 0;
            const int to = r == toRow ? toX : w;
            std::uint32_t* dst = pixels + static_cast<std::size_t>(topDown ? r : h - 1 - r) * w;
            std::fill(dst + from, dst + to, palette[0]);
        }
    };
    std::size_t at = 0;
    while (at + 2 <= n) {
        const int first = p[at];
        const int second = p[at + 1];
        at += 2;
        if (first > 0) {
            if (row >= h || first > w - x) return false;
            if (pixels != nullptr) {
                std::uint32_t* dst = pixels + static_cast<std::size_t>(topDown ? row : h - 1 - row) * w + x;
                std::fill(dst, dst + first, palette[second]);
            }
            x += first;
        } else if (second == 0) {
            if (row >= h) return false;
            passOver(w, row);
            x = 0;
            ++row;
        } else if (second == 1) {
            passOver(w, h - 1);
            return true;
        } else if (second == 2) {
            if (at + 2 > n) return false;
            const int dx = p[at];
            const int dy = p[at + 1];
            at += 2;
            if (dx > w - x || dy > h - row || (dy == h - row && dx > 0)) return false;
            passOver(x + dx, row + dy);
            x += dx;
            row += dy;
        } else {
            const std::size_t padded = static_cast<std::size_t>(second + (second & 1));
            if (row >= h || second > w - x || padded > n - at) return false;
            if (pixels != nullptr) {
                std::uint32_t* dst = pixels + static_cast<std::size_t>(topDown ? row : h - 1 - row) * w + x;
                for (int i = 0; i < second; ++i) dst[i] = palette[p[at + i]];
            }
            x += second;
            at += padded;
        }
    }
    return false;
}

// A BMP whose header, palette and rows have been checked against the bytes: every row
// the decoder reads lies inside them.
struct BmpLayout {
    BmpHeader header;
    std::uint32_t palette[256];  // opaque ARGB, for 1, 4 and 8 bits
    std::size_t rowBytes;
    int hasAlpha;
};

// Everything of a BMP but its pixels. False, with a log line, when the format is not
// one the decoder reads or the file is damaged or cut short.
bool ReadBmpLayout(const std::uint8_t* data, std::size_t size, const char* name, BmpLayout* out) {
    BmpHeader& b = out->header;
    if (!ReadBmpHeader(data, size, name, &b)) return false;
    const int bits = b.bits;
    const bool supported = (b.compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                                   bits == 24 || bits == 32)) ||
                           (b.compression == 1 && bits == 8) || (b.compression == 3 && (bits == 16 || bits == 32));
    if (!supported) {
        KitLog("kit: BMP picture %s has an unsupported format (%d bits, compression %u)", name, bits,
               b.compression);
        return false;
    }
    std::fill(out->palette, out->palette + 256, 0u);
    if (bits <= 8) {
        const std::uint32_t count = b.paletteCount == 0 ? (1u << bits) : b.paletteCount;
        if (count > 256) {
            KitLog("kit: damaged BMP picture %s (palette)", name);
            return false;
        }
        const std::size_t at = 14 + static_cast<std::size_t>(b.headerSize);
        if (at + static_cast<std::size_t>(count) * b.paletteEntrySize > size) {
            KitLog("kit: damaged BMP picture %s (palette)", name);
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + at + static_cast<std::size_t>(i) * b.paletteEntrySize;
            out->palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                              (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
        }
    }
    out->hasAlpha = b.masks[3] != 0 ? 1 : 0;
    if (b.dataOffset > size) {
        KitLog("kit: damaged BMP picture %s (pixel data cut short)", name);
        return false;
    }
    if (b.compression == 1) {
        // Run-length codes: walked through once here without pixels, so that a damaged
        // stream is refused before any pixel memory is taken.
        out->rowBytes = 0;
        if (!WalkRle8(data + b.dataOffset, size - b.dataOffset, static_cast<int>(b.width),
                      static_cast<int>(b.height), b.topDown, nullptr, nullptr)) {
            KitLog("kit: damaged BMP picture %s (run-length codes)", name);
            return false;
        }
        return true;
    }
    // The size caps keep these products far inside 64 bits.
    const std::int64_t rowBytes = ((b.width * bits + 31) / 32) * 4;
    if (static_cast<std::int64_t>(size - b.dataOffset) < rowBytes * b.height) {
        KitLog("kit: damaged BMP picture %s (pixel data cut short)", name);
        return false;
    }
    out->rowBytes = static_cast<std::size_t>(rowBytes);
    return true;
}

// One row of pixels of each storage, into premultiplied ARGB.
void PaletteRow1(const std::uint8_t* row, int w, const std::uint32_t* palette, std::uint32_t* dst) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const std::uint32_t byte = row[x >> 3];
        for (int k = 0; k < 8; ++k) dst[x + k] = palette[(byte >> (7 - k)) & 1];
    }
    for (; x < w; ++x) dst[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
}

void PaletteRow4(const std::uint8_t* row, int w, const std::uint32_t* palette, std::uint32_t* dst) {
    int x = 0;
    for (; x + 2 <= w; x += 2) {
        const std::uint32_t byte = row[x >> 1];
        dst[x] = palette[byte >> 4];
        dst[x + 1] = palette[byte & 0x0F];
    }
    if (x < w) dst[x] = palette[row[x >> 1] >> 4];
}

void PaletteRow8(const std::uint8_t* row, int w, const std::uint32_t* palette, std::uint32_t* dst) {
    for (int x = 0; x < w; ++x) dst[x] = palette[row[x]];
}

void Row24(const std::uint8_t* row, int w, std::uint32_t* dst) {
    for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
        dst[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
                 p[0];
    }
}

template <int Bytes>
void MaskedRow(const std::uint8_t* row, int w, const MaskChannel* c, bool alpha, std::uint32_t* dst) {
    for (int x = 0; x < w; ++x) {
        const std::uint32_t v = Bytes == 2 ? Le16(row + x * 2) : Le32(row + x * 4);
        const std::uint32_t a = alpha ? ChannelValue(v, c[3]) : 255;
        dst[x] = Premultiply((a << 24) | (ChannelValue(v, c[0]) << 16) | (ChannelValue(v, c[1]) << 8) |
                             ChannelValue(v, c[2]));
    }
}

int DecodeBmp(const std::uint8_t* data, std::size_t size, const char* name, KitDecodedImage* out) {
    BmpLayout layout;
    if (!ReadBmpLayout(data, size, name, &layout)) return -1;
    const BmpHeader& b = layout.header;
    const int w = static_cast<int>(b.width);
    const int ht = static_cast<int>(b.height);
    std::uint32_t* pixels = AllocatePixels(w, ht);
    if (pixels == nullptr) {
        KitLog("kit: no memory for BMP picture %s", name);
        return -1;
    }
    const MaskChannel channels[4] = {MakeMaskChannel(b.masks[0]), MakeMaskChannel(b.masks[1]),
                                     MakeMaskChannel(b.masks[2]), MakeMaskChannel(b.masks[3])};
    const bool alpha = layout.hasAlpha != 0;
    if (b.compression == 1) {
        // ReadBmpLayout walked the same codes without pixels: this walk ends as that one did.
        if (!WalkRle8(data + b.dataOffset, size - b.dataOffset, w, ht, b.topDown, layout.palette, pixels)) {
            std::free(pixels);
            KitLog("kit: damaged BMP picture %s (run-length codes)", name);
            return -1;
        }
        out->pixels = pixels;
        out->width = w;
        out->height = ht;
        out->hasAlpha = layout.hasAlpha;
        return 0;
    }
    for (int y = 0; y < ht; ++y) {
        const std::uint8_t* row =
            data + b.dataOffset + static_cast<std::size_t>(b.topDown ? y : ht - 1 - y) * layout.rowBytes;
        std::uint32_t* dst = pixels + static_cast<std::size_t>(y) * w;
        switch (b.bits) {
            case 1: PaletteRow1(row, w, layout.palette, dst); break;
            case 4: PaletteRow4(row, w, layout.palette, dst); break;
            case 8: PaletteRow8(row, w, layout.palette, dst); break;
            case 24: Row24(row, w, dst); break;
            case 16: MaskedRow<2>(row, w, channels, alpha, dst); break;
            default: MaskedRow<4>(row, w, channels, alpha, dst); break;
        }
    }
    out->pixels = pixels;
    out->width = w;
    out->height = ht;
    out->hasAlpha = layout.hasAlpha;
    return 0;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace

int KitDecodeImage(const std::uint8_t* data, std::size_t size, const char* name,
                   KitDecodedImage* out) {
    if (name == nullptr) name = "(memory)";
    if (data == nullptr || out == nullptr || size < 4) {
        KitLog("kit: picture %s is empty or too short", name);
        return -1;
    }
    out->pixels = nullptr;
    if (data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
        return DecodePng(data, size, name, out);
    }
    if (data[0] == 0xFF && data[1] == 0xD8) return DecodeJpeg(data, size, name, out);
    if (data[0] == 'B' && data[1] == 'M') return DecodeBmp(data, size, name, out);
    KitLog("kit: picture %s is of an unknown format", name);
    return -1;
}

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// PNG: the size from IHDR; alpha from the colour type or a tRNS chunk before IDAT.
bool PeekPng(const std::uint8_t* data, std::size_t size, int* width, int* height, int* hasAlpha) {
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0 || Be32(data + 8) < 13) return false;
    const std::uint32_t w = Be32(data + 16);
    const std::uint32_t h = Be32(data + 20);
    const int colourType = data[25];
    if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || !KitPictureSizeAllowed(w, h)) return false;
    int alpha = (colourType & 4) != 0 ? 1 : 0;
    std::size_t at = 8;
    while (alpha == 0 && at + 8 <= size) {
        const std::uint32_t length = Be32(data + at);
        const std::uint8_t* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "tRNS", 4) == 0) alpha = 1;
        if (length > size - at - 8) break;
        at += static_cast<std::size_t>(length) + 12;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    *hasAlpha = alpha;
    return true;
}

// JPEG: the size from the first start-of-frame segment, found as the decoder finds it:
// between segments, bytes that begin no marker (stray bytes, and 0xFF followed by 0)
// are passed over.
bool PeekJpeg(const std::uint8_t* data, std::size_t size, int* width, int* height, int* hasAlpha) {
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {
            ++at;  // a stray byte
            continue;
        }
        const std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x00) {
            at += 2;  // no marker
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame before the data
        const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || at + 9 > size) return false;
            const int h = data[at + 5] << 8 | data[at + 6];
            const int w = data[at + 7] << 8 | data[at + 8];
            if (!KitPictureSizeAllowed(w, h)) return false;
            *width = w;
            *height = h;
            *hasAlpha = 0;
            return true;
        }
        at += 2 + length;
    }
    return false;
}

// The size and alpha of PNG or JPEG bytes from their header: 1 read, 0 damaged, -1
// neither a PNG nor a JPEG.
int PeekPngOrJpeg(const std::uint8_t* data, std::size_t size, int* width, int* height, int* hasAlpha) {
    if (data != nullptr && size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G') {
        return PeekPng(data, size, width, height, hasAlpha) ? 1 : 0;
    }
    if (data != nullptr && size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
        return PeekJpeg(data, size, width, height, hasAlpha) ? 1 : 0;
    }
    return -1;
}

void LogUnreadableHeader(const char* name) { KitLog("kit: damaged picture %s (its header cannot be read)", name); }

}  // namespace

int KitPeekImage(const std::uint8_t* data, std::size_t size, const char* name, int* width, int* height,
                 int* hasAlpha) {
    if (name == nullptr) name = "(memory)";
    const int peeked = PeekPngOrJpeg(data, size, width, height, hasAlpha);
    if (peeked == 0) {
        LogUnreadableHeader(name);
        return -1;
    }
    if (peeked == 1) return 0;
    // A BMP is checked as its decoding checks it, all but its pixels: its size and alpha
    // come from the header and its bytes are known to hold every row.
    if (data != nullptr && size >= 4 && data[0] == 'B' && data[1] == 'M') {
        BmpLayout layout;
        if (!ReadBmpLayout(data, size, name, &layout)) return -1;
        *width = static_cast<int>(layout.header.width);
        *height = static_cast<int>(layout.header.height);
        *hasAlpha = layout.hasAlpha;
        return 0;
    }
    // Anything else (unknown, too short) is given to the decoder for its log line.
    KitDecodedImage image{};
    if (KitDecodeImage(data, size, name, &image) != 0) return -1;
    *width = image.width;
    *height = image.height;
    *hasAlpha = image.hasAlpha;
    std::free(image.pixels);
    return 0;
}

int KitPeekImageHeader(const std::uint8_t* data, std::size_t size, const char* name, int* width, int* height) {
    if (name == nullptr) name = "(memory)";
    int w = 0;
    int h = 0;
    int alpha = 0;
    int peeked = PeekPngOrJpeg(data, size, &w, &h, &alpha);
    if (peeked < 0 && data != nullptr && size >= 2 && data[0] == 'B' && data[1] == 'M') {
        BmpHeader header;
        if (!ReadBmpHeader(data, size, name, &header)) return -1;
        w = static_cast<int>(header.width);
        h = static_cast<int>(header.height);
        peeked = 1;
    }
    if (peeked != 1) {
        LogUnreadableHeader(name);
        return -1;
    }
    *width = w;
    *height = h;
    return 0;
}

int KitEncodeBmp(const std::uint32_t* pixels, int width, int height, int stride,
                 std::uint8_t** out, std::size_t* outSize) {
    if (pixels == nullptr || out == nullptr || outSize == nullptr ||
        !KitPictureSizeAllowed(width, height)) {
        return -1;
    }
    std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
    std::size_t total = 54 + rowBytes * static_cast<std::size_t>(height);
    std::uint8_t* bytes = static_cast<std::uint8_t*>(std::calloc(total, 1));
    if (bytes == nullptr) return -1;
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes + 2, static_cast<std::uint32_t>(total));
    Put32(bytes + 10, 54);
    Put32(bytes + 14, 40);
    Put32(bytes + 18, static_cast<std::uint32_t>(width));
    Put32(bytes + 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    Put32(bytes + 34, static_cast<std::uint32_t>(rowBytes * height));
    Put32(bytes + 38, 2835);
    Put32(bytes + 42, 2835);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + static_cast<std::size_t>(height - 1 - y) * stride;
        std::uint8_t* dst = bytes + 54 + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];
            std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xFF;
            std::uint32_t g = (p >> 8) & 0xFF;
            std::uint32_t b = p & 0xFF;
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            dst[x * 3] = static_cast<std::uint8_t>(b > 255 ? 255 : b);
            dst[x * 3 + 1] = static_cast<std::uint8_t>(g > 255 ? 255 : g);
            dst[x * 3 + 2] = static_cast<std::uint8_t>(r > 255 ? 255 : r);
        }
    }
    *out = bytes;
    *outSize = total;
    return 0;
}
