// The action panels of a place before and behind the ticket gates: the station
// panel (outside the gates), the inside-station panel, and what they share (the
// busy display, the stand hours, the kiosk, food-stall and vending-machine buttons).
// Main thread only.
#pragma once

#include <cstdint>

#include "screen/gate_areas.h"

// The places whose button 8 offers the photo and the stamp without film.
constexpr int kPhotoStampPlaceCount = 9;
extern const std::int16_t PhotoStampPlaces[kPhotoStampPlaceCount];

// The name of the station's food stall as the panel last offered it ("駅弁／そば屋",
// "駅弁・そば屋", "そば屋" or "駅弁屋"); shown while the stall is in use. Not saved;
// empty at start.
extern char foodStallName[16];

// The name the food-stall button gives the station's stall, whatever the hour: with a
// soba counter "駅弁・そば屋", or "そば屋" where the station has no bento seller;
// without one "駅弁屋" where it has bento sellers, else "駅弁／そば屋".
const char* FoodStallNameAt(int station);

// Whether the station's stands (kiosk and soba counter) are open at the current
// minute: open <= minute <= close, or for hours across midnight (close below open)
// minute >= open or minute <= close. Both ends count as open.
bool StationStandOpen(int station);

// Whether the station's food stall is open at the current minute, by the hours that
// decide its button: a soba counter's (bentoSobaKind 1 or 3) by the stand hours
// alone, else the bento sellers' (one of them sells now).
bool FoodStallOpen(int station);

// Button 8 of the station panel at a place, the first case that applies: the ticket
// window (a railway station with a waiting room: class neither 5 nor 8 and up), the
// photo and the stamp (PhotoStampPlaces), the photo and more (places up to 810), the
// photo alone (places the rules do not class as stations), else none. Every case but
// the photo alone opens the station facilities dialog, with the stamp.
enum FacilitiesButton {
    kNoFacilitiesButton = 0,
    kTicketWindowButton,
    kPhotoStampButton,
    kPhotoAndMoreButton,
    kPhotoOnlyButton,
};
struct StationRecord;
FacilitiesButton FacilitiesButtonOf(int place, const StationRecord& station);
constexpr bool OpensStationFacilities(FacilitiesButton button) {
    return button != kNoFacilitiesButton && button != kPhotoOnlyButton;
}

// The text of area name table entry `segmentClass`, empty outside 0..8.
const char* InsideAreaName(int segmentClass);
const char* OutsideAreaName(int segmentClass);
