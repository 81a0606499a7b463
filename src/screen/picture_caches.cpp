/*
 * Keeps one kit picture handle per place for three kinds of picture, each loaded from a path built
 * from the place number as three zero-padded digits when first asked for. Stamps and admission
 * tickets share a helper that tries again on every call while the entry is below 1. A station
 * photo that failed stores -1 and is not tried again. Each accessor returns -1 for a place outside
 * 0 to kPlaceCount-1.
 */
#include "screen/picture_caches.h"

#include <cstdio>

#include "kit/kit_picture.h"

std::int32_t admissionTicketPictures[kPlaceCount];
std::int32_t stampPictures[kPlaceCount];
std::int32_t stationPhotos[kPlaceCount];

namespace {

// Loads path into *slot when the slot holds no loaded picture (below 1).
int LoadWhileMissing(std::int32_t* slot, const char* format, int place) {
    // Entries 0 and below both count as missing. A failed load stores whatever KitLoadPicture
    // returned, so the next call tries again.
    if (*slot < 1) {
        char path[64];
        std::snprintf(path, sizeof path, format, place);
        *slot = KitLoadPicture(path);
    }
    return *slot < 1 ? -1 : *slot;
}

}  // namespace

int StampPicture(int place) {
    if (place < 0 || place >= kPlaceCount) return -1;
    return LoadWhileMissing(&stampPictures[place], "Tk951MunJ\\s%03d.jpg", place);
}

int AdmissionTicketPicture(int place) {
    if (place < 0 || place >= kPlaceCount) return -1;
    return LoadWhileMissing(&admissionTicketPictures[place], "Tk951MunJ\\%03d.jpg", place);
}

int StationPhoto(int place) {
    if (place < 0 || place >= kPlaceCount) return -1;
    std::int32_t& entry = stationPhotos[place];
    // Only 0 triggers a load. Storing -1 on failure keeps later calls from reaching
    // KitLoadPicture, which is the difference from the other two caches.
    if (entry == 0) {
        char path[64];
        std::snprintf(path, sizeof path, "Tk951MunJ\\n%03d.jpg", place);
        const int handle = KitLoadPicture(path);
        entry = handle >= 1 ? handle : -1;
    }
    return entry;
}
