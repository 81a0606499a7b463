/*
 * Turns gD's situation, rest state, time of day, weather, temperature, station and carried items
 * into the number of game minutes each gauge point lasts. The health rules run in sequence, and
 * each later rule that applies overwrites what earlier ones set, so their order decides which one
 * wins. Rest states then force recovery, and the rain and track states come last of all. Health
 * and cleanliness keep an already running shorter interval of 11 or more, so a change of
 * circumstance never lengthens the current count.
 */
#include "rules/gauges.h"

#include "data/game_state.h"
#include "rules/table_access.h"

namespace {

constexpr int kRain = 4;
constexpr int kHotSpring = 2;

// Night means before minute 300 or after minute 1320 of the day.
bool IsNight() { return gD.minuteOfDay < 300 || gD.minuteOfDay > 1320; }

// The kind-9 item helps, except in the small hours of weekday 1.
bool HasItemBonus() {
    if (gD.kind9ItemHeld == 0) return false;
    // The bonus is missing only on weekday 1, from minute 60 through minute 300.
    return gD.minuteOfDay > 300 || gD.minuteOfDay < 60 || gD.weekday != 1;
}

bool IsCold() { return gD.temperatureNow < 160; }

bool HasRainGear() { return gD.rainGear > 0; }

int Smaller(int a, int b) { return a < b ? a : b; }

} // namespace

int ComputeHealthInterval() {
    gD.nightOutdoorMinutes = 0;
    const StationRecord* station = StationAt(gD.currentStation);
    const int stationClass = station != nullptr ? station->stationClass : 0;
    const int bathKind = station != nullptr ? station->bathKind : 0;
    const int bonus = HasItemBonus() ? 1 : 0;
    const int cold = IsCold() ? 1 : 0;
    const bool outdoors = gD.situation == OutsideGates || gD.situation == Walking;

    int a = 333;
    if ((gD.minuteOfDay < 360 || gD.minuteOfDay > 1260) && outdoors) a = 111;

    if (stationClass == 8 && (gD.situation == OutsideGates || gD.situation == InsideGates) &&
        gD.activityKind == 0 && IsNight()) {
        a = (cold ? 35 : 62) + 5 * bonus;
    }

    if (stationClass == 9 && gD.situation == OutsideGates && gD.activityKind == 0) {
        if (gD.weatherNow == kRain) {
            a = HasRainGear() ? 61 : 48;
            if (IsNight()) a = (HasRainGear() ? 24 : 14) + 5 * bonus;
        } else {
            a = 84;
            if (IsNight()) a = 29 + 5 * bonus;
        }
    }

    if (gD.restState == SleepingRough || gD.restState == WalkingOnRoad) {
        a = gD.restState == SleepingRough ? 43 : 86;
        if (gD.minuteOfDay < 300 || gD.minuteOfDay > 1380) a = 29;
        a += 5 * bonus - 5 * cold;
    }

    if (gD.fullness < 10 || gD.cleanliness < 10) a = Smaller(a, 63);
    if (gD.fullness < 5 || gD.cleanliness < 5) a = Smaller(a, 31);

    // These rest states replace every value above with a negative one, meaning recovery; only a
    // hot-spring bath, an empty gauge and the rain or track states below still change it.
    switch (gD.restState) {
    case 21: a = -6; break;
    case 12: a = -8; break;
    case 13: a = -10; break;
    case 11: a = -12; break;
    case 14: a = -30; break;
    case 15: a = -20; break;
    default: break;
    }

    if (gD.bathMinutes > 0 && bathKind == kHotSpring) a = -5;

    // No recovery while hungry or dirty.
    if (a < 0 && (gD.fullness < 1 || gD.cleanliness < 1)) a = 126;

    if (gD.restState == SleepingRoughInRain || gD.restState == WalkingInRain) a = (HasRainGear() ? 24 : 14) + 5 * bonus - 5 * cold;
    if (gD.restState == WalkingOnTrack) a = 20 + 8 * bonus - 5 * cold;
    if (gD.restState == WalkingOnTrackInRain) a = (HasRainGear() ? 18 : 9) + 8 * bonus - 4 * cold;

    // A shorter interval already running is kept.
    if (a > 0 && gD.healthInterval >= 11 && gD.healthInterval <= a - 1) return gD.healthInterval;
    return a;
}

int ComputeFullnessInterval() {
    switch (gD.situation) {
    case StoppedAtStation:
    case RunningBetweenStations:
        return gD.minuteOfDay < 360 || gD.minuteOfDay > 1320 ? 10 : 8;
    case ArrivingSoon: return 5;
    case AtInn: return 12;
    default: return 7;
    }
}

int ComputeCleanlinessInterval() {
    int a = 44;
    const int rest = gD.restState;
    if (rest >= 1 && rest <= 6) a = 33;
    if (rest == 2 || rest == 3 || rest == 5) a = HasRainGear() ? 31 : 16;
    if (gD.rideClass == 1) a = 73;
    if (rest == 21 || rest == 12 || rest == 13 || rest == 11) a = 178;
    // Without a clean change of clothes the gauge falls 1.8 times as fast (a / 1.8,
    // truncated, in whole numbers).
    if (gD.cleanClothes == -1 && a < 178) a = a * 5 / 9;
    if (gD.cleanlinessInterval >= 11 && gD.cleanlinessInterval <= a - 1) return gD.cleanlinessInterval;
    return a;
}
