// Bounds-checked access of the journey rules to the master tables and the money
// guard. The tables come from the master data file and gD from save games: every
// number read from them is checked before it indexes a table.
#pragma once

#include <cstring>

#include "data/game_state.h"
#include "data/master_tables.h"

// A table text copied out NUL-terminated (table texts need not be terminated).
struct TableText {
    char s[48];
};

inline TableText CopyTableText(const char* field, std::size_t width) {
    TableText t;
    const std::size_t n = width < sizeof t.s - 1 ? width : sizeof t.s - 1;
    std::size_t len = 0;
    while (len < n && field[len] != '\0') ++len;
    std::memcpy(t.s, field, len);
    t.s[len] = '\0';
    return t;
}

inline int ClampRowCount(int count, int capacity, const void* table) {
    if (table == nullptr || count < 0) return 0;
    return count > capacity ? capacity : count;
}

inline int FareRowsInUse() { return ClampRowCount(gD.fareRowCount, kFareRowCapacity, fareTable); }
inline int SurchargeRowsInUse() {
    return ClampRowCount(gD.surchargeRowCount, kSurchargeRowCapacity, surchargeTable);
}
inline int SpecialChargeRowsInUse() {
    return ClampRowCount(gD.specialChargeRowCount, kSpecialChargeRowCapacity, specialChargeTable);
}
inline int SectionFareRowsInUse() {
    return ClampRowCount(gD.sectionFareRowCount, kSectionFareRowCapacity, sectionFareTable);
}
inline int BandFareRowsInUse() {
    return ClampRowCount(gD.bandFareRowCount, kBandFareRowCapacity, bandFareTable);
}
inline int ShopRowsInUse() { return ClampRowCount(gD.shopCount, kShopCapacity, shopTable); }
inline int OperatingPeriodRowsInUse() {
    return ClampRowCount(gD.operatingPeriodCount, kOperatingPeriodCapacity, operatingPeriodTable);
}

inline BandFareRow BandFareRowOrEmpty(int row) {
    BandFareRow empty = {};
    return bandFareTable != nullptr && row >= 0 && row < kBandFareRowCapacity ? bandFareTable[row]
                                                                              : empty;
}

inline const StationRecord* StationAt(int place) {
    if (stationTable == nullptr || place < 0 || place >= kStationCapacity) return nullptr;
    return &stationTable[place];
}

// The record of a place, or an empty record for a place outside the table.
inline const StationRecord& StationOrEmpty(int place) {
    static const StationRecord empty = {};
    const StationRecord* s = StationAt(place);
    return s != nullptr ? *s : empty;
}

inline SegmentRecord* SegmentAtForWrite(int segment) {
    if (segmentTable == nullptr || segment < 0 || segment >= kSegmentCapacity) return nullptr;
    return &segmentTable[segment];
}

inline const TrainRecord* TrainAt(int train) {
    if (trainTable == nullptr || train < 0 || train >= kTrainCapacity) return nullptr;
    return &trainTable[train];
}

// The LineRecord index of a segment, 0 for a segment outside the table.
inline int SegmentLine(int segment) {
    const SegmentRecord* s = SegmentAtForWrite(segment);
    return s != nullptr ? s->line : 0;
}

inline TableText StationName(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr ? CopyTableText(s->name, sizeof s->name) : CopyTableText("", 1);
}

inline TableText LineName(int line) {
    if (lineTable == nullptr || line < 0 || line >= kLineCapacity) return CopyTableText("", 1);
    return CopyTableText(lineTable[line].name, sizeof lineTable[line].name);
}

// The daylight region of an area, -1 when the area or its region lies outside the tables.
inline int DaylightRegionOfArea(int area) {
    if (areaTable == nullptr || area < 0 || area >= kAreaCapacity) return -1;
    const int region = areaTable[area].climateRegion;
    return region >= 0 && region < kDaylightCapacity ? region : -1;
}

// An entry of a region's daylight row; 0 for an entry outside the table.
inline short DaylightEntry(int region, int index) {
    if (daylightTable == nullptr || region < 0 || region >= kDaylightCapacity) return 0;
    if (index < 0 || index >= 480) return 0;
    return daylightTable[region].values[index];
}

// The money guard's copy of the ledger words.
struct LedgerWords {
    int money;
    int expenseTotal;
    int incomeTotal;
};

inline bool ReadGuardWords(LedgerWords* out) {
    const MoneyWords* copy = MoneyGuardCopy();
    if (copy == nullptr) {
        *out = {gD.money, gD.expenseTotal, gD.incomeTotal};
        return false;
    }
    *out = {copy->money, copy->expenseTotal, copy->incomeTotal};
    return true;
}

inline void WriteGuardWords(const LedgerWords& words) {
    MoneyWords* copy = MoneyGuardCopy();
    if (copy == nullptr) return;
    copy->money = words.money;
    copy->expenseTotal = words.expenseTotal;
    copy->incomeTotal = words.incomeTotal;
}
