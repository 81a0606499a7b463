/*
 * Builds the remaining-list panel. ComputeRemainingListPanel clears the panel, checks the type and
 * the count, and dispatches to one collector per list type. Each collector walks its table in
 * number order and appends the names of missing items through a Collector until the panel holds
 * count items. Types 0, 2 and 3 walk places (getting off, admission tickets, stamps), 1 route
 * challenges, 4 shop items, 5 excursion destinations and 6 municipalities. The heading shows the
 * count passed in, and headerCutout is chosen by whether the list names places and whether the
 * count is below 5.
 */
#include "rules/remaining_list.h"

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "rules/circuit_tickets.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/shopping.h"
#include "rules/table_access.h"

namespace {

// Byte limit for shop items, excursions and municipalities; with the terminator each such text
// gets at most 27 bytes.
constexpr int kCutItemBytes = 26;

using place_ranges::IsListedStation;
using place_ranges::IsListedOtherPlace;

// Collects the missing items of one list in number order, up to the count asked for.
struct Collector {
    RemainingListPanel* panel;
    int limit;

    // The limit is the count asked for (1..10), so itemCount never passes kRemainingListMaxItems.
    bool Full() const { return panel->itemCount >= limit; }
    void Add(const char* text, int maxBytes) {
        if (Full()) return;
        // Capacity is maxBytes+1 capped at kRemainingItemText; for example, 26 gives 27 and 64
        // gives 64.
        const int capacity = maxBytes + 1 < kRemainingItemText ? maxBytes + 1 : kRemainingItemText;
        CopyShiftJisText(panel->items[panel->itemCount++], capacity, text);
    }
};

// Admission ticket and getting-off lists stop at place 1060, and the stamp list at 1070.
constexpr int kLastListedPlace = 1060;
constexpr int kLastListedStampPlace = 1070;

}  // namespace

// A place is listed only inside 1..1060, with stationClass at least 1, a ticket on sale, and a
// listed station or other place.
bool ListsAdmissionTicketOf(int place, const StationRecord& record) {
    return place >= 1 && place <= kLastListedPlace && record.stationClass >= 1 && SellsAdmissionTicket(record) &&
           (IsListedStation(place) || IsListedOtherPlace(place));
}

bool ListsStampOf(int place, const StationRecord& record) {
    return place >= 1 && place <= kLastListedStampPlace && HasStamp(record);
}

namespace {

void CollectPlaces(int type, Collector* out) {
    const int last = type == 3 ? kLastListedStampPlace : kLastListedPlace;
    // The scan stops as soon as the panel is full, so later places are never checked.
    for (int p = 1; p <= last && !out->Full(); ++p) {
        const StationRecord* s = StationAt(p);
        // A missing station record ends the whole scan rather than skipping the place.
        if (s == nullptr) break;
        bool missing = false;
        if (type == 0) {
            // A place that is neither a listed station nor a listed other place stays not missing.
            if (p == place_ranges::kFerryJunctionPlace || !IsValidStation(p)) continue;
            if (IsListedStation(p)) missing = gD.gotOff[p] < place_ranges::kListedStationMark;
            else if (IsListedOtherPlace(p)) missing = gD.gotOff[p] < place_ranges::kListedOtherPlaceMark;
        } else if (type == 2) {
            if (!ListsAdmissionTicketOf(p, *s)) continue;
            missing = gD.admissionTicket[p] < 1;
        } else {
            if (!ListsStampOf(p, *s)) continue;
            missing = gD.stamped[p] < 1;
        }
        if (missing) out->Add(StationName(p).s, kRemainingItemText);
    }
}

void CollectChallenges(Collector* out) {
    if (routeChallengeTable == nullptr) return;
    // Challenge rows 1..119 are scanned with 51..70 left out; rows with number 0 or below, or
    // already awarded, are skipped.
    for (int i = 1; i <= 119 && !out->Full(); ++i) {
        if (i >= 51 && i <= 70) continue;
        const RouteChallenge& c = routeChallengeTable[i];
        if (c.number <= 0 || gD.challengeState[i] >= 1) continue;
        out->Add(CopyTableText(c.name, sizeof c.name).s, kRemainingItemText);
    }
}

void CollectShopItems(Collector* out) {
    const int count = ShopRowsInUse();
    // Shop rows start at 1 and stop below ShopRowsInUse.
    for (int i = 1; i < count && !out->Full(); ++i) {
        const ShopRecord& shop = shopTable[i];
        if (!InShopCollection(shop.iconNumber) || gD.shopUsed[i] >= 1) continue;
        const TableText first = CopyTableText(shop.nameLine1, sizeof shop.nameLine1);
        const TableText second = CopyTableText(shop.nameLine2, sizeof shop.nameLine2);
        char text[160];
        // Items sold on a train or a railway ferry are prefixed with that place instead of the
        // shop's station name.
        switch (WhereShopItemIsSold(shop.iconNumber)) {
        case kSoldOnTrain: std::snprintf(text, sizeof text, "車内：%s%s", first.s, second.s); break;
        case kSoldOnRailwayFerry: std::snprintf(text, sizeof text, "連絡船：%s%s", first.s, second.s); break;
        default:
            std::snprintf(text, sizeof text, "%s：%s%s", StationName(shop.station).s, first.s, second.s);
            break;
        }
        out->Add(text, kCutItemBytes);
    }
}

void CollectExcursions(Collector* out) {
    for (int i = 1; i <= kExcursionDestinationCount && !out->Full(); ++i) {
        if (gD.circuitPlaceVisited[i] < 1) out->Add(excursionDestinationNames[i], kCutItemBytes);
    }
}

void CollectMunicipalities(Collector* out) {
    const int level = gD.traversalRule;
    if (municipalityTable == nullptr || level < 0 || level >= kTraversalLevels) return;
    // A municipality is missing while no date is recorded at the level the traversal rule asks
    // for.
    for (int m = 1; m <= 212 && !out->Full(); ++m) {
        if (gD.municipalityVisit[level][m] >= 1) continue;
        const MunicipalityRecord& r = municipalityTable[m];
        out->Add(CopyTableText(r.name, sizeof r.name).s, kCutItemBytes);
    }
}

} // namespace

int ComputeRemainingListPanel(int type, int count, RemainingListPanel* panel) {
    // Clearing first and setting headerCutout to -1 makes every early return leave a panel that
    // draws nothing.
    std::memset(panel, 0, sizeof *panel);
    panel->headerCutout = -1;
    if (count < 1 || count > kRemainingListMaxItems || type < 0 || type > 7) return 0;
    // The municipality list exists only when the goal is all municipalities.
    if (type == 6 && GoalType != AllMunicipalities) return 0;

    Collector out{panel, count};
    const char* heading = "";
    bool placeLike = true;
    switch (type) {
    case 0:
    case 2:
    case 3:
        CollectPlaces(type, &out);
        heading = "あと %d 駅";
        break;
    case 1:
        CollectChallenges(&out);
        heading = "あと %d 路線";
        placeLike = false;
        break;
    case 4:
        CollectShopItems(&out);
        heading = "あと %d 種類";
        placeLike = false;
        break;
    case 5:
        CollectExcursions(&out);
        heading = "あと %d 箇所";
        placeLike = false;
        break;
    case 6:
        CollectMunicipalities(&out);
        heading = "あと %d 箇所";
        break;
    default:
        return 0;
    }
    // When nothing is missing the function returns 0 and leaves the heading empty.
    if (panel->itemCount == 0) return 0;
    if (placeLike) panel->headerCutout = count < 5 ? 14 : 12;
    else panel->headerCutout = count < 5 ? 13 : 11;
    // The heading shows the count passed in, not the number of items found; for example, type 1
    // with count 3 gives "あと 3 路線".
    std::snprintf(panel->heading, sizeof panel->heading, heading, count);
    return panel->itemCount;
}
