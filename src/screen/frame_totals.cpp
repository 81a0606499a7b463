// Totals recounted every frame from the per-place records, so that they stay in
// step with those records whatever changed them.
#include <cstdint>

#include "data/game_state.h"
#include "rules/place_ranges.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"

std::int32_t collectedStampCount = 0;
std::int32_t usedShopCount = 0;

namespace {

// Places of a group got off at (the group's mark reached), over 0..1060.
template <typename Group>
int CountGotOff(Group inGroup, int atLeast) {
    int n = 0;
    for (int p = 0; p <= 1060; ++p) n += inGroup(p) && gD.gotOff[p] >= atLeast ? 1 : 0;
    return n;
}

int CountMarked(const s16* marks, int first, int last) {
    int n = 0;
    for (int i = first; i <= last; ++i) n += marks[i] >= 1 ? 1 : 0;
    return n;
}

// Sums as 32-bit words wrap (the fares come from a save game and may be anything).
s32 Wrap(std::uint32_t v) { return static_cast<s32>(v); }

}  // namespace

JourneyProgressCounts CountJourneyProgress() {
    using namespace place_ranges;
    JourneyProgressCounts c;
    c.stations = CountGotOff(IsColumnStation, kColumnStationMark);
    c.cityStops = CountGotOff(IsColumnCityStop, kColumnCityStopMark);
    c.otherPlaces = CountGotOff(IsColumnOtherPlace, kColumnOtherPlaceMark);
    c.tickets = 0;
    for (int p = 0; p <= 1060; ++p) c.tickets += IsColumnTicketStation(p) && gD.admissionTicket[p] >= 1 ? 1 : 0;
    c.ticket811 = gD.admissionTicket[kColumnTicketPlace] >= 1 ? 1 : 0;
    c.stamps = CountMarked(gD.stamped, 0, kPlaceCount - 1);
    c.shops = CountMarked(gD.shopUsed, 0, kShopMarkCount - 1);
    c.photos = CountMarked(gD.photographed, 0, 1059);
    c.challenges = CountMarked(gD.challengeState, 0, 49);
    c.lateChallenges = CountMarked(gD.challengeState, 71, 119);
    return c;
}

void RecountJourneyTotals() {
    const JourneyProgressCounts c = CountJourneyProgress();
    gD.gotOffStationCount = c.stations;
    gD.gotOffCityPlaceCount = c.cityStops;
    gD.gotOffPlaceTotal = c.stations + c.cityStops + c.otherPlaces;
    gD.admissionTicketCount = static_cast<s16>(c.tickets + c.ticket811);
    gD.stampCount = static_cast<s16>(c.stamps);
    gD.linesCompletedCount = static_cast<s16>(c.challenges + c.lateChallenges);
    gD.shopsUsedCount = c.shops;
    collectedStampCount = c.stamps;
    usedShopCount = c.shops;

    std::uint32_t unsettled = static_cast<std::uint32_t>(gD.chargeFare);
    for (int slot = 1; slot <= 5; ++slot) {
        if (gD.pathLength[slot] >= 2) unsettled += static_cast<std::uint32_t>(gD.ticketFare[slot]);
    }
    gD.unsettledTotal = Wrap(unsettled);
    gD.moneyAfterSettlement = Wrap(static_cast<std::uint32_t>(gD.moneyLeft) - unsettled);
}
