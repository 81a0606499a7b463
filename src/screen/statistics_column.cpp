// The statistics column in the top-left corner of the map: municipalities, distance
// ridden, stations, route challenges, admission tickets, stamps, shops, excursion
// places, distance travelled and photos, with a count badge on each row that has
// ten or fewer left (the frame turns each badge into a target).
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/place_ranges.h"
#include "screen/map_screen_layout.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/status_text.h"

namespace {

constexpr int kBackgroundSlot = 65;
constexpr int kDoneMarkSlot = 50;
// A count badge for r left sits at slot 50 + r, so 3 left draws slot 53; the done mark reuses slot
// 50 itself, leaving slots 51..60 for counts 1..10.
constexpr int kCountBadgeSlot = 50;  // + count 1..10
// The totals that the excursion and municipality badges subtract from; the other rows take their
// totals from game state.
constexpr int kExcursionPlaces = 26;
constexpr int kMunicipalities = 212;

std::uint32_t Slate() { return Rgb(40, 64, 80); }

void Text(const ScreenText& at, std::uint32_t colour, const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    KitDrawText(at.x, at.y, text, colour, FontHandles[at.font]);
}

// A distance in 0.1 km as whole kilometres, a point and the tenth.
void Distance(const ScreenText& at, std::uint32_t colour, const char* format, int value) {
    char text[32];
    // The value is in 0.1 km, so 1234 prints as "123.4" through the "%d.%d" pair of the caller's
    // format.
    std::snprintf(text, sizeof text, format, value / 10, value % 10);
    KitDrawText(at.x, at.y, text, colour, FontHandles[at.font]);
}

// The badge of a row: a count badge for 1..10 left (also entered in RemainingBadge),
// the done mark for none left.
void Badge(int entry, int remaining, int badgeY) {
    // Only the low 16 bits of remaining decide the badge; a negative count, more done than the
    // total, falls to the done mark.
    const int r = static_cast<std::int16_t>(remaining);
    // More than ten left draws nothing and leaves the row's RemainingBadge entry as it was.
    if (r > 10) return;
    const int x = map_screen::kCountBadgeX;
    if (r >= 1) {
        KitDrawPicture(x, badgeY, PictureTable[kCountBadgeSlot + r], 1);
        // The count and the position are recorded so that the frame can turn this badge into a
        // target; the done mark gets no entry.
        RemainingBadge[entry] = {static_cast<std::int16_t>(r), static_cast<std::int16_t>(x),
                                 static_cast<std::int16_t>(badgeY)};
    } else {
        KitDrawPicture(x + map_screen::kDoneMarkDX, badgeY + map_screen::kDoneMarkDY, PictureTable[kDoneMarkSlot], 1);
    }
}

void DrawMunicipalities() {
    // A rule outside 0..3 falls back to entry 0, so visitCounts is never read out of range.
    const int rule = gD.traversalRule >= 0 && gD.traversalRule <= 3 ? gD.traversalRule : 0;
    const int visited = gD.visitCounts[rule];
    char text[32];
    std::snprintf(text, sizeof text, " %4d", visited);
    const ScreenText& count = map_screen::kMunicipalityCount;
    DrawOutlinedText(count.x, count.y, text, 0, FontHandles[count.font]);
    const std::uint32_t pink = Rgb(207, 143, 143);
    // The passing count turns pink under rules 2 and 3, the getting-off count only under rule 3;
    // otherwise both are slate.
    Text(map_screen::kPassingCount, gD.traversalRule >= 2 ? pink : Slate(), " %3d", gD.ruleProgressCount);
    Text(map_screen::kGettingOffCount, gD.traversalRule >= 3 ? pink : Slate(), " %3d", gD.stopProgressCount);
    Text(map_screen::kVisitCount, Slate(), " %3d", gD.visitCounts[3]);
    // Entry 6 is the municipality row: with 205 visited, 7 are left and slot 57 is drawn.
    Badge(6, kMunicipalities - visited, map_screen::kMunicipalitiesBadgeY);
}

// Length is in 0.1 km; when complete, the red 完乗 mark is drawn at its own position in the same
// font.
void DrawCityLine(int x, int y, int font, const char* format, int length, bool complete, int doneX, int doneY) {
    char text[64];
    std::snprintf(text, sizeof text, format, length / 10, length % 10);
    DrawOutlinedText(x, y, text, Slate(), FontHandles[font]);
    if (complete) DrawOutlinedText(doneX, doneY, "完乗", Rgb(224, 0, 0), FontHandles[font]);
}

// A row of totals: the total in black, its parts in slate, and its badge.
void DrawTotalsRow(const map_screen::TotalsRow& row, int entry, const int* parts, int remaining) {
    // The black total is always the sum of all three parts, even where a part has no text of its
    // own (font below zero).
    Text(row.total, 0, "%5d", parts[0] + parts[1] + parts[2]);
    for (int i = 0; i < 3; ++i) {
        if (row.parts[i].font >= 0) Text(row.parts[i], Slate(), "%3d", parts[i]);
    }
    Badge(entry, remaining, row.badgeY);
}

}  // namespace

void DrawStatisticsColumn() {
    const JourneyProgressCounts c = CountJourneyProgress();
    const int mode = gD.lineGoalMode;
    // The national distance is picked by goal mode: remainder-two reads entry 1, tens-digit entry
    // 2, exactly-twelve entry 3, any other mode entry 0.
    int nationalIndex = 0;
    if (mode == LineGoalRemainderTwo) nationalIndex = 1;
    if (mode == LineGoalTensDigit) nationalIndex = 2;
    if (mode == LineGoalExactlyTwelve) nationalIndex = 3;
    // Tens-digit and exactly-twelve shift each class read by one, onto the odd entries 1, 3 and 5.
    const int daylight = mode == LineGoalTensDigit || mode == LineGoalExactlyTwelve ? 1 : 0;
    const int national = gD.riddenLengthByMode[nationalIndex];
    const int k0 = gD.riddenLengthByClass[0 + daylight];
    const int k2 = gD.riddenLengthByClass[2 + daylight];
    const int k4 = gD.riddenLengthByClass[4 + daylight];
    // The sums are done in unsigned 32 bits, so a total past the int range wraps instead of
    // overflowing a signed int.
    const int others = static_cast<int>(static_cast<std::uint32_t>(k0) + static_cast<std::uint32_t>(k2) +
                                        static_cast<std::uint32_t>(k4));
    const int total = static_cast<int>(static_cast<std::uint32_t>(national) + static_cast<std::uint32_t>(others));

    using namespace map_screen;
    KitDrawPicture(kStatisticsColumn.x, kStatisticsColumn.y, PictureTable[kBackgroundSlot], 1);
    if (GoalType == AllMunicipalities) DrawMunicipalities();

    if (GoalType == AllLines) {
        Distance(kLinesDistance, 0, " %5d.%d", total);
        Distance(kLinesNational, Slate(), " %5d.%d", national);
        Distance(kLinesOther, Slate(), " %5d.%d", others);
    } else if (GoalType == AllMunicipalities) {
        Distance(kTownsDistance, 0, " %5d.%d", total);
        // Under the municipality goal the national and other distances use narrower fields than
        // under the line goal.
        Distance(kTownsNational, Slate(), " %4d.%d", national);
        Distance(kTownsOther, Slate(), " %2d.%d", others);
    }

    constexpr int kSapporo = place_ranges::kCityLineA.completeLength;
    constexpr int kHakodate = place_ranges::kCityLineB.completeLength;
    switch (gD.mapView) {
        case RegionMap: {
            // The Hakodate line, if any, takes the lower slot and pushes Sapporo up; without it
            // Sapporo takes the lower slot.
            const ScreenText* line = &kLowerCityLine;
            if (k4 >= 1) {
                DrawCityLine(line->x, line->y, line->font, "※ 函館市交：%3d.%d km", k4, k4 >= kHakodate, kCityLineDoneX, line->y);
                line = &kUpperCityLine;
            }
            if (k2 >= 1) {
                DrawCityLine(line->x, line->y, line->font, "※ 札幌市交：%3d.%d km", k2, k2 >= kSapporo, kCityLineDoneX, line->y);
            }
            break;
        }
        // Each city map shows only its own line at a fixed place, with the done mark 24 pixels
        // below the text.
        case CityMapA: DrawCityLine(504, 143, JNRF20, "札幌市交：%3d.%d km", k2, k2 >= kSapporo, 504, 167); break;
        case CityMapB: DrawCityLine(504, 143, JNRF20, "函館市交：%3d.%d km", k4, k4 >= kHakodate, 504, 167); break;
        default: break;
    }

    Distance(kDistanceTravelled, 0, "%5d.%d", gD.totalDistance);

    // The stations' total counts the railway stations and the city stops, not the other places.
    Text(kStations.total, 0, "%5d", c.stations + c.cityStops);
    Text(kStations.parts[0], Slate(), "%3d", c.stations);
    Text(kStations.parts[1], Slate(), "%3d", c.cityStops);
    Text(kStations.parts[2], Slate(), "%3d", c.otherPlaces);
    // Entry 0 counts down only the railway stations and city stops from the get-off total; the
    // other places do not reduce it.
    Badge(0, gD.totalGetOffPlaces - c.stations - c.cityStops, kStations.badgeY);

    // The third part is 0, so the total is tickets plus ticket811, and the same pair is taken from
    // the ticket total for the badge of entry 2.
    const int tickets[3] = {c.tickets, c.ticket811, 0};
    DrawTotalsRow(kAdmissionTickets, 2, tickets, gD.totalAdmissionTicketStations - (c.tickets + c.ticket811));

    Text(kStamps.total, 0, "%5d", c.stamps);
    Badge(3, gD.totalStampStations - c.stamps, kStamps.badgeY);

    Text(kShops.total, 0, "%5d", c.shops);
    Badge(4, gD.totalShops - c.shops, kShops.badgeY);

    Text(kPhotoCount, 0, "%5d", c.photos);

    const int challenges[3] = {c.challenges, c.lateChallenges, 0};
    // The remainder is worked out in unsigned 32 bits, so more challenges than lines wraps to a
    // negative int and shows the done mark.
    DrawTotalsRow(kChallenges, 1, challenges,
              static_cast<int>(static_cast<std::uint32_t>(gD.linesToComplete) -
                               static_cast<std::uint32_t>(c.challenges + c.lateChallenges)));

    // The excursion total is drawn in slate where the other totals are black; the photo row above
    // it has no badge.
    Text(kExcursions.total, Slate(), "%5d", gD.excursionCount);
    Badge(5, kExcursionPlaces - gD.excursionCount, kExcursions.badgeY);
}
