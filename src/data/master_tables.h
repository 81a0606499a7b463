// The master tables: network, timetable, fares, shops, route challenges, areas
// with their climate and daylight, circuit tickets, operating periods and
// municipalities. Each is a fixed-capacity array of fixed-size records, allocated
// zero-filled before main() runs, filled once from the master data file and freed
// at exit. The record layouts are the blocks of the master data file, byte for
// byte: little-endian, texts NUL-terminated Shift-JIS within their width.
//
// Stations, segments, lines, trains, route challenges and municipalities are
// indexed by their number; record 0 is unoccupied (the segment table's record 0
// is the scratch leg of a walk or taxi ride). A station, segment or municipality
// record is valid when its first field equals its index. The fare tables and the
// circuit tickets are row lists read from row 0 up to their row count in gD; the
// shop table and the operating periods from row 1 up to their count less one.
#pragma once

#include <cstddef>
#include <cstdint>

// A station or other place (204 bytes).
struct StationRecord {
    std::int16_t number;                  // 0    equals the index when valid
    char name[30];                        // 2
    std::int16_t neighbours[10];          // 32   places by direction; first value below 1 ends
    std::int16_t neighbourSegments[10];   // 52   the segment leading to neighbours[i]
    std::int16_t area;                    // 72   AreaRecord index
    std::int16_t stationClass;            // 74   below 5 sells an admission ticket; 9 none
    std::int16_t bentoSobaKind;           // 76   station-bento and noodle seller
    std::int16_t kioskKind;               // 78   1..4 and 6; 9 none
    std::int16_t taxiKind;                // 80   1 any time, 2 05:00-24:00, 3 06:00-21:00
    std::int16_t bathKind;                // 82   2 = hot spring
    std::int16_t stampClass;              // 84   1 or 2: the station has a stamp
    std::int16_t reserved86;              // 86
    std::int16_t lodgingPrice;            // 88   yen, 0 none
    std::int16_t innCurfewMinute;         // 90   start of the night window; the inn's curfew
    std::int16_t nightEndMinute;          // 92   end of the night window
    std::int16_t standOpenMinute;         // 94   station shops open (420 when not special)
    std::int16_t standCloseMinute;        // 96   station shops close (1140 when not special)
    std::int16_t shopWalkMinutes;         // 98   extra minutes at the first shop use of a visit
    std::int16_t mapX;                    // 100
    std::int16_t mapY;                    // 102
    std::int16_t municipality;            // 104  MunicipalityRecord index
    std::uint8_t reserved106[4];          // 106
    std::int16_t directionStations[10];   // 110  walk and taxi destinations; first value below 1 ends
    std::int16_t directionFarStations[10];// 130  via place of each destination, below 1 none
    std::int16_t firstStop;               // 150  first StopRecord of the station
    std::int16_t lastStop;                // 152  last StopRecord of the station
    std::int16_t reserved154;             // 154
    std::int16_t junctionMark;            // 156  above 0: a junction of the branch watch
    std::int16_t junctionType;            // 158
    std::int16_t firstPartnerJunction;    // 160
    std::int16_t secondPartnerJunction;   // 162
    char signLine[36];                    // 164  second name, under the station sign
    std::int16_t excursionNumber;         // 200  excursion destination, 0 none
    std::int16_t windowExtraMinutes;      // 202  extra minutes at the first stamp or ticket purchase
};

// A section of a line between two places (44 bytes).
struct SegmentRecord {
    std::int16_t number;                  // 0    equals the index when valid
    std::int16_t reserved2;               // 2
    std::int16_t fromStation;             // 4
    std::int16_t toStation;               // 6
    std::int16_t line;                    // 8    LineRecord index; below 0 not in use
    std::int16_t reserved10;              // 10
    std::int32_t length;                  // 12   0.1 km
    std::int16_t walkKind;                // 16
    std::int16_t movieA;                  // 18   fallback movie number, direction A
    std::int16_t movieB;                  // 20   fallback movie number, direction B
    std::int16_t overlayKindA;            // 22
    std::int16_t overlayKindB;            // 24
    std::int16_t photoA;                  // 26   fallback photo number, direction A
    std::int16_t photoB;                  // 28   fallback photo number, direction B
    std::int16_t lineByTrainNumber;       // 30   further line number
    std::int16_t furtherLine;             // 32   further line number
    std::int16_t municipalities[2];       // 34   municipalities crossed, 0 ends
    std::uint8_t reserved38[6];           // 38
};

// One stop of one train (40 bytes = 20 words). Record 0 of the timetable is its
// header: trainClass holds the format version and farStation the number of
// records in use, record 0 included. Word numbers: 0 station, 1 arrivingKey,
// 2 trainNumber, 3 trainClass, 4 trainRecord, 6 nextStation, 7 farStation,
// 8-9 trainId, 10 arrivalMinute, 11 departureMinute, 12 segment, 13 furtherStation,
// 14 stopWord, 15 destination, 17 firstValidDate, 18 lastValidDate.
struct StopRecord {
    std::int16_t station;                 // 0
    std::int16_t arrivingKey;             // 2    key under which the train reaches this stop
    std::int16_t trainNumber;             // 4    departing key; the next stop has it as arrivingKey
    std::int16_t trainClass;              // 6
    std::int16_t trainRecord;             // 8    TrainRecord index
    std::int16_t reserved10;              // 10
    std::int16_t nextStation;             // 12   the train's direction
    std::int16_t farStation;              // 14   a farther station of the direction, 0 or less none
    std::int32_t trainId;                 // 16
    std::int16_t arrivalMinute;           // 20   negative: the train does not stop here
    std::int16_t departureMinute;         // 22   1440 and more after midnight; negative special
    std::int16_t segment;                 // 24   segment to the next station
    std::int16_t furtherStation;          // 26
    std::int16_t stopWord;                // 28
    std::int16_t destination;             // 30
    std::int16_t reserved32;              // 32
    std::int16_t firstValidDate;          // 34   -2 weekdays, -3 weekends and holidays, <1 always, else MMDD
    std::int16_t lastValidDate;           // 36   MMDD
    std::int16_t reserved38;              // 38
};

// A train (96 bytes).
struct TrainRecord {
    std::int16_t queryWord;               // 0    read by the timetable queries
    std::uint8_t reserved2[32];           // 2
    char name[30];                        // 34
    std::int16_t trainNumber;             // 64   0 none
    std::int16_t salesMenuClass;          // 66
    std::int16_t hasNonReservedSeats;     // 68
    std::int16_t hasReservedSeats;        // 70
    std::int16_t hasGreenCar;             // 72
    std::int16_t hasBSleepers[3];         // 74
    std::int16_t hasASleeper;             // 80
    std::int16_t hasDiningCar;            // 82   the sleeper word
    std::int16_t hasOnBoardSales;         // 84
    std::int16_t serviceStartMinute;      // 86
    std::int16_t serviceEndMinute;        // 88
    std::int16_t areaCode;                // 90   scene pictures
    std::uint8_t reserved92[4];           // 92
};

struct FareRow {                          // 12 bytes
    std::int32_t kmBound;                 // upper bound of the band, whole km
    std::int32_t fare;                    // yen
    std::int32_t days;                    // validity of a route ticket for the band
};

struct SurchargeRow {                     // 16 bytes
    std::int32_t kind;
    std::int32_t kmBound;
    std::int32_t charge1;
    std::int32_t charge2;
};

struct SpecialChargeRow {                 // 16 bytes
    std::int16_t stA;
    std::int16_t stB;
    std::int32_t kind;
    std::int32_t column;                  // charge column replaced (1 or 2)
    std::int32_t charge;                  // yen
};

struct SectionFareRow {                   // 28 bytes
    std::int16_t station;
    std::int16_t line;                    // fare table the row belongs to
    std::int32_t fares[6];
};

struct BandFareRow {                      // 12 bytes
    std::int32_t dayBound;                // metres at the day tariff
    std::int32_t nightBound;              // metres at the night tariff
    std::int32_t fare;                    // yen
};

struct LineRecord {                       // 38 bytes
    std::int16_t number;
    char name[36];
};

// A shop, service or item (76 bytes).
struct ShopRecord {
    std::int16_t facilityType;            // 0    7 = station-bento seller
    std::int16_t station;                 // 2    place of the shop
    char nameLine1[20];                   // 4
    char nameLine2[20];                   // 24   container or serving
    std::int32_t price;                   // 44   yen
    std::int16_t openHour;                // 48
    std::int16_t closeHour;               // 50
    std::int32_t fullnessValue;           // 52
    std::int16_t useMinutes;              // 56   busy minutes of a purchase or use
    std::int16_t iconNumber;              // 58   below 200 counts in the ending's collection
    std::int16_t serviceStartOffset;      // 60
    std::int16_t serviceEndOffset;        // 62
    std::int16_t itemKind;                // 64   1..10 services, 21..23 carried items
    std::uint8_t reserved66[10];          // 66
};

struct RouteChallenge {                   // 124 bytes
    std::int16_t number;                  // 0    0 = empty record
    std::int16_t startStation;            // 2
    std::int16_t endStation;              // 4
    std::int16_t offerWord;               // 6    negative: not offered
    char name[36];                        // 8
    std::int16_t segments[40];            // 44   ends at the first value below 1
};

struct AreaRecord {                       // 56 bytes
    std::int16_t number;                  // 0
    char name[48];                        // 2
    std::int16_t climateRegion;           // 50   row of ClimateTable and DaylightTable
    std::uint8_t reserved52[4];           // 52
};

// Per climate region: temperature (0.1 degree) of month m 7..9, day d, hour h at
// values[(m - 7) * 800 + d * 25 + h]; weather code at values[(m - 4) * 800 + d * 25 + h].
struct ClimateTable {                     // 14400 bytes
    std::int16_t values[7200];
};

// Per climate region: sunrise of month m, day d at values[(m - 1) * 32 + d],
// sunset at values[(m + 2) * 32 + d].
struct DaylightTable {                    // 960 bytes
    std::int16_t values[480];
};

struct CircuitTicketDef {                 // 188 bytes
    std::int16_t ticketKind;              // 0    11..14
    std::int16_t validityDays;            // 2
    std::int32_t price;                   // 4    yen
    std::int16_t saleStation;             // 8    home station where this variant is sold
    char listName[16];                    // 10
    std::int16_t accessRoute[64];         // 26   home station to the free area, rest 0
    char name[34];                        // 154  text used by the dispatch and the screen
};

struct OperatingPeriod {                  // 76 bytes
    std::int16_t startMonth;              // 0
    std::int16_t startDay;                // 2
    std::int16_t endMonth;                // 4
    std::int16_t endDay;                  // 6
    std::int16_t dayParity;               // 8    -1 every day, else 0 or 1
    std::int16_t slots[32];               // 10   per flight of row 0's list; negative: not operating
    std::int16_t reserved74;              // 74
};

struct MunicipalityRecord {               // 124 bytes
    std::int16_t number;                  // 0    equals the index for 1..212
    std::uint8_t reserved2[26];           // 2
    char name[48];                        // 28
    char namePrefix[48];                  // 76   may be empty
};

#define TK_PIN_SIZE(type, bytes) static_assert(sizeof(type) == (bytes), #type " size")
TK_PIN_SIZE(StationRecord, 204);
TK_PIN_SIZE(SegmentRecord, 44);
TK_PIN_SIZE(StopRecord, 40);
TK_PIN_SIZE(TrainRecord, 96);
TK_PIN_SIZE(FareRow, 12);
TK_PIN_SIZE(SurchargeRow, 16);
TK_PIN_SIZE(SpecialChargeRow, 16);
TK_PIN_SIZE(SectionFareRow, 28);
TK_PIN_SIZE(BandFareRow, 12);
TK_PIN_SIZE(LineRecord, 38);
TK_PIN_SIZE(ShopRecord, 76);
TK_PIN_SIZE(RouteChallenge, 124);
TK_PIN_SIZE(AreaRecord, 56);
TK_PIN_SIZE(ClimateTable, 14400);
TK_PIN_SIZE(DaylightTable, 960);
TK_PIN_SIZE(CircuitTicketDef, 188);
TK_PIN_SIZE(OperatingPeriod, 76);
TK_PIN_SIZE(MunicipalityRecord, 124);
#undef TK_PIN_SIZE

static_assert(offsetof(StationRecord, name) == 2);
static_assert(offsetof(StationRecord, neighbours) == 32);
static_assert(offsetof(StationRecord, neighbourSegments) == 52);
static_assert(offsetof(StationRecord, area) == 72);
static_assert(offsetof(StationRecord, stampClass) == 84);
static_assert(offsetof(StationRecord, lodgingPrice) == 88);
static_assert(offsetof(StationRecord, shopWalkMinutes) == 98);
static_assert(offsetof(StationRecord, municipality) == 104);
static_assert(offsetof(StationRecord, directionStations) == 110);
static_assert(offsetof(StationRecord, directionFarStations) == 130);
static_assert(offsetof(StationRecord, firstStop) == 150);
static_assert(offsetof(StationRecord, lastStop) == 152);
static_assert(offsetof(StationRecord, junctionMark) == 156);
static_assert(offsetof(StationRecord, secondPartnerJunction) == 162);
static_assert(offsetof(StationRecord, signLine) == 164);
static_assert(offsetof(StationRecord, excursionNumber) == 200);
static_assert(offsetof(StationRecord, windowExtraMinutes) == 202);
static_assert(offsetof(SegmentRecord, fromStation) == 4);
static_assert(offsetof(SegmentRecord, line) == 8);
static_assert(offsetof(SegmentRecord, length) == 12);
static_assert(offsetof(SegmentRecord, walkKind) == 16);
static_assert(offsetof(SegmentRecord, photoB) == 28);
static_assert(offsetof(SegmentRecord, lineByTrainNumber) == 30);
static_assert(offsetof(SegmentRecord, municipalities) == 34);
static_assert(offsetof(SegmentRecord, reserved38) == 38);
static_assert(offsetof(StopRecord, trainClass) == 6);
static_assert(offsetof(StopRecord, trainRecord) == 8);
static_assert(offsetof(StopRecord, farStation) == 14);
static_assert(offsetof(StopRecord, trainId) == 16);
static_assert(offsetof(StopRecord, arrivalMinute) == 20);
static_assert(offsetof(StopRecord, segment) == 24);
static_assert(offsetof(StopRecord, destination) == 30);
static_assert(offsetof(StopRecord, firstValidDate) == 34);
static_assert(offsetof(StopRecord, lastValidDate) == 36);
static_assert(offsetof(TrainRecord, name) == 34);
static_assert(offsetof(TrainRecord, trainNumber) == 64);
static_assert(offsetof(TrainRecord, salesMenuClass) == 66);
static_assert(offsetof(TrainRecord, hasGreenCar) == 72);
static_assert(offsetof(TrainRecord, hasBSleepers) == 74);
static_assert(offsetof(TrainRecord, hasASleeper) == 80);
static_assert(offsetof(TrainRecord, hasDiningCar) == 82);
static_assert(offsetof(TrainRecord, serviceEndMinute) == 88);
static_assert(offsetof(TrainRecord, areaCode) == 90);
static_assert(offsetof(SpecialChargeRow, kind) == 4);
static_assert(offsetof(SectionFareRow, fares) == 4);
static_assert(offsetof(LineRecord, name) == 2);
static_assert(offsetof(ShopRecord, nameLine2) == 24);
static_assert(offsetof(ShopRecord, price) == 44);
static_assert(offsetof(ShopRecord, fullnessValue) == 52);
static_assert(offsetof(ShopRecord, iconNumber) == 58);
static_assert(offsetof(ShopRecord, itemKind) == 64);
static_assert(offsetof(RouteChallenge, name) == 8);
static_assert(offsetof(RouteChallenge, segments) == 44);
static_assert(offsetof(AreaRecord, climateRegion) == 50);
static_assert(offsetof(CircuitTicketDef, saleStation) == 8);
static_assert(offsetof(CircuitTicketDef, listName) == 10);
static_assert(offsetof(CircuitTicketDef, accessRoute) == 26);
static_assert(offsetof(CircuitTicketDef, name) == 154);
static_assert(offsetof(OperatingPeriod, slots) == 10);
static_assert(offsetof(OperatingPeriod, reserved74) == 74);
static_assert(offsetof(MunicipalityRecord, name) == 28);
static_assert(offsetof(MunicipalityRecord, namePrefix) == 76);
static_assert(offsetof(StationRecord, stationClass) == 74);
static_assert(offsetof(StationRecord, bentoSobaKind) == 76);
static_assert(offsetof(StationRecord, kioskKind) == 78);
static_assert(offsetof(StationRecord, taxiKind) == 80);
static_assert(offsetof(StationRecord, bathKind) == 82);
static_assert(offsetof(StationRecord, reserved86) == 86);
static_assert(offsetof(StationRecord, innCurfewMinute) == 90);
static_assert(offsetof(StationRecord, nightEndMinute) == 92);
static_assert(offsetof(StationRecord, standOpenMinute) == 94);
static_assert(offsetof(StationRecord, standCloseMinute) == 96);
static_assert(offsetof(StationRecord, mapX) == 100);
static_assert(offsetof(StationRecord, mapY) == 102);
static_assert(offsetof(StationRecord, reserved106) == 106);
static_assert(offsetof(StationRecord, reserved154) == 154);
static_assert(offsetof(StationRecord, junctionType) == 158);
static_assert(offsetof(StationRecord, firstPartnerJunction) == 160);
static_assert(offsetof(SegmentRecord, reserved2) == 2);
static_assert(offsetof(SegmentRecord, toStation) == 6);
static_assert(offsetof(SegmentRecord, reserved10) == 10);
static_assert(offsetof(SegmentRecord, movieA) == 18);
static_assert(offsetof(SegmentRecord, movieB) == 20);
static_assert(offsetof(SegmentRecord, overlayKindA) == 22);
static_assert(offsetof(SegmentRecord, overlayKindB) == 24);
static_assert(offsetof(SegmentRecord, photoA) == 26);
static_assert(offsetof(SegmentRecord, furtherLine) == 32);
static_assert(offsetof(StopRecord, arrivingKey) == 2);
static_assert(offsetof(StopRecord, trainNumber) == 4);
static_assert(offsetof(StopRecord, reserved10) == 10);
static_assert(offsetof(StopRecord, nextStation) == 12);
static_assert(offsetof(StopRecord, departureMinute) == 22);
static_assert(offsetof(StopRecord, furtherStation) == 26);
static_assert(offsetof(StopRecord, stopWord) == 28);
static_assert(offsetof(StopRecord, reserved32) == 32);
static_assert(offsetof(StopRecord, reserved38) == 38);
static_assert(offsetof(TrainRecord, reserved2) == 2);
static_assert(offsetof(TrainRecord, hasNonReservedSeats) == 68);
static_assert(offsetof(TrainRecord, hasReservedSeats) == 70);
static_assert(offsetof(TrainRecord, hasOnBoardSales) == 84);
static_assert(offsetof(TrainRecord, serviceStartMinute) == 86);
static_assert(offsetof(TrainRecord, reserved92) == 92);
static_assert(offsetof(FareRow, fare) == 4);
static_assert(offsetof(FareRow, days) == 8);
static_assert(offsetof(SurchargeRow, kmBound) == 4);
static_assert(offsetof(SurchargeRow, charge1) == 8);
static_assert(offsetof(SurchargeRow, charge2) == 12);
static_assert(offsetof(SpecialChargeRow, stB) == 2);
static_assert(offsetof(SpecialChargeRow, column) == 8);
static_assert(offsetof(SpecialChargeRow, charge) == 12);
static_assert(offsetof(SectionFareRow, line) == 2);
static_assert(offsetof(BandFareRow, nightBound) == 4);
static_assert(offsetof(BandFareRow, fare) == 8);
static_assert(offsetof(ShopRecord, station) == 2);
static_assert(offsetof(ShopRecord, nameLine1) == 4);
static_assert(offsetof(ShopRecord, openHour) == 48);
static_assert(offsetof(ShopRecord, closeHour) == 50);
static_assert(offsetof(ShopRecord, useMinutes) == 56);
static_assert(offsetof(ShopRecord, serviceStartOffset) == 60);
static_assert(offsetof(ShopRecord, serviceEndOffset) == 62);
static_assert(offsetof(ShopRecord, reserved66) == 66);
static_assert(offsetof(RouteChallenge, startStation) == 2);
static_assert(offsetof(RouteChallenge, endStation) == 4);
static_assert(offsetof(RouteChallenge, offerWord) == 6);
static_assert(offsetof(AreaRecord, name) == 2);
static_assert(offsetof(AreaRecord, reserved52) == 52);
static_assert(offsetof(CircuitTicketDef, validityDays) == 2);
static_assert(offsetof(CircuitTicketDef, price) == 4);
static_assert(offsetof(OperatingPeriod, startDay) == 2);
static_assert(offsetof(OperatingPeriod, endMonth) == 4);
static_assert(offsetof(OperatingPeriod, endDay) == 6);
static_assert(offsetof(OperatingPeriod, dayParity) == 8);
static_assert(offsetof(MunicipalityRecord, reserved2) == 2);

// Capacities (records).
constexpr int kStationCapacity = 1200;
constexpr int kSegmentCapacity = 700;
constexpr int kStopCapacity = 23000;
constexpr int kTrainCapacity = 1000;
constexpr int kFareRowCapacity = 140;
constexpr int kSurchargeRowCapacity = 50;
constexpr int kSpecialChargeRowCapacity = 120;
constexpr int kSectionFareRowCapacity = 500;
constexpr int kBandFareRowCapacity = 500;
constexpr int kLineCapacity = 155;
constexpr int kShopCapacity = 250;
constexpr int kRouteChallengeCapacity = 120;
constexpr int kAreaCapacity = 24;
constexpr int kClimateCapacity = 24;
constexpr int kDaylightCapacity = 24;
constexpr int kCircuitTicketCapacity = 24;
constexpr int kOperatingPeriodCapacity = 32;
constexpr int kMunicipalityCapacity = 220;
constexpr int kMunicipalityMapWidth = 1000;   // x
constexpr int kMunicipalityMapHeight = 930;   // y

// The table buffers (null when an allocation failed or after FreeMasterTables).
extern StationRecord* stationTable;
extern SegmentRecord* segmentTable;
extern StopRecord* timetable;
extern StopRecord* timetableExtension;
extern TrainRecord* trainTable;
extern FareRow* fareTable;
extern SurchargeRow* surchargeTable;
extern SpecialChargeRow* specialChargeTable;
extern SectionFareRow* sectionFareTable;
extern BandFareRow* bandFareTable;
extern LineRecord* lineTable;
extern ShopRecord* shopTable;
extern RouteChallenge* routeChallengeTable;
extern AreaRecord* areaTable;
extern ClimateTable* climateTable;
extern DaylightTable* daylightTable;
extern CircuitTicketDef* circuitTicketTable;
extern OperatingPeriod* operatingPeriodTable;
extern MunicipalityRecord* municipalityTable;

// The municipality number of each pixel of the region map, at [x * 930 + y]
// (0 = none). A static array, never freed.
extern std::uint8_t municipalityMap[kMunicipalityMapWidth * kMunicipalityMapHeight];

// Each allocates its zero-filled buffer of capacity x record size and keeps the
// pointer (null on failure; nothing is reported here). A buffer already held is
// released first. All of them run once before main().
void AllocStationTable();
void AllocSegmentTable();
void AllocTimetable();
void AllocTimetableExtensionBuffer();
void AllocTrainTable();
void AllocFareTable();
void AllocSurchargeTable();
void AllocSpecialChargeTable();
void AllocSectionFareTable();
void AllocBandFareTable();
void AllocLineTable();
void AllocShopTable();
void AllocRouteChallengeTable();
void AllocAreaTable();
void AllocClimateTable();
void AllocDaylightTable();
void AllocCircuitTicketTable();
void AllocOperatingPeriodTable();
void AllocMunicipalityTable();

// Runs every allocation above, in the order of the tables.
void AllocMasterTables();
// Frees every table buffer and leaves its pointer null (the map stays).
void FreeMasterTables();

// The message suffix ("-01", "-02", "-03A", ... "-19") of the first table, in
// table order, whose buffer is missing; nullptr when all are held.
const char* MissingMasterTable();

// Validity: the index is in 1..capacity-1, the table is held and the record's
// number equals the index.
bool IsValidStation(int index);
bool IsValidSegment(int index);
bool IsValidMunicipality(int index);
