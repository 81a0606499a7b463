/*
 * Chooses scene overlay numbers and music tracks from the current train, station and ride class in
 * gD. When the train's record has an area code, the overlay comes from that code. Otherwise it
 * comes from the train number's ten-thousands and hundreds digits and, through kDayTable, the day
 * of the month. Station music depends only on the station's area. Ride music depends on the ride
 * class, and a list of train numbers overrides it.
 */
#include "rules/scene_music.h"

#include <cstdlib>

#include "data/game_state.h"
#include "rules/table_access.h"

namespace {

// Overlay by the hundreds digit of the train number (row) and the day of the month
// modulo 4 (column).
constexpr int kDayTable[5][4] = {
    {3, 3, 1, 3},
    {3, 1, 3, 1},
    {1, 1, 25, 3},
    {1, 1, 1, 25},
    {1, 25, 1, 1},
};

int DayTableRow(int hundredsDigit) {
    switch (hundredsDigit) {
    case 2: case 5: return 1;
    case 3: case 7: return 2;
    case 8: return 3;
    case 9: return 4;
    default: return 0;
    }
}

} // namespace

int PickRideSceneNumber(int overlayKind) {
    const int k = overlayKind;
    // Only kinds 1 and 2 map to a pair of pictures; every other kind gets 23.
    if (k != 1 && k != 2) return 23;
    const int n = gD.currentTrainNumber;
    const TrainRecord* train = TrainAt(gD.currentTrain);
    if (train != nullptr && train->areaCode > 0) {
        switch (train->areaCode) {
        case 22: return k;
        case 40: return k + 2;
        case 56: case 58: return k + 4;
        case 80: case 82: return k + 6;
        case 183: case 781: return k + 8;
        case 711: return n / 10000 == 1 ? k + 4 : k + 10;
        case 62: return k + 12;
        case 43: return k + 14;
        case 14: case 485: return k + 16;
        case 24: case 25: return k + 18;
        case 583: return k + 20;
        default: return k + 4;
        }
    }
    const int hundreds = std::abs(n / 100 % 10);
    switch (n / 10000) {
    case 0:
        if ((hundreds == 6 && gD.plannedSegment < 212) || gD.currentSegment == 231) return k + 12;
        return k + 14;
    case 2:
        return k + 10;
    default:
        // Example: train 15712 gives n/10000 = 1 and hundreds digit 7, so row 2. Day 14 gives
        // column 2, so kDayTable[2][2] = 25, and kind 1 yields 25. The double modulo keeps the
        // column in 0..3 even for a negative day.
        return kDayTable[DayTableRow(hundreds)][((gD.dayOfMonth % 4) + 4) % 4] + k - 1;
    }
}

int PickStationBgm(int station) {
    const StationRecord* s = StationAt(static_cast<short>(station));
    const int a = s != nullptr ? s->area : 0;
    // A missing station record counts as area 0 and gets track 3.
    if (a <= 7) return 3;
    if (a >= 17) return 6;
    if ((a >= 8 && a <= 10) || a == 13) return 4;
    return 5;
}

int PickRideBgm(int rideClass) {
    const short c = static_cast<short>(rideClass);
    if (c == 5 || c == 6 || c == 7 || c == 11) return 10;
    if (c == 8) return 9;
    if (c == 9 || c == 10) return 8;
    switch (gD.currentTrainNumber) {
    case 18319: case 317: case 318: case 515: case 516: case 413: case 414: case 8217: case 8218:
        return 17;
    case 41: case 48:
        if (gD.moveOrigin < 851) return 17;
        break;
    default:
        break;
    }
    return (c == 1 || c == 2) ? 7 : 8;
}
