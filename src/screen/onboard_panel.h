// Texts of the on-board panel that other parts of the screen may show as well.
#pragma once

// The verb of getting off, by segment class (ClassifySegment 0..8).
extern const char GetOffVerbs[9][8];
