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

// The picture of a place from its cache, loaded on first use; -1 when there is none
// (or the place is outside the table). Stamps and admission tickets are tried again
// while their entry is below 1; a photo is tried once.
int StampPicture(int place);
int AdmissionTicketPicture(int place);
int StationPhoto(int place);
