/*
 * Prices the current station's inn from its record. Weekday and mid-August surcharges apply first,
 * then the price is cut down to whole tens of yen. Under kofukuTicketState 2, stations of class 3
 * or more then take 30% off.
 */
#include "rules/inn.h"

#include <cstdio>

#include "data/game_state.h"
#include "rules/fares.h"
#include "rules/money.h"
#include "rules/table_access.h"

int ComputeInnPrice() {
    fareDiscountLabel[0] = '\0';
    const StationRecord* s = StationAt(gD.currentStation);
    const int p = s != nullptr ? s->lodgingPrice : 0;
    if (p <= 0) return -1;
    int c = p;
    if (gD.weekday == 5 || gD.weekday == 6) c = c * 120 / 100; // Friday and Saturday
    if (gD.weekday == 0) c = c * 90 / 100;                     // Sunday
    if (gD.month == 8 && gD.dayOfMonth >= 12 && gD.dayOfMonth <= 15) c = c * 120 / 100;
    int price = c / 10 * 10;
    // s is non-null here, because p > 0 needs a record.
    if (gD.kofukuTicketState == 2 && s->stationClass >= 3) {
        price = RoundPercent(price, 70, 0);
        std::snprintf(fareDiscountLabel, sizeof fareDiscountLabel, "%s", "(3割引)");
    }
    return price;
}
