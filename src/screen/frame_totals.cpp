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

void RecountJourneyTotals() {
    using namespace place_ranges;
    const int stations = CountGotOff(IsColumnStation, kColumnStationMark);
    const int cityStops = CountGotOff(IsColumnCityStop, kColumnCityStopMark);
    const int others = CountGotOff(IsColumnOtherPlace, 1);
    gD.gotOffStationCount = stations;
    gD.gotOffCityPlaceCount = cityStops;
    gD.gotOffPlaceTotal = stations + cityStops + others;

    const int tickets = CountMarked(gD.admissionTicket, 1, 810) + CountMarked(gD.admissionTicket, 851, 880) +
                        (gD.admissionTicket[811] >= 1 ? 1 : 0);
    gD.admissionTicketCount = static_cast<s16>(tickets);
    const int stamps = CountMarked(gD.stamped, 0, kPlaceCount - 1);
    gD.stampCount = static_cast<s16>(stamps);
    const int lines = CountMarked(gD.challengeState, 0, 49) + CountMarked(gD.challengeState, 71, 119);
    gD.linesCompletedCount = static_cast<s16>(lines);
    const int shops = CountMarked(gD.shopUsed, 0, kShopMarkCount - 1);
    gD.shopsUsedCount = shops;
    collectedStampCount = stamps;
    usedShopCount = shops;

    std::uint32_t unsettled = static_cast<std::uint32_t>(gD.chargeFare);
    for (int slot = 1; slot <= 5; ++slot) {
        if (gD.pathLength[slot] >= 2) unsettled += static_cast<std::uint32_t>(gD.ticketFare[slot]);
    }
    gD.unsettledTotal = Wrap(unsettled);
    gD.moneyAfterSettlement = Wrap(static_cast<std::uint32_t>(gD.moneyLeft) - unsettled);
}
