// Checks of the shop records and the facilities against what the rules and the
// journey screen make of them: the collection of shop items and where its remaining
// list says each is sold, the soba counter's take-away box, the item dialogs' nine
// buttons, and every place and minute at which a panel enables a facility's button:
// its dialog must then list something. The hours, windows and offers are the screen's
// own functions (screen/facility_hours.h), asked minute by minute.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "builder_context.h"
#include "rules/daylight.h"
#include "rules/money.h"
#include "rules/shopping.h"
#include "rules/timetable.h"
#include "screen/facility_hours.h"
#include "shell/ending_panels.h"
#include "shell/minute_step_parts.h"
#include "source_text.h"

namespace {

// Every per-minute scan below covers one day, minutes 0 to 1439. ForEachOnBoardMoment folds a
// train's later or earlier times into this range.
constexpr int kMinutesOfDay = 1440;

// Joins the two name fields before converting them, so a name split across both lines reads as one
// name in the messages.
std::string ItemName(const ShopRecord& r) {
    return Utf8Of(FieldText(r.nameLine1, sizeof r.nameLine1) + FieldText(r.nameLine2, sizeof r.nameLine2));
}

std::string PlaceName(const MasterImage* m, int place) {
    return Utf8Of(FieldText(m->stations[place].name, sizeof m->stations[place].name));
}

bool Defined(const BuildContext& c, int record) {
    return record < c.rowCount[kTableShops] && record < static_cast<int>(c.rowLine[kTableShops].size()) &&
           c.rowLine[kTableShops][record] != 0;
}

// A place is a real station only when its record carries its own number and is not a filler. Place
// 0 and indexes from kStationCapacity up are refused before the image is read.
bool DefinedPlace(const BuildContext& c, int place) {
    return place >= 1 && place < kStationCapacity && c.image->stations[place].number == place && !c.filler[place];
}

// The hour wraps modulo 24, so a minute past midnight still prints as a clock. For example, 1500
// gives 1500 / 60 = 25, and 25 % 24 = 1, with 1500 % 60 = 0, which prints "01:00".
std::string Clock(int minute) {
    char t[16];
    std::snprintf(t, sizeof t, "%02d:%02d", minute / 60 % 24, minute % 60);
    return t;
}

// The minutes at which a condition held, as "06:30-07:59, 20:01-21:30".
struct MinuteRanges {
    std::vector<std::pair<int, int>> spans;
    // Extends the last span only when the minute directly follows it, so minutes must be added in
    // increasing order. For example, adding 390, 391, 392 and 500 gives spans {390,392} and
    // {500,500}, which Text prints as "06:30-06:32, 08:20".
    void Add(int minute) {
        if (!spans.empty() && spans.back().second + 1 == minute) {
            spans.back().second = minute;
        } else {
            spans.push_back({minute, minute});
        }
    }
    bool Empty() const { return spans.empty(); }
    std::string Text() const {
        std::string s;
        for (const auto& [a, b] : spans) {
            if (!s.empty()) s += ", ";
            s += Clock(a);
            if (b != a) s += "-" + Clock(b);
        }
        return s;
    }
};

// ---- The collection and where its items are sold ----

const char* WhereText(ShopItemWhere where) {
    // Gives the wording the error uses for how the remaining list names an item. Any value other
    // than the train or the ferry reads as the station's name.
    switch (where) {
        case kSoldOnTrain: return "the train (as on-board items read)";
        case kSoldOnRailwayFerry: return "the railway ferry (as its on-board items read)";
        default: return "its station's name";
    }
}

bool SoldOnTrain(int facility) { return facility == kFacilityDiningCar || facility == kFacilityOnBoardSales; }
bool SoldOnRailwayFerry(int facility) {
    return facility == kFacilityRailwayFerryRestaurant || facility == kFacilityRailwayFerryKiosk;
}

// The location checks are an else-if chain, so each record gets at most one location error. The
// earlier tests also keep m->stations from being indexed with an undefined station. The
// purchase-marking error does not stop the location checks. A record whose icon is outside the
// collection is left after its item-kind check.
void CheckShopRecords(BuildContext& c) {
    const MasterImage* m = c.image;
    for (int i = 1; i < c.rowCount[kTableShops]; ++i) {
        if (!Defined(c, i)) continue;
        const ShopRecord& r = m->shops[i];
        if (!IsSoldItemKind(r.itemKind)) {
            BuildError(c.log, TK_AT(c, kTableShops, i), "record %d (%s) is of item kind %d, which is never sold", i,
                       ItemName(r).c_str(), r.itemKind);
            continue;
        }
        if (!InShopCollection(r.iconNumber)) continue;
        if (!PurchaseMarksShopUsed(r)) {
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s): icon %d puts it into the collection of shop items (the shops count and its "
                       "remaining list), but a purchase marks only a carried meal (item kind 21) as bought, and this "
                       "is of item kind %d: it would stay on the list for good (an icon of 200 or more keeps it out)",
                       i, ItemName(r).c_str(), r.iconNumber, r.itemKind);
        }
        // where is how the remaining list names the item, taken from the icon. onBoard is where
        // the facility type actually sells it. The tests below compare the two.
        const ShopItemWhere where = WhereShopItemIsSold(r.iconNumber);
        const bool onBoard = SellsOnBoard(r.facilityType);
        if ((where == kSoldOnTrain && !SoldOnTrain(r.facilityType)) ||
            (where == kSoldOnRailwayFerry && !SoldOnRailwayFerry(r.facilityType))) {
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s) is sold %s (facility type %d), but its icon %d has the remaining list name it "
                       "with %s",
                       i, ItemName(r).c_str(), onBoard ? "on board" : "on land", r.facilityType, r.iconNumber,
                       WhereText(where));
        } else if (where == kSoldAtStation && onBoard) {
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s) is sold on board (facility type %d), but its icon %d has the remaining list name "
                       "it by a station; an item of the collection sold on a train carries icon 1, 75 or 100, on the "
                       "railway ferry 2 to 5",
                       i, ItemName(r).c_str(), r.facilityType, r.iconNumber);
        } else if (where == kSoldAtStation && !DefinedPlace(c, r.station)) {
            // This branch is reached only when the station is undefined. Because it comes before
            // the ending-map test, that test only ever looks at a defined place.
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s): the remaining list names an item of the collection after its station "
                       "(the station's name before %s), but the record names no station (%d)",
                       i, ItemName(r).c_str(), ItemName(r).c_str(), r.station);
        } else if (where == kSoldAtStation && !EndingMapHasPlace(m->stations[r.station], r.station)) {
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s) of the collection is sold at place %d, which the ending's map does not show "
                       "(it shows what was bought at places 1 to 999 with a map position)",
                       i, ItemName(r).c_str(), r.station);
        }
    }
}

// ---- The soba counter ----

// The k-th soba record goes to the k-th button of kSobaButtons; button 1 is the
// take-away box, which the dialog enables only while a dish on another button is
// marked; records after the last button are never offered.
void CheckSobaCounter(BuildContext& c) {
    // k counts soba counter records in table order. The k-th one is checked against
    // kSobaButtons[k]. For example, the third soba record (k = 2) must be a take-away box exactly
    // when kSobaButtons[2] is 1.
    const MasterImage* m = c.image;
    int k = 0;
    for (int i = 1; i < c.rowCount[kTableShops]; ++i) {
        if (!Defined(c, i) || m->shops[i].facilityType != kFacilitySobaCounter) continue;
        const ShopRecord& r = m->shops[i];
        // Each record past the last button is reported on its own. k still grows, so each message
        // gives that record's own position among the soba records.
        if (k >= kSobaRecords) {
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s) is soba counter record %d; the dialog offers only the first %d", i,
                       ItemName(r).c_str(), k + 1, kSobaRecords);
            ++k;
            continue;
        }
        const bool takeAway = kSobaButtons[k] == 1;
        const int wanted = takeAway ? kItemKindTakeAwayBox : kItemKindDish;
        if (r.itemKind != wanted)
            BuildError(c.log, TK_AT(c, kTableShops, i),
                       "record %d (%s), soba counter record %d, stands on the dialog's button %d, which %s, but it is "
                       "of item kind %d",
                       i, ItemName(r).c_str(), k + 1, kSobaButtons[k],
                       takeAway ? "is the take-away box (item kind 6)" : "takes a dish eaten at the counter (item kind 0)",
                       r.itemKind);
        ++k;
    }
}

// ---- Buttons that open a list ----

using Offers = std::function<bool(const ShopRecord&)>;

// The records a dialog lists (up to its buttons; the rest are reported once).
int CountOffered(const BuildContext& c, const Offers& offers) {
    // Scans every defined record on each call and counts those the predicate accepts. It does not
    // stop at any button limit; the limit is compared later, in CheckPlaceButtons.
    int n = 0;
    for (int i = 1; i < c.rowCount[kTableShops]; ++i)
        if (Defined(c, i) && offers(c.image->shops[i])) ++n;
    return n;
}

// The items a dialog lists at each minute of the day.
using MinuteCounts = std::vector<int>;

MinuteCounts CountByMinute(const BuildContext& c, const std::function<bool(const ShopRecord&, int)>& offers) {
    // Runs CountOffered once for each of the 1440 minutes. The result at index t is how many
    // records the dialog's offer accepts at minute t.
    MinuteCounts counts(kMinutesOfDay, 0);
    for (int minute = 0; minute < kMinutesOfDay; ++minute)
        counts[minute] = CountOffered(c, [&offers, minute](const ShopRecord& r) { return offers(r, minute); });
    return counts;
}

// A button of a place's panel: the minutes at which the panel enables it, and what
// its dialog then lists.
struct PlaceButton {
    const char* button;   // the button's label
    const char* dialog;   // the dialog it opens
    int buttons;          // the item buttons of the dialog
    // Takes a minute of the day and returns whether the panel enables the button then.
    std::function<bool(int)> enabled;
    // Points at counts owned by the caller. The local counts in CheckStationAndTownButtons stay
    // alive until CheckPlaceButtons returns.
    const MinuteCounts* listed;
    bool mayListNothing = false;  // only the buttons' count is checked
};

// Looks at each button only at the minutes it is enabled. It collects the minutes with an empty
// list and the minutes with more items than the dialog's buttons. Each kind is reported once, as
// ranges, at the place's stations.tsv line.
void CheckPlaceButtons(BuildContext& c, int place, const std::vector<PlaceButton>& buttons) {
    const std::string sp = PathOf(c, "stations.tsv");
    for (const PlaceButton& b : buttons) {
        MinuteRanges empty, crowded;
        for (int minute = 0; minute < kMinutesOfDay; ++minute) {
            if (!b.enabled(minute)) continue;
            const int n = (*b.listed)[minute];
            if (n == 0 && !b.mayListNothing) empty.Add(minute);
            if (n > b.buttons) crowded.Add(minute);
        }
        if (!empty.Empty())
            BuildError(c.log, sp.c_str(), c.stationLine[place],
                       "place %d (%s): the panel enables \"%s\" at %s, but the %s then lists nothing", place,
                       PlaceName(c.image, place).c_str(), ProgramTextUtf8(b.button).c_str(), empty.Text().c_str(),
                       ProgramTextUtf8(b.dialog).c_str());
        if (!crowded.Empty())
            BuildError(c.log, sp.c_str(), c.stationLine[place],
                       "place %d (%s): at %s the %s has more items than its %d buttons, and the last are never offered",
                       place, PlaceName(c.image, place).c_str(), crowded.Text().c_str(), ProgramTextUtf8(b.dialog).c_str(),
                       b.buttons);
    }
}

void CheckStationAndTownButtons(BuildContext& c) {
    const MasterImage* m = c.image;
    // What the dialogs that serve every place list, minute by minute.
    const MinuteCounts kiosk = CountByMinute(c, KioskOffers);
    // The vending offer ignores the minute, so this count is the same at every minute. The lambda
    // only adapts it to the per-minute form.
    const MinuteCounts vending = CountByMinute(c, [](const ShopRecord& r, int) { return VendingMachineOffers(r); });
    const MinuteCounts second = CountByMinute(c, SecondShopOffers);
    const MinuteCounts coffee = CountByMinute(c, CoffeeShopOffers);
    // Counts are built only for these two facilities. Each place's shop button takes the entry
    // that TownShopFacility picks for it.
    std::map<int, MinuteCounts> shops;  // by the facility the shop dialog lists
    for (const int facility : {kFacilityTownShopKioskStations, kFacilityTownShop})
        shops[facility] = CountByMinute(c, [facility](const ShopRecord& r, int t) { return TownShopOffers(r, facility, t); });
    for (int place = 1; place < kStationCapacity; ++place) {
        if (!DefinedPlace(c, place)) continue;
        const StationRecord& st = m->stations[place];
        std::vector<PlaceButton> buttons;
        if (HasKiosk(st))
            buttons.push_back({"売店を 利用する", "kiosk", kItemListButtons, [&st](int t) { return StandOpenAt(st, t); }, &kiosk});
        if (HasVendingMachine(st))
            buttons.push_back({"自販機を 利用する", "vending machine", kItemListButtons, [](int) { return true; }, &vending});
        // The food stall: the panel's own state of its button at each minute, and what
        // the dialog's own offer then lists (a place whose bento sellers are none at one
        // minute has none at any).
        const int rows = c.rowCount[kTableShops];
        // Sellers are probed only at minute 0, on the rule stated above. When there are none, -1
        // is passed to FoodStallStateAt for every minute.
        const bool hasSellers = BentoSellersAt(m->shops, rows, place, 0) >= 0;
        MinuteCounts stall(kMinutesOfDay, 0), stallBentos(kMinutesOfDay, 0);
        std::vector<bool> stallOpen(kMinutesOfDay, false);
        for (int t = 0; t < kMinutesOfDay; ++t) {
            const int sellers = hasSellers ? BentoSellersAt(m->shops, rows, place, t) : -1;
            // A minute counts only when the stall's state is open. Both the dialog's count and the
            // bento count stay 0 at other minutes.
            stallOpen[t] = FoodStallStateAt(st, sellers, t) == kFoodStallOpen;
            if (!stallOpen[t]) continue;
            // Each non-zero slot the offer fills counts as one listed record.
            int records[kBentoSobaRecordSlots];
            BentoSobaOffers(m->shops, rows, st, place, sellers, t, records);
            for (const int r : records) stall[t] += r != 0 ? 1 : 0;
            // Counts the records whose bento seller is open at this place and minute. The loop
            // runs only when sellers exist, so the count otherwise stays 0.
            for (int r = 1; hasSellers && r < rows; ++r) stallBentos[t] += BentoSellerOpenAt(m->shops[r], place, t) ? 1 : 0;
        }
        // No soba counter gives the bento label. A soba counter without bento sellers gives the
        // soba label. Both give the combined label.
        const char* stallButton = !HasSobaCounter(st) ? "駅弁屋を 利用する"
                                  : !hasSellers       ? "そば屋を 利用する"
                                                      : "駅弁・そば屋を 利用する";
        // Both stall entries share stallOpen, which the lambdas capture by reference; it lives
        // until CheckPlaceButtons returns. The dialog is held to kShopCapacity, the sellers' list
        // to kBentoListButtons.
        buttons.push_back({stallButton, "bento-and-soba dialog", kShopCapacity,
                           [&stallOpen](int t) { return stallOpen[t]; }, &stall});
        // Marked as allowed to list nothing, so for the sellers' list only crowding is reported.
        buttons.push_back({stallButton, "bento sellers' list", kBentoListButtons,
                           [&stallOpen](int t) { return stallOpen[t]; }, &stallBentos, true});
        if (HasTownShop(st)) {
            // The hours are computed once per place and captured by value.
            const MinuteSpan h = TownShopHours(st, place);
            buttons.push_back({"買い物をする", "shop", kItemListButtons, [h](int t) { return InSpan(h, t); },
                               &shops[TownShopFacility(st)]});
        }
        if (HasSecondShop(st)) {
            const MinuteSpan h = SecondShopHours();
            buttons.push_back({"買い物をする(2)", "second shop", kItemListButtons, [h](int t) { return InSpan(h, t); }, &second});
        }
        if (HasTownEating(st)) {
            const MinuteSpan h = TownEatingHours(st, place);
            buttons.push_back({"食事をする", "coffee shop (喫茶・食堂)", kItemListButtons, [h](int t) { return InSpan(h, t); },
                               &coffee});
        }
        CheckPlaceButtons(c, place, buttons);
    }
}

}  // namespace

// ---- On board ----

void ForEachOnBoardMoment(const BuildContext& c, const SourceTrain& tr,
                          const std::function<void(const OnBoardMoment&, int time)>& visit) {
    const MasterImage* m = c.image;
    // Walks each leg between consecutive stops, so a train with fewer than two stops visits
    // nothing.
    const int n = static_cast<int>(tr.stops.size());
    for (int i = 0; i + 1 < n; ++i) {
        const SourceStop& s = tr.stops[i];
        const SourceStop& next = tr.stops[i + 1];
        OnBoardMoment moment{};
        moment.segment = s.segment;
        moment.rideClass = RideClassOf(ClassifySegment(s.segment), tr.trainClass);
        // The train pointer is null when the record is outside the train table.
        moment.train = tr.record >= 0 && tr.record < kTrainCapacity ? &m->trains[tr.record] : nullptr;
        moment.moveStartMinute = StopTime(s);
        moment.arrivalMinute = next.arrival;
        moment.legStartPlace = s.station;
        moment.nextStation = next.station;
        moment.station = s.station;
        moment.onBoardPlace = -1;
        // On board from the boarding minute at the first stop, from the arrival at
        // a later one (from the passing minute at a place passed).
        int from = s.arrival >= 0 ? s.arrival : StopTime(s);
        // At the first stop, a stop record with no arrival is built, and the boarding minute is
        // asked of BoardingMinuteOf. The first leg then starts where that function says boarding
        // begins.
        if (i == 0) {
            StopRecord first{};
            first.segment = static_cast<std::int16_t>(s.segment);
            first.arrivalMinute = -1;
            first.departureMinute = static_cast<std::int16_t>(s.departure);
            from = BoardingMinuteOf(first);
        }
        // Visits minutes up to, but not including, the next stop's departure or passing minute.
        // time may pass 1439, or fall below 0, on a ride across midnight. For example, time 1445
        // gives minute 5, and time -10 gives (-10 + 1440) % 1440 = 1430.
        for (int time = from; time < StopTime(next); ++time) {
            moment.minute = (time % kMinutesOfDay + kMinutesOfDay) % kMinutesOfDay;
            visit(moment, time);
        }
    }
}

namespace {

// Pairs the on-board panel's state function for a button with the offer predicate of the dialog
// that button opens.
struct Service {
    const char* button;
    const char* dialog;
    OnBoardService (*state)(const OnBoardMoment&);
    bool (*offers)(const ShopRecord&, const OnBoardMoment&);
};

// For each train and each of the two services, collects every on-board minute at which the service
// is open but nothing is offered. Minutes are added as wrapped clock minutes. Each train and
// service gives at most one error, at the train's timetable line.
void CheckOnBoardServices(BuildContext& c) {
    const std::string tp = PathOf(c, "timetable.tsv");
    const Service services[] = {{"車内販売を 利用する", "on-board sales", SalesService, SalesOffers},
                                {"食堂車を 利用する", "dining-car menu", DiningService, DiningOffers}};
    for (const SourceTrain& tr : c.trains) {
        for (const Service& sv : services) {
            MinuteRanges empty;
            ForEachOnBoardMoment(c, tr, [&](const OnBoardMoment& m, int) {
                if (sv.state(m) != kServiceOpen) return;
                if (CountOffered(c, [&m, &sv](const ShopRecord& r) { return sv.offers(r, m); }) == 0) empty.Add(m.minute);
            });
            if (empty.Empty()) continue;
            BuildError(c.log, tp.c_str(), tr.line,
                       "train %d (record %d): the on-board panel enables \"%s\" at %s, but the %s then lists nothing "
                       "(it compares the minute of the day with the train's service minutes as they stand)",
                       tr.id, tr.record, ProgramTextUtf8(sv.button).c_str(), empty.Text().c_str(), sv.dialog);
        }
    }
}

}  // namespace

// Runs the four checks in order. Each reports through the log and none stops the others, so every
// fault found is listed in one run.
void CheckFacilities(BuildContext& c) {
    CheckShopRecords(c);
    CheckSobaCounter(c);
    CheckStationAndTownButtons(c);
    CheckOnBoardServices(c);
}
