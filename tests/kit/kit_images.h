// Small picture files made in memory for the kit tests.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

// A palette PNG (with a tRNS chunk when an entry is not opaque) of width x height
// indices into a palette of RGBA entries.
inline std::vector<std::uint8_t> MakePalettePng(int width, int height,
                                                const std::vector<std::uint8_t>& indices,
                                                const std::vector<std::uint8_t>& rgbaPalette) {
    png_image image;
    // The simplified write API needs the structure zeroed, with version set, before it accepts it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // With the colormap flag, each input byte is a palette index and the palette entries are RGBA.
    image.format = PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP;
    // Four bytes per entry, so a 12-byte palette gives 3 entries.
    image.colormap_entries = static_cast<png_uint_32>(rgbaPalette.size() / 4);
    png_alloc_size_t size = 0;
    // The first pass, with no buffer, only reports the needed size; the row stride is width
    // because each index is one byte.
    png_image_write_to_memory(&image, nullptr, &size, 0, indices.data(), width, rgbaPalette.data());
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, indices.data(), width,
                              rgbaPalette.data());
    // The second pass sets size to the bytes actually written, and the vector is trimmed to that.
    out.resize(size);
    return out;
}

// An RGBA PNG.
inline std::vector<std::uint8_t> MakeRgbaPng(int width, int height,
                                             const std::vector<std::uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Same two-pass write, with a stride of width * 4, one RGBA pixel per 4 bytes.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), width * 4, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), width * 4, nullptr);
    out.resize(size);
    return out;
}

// Rewrites the size in the IHDR chunk of a PNG (with a matching checksum).
inline void SetPngSize(std::vector<std::uint8_t>* png, std::uint32_t width, std::uint32_t height) {
    // A PNG starts with the 8-byte signature and the 4-byte IHDR length, so offset 12 is the chunk
    // type. Width sits 4 to 7 bytes past it and height 8 to 11, big-endian; e.g. width 300 is
    // written 00 00 01 2C.
    std::uint8_t* ihdr = png->data() + 12;  // chunk type, then data
    for (int i = 0; i < 4; ++i) {
        ihdr[4 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        ihdr[8 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // The CRC covers the 4 type bytes and the 13 data bytes, 17 in all, and is stored right after
    // them.
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, ihdr, 17));
    for (int i = 0; i < 4; ++i) ihdr[17 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

// A baseline JPEG of one colour.
inline std::vector<std::uint8_t> MakeJpeg(int width, int height, int r, int g, int b) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg's standard error manager exits the process on an error instead of returning.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates mem itself and sets size when compression finishes, so the buffer is
    // copied out and then released with free.
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline-compatible quantisation tables at quality 95.
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<std::uint8_t>(r);
        row[x * 3 + 1] = static_cast<std::uint8_t>(g);
        row[x * 3 + 2] = static_cast<std::uint8_t>(b);
    }
    // Every scanline is the same row, so the whole picture is one colour.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(mem, mem + size);
    std::free(mem);
    return out;
}

inline void PutLe32(std::vector<std::uint8_t>* v, std::size_t at, std::uint32_t x) {
    // Least significant byte first: 0x01020304 becomes 04 03 02 01 at at to at + 3.
    for (int i = 0; i < 4; ++i) (*v)[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

// An 8-bit palette BMP, top-down when topDown is set; palette entries are 0x00RRGGBB.
inline std::vector<std::uint8_t> MakePaletteBmp(int width, int height, bool topDown,
                                                const std::vector<std::uint8_t>& indices,
                                                const std::vector<std::uint32_t>& palette) {
    // Rows are padded to a multiple of 4 bytes: width 5 gives 8.
    int rowBytes = (width + 3) & ~3;
    // File header 14 bytes, info header 40, then 4 bytes per palette entry: two entries put the
    // pixels at offset 62.
    std::size_t offset = 14 + 40 + palette.size() * 4;
    std::vector<std::uint8_t> v(offset + static_cast<std::size_t>(rowBytes) * height, 0);
    v[0] = 'B';
    v[1] = 'M';
    PutLe32(&v, 2, static_cast<std::uint32_t>(v.size()));
    PutLe32(&v, 10, static_cast<std::uint32_t>(offset));
    PutLe32(&v, 14, 40);
    PutLe32(&v, 18, static_cast<std::uint32_t>(width));
    // A negative height marks top-down storage.
    PutLe32(&v, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    // One plane at offset 26 and 8 bits per pixel at 28; the compression field at 30 stays 0,
    // uncompressed.
    v[26] = 1;
    v[28] = 8;
    // The count of colours used, equal to the palette length.
    PutLe32(&v, 46, static_cast<std::uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) PutLe32(&v, 54 + i * 4, palette[i]);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last picture row first, so picture row 0 of a 3-row image goes
        // to file row 2.
        int fileRow = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            v[offset + static_cast<std::size_t>(fileRow) * rowBytes + x] =
                indices[static_cast<std::size_t>(y) * width + x];
        }
    }
    return v;
}

// A BMP of any storage: a 40-byte info header (56 bytes with an alpha mask), the masks
// after it when compression is 3, the palette entries (0x00RRGGBB), then data as given.
// A negative height stores the rows top-down.
inline std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, int compression,
                                         const std::vector<std::uint32_t>& palette,
                                         const std::vector<std::uint32_t>& masks,
                                         const std::vector<std::uint8_t>& data) {
    // Four or more masks select the 56-byte header, whose own fields hold them. Otherwise, with
    // compression 3, three masks take 12 bytes after a 40-byte header.
    const std::size_t infoSize = masks.size() > 3 ? 56 : 40;
    const std::size_t maskBytes = compression == 3 ? (masks.size() > 3 ? 0 : 12) : 0;
    // E.g. compression 3 with three masks and no palette: 14 + 40 + 12 = 66.
    const std::size_t offset = 14 + infoSize + maskBytes + palette.size() * 4;
    std::vector<std::uint8_t> v(offset, 0);
    v.insert(v.end(), data.begin(), data.end());
    v[0] = 'B';
    v[1] = 'M';
    PutLe32(&v, 2, static_cast<std::uint32_t>(v.size()));
    PutLe32(&v, 10, static_cast<std::uint32_t>(offset));
    PutLe32(&v, 14, static_cast<std::uint32_t>(infoSize));
    PutLe32(&v, 18, static_cast<std::uint32_t>(width));
    PutLe32(&v, 22, static_cast<std::uint32_t>(height));
    v[26] = 1;
    v[28] = static_cast<std::uint8_t>(bits);
    PutLe32(&v, 30, static_cast<std::uint32_t>(compression));
    // The image size field gets the data length as given, including any row padding the caller put
    // in.
    PutLe32(&v, 34, static_cast<std::uint32_t>(data.size()));
    PutLe32(&v, 46, static_cast<std::uint32_t>(palette.size()));
    if (compression == 3) {
        // Masks start at 54, right after the first 40 header bytes: in the 56-byte header they
        // fill its mask fields, otherwise the 12 separate mask bytes.
        for (std::size_t i = 0; i < masks.size(); ++i) PutLe32(&v, 54 + 4 * i, masks[i]);
    }
    // The palette follows the header and any separate masks.
    for (std::size_t i = 0; i < palette.size(); ++i) PutLe32(&v, 14 + infoSize + maskBytes + 4 * i, palette[i]);
    return v;
}
