// The set-up of the journey chosen in the title menu, between the menu and the first
// frame of the main loop: two fixed details of the network, the data head of a
// continued game state, the extra start money, the window title, the start log lines,
// today's operating periods, the stage music, the map positions, the municipality
// layer, the map hotspots and the repair of values that older saves may hold.
#pragma once

#include <cstdint>

// The program's run phase: 0 playing; 101 / 102 goal reached / failed this minute;
// 701 / 702 the last frame of a finished journey; 998 quit from the save screen;
// 999 window closed. The main loop runs while it is below 120.
enum RunPhaseValue : std::int32_t {
    Playing = 0,
    GoalReachedNow = 101,
    FailedNow = 102,
    GoalReached = 701,
    Failed = 702,
    QuitRequested = 998,
    WindowClosed = 999,
};
extern std::int32_t RunPhase;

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
