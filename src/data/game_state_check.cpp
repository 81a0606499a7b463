// Soundness check of a game-state image read from a file.
#include "data/game_state_check.h"

#include <cstddef>
#include <cstring>

#include "data/master_tables.h"

namespace {

// One checked field: elements of 2 or 4 bytes (signed), each within [low, high].
struct RangeRule {
    // Byte offset of the first element within GameState, taken from offsetof.
    int offset;
    // Width of each element, 2 or 4 bytes; ReadSigned reads any width other than 2 as 4 bytes.
    int elementSize;
    int elements;
    int stride;  // bytes from one element to the next
    // Both bounds are inclusive.
    long low;
    long high;
};

// These are the highest valid indices. Index fields are bounded by capacity minus one, while
// row-count fields are bounded by the capacity itself.
constexpr int kLastPlace = kStationCapacity - 1;
constexpr int kLastSegment = kSegmentCapacity - 1;
constexpr int kLastTrain = kTrainCapacity - 1;
constexpr int kLastStop = kStopCapacity - 1;
constexpr int kLastShop = kShopCapacity - 1;

#define TK_S16(field, low, high) {static_cast<int>(offsetof(GameState, field)), 2, 1, 2, low, high}
#define TK_S32(field, low, high) {static_cast<int>(offsetof(GameState, field)), 4, 1, 4, low, high}
// The element count is the array's size divided by the element width; for example, a 20-byte array
// of 16-bit words gives 10 elements at stride 2.
#define TK_S16N(field, low, high)                                                          \
    {static_cast<int>(offsetof(GameState, field)), 2,                                      \
     static_cast<int>(sizeof(GameState::field) / 2), 2, low, high}
#define TK_S32N(field, low, high)                                                          \
    {static_cast<int>(offsetof(GameState, field)), 4,                                      \
     static_cast<int>(sizeof(GameState::field) / 4), 4, low, high}

// Rules are applied in table order, and only the first failing element is reported. In the
// specialTickets rule the stride is the record size, so only the 2-byte word at the start of each
// SpecialTicket is checked.
const RangeRule kRules[] = {
    // Row counts of the master tables.
    TK_S32(timetableCount, 1, kStopCapacity),
    TK_S32(fareRowCount, 0, kFareRowCapacity),
    TK_S32(surchargeRowCount, 0, kSurchargeRowCapacity),
    TK_S32(specialChargeRowCount, 0, kSpecialChargeRowCapacity),
    TK_S32(sectionFareRowCount, 0, kSectionFareRowCapacity),
    TK_S32(bandFareRowCount, 0, kBandFareRowCapacity),
    TK_S32(shopCount, 0, kShopCapacity),
    TK_S32(lineCount, 0, kLineCapacity),
    TK_S32(circuitTicketCount, 0, kCircuitTicketCapacity),
    // Game clock: the calendar, climate and daylight tables are indexed by it.
    TK_S16(month, 7, 10),
    TK_S16(dayOfMonth, 1, 31),
    TK_S16(weekday, 0, 6),
    TK_S16(minuteOfDay, 0, 1439),
    TK_S16(tripDay, 1, 32767),
    TK_S16(frameInMinute, 0, 32767),
    TK_S16(framesPerMinute, 1, 32767),
    // Place, movement and ride.
    TK_S16(currentStation, 1, kLastPlace),
    TK_S16(currentSegment, -1, kLastSegment),
    TK_S16(moveOrigin, -1, kLastPlace),
    TK_S16(nextStation, -1, kLastPlace),
    TK_S16(moveFinalDestination, -1, kLastPlace),
    TK_S16(currentTrain, -1, kLastTrain),
    // Carried items: shop records.
    TK_S16(pendingSnack, 0, kLastShop),
    TK_S16N(carriedDrinks, 0, kLastShop),
    TK_S16N(carriedMeals, 0, kLastShop),
    TK_S16N(carriedFoods, 0, kLastShop),
    // Tickets.
    TK_S32N(pathLength, 0, kTicketPathMax),
    TK_S32(chargePathLength, 0, kChargePathMax),
    TK_S16(chargeTrain, -1, kLastTrain),
    {static_cast<int>(offsetof(GameState, specialTickets)), 2, kSpecialTicketCount,
     static_cast<int>(sizeof(SpecialTicket)), -1, kLastPlace},
    TK_S16(boardingWait, 0, kLastStop),
    TK_S16N(followingStops, -1, kLastStop),
    TK_S16N(followingTrains, -1, kLastTrain),
    TK_S16(trainNextStation, -1, kLastPlace),
    TK_S16(plannedSegment, -1, kLastSegment),
    TK_S16(rideStartStation, -1, kLastPlace),
    // Journal, screens, inn.
    {static_cast<int>(offsetof(GameState, journal.count)), 4, 1, 4, 0, kJournalEntries},
    TK_S16(innStation, 0, kLastPlace),
    TK_S16(scenePhase, 0, kScenePhases - 1),
    // The record of the journey.
    TK_S32(goalStation, 0, kLastPlace),
    TK_S16(taxiNextStation, -1, kLastPlace),
    TK_S16(taxiNextSegment, -1, kLastSegment),
    TK_S32(pendingVisitStation, -1, kLastPlace),
    TK_S32(operatingPeriodCount, 0, kOperatingPeriodCapacity),
};

#undef TK_S16
#undef TK_S32
#undef TK_S16N
#undef TK_S32N

// memcpy reads the value without an aligned or typed access. For size 2 the value is
// sign-extended, so the bytes FF FF read as -1.
long ReadSigned(const unsigned char* bytes, int size) {
    if (size == 2) {
        std::int16_t v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    std::int32_t v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Whether the value is one of the codes of a list of game_state.h.
template <typename Code, std::size_t N>
bool OneOfCodes(long value, const Code (&codes)[N]) {
    // Linear scan: each code is widened to long and compared, and the first match returns true.
    for (const Code c : codes)
        if (static_cast<long>(c) == value) return true;
    return false;
}

// One enumerated word (or array of words) and the list of game_state.h whose codes
// are the values the program stores in it.
struct CodeRule {
    // The elementSize is used both as the read width and as the stride between elements, so the
    // elements must be contiguous.
    int offset;
    int elementSize;
    int elements;
    bool (*holdsCode)(long value);
};

// Each code list gets its own instantiation, which lets a plain function pointer in CodeRule reach
// a specific list.
template <const auto& codes>
bool HoldsCode(long value) {
    return OneOfCodes(value, codes);
}

// The element size is the whole field's size, so the field must be a single 2- or 4-byte word.
#define TK_CODES(field, codes)                                                                  \
    {static_cast<int>(offsetof(GameState, field)), static_cast<int>(sizeof(GameState::field)), 1, \
     HoldsCode<codes>}

// The notifications.kind entry checks kNotificationSlots consecutive 4-byte kinds.
const CodeRule kCodeRules[] = {
    TK_CODES(situation, kSituations),
    TK_CODES(actionPanel, kActionPanels),
    TK_CODES(lastPanel, kLastPanels),
    TK_CODES(openDialog, kOpenDialogs),
    TK_CODES(returnDialog, kReturnDialogs),
    TK_CODES(selectedTicket, kTicketChoices),
    TK_CODES(restState, kRestStates),
    TK_CODES(gateState, kGateStates),
    TK_CODES(mapView, kMapViews),
    TK_CODES(traversalRule, kTraversalRules),
    TK_CODES(goalTypeSaved, kGoalTypes),
    {static_cast<int>(offsetof(GameState, notifications.kind)), 4, kNotificationSlots,
     HoldsCode<kNotificationKinds>},
};

#undef TK_CODES

// True when a zero byte occurs within the first width bytes; a text that fills its whole width
// with no NUL fails.
bool Terminated(const char* text, std::size_t width) { return std::memchr(text, 0, width) != nullptr; }

// Stores the offset narrowed to int and returns -1, so that each check can end with return
// Fail(...).
int Fail(int* badOffset, std::size_t offset) {
    if (badOffset != nullptr) *badOffset = static_cast<int>(offset);
    return -1;
}

}  // namespace

// Reads the state as raw bytes. Checks run in this order: range rules, lastExitStation, code
// rules, then texts. The first failure ends the check.
int ValidateGameState(const GameState& state, int* badOffset) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&state);
    for (const RangeRule& rule : kRules) {
        for (int i = 0; i < rule.elements; ++i) {
            // With a stride of 12, for example, element 3 would be read at rule.offset + 36.
            const int offset = rule.offset + i * rule.stride;
            const long value = ReadSigned(bytes + offset, rule.elementSize);
            // A count equal to its capacity passes, and one more fails.
            if (value < rule.low || value > rule.high) return Fail(badOffset, offset);
        }
    }
    // The field is unsigned, so only the upper bound applies; a negative word written to it reads
    // as a large value and fails.
    if (state.lastExitStation > static_cast<u32>(kLastPlace))
        return Fail(badOffset, offsetof(GameState, lastExitStation));

    for (const CodeRule& rule : kCodeRules) {
        for (int i = 0; i < rule.elements; ++i) {
            const int offset = rule.offset + i * rule.elementSize;
            if (!rule.holdsCode(ReadSigned(bytes + offset, rule.elementSize))) return Fail(badOffset, offset);
        }
    }

    // For a failing text, the reported offset is the start of that text line, not the position of
    // any particular byte.
    for (int i = 0; i < kTickerLines; ++i)
        if (!Terminated(state.ticker.texts[i], sizeof state.ticker.texts[i]))
            return Fail(badOffset, offsetof(GameState, ticker.texts) + i * sizeof state.ticker.texts[i]);
    for (int i = 0; i < kJournalEntries; ++i)
        if (!Terminated(state.journal.texts[i], sizeof state.journal.texts[i]))
            return Fail(badOffset, offsetof(GameState, journal.texts) + i * sizeof state.journal.texts[i]);
    for (int i = 0; i < kNotificationSlots; ++i)
        if (!Terminated(state.notifications.text[i], sizeof state.notifications.text[i]))
            return Fail(badOffset, offsetof(GameState, notifications.text) +
                                       i * sizeof state.notifications.text[i]);
    // All rules and texts passed.
    return 0;
}
