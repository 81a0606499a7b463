#include "rules/rules_drawing.h"

#include <cstdlib>

int municipalityLayer = 0;
int municipalityOverlays[kMunicipalityCapacity] = {};
int (*municipalityPainter)(int municipality, std::int32_t tint) = PaintMunicipalityOverlay;

namespace {

bool Headless() {
    const char* value = std::getenv("TK_HEADLESS");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

} // namespace

// The kit's picture and text drawing is not part of this build yet: until it is, these
// draw nothing. A headless run never draws.
int PaintMunicipalityOverlay(int municipality, std::int32_t tint) {
    (void)tint;
    if (Headless() || municipalityLayer <= 0) return -1;
    if (municipality < 1 || municipality >= kMunicipalityCapacity) return -1;
    return -1;
}

void DrawPartsCutout(int index, int x, int y) {
    (void)index;
    (void)x;
    (void)y;
}

void DrawRulesText(int x, int y, int font, const char* text, std::int32_t colour) {
    (void)x;
    (void)y;
    (void)font;
    (void)text;
    (void)colour;
}
