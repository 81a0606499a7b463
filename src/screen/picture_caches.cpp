#include "screen/picture_caches.h"

std::int32_t admissionTicketPictures[kPlaceCount];
std::int32_t stampPictures[kPlaceCount];
std::int32_t stationPhotos[kPlaceCount];
