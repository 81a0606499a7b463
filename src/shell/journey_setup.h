// The set-up of the journey chosen in the title menu, between the menu and the first
// frame of the main loop: two fixed details of the network, the data head of a
// continued game state, the extra start money, the window title, the start log lines,
// today's operating periods, the stage music, the map positions, the municipality
// layer, the map hotspots and the repair of values that older saves may hold.
#pragma once

#include <cstdint>

#include "data/journey_words.h"  // RunPhase: set to Playing here

// The maps the main loop draws: the current one and the one faded in at sunrise and
// sunset.
extern int currentMapPicture;
extern int otherMapPicture;

// The tracks last started on the station and on the ride channel of the music.
extern std::int32_t stationMusicTrack;
extern std::int32_t rideMusicTrack;

// The parts of the window title "%s for Windows - %s%s - %s" (caption, version text,
// tail, station).
extern char windowTitleStation[128];
extern char windowTitleTail[128];

// Sets the window title from the caption, the version text and the two parts above.
void SetJourneyWindowTitle();

// The region-map pictures by map view and time of day (PictureTable slots).
void ChooseMapPictures(int mapView, int isNight, int* current, int* other);

// Rebuilds MapHotspotTable from the stations' map positions.
void BuildMapHotspots();

// Repairs values that a save of an older program may hold.
void RepairSavedValues();

// The whole set-up, once per run, right before the main loop.
void SetUpJourney();
