// The taxi meter over the taxi-junction panel: counts the distance driven since
// the last frame at the tariff in force and shows the running fare.
#include <cstdint>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "kit/kit_draw.h"
#include "rules/fares.h"
#include "screen/screen_sections.h"

namespace {

constexpr int kMeterDigits = 5;
constexpr int kMeterMaxFare = 99999;
constexpr int kBlankDigit = 10;

}  // namespace

void DrawTaxiMeter() {
    const int tariff = taxiMeter.tariffNow != 0 ? 1 : 0;
    KitDrawPicture(1480, 418, PictureTable[tariff != 0 ? 66 : 67], 1);
    const std::int64_t d = static_cast<std::int64_t>(gD.moveDistance) - taxiMeter.tariffDist[0] -
                           taxiMeter.tariffDist[1];
    int fare = taxiMeter.meterFare;
    if (d >= 1) {
        taxiMeter.tariffDist[tariff] += static_cast<int>(d);
        fare = ComputeTaxiMeterFare();
    }
    // Five digits: a larger fare shows as 99999.
    if (fare < 0) fare = 0;
    if (fare > kMeterMaxFare) fare = kMeterMaxFare;
    int divisor = 10000;
    bool shown = false;
    for (int i = 0; i < kMeterDigits; ++i) {
        const int digit = (fare / divisor) % 10;
        shown = shown || digit != 0 || i == kMeterDigits - 1;
        KitDrawPicture(1624 + 38 * i, 486, DigitGlyphs[shown ? digit : kBlankDigit], 1);
        divisor /= 10;
    }
}
