// The hours and service windows of the facilities the journey screen offers, and
// what their dialogs list at a minute.
#include "screen/facility_hours.h"

#include <cstdint>

#include "data/game_state.h"
#include "data/journey_words.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/shopping.h"
#include "rules/table_access.h"

namespace {

// Places whose fixed hours replace all earlier rules: the shop gets 510..1200, and eating gets
// 390..1290 before the meal-list tweaks apply.
constexpr std::int16_t kLongHoursPlaces[] = {1, 57, 82, 355, 851, 854, 858};
constexpr std::int16_t kEarlyMeal420[] = {48, 204, 634, 484};
constexpr std::int16_t kEarlyMeal450[] = {191, 335, 445, 642};
constexpr std::int16_t kLateMeal1320[] = {1002, 1005, 1033, 1039};

// A linear membership test over the small fixed place lists.
template <std::size_t N>
bool In(const std::int16_t (&set)[N], int place) {
    for (const std::int16_t p : set) {
        if (p == place) return true;
    }
    return false;
}

// Town places numbered 1001 to 1060 keep their shop open later, closing at 1170.
bool InCityPlaces(int place) { return place >= 1001 && place <= 1060; }

// On board, services run from 05:30 to 23:50.
constexpr int kDayStart = 330;
constexpr int kDayEnd = 1430;

// True for minutes 0..329 and 1431..1439.
bool OutsideServiceHours(int minute) { return minute < kDayStart || minute > kDayEnd; }

// Only limited express (1) and express (2) rides count, and only on a train whose record flags the
// service.
bool SalesOnTrain(const OnBoardMoment& m) {
    return (m.rideClass == 1 || m.rideClass == 2) && m.train != nullptr && m.train->hasOnBoardSales >= 1;
}

bool DiningOnTrain(const OnBoardMoment& m) {
    return (m.rideClass == 1 || m.rideClass == 2) && m.train != nullptr && m.train->hasDiningCar >= 1;
}

// The sales trolley's window on the national railway: from 15 minutes after the
// train's service start to 30 minutes before its end; the dining car 25 and 60.
constexpr int kSalesLead = 15, kSalesLag = 30, kDiningLead = 25, kDiningLag = 60;

// The train's own window must have been reached, its end must still lie ahead, and the minute must
// fall within day hours. For example, a train serving 600..900 opens sales from 615 while 870
// still lies ahead.
bool TrainWindowOpen(const OnBoardMoment& m, int lead, int lag) {
    return m.train != nullptr && Started(m, m.train->serviceStartMinute + lead) &&
           StillAhead(m, m.train->serviceEndMinute - lag) && !OutsideServiceHours(m.minute);
}

bool NextIsJunctionPlace(const OnBoardMoment& m) { return place_ranges::IsJunctionPlace(m.nextStation); }

// The menu rule: trains of sales menu class 3 and more sell the icon-100 items
// (except at the far stations), all others the icon-1 items.
bool MenuAllows(const ShopRecord& r, const OnBoardMoment& m) {
    // Stations numbered 851 and above never get the rich menu, whatever the train's class.
    const bool richMenu = m.train != nullptr && m.train->salesMenuClass >= 3 && m.station < 851;
    return richMenu ? r.iconNumber != 1 : r.iconNumber != 100;
}

}  // namespace

bool InSpan(MinuteSpan span, int minute) { return span.open <= minute && minute <= span.close; }

// ---- The station ----

bool StandOpenAt(const StationRecord& station, int minute) {
    const int o = station.standOpenMinute;
    const int c = station.standCloseMinute;
    // A normal same-day span. With open 540 and close 1200, minute 600 passes here.
    if (o <= minute && minute <= c) return true;
    // The span crosses midnight only when close is below open. For example, open 1320 and close
    // 120 accept minute 60 and minute 1380 but reject 600.
    return c < o && (minute >= o || minute <= c);
}

bool HasKiosk(const StationRecord& station) { return station.kioskKind == 1 || station.kioskKind == 3; }
bool HasVendingMachine(const StationRecord& station) { return station.kioskKind != 9; }
bool HasSobaCounter(const StationRecord& station) {
    return station.bentoSobaKind == 1 || station.bentoSobaKind == 3;
}

bool KioskOffers(const ShopRecord& record, int minute) {
    return record.facilityType == kFacilityKiosk && ShopOpenAt(record, minute);
}

bool VendingMachineOffers(const ShopRecord& record) { return record.facilityType == kFacilityVendingMachine; }

// A soba counter decides alone by the stand hours. Otherwise sellers 0 means open, a positive
// value means closed, and a negative value means absent.
FoodStallState FoodStallStateAt(const StationRecord& station, int sellers, int minute) {
    if (HasSobaCounter(station)) return StandOpenAt(station, minute) ? kFoodStallOpen : kFoodStallClosed;
    if (sellers == 0) return kFoodStallOpen;
    return sellers >= 1 ? kFoodStallClosed : kFoodStallAbsent;
}

void BentoSobaOffers(const ShopRecord* shops, int rows, const StationRecord& station, int place, int sellers,
                     int minute, int records[kBentoSobaRecordSlots]) {
    // Clears every slot, including the unused slot 0, so a button without an offer reads 0.
    for (int n = 0; n < kBentoSobaRecordSlots; ++n) records[n] = 0;
    if (sellers == 0) {
        int used = 0;
        // Row 0 is skipped because a record index of 0 means none. At most seven open sellers are
        // placed, in record order.
        for (int r = 1; r < rows && used < kBentoListButtons; ++r)
            if (BentoSellerOpenAt(shops[r], place, minute)) records[kBentoListOrder[used++]] = r;
    }
    if (!HasSobaCounter(station)) return;
    int k = 0;
    // k counts every soba record, even one whose button a bento item holds. So a bento item on
    // button 2 still uses up the first soba record.
    for (int r = 1; r < rows && k < kSobaRecords; ++r) {
        if (shops[r].facilityType != kFacilitySobaCounter) continue;
        const int n = kSobaButtons[k++];
        // A bento item already on the button keeps it.
        if (records[n] == 0) records[n] = r;
    }
}

// ---- The town ----

bool HasTownShop(const StationRecord& station) {
    const int k = station.kioskKind;
    // Accepts kioskKind 1, 2, 3, 4 and 6.
    return k >= 1 && k <= 6 && k != 5;
}

MinuteSpan TownShopHours(const StationRecord& station, int place) {
    const int k = station.kioskKind;
    // The hours start at 540..1020, and each later rule overrides the earlier ones. For example,
    // kioskKind 1 at city place 1010 with late flag 0 gives {480, 1170}.
    MinuteSpan h = {540, 1020};
    if (k <= 2) h.close = 1140;
    if (UsesLateShopHoursOf(station, place) == 0) h.open = 480;
    if (InCityPlaces(place)) h.close = 1170;
    if (k == 4) {
        // kioskKind 4 takes the stand's times, except where they equal 420 and 1140, which leave
        // the values above in place.
        if (station.standOpenMinute != 420) h.open = station.standOpenMinute;
        if (station.standCloseMinute != 1140) h.close = station.standCloseMinute;
    }
    if (In(kLongHoursPlaces, place)) h = {510, 1200};
    return h;
}

int TownShopFacility(const StationRecord& station) {
    return station.kioskKind == 3 || station.kioskKind == 4 ? kFacilityTownShopKioskStations : kFacilityTownShop;
}

bool HasSecondShop(const StationRecord& station) {
    const int k = station.kioskKind;
    return k == 1 || k == 2 || k == 6;
}

MinuteSpan SecondShopHours() { return {600, 1140}; }

bool HasTownEating(const StationRecord& station) { return station.bentoSobaKind == 1 || station.bentoSobaKind == 2; }

MinuteSpan TownEatingHours(const StationRecord& station, int place) {
    MinuteSpan h = {510, 1170};
    // Stations of class below 3 get the wider 480..1230.
    if (station.stationClass < 3) h = {480, 1230};
    if (In(kLongHoursPlaces, place)) h = {390, 1290};
    if (In(kEarlyMeal420, place)) h.open = 420;
    if (In(kEarlyMeal450, place)) h.open = 450;
    if (In(kLateMeal1320, place)) h.close = 1320;
    // The late-hours rule comes last, so it replaces even the long-hours list and the meal tweaks.
    if (UsesLateShopHoursOf(station, place) != 0) h = {630, 1140};
    return h;
}

bool TownShopOffers(const ShopRecord& record, int shopFacility, int minute) {
    return record.facilityType == shopFacility && ShopOpenAt(record, minute);
}

bool SecondShopOffers(const ShopRecord& record, int minute) {
    return record.facilityType == kFacilitySecondShop && ShopOpenAt(record, minute);
}

bool CoffeeShopOffers(const ShopRecord& record, int minute) {
    return record.facilityType == kFacilityCoffeeShop && ShopOpenAt(record, minute);
}

// ---- On board ----

bool Started(const OnBoardMoment& m, int minute) { return CountMinutesUntilFrom(m.minute, minute) < 1; }
// Started and StillAhead test the same count and are always opposites for one minute.
bool StillAhead(const OnBoardMoment& m, int minute) { return CountMinutesUntilFrom(m.minute, minute) >= 1; }

LegWindow WithJunctionRule(const OnBoardMoment& m, LegWindow w) {
    // A leg bound for place 1071 or above, starting below 1090, ends at 2880, which lies beyond
    // any minute of the ride, so the window never closes.
    if (m.nextStation >= 1071 && m.legStartPlace < 1090) w.end = 2880;
    // A leg starting at places 1071..1089 has its start at 0, so the window has already begun.
    if (m.legStartPlace >= 1071 && m.legStartPlace <= 1089) w.start = 0;
    return w;
}

bool ShipServiceSegment(int segment) { return segment < 289 || segment == 500; }

int OnBoardVariant(const OnBoardMoment& m) {
    const int c = ClassifySegment(m.segment);
    // ClassifySegment values 0..2 become the variant; any other value gives -1.
    return c >= 0 && c <= 2 ? c : -1;
}

// Copies the words of gD at the time of the call; later changes to gD do not reach the returned
// moment.
OnBoardMoment OnBoardMomentNow() {
    OnBoardMoment m;
    m.minute = gD.minuteOfDay;
    m.segment = gD.currentSegment;
    m.rideClass = gD.rideClass;
    m.train = TrainAt(gD.currentTrain);
    m.moveStartMinute = gD.moveStartMinute;
    m.arrivalMinute = gD.arrivalMinute;
    m.legStartPlace = gD.moveOrigin;
    m.nextStation = gD.nextStation;
    m.station = gD.currentStation;
    m.onBoardPlace = onBoardStampStation;
    return m;
}

OnBoardService SalesService(const OnBoardMoment& m) {
    const int c = ClassifySegment(m.segment);
    // Without sales on the train, only segments of class 1 or 2 go on to the checks below.
    if (!SalesOnTrain(m) && c != 1 && c != 2) return kServiceAbsent;
    if (c == 0) return TrainWindowOpen(m, kSalesLead, kSalesLag) ? kServiceOpen : kServiceClosed;
    const int seg = m.segment;
    // On other segments, sales exist only below 289, at 481..493 or at 497..500.
    if (!(seg < 289 || (seg >= 481 && seg <= 493) || (seg >= 497 && seg <= 500))) return kServiceAbsent;
    // The window has no start and closes 15 minutes before arrival, unless the junction rule
    // removes the end.
    const LegWindow w = WithJunctionRule(m, {0, m.arrivalMinute - 15});
    return StillAhead(m, w.end) ? kServiceOpen : kServiceClosed;
}

OnBoardService DiningService(const OnBoardMoment& m) {
    const int c = ClassifySegment(m.segment);
    if (!DiningOnTrain(m) && c != 1 && c != 2) return kServiceAbsent;
    if (c == 0) return TrainWindowOpen(m, kDiningLead, kDiningLag) ? kServiceOpen : kServiceClosed;
    if (!ShipServiceSegment(m.segment)) return kServiceAbsent;
    // Ship places 1068 and 1069 report that the ship has no dining room.
    if (m.onBoardPlace == 1068 || m.onBoardPlace == 1069) return kServiceNone;
    // Dining runs from 10 minutes after departure to 30 before arrival, subject to the junction
    // rule and the day hours.
    const LegWindow w = WithJunctionRule(m, {m.moveStartMinute + 10, m.arrivalMinute - 30});
    const bool open = Started(m, w.start) && StillAhead(m, w.end) && !OutsideServiceHours(m.minute);
    return open ? kServiceOpen : kServiceClosed;
}

int SalesFacility(const OnBoardMoment& m) {
    // Indexed by OnBoardVariant. Another ferry (variant 2) lists the town shop's records.
    static constexpr int kFacilities[3] = {kFacilityOnBoardSales, kFacilityRailwayFerryKiosk, kFacilityTownShop};
    const int v = OnBoardVariant(m);
    return v >= 0 ? kFacilities[v] : -1;
}

int DiningFacility(const OnBoardMoment& m) {
    static constexpr int kFacilities[3] = {kFacilityDiningCar, kFacilityRailwayFerryRestaurant, kFacilityFerryRestaurant};
    const int v = OnBoardVariant(m);
    return v >= 0 ? kFacilities[v] : -1;
}

bool SalesOffers(const ShopRecord& r, const OnBoardMoment& m) {
    const int facility = SalesFacility(m);
    if (facility < 0 || r.facilityType != facility) return false;
    if (facility == kFacilityOnBoardSales || facility == kFacilityRailwayFerryKiosk) {
        if (m.train == nullptr || !ShopOpenAt(r, m.minute)) return false;
        // Sales count as started when the leg's start is not before the minute, or when the minute
        // has reached the train's start plus the record's offset.
        const bool started = m.moveStartMinute >= m.minute || m.minute >= m.train->serviceStartMinute + r.serviceStartOffset;
        // The record's end offset is taken off the train's service end. A minute past that end
        // hides the item.
        if (!started || m.train->serviceEndMinute - r.serviceEndOffset < m.minute) return false;
    }
    return MenuAllows(r, m);
}

bool DiningOffers(const ShopRecord& r, const OnBoardMoment& m) {
    const int facility = DiningFacility(m);
    if (facility < 0 || r.facilityType != facility || !ShopOpenAt(r, m.minute)) return false;
    if (facility == kFacilityDiningCar || facility == kFacilityRailwayFerryRestaurant) {
        if (m.train == nullptr) return false;
        // Both ends are inclusive of the record's own offsets from the train's service times.
        return m.minute >= m.train->serviceStartMinute + r.serviceStartOffset &&
               m.train->serviceEndMinute - r.serviceEndOffset >= m.minute;
    }
    // A ferry restaurant follows only the record's own hours.
    return true;
}

bool SalesLapsed(const OnBoardMoment& m) {
    if (OnBoardVariant(m) == 0) return !TrainWindowOpen(m, kSalesLead, kSalesLag);
    // When the leg ends at a junction place, the end is 2880, so the sales never lapse on that
    // leg.
    const int e = NextIsJunctionPlace(m) ? 2880 : m.arrivalMinute - 15;
    return !StillAhead(m, e);
}

bool DiningLapsed(const OnBoardMoment& m) {
    if (OnBoardVariant(m) == 0) return !TrainWindowOpen(m, kDiningLead, kDiningLag);
    int s = m.moveStartMinute + 10;
    const int e = NextIsJunctionPlace(m) ? 2880 : m.arrivalMinute - 30;
    // A leg starting at place 1071 or above and ending at 1100 or below counts as started from
    // minute 0.
    if (m.legStartPlace >= 1071 && m.nextStation <= 1100) s = 0;
    // The dialog closes before its start, once its end is no longer ahead, or outside day hours.
    return !Started(m, s) || !StillAhead(m, e) || OutsideServiceHours(m.minute);
}
