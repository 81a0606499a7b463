// Progress towards the journey's goal: municipality visits by level with their map
// overlays and counts, the route challenges, and the network totals of the data.
#pragma once

#include <cstdint>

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

// Logs the data version and the national and private network lengths, and keeps the
// two lengths in gD.
void LogDataStatistics();
