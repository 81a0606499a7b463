// Sunrise, sunset and shop hours at the traveller's place.
#pragma once

int ComputeSunOffset();
int CheckDaylightNow();
int CheckDaylightAt(int minute);
int IsSunChangeSoon();
int CheckBentoSellerOpen(int station);
