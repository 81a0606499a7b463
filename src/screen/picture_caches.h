// Pictures of the stations loaded on first use and kept for the whole run, one kit
// handle per place number (0 = not loaded yet, -1 or below = loading failed). The
// journey screen and the ending share them.
#pragma once

#include <cstdint>

#include "data/game_state.h"

// "Tk951MunJ\\%03d.jpg": admission tickets.
extern std::int32_t admissionTicketPictures[kPlaceCount];
// "Tk951MunJ\\s%03d.jpg": stamps.
extern std::int32_t stampPictures[kPlaceCount];
// "Tk951MunJ\\n%03d.jpg": station photos; a photo that failed to load is not tried again.
extern std::int32_t stationPhotos[kPlaceCount];
