/*
 * Builds minimal worlds for rule tests. ResetRulesWorld allocates the master tables and the
 * initial-state copy when they are absent, resets gD, and clears the tables and the rules'
 * process-wide words. The Put and Add helpers then write single records. Each Add helper takes its
 * row from a count in gD and raises it, so rows follow the order of the calls, starting where
 * ResetRulesWorld left each count. SetMoney keeps gD and the money guard copy in step, and the log
 * helpers read the program log named from productCodeCopy.
 */
#include "common/rules_fixture.h"

#include <cstdio>
#include <cstring>

#include "data/identity.h"
#include "data/log.h"
#include "rules/calendar.h"
#include "rules/fares.h"
#include "rules/tickets.h"

namespace {

template <typename T>
void Clear(T* table, int capacity) {
    // A null table is left alone; the byte count is sizeof(T) times the row capacity.
    if (table != nullptr) std::memset(static_cast<void*>(table), 0, sizeof(T) * capacity);
}

void CopyText(char* dst, std::size_t size, const char* src) { std::snprintf(dst, size, "%s", src); }

} // namespace

void ResetRulesWorld() {
    // Each is allocated only while its pointer is still null; later resets reuse the same storage.
    if (stationTable == nullptr) AllocMasterTables();
    if (InitialStateCopy == nullptr) AllocInitialStateCopy();
    // gD as before main: InitGameState sets the fields that have defaults and leaves
    // the others as they are, so a word a test before set must not come along.
    std::memset(static_cast<void*>(&gD), 0, sizeof gD);
    InitGameState(&gD);
    // This step comes after InitGameState so that any defaults it put in those bytes do not
    // survive; the counts set just below then decide which rows are in use.
    std::memset(static_cast<void*>(&gD), 0, 532); // the data head: no rows in use
    GoalType = AllMunicipalities;
    Clear(stationTable, kStationCapacity);
    Clear(segmentTable, kSegmentCapacity);
    Clear(trainTable, kTrainCapacity);
    Clear(fareTable, kFareRowCapacity);
    Clear(surchargeTable, kSurchargeRowCapacity);
    Clear(specialChargeTable, kSpecialChargeRowCapacity);
    Clear(sectionFareTable, kSectionFareRowCapacity);
    Clear(bandFareTable, kBandFareRowCapacity);
    Clear(lineTable, kLineCapacity);
    Clear(shopTable, kShopCapacity);
    Clear(areaTable, kAreaCapacity);
    Clear(daylightTable, kDaylightCapacity);
    Clear(operatingPeriodTable, kOperatingPeriodCapacity);
    // Shops and operating periods count from 1, so their appenders write row 1 first and row 0
    // stays unused.
    gD.shopCount = 1;
    gD.operatingPeriodCount = 1;
    // SetMoney also writes the guard copy, so the money words in gD and the guard agree from the
    // start.
    SetMoney(0);
    todayPeriod = 0;
    tomorrowPeriod = 0;
    taxiMeter = {};
    fareDiscountLabel[0] = '\0';
    std::memset(slotDistanceShown, 0, sizeof slotDistanceShown);
    chargeDistanceShown = 0;
}

void SetGameDate(int month, int day, int weekday, int minuteOfDay) {
    gD.month = static_cast<s16>(month);
    gD.dayOfMonth = static_cast<s16>(day);
    gD.weekday = static_cast<s16>(weekday);
    gD.minuteOfDay = static_cast<s16>(minuteOfDay);
    gD.moveStartMinute = 0;
    gD.arrivalMinute = 0;
}

StationRecord& PutStation(int place, const char* name, int area, int stationClass) {
    StationRecord& s = stationTable[place];
    s.number = static_cast<std::int16_t>(place);
    CopyText(s.name, sizeof s.name, name);
    s.area = static_cast<std::int16_t>(area);
    s.stationClass = static_cast<std::int16_t>(stationClass);
    return s;
}

SegmentRecord& PutSegment(int segment, int fromStation, int toStation, int line, int length) {
    SegmentRecord& s = segmentTable[segment];
    s.number = static_cast<std::int16_t>(segment);
    s.fromStation = static_cast<std::int16_t>(fromStation);
    s.toStation = static_cast<std::int16_t>(toStation);
    s.line = static_cast<std::int16_t>(line);
    s.length = length;
    return s;
}

LineRecord& PutLine(int line, const char* name) {
    LineRecord& l = lineTable[line];
    l.number = static_cast<std::int16_t>(line);
    CopyText(l.name, sizeof l.name, name);
    return l;
}

TrainRecord& PutTrain(int index, int trainNumber, int areaCode) {
    TrainRecord& t = trainTable[index];
    t.trainNumber = static_cast<std::int16_t>(trainNumber);
    t.areaCode = static_cast<std::int16_t>(areaCode);
    return t;
}

AreaRecord& PutArea(int area, int climateRegion) {
    AreaRecord& a = areaTable[area];
    a.number = static_cast<std::int16_t>(area);
    a.climateRegion = static_cast<std::int16_t>(climateRegion);
    return a;
}

void PutDaylight(int region, int month, int day, int sunrise, int sunset) {
    // Each region row has 32 slots per month. Sunrise for month m sits at (m - 1) * 32 + day and
    // sunset 96 slots later at (m + 2) * 32 + day; for example, July 23 uses 215 and 311.
    daylightTable[region].values[(month - 1) * 32 + day] = static_cast<std::int16_t>(sunrise);
    daylightTable[region].values[(month + 2) * 32 + day] = static_cast<std::int16_t>(sunset);
}

int AddFareRow(int kmBound, int fare, int days) {
    // The row is the current count; SetFareRow then raises the count to row + 1.
    const int row = gD.fareRowCount;
    SetFareRow(row, kmBound, fare, days);
    return row;
}

void SetFareRow(int row, int kmBound, int fare, int days) {
    fareTable[row] = {kmBound, fare, days};
    // The count only grows. Writing row 120 when 7 rows are in use sets it to 121, while rewriting
    // a lower row leaves it as it is.
    if (gD.fareRowCount < row + 1) gD.fareRowCount = row + 1;
}

int AddSurchargeRow(int kind, int kmBound, int charge1, int charge2) {
    // With post-increment, the row is the old count and the count grows by one.
    const int row = gD.surchargeRowCount++;
    surchargeTable[row] = {kind, kmBound, charge1, charge2};
    return row;
}

int AddSpecialChargeRow(int stationA, int stationB, int kind, int column, int charge) {
    const int row = gD.specialChargeRowCount++;
    specialChargeTable[row] = {static_cast<std::int16_t>(stationA),
                               static_cast<std::int16_t>(stationB), kind, column, charge};
    return row;
}

int AddSectionFareRow(int station, int line, std::initializer_list<int> fares) {
    const int row = gD.sectionFareRowCount++;
    SectionFareRow& r = sectionFareTable[row];
    // The row is cleared so that fares past those given stay 0; only the first six fares are kept
    // and any extra are dropped.
    r = {};
    r.station = static_cast<std::int16_t>(station);
    r.line = static_cast<std::int16_t>(line);
    int k = 0;
    for (int f : fares) {
        if (k < 6) r.fares[k++] = f;
    }
    return row;
}

int AddBandFareRow(int dayBound, int nightBound, int fare) {
    const int row = gD.bandFareRowCount++;
    bandFareTable[row] = {dayBound, nightBound, fare};
    return row;
}

int AddShop(int facilityType, int station, int openHour, int closeHour) {
    const int row = gD.shopCount++;
    ShopRecord& s = shopTable[row];
    s = {};
    s.facilityType = static_cast<std::int16_t>(facilityType);
    s.station = static_cast<std::int16_t>(station);
    s.openHour = static_cast<std::int16_t>(openHour);
    s.closeHour = static_cast<std::int16_t>(closeHour);
    return row;
}

int AddOperatingPeriod(int startMonth, int startDay, int endMonth, int endDay, int dayParity) {
    const int row = gD.operatingPeriodCount++;
    OperatingPeriod& p = operatingPeriodTable[row];
    p = {};
    p.startMonth = static_cast<std::int16_t>(startMonth);
    p.startDay = static_cast<std::int16_t>(startDay);
    p.endMonth = static_cast<std::int16_t>(endMonth);
    p.endDay = static_cast<std::int16_t>(endDay);
    p.dayParity = static_cast<std::int16_t>(dayParity);
    return row;
}

void SetMoney(int money) {
    gD.money = money;
    gD.expenseTotal = 0;
    gD.incomeTotal = 0;
    gD.moneyLeft = money;
    // The guard copy is written only when MoneyGuardCopy returns a non-null pointer.
    if (MoneyWords* guard = MoneyGuardCopy()) *guard = {money, 0, 0};
}

void ClearProgramLog() { ResetLogFiles(); }

std::string LastProgramLogLine() {
    char name[64];
    std::snprintf(name, sizeof name, "%sX.log", productCodeCopy);
    std::FILE* f = std::fopen(name, "rb");
    if (f == nullptr) return "";
    std::string all;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
    std::fclose(f);
    while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
    const std::size_t start = all.rfind('\n');
    return start == std::string::npos ? all : all.substr(start + 1);
}
