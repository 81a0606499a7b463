// Direct pixel access for kit layers that draw on their own (text drawing from a glyph
// cache): pixels are premultiplied 0xAARRGGBB, rows stride pixels apart. Such a layer
// draws into the drawing target (or a picture), honours the null drawing mode and
// the brightness, and calls KitMarkPictureChanged on the picture it drew into.
#pragma once

#include <cstdint>

struct KitSurfaceView {
    std::uint32_t* pixels;
    int width;
    int height;
    int stride;     // in pixels
    int hasAlpha;   // 0: the alpha bytes are 255 and are ignored when drawn
};

int KitGetPictureSurface(int picture, KitSurfaceView* out);
int KitGetDrawTargetSurface(KitSurfaceView* out);
void KitMarkPictureChanged(int picture);

// 1 in the null drawing mode (draw calls return at once; measuring still works).
int KitNullDrawMode();
// The brightness of KitSetDrawBrightness (255 each when unchanged).
void KitGetDrawBrightness(int* red, int* green, int* blue);
