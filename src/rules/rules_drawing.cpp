/*
 * Paints one municipality's tinted overlay onto the municipality layer. The overlay's picture is
 * loaded on first use and its handle is kept in municipalityOverlays. Callers reach the painter
 * through a function pointer, so another function can be put in its place.
 */
#include "rules/rules_drawing.h"

#include <cstdio>

#include "kit/kit_draw.h"
#include "kit/kit_picture.h"

int municipalityLayer = 0;
int municipalityOverlays[kMunicipalityCapacity] = {};
int (*municipalityPainter)(int municipality, std::int32_t tint) = PaintMunicipalityOverlay;

int PaintMunicipalityOverlay(int municipality, std::int32_t tint) {
    // Index 0 and any index past the table are refused before the array is touched.
    if (municipality < 1 || municipality >= kMunicipalityCapacity) return -1;
    if (municipalityLayer <= 0) return -1; // no layer: a journey of the every-line goal
    int& overlay = municipalityOverlays[municipality];
    if (overlay <= 0) {
        char path[32];
        std::snprintf(path, sizeof path, "Tk951MunF\\x%03d.png", municipality);
        overlay = KitLoadPicture(path);
        if (overlay <= 0) return -1;
    }
    if (KitSetDrawTarget(municipalityLayer) != 0) return -1;
    // The tint is split into its three bytes, one for each brightness channel.
    KitSetDrawBrightness((tint >> 16) & 0xFF, (tint >> 8) & 0xFF, tint & 0xFF);
    const int drawn = KitDrawPicture(0, 0, overlay, 1);
    // The brightness and target are reset only after a successful target switch, whatever the draw
    // returned.
    KitSetDrawBrightness(255, 255, 255);
    KitSetDrawTarget(KitBackBuffer());
    return drawn == 0 ? 0 : -1;
}
