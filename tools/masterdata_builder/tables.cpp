// Column descriptions of the builder's table sources: every column is named after
// the record field it fills.
#include "tables.h"

#include <cstddef>

// Builds one column description: the column is named by stringizing the field, so the column name
// is always the field name, and the byte offset comes from offsetof, so the record types must be
// standard-layout.
#define TK_S16(T, f) {#f, static_cast<int>(offsetof(T, f)), kFieldS16, 1}
// Same for an array of n numbers; n is written by hand and must not exceed the array's length in
// the record, or the column would write past the field.
#define TK_S16N(T, f, n) {#f, static_cast<int>(offsetof(T, f)), kFieldS16, n}
// A 32-bit number, for values that can exceed the 16-bit range, such as prices and lengths.
#define TK_S32(T, f) {#f, static_cast<int>(offsetof(T, f)), kFieldS32, 1}
#define TK_S32N(T, f, n) {#f, static_cast<int>(offsetof(T, f)), kFieldS32, n}
// A text's count is its byte width taken from the field itself (sizeof(T::f)), so a text column
// always follows the width the record declares.
#define TK_TEXT(T, f) {#f, static_cast<int>(offsetof(T, f)), kFieldText, static_cast<int>(sizeof(T::f))}

namespace {

// The array columns (neighbours, directionStations and the like) hold 10 elements each, as the
// counts say.
const FieldDef kStationFields[] = {
    TK_S16(StationRecord, number), TK_TEXT(StationRecord, name),
    TK_S16N(StationRecord, neighbours, 10), TK_S16N(StationRecord, neighbourSegments, 10),
    TK_S16(StationRecord, area), TK_S16(StationRecord, stationClass),
    TK_S16(StationRecord, bentoSobaKind), TK_S16(StationRecord, kioskKind),
    TK_S16(StationRecord, taxiKind), TK_S16(StationRecord, bathKind),
    TK_S16(StationRecord, stampClass), TK_S16(StationRecord, lodgingPrice),
    TK_S16(StationRecord, innCurfewMinute), TK_S16(StationRecord, nightEndMinute),
    TK_S16(StationRecord, standOpenMinute), TK_S16(StationRecord, standCloseMinute),
    TK_S16(StationRecord, shopWalkMinutes), TK_S16(StationRecord, mapX), TK_S16(StationRecord, mapY),
    TK_S16(StationRecord, municipality), TK_S16N(StationRecord, directionStations, 10),
    TK_S16N(StationRecord, directionFarStations, 10), TK_S16(StationRecord, junctionMark),
    TK_S16(StationRecord, junctionType), TK_S16(StationRecord, firstPartnerJunction),
    TK_S16(StationRecord, secondPartnerJunction), TK_TEXT(StationRecord, signLine),
    TK_S16(StationRecord, excursionNumber), TK_S16(StationRecord, windowExtraMinutes),
};

// The length is 32-bit; the charge checks sum these lengths along a train's stops and print the
// total as tenths of a kilometre (for example, 1234 reads as 123.4 km).
const FieldDef kSegmentFields[] = {
    TK_S16(SegmentRecord, number), TK_S16(SegmentRecord, fromStation), TK_S16(SegmentRecord, toStation),
    TK_S16(SegmentRecord, line), TK_S32(SegmentRecord, length), TK_S16(SegmentRecord, walkKind),
    TK_S16(SegmentRecord, movieA), TK_S16(SegmentRecord, movieB), TK_S16(SegmentRecord, overlayKindA),
    TK_S16(SegmentRecord, overlayKindB), TK_S16(SegmentRecord, photoA), TK_S16(SegmentRecord, photoB),
    TK_S16(SegmentRecord, lineByTrainNumber), TK_S16(SegmentRecord, furtherLine),
    TK_S16N(SegmentRecord, municipalities, 2),
};

const FieldDef kLineFields[] = {TK_S16(LineRecord, number), TK_TEXT(LineRecord, name)};

// The three hasBSleepers elements are read separately; the seat checks count a train as having B
// sleepers when any one of them is 1 or more.
const FieldDef kTrainFields[] = {
    TK_S16(TrainRecord, queryWord), TK_TEXT(TrainRecord, name), TK_S16(TrainRecord, trainNumber),
    TK_S16(TrainRecord, salesMenuClass), TK_S16(TrainRecord, hasNonReservedSeats),
    TK_S16(TrainRecord, hasReservedSeats), TK_S16(TrainRecord, hasGreenCar),
    TK_S16N(TrainRecord, hasBSleepers, 3), TK_S16(TrainRecord, hasASleeper),
    TK_S16(TrainRecord, hasDiningCar), TK_S16(TrainRecord, hasOnBoardSales),
    TK_S16(TrainRecord, serviceStartMinute), TK_S16(TrainRecord, serviceEndMinute),
    TK_S16(TrainRecord, areaCode),
};

// Price and fullnessValue are 32-bit; the remaining numbers are 16-bit.
const FieldDef kShopFields[] = {
    TK_S16(ShopRecord, facilityType), TK_S16(ShopRecord, station), TK_TEXT(ShopRecord, nameLine1),
    TK_TEXT(ShopRecord, nameLine2), TK_S32(ShopRecord, price), TK_S16(ShopRecord, openHour),
    TK_S16(ShopRecord, closeHour), TK_S32(ShopRecord, fullnessValue), TK_S16(ShopRecord, useMinutes),
    TK_S16(ShopRecord, iconNumber), TK_S16(ShopRecord, serviceStartOffset),
    TK_S16(ShopRecord, serviceEndOffset), TK_S16(ShopRecord, itemKind),
};

// A challenge lists up to 40 segments.
const FieldDef kChallengeFields[] = {
    TK_S16(RouteChallenge, number), TK_S16(RouteChallenge, startStation),
    TK_S16(RouteChallenge, endStation), TK_S16(RouteChallenge, offerWord),
    TK_TEXT(RouteChallenge, name), TK_S16N(RouteChallenge, segments, 40),
};

const FieldDef kAreaFields[] = {
    TK_S16(AreaRecord, number), TK_TEXT(AreaRecord, name), TK_S16(AreaRecord, climateRegion),
};

// Fare rows carry no index column and fill the table in file order from row 0.
const FieldDef kFareFields[] = {
    TK_S32(FareRow, kmBound), TK_S32(FareRow, fare), TK_S32(FareRow, days),
};

// The charge checks take charge1 when a charge ticket's column is 1 and charge2 otherwise.
const FieldDef kSurchargeFields[] = {
    TK_S32(SurchargeRow, kind), TK_S32(SurchargeRow, kmBound), TK_S32(SurchargeRow, charge1),
    TK_S32(SurchargeRow, charge2),
};

// stA and stB are the station pair the special charge applies to; the charge checks match it by
// the boarding and alighting stations of a ride.
const FieldDef kSpecialChargeFields[] = {
    TK_S16(SpecialChargeRow, stA), TK_S16(SpecialChargeRow, stB), TK_S32(SpecialChargeRow, kind),
    TK_S32(SpecialChargeRow, column), TK_S32(SpecialChargeRow, charge),
};

// Six fares per row, one per element of the fares array.
const FieldDef kSectionFareFields[] = {
    TK_S16(SectionFareRow, station), TK_S16(SectionFareRow, line), TK_S32N(SectionFareRow, fares, 6),
};

const FieldDef kBandFareFields[] = {
    TK_S32(BandFareRow, dayBound), TK_S32(BandFareRow, nightBound), TK_S32(BandFareRow, fare),
};

// The access route takes up to 64 numbers, the longest array among these tables.
const FieldDef kCircuitFields[] = {
    TK_S16(CircuitTicketDef, ticketKind), TK_S16(CircuitTicketDef, validityDays),
    TK_S32(CircuitTicketDef, price), TK_S16(CircuitTicketDef, saleStation),
    TK_TEXT(CircuitTicketDef, listName), TK_S16N(CircuitTicketDef, accessRoute, 64),
    TK_TEXT(CircuitTicketDef, name),
};

// A period holds 32 slots.
const FieldDef kPeriodFields[] = {
    TK_S16(OperatingPeriod, startMonth), TK_S16(OperatingPeriod, startDay),
    TK_S16(OperatingPeriod, endMonth), TK_S16(OperatingPeriod, endDay),
    TK_S16(OperatingPeriod, dayParity), TK_S16N(OperatingPeriod, slots, 32),
};

// The journey screen reads the municipality name as a 16-byte text and a second text
// of 32 bytes behind it; the rules read the name as one 48-byte text. A name of at
// most 15 bytes satisfies both.
const FieldDef kMunicipalityFields[] = {
    TK_S16(MunicipalityRecord, number),
    {"name", 28, kFieldText, 16},
    {"secondText", 44, kFieldText, 32},
    TK_TEXT(MunicipalityRecord, namePrefix),
};

// Counts the entries of a field array at compile time, so each spec's fieldCount follows its array
// when columns are added or removed.
#define TK_N(a) static_cast<int>(sizeof(a) / sizeof(a[0]))

}  // namespace

// The entries are in TableId order, so kTableSpecs[kTableTrains] is the trains file; reordering
// either side would pair a file with the wrong record type. The file-order modes take no index
// column, hence nullptr. Trains and shops take their slot from an "index" column, which is not a
// record field. The numbered tables take it from "number", which is also stored in the record.
const TableSpec kTableSpecs[kTableCount] = {
    {"stations.tsv", "number", sizeof(StationRecord), kStationCapacity, kIndexByNumber, kStationFields, TK_N(kStationFields)},
    {"segments.tsv", "number", sizeof(SegmentRecord), kSegmentCapacity, kIndexByNumber, kSegmentFields, TK_N(kSegmentFields)},
    {"lines.tsv", "number", sizeof(LineRecord), kLineCapacity, kIndexByNumber, kLineFields, TK_N(kLineFields)},
    {"trains.tsv", "index", sizeof(TrainRecord), kTrainCapacity, kIndexByColumn, kTrainFields, TK_N(kTrainFields)},
    {"shops.tsv", "index", sizeof(ShopRecord), kShopCapacity, kIndexByColumn, kShopFields, TK_N(kShopFields)},
    {"route_challenges.tsv", "number", sizeof(RouteChallenge), kRouteChallengeCapacity, kIndexByNumber, kChallengeFields, TK_N(kChallengeFields)},
    {"areas.tsv", "number", sizeof(AreaRecord), kAreaCapacity, kIndexByNumber, kAreaFields, TK_N(kAreaFields)},
    {"fares.tsv", nullptr, sizeof(FareRow), kFareRowCapacity, kIndexRowsFrom0, kFareFields, TK_N(kFareFields)},
    {"surcharges.tsv", nullptr, sizeof(SurchargeRow), kSurchargeRowCapacity, kIndexRowsFrom0, kSurchargeFields, TK_N(kSurchargeFields)},
    {"special_charges.tsv", nullptr, sizeof(SpecialChargeRow), kSpecialChargeRowCapacity, kIndexRowsFrom0, kSpecialChargeFields, TK_N(kSpecialChargeFields)},
    {"section_fares.tsv", nullptr, sizeof(SectionFareRow), kSectionFareRowCapacity, kIndexRowsFrom0, kSectionFareFields, TK_N(kSectionFareFields)},
    {"band_fares.tsv", nullptr, sizeof(BandFareRow), kBandFareRowCapacity, kIndexRowsFrom0, kBandFareFields, TK_N(kBandFareFields)},
    {"circuit_tickets.tsv", nullptr, sizeof(CircuitTicketDef), kCircuitTicketCapacity, kIndexRowsFrom0, kCircuitFields, TK_N(kCircuitFields)},
    {"operating_periods.tsv", nullptr, sizeof(OperatingPeriod), kOperatingPeriodCapacity, kIndexRowsFrom0, kPeriodFields, TK_N(kPeriodFields)},
    {"municipalities.tsv", "number", sizeof(MunicipalityRecord), kMunicipalityCapacity, kIndexByNumber, kMunicipalityFields, TK_N(kMunicipalityFields)},
};
