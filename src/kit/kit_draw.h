// Drawing into the current drawing target (the back buffer or an off-screen screen).
// Coordinates are pixels of the target; boxes and stretched draws are given by their
// top-left corner (included) and bottom-right corner (excluded). Colours are
// MakeColor values. Every function returns 0, or -1 for an invalid handle; in the
// null drawing mode every draw returns 0 at once and changes nothing.
#pragma once

#include <cstdint>

// Selects the drawing target (KitBackBuffer() for the back buffer). 0 or -1.
int KitSetDrawTarget(int picture);
int KitGetDrawTarget();

// How pictures and shapes are put onto the target:
// normal: as they are; alpha: mixed with what is there at param / 255 (0..255).
enum KitBlendMode { kKitBlendNormal = 0, kKitBlendAlpha = 1 };
int KitSetBlendMode(int mode, int param);

// Brightness: every drawn colour is multiplied by red / 255, green / 255, blue / 255.
int KitSetDrawBrightness(int red, int green, int blue);

// Clears the whole target: black, or fully transparent on a screen with alpha.
int KitClearDrawTarget();

// transparent 1 uses the picture's alpha; 0 draws it opaque.
int KitDrawPicture(int x, int y, int picture, int transparent);
// Mirrored left to right.
int KitDrawPictureMirrored(int x, int y, int picture, int transparent);
// Scaled into (x1, y1)-(x2, y2) with a linear filter.
int KitDrawPictureStretched(int x1, int y1, int x2, int y2, int picture, int transparent);
// Centred at (cx, cy), scaled by scale and turned by angle (radians, clockwise on
// screen), optionally mirrored left to right before turning.
int KitDrawPictureRotated(int cx, int cy, double scale, double angle, int picture,
                          int transparent, int mirrored);
// Wipe: drawn at (x, y) through the grey levels of pattern (laid from (x, y), repeated
// when smaller). threshold 0 shows the picture fully, 255 (and above) hides it; the
// border range 1..255 softens the edge (1 a hard edge, 255 a full cross-fade).
int KitDrawPictureWipe(int x, int y, int picture, int pattern, int threshold, int borderRange,
                       int transparent);

// A picture draw as a watcher sees it (in every drawing mode): how it was asked for
// ("picture", "mirrored", "stretched", "rotated", "wipe"), the picture and the target,
// the box (x1, y1)-(x2, y2) (a plain draw: its top-left corner twice; a rotated draw:
// its centre twice), transparency, and the extras of a rotated draw (scale, angle,
// mirrored) and of a wipe (pattern, threshold, border range).
struct KitPictureDraw {
    const char* how;
    int picture;
    int target;
    int x1, y1, x2, y2;
    int transparent;
    double scale, angle;
    int mirrored;
    int pattern, threshold, borderRange;
};
using KitPictureWatcher = void (*)(const KitPictureDraw& draw);
// Installs the watcher that sees every picture draw asked for (nullptr: none).
void KitSetPictureWatcher(KitPictureWatcher watcher);

int KitDrawBox(int x1, int y1, int x2, int y2, std::uint32_t color, int filled);
// A line from pixel (x1, y1) to pixel (x2, y2) with the given thickness (below 1: 1).
// It ends at its end points: both end pixels are drawn and nothing beyond them; across
// the line a thickness t covers t pixels (t / 2 above or left of the line's centre
// and (t - 1) / 2 below or right of it). A line of length 0 draws nothing.
int KitDrawLine(int x1, int y1, int x2, int y2, std::uint32_t color, int thickness);
// An anti-aliased line with round ends.
int KitDrawLineSmooth(double x1, double y1, double x2, double y2, std::uint32_t color,
                      double thickness);
int KitDrawCircle(int x, int y, int radius, std::uint32_t color, int filled);

// Copies the area (x1, y1)-(x2, y2) of the drawing target into picture at (0, 0).
int KitCopyTargetArea(int x1, int y1, int x2, int y2, int picture);
