/*
 * Keeps each master table as a global pointer to a buffer that calloc zero-fills to the fixed
 * record capacity set in the header, plus a static municipality map. A namespace-scope initializer
 * calls AllocMasterTables during static initialization, so each buffer is held, or null on
 * failure, before main runs. MissingMasterTable names the first null buffer by its suffix. The
 * IsValid checks guard indexed lookups. FreeMasterTables releases every buffer and nulls its
 * pointer.
 */
#include "data/master_tables.h"

#include <cstdlib>

StationRecord* stationTable;
SegmentRecord* segmentTable;
StopRecord* timetable;
StopRecord* timetableExtension;
TrainRecord* trainTable;
FareRow* fareTable;
SurchargeRow* surchargeTable;
SpecialChargeRow* specialChargeTable;
SectionFareRow* sectionFareTable;
BandFareRow* bandFareTable;
LineRecord* lineTable;
ShopRecord* shopTable;
RouteChallenge* routeChallengeTable;
AreaRecord* areaTable;
ClimateTable* climateTable;
DaylightTable* daylightTable;
CircuitTicketDef* circuitTicketTable;
OperatingPeriod* operatingPeriodTable;
MunicipalityRecord* municipalityTable;

// Static storage, so it starts zeroed and neither AllocMasterTables nor FreeMasterTables touches
// it.
std::uint8_t municipalityMap[kMunicipalityMapWidth * kMunicipalityMapHeight];

namespace {

template <typename Record>
void AllocTable(Record*& table, int capacity) {
    // On the first call the pointer is still null, because globals are zero-initialized before
    // dynamic initialization, and freeing null does nothing. On a later call this drops the old
    // buffer, so re-allocating yields a fresh, empty table.
    std::free(table);
    // calloc zero-fills, so every record reads number 0 until it is loaded. For example, stations
    // take 1200 × 204 = 244,800 bytes. A failed allocation leaves the pointer null.
    table = static_cast<Record*>(std::calloc(static_cast<std::size_t>(capacity), sizeof(Record)));
}

template <typename Record>
void FreeTable(Record*& table) {
    std::free(table);
    // Nulling the pointer makes a second free harmless, and later MissingMasterTable and IsValid
    // calls see the table as absent.
    table = nullptr;
}

}  // namespace

void AllocStationTable() { AllocTable(stationTable, kStationCapacity); }
void AllocSegmentTable() { AllocTable(segmentTable, kSegmentCapacity); }
void AllocTimetable() { AllocTable(timetable, kStopCapacity); }
void AllocTimetableExtensionBuffer() { AllocTable(timetableExtension, kStopCapacity); }
void AllocTrainTable() { AllocTable(trainTable, kTrainCapacity); }
void AllocFareTable() { AllocTable(fareTable, kFareRowCapacity); }
void AllocSurchargeTable() { AllocTable(surchargeTable, kSurchargeRowCapacity); }
void AllocSpecialChargeTable() { AllocTable(specialChargeTable, kSpecialChargeRowCapacity); }
void AllocSectionFareTable() { AllocTable(sectionFareTable, kSectionFareRowCapacity); }
void AllocBandFareTable() { AllocTable(bandFareTable, kBandFareRowCapacity); }
void AllocLineTable() { AllocTable(lineTable, kLineCapacity); }
void AllocShopTable() { AllocTable(shopTable, kShopCapacity); }
void AllocRouteChallengeTable() { AllocTable(routeChallengeTable, kRouteChallengeCapacity); }
void AllocAreaTable() { AllocTable(areaTable, kAreaCapacity); }
void AllocClimateTable() { AllocTable(climateTable, kClimateCapacity); }
void AllocDaylightTable() { AllocTable(daylightTable, kDaylightCapacity); }
void AllocCircuitTicketTable() { AllocTable(circuitTicketTable, kCircuitTicketCapacity); }
void AllocOperatingPeriodTable() { AllocTable(operatingPeriodTable, kOperatingPeriodCapacity); }
void AllocMunicipalityTable() { AllocTable(municipalityTable, kMunicipalityCapacity); }

// A failed allocation does not stop the rest, so several tables can be null at once.
void AllocMasterTables() {
    AllocStationTable();
    AllocSegmentTable();
    AllocTimetable();
    AllocTimetableExtensionBuffer();
    AllocTrainTable();
    AllocFareTable();
    AllocSurchargeTable();
    AllocSpecialChargeTable();
    AllocSectionFareTable();
    AllocBandFareTable();
    AllocLineTable();
    AllocShopTable();
    AllocRouteChallengeTable();
    AllocAreaTable();
    AllocClimateTable();
    AllocDaylightTable();
    AllocCircuitTicketTable();
    AllocOperatingPeriodTable();
    AllocMunicipalityTable();
}

void FreeMasterTables() {
    FreeTable(stationTable);
    FreeTable(segmentTable);
    FreeTable(timetable);
    FreeTable(timetableExtension);
    FreeTable(trainTable);
    FreeTable(fareTable);
    FreeTable(surchargeTable);
    FreeTable(specialChargeTable);
    FreeTable(sectionFareTable);
    FreeTable(bandFareTable);
    FreeTable(lineTable);
    FreeTable(shopTable);
    FreeTable(routeChallengeTable);
    FreeTable(areaTable);
    FreeTable(climateTable);
    FreeTable(daylightTable);
    FreeTable(circuitTicketTable);
    FreeTable(operatingPeriodTable);
    FreeTable(municipalityTable);
}

const char* MissingMasterTable() {
    struct Entry {
        const void* buffer;
        const char* suffix;
    };
    const Entry entries[] = {
        {stationTable, "-01"},         {segmentTable, "-02"},
        {timetable, "-03A"},           {timetableExtension, "-03B"},
        {trainTable, "-05"},           {fareTable, "-06"},
        {surchargeTable, "-07"},       {specialChargeTable, "-08"},
        {sectionFareTable, "-09"},     {bandFareTable, "-10"},
        {lineTable, "-11"},            {shopTable, "-12"},
        {routeChallengeTable, "-13"},  {areaTable, "-14"},
        {climateTable, "-15"},         {daylightTable, "-16"},
        {circuitTicketTable, "-17"},   {operatingPeriodTable, "-18"},
        {municipalityTable, "-19"},
    };
    // Entries are scanned in table order and the first null wins. For example, with fareTable and
    // lineTable both null the result is "-06".
    for (const Entry& e : entries) {
        if (e.buffer == nullptr) return e.suffix;
    }
    return nullptr;
}

// The && chain checks the pointer and range before indexing, so a null table or out-of-range index
// never dereferences. Index 0 always fails. A zero-filled, unloaded record at index 5 has number
// 0, not 5, so it counts as invalid.
bool IsValidStation(int index) {
    return stationTable != nullptr && index >= 1 && index < kStationCapacity &&
           stationTable[index].number == index;
}

bool IsValidSegment(int index) {
    return segmentTable != nullptr && index >= 1 && index < kSegmentCapacity &&
           segmentTable[index].number == index;
}

bool IsValidMunicipality(int index) {
    return municipalityTable != nullptr && index >= 1 && index < kMunicipalityCapacity &&
           municipalityTable[index].number == index;
}

namespace {
// The tables exist, zero-filled, before main() runs.
[[maybe_unused]] const bool tablesAllocated = (AllocMasterTables(), true);
}  // namespace
