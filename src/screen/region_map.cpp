// The map layers of the journey screen drawn over the map picture of the current
// view: the municipality layer, the network and what of it has been ridden, the
// station dots and the markers of what was collected at each place, the goal
// count-down badges; late in the frame the player arrow and the record of the
// municipality the player is passing through.
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/daylight.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/rules_drawing.h"
#include "rules/table_access.h"
#include "screen/map_screen_layout.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/status_text.h"

std::int16_t openRouteTicketCount = 0;
int placePanelHeadingY[3] = {46, 16, 66};

namespace {

// PictureTable slots.
constexpr int kMapFrameSlot = 0;
constexpr int kArrowSlot = 3;
constexpr int kNationalDoneSlot = 34;
constexpr int kPrivateDoneSlot = 35;
constexpr int kAllMunicipalitiesSlot = 74;


// What a view draws: segments from segLast down to segFirst, places from placeLast
// down to placeFirst.
struct ViewRange {
    int segFirst;
    int segLast;
    int placeFirst;
    int placeLast;
};

ViewRange ViewOf(int view) {
    switch (view) {
        case RegionMap: return {0, 699, 1, 1000};
        case CityMapA: return {501, 530, 1001, 1100};
        case CityMapB: return {531, 570, 1031, 1060};
        default: return {1, 0, 1, 0};
    }
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A line end of a segment: its map position, or false when the place lies outside
// the station table.
bool PlacePosition(int place, int* x, int* y) {
    const StationRecord* s = StationAt(place);
    if (s == nullptr) return false;
    *x = s->mapX;
    *y = s->mapY;
    return true;
}

bool IsValidPlace(int place) {
    const StationRecord* s = StationAt(place);
    return s != nullptr && s->number >= 1 && s->number == place;
}

// A segment of the view that may be drawn at all: a valid record on a line in use,
// not a sea or air route and, on the region map, not a city line.
bool ViewDrawsSegment(int view, const SegmentRecord& s, int n) {
    if (view == RegionMap && In(n, 501, 599)) return false;
    if (s.number < 1 || s.line < 0) return false;
    return !IsSeaOrAirRoute(n);
}

const SegmentRecord* DrawableSegment(int view, int n) {
    const SegmentRecord* s = SegmentAtForWrite(n);
    return s != nullptr && ViewDrawsSegment(view, *s, n) ? s : nullptr;
}

struct SegmentEnds {
    int ax, ay, bx, by;
};

bool EndsOf(const SegmentRecord* s, SegmentEnds* e) {
    return PlacePosition(s->fromStation, &e->ax, &e->ay) && PlacePosition(s->toStation, &e->bx, &e->by);
}

void DrawSegmentLine(const SegmentEnds& e, std::uint32_t colour, int width) {
    KitDrawLineSmooth(ToMapDrawCoordinate(e.ax) + mapOffsetX, ToMapDrawCoordinate(e.ay) + mapOffsetY,
                      ToMapDrawCoordinate(e.bx) + mapOffsetX, ToMapDrawCoordinate(e.by) + mapOffsetY, colour, width);
}

void Circle(int x, int y, int radius, std::uint32_t colour) {
    KitDrawCircle(ToMapDrawCoordinate(x) + mapOffsetX, ToMapDrawCoordinate(y) + mapOffsetY, radius, colour, 1);
}

// 1. The painted municipalities under the map frame.
void DrawMunicipalityLayerAndFrame() {
    KitDrawPicture(0, 0, municipalityLayer, 1);
    KitDrawPicture(0, 0, PictureTable[kMapFrameSlot], 1);
}

// 2. The whole railway network in its base colour.
void DrawBaseNetwork(int view) {
    const ViewRange v = ViewOf(view);
    const std::uint32_t colour = Rgb(207, 193, 179);
    for (int n = v.segLast; n >= v.segFirst; --n) {
        const SegmentRecord* s = DrawableSegment(view, n);
        if (s == nullptr) continue;
        if (!(In(n, 1, 210) || n == 231 || In(n, 501, 570) || In(n, 601, 670))) continue;
        SegmentEnds e;
        if (!EndsOf(s, &e)) continue;
        DrawSegmentLine(e, colour, n == 231 || n == 556 ? 2 : 4);
    }
}

// 3. A dot for every railway place of the view.
void DrawStationDots(int view) {
    const ViewRange v = ViewOf(view);
    const std::uint32_t colour = Rgb(207, 193, 179);
    for (int p = v.placeLast; p >= v.placeFirst; --p) {
        if (In(p, place_ranges::kFerryPlace, 1090) || (view == CityMapA && In(p, 1031, 1070)) || p == 1047) continue;
        if (!IsValidPlace(p) || In(p, 811, 1000)) continue;
        const StationRecord* s = StationAt(p);
        Circle(s->mapX, s->mapY, 2, colour);
    }
}

// The width and colour of a ridden segment (progress 1 or more); width 0: segments of
// no style of their own are not drawn.
int RiddenStyle(int n, int progress, std::uint32_t* colour) {
    const std::uint32_t green = Rgb(95, 191, 15);
    if (In(n, 321, 340)) {
        *colour = Rgb(15, 191, 63);
        return 3;
    }
    if (In(n, 291, 300)) {
        *colour = Rgb(15, 191, 63);
        return 1;
    }
    if (In(n, 211, 280) || In(n, 351, 500) || In(n, 671, 699)) {
        *colour = green;
        return n == 231 && LineGoalModeTest(progress) ? 3 : 2;
    }
    if (In(n, 1, 210) || In(n, 501, 570) || In(n, 601, 670)) {
        int width = 5;
        *colour = Rgb(224, 224, 224);
        const int mode = gD.lineGoalMode;
        if (mode == LineGoalAnyRide) {
            *colour = green;
        } else if (mode == LineGoalRemainderTwo || mode == LineGoalTensDigit || mode == LineGoalExactlyTwelve) {
            *colour = LineGoalModeTest(progress) ? green : Rgb(128, 128, 128);
            if (mode == LineGoalExactlyTwelve && n == 556) width = 3;
        }
        return width;
    }
    return 0;
}

// 4. The ridden segments over the base network.
void DrawRiddenNetwork(int view) {
    const ViewRange v = ViewOf(view);
    for (int n = v.segLast; n >= v.segFirst; --n) {
        const SegmentRecord* s = DrawableSegment(view, n);
        if (s == nullptr) continue;
        const int progress = gD.segmentProgress[n];
        if (progress < 1) continue;
        std::uint32_t colour = 0;
        const int width = RiddenStyle(n, progress, &colour);
        if (width == 0) continue;
        SegmentEnds e;
        if (!EndsOf(s, &e)) continue;
        DrawSegmentLine(e, colour, width);
        const int ends[2][3] = {{s->fromStation, e.ax, e.ay}, {s->toStation, e.bx, e.by}};
        for (const auto& end : ends) {
            const bool mark = (view == RegionMap && end[0] == place_ranges::kFerryJunctionPlace) ||
                              (view == CityMapA && In(end[0], 1091, 1099));
            if (mark) Circle(end[1], end[2], 3, colour);
        }
    }
}

// A count-down badge: its box, two label lines at its textX and the remaining length
// at its valueX.
void DrawCountDownBox(const map_screen::CountDown& c, std::uint32_t fill, const char* title, int remaining) {
    const ScreenBox& b = c.box;
    KitDrawBox(b.x, b.y, b.x + b.width - 1, b.y + b.height - 1, fill, 1);
    KitDrawText(c.textX, b.y + 1, title, 0, FontHandles[JNRF14]);
    KitDrawText(c.textX, b.y + 14, " まで あと", 0, FontHandles[JNRF14]);
    char text[32];
    std::snprintf(text, sizeof text, " %4d.%d km", remaining / 10, remaining % 10);
    KitDrawText(c.valueX, b.y + 5, text, Rgb(32, 0, 160), FontHandles[JNRF20]);
}

// 5. The count-down badges of the line goals and the all-municipalities badge.
void DrawGoalCountDowns(int view) {
    const bool daylightOnly = gD.lineGoalMode == LineGoalTensDigit || gD.lineGoalMode == LineGoalExactlyTwelve;
    if (gD.privateLinesDone >= 1) {
        KitDrawPicture(map_screen::kPrivateLinesDone.x, map_screen::kPrivateLinesDone.y,
                       PictureTable[kPrivateDoneSlot], 1);
    } else {
        const int k = daylightOnly ? 1 : 0;
        const std::int64_t ridden = static_cast<std::int64_t>(gD.riddenLengthByClass[k]) +
                                    gD.riddenLengthByClass[k + 2] + gD.riddenLengthByClass[k + 4];
        const std::int64_t total = static_cast<std::int64_t>(gD.privateLinesLength) - gD.privateLinesExcluded;
        if (total - 100 < ridden && ridden < total) {
            DrawCountDownBox(map_screen::kPrivateLinesCountDown, Rgb(250, 220, 176), "私鉄等完乗",
                             static_cast<int>(total - ridden));
        }
    }
    if (gD.nationalLinesDone >= 1) {
        KitDrawPicture(map_screen::kNationalLinesDone.x, map_screen::kNationalLinesDone.y,
                       PictureTable[kNationalDoneSlot], 1);
    } else {
        int index = 0;
        if (gD.lineGoalMode == LineGoalRemainderTwo) index = 1;
        if (gD.lineGoalMode == LineGoalTensDigit) index = 2;
        if (gD.lineGoalMode == LineGoalExactlyTwelve) index = 3;
        const std::int64_t ridden = gD.riddenLengthByMode[index];
        const std::int64_t total = gD.nationalLinesLength;
        if (total - 2500 < ridden && ridden < total) {
            DrawCountDownBox(map_screen::kNationalLinesCountDown, Rgb(255, 160, 176), "国鉄完乗",
                             static_cast<int>(total - ridden));
        }
    }
    if (gD.municipalitiesDone >= 1) {
        if (view == CityMapA) {
            KitDrawPicture(498, 212, PictureTable[kAllMunicipalitiesSlot], 1);
        } else {
            KitDrawPicture(map_screen::kAllMunicipalitiesBadge.x, map_screen::kAllMunicipalitiesBadge.y,
                           PictureTable[kAllMunicipalitiesSlot], 1);
        }
    }
}

// The colour of a visited place: got off at (in its own colour when it belongs to an
// excursion destination already reached and `excursions` holds), or only visited.
std::uint32_t PlaceColour(int p, const StationRecord& s, std::uint32_t visitedColour, bool excursions) {
    if (gD.gotOff[p] < 1) return visitedColour;
    const int e = s.excursionNumber;
    if (excursions && e >= 1 && e < 28 && gD.circuitPlaceVisited[e] >= 1) {
        return Rgb(160, 48, 255);
    }
    return Rgb(32, 32, 255);
}

// 6. What was collected at each visited place.
void DrawStationMarkers(int view) {
    const ViewRange v = ViewOf(view);
    for (int p = v.placeLast; p >= v.placeFirst; --p) {
        if (p == place_ranges::kFerryJunctionPlace || In(p, place_ranges::kFerryPlace, 1099) ||
            (view == CityMapA && In(p, 1031, 1070)))
            continue;
        if (!IsValidPlace(p) || gD.visited[p] < 1) continue;
        const StationRecord& s = *StationAt(p);
        const std::uint32_t place = PlaceColour(p, s, Rgb(170, 207, 83), In(p, 811, 850) || In(p, 901, 1100));
        bool admission = false;
        bool stamp = false;
        bool photo = false;
        std::uint32_t admissionColour = Rgb(0, 127, 79);
        std::uint32_t stampColour = Rgb(108, 255, 48);
        std::uint32_t photoColour = Rgb(255, 48, 160);
        if (!In(p, 881, 900)) {
            admission = gD.admissionTicket[p] >= 1;
            stamp = gD.stamped[p] >= 1;
            photo = gD.photographed[p] >= 1;
        }
        if (In(p, 851, 880)) {
            admissionColour = Rgb(48, 228, 255);
            stampColour = Rgb(255, 210, 48);
            photoColour = Rgb(255, 96, 48);
        }
        const int r = map_screen::kPlaceMarkerRadius;
        const int x = s.mapX;
        const int y = s.mapY;
        if (!admission && !stamp && !photo) {
            Circle(x, y, r, place);
        } else if (GoalType == AllLines) {
            if (photo && (admission || stamp)) Circle(x, y, map_screen::kLargestPlaceMarkerRadius, photoColour);
            if (photo) Circle(x, y, r + 2, photoColour);
            if (admission) Circle(x, y, r + 2, admissionColour);
            if (stamp) Circle(x, y, r + 2, stampColour);
            if (admission) Circle(x, y, r - 1, admissionColour);
        } else if (GoalType == AllMunicipalities) {
            if (photo && admission && stamp) Circle(x, y, r + 2, photoColour);
            if (photo) Circle(x, y, r + 1, photoColour);
            if (admission) Circle(x, y, r - 1, admissionColour);
            if (stamp && admission) Circle(x, y, r + 1, stampColour);
            if (stamp) Circle(x, y, r, stampColour);
            if (admission && !stamp && !photo) Circle(x, y, r, admissionColour);
            if (admission) Circle(x, y, r - 1, admissionColour);
        }
    }
}

// 7. The other places of the region map (stops, piers, terminals).
void DrawOtherPlaces() {
    for (int p = 811; p <= 970; ++p) {
        if (In(p, 851, 880) || !IsValidPlace(p) || gD.visited[p] < 1) continue;
        const StationRecord& s = *StationAt(p);
        const std::uint32_t colour = PlaceColour(p, s, In(p, 881, 900) ? Rgb(15, 191, 63) : Rgb(170, 207, 83), true);
        if (gD.gotOff[p] >= 1 && gD.admissionTicket[p] >= 1) continue;
        Circle(s.mapX, s.mapY, 2, colour);
    }
    int x = 0;
    int y = 0;
    if (gD.circuitPlaceVisited[7] >= 1 && PlacePosition(401, &x, &y)) Circle(x - 8, y - 2, 3, Rgb(160, 48, 255));
    if (gD.circuitPlaceVisited[22] >= 1 && PlacePosition(9, &x, &y)) Circle(x + 4, y - 8, 3, Rgb(160, 48, 255));
}

// The municipality number under a map pixel, 0 outside the map.
int MunicipalityAt(int x, int y) {
    if (x < 0 || y < 0 || x >= kMunicipalityMapWidth || y >= kMunicipalityMapHeight) return 0;
    return municipalityMap[x * kMunicipalityMapHeight + y];
}

// Records the municipality the player is passing through on a move.
void RecordMunicipalityPassage() {
    const StationRecord* next = StationAt(gD.nextStation);
    const int m = next != nullptr ? next->municipality : 0;
    if (m < kMunicipalityFirst || m > kMunicipalityLast) return;
    if (m != MunicipalityAt(gD.mapX, gD.mapY)) return;
    if (gD.municipalityVisit[0][m] < 1) RecordMunicipalityVisit(m, 0);
    int t = gD.arrivalMinute % 1440;
    if (t < 0) t = gD.nextStopMinute % 1440;
    if ((CheckDaylightNow() == 0 || CheckDaylightAt(t) == 0) && gD.municipalityVisit[1][m] < 1) {
        RecordMunicipalityVisit(m, 1);
    }
}

}  // namespace

bool IsSeaOrAirRoute(int n) { return In(n, 281, 290) || In(n, 301, 320) || In(n, 341, 350) || In(n, 481, 500); }

bool RegionMapDrawsSegment(const SegmentRecord& s, int n) {
    const ViewRange v = ViewOf(RegionMap);
    std::uint32_t colour = 0;
    return n >= v.segFirst && n <= v.segLast && ViewDrawsSegment(RegionMap, s, n) && RiddenStyle(n, 1, &colour) != 0;
}

bool LineGoalModeTest(int progress) {
    switch (gD.lineGoalMode) {
        case LineGoalAnyRide: return progress >= 1;
        case LineGoalRemainderTwo: return progress % 10 == 2;
        case LineGoalTensDigit: return progress / 10 >= 1;
        case LineGoalExactlyTwelve: return progress == 12;
        default: return false;
    }
}

void DrawRegionMap() {
    const int view = gD.mapView;
    if (view == RegionMap && GoalType == AllMunicipalities) DrawMunicipalityLayerAndFrame();
    DrawBaseNetwork(view);
    DrawStationDots(view);
    DrawRiddenNetwork(view);
    DrawGoalCountDowns(view);
    DrawStationMarkers(view);
    if (view == RegionMap) DrawOtherPlaces();
}

void DrawPlayerArrow() {
    const int x = ToMapDrawCoordinate(gD.mapX);
    const int y = ToMapDrawCoordinate(gD.mapY);
    KitDrawPicture(x + 3, y + 3, PictureTable[kArrowSlot], 1);
    gD.arrowY = gD.mapY + 2;
    const int s = gD.situation;
    if (GoalType == AllMunicipalities && gD.mapView == RegionMap && s >= 3 && s <= 20) RecordMunicipalityPassage();
}
