/*
 * Works out sunrise and sunset at the traveller's current station from the daylight table of its
 * region, shifted by a per-station offset. From these it answers whether a minute lies in daylight
 * and whether a sun change is near. It also tests shop opening hours and whether any bento seller
 * of a station is open. Every answer reads the clock, date and place from gD.
 */
#include "rules/daylight.h"

#include "data/game_state.h"
#include "rules/shopping.h"
#include "rules/table_access.h"

namespace {

struct SunTimes {
    short sunrise;
    short sunset;
};

// Sunrise and sunset of today at the current station, with its sun offset.
SunTimes SunTimesToday() {
    const StationRecord* s = StationAt(gD.currentStation);
    const int region = s != nullptr ? DaylightRegionOfArea(s->area) : -1;
    const int offset = ComputeSunOffset();
    // Sunrise and sunset entries sit 96 apart. For example, March 5 reads entry 69 for sunrise and
    // entry 165 for sunset.
    const short rise = DaylightEntry(region, (gD.month - 1) * 32 + gD.dayOfMonth);
    const short set = DaylightEntry(region, (gD.month + 2) * 32 + gD.dayOfMonth);
    return {static_cast<short>(rise + offset), static_cast<short>(set + offset)};
}

} // namespace

int ComputeSunOffset() {
    const int place = gD.currentStation;
    if ((place >= 1001 && place <= 1030) || (place >= 1091 && place <= 1100)) return 0;
    if (place >= 1031 && place <= 1060) return 3;
    const StationRecord* s = StationAt(place);
    const int mapX = s != nullptr ? s->mapX : 0;
    // Elsewhere the offset falls as mapX grows: mapX 100 gives 156 / 41 = 3, and an unknown
    // station (mapX 0) gives 6.
    return static_cast<short>((256 - mapX) / 41);
}

int CheckDaylightAt(int minute) {
    const short m = static_cast<short>(minute);
    const SunTimes sun = SunTimesToday();
    // Both bounds count as daylight, so the exact sunrise minute returns 0.
    if (m < sun.sunrise || m > sun.sunset) return -1;
    return 0;
}

int CheckDaylightNow() { return CheckDaylightAt(gD.minuteOfDay); }

int IsSunChangeSoon() {
    const int now = gD.minuteOfDay;
    // After minute 1260 nothing counts as soon. Otherwise a change 5 to 10 minutes ahead does; for
    // example, now 360 with sunrise at 367 gives 1.
    if (now > 1260) return 0;
    const SunTimes sun = SunTimesToday();
    const auto soon = [now](int t) { return now + 5 <= t && t <= now + 10; };
    return soon(sun.sunrise) || soon(sun.sunset) ? 1 : 0;
}

bool ShopOpenAt(const ShopRecord& record, int minute) {
    return record.openHour * 60 <= minute && minute <= record.closeHour * 60;
}

bool BentoSellerOpenAt(const ShopRecord& record, int station, int minute) {
    return record.facilityType == kFacilityBentoSeller && record.station == static_cast<short>(station) &&
           ShopOpenAt(record, minute);
}

int BentoSellersAt(const ShopRecord* shops, int rows, int station, int minute) {
    const short st = static_cast<short>(station);
    int sellers = 0;
    // Row 0 is never read. The first open seller returns 0 at once.
    for (int i = 1; i < rows; ++i) {
        const ShopRecord& shop = shops[i];
        if (shop.facilityType != kFacilityBentoSeller || shop.station != st) continue;
        if (BentoSellerOpenAt(shop, station, minute)) return 0;
        ++sellers;
    }
    return sellers == 0 ? -1 : 1;
}

int CheckBentoSellerOpen(int station) { return BentoSellersAt(shopTable, ShopRowsInUse(), station, gD.minuteOfDay); }
