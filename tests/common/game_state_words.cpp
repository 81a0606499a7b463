#include "game_state_words.h"

#include <cstdint>
#include <cstring>

namespace {

// The name, offset, size and slot count of a single word of the game state.
#define TK_FIELD(field) #field, offsetof(GameState, field), sizeof(GameState::field), 1

}  // namespace

// The codes written out, beside the names their writers store (game_state.h): a code
// dropped from a list there, or renumbered, no longer matches them.
const std::vector<CodeWordInfo>& CodeWords() {
    static const std::vector<CodeWordInfo> words = {
        {CodeWord::Situation, TK_FIELD(situation),
         {0 /* OutsideGates */, 1 /* InsideGates */, 2 /* FerryWaitingRoom */, 3 /* StoppedAtStation */,
          4 /* RunningBetweenStations */, 5 /* ArrivingSoon */, 6 /* PassingStation */, 7 /* PassingPoint */,
          11 /* Walking */, 12 /* TaxiRide */, 13 /* TaxiAtJunction */, 21 /* AtInn */}},
        {CodeWord::ActionPanel, TK_FIELD(actionPanel),
         {0 /* StationPanel */, 1 /* DirectionPanel */, 2 /* InsideStationPanel */, 3 /* OnBoardPanel */,
          4 /* TownPanel */, 5 /* WalkTaxiPanel */, 6 /* RetiredPanel */, 7 /* TaxiJunctionPanel */,
          8 /* InnRoomPanel */}},
        {CodeWord::LastPanel, TK_FIELD(lastPanel),
         {0 /* StationPanel */, 1 /* DirectionPanel */, 2 /* InsideStationPanel */, 3 /* OnBoardPanel */,
          4 /* TownPanel */, 5 /* WalkTaxiPanel */, 7 /* TaxiJunctionPanel */}},
        {CodeWord::OpenDialog, TK_FIELD(openDialog),
         {0 /* NoDialog */, 1 /* TimetableDialog */, 2 /* StationFacilitiesDialog */, 3 /* KioskDialog */,
          4 /* BentoSobaDialog */, 5 /* VendingMachineDialog */, 6 /* ShopDialog */, 7 /* CoffeeShopDialog */,
          9 /* ConfirmDialog */, 10 /* InnFrontDeskDialog */, 11 /* SecondShopDialog */,
          12 /* StampPhotoResultDialog */, 14 /* TicketChoiceDialog */, 16 /* TicketSettlementDialog */,
          17 /* TicketPurchaseConfirmDialog */, 19 /* OnBoardSalesDialog */, 20 /* DiningCarDialog */,
          21 /* ItemUseOverlay */}},
        {CodeWord::ReturnDialog, TK_FIELD(returnDialog),
         {0 /* NoDialog */, 1 /* TimetableDialog */, 2 /* StationFacilitiesDialog */, 3 /* KioskDialog */,
          4 /* BentoSobaDialog */, 5 /* VendingMachineDialog */, 6 /* ShopDialog */, 7 /* CoffeeShopDialog */,
          10 /* InnFrontDeskDialog */, 11 /* SecondShopDialog */}},
        {CodeWord::SelectedTicket, TK_FIELD(selectedTicket),
         {0 /* NoTicket */, 1 /* RouteTicket1 */, 2 /* RouteTicket2 */, 3 /* RouteTicket3 */, 4 /* RouteTicket4 */,
          5 /* SubwayTicket */, 9 /* NewRouteTicket */, 11 /* CircuitTicket0 */, 12 /* CircuitTicket1 */,
          13 /* CircuitTicket2 */, 14 /* CircuitTicket3 */, 18 /* EighteenDayPass */}},
        {CodeWord::RestState, TK_FIELD(restState),
         {0 /* NotResting */, 1 /* SleepingRough */, 2 /* SleepingRoughInRain */, 3 /* WalkingInRain */,
          4 /* WalkingOnTrack */, 5 /* WalkingOnTrackInRain */, 6 /* WalkingOnRoad */, 11 /* RidingGreenCar */,
          12 /* RidingASleeper */, 13 /* RidingBSleeper */, 14 /* RidingReservedSeat */,
          15 /* RidingRestfulSegment */, 21 /* RestingAtInn */}},
        {CodeWord::GateState, TK_FIELD(gateState),
         {0 /* NotThroughGates */, 1 /* ThroughNationalGates */, 2 /* ThroughSubwayGates */}},
        {CodeWord::MapView, TK_FIELD(mapView),
         {0 /* RegionMap */, 1 /* CityMapA */, 2 /* CityMapB */}},
        {CodeWord::TraversalRule, TK_FIELD(traversalRule),
         {0 /* PassThrough */, 1 /* PassThroughInDaylight */, 2 /* GetOnOrOff */, 3 /* UseFacility */}},
        {CodeWord::GoalTypeSaved, TK_FIELD(goalTypeSaved),
         {0 /* AllLines */, 1 /* AllMunicipalities */}},
        {CodeWord::NotificationKind, "notifications.kind", offsetof(GameState, notifications.kind),
         sizeof gD.notifications.kind[0], kNotificationSlots,
         {0 /* FreeNotification */, 1 /* RideNotification */, 2 /* ChallengeNotification */,
          3 /* AdmissionTicketNotification */, 4 /* StampNotification */, 5 /* BentoNotification */,
          6 /* ExcursionNotification */, 7 /* LinesDoneNotification */, 8 /* ChallengeDoneNotification */,
          9 /* ChallengeSectionNotification */, 10 /* CircuitPlaceNotification */, 11 /* FerryStampNotification */,
          12 /* MunicipalityNotification */, 13 /* MunicipalityCountNotification */,
          14 /* MunicipalitiesDoneNotification */}},
    };
    return words;
}

#undef TK_FIELD

const CodeWordInfo& CodeWordOf(CodeWord word) {
    for (const CodeWordInfo& w : CodeWords())
        if (w.word == word) return w;
    return CodeWords().front();
}

std::vector<int> WordValues(const GameState& state, CodeWord word) {
    const CodeWordInfo& w = CodeWordOf(word);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&state);
    std::vector<int> values;
    for (int i = 0; i < w.slots; ++i) {
        const unsigned char* at = bytes + w.offset + i * w.stride;
        if (w.stride == 2) {
            std::int16_t v;
            std::memcpy(&v, at, sizeof v);
            values.push_back(v);
        } else {
            std::int32_t v;
            std::memcpy(&v, at, sizeof v);
            values.push_back(v);
        }
    }
    return values;
}

void SetWordValue(GameState* state, CodeWord word, int value) {
    const CodeWordInfo& w = CodeWordOf(word);
    auto* at = reinterpret_cast<unsigned char*>(state) + w.offset;
    if (w.stride == 2) {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(at, &v, sizeof v);
    } else {
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(at, &v, sizeof v);
    }
}

void ApplyWrittenState(const WrittenState& row, GameState* state) {
    for (const auto& [word, value] : row.words) SetWordValue(state, word, value);
    if (row.more != nullptr) row.more(state);
}

namespace {

using W = CodeWord;

// The words that go with the enumerated ones of a row.
void OnBoard(GameState* s) {
    s->currentTrain = 1;
    s->currentSegment = 1;
    s->moveOrigin = 851;
    s->nextStation = 232;
    s->boardingWait = 1;
}
void RouteSlot3(GameState* s) {
    s->pathLength[3] = 2;
    s->pathStations[3][0] = 851;
    s->pathStations[3][1] = 232;
}
void RouteSlot4(GameState* s) {
    s->pathLength[4] = 2;
    s->pathStations[4][0] = 851;
    s->pathStations[4][1] = 232;
}
void Subway(GameState* s) {
    s->pathLength[5] = 1;
    s->pathStations[5][0] = 601;
    s->subwaySavedTicket = CircuitTicket0;
}
template <int Record>
void CircuitTicketHeld(GameState* s) {
    SpecialTicket& t = s->specialTickets[Record];
    t.homeStation = 851;
    t.startDate = 723;
    t.validityDays = 10;
    t.boughtCount = 1;
}
void EighteenDayCoupon(GameState* s) {
    s->eighteenDayTicket.couponsHeld = 5;
    s->eighteenDayTicket.couponStart = 723;
    s->eighteenDayTicket.oneDayLeft = 4;
    s->eighteenDayTicket.couponKind = -1;
    s->ticketUseState = 1;
}
void Walk(GameState* s) {
    s->moveOrigin = 851;
    s->nextStation = 852;
    s->moveFinalDestination = 852;
    s->currentSegment = 0;
}
void CityMapAPlace(GameState* s) { s->currentStation = 1001; }
void CityMapBPlace(GameState* s) { s->currentStation = 1031; }
void InnAtCityPlace(GameState* s) {
    s->currentStation = 1001;
    s->innStation = 1001;
    s->wakeMinute = 360;
}
void Strip(GameState* s) {
    s->notifications.timer[0] = 200;
    s->notifications.value[0] = 1000;
}

}  // namespace

const std::vector<WrittenState>& StatesBeyondTheJourneys() {
    static const std::vector<WrittenState> rows = {
        // The minute step of a ride.
        {"on board shortly before a passing point (the demo timetable has none)",
         {{W::Situation, 7 /* PassingPoint */},
          {W::ActionPanel, 3 /* OnBoardPanel */},
          {W::GateState, 1 /* ThroughNationalGates */}},
         OnBoard},
        // Panels.
        {"the retired panel 6, shown when the journey was saved",
         {{W::Situation, 0 /* OutsideGates */},
          {W::ActionPanel, 6 /* RetiredPanel */},
          {W::LastPanel, 0 /* StationPanel */}},
         nullptr},
        // Tickets: the ticket choice, the ride start and the gates.
        {"route ticket 3 in use (ticket choice code 3; a third ticket opened at a ride start)",
         {{W::SelectedTicket, 3 /* RouteTicket3 */}, {W::GateState, 1 /* ThroughNationalGates */}},
         RouteSlot3},
        {"route ticket 4 in use (ticket choice code 4; a fourth ticket opened at a ride start)",
         {{W::SelectedTicket, 4 /* RouteTicket4 */}, {W::GateState, 1 /* ThroughNationalGates */}},
         RouteSlot4},
        {"a new route ticket chosen outside the gates (ticket choice code 9)",
         {{W::SelectedTicket, 9 /* NewRouteTicket */},
          {W::Situation, 0 /* OutsideGates */},
          {W::GateState, 0 /* NotThroughGates */}},
         nullptr},
        {"the subway ticket inside the subway gates, a circuit ticket set aside (subway ride start)",
         {{W::SelectedTicket, 5 /* SubwayTicket */},
          {W::GateState, 2 /* ThroughSubwayGates */},
          {W::Situation, 1 /* InsideGates */},
          {W::ActionPanel, 2 /* InsideStationPanel */}},
         Subway},
        {"circuit ticket 0 chosen (ticket choice code 11)",
         {{W::SelectedTicket, 11 /* CircuitTicket0 */}},
         CircuitTicketHeld<0>},
        {"circuit ticket 1 chosen (ticket choice code 12)",
         {{W::SelectedTicket, 12 /* CircuitTicket1 */}},
         CircuitTicketHeld<1>},
        {"circuit ticket 2 chosen (ticket choice code 13)",
         {{W::SelectedTicket, 13 /* CircuitTicket2 */}},
         CircuitTicketHeld<2>},
        {"circuit ticket 3 chosen (ticket choice code 14)",
         {{W::SelectedTicket, 14 /* CircuitTicket3 */}},
         CircuitTicketHeld<3>},
        {"the 18-day ticket's one-day coupon in use (ticket choice code 18; day change)",
         {{W::SelectedTicket, 18 /* EighteenDayPass */}},
         EighteenDayCoupon},
        // How the traveller rests: the weather step, the walk start and the seats of a ride.
        {"sleeping rough at a station in the rain (weather step)",
         {{W::Situation, 0 /* OutsideGates */}, {W::RestState, 2 /* SleepingRoughInRain */}},
         nullptr},
        {"walking in the rain (weather step)",
         {{W::Situation, 11 /* Walking */},
          {W::ActionPanel, 7 /* TaxiJunctionPanel */},
          {W::RestState, 3 /* WalkingInRain */}},
         Walk},
        {"walking along a track (walk start on a segment of walk kind 1 to 3)",
         {{W::Situation, 11 /* Walking */},
          {W::ActionPanel, 7 /* TaxiJunctionPanel */},
          {W::RestState, 4 /* WalkingOnTrack */}},
         Walk},
        {"walking along a track in the rain (weather step)",
         {{W::Situation, 11 /* Walking */},
          {W::ActionPanel, 7 /* TaxiJunctionPanel */},
          {W::RestState, 5 /* WalkingOnTrackInRain */}},
         Walk},
        {"riding in a green car (departure with seat class 11)",
         {{W::Situation, 4 /* RunningBetweenStations */},
          {W::ActionPanel, 3 /* OnBoardPanel */},
          {W::RestState, 11 /* RidingGreenCar */}},
         OnBoard},
        {"riding in an A sleeper (departure with seat class 12)",
         {{W::Situation, 4 /* RunningBetweenStations */},
          {W::ActionPanel, 3 /* OnBoardPanel */},
          {W::RestState, 12 /* RidingASleeper */}},
         OnBoard},
        {"riding on a reserved seat (departure with seat class 14)",
         {{W::Situation, 4 /* RunningBetweenStations */},
          {W::ActionPanel, 3 /* OnBoardPanel */},
          {W::RestState, 14 /* RidingReservedSeat */}},
         OnBoard},
        {"riding on segment 281, 283 or 285 to 288 (departure)",
         {{W::Situation, 4 /* RunningBetweenStations */},
          {W::ActionPanel, 3 /* OnBoardPanel */},
          {W::RestState, 15 /* RidingRestfulSegment */}},
         OnBoard},
        // The city maps and an inn there.
        {"at a place of city map A (arrival at places 1001 to 1030)", {{W::MapView, 1 /* CityMapA */}}, CityMapAPlace},
        {"at a place of city map B (arrival at places 1031 to 1060)", {{W::MapView, 2 /* CityMapB */}}, CityMapBPlace},
        {"staying at an inn of city map A (inn front desk)",
         {{W::MapView, 1 /* CityMapA */},
          {W::Situation, 21 /* AtInn */},
          {W::ActionPanel, 8 /* InnRoomPanel */},
          {W::RestState, 21 /* RestingAtInn */}},
         InnAtCityPlace},
        // The goals (title menu): a journey plays one of them.
        {"a journey to ride every line (title menu)", {{W::GoalTypeSaved, 0 /* AllLines */}}, nullptr},
        {"a journey to pass through every municipality in daylight (title menu)",
         {{W::GoalTypeSaved, 1 /* AllMunicipalities */}, {W::TraversalRule, 1 /* PassThroughInDaylight */}},
         nullptr},
        {"a journey to get on or off in every municipality (title menu)",
         {{W::GoalTypeSaved, 1 /* AllMunicipalities */}, {W::TraversalRule, 2 /* GetOnOrOff */}},
         nullptr},
        {"a journey to use a facility in every municipality (title menu)",
         {{W::GoalTypeSaved, 1 /* AllMunicipalities */}, {W::TraversalRule, 3 /* UseFacility */}},
         nullptr},
        // The notification strips (ride start, route challenges, municipality visits,
        // the achievements of the minute step).
        {"a strip of a segment ridden", {{W::NotificationKind, 1 /* RideNotification */}}, Strip},
        {"a strip of a route challenge", {{W::NotificationKind, 2 /* ChallengeNotification */}}, Strip},
        {"a strip of admission tickets collected", {{W::NotificationKind, 3 /* AdmissionTicketNotification */}}, Strip},
        {"a strip of stamps collected", {{W::NotificationKind, 4 /* StampNotification */}}, Strip},
        {"a strip of station bentos eaten", {{W::NotificationKind, 5 /* BentoNotification */}}, Strip},
        {"a strip of excursion destinations visited", {{W::NotificationKind, 6 /* ExcursionNotification */}}, Strip},
        {"a strip of the route challenge complete", {{W::NotificationKind, 8 /* ChallengeDoneNotification */}}, Strip},
        {"a strip of route challenge sections", {{W::NotificationKind, 9 /* ChallengeSectionNotification */}}, Strip},
        {"a strip of a circuit destination reached", {{W::NotificationKind, 10 /* CircuitPlaceNotification */}}, Strip},
        {"a strip of railway-ferry stamps", {{W::NotificationKind, 11 /* FerryStampNotification */}}, Strip},
        {"a strip of a municipality visited", {{W::NotificationKind, 12 /* MunicipalityNotification */}}, Strip},
        {"a strip of municipalities counted", {{W::NotificationKind, 13 /* MunicipalityCountNotification */}}, Strip},
        {"a strip of every municipality done", {{W::NotificationKind, 14 /* MunicipalitiesDoneNotification */}}, Strip},
    };
    return rows;
}
