// Layout and drawing helpers shared by the screens: outlined text, the positions of
// the action keypad and of the wide dialog buttons, the keypad key of a button, the
// station sign, the clock in full-width digits, train names and the trains under one
// key, the destinations behind a junction place and the region-map position of a
// place. Results that outlive a call are kept in the process-wide texts and lists
// below. Main thread only.
#pragma once

#include <cstdint>

// Kit colour of text outlines, (248, 248, 248).
extern std::int32_t outlineColour;

// Station sign: the spaced name (SpaceStationName).
extern char stationSignText[30];

// The destinations behind a junction place (ListDestinationsViaJunction): places
// (0 empty), their distances in 0.1 km and their names joined with ",".
constexpr int kJunctionDestinationCapacity = 10;
extern std::int16_t JunctionDestinations[kJunctionDestinationCapacity];
extern std::int32_t junctionDistances[kJunctionDestinationCapacity];
extern char junctionNamesText[128];

// The trains under one key at a station (ListTrainNamesForStop): the train-name list
// (TrainRecord indexes, sameKeyNameCount of them) and the train-part list (stop and
// destination of each part bound elsewhere; entry 0 is the given stop,
// sameKeyTrainCount of them).
constexpr int kSameKeyCapacity = 5;
struct SameKeyTrainList {
    std::int16_t trains[kSameKeyCapacity];
    std::int16_t stops[kSameKeyCapacity];
    std::int16_t destinations[kSameKeyCapacity];
};
extern SameKeyTrainList sameKeyTrains;
extern std::int16_t sameKeyTrainCount;
extern std::int16_t sameKeyNameCount;

// Result of MapToScreen.
extern std::int32_t mapScreenX;
extern std::int32_t mapScreenY;

// Draws the text eight times in outlineColour around (x, y) (kTextOutline pixels up,
// down, left, right and the four diagonals), then at (x, y) in colour. The kit's
// result of the last draw.
constexpr int kTextOutline = 2;
int DrawOutlinedText(int x, int y, const char* text, std::uint32_t colour, int font);

// Action keypad buttons 1..9 and the wide dialog buttons 1..11.
int GetKeypadButtonX(int n);
int GetKeypadButtonY(int n);
int GetWideButtonX(int n);
int GetWideButtonY(int n);
// The numeric-keypad key code of button n (0 and 10: keypad 0; others: keypad point).
int MapButtonToNumpadKey(int n);
// The low 16 bits of v as an unsigned value.
int ToMapDrawCoordinate(int v);

// Writes the station-sign form of a place name into stationSignText.
void SpaceStationName(const char* name);
// The time of day of minute (taken as 16 bits, any value) as full-width "hh:mm"
// into out (16 bytes). The length written.
int FormatClockDigits(char* out, int minute);
// The display name of a train into out (40 bytes); empty for a negative index.
void FormatTrainName(char* out, int train);
// The display name of a train record into out (40 bytes): its name and number
// ("%s%d号", "%s%d便" for "青函"), a four-byte name without number with two blanks
// between its two characters ("DC-9" aside), else the name alone.
struct TrainRecord;
void FormatTrainRecordName(char* out, const TrainRecord& record);
// The names of the trains that run today at the stop's station under its key to its
// destination, joined with "," into out (64 bytes); fills sameKeyTrains.
void ListTrainNamesForStop(int stop, char* out);
// The places reached from a junction place (1071..1100) along each line of the
// segment that joins it with station. The count (1..3); -1 not a junction place,
// -2 no segment joins the two, -3 a walk finds no onward segment (or goes round).
int ListDestinationsViaJunction(int place, int station);
// The screen position of place `place` with map coordinates (x, y) in area `area`:
// the offsets of its map, the scale of the region and the shift of its area.
void PlaceScreenPosition(int place, int x, int y, int area, int* screenX, int* screenY);
// The region-map position of a place with map coordinates (x, y) into mapScreenX,
// mapScreenY (PlaceScreenPosition with the area of the place's record).
void MapToScreen(int place, int x, int y);
