// The main frame loop's values that the minute step also writes.
#pragma once

#include <cstdint>

// Segment of the walk or taxi ride whose scene picture the main loop chooses while
// currentSegment is below 1.
extern std::int32_t walkSegment;
// Frames left of the fade-out of the arrival announcement (0 none).
extern std::int16_t announcementFade;
