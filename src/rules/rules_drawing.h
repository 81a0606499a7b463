// What the journey rules draw themselves: the municipality overlays on the
// municipality layer. They go through these narrow functions only, so that the rules
// stay testable without a window.
#pragma once

#include <cstdint>

#include "data/master_tables.h"

// The kit screen of 1000 x 930 pixels that holds the painted municipalities; made by
// the journey set-up, 0 while there is none.
extern int municipalityLayer;

// Kit picture handle of each municipality's overlay ("Tk951MunF\\x%03d.png"), 0 until
// loaded.
extern int municipalityOverlays[kMunicipalityCapacity];

// Loads the overlay of `municipality` on first use (again while its handle is 0 or
// less) and draws it at (0, 0) onto the municipality layer with the tint colour, then
// puts the tint back to white and the drawing target back to the back buffer.
// Returns 0, or -1 when nothing could be drawn.
int PaintMunicipalityOverlay(int municipality, std::int32_t tint);

// The painter DrawMunicipalityOverlay calls; PaintMunicipalityOverlay unless a test
// watches the paints.
extern int (*municipalityPainter)(int municipality, std::int32_t tint);
