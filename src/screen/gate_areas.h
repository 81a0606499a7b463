// The areas on the two sides of a place's ticket gates, by segment class
// (ClassifySegment 0..8) of the chosen departure: what the player enters through
// the gates and what they go out to. The panels show them and the ticker lines on
// passing the gates name them.
#pragma once

inline constexpr const char* InsideAreaNames[9] = {
    "改札内", "改札内", "待合室", "待合室", "待合室", "待合室", "停留所", "改札内", "待合室",
};

inline constexpr const char* OutsideAreaNames[9] = {
    "改札外", "改札外", "待合室外", "待合室外", "待合室外", "待合室外", "停留所外", "改札外", "待合室外",
};
