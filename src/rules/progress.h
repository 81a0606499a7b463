// Progress towards the journey's goal: municipality visits by level with their map
// overlays and counts, the route challenges, and the network totals of the data.
#pragma once

#include <cstdint>

struct SegmentRecord;

constexpr int kMunicipalityFirst = 1;
constexpr int kMunicipalityLast = 212;

// Records the first visit of municipality `municipality` at `level` (0 passing,
// 1 passing in daylight, 2 getting on or off, 3 using a facility) with today's date,
// paints it on the municipality layer unless a higher level is already recorded, and
// announces it when the level is the one the goal asks for.
void RecordMunicipalityVisit(int municipality, int level);

// The tint of a municipality's overlay at `level`.
std::int32_t MunicipalityTint(int level);

// Paints the overlay of `municipality` at `level` on the municipality layer. 0, or -1
// for a level outside 0..3 or a municipality outside 1..212.
int DrawMunicipalityOverlay(int municipality, int level);

// Recounts visitCounts, ruleProgressCount and stopProgressCount from the visits.
void CountConquest();

// Awards every route challenge whose end stations are photographed and whose
// segments are all ridden.
void CheckRouteChallenges();

// Whether a segment in use (line 0 or more) counts in the national railway's network
// length (a national railway segment) and in the private railways' one.
bool CountsInNationalLength(int segment, const SegmentRecord& record);
bool CountsInPrivateLength(int segment, const SegmentRecord& record);

// The network lengths (0.1 km) of a segment table: the lengths of the segments
// 1..count-1 that count in each, each sum held at the largest s32.
struct NetworkLengths {
    std::int32_t national;
    std::int32_t privateLines;
};
NetworkLengths SumNetworkLengths(const SegmentRecord* segments, int count);

// Logs the data version and the national and private network lengths of the segment
// table, and keeps the two lengths in gD.
void LogDataStatistics();
