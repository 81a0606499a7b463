// The block between the statistics column and the right-hand panels: trip day and
// date, weather and temperature of the hour, the large clock with its minute bar,
// the replay marker, the money with the sum still to settle, the frame's end test,
// and the volume and menu panels in the left margin.
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "data/settings_record.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "screen/map_screen_layout.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/status_text.h"

namespace {

// Every journey starts, and under the line goal must end, at this station.
using place_ranges::kStartStation;

constexpr int kMuteMarkSlot = 18;
constexpr int kFastForwardMarkSlot = 19;
constexpr int kMenuPanelSlot = 43;
constexpr int kVolumePanelSlot = 44;

constexpr const char* kWeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};
constexpr const char* kWeatherNames[5] = {"不明", "快晴", "はれ", "くもり", "あめ"};

// Climate values per region: a temperature block and a weather block, each of 3
// months x 32 days x 25 hour entries.
constexpr int kClimateBlock = 2400;

void Text(int x, int y, int font, std::uint32_t colour, const char* text) {
    KitDrawText(x, y, text, colour, FontHandles[font]);
}

void Text(const ScreenText& at, std::uint32_t colour, const char* text) { Text(at.x, at.y, at.font, colour, text); }

void DrawDate() {
    char text[64];
    std::snprintf(text, sizeof text, "（%d日目）", gD.tripDay);
    Text(map_screen::kTripDay, 0, text);
    const int w = gD.weekday;
    std::snprintf(text, sizeof text, "%2d月%2d日（%s）", gD.month, gD.dayOfMonth, w >= 0 && w < 7 ? kWeekdayNames[w] : "");
    Text(map_screen::kDate, 0, text);
}

// Weather code and temperature of the current hour at the current station; both 0
// when the date, the hour or the station's climate region lies outside the table.
void TakeWeather() {
    const StationRecord* station = StationAt(gD.currentStation);
    const int region = station != nullptr ? DaylightRegionOfArea(station->area) : -1;
    const int m = gD.month;
    const int d = gD.dayOfMonth;
    const int h = gD.minuteOfDay / 60;
    if (climateTable == nullptr || region < 0 || region >= kClimateCapacity || m < 7 || m > 9 || d < 0 || d > 31 ||
        h < 0 || h > 23) {
        gD.weatherNow = 0;
        gD.temperatureNow = 0;
        return;
    }
    const int at = (m - 7) * 800 + d * 25 + h;
    gD.temperatureNow = climateTable[region].values[at];
    gD.weatherNow = climateTable[region].values[kClimateBlock + at];
}

void DrawWeather() {
    const int code = gD.weatherNow;
    const char* name = code >= 0 && code <= 4 ? kWeatherNames[code] : "";
    if (code >= 1 && code <= 4) {
        KitDrawPicture(map_screen::kWeatherIcon.x, map_screen::kWeatherIcon.y, WeatherIcons[code], 1);
        if (Options.screenDebug > 0) Text(map_screen::kWeatherDebugName, 0, name);
    } else {
        Text(map_screen::kWeatherName, 0, name);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%3d.%d ℃", gD.temperatureNow / 10, gD.temperatureNow % 10);
    Text(map_screen::kTemperature, 0, text);
}

void DrawClock() {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", gD.minuteOfDay / 60, gD.minuteOfDay % 60);
    using namespace map_screen;
    Text(kClock, Rgb(0, 96, 64), text);
    if (gD.framesPerMinute < 1) gD.framesPerMinute = 1;
    // The bar and the line run along the middle of their boxes, from x to x + width - 1.
    const int left = kMinuteBar.x, length = kMinuteBar.width - 1, barY = kMinuteBar.y + kMinuteBar.height / 2;
    int end = left + gD.frameInMinute * length / gD.framesPerMinute;
    if (end > left + length) end = left + length;
    if (end != left) KitDrawLine(left, barY, end, barY, Rgb(240, 224, 128), kMinuteBarThickness);
    const ScreenBox& ff = kFastForwardLine;
    const int ffY = ff.y + ff.height / 2;
    if (FastForward != 0) KitDrawLine(ff.x, ffY, ff.x + ff.width - 1, ffY, Rgb(255, 125, 61), kFastForwardThickness);
    if (Options.ReplayMode != 0) Text(kReplayMarker, Rgb(104, 168, 232), "再現実行中");
}

void DrawMoney() {
    const bool cityA = gD.mapView == CityMapA;
    const int x = cityA ? 600 : map_screen::kMoneyX;
    const int y = cityA ? 890 : map_screen::kMoneyY;
    using map_screen::kMoneyLabel, map_screen::kMoney, map_screen::kUnsettled;
    Text(x + kMoneyLabel.x - map_screen::kMoneyX, y + kMoneyLabel.y - map_screen::kMoneyY, kMoneyLabel.font, 0, "所持金:");
    char text[64];
    std::snprintf(text, sizeof text, " %6d 円", gD.moneyLeft);
    Text(x + kMoney.x - map_screen::kMoneyX, y + kMoney.y - map_screen::kMoneyY, kMoney.font, 0, text);
    openRouteTicketCount = 0;
    std::uint32_t sum = static_cast<std::uint32_t>(gD.chargeFare);
    for (int slot = 1; slot <= 5; ++slot) {
        if (gD.pathLength[slot] < 2) continue;
        sum += static_cast<std::uint32_t>(gD.ticketFare[slot]);
        ++openRouteTicketCount;
    }
    gD.unsettledTotal = static_cast<s32>(sum);
    std::snprintf(text, sizeof text, "(未精算　%5d 円)", gD.unsettledTotal);
    Text(x + kUnsettled.x - map_screen::kMoneyX, y + kUnsettled.y - map_screen::kMoneyY, kUnsettled.font, 0, text);
    gD.moneyAfterSettlement = static_cast<s32>(static_cast<std::uint32_t>(gD.moneyLeft) - sum);
}

int TestEndCondition() {
    int end = 0;
    if (GoalType == AllLines && gD.nationalLinesDone >= 2 && gD.privateLinesDone >= 2 &&
        gD.currentStation == kStartStation && gD.situation <= FerryWaitingRoom) {
        end = 1;
    }
    if (gD.moneyLeft < 1 || gD.health < 1) end = 2;
    if (gD.month >= 10) end = 3;
    return end;
}

void DrawMarginPanels() {
    KitDrawPicture(map_screen::kVolumePanel.x, map_screen::kVolumePanel.y, PictureTable[kVolumePanelSlot], 1);
    char text[16];
    std::snprintf(text, sizeof text, "%d", gC.bgmVolume);
    Text(42, 912, JNRF32, 0, text);
    std::snprintf(text, sizeof text, "%d", gC.seVolume);
    Text(42, 974, JNRF32, 0, text);
    if (gC.muted == 1) KitDrawPicture(10, 859, PictureTable[kMuteMarkSlot], 1);
    KitDrawPicture(map_screen::kMenuPanel.x, map_screen::kMenuPanel.y, PictureTable[kMenuPanelSlot], 1);
    if (FastForward != 0) KitDrawPicture(10, 503, PictureTable[kFastForwardMarkSlot], 1);
}

}  // namespace

void DrawDateClockWeatherMoneyAndEndCondition() {
    DrawDate();
    TakeWeather();
    DrawWeather();
    DrawClock();
    DrawMoney();
    EndCondition = TestEndCondition();
    if (EndCondition != 0 || RunPhase >= 100) {
        gD.openDialog = NoDialog;
        return;
    }
    DrawMarginPanels();
}
