// Drawing the pack's pictures: a cairo canvas with the Japanese label font, and the
// PNG, JPEG and BMP writers. Label texts are UTF-8 (u8 literals, or CP932 texts of
// the master data converted with ToUtf8).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

struct Rgb {
    double r, g, b;
};
inline constexpr Rgb MakeRgb(int r, int g, int b) { return Rgb{r / 255.0, g / 255.0, b / 255.0}; }

// u8 literals as plain chars for cairo.
inline const char* U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Opens the label font (a TrueType or OpenType file). false when it cannot be read.
bool OpenLabelFont(const char* fontFile);
void CloseLabelFont();

// A CP932 text as UTF-8 (bytes that do not convert are dropped).
std::string ToUtf8(const char* cp932);

struct Canvas {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0;
    int height = 0;
};

// A canvas cleared to transparent.
bool CanvasOpen(Canvas* c, int width, int height);
void CanvasClose(Canvas* c);

void FillAll(Canvas* c, Rgb colour, double alpha = 1.0);
void FillBox(Canvas* c, double x, double y, double w, double h, Rgb colour, double alpha = 1.0);
void FrameBox(Canvas* c, double x, double y, double w, double h, Rgb colour, double lineWidth);
// A box with rounded corners, filled and outlined.
void Panel(Canvas* c, double x, double y, double w, double h, Rgb fill, Rgb edge, double radius = 8.0);
void FillCircle(Canvas* c, double x, double y, double r, Rgb colour, double alpha = 1.0);
void Line(Canvas* c, double x1, double y1, double x2, double y2, Rgb colour, double width);

enum TextAlign { kAlignLeft, kAlignCentre, kAlignRight };
// Text with its baseline at y; size in pixels. Returns the advance width.
double Text(Canvas* c, double x, double y, double size, Rgb colour, const char* utf8,
            TextAlign align = kAlignLeft);
// The advance width of a text at a size, without drawing it.
double TextWidth(Canvas* c, double size, const char* utf8);
// Text centred in the box (x, y, w, h), shrunk until it fits the width.
void TextInBox(Canvas* c, double x, double y, double w, double h, double size, Rgb colour,
               const char* utf8);
// Text with a light outline.
void OutlinedText(Canvas* c, double x, double y, double size, Rgb colour, Rgb outline, const char* utf8,
                  TextAlign align = kAlignLeft);
// Text turned a quarter to the left (it reads upwards), centred at (cx, cy).
void UpwardText(Canvas* c, double cx, double cy, double size, Rgb colour, const char* utf8);

// A speech bubble: a box with rounded corners and a pointed tail, filled and
// outlined in one piece. The tail leaves the box's left edge (between y tailFrom and
// tailTo) or its bottom edge (between x tailFrom and tailTo) and ends at (tipX, tipY).
enum TailSide { kTailLeft, kTailBottom };
void Bubble(Canvas* c, double x, double y, double w, double h, Rgb fill, Rgb edge, double radius, TailSide side,
            double tailFrom, double tailTo, double tipX, double tipY);

// A colour of its own for a number, for telling pictures apart (light 0 strong .. 1 white).
Rgb HueOf(int n, double light);
// printf of one int into a string.
std::string Format(const char* format, int n);

// Writers of a host path. false (and a message on stderr) on failure.
bool SavePng(Canvas* c, const std::string& path);
bool SaveJpeg(Canvas* c, const std::string& path, int quality);
// An 8-bit grey BMP of the red channel, run-length coded (a picture of few levels, such
// as a ramp, takes a fraction of its plain size).
bool SaveGreyBmp(Canvas* c, const std::string& path);

// The canvas's pixels as 24-bit RGB rows (alpha over black).
void CanvasRgb(Canvas* c, std::uint8_t* out);
