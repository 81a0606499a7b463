// Price of tonight's stay at the current station's inn.
#pragma once

// Yen, or -1 when the current station has no inn; sets fareDiscountLabel.
int ComputeInnPrice();
