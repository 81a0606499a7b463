// Fare and charge lookups over the fare tables of the master data. None of them
// pays anything: callers book the amounts with PostMoney.
#pragma once

#include "data/master_tables.h"

// Discount of the latest fare lookup or inn price: "", "1割引", "2割引" or "(3割引)".
extern char fareDiscountLabel[16];

// The running fare of the taxi ride in progress (not saved).
struct TaxiMeter {
    int meterDistance;     // 0.1 km, sum of the four distance fields
    int meterCarry;        // metres run into the current band when the tariff switched
    int tariffDistDone[2]; // 0.1 km of finished legs at the day [0] and night [1] tariff
    int meterFare;         // fare at the previous meter update, yen
    int startTariff;       // 0 the ride started by day, 1 at night
    int tariffDist[2];     // 0.1 km of the current leg at the day [0] and night [1] tariff
    int tariffNow;         // tariff at which distance is counted now
};
extern TaxiMeter taxiMeter;

int LookUpNationalFare(int distance);
int LookUpOtherFare(int distance);
int LookUpValidityDays(int distance);
int LookUpSurcharge(int distance, int kind, int column, int stationA, int stationB);
// The same lookup over the given rows (the master tables' rows for LookUpSurcharge,
// whose loop counter is word 3 of chargeLoopCounters: while it is 0 the pair of
// stations 57 and 29 keeps the band's charge). bandRow and specialRow, when given,
// receive the rows that set the charge (-1 none).
int SurchargeFromRows(const SurchargeRow* rows, int rowCount, const SpecialChargeRow* specials, int specialCount,
                      int loopCounter, int distance, int kind, int column, int stationA, int stationB, int* bandRow,
                      int* specialRow);
// Fare in yen, or -1 when the section-fare table has no fare for the ride.
int SearchSectionFare(int origin, int destination, int segment, int lineOverride);
int ComputeTaxiMeterFare();
int EstimateTaxiFare(int distance);
