// What the journey screen draws at fixed places over the region map: the goal badges
// along the top, the statistics column with its values and count badges, the city
// transit lines below it, the date, weather, clock and money, the margin panels, the
// gauges, the photo frame and the goods column; and the place markers and segments
// of the map itself. The screen's sections draw from these; the master data builder
// keeps the map's land, places and network lines clear of kMapScreenBoxes, and the
// asset pack's map labels avoid them, so that moving a thing on the screen moves the
// checks with it.
#pragma once

#include "assets/asset_load.h"
#include "assets/font_sizes.h"
#include "data/master_tables.h"

// A picture or a filled box drawn at (x, y), of that size (a picture's, as the asset
// pack draws it).
struct ScreenBox {
    const char* what;
    int x, y, width, height;
};
// A text drawn at (x, y) in a font (FontIndex), the most bytes it prints.
struct ScreenText {
    const char* what;
    int x, y, font, bytes;
};

namespace map_screen {

// ---- Along the top edge ----
constexpr ScreenBox kPrivateLinesDone = {"the private-lines-done badge", 4, 1, kLinesDoneBadgeSize.width,
                                         kLinesDoneBadgeSize.height};
constexpr ScreenBox kNationalLinesDone = {"the national-lines-done badge", 99, 1, kLinesDoneBadgeSize.width,
                                          kLinesDoneBadgeSize.height};
// The count-down boxes (filled from x to x + width - 1, y to y + height - 1), their
// two label lines (from textX) and the length left (from valueX).
struct CountDown {
    ScreenBox box;
    int textX, valueX;
};
constexpr CountDown kPrivateLinesCountDown = {{"the private-lines count-down", 318, 1, 175, 29}, 322, 382};
constexpr CountDown kNationalLinesCountDown = {{"the national-lines count-down", 145, 1, 174, 29}, 148, 206};
constexpr ScreenBox kAllMunicipalitiesBadge = {"the all-municipalities badge", 703, 243,
                                               kAllMunicipalitiesBadgeSize.width, kAllMunicipalitiesBadgeSize.height};
// The goal badges: the line-goal mode's two pictures at x and kGoalBadgeSecondX, or the
// traversal rule's at kGoalBadgeSecondX.
constexpr int kGoalBadgeX = 576, kGoalBadgeSecondX = 638;
constexpr ScreenBox kGoalBadges = {"the goal badges", kGoalBadgeX, 144,
                                   kGoalBadgeSecondX + kTownsModeBadgeSize.width - kGoalBadgeX,
                                   kTownsModeBadgeSize.height};
constexpr ScreenBox kEasyModeBadge = {"the easy-mode badge", 703, 595, kEasyModeBadgeSize.width,
                                      kEasyModeBadgeSize.height};
constexpr ScreenBox kNationalOnlyBadge = {"the national-only badge", 833, 595, kNationalOnlyBadgeSize.width,
                                          kNationalOnlyBadgeSize.height};

// ---- The statistics column ----
constexpr ScreenBox kStatisticsColumn = {"the statistics column", 4, 28, kStatisticsBackgroundSize.width,
                                         kStatisticsBackgroundSize.height};
constexpr ScreenText kMunicipalityCount = {"the municipality count", 156, 29, JNRF28, 5};
constexpr ScreenText kPassingCount = {"the passing count", 60, 55, JNRF16, 4};
constexpr ScreenText kGettingOffCount = {"the getting-off count", 142, 55, JNRF16, 4};
constexpr ScreenText kVisitCount = {"the visit count", 226, 55, JNRF16, 4};
// Distances under the line goal and under the municipality goal.
constexpr ScreenText kLinesDistance = {"the distance ridden", 112, 33, JNRF28, 8};
constexpr ScreenText kLinesNational = {"the national distance", 140, 63, JNRF20, 8};
constexpr ScreenText kLinesOther = {"the other distance", 140, 85, JNRF20, 8};
constexpr ScreenText kTownsDistance = {"the distance ridden", 116, 71, JNRF24, 8};
constexpr ScreenText kTownsNational = {"the national distance", 58, 94, JNRF16, 7};
constexpr ScreenText kTownsOther = {"the other distance", 198, 94, JNRF16, 5};
// The city transit lines below the column, the lower one first, and their done marks.
constexpr ScreenText kLowerCityLine = {"the lower city transit line", 320, 746, JNRF14, 21};
constexpr ScreenText kUpperCityLine = {"the upper city transit line", 320, 728, JNRF14, 21};
constexpr int kCityLineDoneX = 478;
constexpr ScreenText kLowerCityLineDone = {"the lower city transit line's done mark", kCityLineDoneX, 746, JNRF14, 4};
constexpr ScreenText kUpperCityLineDone = {"the upper city transit line's done mark", kCityLineDoneX, 728, JNRF14, 4};
// A row of totals: its total, its parts and the y of its count badge.
struct TotalsRow {
    ScreenText total;
    ScreenText parts[3];  // unused parts have no font (-1)
    int badgeY;
};
constexpr ScreenText kNoText = {"", 0, 0, -1, 0};
constexpr TotalsRow kStations = {{"the station count", 162, 111, JNRF24, 5},
                                 {{"the station counts", 70, 134, JNRF16, 3},
                                  {"the station counts", 170, 134, JNRF16, 3},
                                  {"the station counts", 242, 134, JNRF16, 3}},
                                 112};
constexpr TotalsRow kChallenges = {{"the route challenge count", 162, 149, JNRF24, 5},
                                   {{"the route challenge counts", 70, 172, JNRF16, 3},
                                    {"the route challenge counts", 170, 172, JNRF16, 3},
                                    kNoText},
                                   150};
constexpr TotalsRow kAdmissionTickets = {{"the admission ticket count", 162, 188, JNRF24, 5},
                                         {{"the admission ticket counts", 70, 211, JNRF16, 3},
                                          {"the admission ticket counts", 170, 211, JNRF16, 3},
                                          kNoText},
                                         188};
constexpr TotalsRow kStamps = {{"the stamp count", 162, 226, JNRF24, 5}, {kNoText, kNoText, kNoText}, 226};
constexpr TotalsRow kShops = {{"the shop count", 162, 250, JNRF24, 5}, {kNoText, kNoText, kNoText}, 250};
constexpr TotalsRow kExcursions = {{"the excursion count", 162, 274, JNRF24, 5}, {kNoText, kNoText, kNoText}, 274};
constexpr int kMunicipalitiesBadgeY = 32;
constexpr ScreenText kDistanceTravelled = {"the distance travelled", 98, 304, JNRF14, 7};
constexpr ScreenText kPhotoCount = {"the photo count", 226, 304, JNRF14, 5};
// The count badges (40 x 22) stand at kCountBadgeX and the rows' badge y; the done
// mark (32 x 32) 2 pixels right of it and 9 up.
constexpr int kCountBadgeX = 230;
constexpr int kDoneMarkDX = 2, kDoneMarkDY = -9;
constexpr ScreenBox kCountBadges = {"the count badges", kCountBadgeX, kMunicipalitiesBadgeY + kDoneMarkDY, 42, 275};

// ---- Date, weather, clock, money ----
constexpr ScreenText kTripDay = {"the trip day", 554, 48, JNRF24, 11};
constexpr ScreenText kDate = {"the date", 548, 84, JNRF32, 14};
constexpr ScreenBox kWeatherIcon = {"the weather icon", 835, 40, kWeatherIconSize.width, kWeatherIconSize.height};
constexpr ScreenText kWeatherDebugName = {"the weather name", 786, 49, JNRF14, 6};
constexpr ScreenText kWeatherName = {"the weather name", 844, 50, JNRF28, 6};
constexpr ScreenText kTemperature = {"the temperature", 820, 92, JNRF28, 8};
constexpr ScreenText kClock = {"the clock", 718, 154, Tahm72, 5};
// The minute bar and the fast-forward line: lines along the middle of their boxes,
// the bar 9 pixels thick, the line 3.
constexpr ScreenBox kMinuteBar = {"the minute bar", 703, 233, 241, 11};
constexpr int kMinuteBarThickness = 9;
constexpr ScreenBox kFastForwardLine = {"the fast-forward line", 703, 142, 241, 5};
constexpr int kFastForwardThickness = 3;
constexpr ScreenText kReplayMarker = {"the replay marker", 677, 48, JNRF16, 10};
// The money on the region map: its label at (x + 4, y), the money 36 and the sum
// still to settle 94 pixels lower.
constexpr int kMoneyX = 710, kMoneyY = 636;
constexpr ScreenText kMoneyLabel = {"the money label", kMoneyX + 4, kMoneyY, JNRF24, 7};
constexpr ScreenText kMoney = {"the money", kMoneyX, kMoneyY + 36, JNRF44, 10};
constexpr ScreenText kUnsettled = {"the unsettled sum", kMoneyX, kMoneyY + 94, JNRF24, 18};

// ---- The margin panels, the gauges, the photo frame and the goods column ----
constexpr ScreenBox kVolumePanel = {"the volume panel", 0, 824, kVolumePanelSize.width, kVolumePanelSize.height};
constexpr ScreenBox kMenuPanel = {"the menu panel", 0, 468, kMenuPanelSize.width, kMenuPanelSize.height};
constexpr ScreenBox kGauges = {"the gauges", 4, 322, 269, 139};
constexpr ScreenBox kPhotoFrame = {"the photo frame", 399, 766, 460, 259};
constexpr ScreenBox kGoodsColumn = {"the goods column", 858, 766, 151, 259};

// ---- The map ----
// The marker of a place: radius 3, the largest with rings of what was collected 7.
constexpr int kPlaceMarkerRadius = 3;
constexpr int kLargestPlaceMarkerRadius = kPlaceMarkerRadius + 4;

// The box of a text: its longest text with the 2 pixels of the outline around it (the
// proportional fonts counted a whole font size a byte).
constexpr ScreenBox BoxOf(const ScreenText& t) {
    const int size = kDemoFonts[t.font].size;
    const int width = t.bytes * (kDemoFonts[t.font].proportional ? size : size / 2);
    return {t.what, t.x - 2, t.y - 2, width + 4, size + 4};
}

}  // namespace map_screen

// Everything of the above the region map must leave open, as boxes.
inline constexpr ScreenBox kMapScreenBoxes[] = {
    map_screen::kPrivateLinesDone,
    map_screen::kNationalLinesDone,
    map_screen::kPrivateLinesCountDown.box,
    map_screen::kNationalLinesCountDown.box,
    map_screen::kAllMunicipalitiesBadge,
    map_screen::kGoalBadges,
    map_screen::kEasyModeBadge,
    map_screen::kNationalOnlyBadge,
    map_screen::kStatisticsColumn,
    map_screen::BoxOf(map_screen::kMunicipalityCount),
    map_screen::BoxOf(map_screen::kPassingCount),
    map_screen::BoxOf(map_screen::kGettingOffCount),
    map_screen::BoxOf(map_screen::kVisitCount),
    map_screen::BoxOf(map_screen::kLinesDistance),
    map_screen::BoxOf(map_screen::kLinesNational),
    map_screen::BoxOf(map_screen::kLinesOther),
    map_screen::BoxOf(map_screen::kTownsDistance),
    map_screen::BoxOf(map_screen::kTownsNational),
    map_screen::BoxOf(map_screen::kTownsOther),
    map_screen::BoxOf(map_screen::kUpperCityLine),
    map_screen::BoxOf(map_screen::kLowerCityLine),
    map_screen::BoxOf(map_screen::kUpperCityLineDone),
    map_screen::BoxOf(map_screen::kLowerCityLineDone),
    map_screen::BoxOf(map_screen::kStations.total),
    map_screen::BoxOf(map_screen::kStations.parts[0]),
    map_screen::BoxOf(map_screen::kStations.parts[1]),
    map_screen::BoxOf(map_screen::kStations.parts[2]),
    map_screen::BoxOf(map_screen::kChallenges.total),
    map_screen::BoxOf(map_screen::kChallenges.parts[0]),
    map_screen::BoxOf(map_screen::kChallenges.parts[1]),
    map_screen::BoxOf(map_screen::kAdmissionTickets.total),
    map_screen::BoxOf(map_screen::kAdmissionTickets.parts[0]),
    map_screen::BoxOf(map_screen::kAdmissionTickets.parts[1]),
    map_screen::BoxOf(map_screen::kStamps.total),
    map_screen::BoxOf(map_screen::kShops.total),
    map_screen::BoxOf(map_screen::kExcursions.total),
    map_screen::BoxOf(map_screen::kDistanceTravelled),
    map_screen::BoxOf(map_screen::kPhotoCount),
    map_screen::kCountBadges,
    map_screen::BoxOf(map_screen::kTripDay),
    map_screen::BoxOf(map_screen::kDate),
    map_screen::kWeatherIcon,
    map_screen::BoxOf(map_screen::kWeatherDebugName),
    map_screen::BoxOf(map_screen::kWeatherName),
    map_screen::BoxOf(map_screen::kTemperature),
    map_screen::BoxOf(map_screen::kClock),
    map_screen::kMinuteBar,
    map_screen::kFastForwardLine,
    map_screen::BoxOf(map_screen::kReplayMarker),
    map_screen::BoxOf(map_screen::kMoneyLabel),
    map_screen::BoxOf(map_screen::kMoney),
    map_screen::BoxOf(map_screen::kUnsettled),
    map_screen::kVolumePanel,
    map_screen::kMenuPanel,
    map_screen::kPhotoFrame,
    map_screen::kGoodsColumn,
    map_screen::kGauges,
};
inline constexpr int kMapScreenBoxCount = static_cast<int>(sizeof kMapScreenBoxes / sizeof kMapScreenBoxes[0]);

// Whether the region map draws segment n (record s) at all, in its base network or
// as ridden: a valid segment on a line in use, neither a sea or air route nor a city
// line (which the city maps draw).
bool RegionMapDrawsSegment(const SegmentRecord& s, int n);
// The sea and air routes, which no map draws as a line.
bool IsSeaOrAirRoute(int segment);
