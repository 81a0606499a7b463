// The balloon of the station under the mouse on the region map: its name, what the
// player has collected there and a small compass of the segments that leave it,
// coloured by how far they have been ridden. Drawn last in the frame; reads only.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "screen/map_screen_layout.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/status_text.h"

namespace {

// Cutout 13 is 252 pixels wide, so x + 126 further down is the balloon's horizontal middle.
constexpr int kBalloonCutout = 13;  // PartsCutouts: the balloon, 252 x 124
constexpr double kHalfTurn = 3.14159265358979323846;

// Both bounds are inclusive: In(n, 501, 600) holds for 501 and for 600.
bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

void Line14(int x, int y, const char* text, std::uint32_t colour) { KitDrawText(x, y, text, colour, FontHandles[JNRF14]); }

// The ferry group's balloon: the stamps pressed at its stamp places.
void DrawFerryBalloon(int x, int y) {
    int stamped = 0;
    // Counts the ferry stamp places stamped at least once; with none stamped, no balloon is drawn
    // at all.
    for (int p : place_ranges::kFerryStampPlaces) stamped += gD.stamped[p] >= 1 ? 1 : 0;
    if (stamped == 0) return;
    KitDrawPicture(x, y, PartsCutouts[kBalloonCutout], 1);
    KitDrawText(x + 48, y + 14, "青函連絡船", 0, FontHandles[JNRF20]);
    Line14(x + 50, y + 52, "スタンプ 押印済み ：", Rgb(255, 16, 57));
    int k = 0;
    for (int p : place_ranges::kFerryStampPlaces) {
        if (gD.stamped[p] < 1) continue;
        const TableText name = StationName(p);
        // Names run three to a row, 70 pixels apart, from text row 4. For example, the fifth name
        // (k = 4) stands in column 1 of row 5, at x + 120 and y + 84.
        Line14(x + 50 + 70 * (k % 3), y + 16 * (4 + k / 3) + 4, name.s, 0);
        ++k;
    }
}

bool GotOffAt(int place) {
    // A place whose ClassifyStation is 0 counts as got off only after 11 in gD.gotOff. Any other
    // place needs 1.
    const int need = ClassifyStation(place) == 0 ? 11 : 1;
    return gD.gotOff[place] >= need;
}

// The information lines of a station balloon.
void DrawInformationLines(int place, const StationRecord& s, int x, int y) {
    // Text row n stands at y + 16n + 4, so row 2 is at y + 36.
    auto at = [&](int n) { return y + 16 * n + 4; };
    if (!GotOffAt(place)) Line14(x + 50, at(2), " （未乗降）", Rgb(160, 160, 160));
    const int e = s.excursionNumber;
    if (e >= 1) {
        // Excursion numbers of 28 or more are never looked up in circuitPlaceVisited and are
        // always drawn grey.
        const bool reached = e < 28 && gD.circuitPlaceVisited[e] >= 1;
        Line14(x + 50, at(3), "(周遊指定地)", reached ? Rgb(96, 16, 240) : Rgb(176, 176, 176));
    }
    // The admission-ticket line appears only where ClassifyStation is not negative. Other places
    // leave row 4 empty.
    if (ClassifyStation(place) >= 0) {
        if (gD.admissionTicket[place] >= 1) {
            Line14(x + 50, at(4), "入場券　 済", Rgb(0, 0, 128));
        } else if (SellsAdmissionTicket(s)) {
            Line14(x + 50, at(4), "入場券　 未", Rgb(160, 160, 160));
        } else {
            Line14(x + 50, at(4), "入場券　 無", Rgb(192, 192, 192));
        }
    }
    if (gD.stamped[place] >= 1) {
        Line14(x + 50, at(5), "スタンプ 済", Rgb(255, 16, 57));
    } else if (s.stampClass != 9) {
        Line14(x + 50, at(5), "スタンプ 未", Rgb(160, 160, 160));
    } else {
        Line14(x + 50, at(5), "スタンプ 無", Rgb(192, 192, 192));
    }
    if (gD.photographed[place] >= 1) Line14(x + 50, at(6), "記念撮影 済", Rgb(192, 16, 160));
}

// Caps a spoke offset to 48 pixels either way, the compass radius.
int Clamp48(int v) { return v < -48 ? -48 : (v > 48 ? 48 : v); }

// The width and colour of one compass spoke; width 0 leaves it out.
int SpokeStyle(int n, std::uint32_t* colour) {
    const SegmentRecord* seg = SegmentAtForWrite(n);
    // No record, a number below 1 or a negative line gives no spoke. Sea or air routes and
    // segments 501 to 600 are also left out.
    if (seg == nullptr || seg->number < 1 || seg->line < 0) return 0;
    if (IsSeaOrAirRoute(n) || In(n, 501, 600)) return 0;
    const int progress = gD.segmentProgress[n];
    const bool ridden = progress >= 1;
    const std::uint32_t green = Rgb(103, 201, 74);
    // Segments 321 to 340 show only once ridden, 3 wide. Segments 291 to 300 show only once
    // ridden, 1 wide.
    if (In(n, 321, 340)) {
        *colour = Rgb(3, 193, 61);
        return ridden ? 3 : 0;
    }
    if (In(n, 291, 300)) {
        *colour = Rgb(160, 160, 160);
        return ridden ? 1 : 0;
    }
    if (In(n, 211, 280) || In(n, 351, 500) || In(n, 671, 699)) {
        if (!ridden) {
            *colour = Rgb(224, 224, 224);
            // Unridden segments in these ranges are hidden, except 231, which shows 2 wide in
            // light grey. Once ridden, 231 is 5 wide and green if LineGoalModeTest passes; every
            // other ridden segment here is 2 wide.
            return n == 231 ? 2 : 0;
        }
        if (n == 231 && LineGoalModeTest(progress)) {
            *colour = green;
            return 5;
        }
        *colour = Rgb(136, 204, 79);
        return 2;
    }
    // These segments always get a spoke 7 wide, light grey until ridden. When ridden, they turn
    // green in LineGoalAnyRide. In the three counting modes they are green or dark grey by
    // LineGoalModeTest. Any other mode keeps them light grey.
    if (In(n, 1, 210) || In(n, 601, 670)) {
        *colour = Rgb(224, 224, 224);
        if (ridden) {
            const int mode = gD.lineGoalMode;
            if (mode == LineGoalAnyRide) *colour = green;
            if (mode == LineGoalRemainderTwo || mode == LineGoalTensDigit || mode == LineGoalExactlyTwelve) {
                *colour = LineGoalModeTest(progress) ? green : Rgb(128, 128, 128);
            }
        }
        return 7;
    }
    return 0;
}

// The compass: one spoke per segment leaving the place, towards its other end.
void DrawCompass(int place, const StationRecord& s, int cx, int cy) {
    // Takes at most 10 neighbour segments and stops at the first number below 1.
    for (int i = 0; i < 10; ++i) {
        const int n = s.neighbourSegments[i];
        if (n < 1) break;
        std::uint32_t colour = 0;
        const int width = SpokeStyle(n, &colour);
        if (width <= 0) continue;
        const SegmentRecord* seg = SegmentAtForWrite(n);
        // The spoke points to whichever end of the segment is not this place.
        const StationRecord* other = StationAt(seg->fromStation == place ? seg->toStation : seg->fromStation);
        if (other == nullptr) continue;
        int dx = 3 * (other->mapX - s.mapX);
        int dy = 3 * (other->mapY - s.mapY);
        // The longer axis is set to 48 (or less) and the other is scaled by 4800 / longer. For
        // example, an end 20 right and 10 down gives dx 60 and dy 30. Then f is 80, dx becomes 48
        // and dy becomes 80 * 30 / 100 = 24.
        if (std::abs(dx) > std::abs(dy)) {
            const int f = std::abs(4800 / dx);
            dx = Clamp48(dx);
            dy = f * dy / 100;
        } else {
            // Reaching here with dy at 0 means dx is 0 as well.
            if (dy == 0) continue;  // the other end lies on the place itself
            const int f = std::abs(4800 / dy);
            dy = Clamp48(dy);
            dx = f * dx / 100;
        }
        KitDrawLineSmooth(cx, cy, cx + dx, cy + dy, colour, width);
        KitDrawCircle(cx + dx, cy + dy, 3, Rgb(128, 128, 128), 1);
    }
    // The hub dot is drawn after the spokes so it covers their starting ends.
    KitDrawCircle(cx, cy, 5, Rgb(64, 64, 64), 1);
}

void DrawPlaceBalloon(int place, const StationRecord& s, int x, int y) {
    // Only a place with something collected gets a balloon: got off, admission ticket, stamp or
    // photo.
    const bool collected = GotOffAt(place) || gD.admissionTicket[place] >= 1 || gD.stamped[place] >= 1 ||
                           gD.photographed[place] >= 1;
    if (!collected) return;
    // Near the bottom, the cutout is drawn turned a half turn at y 962. The texts then use y 900,
    // the same lowest position as a clamped upright balloon.
    if (y > 962) {
        y = 900;
        KitDrawPictureRotated(x + 126, 962, 1.0, kHalfTurn, PartsCutouts[kBalloonCutout], 1, 1);
    } else {
        if (y > 900) y = 900;
        KitDrawPicture(x, y, PartsCutouts[kBalloonCutout], 1);
    }
    // The box spans 140 to 240 by 12 to 112, so its centre is x + 190, y + 62, where DrawCompass
    // is centred.
    KitDrawBox(x + 140, y + 12, x + 240, y + 112, Rgb(248, 248, 216), 1);
    char name[32];
    // The name field is copied with its own size as the limit into a 32-byte buffer.
    CopyFieldText(name, sizeof name, s.name, sizeof s.name);
    KitDrawText(x + 48, y + 14, name, 0, FontHandles[JNRF20]);
    DrawInformationLines(place, s, x, y);
    DrawCompass(place, s, x + 190, y + 62);
}

}  // namespace

void DrawStationBalloon() {
    const int place = hoveredStation;
    // A hovered station below 1 means no station is under the mouse.
    if (place < 1) return;
    const StationRecord* s = StationAt(place);
    if (s == nullptr) return;
    // The balloon opens 18 pixels right of and 24 pixels above the station's map point.
    const int x = s->mapX + 18;
    const int y = s->mapY - 24;
    // Ferry places always get the stamp list, never the station balloon.
    if (place_ranges::IsFerryPlace(place)) {
        DrawFerryBalloon(x, y);
    } else {
        DrawPlaceBalloon(place, *s, x, y);
    }
}
