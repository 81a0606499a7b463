// Sunrise, sunset and shop hours at the traveller's place.
#pragma once

#include "data/master_tables.h"

int ComputeSunOffset();
int CheckDaylightNow();
int CheckDaylightAt(int minute);
int IsSunChangeSoon();

// Whether a ShopRecord's shop is open at a minute of the day
// (openHour x 60 <= minute <= closeHour x 60).
bool ShopOpenAt(const ShopRecord& record, int minute);
// Whether the record is an item of a bento seller of the station, open at the minute.
bool BentoSellerOpenAt(const ShopRecord& record, int station, int minute);
// The station's bento sellers among the records 1 .. rows - 1 at a minute: 0 when one
// of them is open, 1 when it has one or more and none is open, -1 when it has none.
int BentoSellersAt(const ShopRecord* shops, int rows, int station, int minute);
// BentoSellersAt over the shop table at the current minute.
int CheckBentoSellerOpen(int station);
