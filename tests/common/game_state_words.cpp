#include "game_state_words.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

template <typename Code, std::size_t N>
std::vector<int> Codes(const Code (&list)[N]) {
    return std::vector<int>(std::begin(list), std::end(list));
}

#define TK_WORD(word, field, codes) \
    {CodeWord::word, #field, offsetof(GameState, field), sizeof(GameState::field), 1, Codes(codes)}

}  // namespace

const std::vector<CodeWordInfo>& CodeWords() {
    static const std::vector<CodeWordInfo> words = {
        TK_WORD(Situation, situation, kSituations),
        TK_WORD(ActionPanel, actionPanel, kActionPanels),
        TK_WORD(LastPanel, lastPanel, kLastPanels),
        TK_WORD(OpenDialog, openDialog, kOpenDialogs),
        TK_WORD(ReturnDialog, returnDialog, kReturnDialogs),
        TK_WORD(SelectedTicket, selectedTicket, kTicketChoices),
        TK_WORD(RestState, restState, kRestStates),
        TK_WORD(GateState, gateState, kGateStates),
        TK_WORD(MapView, mapView, kMapViews),
        TK_WORD(TraversalRule, traversalRule, kTraversalRules),
        TK_WORD(GoalTypeSaved, goalTypeSaved, kGoalTypes),
        {CodeWord::NotificationKind, "notifications.kind", offsetof(GameState, notifications.kind),
         sizeof gD.notifications.kind[0], kNotificationSlots, Codes(kNotificationKinds)},
    };
    return words;
}

#undef TK_WORD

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
         {{W::Situation, PassingPoint}, {W::ActionPanel, OnBoardPanel}, {W::GateState, ThroughNationalGates}},
         OnBoard},
        // Panels.
        {"the retired panel 6, shown when the journey was saved",
         {{W::Situation, OutsideGates}, {W::ActionPanel, RetiredPanel}, {W::LastPanel, StationPanel}},
         nullptr},
        // Tickets: the ticket choice, the ride start and the gates.
        {"route ticket 3 in use (ticket choice code 3; a third ticket opened at a ride start)",
         {{W::SelectedTicket, RouteTicket3}, {W::GateState, ThroughNationalGates}}, RouteSlot3},
        {"route ticket 4 in use (ticket choice code 4; a fourth ticket opened at a ride start)",
         {{W::SelectedTicket, RouteTicket4}, {W::GateState, ThroughNationalGates}}, RouteSlot4},
        {"a new route ticket chosen outside the gates (ticket choice code 9)",
         {{W::SelectedTicket, NewRouteTicket}, {W::Situation, OutsideGates}, {W::GateState, NotThroughGates}},
         nullptr},
        {"the subway ticket inside the subway gates, a circuit ticket set aside (subway ride start)",
         {{W::SelectedTicket, SubwayTicket},
          {W::GateState, ThroughSubwayGates},
          {W::Situation, InsideGates},
          {W::ActionPanel, InsideStationPanel}},
         Subway},
        {"circuit ticket 0 chosen (ticket choice code 11)", {{W::SelectedTicket, CircuitTicket0}},
         CircuitTicketHeld<0>},
        {"circuit ticket 1 chosen (ticket choice code 12)", {{W::SelectedTicket, CircuitTicket1}},
         CircuitTicketHeld<1>},
        {"circuit ticket 2 chosen (ticket choice code 13)", {{W::SelectedTicket, CircuitTicket2}},
         CircuitTicketHeld<2>},
        {"circuit ticket 3 chosen (ticket choice code 14)", {{W::SelectedTicket, CircuitTicket3}},
         CircuitTicketHeld<3>},
        {"the 18-day ticket's one-day coupon in use (ticket choice code 18; day change)",
         {{W::SelectedTicket, EighteenDayPass}}, EighteenDayCoupon},
        // How the traveller rests: the weather step, the walk start and the seats of a ride.
        {"sleeping rough at a station in the rain (weather step)",
         {{W::Situation, OutsideGates}, {W::RestState, SleepingRoughInRain}}, nullptr},
        {"walking in the rain (weather step)",
         {{W::Situation, Walking}, {W::ActionPanel, TaxiJunctionPanel}, {W::RestState, WalkingInRain}}, Walk},
        {"walking along a track (walk start on a segment of walk kind 1 to 3)",
         {{W::Situation, Walking}, {W::ActionPanel, TaxiJunctionPanel}, {W::RestState, WalkingOnTrack}}, Walk},
        {"walking along a track in the rain (weather step)",
         {{W::Situation, Walking}, {W::ActionPanel, TaxiJunctionPanel}, {W::RestState, WalkingOnTrackInRain}}, Walk},
        {"riding in a green car (departure with seat class 11)",
         {{W::Situation, RunningBetweenStations}, {W::ActionPanel, OnBoardPanel}, {W::RestState, RidingGreenCar}},
         OnBoard},
        {"riding in an A sleeper (departure with seat class 12)",
         {{W::Situation, RunningBetweenStations}, {W::ActionPanel, OnBoardPanel}, {W::RestState, RidingASleeper}},
         OnBoard},
        {"riding on a reserved seat (departure with seat class 14)",
         {{W::Situation, RunningBetweenStations}, {W::ActionPanel, OnBoardPanel}, {W::RestState, RidingReservedSeat}},
         OnBoard},
        {"riding on segment 281, 283 or 285 to 288 (departure)",
         {{W::Situation, RunningBetweenStations}, {W::ActionPanel, OnBoardPanel}, {W::RestState, RidingRestfulSegment}},
         OnBoard},
        // The city maps and an inn there.
        {"at a place of city map A (arrival at places 1001 to 1030)", {{W::MapView, CityMapA}}, CityMapAPlace},
        {"at a place of city map B (arrival at places 1031 to 1060)", {{W::MapView, CityMapB}}, CityMapBPlace},
        {"staying at an inn of city map A (inn front desk)",
         {{W::MapView, CityMapA},
          {W::Situation, AtInn},
          {W::ActionPanel, InnRoomPanel},
          {W::RestState, RestingAtInn}},
         InnAtCityPlace},
        // The goals (title menu): a journey plays one of them.
        {"a journey to ride every line (title menu)", {{W::GoalTypeSaved, AllLines}}, nullptr},
        {"a journey to pass through every municipality in daylight (title menu)",
         {{W::GoalTypeSaved, AllMunicipalities}, {W::TraversalRule, PassThroughInDaylight}}, nullptr},
        {"a journey to get on or off in every municipality (title menu)",
         {{W::GoalTypeSaved, AllMunicipalities}, {W::TraversalRule, GetOnOrOff}}, nullptr},
        {"a journey to use a facility in every municipality (title menu)",
         {{W::GoalTypeSaved, AllMunicipalities}, {W::TraversalRule, UseFacility}}, nullptr},
        // The notification strips (ride start, route challenges, municipality visits,
        // the achievements of the minute step).
        {"a strip of a segment ridden", {{W::NotificationKind, RideNotification}}, Strip},
        {"a strip of a route challenge", {{W::NotificationKind, ChallengeNotification}}, Strip},
        {"a strip of admission tickets collected", {{W::NotificationKind, AdmissionTicketNotification}}, Strip},
        {"a strip of stamps collected", {{W::NotificationKind, StampNotification}}, Strip},
        {"a strip of station bentos eaten", {{W::NotificationKind, BentoNotification}}, Strip},
        {"a strip of excursion destinations visited", {{W::NotificationKind, ExcursionNotification}}, Strip},
        {"a strip of the route challenge complete", {{W::NotificationKind, ChallengeDoneNotification}}, Strip},
        {"a strip of route challenge sections", {{W::NotificationKind, ChallengeSectionNotification}}, Strip},
        {"a strip of a circuit destination reached", {{W::NotificationKind, CircuitPlaceNotification}}, Strip},
        {"a strip of railway-ferry stamps", {{W::NotificationKind, FerryStampNotification}}, Strip},
        {"a strip of a municipality visited", {{W::NotificationKind, MunicipalityNotification}}, Strip},
        {"a strip of municipalities counted", {{W::NotificationKind, MunicipalityCountNotification}}, Strip},
        {"a strip of every municipality done", {{W::NotificationKind, MunicipalitiesDoneNotification}}, Strip},
    };
    return rows;
}
