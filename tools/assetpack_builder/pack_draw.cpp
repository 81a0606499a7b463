/*
 * Drawing and file-writing helpers built on cairo image canvases. A Canvas pairs an ARGB32 surface
 * with its context: CanvasOpen and CanvasClose create and release both, and every shape and text
 * helper draws through c->cr. Text uses one FreeType face kept in file-level state: OpenLabelFont
 * loads it, UseLabelFont applies it before each measure or draw, and CloseLabelFont frees it.
 * Finished canvases are written as PNG through cairo, as JPEG through libjpeg, or as an 8-bit grey
 * run-length BMP built by hand; the last two work from the RGB copy that CanvasRgb makes.
 */
#include "pack_draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <jpeglib.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Shared by OpenLabelFont, UseLabelFont and CloseLabelFont; all three are null until a font is
// opened and again after it is closed.
FT_Library ftLibrary = nullptr;
FT_Face ftFace = nullptr;
cairo_font_face_t* labelFace = nullptr;

void UseLabelFont(Canvas* c, double size) {
    // With no label face loaded the context keeps its current face, and only the size changes.
    if (labelFace != nullptr) cairo_set_font_face(c->cr, labelFace);
    cairo_set_font_size(c->cr, size);
}

// Rgb channels go to cairo as they are, in its 0..1 range.
void SetColour(Canvas* c, Rgb colour, double alpha) {
    cairo_set_source_rgba(c->cr, colour.r, colour.g, colour.b, alpha);
}

// Stores the low 16 bits little-endian, e.g. 0x1234 as 34, 12; the vector must already hold both
// bytes.
void PutLe16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Low half first, so 0x00010436 is stored as 36 04 01 00.
void PutLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    PutLe16(b, at, v & 0xFFFF);
    PutLe16(b, at + 2, v >> 16);
}

}  // namespace

bool OpenLabelFont(const char* fontFile) {
    // Each failing step returns false; if the face cannot load, the FreeType library is released.
    if (FT_Init_FreeType(&ftLibrary) != 0) return false;
    if (FT_New_Face(ftLibrary, fontFile, 0, &ftFace) != 0) {
        FT_Done_FreeType(ftLibrary);
        ftLibrary = nullptr;
        return false;
    }
    // The cairo face refers to ftFace, so ftFace must outlive labelFace, and CloseLabelFont keeps
    // that order.
    labelFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    return cairo_font_face_status(labelFace) == CAIRO_STATUS_SUCCESS;
}

void CloseLabelFont() {
    // The cairo face is released first and the FreeType objects last, because the cairo face
    // refers to the FreeType face.
    if (labelFace != nullptr) cairo_font_face_destroy(labelFace);
    labelFace = nullptr;
    // cairo may keep the face in its caches until they are reset.
    cairo_debug_reset_static_data();
    if (ftFace != nullptr) FT_Done_Face(ftFace);
    if (ftLibrary != nullptr) FT_Done_FreeType(ftLibrary);
    ftFace = nullptr;
    ftLibrary = nullptr;
}

// Converts in 512-byte slices. E2BIG only means the buffer filled, so the loop goes on with an
// empty buffer; any other error skips one input byte. A failed iconv_open gives an empty string.
std::string ToUtf8(const char* cp932) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    std::size_t inLeft = std::strlen(cp932);
    char* in = const_cast<char*>(cp932);
    char buffer[512];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        // Output converted before a stop is kept, including the part before a bad byte.
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Skip one byte that does not convert.
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

bool CanvasOpen(Canvas* c, int width, int height) {
    // On failure the surface is freed and set to null, cr is left as it was, and false is
    // returned.
    c->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(c->surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(c->surface);
        c->surface = nullptr;
        return false;
    }
    c->cr = cairo_create(c->surface);
    c->width = width;
    c->height = height;
    return true;
}

void CanvasClose(Canvas* c) {
    // The null checks and resets let a canvas that is already closed be closed again.
    if (c->cr != nullptr) cairo_destroy(c->cr);
    if (c->surface != nullptr) cairo_surface_destroy(c->surface);
    c->cr = nullptr;
    c->surface = nullptr;
}

void FillAll(Canvas* c, Rgb colour, double alpha) { FillBox(c, 0, 0, c->width, c->height, colour, alpha); }

void FillBox(Canvas* c, double x, double y, double w, double h, Rgb colour, double alpha) {
    SetColour(c, colour, alpha);
    cairo_rectangle(c->cr, x, y, w, h);
    cairo_fill(c->cr);
}

void FrameBox(Canvas* c, double x, double y, double w, double h, Rgb colour, double lineWidth) {
    SetColour(c, colour, 1.0);
    cairo_set_line_width(c->cr, lineWidth);
    // The stroke is centred on the path, so insetting by half the line width keeps it inside the
    // box: width 4 on 0, 0, 100 x 50 strokes the path 2, 2, 96 x 46 and covers 0..100.
    cairo_rectangle(c->cr, x + lineWidth / 2, y + lineWidth / 2, w - lineWidth, h - lineWidth);
    cairo_stroke(c->cr);
}

void Panel(Canvas* c, double x, double y, double w, double h, Rgb fill, Rgb edge, double radius) {
    // The edge stroke is 2e = 3 pixels wide and the path is inset by e, so the stroke stays within
    // x..x + w.
    const double e = 1.5;
    double r = radius;
    // The radius is cut to half the shorter side: w 20 with radius 30 gives r = 10, a fully round
    // end.
    if (r > w / 2) r = w / 2;
    if (r > h / 2) r = h / 2;
    double x0 = x + e, y0 = y + e, x1 = x + w - e, y1 = y + h - e;
    cairo_new_sub_path(c->cr);
    // Corners run clockwise from the top right, and the lines joining the arcs form the straight
    // edges.
    cairo_arc(c->cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(c->cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(c->cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(c->cr, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(c->cr);
    SetColour(c, fill, 1.0);
    // fill_preserve keeps the path so that the same outline is stroked next; the inner half of the
    // stroke covers the fill's rim.
    cairo_fill_preserve(c->cr);
    SetColour(c, edge, 1.0);
    cairo_set_line_width(c->cr, 2 * e);
    cairo_stroke(c->cr);
}

void FillCircle(Canvas* c, double x, double y, double r, Rgb colour, double alpha) {
    SetColour(c, colour, alpha);
    cairo_new_sub_path(c->cr);
    cairo_arc(c->cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(c->cr);
}

void Line(Canvas* c, double x1, double y1, double x2, double y2, Rgb colour, double width) {
    SetColour(c, colour, 1.0);
    cairo_set_line_width(c->cr, width);
    cairo_set_line_cap(c->cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(c->cr, x1, y1);
    cairo_line_to(c->cr, x2, y2);
    cairo_stroke(c->cr);
}

double Text(Canvas* c, double x, double y, double size, Rgb colour, const char* utf8, TextAlign align) {
    UseLabelFont(c, size);
    cairo_text_extents_t e;
    cairo_text_extents(c->cr, utf8, &e);
    double left = x;
    // Alignment uses the advance width, and y is the baseline.
    if (align == kAlignCentre) left = x - e.x_advance / 2;
    if (align == kAlignRight) left = x - e.x_advance;
    SetColour(c, colour, 1.0);
    cairo_move_to(c->cr, left, y);
    cairo_show_text(c->cr, utf8);
    // Returns the advance so a caller can place the next text after this one.
    return e.x_advance;
}

double TextWidth(Canvas* c, double size, const char* utf8) {
    UseLabelFont(c, size);
    cairo_text_extents_t e;
    cairo_text_extents(c->cr, utf8, &e);
    return e.x_advance;
}

void TextInBox(Canvas* c, double x, double y, double w, double h, double size, Rgb colour, const char* utf8) {
    double s = size;
    for (;;) {
        UseLabelFont(c, s);
        cairo_text_extents_t e;
        cairo_text_extents(c->cr, utf8, &e);
        // Shrinks by a tenth per step until the advance fits within w less 4 pixels or the size
        // reaches 6 or below: 20 becomes 18, then 16.2.
        if (e.x_advance <= w - 4 || s <= 6) break;
        s *= 0.9;
    }
    // The baseline sits 0.36 of the size below the box's middle, the same offset UpwardText uses.
    Text(c, x + w / 2, y + h / 2 + s * 0.36, s, colour, utf8, kAlignCentre);
}

void OutlinedText(Canvas* c, double x, double y, double size, Rgb colour, Rgb outline, const char* utf8,
                  TextAlign align) {
    UseLabelFont(c, size);
    cairo_text_extents_t e;
    cairo_text_extents(c->cr, utf8, &e);
    double left = x;
    if (align == kAlignCentre) left = x - e.x_advance / 2;
    if (align == kAlignRight) left = x - e.x_advance;
    cairo_move_to(c->cr, left, y);
    cairo_text_path(c->cr, utf8);
    SetColour(c, outline, 1.0);
    // The outline is stroked first at a sixth of the size and the fill is drawn over it, so only
    // the outer half of the stroke shows beyond the glyphs.
    cairo_set_line_width(c->cr, size / 6);
    cairo_set_line_join(c->cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(c->cr);
    SetColour(c, colour, 1.0);
    cairo_fill(c->cr);
}

void UpwardText(Canvas* c, double cx, double cy, double size, Rgb colour, const char* utf8) {
    // save and restore keep the translation and rotation from reaching later draws on the canvas.
    cairo_save(c->cr);
    cairo_translate(c->cr, cx, cy);
    cairo_rotate(c->cr, -M_PI / 2);
    Text(c, 0, size * 0.36, size, colour, utf8, kAlignCentre);
    cairo_restore(c->cr);
}

void Bubble(Canvas* c, double x, double y, double w, double h, Rgb fill, Rgb edge, double radius, TailSide side,
            double tailFrom, double tailTo, double tipX, double tipY) {
    const double e = 1.5;
    double r = radius;
    if (r > w / 2) r = w / 2;
    if (r > h / 2) r = h / 2;
    const double x0 = x + e, y0 = y + e, x1 = x + w - e, y1 = y + h - e;
    cairo_t* cr = c->cr;
    // new_path drops any path still pending before the outline starts.
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + r, y0);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    // The path runs clockwise, so along the bottom it goes right to left: tailTo first, then the
    // tip, then tailFrom. Up the left side it again meets tailTo first. Any other side draws no
    // tail.
    if (side == kTailBottom) {
        cairo_line_to(cr, tailTo, y1);
        cairo_line_to(cr, tipX, tipY);
        cairo_line_to(cr, tailFrom, y1);
    }
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    if (side == kTailLeft) {
        cairo_line_to(cr, x0, tailTo);
        cairo_line_to(cr, tipX, tipY);
        cairo_line_to(cr, x0, tailFrom);
    }
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    SetColour(c, fill, 1.0);
    cairo_fill_preserve(cr);
    SetColour(c, edge, 1.0);
    cairo_set_line_width(cr, 2 * e);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

Rgb HueOf(int n, double light) {
    // Wraps n times the constant into 0..1 and scales it to six hue sectors; n = 1 gives h ≈
    // 3.708, the h < 4 branch, so g = x ≈ 0.292 and b = 1.
    double h = std::fmod(n * 0.61803398875, 1.0) * 6.0;
    double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    if (h < 1) r = 1, g = x;
    else if (h < 2) r = x, g = 1;
    else if (h < 3) g = 1, b = x;
    else if (h < 4) g = x, b = 1;
    else if (h < 5) r = x, b = 1;
    else r = 1, b = x;
    // light lifts every channel toward 1: a channel of 0 becomes light and a channel of 1 becomes
    // light + 0.75 * (1 - light), and all are then scaled by 0.95.
    auto mix = [light](double v) { return light + (1.0 - light) * v * 0.75; };
    return Rgb{mix(r) * 0.95, mix(g) * 0.95, mix(b) * 0.95};
}

// snprintf cuts anything past 63 bytes.
std::string Format(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

bool SavePng(Canvas* c, const std::string& path) {
    // Flushing makes all pending drawing reach the surface before it is written.
    cairo_surface_flush(c->surface);
    if (cairo_surface_write_to_png(c->surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetpack_builder: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// out must hold width x height x 3 bytes; alpha is dropped, and a fully transparent pixel comes
// out black.
void CanvasRgb(Canvas* c, std::uint8_t* out) {
    cairo_surface_flush(c->surface);
    const unsigned char* data = cairo_image_surface_get_data(c->surface);
    int stride = cairo_image_surface_get_stride(c->surface);
    for (int y = 0; y < c->height; ++y) {
        const std::uint32_t* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < c->width; ++x) {
            // Premultiplied ARGB: over black the colour bytes are the values already.
            std::uint32_t p = row[x];
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
        }
    }
}

bool SaveJpeg(Canvas* c, const std::string& path, int quality) {
    // libjpeg takes packed RGB rows, so the canvas is copied into that form first.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c->width) * c->height * 3);
    CanvasRgb(c, rgb.data());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "assetpack_builder: cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = static_cast<JDIMENSION>(c->width);
    info.image_height = static_cast<JDIMENSION>(c->height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are passed one at a time, each found from next_scanline.
        JSAMPROW row = rgb.data() + static_cast<std::size_t>(info.next_scanline) * c->width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The result comes from fclose alone.
    return std::fclose(f) == 0;
}

bool SaveGreyBmp(Canvas* c, const std::string& path) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(c->width) * c->height * 3);
    CanvasRgb(c, rgb.data());
    // A 14-byte file header, a 40-byte info header and a 256-entry palette of 4 bytes each, so the
    // pixel codes start at byte 1078.
    const std::size_t head = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> b(head, 0);
    // Run-length codes, bottom row first: runs of one level (at most 255 pixels each),
    // each row closed by the end-of-row code, the last by the end-of-picture code.
    for (int y = c->height - 1; y >= 0; --y) {
        const std::uint8_t* row = rgb.data() + static_cast<std::size_t>(y) * c->width * 3;
        for (int x = 0; x < c->width;) {
            // Only the red byte is coded as the grey level, so the canvas is treated as grey.
            const std::uint8_t level = row[static_cast<std::size_t>(x) * 3];
            int run = 1;
            while (run < 255 && x + run < c->width && row[static_cast<std::size_t>(x + run) * 3] == level) ++run;
            b.push_back(static_cast<std::uint8_t>(run));
            b.push_back(level);
            x += run;
        }
        b.push_back(0);
        // A zero count followed by 0 ends a row, and 0 followed by 1 ends the picture; row 0,
        // written last, carries that end.
        b.push_back(y == 0 ? 1 : 0);
    }
    b[0] = 'B';
    b[1] = 'M';
    // The size fields are filled in after coding, once the length is known.
    PutLe32(b, 2, static_cast<std::uint32_t>(b.size()));
    PutLe32(b, 10, static_cast<std::uint32_t>(head));
    PutLe32(b, 14, 40);
    PutLe32(b, 18, static_cast<std::uint32_t>(c->width));
    // A positive height marks the rows as stored bottom first, the order in which the codes were
    // written.
    PutLe32(b, 22, static_cast<std::uint32_t>(c->height));
    PutLe16(b, 26, 1);
    PutLe16(b, 28, 8);
    PutLe32(b, 30, 1);  // run-length coded
    PutLe32(b, 34, static_cast<std::uint32_t>(b.size() - head));
    PutLe32(b, 46, 256);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t v = static_cast<std::uint8_t>(i);
        // Entry i holds blue, green and red all equal to i with the reserved byte left at 0, so
        // code i shows grey level i.
        b[54 + 4 * i] = v;
        b[54 + 4 * i + 1] = v;
        b[54 + 4 * i + 2] = v;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "assetpack_builder: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // Fails if any byte was not written or if the close fails.
    return std::fclose(f) == 0 && ok;
}
