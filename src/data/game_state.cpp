// The game-state record, its defaults and the initial-state copy.
#include "data/game_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/log.h"

// Being a namespace-scope object, gD is zero-filled before the constructor object below runs
// InitGameState on it. The fields InitGameState skips therefore start at zero until master data or
// a save fills them. These include the data head counts, actionPanel, openDialog, lastPanel,
// returnDialog, the keypad offers and operatingPeriodCount.
GameState gD;
// GoalType lives outside gD, so InitGameState never resets it and a whole-record save does not
// carry it. Its default differs from goalTypeSaved, which InitGameState sets to AllLines.
s32 GoalType = AllMunicipalities;
// Stays null until AllocInitialStateCopy succeeds. Every accessor below checks for null before
// touching the buffer.
std::uint8_t* InitialStateCopy = nullptr;

namespace {

// Station-window illustrations per rotation phase.
constexpr s32 kSceneRotationDefaults[4][8] = {
    {1, 4, 6, 7, 1, 4, 12, 9},
    {2, 1, 7, 9, 4, 5, 6, 12},
    {3, 2, 6, 12, 5, 1, 7, 9},
    {4, 3, 7, 9, 2, 5, 6, 12},
};

// Construction values of the money guard's words (the master data gives a
// journey's values).
constexpr s32 kStartMoneyDefault = 0;
constexpr s32 kMoneyOffsetDefault = 0;

// The field is taken by reference, so sizeof covers the whole array or struct. For example,
// Clear(s->photographed) zeroes 1200 x 2 = 2400 bytes, not the size of a pointer.
template <typename T>
void Clear(T& field) {
    std::memset(&field, 0, sizeof field);
}

// Runs before main: the record gets its defaults and the copy is allocated.
struct GameStateConstructor {
    // Neither call depends on the other: InitGameState only writes gD, and the allocation only
    // touches InitialStateCopy.
    GameStateConstructor() {
        ConstructGameState();
        AllocInitialStateCopy();
    }
};
// This is defined after gD, GoalType and InitialStateCopy in the same file, so those are
// initialised when its constructor runs. Static initialisers in other files run in no fixed order
// relative to this one, so they cannot count on gD's defaults or the copy.
const GameStateConstructor gameStateConstructor;

}  // namespace

// Assigns most fields of *s but leaves some keeping whatever bytes *s already held. These include
// dataVersion and the head counts, the keypad offers, buttonCode 0..13, programVersionAtSave and
// operatingPeriodCount. A fresh object needs zeroing first if those bytes matter.
GameState* InitGameState(GameState* s) {
    // Data-dependent head: only the zero-default parts; the rest comes with the data.
    Clear(s->milestoneRewards);
    Clear(s->reserved440);
    Clear(s->reserved508);
    // reserved524 and parkedLogLevel lie past byte 507, so RestoreDataHead never overwrites them.
    // In gD this word stays 0; the parked level is kept at the same offset 528 in the copy's
    // second half.
    s->reserved524 = 0;
    s->parkedLogLevel = 0;

    // Game clock.
    s->month = 7;
    s->dayOfMonth = 20;
    s->weekday = 3;
    // minuteOfDay 300 is 05:00 (300 / 60). frameInMinute counts the frames of that minute up to
    // framesPerMinute, 10.
    s->minuteOfDay = 300;
    s->tripDay = 1;
    s->frameInMinute = 0;
    s->framesPerMinute = 10;
    s->nightOutdoorMinutes = 0;

    // Place, movement and ride (actionPanel and openDialog keep their bytes).
    s->situation = OutsideGates;
    s->rideClass = 0;
    s->situationMinutes = 0;
    s->activityKind = 0;
    s->activityMinutesLeft = 0;
    s->restState = NotResting;
    s->currentStation = 57;
    s->mapX = 0;
    s->mapY = 0;
    s->currentArea = 0;
    s->currentSegment = 0;
    s->moveOrigin = 0;
    s->moveStartMinute = 0;
    s->nextStation = 0;
    s->arrivalMinute = 0;
    s->nextStopMinute = 0;
    s->moveFinalDestination = 0;
    s->currentTrainNumber = 0;
    s->currentTrain = -1;

    // Gauges and money.
    s->health = 100;
    s->fullness = 100;
    s->cleanliness = 100;
    s->moneyLeft = 0;

    // Carried items and services.
    s->cleanClothes = 7;
    s->stampCards = 0;
    s->kind9ItemHeld = 0;
    s->rainGear = 0;
    s->rainGearMinutes = 0;
    s->teaCarried = 0;
    s->waterBottleState = 0;
    s->waterBottleMinutes = 0;
    s->pendingSnack = 0;
    s->pendingSnackValue = 0;
    s->pendingSnackMinutes = 0;
    s->canteenState = 0;
    Clear(s->carriedDrinks);
    Clear(s->carriedDrinkValues);
    s->reserved632 = 0;
    Clear(s->carriedMeals);
    Clear(s->carriedMealValues);
    Clear(s->carriedMealMinutes);
    Clear(s->carriedFoods);
    Clear(s->carriedFoodValues);
    s->filmRolls = 0;
    s->filmShotsLeft = 0;
    s->linesCompletedCount = 0;
    s->stampSpacesLeft = 0;
    s->stampCount = 0;
    s->admissionTicketCount = 0;

    // Progress per route challenge, place and shop.
    Clear(s->challengeState);
    Clear(s->photographed);
    Clear(s->stamped);
    Clear(s->admissionTicket);
    Clear(s->visited);
    Clear(s->gotOff);
    Clear(s->shopUsed);

    // Ridden totals and goal flags.
    Clear(s->riddenLengthByMode);
    s->totalDistance = 0;
    s->goalCompleted = 0;
    s->finishOffered = 0;
    Clear(s->reserved13436);

    // Tickets.
    s->lineGoalMode = LineGoalAnyRide;
    s->selectedTicket = NoTicket;
    Clear(s->pathStations);
    Clear(s->pathSegments);
    Clear(s->pathMarks);
    Clear(s->pathLength);
    Clear(s->pathDistance);
    Clear(s->branchJunction);
    Clear(s->branchPartner);
    Clear(s->startDate);
    Clear(s->validityDays);
    Clear(s->ticketFare);
    Clear(s->chargePathStations);
    Clear(s->chargePathSegments);
    s->chargePathLength = 0;
    s->chargeDistance = 0;
    s->chargeFare = 0;
    s->chargeSeatClass = 0;
    s->chargeTrain = 0;
    Clear(s->branchActive);
    Clear(s->loopCounters);
    Clear(s->revisitSeen);
    Clear(s->continueAllowed);
    Clear(s->junctionReturnB);
    Clear(s->junctionReturnA);
    s->chargeAwaitingTrain = 0;
    Clear(s->chargeLoopCounters);
    s->airportTripState = 0;
    s->eighteenDaySuspended = 0;
    Clear(s->specialTickets);
    Clear(s->eighteenDayTicket);
    s->ticketUseState = 0;
    s->eighteenDayGrace = 0;
    s->healthInterval = 333;
    s->fullnessInterval = 7;
    s->hungerLevel = 0;
    s->cleanlinessInterval = 44;
    s->gateState = NotThroughGates;
    s->restEndedWord = 0;
    s->boardingWait = 0;
    Clear(s->followingStops);
    Clear(s->followingTrains);
    // This must follow the Clear above, or the -1 would be wiped. Only element 0 marks "no train";
    // elements 1..5 stay 0.
    s->followingTrains[0] = -1;
    s->trainNextStation = 0;
    s->plannedSegment = 0;
    s->plannedDeparture = 0;
    s->trainArrivesHere = 0;
    s->rideStartStation = 0;
    s->slowDownMinutes = 0;

    // Ticker and journal.
    Clear(s->ticker);
    Clear(s->journal);

    // Working state (lastPanel and returnDialog keep their bytes).
    s->diningCarMinutes = 0;
    s->showerMinutes = 0;
    s->shopVisitCounted = 0;
    s->itemUseMinutes = 0;
    s->bathMinutes = 0;
    s->innCountdown = 0;
    s->laundryBag = 0;
    s->innStation = 0;
    s->wakeMinute = 0;
    s->innBreakfast = 0;
    s->drinkCooldown = 0;
    s->overeatExcess = 0;
    s->dietImbalance = 0;
    s->energyDrinkCount = 0;
    s->sceneBaseShown = 0;
    s->sceneNumberShown = 0;
    s->sceneClearedWord = 0;
    // Destination and source are both s32[4][8], so the copy moves 128 bytes.
    std::memcpy(s->sceneRotationTable, kSceneRotationDefaults, sizeof s->sceneRotationTable);
    // scenePhase is 3, the last row of the rotation table.
    s->scenePhase = kScenePhases - 1;
    s->scenePhaseInput = 0;

    // Weather, seat class and music.
    s->weatherNow = 0;
    s->temperatureNow = 0;
    s->plannedRestState = 0;
    s->savedSeatClass = 0;
    s->lastExitStation = 0;
    s->dayChangeClearedWord = 0;
    s->bgmTrack = 0;
    s->bgmRequest = 0;
    s->keptTrack = 0;
    Clear(s->reserved26380);

    // Keypad and dialog state: the offers keep their bytes; capacities and picks clear.
    Clear(s->carryRoom);
    s->reserved26910 = 0;
    Clear(s->pickCount);
    s->townService = 0;

    // Money, totals and the record of the journey.
    s->mapFadeCounter = 0;
    s->mapIsNight = 0;
    s->unsettledTotal = 0;
    s->startMoney = kStartMoneyDefault;
    s->money = 0;
    s->expenseTotal = 0;
    s->incomeTotal = 0;
    s->moneyOffset = kMoneyOffsetDefault;
    s->moneyAfterSettlement = 0;
    s->nationalLinesDone = 0;
    s->privateLinesDone = 0;
    s->firstStartTime = 0;
    s->finishTime = 0;
    s->shopsUsedCount = 0;
    s->finishMinute = 0;
    s->finishTripDay = 0;
    s->goalMinute = 0;
    s->goalTripDay = 0;
    s->goalStation = 0;
    s->season = SeasonJuly23;

    // Line progress and fare factors.
    Clear(s->segmentProgress);
    Clear(s->circuitPlaceVisited);
    s->excursionCount = 0;
    s->nationalFareFactor = 100;
    s->otherFareFactor = 100;
    s->firstTicketStampDone = 0;
    s->pairCouponCount = 0;
    s->segmentCouponCount = 0;
    Clear(s->milestoneDates);

    // Further journey state.
    s->kofukuTicketState = 0;
    s->kofukuTicketDate = 0;
    s->programVersionAtStart = 0;
    s->gotOffStationCount = 0;
    s->gotOffPlaceTotal = 0;
    s->trainDepartureMinute = 0;
    s->trainDepartingKey = 0;
    s->mapView = RegionMap;
    s->reserved29026 = 0;
    Clear(s->riddenLengthByClass);
    s->gotOffCityPlaceCount = 0;
    Clear(s->reserved29056);
    s->eighteenDayTicketsBought = 0;
    s->privateLinesExcluded = 0;
    s->linesToComplete = 54;
    s->chargeTrainNumber = 0;
    s->moveDistance = 0;
    s->taxiNextStation = 0;
    s->taxiNextSegment = 0;
    s->reserved29084 = 0;
    s->easyMode = 0;
    s->nationalOnly = 0;
    s->arrowY = 0;

    // Notifications and the rest (operatingPeriodCount keeps its bytes).
    Clear(s->notifications);
    s->lastNotificationSound = 0;
    s->replayStarts = 0;
    s->pendingVisitStation = -1;
    s->ferryStampAward = 0;
    s->walkAllowance = 270;
    s->walkExcess = 0;
    s->healthCap = 100;
    // This is the record's copy of the goal. The process-wide GoalType above defaults differently.
    s->goalTypeSaved = AllLines;
    Clear(s->municipalityVisit);
    Clear(s->visitCounts);
    s->municipalitiesDone = 0;
    s->traversalRule = PassThrough;
    s->reserved31710 = 0;
    s->ruleProgressCount = 0;
    s->stopProgressCount = 0;
    s->taxiDistanceTotal = 0;
    s->walkDistanceTotal = 0;
    s->taxiRideCount = 0;
    s->walkCount = 0;
    s->innStayCount = 0;
    return s;
}

void ConstructGameState() { InitGameState(&gD); }

void AllocInitialStateCopy() {
    // A second call keeps the existing buffer and its contents.
    if (InitialStateCopy != nullptr) return;
    // Zero-fills 2 x 31736 = 63472 bytes. If calloc fails the pointer stays null, and every
    // accessor then gives -1, 0 or nullptr instead of writing.
    InitialStateCopy = static_cast<std::uint8_t*>(std::calloc(kInitialStateCopySize, 1));
}

void FreeInitialStateCopy() {
    // free of a null pointer does nothing, so repeated calls are harmless. Resetting to null makes
    // later accessors report the copy missing and lets AllocInitialStateCopy allocate again.
    std::free(InitialStateCopy);
    InitialStateCopy = nullptr;
}

GameState* InitialStateFirstHalf() {
    return InitialStateCopy == nullptr ? nullptr : reinterpret_cast<GameState*>(InitialStateCopy);
}

GameState* InitialStateSecondHalf() {
    // The second image starts kGameStateSize (31736) bytes into the buffer.
    return InitialStateCopy == nullptr ? nullptr
                                       : reinterpret_cast<GameState*>(InitialStateCopy + kGameStateSize);
}

namespace {

// Logs a fixed line naming the caller's part. It returns -1 so callers can hand the result
// straight back.
int ReportMissingCopy(const char* what) {
    char line[128];
    std::snprintf(line, sizeof line, "★ 初期状態コピーがありません (%s)", what);
    LogMessage(line);
    return -1;
}

}  // namespace

int CopyGameStateToFirstHalf() {
    if (InitialStateCopy == nullptr) return ReportMissingCopy("first");
    // Copies the whole record, reserved bytes included, so the image matches gD byte for byte.
    std::memcpy(InitialStateCopy, &gD, kGameStateSize);
    return 0;
}

int CopyGameStateToSecondHalf() {
    if (InitialStateCopy == nullptr) return ReportMissingCopy("second");
    std::memcpy(InitialStateCopy + kGameStateSize, &gD, kGameStateSize);
    return 0;
}

int ParkLogLevel(int level) {
    // Unlike ParkedLogLevel, a missing copy is logged here.
    if (InitialStateCopy == nullptr) return ReportMissingCopy("park");
    const s32 word = level;
    // memcpy writes the s32 into the byte buffer at offset 32264 without needing an aligned s32
    // lvalue.
    std::memcpy(InitialStateCopy + kParkedLogLevelOffset, &word, sizeof word);
    return 0;
}

int ParkedLogLevel() {
    // Reading with no copy gives 0 and logs nothing.
    if (InitialStateCopy == nullptr) return 0;
    s32 word;
    std::memcpy(&word, InitialStateCopy + kParkedLogLevelOffset, sizeof word);
    // Only the low 16 bits survive, read as signed. Level 3 reads back as 3 and -1 (0xFFFFFFFF) as
    // -1, but 70000 (0x11170) reads back as 4464 (0x1170).
    return static_cast<s16>(static_cast<u32>(word) & 0xFFFFu);
}

int RestoreDataHead() {
    if (InitialStateCopy == nullptr) return ReportMissingCopy("head");
    // Copies only 508 bytes, leaving the rest of gD as it was. If it ran before
    // InstallSavedGameState, that call's whole-record copy would overwrite it.
    std::memcpy(&gD, InitialStateCopy + kGameStateSize, kDataHeadSize);
    return 0;
}

int InstallSavedGameState(const void* body, std::size_t length) {
    // The length is checked before the copy, so a bad body gives -2 even when the copy is missing,
    // and nothing is written.
    if (body == nullptr || length != static_cast<std::size_t>(kGameStateSize)) return -2;
    if (InitialStateCopy == nullptr) return ReportMissingCopy("save");
    // The body replaces the whole first half, including the image from CopyGameStateToFirstHalf
    // and the money guard's words. gD then takes the same bytes, so both agree afterwards.
    std::memcpy(InitialStateCopy, body, kGameStateSize);
    std::memcpy(&gD, InitialStateCopy, kGameStateSize);
    return 0;
}

MoneyWords* MoneyGuardCopy() {
    if (InitialStateCopy == nullptr) return nullptr;
    // offsetof(GameState, money) is 27036, and expenseTotal and incomeTotal follow at 27040 and
    // 27044. The three MoneyWords fields therefore line up with gD's layout inside the first half.
    return reinterpret_cast<MoneyWords*>(InitialStateCopy + offsetof(GameState, money));
}
