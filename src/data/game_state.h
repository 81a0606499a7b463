// The game-state record gD: the one process-wide record of a journey (game clock,
// place and ride, gauges and money, carried items, progress marks, tickets, ticker,
// journal, notifications and the working words of the screens and the minute step).
//
// The record is stored whole, byte for byte, as the initial image in the master data
// file and as the body of every save game, so its layout is a file format: little-
// endian, every field at a fixed byte offset (pinned below with static_assert), no
// padding other than the reserved fields. Every subsystem reads and writes the fields
// directly by name.
//
// Beside gD lives the initial-state copy: one buffer of two gD images. Its first half
// takes gD right after the master data is read, is the read buffer of a save game's
// body and holds the money guard's copy of the money words; its second half keeps the
// initial state as loaded (its bytes 0 to 507 go back into gD when a saved journey is
// continued) and, at byte 528, the parked log level.
#pragma once

#include <cstddef>
#include <cstdint>

using s16 = std::int16_t;
using s32 = std::int32_t;
using s64 = std::int64_t;
using u32 = std::uint32_t;

constexpr int kGameStateSize = 31736;
constexpr int kDataHeadSize = 508;      // bytes 0..507 belong to the master data
constexpr int kPlaceCount = 1200;       // station-indexed arrays
constexpr int kShopMarkCount = 250;
constexpr int kChallengeCount = 120;
constexpr int kSegmentMarkCount = 700;
constexpr int kMilestoneLists = 7;
constexpr int kMilestonesPerList = 30;
constexpr int kTicketSlots = 6;         // route-ticket slots: 0 scratch, 1..4 national, 5 subway
constexpr int kTicketPathMax = 256;
constexpr int kChargePathMax = 128;
constexpr int kSpecialTicketCount = 8;
constexpr int kTickerLines = 3;
constexpr int kJournalEntries = 4;
constexpr int kNotificationSlots = 10;
constexpr int kTraversalLevels = 4;
constexpr int kMunicipalitySlots = 220;
constexpr int kScenePhases = 4;         // scene rotation phases (scenePhase), rows of sceneRotationTable

// One special ticket (12 bytes); records 0 to 3 are the four circuit tickets.
struct SpecialTicket {
    s16 homeStation;   // station where it was bought; above 0 = held
    s16 startDate;     // MMDD of the first day of validity
    s16 validityDays;
    s16 outboundMark;  // last station on the access route in; 0 not started, -1 done
    s16 returnMark;    // last station on the return access route; 0 not started, -1 done
    s16 boughtCount;   // times this ticket was bought
};
static_assert(sizeof(SpecialTicket) == 12);

// The 18-day ticket's coupons (eight words).
struct EighteenDayTicket {
    s16 couponsHeld;     // coupons held; a purchase adds 5
    s16 couponStart;     // MMDD the coupon in use covers, 0 none
    s16 oneDayReserved;  // a one-day coupon starts at the next day change
    s16 oneDayLeft;
    s16 couponKind;      // -1 one-day coupon in use, 1 first day of a two-day coupon, 0 its second day
    s16 reserved;
    s16 twoDayReserved;
    s16 twoDayLeft;
};
static_assert(sizeof(EighteenDayTicket) == 16);

// The three-line ticker; an empty text is a free line.
struct Ticker {
    s32 colors[kTickerLines];     // kit colours (MakeColor)
    char texts[kTickerLines][256];
};
static_assert(sizeof(Ticker) == 780);
static_assert(offsetof(Ticker, texts) == 12);

// The four-entry journal of money matters.
struct Journal {
    s32 count;                    // entries in use, 0..4
    s32 colors[kJournalEntries];  // kit colours (MakeColor)
    char texts[kJournalEntries][256];
};
static_assert(sizeof(Journal) == 1044);
static_assert(offsetof(Journal, colors) == 4);
static_assert(offsetof(Journal, texts) == 20);

// The notification strips: ten slots in two banks (0..4 and 5..9).
struct NotificationQueue {
    char text[kNotificationSlots][64];
    s32 kind[kNotificationSlots];    // 1..14, 0 free
    s32 timer[kNotificationSlots];   // 200 when pushed
    s32 fade[kNotificationSlots];
    s32 value[kNotificationSlots];   // 0.1 km for kind 1, else yen
};
static_assert(sizeof(NotificationQueue) == 800);
static_assert(offsetof(NotificationQueue, kind) == 640);
static_assert(offsetof(NotificationQueue, timer) == 680);
static_assert(offsetof(NotificationQueue, fade) == 720);
static_assert(offsetof(NotificationQueue, value) == 760);

// The money guard's copy of the ledger words, kept in the first half of the
// initial-state copy at the same offsets as in gD.
struct MoneyWords {
    s32 money;
    s32 expenseTotal;
    s32 incomeTotal;
};
static_assert(sizeof(MoneyWords) == 12);

struct GameState {
    // ---- Data-dependent head (0..531); bytes 0..507 come from the master data ----
    s16 dataVersion;                    // 5000..5999
    s16 reserved2;
    s16 totalGetOffPlaces;
    s16 totalAdmissionTicketStations;
    s16 totalStampStations;
    s16 totalShops;
    s32 nationalLinesLength;            // 0.1 km
    s32 privateLinesLength;             // 0.1 km
    s16 milestoneRewards[kMilestoneLists][kMilestonesPerList];  // yen, [list][milestone]
    std::uint8_t reserved440[8];
    s32 timetableCount;                 // StopRecords in use, record 0 included
    std::uint8_t reserved452[8];
    s32 fareRowCount;
    s32 surchargeRowCount;
    s32 specialChargeRowCount;
    s32 sectionFareRowCount;
    s32 bandFareRowCount;
    s32 reserved480;
    s32 shopCount;
    s32 lineCount;
    std::uint8_t reserved492[12];
    s32 circuitTicketCount;
    std::uint8_t reserved508[16];
    s32 reserved524;
    s32 parkedLogLevel;                 // reserved in gD; the parked log level in the second half of the copy

    // ---- Game clock and modes (532..547) ----
    s16 month;                          // 7..9
    s16 dayOfMonth;
    s16 weekday;                        // 0 = Sunday
    s16 minuteOfDay;                    // 0..1439
    s16 tripDay;                        // from 1
    s16 frameInMinute;                  // 0..framesPerMinute
    s16 framesPerMinute;
    s16 nightOutdoorMinutes;

    // ---- Place, movement and ride (548..589) ----
    s16 actionPanel;                    // ActionPanel
    s16 openDialog;                     // OpenDialog, 0 none
    s16 situation;                      // Situation
    s16 rideClass;
    s16 situationMinutes;
    s16 activityKind;                   // BusyActivity kind, 0 none
    s16 activityMinutesLeft;
    s16 restState;                      // RestState
    s16 currentStation;
    s16 mapX;
    s16 mapY;
    s16 currentArea;
    s16 currentSegment;
    s16 moveOrigin;
    s16 moveStartMinute;
    s16 nextStation;
    s16 arrivalMinute;
    s16 nextStopMinute;                 // -1 none
    s16 moveFinalDestination;
    s16 currentTrainNumber;
    s16 currentTrain;                   // TrainRecord index, -1 none

    // ---- Gauges and money (590..599) ----
    s16 health;
    s16 fullness;
    s16 cleanliness;
    s32 moneyLeft;

    // ---- Carried items and services (600..669) ----
    s16 cleanClothes;
    s16 stampCards;
    s16 kind9ItemHeld;
    s16 rainGear;
    s16 rainGearMinutes;
    s16 teaCarried;
    s16 waterBottleState;
    s16 waterBottleMinutes;
    s16 pendingSnack;
    s16 pendingSnackValue;
    s16 pendingSnackMinutes;
    s16 canteenState;
    s16 carriedDrinks[2];
    s16 carriedDrinkValues[2];
    s16 reserved632;
    s16 carriedMeals[2];
    s16 carriedMealValues[2];
    s16 carriedMealMinutes[2];
    s16 carriedFoods[3];
    s16 carriedFoodValues[3];
    s16 filmRolls;
    s16 filmShotsLeft;
    s16 linesCompletedCount;
    s16 stampSpacesLeft;
    s16 stampCount;
    s16 admissionTicketCount;

    // ---- Progress per route challenge, place and shop (670..13411) ----
    s16 challengeState[kChallengeCount];
    s16 photographed[kPlaceCount];
    s16 stamped[kPlaceCount];
    s16 admissionTicket[kPlaceCount];
    s16 visited[kPlaceCount];
    s16 gotOff[kPlaceCount];
    s16 shopUsed[kShopMarkCount];
    s16 reserved13410;

    // ---- Ridden totals and goal flags (13412..14131) ----
    s32 riddenLengthByMode[4];          // LineGoalMode 1, 2, 3, 5
    s32 totalDistance;
    s16 goalCompleted;
    s16 finishOffered;
    std::uint8_t reserved13436[696];

    // ---- Tickets (14132..24343) ----
    s16 lineGoalMode;                   // LineGoalMode
    s16 selectedTicket;
    s16 pathStations[kTicketSlots][kTicketPathMax];
    s16 pathSegments[kTicketSlots][kTicketPathMax];
    s16 pathMarks[kTicketSlots][kTicketPathMax];
    s32 pathLength[kTicketSlots];       // 0 = slot free
    s32 pathDistance[kTicketSlots];
    s16 branchJunction[kTicketSlots];
    s16 branchPartner[kTicketSlots];
    s16 startDate[kTicketSlots];
    s16 validityDays[kTicketSlots];
    s32 ticketFare[kTicketSlots];
    s16 chargePathStations[kChargePathMax];
    s16 chargePathSegments[kChargePathMax];  // entry 0: ride class at opening
    s32 chargePathLength;               // 0 = no charge ticket open
    s32 chargeDistance;
    s32 chargeFare;
    s16 chargeSeatClass;
    s16 chargeTrain;
    s16 branchActive[kTicketSlots];
    s16 loopCounters[kTicketSlots][8];
    s16 revisitSeen[kTicketSlots];
    s16 continueAllowed[kTicketSlots];
    s16 junctionReturnB[kTicketSlots];
    union {
        s16 junctionReturnA[kTicketSlots];
        struct {
            s16 junctionReturnAHead_[kTicketSlots - 1];
            s16 subwaySavedTicket;      // element 5 of junctionReturnA
        };
    };
    s16 chargeAwaitingTrain;
    s16 chargeLoopCounters[8];
    s16 airportTripState;
    s16 eighteenDaySuspended;
    SpecialTicket specialTickets[kSpecialTicketCount];
    EighteenDayTicket eighteenDayTicket;
    s16 ticketUseState;
    s16 eighteenDayGrace;
    s16 healthInterval;
    s16 fullnessInterval;
    s16 hungerLevel;
    s16 cleanlinessInterval;
    s16 gateState;
    s16 restEndedWord;                  // set to 1 by the journey screen when a rest ends; not read
    s16 boardingWait;
    s16 followingStops[6];
    s16 followingTrains[6];
    s16 trainNextStation;
    s16 plannedSegment;
    s16 plannedDeparture;
    s16 trainArrivesHere;
    s16 rideStartStation;
    s16 slowDownMinutes;

    // ---- Ticker and journal (24344..26167) ----
    Ticker ticker;
    Journal journal;

    // ---- Working state of the screens and the minute step (26168..26343) ----
    s16 lastPanel;
    s16 returnDialog;
    s16 diningCarMinutes;
    s16 showerMinutes;
    s16 shopVisitCounted;
    s16 itemUseMinutes;
    s16 bathMinutes;
    s16 innCountdown;
    s16 laundryBag;
    s16 innStation;
    s16 wakeMinute;
    s16 innBreakfast;
    s16 drinkCooldown;
    s16 overeatExcess;
    s16 dietImbalance;
    s16 energyDrinkCount;
    s32 sceneBaseShown;
    s32 sceneNumberShown;
    s32 sceneClearedWord;               // cleared by the journey screen; not read
    s32 sceneRotationTable[kScenePhases][8];  // [phase][entry]
    s16 scenePhase;
    s16 scenePhaseInput;

    // ---- Weather, seat class and music (26344..26819) ----
    s32 weatherNow;
    s32 temperatureNow;                 // 0.1 degree
    s32 plannedRestState;
    s32 savedSeatClass;
    u32 lastExitStation;
    s32 dayChangeClearedWord;           // cleared at every day change; not read
    s32 bgmTrack;
    s32 bgmRequest;
    s32 keptTrack;
    std::uint8_t reserved26380[440];

    // ---- Keypad and dialog state (26820..27019) ----
    s16 keypadMarks[12];
    s32 confirmWord;
    s16 buttonRecord[12];
    union {
        // Elements 0..11 per dialog button; 12 and 13 are ticketAtOpen and
        // couponReservation; 14..18 are the carrying capacities (carryRoom).
        s16 buttonCode[19];
        struct {
            s16 buttonCodeHead_[12];
            s16 ticketAtOpen;
            s16 couponReservation;
            s16 carryRoom[5];           // item kinds 21, 22, 23, 8 and 6
        };
    };
    s16 reserved26910;
    s16 pickCount[5];                   // item kinds 21, 22, 23, 8 and 6
    s16 townService;
    s16 itemMarks[12];
    s16 buttonDirection[12];
    s16 buttonVia[12];
    s16 buttonSegment[12];

    // ---- Money, totals and the record of the journey (27020..27115) ----
    s32 mapFadeCounter;
    s32 mapIsNight;
    s32 unsettledTotal;
    s32 startMoney;
    s32 money;
    s32 expenseTotal;
    s32 incomeTotal;
    s32 moneyOffset;
    s32 moneyAfterSettlement;
    s32 nationalLinesDone;
    s32 privateLinesDone;
    s32 programVersionAtSave;
    s32 reserved27068;
    s64 firstStartTime;                 // seconds since 1970
    s64 finishTime;
    s32 shopsUsedCount;
    s32 finishMinute;
    s32 finishTripDay;
    s32 goalMinute;
    s32 goalTripDay;
    s32 goalStation;
    s32 season;                         // Season

    // ---- Line progress and fare factors (27116..29003) ----
    s16 segmentProgress[kSegmentMarkCount];
    s16 circuitPlaceVisited[28];
    s16 excursionCount;
    s16 nationalFareFactor;
    s16 otherFareFactor;
    s16 firstTicketStampDone;
    s16 pairCouponCount;
    s16 segmentCouponCount;
    s16 milestoneDates[kMilestoneLists][kMilestonesPerList];

    // ---- Further journey state (29004..29095) ----
    s16 kofukuTicketState;
    s16 kofukuTicketDate;
    s32 programVersionAtStart;
    s32 gotOffStationCount;
    s32 gotOffPlaceTotal;
    s16 trainDepartureMinute;
    s16 trainDepartingKey;
    s16 mapView;                        // MapView (16 bits)
    s16 reserved29026;
    s32 riddenLengthByClass[6];
    s32 gotOffCityPlaceCount;
    s16 reserved29056[3];
    s16 eighteenDayTicketsBought;
    s32 privateLinesExcluded;
    s32 linesToComplete;
    s32 chargeTrainNumber;
    s32 moveDistance;
    s16 taxiNextStation;
    s16 taxiNextSegment;
    s32 reserved29084;
    s16 easyMode;
    s16 nationalOnly;
    s32 arrowY;

    // ---- Notifications and the rest (29096..31735) ----
    NotificationQueue notifications;
    s32 lastNotificationSound;
    s32 replayStarts;
    s32 pendingVisitStation;            // -1 none
    s32 ferryStampAward;
    s32 operatingPeriodCount;
    s32 walkAllowance;
    s32 walkExcess;
    s32 healthCap;
    s32 goalTypeSaved;
    s32 reserved29932;
    s16 municipalityVisit[kTraversalLevels][kMunicipalitySlots];
    s16 visitCounts[kTraversalLevels];
    s32 municipalitiesDone;
    s16 traversalRule;                  // TraversalRule
    s16 reserved31710;
    s16 ruleProgressCount;
    s16 stopProgressCount;
    s32 taxiDistanceTotal;
    s32 walkDistanceTotal;
    s16 taxiRideCount;
    s16 walkCount;
    s16 innStayCount;
    std::uint8_t reserved31730[6];
};

// ---- Value enumerations of gD fields ----
//
// Each list of codes below makes both its enumeration and a table of every code in it
// (kSituations, kActionPanels, ...). The code that stores such a word stores one of
// these names, so a table holds every value the program writes into its word: the
// check of a game state read from a file accepts exactly the table, and a walk over
// every code of the program misses none.
#define TK_CODE_ENUMERATOR(name, value) name = value,
#define TK_CODE_ENTRY(name, value) name,

#define TK_SITUATIONS(X)          \
    X(OutsideGates, 0)            \
    X(InsideGates, 1)             \
    X(FerryWaitingRoom, 2)        \
    X(StoppedAtStation, 3)        \
    X(RunningBetweenStations, 4)  \
    X(ArrivingSoon, 5)            \
    X(PassingStation, 6)          \
    X(PassingPoint, 7)            \
    X(Walking, 11)                \
    X(TaxiRide, 12)               \
    X(TaxiAtJunction, 13)         \
    X(AtInn, 21)
enum Situation : s16 { TK_SITUATIONS(TK_CODE_ENUMERATOR) };
constexpr Situation kSituations[] = {TK_SITUATIONS(TK_CODE_ENTRY)};

// Situations 3 to 7 together: on board.
constexpr bool IsOnBoard(int situation) { return situation >= StoppedAtStation && situation <= PassingPoint; }

// Panel 6 is retired: nothing opens it any more, but a journey saved while it was
// shown holds it, and its dispatch block still takes the player back from it.
#define TK_ACTION_PANELS(X)   \
    X(StationPanel, 0)        \
    X(DirectionPanel, 1)      \
    X(InsideStationPanel, 2)  \
    X(OnBoardPanel, 3)        \
    X(TownPanel, 4)           \
    X(WalkTaxiPanel, 5)       \
    X(RetiredPanel, 6)        \
    X(TaxiJunctionPanel, 7)   \
    X(InnRoomPanel, 8)
enum ActionPanel : s16 { TK_ACTION_PANELS(TK_CODE_ENUMERATOR) };
constexpr ActionPanel kActionPanels[] = {TK_ACTION_PANELS(TK_CODE_ENTRY)};

#define TK_OPEN_DIALOGS(X)             \
    X(NoDialog, 0)                     \
    X(TimetableDialog, 1)              \
    X(StationFacilitiesDialog, 2)      \
    X(KioskDialog, 3)                  \
    X(BentoSobaDialog, 4)              \
    X(VendingMachineDialog, 5)         \
    X(ShopDialog, 6)                   \
    X(CoffeeShopDialog, 7)             \
    X(ConfirmDialog, 9)                \
    X(InnFrontDeskDialog, 10)          \
    X(SecondShopDialog, 11)            \
    X(StampPhotoResultDialog, 12)      \
    X(TicketChoiceDialog, 14)          \
    X(TicketSettlementDialog, 16)      \
    X(TicketPurchaseConfirmDialog, 17) \
    X(OnBoardSalesDialog, 19)          \
    X(DiningCarDialog, 20)             \
    X(ItemUseOverlay, 21)
enum OpenDialog : s16 { TK_OPEN_DIALOGS(TK_CODE_ENUMERATOR) };
constexpr OpenDialog kOpenDialogs[] = {TK_OPEN_DIALOGS(TK_CODE_ENTRY)};

// The panels whose dispatch block notes itself in lastPanel, the panel the retired
// panel goes back to: every panel but the retired one and the inn room.
constexpr ActionPanel kLastPanels[] = {StationPanel, DirectionPanel, InsideStationPanel, OnBoardPanel,
                                       TownPanel,    WalkTaxiPanel,  TaxiJunctionPanel};

// The dialogs a sub-dialog goes back to (returnDialog): none, the timetable of the
// panels, the dialogs whose dispatch block notes itself, and the shops that buy
// through the confirm dialog.
constexpr OpenDialog kReturnDialogs[] = {NoDialog,          TimetableDialog,    StationFacilitiesDialog,
                                         KioskDialog,       BentoSobaDialog,    VendingMachineDialog,
                                         ShopDialog,        CoffeeShopDialog,   InnFrontDeskDialog,
                                         SecondShopDialog};

// The ticket in use (selectedTicket): a route-ticket slot 1 to 4, the subway ticket
// of slot 5, a new route ticket (opened at the next ride), a circuit ticket
// (SpecialTicket record 0 to 3) or the 18-day ticket.
#define TK_TICKET_CHOICES(X)   \
    X(NoTicket, 0)             \
    X(RouteTicket1, 1)         \
    X(RouteTicket2, 2)         \
    X(RouteTicket3, 3)         \
    X(RouteTicket4, 4)         \
    X(SubwayTicket, 5)         \
    X(NewRouteTicket, 9)       \
    X(CircuitTicket0, 11)      \
    X(CircuitTicket1, 12)      \
    X(CircuitTicket2, 13)      \
    X(CircuitTicket3, 14)      \
    X(EighteenDayPass, 18)
enum TicketChoice : s16 { TK_TICKET_CHOICES(TK_CODE_ENUMERATOR) };
constexpr TicketChoice kTicketChoices[] = {TK_TICKET_CHOICES(TK_CODE_ENTRY)};

// The choice of route-ticket slot 1 to 5 (5 the subway ticket).
constexpr TicketChoice RouteSlotTicket(int slot) { return static_cast<TicketChoice>(slot); }
static_assert(RouteSlotTicket(1) == RouteTicket1 && RouteSlotTicket(4) == RouteTicket4 &&
              RouteSlotTicket(kTicketSlots - 1) == SubwayTicket);
constexpr bool IsRouteTicketChoice(int choice) { return choice >= RouteTicket1 && choice <= RouteTicket4; }

// The choice of circuit ticket 0 to 3 (its SpecialTicket record).
constexpr TicketChoice CircuitTicketChoice(int record) { return static_cast<TicketChoice>(CircuitTicket0 + record); }
static_assert(CircuitTicketChoice(3) == CircuitTicket3);
constexpr bool IsCircuitTicketChoice(int choice) { return choice >= CircuitTicket0 && choice <= CircuitTicket3; }

// How the traveller rests or travels (restState), for the body model: rough sleep and
// walks (each also in the rain), the seat or berth of a ride, and the inn.
#define TK_REST_STATES(X)        \
    X(NotResting, 0)             \
    X(SleepingRough, 1)          \
    X(SleepingRoughInRain, 2)    \
    X(WalkingInRain, 3)          \
    X(WalkingOnTrack, 4)         \
    X(WalkingOnTrackInRain, 5)   \
    X(WalkingOnRoad, 6)          \
    X(RidingGreenCar, 11)        \
    X(RidingASleeper, 12)        \
    X(RidingBSleeper, 13)        \
    X(RidingReservedSeat, 14)    \
    X(RidingRestfulSegment, 15)  \
    X(RestingAtInn, 21)
enum RestState : s16 { TK_REST_STATES(TK_CODE_ENUMERATOR) };
constexpr RestState kRestStates[] = {TK_REST_STATES(TK_CODE_ENTRY)};

// The seat or berth of a chosen train (plannedRestState) as the rest of its ride;
// NotResting for any other value.
constexpr RestState SeatRestState(int seat) {
    return seat >= RidingGreenCar && seat <= RidingReservedSeat ? static_cast<RestState>(seat) : NotResting;
}

// Which gates the traveller went through (gateState).
#define TK_GATE_STATES(X)       \
    X(NotThroughGates, 0)       \
    X(ThroughNationalGates, 1)  \
    X(ThroughSubwayGates, 2)
enum GateState : s16 { TK_GATE_STATES(TK_CODE_ENUMERATOR) };
constexpr GateState kGateStates[] = {TK_GATE_STATES(TK_CODE_ENTRY)};

#define TK_MAP_VIEWS(X) \
    X(RegionMap, 0)     \
    X(CityMapA, 1)      \
    X(CityMapB, 2)
enum MapView : s16 { TK_MAP_VIEWS(TK_CODE_ENUMERATOR) };
constexpr MapView kMapViews[] = {TK_MAP_VIEWS(TK_CODE_ENTRY)};

// What makes a municipality count under the every-municipality goal; also the
// level index of municipalityVisit.
#define TK_TRAVERSAL_RULES(X)      \
    X(PassThrough, 0)              \
    X(PassThroughInDaylight, 1)    \
    X(GetOnOrOff, 2)               \
    X(UseFacility, 3)
enum TraversalRule : s16 { TK_TRAVERSAL_RULES(TK_CODE_ENUMERATOR) };
constexpr TraversalRule kTraversalRules[] = {TK_TRAVERSAL_RULES(TK_CODE_ENTRY)};
static_assert(sizeof kTraversalRules / sizeof kTraversalRules[0] == kTraversalLevels);

// A rule read from outside (a menu choice, a replay's header line): the rule, or
// PassThrough for a number that is none.
constexpr TraversalRule TraversalRuleOf(int rule) {
    return rule >= PassThrough && rule <= UseFacility ? static_cast<TraversalRule>(rule) : PassThrough;
}

// The kinds of notification strips (notifications.kind): free, a segment ridden,
// and the milestones of the journey.
#define TK_NOTIFICATION_KINDS(X)          \
    X(FreeNotification, 0)                \
    X(RideNotification, 1)                \
    X(ChallengeNotification, 2)           \
    X(AdmissionTicketNotification, 3)     \
    X(StampNotification, 4)               \
    X(BentoNotification, 5)               \
    X(ExcursionNotification, 6)           \
    X(LinesDoneNotification, 7)           \
    X(ChallengeDoneNotification, 8)       \
    X(ChallengeSectionNotification, 9)    \
    X(CircuitPlaceNotification, 10)       \
    X(FerryStampNotification, 11)         \
    X(MunicipalityNotification, 12)       \
    X(MunicipalityCountNotification, 13)  \
    X(MunicipalitiesDoneNotification, 14)
enum NotificationKind : s32 { TK_NOTIFICATION_KINDS(TK_CODE_ENUMERATOR) };
constexpr NotificationKind kNotificationKinds[] = {TK_NOTIFICATION_KINDS(TK_CODE_ENTRY)};

// The journey's goal, kept beside gD and copied into goalTypeSaved.
#define TK_GOAL_TYPES(X)  \
    X(AllLines, 0)        \
    X(AllMunicipalities, 1)
enum GoalTypeValue : s32 { TK_GOAL_TYPES(TK_CODE_ENUMERATOR) };
constexpr GoalTypeValue kGoalTypes[] = {TK_GOAL_TYPES(TK_CODE_ENTRY)};

// The lists live on only as the enumerations and tables above.
#undef TK_CODE_ENUMERATOR
#undef TK_CODE_ENTRY
#undef TK_SITUATIONS
#undef TK_ACTION_PANELS
#undef TK_OPEN_DIALOGS
#undef TK_TICKET_CHOICES
#undef TK_REST_STATES
#undef TK_GATE_STATES
#undef TK_MAP_VIEWS
#undef TK_TRAVERSAL_RULES
#undef TK_NOTIFICATION_KINDS
#undef TK_GOAL_TYPES

// Which segmentProgress values count a segment as ridden under the every-line goal:
// 1 a value of 1 or more, 2 a value whose remainder modulo 10 is 2, 3 a value of 10
// or more, 5 exactly 12.
enum LineGoalMode : s16 {
    LineGoalAnyRide = 1,
    LineGoalRemainderTwo = 2,
    LineGoalTensDigit = 3,
    LineGoalExactlyTwelve = 5,
};

// Start date of the journey (s32 season): 0 23 July, 1 6 August, 2 21 August.
enum Season : s32 {
    SeasonJuly23 = 0,
    SeasonAugust6 = 1,
    SeasonAugust21 = 2,
};

// The day a journey of a season starts on and its weekday (0 Sunday); any season
// other than the two August ones starts on 23 July.
struct SeasonStart {
    s16 month, day, weekday;
};
inline const SeasonStart& SeasonStartOf(int season) {
    static constexpr SeasonStart kStarts[3] = {{7, 23, 6}, {8, 6, 6}, {8, 21, 0}};
    return kStarts[season == SeasonAugust6 || season == SeasonAugust21 ? season : SeasonJuly23];
}

// ---- Process-wide records ----

extern GameState gD;                    // defaults set before main runs
extern s32 GoalType;                    // GoalTypeValue, AllMunicipalities by default
extern std::uint8_t* InitialStateCopy;  // 2 x kGameStateSize bytes, zero-filled

constexpr int kInitialStateCopySize = 2 * kGameStateSize;
constexpr int kParkedLogLevelOffset = kGameStateSize + 528;  // within InitialStateCopy

// ---- Construction ----

// Runs InitGameState on gD; runs once before main.
void ConstructGameState();

// Sets every default of the record on *state (the zero and empty fields are cleared;
// the fields without a default are not touched) and returns state.
GameState* InitGameState(GameState* state);

// Allocates the zero-filled initial-state copy and keeps it in InitialStateCopy;
// runs once before main.
void AllocInitialStateCopy();

// Frees the initial-state copy (shutdown).
void FreeInitialStateCopy();

// ---- The initial-state copy ----

// The two halves seen as game-state images; nullptr while the copy is missing.
GameState* InitialStateFirstHalf();
GameState* InitialStateSecondHalf();

// Copies gD into the first half (right after the master data is read). 0, or -1
// when the copy is missing.
int CopyGameStateToFirstHalf();

// Copies gD into the second half (the initial state as loaded). 0 or -1.
int CopyGameStateToSecondHalf();

// Parks a log level as an s32 at byte 528 of the second half. 0 or -1.
int ParkLogLevel(int level);

// The low 16 bits of the parked word (0 when the copy is missing).
int ParkedLogLevel();

// Continuing a saved journey: bytes 0..507 of gD are copied back from the second
// half, so the data-dependent head always comes from the master data in use. 0 or -1.
int RestoreDataHead();

// Places a save game's deciphered body in the first half and from there copies it
// into gD. A body of any length other than kGameStateSize leaves gD and the copy
// untouched and gives -2; a missing copy gives -1; 0 on success.
int InstallSavedGameState(const void* body, std::size_t length);

// The money guard's copy of money, expenseTotal and incomeTotal (first half, at
// their gD offsets); nullptr while the copy is missing.
MoneyWords* MoneyGuardCopy();

// ---- Layout pins ----

static_assert(sizeof(GameState) == kGameStateSize);
static_assert(alignof(GameState) <= 8);

#define TK_PIN(field, offset) static_assert(offsetof(GameState, field) == (offset), #field)
TK_PIN(dataVersion, 0);
TK_PIN(reserved2, 2);
TK_PIN(totalGetOffPlaces, 4);
TK_PIN(totalAdmissionTicketStations, 6);
TK_PIN(totalStampStations, 8);
TK_PIN(totalShops, 10);
TK_PIN(nationalLinesLength, 12);
TK_PIN(privateLinesLength, 16);
TK_PIN(milestoneRewards, 20);
TK_PIN(reserved440, 440);
TK_PIN(timetableCount, 448);
TK_PIN(reserved452, 452);
TK_PIN(fareRowCount, 460);
TK_PIN(surchargeRowCount, 464);
TK_PIN(specialChargeRowCount, 468);
TK_PIN(sectionFareRowCount, 472);
TK_PIN(bandFareRowCount, 476);
TK_PIN(reserved480, 480);
TK_PIN(shopCount, 484);
TK_PIN(lineCount, 488);
TK_PIN(reserved492, 492);
TK_PIN(circuitTicketCount, 504);
TK_PIN(reserved508, 508);
TK_PIN(reserved524, 524);
TK_PIN(parkedLogLevel, 528);
TK_PIN(month, 532);
TK_PIN(dayOfMonth, 534);
TK_PIN(weekday, 536);
TK_PIN(minuteOfDay, 538);
TK_PIN(tripDay, 540);
TK_PIN(frameInMinute, 542);
TK_PIN(framesPerMinute, 544);
TK_PIN(nightOutdoorMinutes, 546);
TK_PIN(actionPanel, 548);
TK_PIN(openDialog, 550);
TK_PIN(situation, 552);
TK_PIN(rideClass, 554);
TK_PIN(situationMinutes, 556);
TK_PIN(activityKind, 558);
TK_PIN(activityMinutesLeft, 560);
TK_PIN(restState, 562);
TK_PIN(currentStation, 564);
TK_PIN(mapX, 566);
TK_PIN(mapY, 568);
TK_PIN(currentArea, 570);
TK_PIN(currentSegment, 572);
TK_PIN(moveOrigin, 574);
TK_PIN(moveStartMinute, 576);
TK_PIN(nextStation, 578);
TK_PIN(arrivalMinute, 580);
TK_PIN(nextStopMinute, 582);
TK_PIN(moveFinalDestination, 584);
TK_PIN(currentTrainNumber, 586);
TK_PIN(currentTrain, 588);
TK_PIN(health, 590);
TK_PIN(fullness, 592);
TK_PIN(cleanliness, 594);
TK_PIN(moneyLeft, 596);
TK_PIN(cleanClothes, 600);
TK_PIN(stampCards, 602);
TK_PIN(kind9ItemHeld, 604);
TK_PIN(rainGear, 606);
TK_PIN(rainGearMinutes, 608);
TK_PIN(teaCarried, 610);
TK_PIN(waterBottleState, 612);
TK_PIN(waterBottleMinutes, 614);
TK_PIN(pendingSnack, 616);
TK_PIN(pendingSnackValue, 618);
TK_PIN(pendingSnackMinutes, 620);
TK_PIN(canteenState, 622);
TK_PIN(carriedDrinks, 624);
TK_PIN(carriedDrinkValues, 628);
TK_PIN(reserved632, 632);
TK_PIN(carriedMeals, 634);
TK_PIN(carriedMealValues, 638);
TK_PIN(carriedMealMinutes, 642);
TK_PIN(carriedFoods, 646);
TK_PIN(carriedFoodValues, 652);
TK_PIN(filmRolls, 658);
TK_PIN(filmShotsLeft, 660);
TK_PIN(linesCompletedCount, 662);
TK_PIN(stampSpacesLeft, 664);
TK_PIN(stampCount, 666);
TK_PIN(admissionTicketCount, 668);
TK_PIN(challengeState, 670);
TK_PIN(photographed, 910);
TK_PIN(stamped, 3310);
TK_PIN(admissionTicket, 5710);
TK_PIN(visited, 8110);
TK_PIN(gotOff, 10510);
TK_PIN(shopUsed, 12910);
TK_PIN(reserved13410, 13410);
TK_PIN(riddenLengthByMode, 13412);
TK_PIN(totalDistance, 13428);
TK_PIN(goalCompleted, 13432);
TK_PIN(finishOffered, 13434);
TK_PIN(reserved13436, 13436);
TK_PIN(lineGoalMode, 14132);
TK_PIN(selectedTicket, 14134);
TK_PIN(pathStations, 14136);
TK_PIN(pathSegments, 17208);
TK_PIN(pathMarks, 20280);
TK_PIN(pathLength, 23352);
TK_PIN(pathDistance, 23376);
TK_PIN(branchJunction, 23400);
TK_PIN(branchPartner, 23412);
TK_PIN(startDate, 23424);
TK_PIN(validityDays, 23436);
TK_PIN(ticketFare, 23448);
TK_PIN(chargePathStations, 23472);
TK_PIN(chargePathSegments, 23728);
TK_PIN(chargePathLength, 23984);
TK_PIN(chargeDistance, 23988);
TK_PIN(chargeFare, 23992);
TK_PIN(chargeSeatClass, 23996);
TK_PIN(chargeTrain, 23998);
TK_PIN(branchActive, 24000);
TK_PIN(loopCounters, 24012);
TK_PIN(revisitSeen, 24108);
TK_PIN(continueAllowed, 24120);
TK_PIN(junctionReturnB, 24132);
TK_PIN(junctionReturnA, 24144);
TK_PIN(subwaySavedTicket, 24154);
TK_PIN(chargeAwaitingTrain, 24156);
TK_PIN(chargeLoopCounters, 24158);
TK_PIN(airportTripState, 24174);
TK_PIN(eighteenDaySuspended, 24176);
TK_PIN(specialTickets, 24178);
TK_PIN(eighteenDayTicket, 24274);
TK_PIN(ticketUseState, 24290);
TK_PIN(eighteenDayGrace, 24292);
TK_PIN(healthInterval, 24294);
TK_PIN(fullnessInterval, 24296);
TK_PIN(hungerLevel, 24298);
TK_PIN(cleanlinessInterval, 24300);
TK_PIN(gateState, 24302);
TK_PIN(restEndedWord, 24304);
TK_PIN(boardingWait, 24306);
TK_PIN(followingStops, 24308);
TK_PIN(followingTrains, 24320);
TK_PIN(trainNextStation, 24332);
TK_PIN(plannedSegment, 24334);
TK_PIN(plannedDeparture, 24336);
TK_PIN(trainArrivesHere, 24338);
TK_PIN(rideStartStation, 24340);
TK_PIN(slowDownMinutes, 24342);
TK_PIN(ticker, 24344);
TK_PIN(ticker.texts, 24356);
TK_PIN(journal, 25124);
TK_PIN(journal.colors, 25128);
TK_PIN(journal.texts, 25144);
TK_PIN(lastPanel, 26168);
TK_PIN(returnDialog, 26170);
TK_PIN(diningCarMinutes, 26172);
TK_PIN(showerMinutes, 26174);
TK_PIN(shopVisitCounted, 26176);
TK_PIN(itemUseMinutes, 26178);
TK_PIN(bathMinutes, 26180);
TK_PIN(innCountdown, 26182);
TK_PIN(laundryBag, 26184);
TK_PIN(innStation, 26186);
TK_PIN(wakeMinute, 26188);
TK_PIN(innBreakfast, 26190);
TK_PIN(drinkCooldown, 26192);
TK_PIN(overeatExcess, 26194);
TK_PIN(dietImbalance, 26196);
TK_PIN(energyDrinkCount, 26198);
TK_PIN(sceneBaseShown, 26200);
TK_PIN(sceneNumberShown, 26204);
TK_PIN(sceneClearedWord, 26208);
TK_PIN(sceneRotationTable, 26212);
TK_PIN(scenePhase, 26340);
TK_PIN(scenePhaseInput, 26342);
TK_PIN(weatherNow, 26344);
TK_PIN(temperatureNow, 26348);
TK_PIN(plannedRestState, 26352);
TK_PIN(savedSeatClass, 26356);
TK_PIN(lastExitStation, 26360);
TK_PIN(dayChangeClearedWord, 26364);
TK_PIN(bgmTrack, 26368);
TK_PIN(bgmRequest, 26372);
TK_PIN(keptTrack, 26376);
TK_PIN(reserved26380, 26380);
TK_PIN(keypadMarks, 26820);
TK_PIN(confirmWord, 26844);
TK_PIN(buttonRecord, 26848);
TK_PIN(buttonCode, 26872);
TK_PIN(ticketAtOpen, 26896);
TK_PIN(couponReservation, 26898);
TK_PIN(carryRoom, 26900);
TK_PIN(reserved26910, 26910);
TK_PIN(pickCount, 26912);
TK_PIN(townService, 26922);
TK_PIN(itemMarks, 26924);
TK_PIN(buttonDirection, 26948);
TK_PIN(buttonVia, 26972);
TK_PIN(buttonSegment, 26996);
TK_PIN(mapFadeCounter, 27020);
TK_PIN(mapIsNight, 27024);
TK_PIN(unsettledTotal, 27028);
TK_PIN(startMoney, 27032);
TK_PIN(money, 27036);
TK_PIN(expenseTotal, 27040);
TK_PIN(incomeTotal, 27044);
TK_PIN(moneyOffset, 27048);
TK_PIN(moneyAfterSettlement, 27052);
TK_PIN(nationalLinesDone, 27056);
TK_PIN(privateLinesDone, 27060);
TK_PIN(programVersionAtSave, 27064);
TK_PIN(reserved27068, 27068);
TK_PIN(firstStartTime, 27072);
TK_PIN(finishTime, 27080);
TK_PIN(shopsUsedCount, 27088);
TK_PIN(finishMinute, 27092);
TK_PIN(finishTripDay, 27096);
TK_PIN(goalMinute, 27100);
TK_PIN(goalTripDay, 27104);
TK_PIN(goalStation, 27108);
TK_PIN(season, 27112);
TK_PIN(segmentProgress, 27116);
TK_PIN(circuitPlaceVisited, 28516);
TK_PIN(excursionCount, 28572);
TK_PIN(nationalFareFactor, 28574);
TK_PIN(otherFareFactor, 28576);
TK_PIN(firstTicketStampDone, 28578);
TK_PIN(pairCouponCount, 28580);
TK_PIN(segmentCouponCount, 28582);
TK_PIN(milestoneDates, 28584);
TK_PIN(kofukuTicketState, 29004);
TK_PIN(kofukuTicketDate, 29006);
TK_PIN(programVersionAtStart, 29008);
TK_PIN(gotOffStationCount, 29012);
TK_PIN(gotOffPlaceTotal, 29016);
TK_PIN(trainDepartureMinute, 29020);
TK_PIN(trainDepartingKey, 29022);
TK_PIN(mapView, 29024);
TK_PIN(reserved29026, 29026);
TK_PIN(riddenLengthByClass, 29028);
TK_PIN(gotOffCityPlaceCount, 29052);
TK_PIN(reserved29056, 29056);
TK_PIN(eighteenDayTicketsBought, 29062);
TK_PIN(privateLinesExcluded, 29064);
TK_PIN(linesToComplete, 29068);
TK_PIN(chargeTrainNumber, 29072);
TK_PIN(moveDistance, 29076);
TK_PIN(taxiNextStation, 29080);
TK_PIN(taxiNextSegment, 29082);
TK_PIN(reserved29084, 29084);
TK_PIN(easyMode, 29088);
TK_PIN(nationalOnly, 29090);
TK_PIN(arrowY, 29092);
TK_PIN(notifications, 29096);
TK_PIN(notifications.kind, 29736);
TK_PIN(notifications.timer, 29776);
TK_PIN(notifications.fade, 29816);
TK_PIN(notifications.value, 29856);
TK_PIN(lastNotificationSound, 29896);
TK_PIN(replayStarts, 29900);
TK_PIN(pendingVisitStation, 29904);
TK_PIN(ferryStampAward, 29908);
TK_PIN(operatingPeriodCount, 29912);
TK_PIN(walkAllowance, 29916);
TK_PIN(walkExcess, 29920);
TK_PIN(healthCap, 29924);
TK_PIN(goalTypeSaved, 29928);
TK_PIN(reserved29932, 29932);
TK_PIN(municipalityVisit, 29936);
TK_PIN(visitCounts, 31696);
TK_PIN(municipalitiesDone, 31704);
TK_PIN(traversalRule, 31708);
TK_PIN(reserved31710, 31710);
TK_PIN(ruleProgressCount, 31712);
TK_PIN(stopProgressCount, 31714);
TK_PIN(taxiDistanceTotal, 31716);
TK_PIN(walkDistanceTotal, 31720);
TK_PIN(taxiRideCount, 31724);
TK_PIN(walkCount, 31726);
TK_PIN(innStayCount, 31728);
TK_PIN(reserved31730, 31730);
#undef TK_PIN
