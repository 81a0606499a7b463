// Picture codecs: PNG (libpng), JPEG (libjpeg) and BMP (our own reader and writer).
// Every size is checked against the caps before pixel memory is allocated.
#include <cstddef>
#include <cstdio>

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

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

// Extracts the channel under mask and scales it to 0..255.
std::uint32_t MaskChannel(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    std::uint32_t m = mask >> shift;
    std::uint32_t v = (value & mask) >> shift;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(v) * 255 + m / 2) / m);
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

int DecodeBmp(const std::uint8_t* data, std::size_t size, const char* name, KitDecodedImage* out) {
    BmpHeader header;
    if (!ReadBmpHeader(data, size, name, &header)) return -1;
    const std::uint32_t dataOffset = header.dataOffset;
    const std::int64_t width = header.width;
    const std::int64_t height = header.height;
    const bool topDown = header.topDown;
    const int bits = header.bits;
    const std::uint32_t compression = header.compression;
    const std::uint32_t paletteCount = header.paletteCount;
    const int paletteEntrySize = header.paletteEntrySize;
    const std::uint32_t* masks = header.masks;
    const std::uint32_t headerSize = header.headerSize;
    bool supported = (compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                           bits == 24 || bits == 32)) ||
                     (compression == 3 && (bits == 16 || bits == 32));
    if (!supported) {
        KitLog("kit: BMP picture %s has an unsupported format (%d bits, compression %u)", name,
               bits, compression);
        return -1;
    }
    std::uint32_t palette[256] = {};
    if (bits <= 8) {
        std::uint32_t count = paletteCount == 0 ? (1u << bits) : paletteCount;
        if (count > 256) {
            KitLog("kit: damaged BMP picture %s (palette)", name);
            return -1;
        }
        std::size_t at = 14 + static_cast<std::size_t>(headerSize);
        if (at + static_cast<std::size_t>(count) * paletteEntrySize > size) {
            KitLog("kit: damaged BMP picture %s (palette)", name);
            return -1;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* e = data + at + static_cast<std::size_t>(i) * paletteEntrySize;
            palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                         (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
        }
    }
    std::int64_t rowBytes = ((width * bits + 31) / 32) * 4;
    if (dataOffset > size || static_cast<std::int64_t>(size - dataOffset) < rowBytes * height) {
        KitLog("kit: damaged BMP picture %s (pixel data cut short)", name);
        return -1;
    }
    int w = static_cast<int>(width);
    int ht = static_cast<int>(height);
    std::uint32_t* pixels = AllocatePixels(w, ht);
    if (pixels == nullptr) {
        KitLog("kit: no memory for BMP picture %s", name);
        return -1;
    }
    int hasAlpha = masks[3] != 0 ? 1 : 0;
    for (int y = 0; y < ht; ++y) {
        const std::uint8_t* row = data + dataOffset + static_cast<std::size_t>(topDown ? y : ht - 1 - y) * rowBytes;
        std::uint32_t* dst = pixels + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p;
            switch (bits) {
                case 1: p = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
                case 4: p = palette[(row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0x0F]; break;
                case 8: p = palette[row[x]]; break;
                case 24:
                    p = 0xFF000000u | (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16) |
                        (static_cast<std::uint32_t>(row[x * 3 + 1]) << 8) | row[x * 3];
                    break;
                default: {
                    std::uint32_t v = bits == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
                    std::uint32_t a = hasAlpha ? MaskChannel(v, masks[3]) : 255;
                    p = Premultiply((a << 24) | (MaskChannel(v, masks[0]) << 16) |
                                    (MaskChannel(v, masks[1]) << 8) | MaskChannel(v, masks[2]));
                    break;
                }
            }
            dst[x] = p;
        }
    }
    out->pixels = pixels;
    out->width = w;
    out->height = ht;
    out->hasAlpha = hasAlpha;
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
    // Anything else (BMP, unknown) is decoded whole to learn what it is.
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
