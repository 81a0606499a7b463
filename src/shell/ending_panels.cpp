// The ending's map hotspots and the station and ferry panels.
#include "shell/ending_panels.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "screen/picture_caches.h"

namespace {

constexpr int kPosterSlot = 4;     // PictureTable: the poster of the photo frame
constexpr int kNoStampSlot = 39;   // PictureTable: the no-stamp placeholder
// The highest usable index. Once count reaches it, later stations and the ferry all write into
// this one entry.
constexpr int kLastHotspot = kMapHotspotCapacity - 1;
// Only places 1..999 can have a map hotspot.
constexpr int kLastMapStation = 999;
using place_ranges::kFerryPlace;
using place_ranges::kFerryStampPlaces;
// Stands in for a zero tens digit on the ticket date.
constexpr int kBlankGlyph = 10;
constexpr int kFirstMonthGlyph = 11;  // July; August and September follow
constexpr int kLastMonthGlyph = 13;

std::uint32_t Rgb(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

bool IsPlace(int place) { return place >= 0 && place < kPlaceCount; }

// The date is stored as month * 100 + day and split back into those two parts for the label.
void DrawStampDate(int x, int y, int date) {
    char text[32];
    std::snprintf(text, sizeof text, "%d月%2d日", date / 100, date % 100);
    KitDrawText(x, y, text, Rgb(0, 0, 0), FontHandles[RTTN20]);
}

// Glyph numbers outside GaugeParts draw nothing.
void DrawGaugeGlyph(int glyph, int x1, int y1, int x2, int y2) {
    if (glyph < 0 || glyph >= kGaugePartCount) return;
    KitDrawPictureStretched(x1, y1, x2, y2, GaugeParts[glyph], 1);
}

// Where the icons of one station go, by the number of icons: slot (1..8), x, y, size.
struct IconPlace {
    int slot;
    int x;
    int y;
    int size;
};

// Each list places every icon by its slot, counted from 1 into the hotspot's icons. The seven-icon
// list names its slots out of order, and that order is the drawing order.
constexpr IconPlace kIcons1[] = {{1, 0, 560, 448}};
constexpr IconPlace kIcons2[] = {{1, 0, 544, 280}, {2, 168, 740, 280}};
constexpr IconPlace kIcons3[] = {{1, 0, 544, 240}, {2, 208, 544, 240}, {3, 104, 780, 240}};
constexpr IconPlace kIcons4[] = {{1, 0, 544, 240}, {2, 208, 544, 240}, {3, 0, 780, 240}, {4, 208, 780, 240}};
constexpr IconPlace kIcons5[] = {{1, 0, 544, 200}, {2, 248, 544, 200}, {3, 0, 824, 200},
                                 {4, 248, 824, 200}, {5, 124, 684, 200}};
constexpr IconPlace kIcons6[] = {{1, 0, 544, 200}, {2, 124, 584, 200}, {3, 248, 624, 200},
                                 {5, 0, 744, 200},  {6, 124, 784, 200}, {4, 248, 824, 200}};
constexpr IconPlace kIcons7[] = {{3, 268, 544, 180}, {1, 0, 544, 180},   {2, 134, 604, 180},
                                 {7, 268, 674, 180}, {5, 0, 764, 180},   {6, 134, 804, 180},
                                 {4, 268, 844, 180}};

struct IconLayout {
    const IconPlace* places;
    int count;
};

// Indexed by the number of icons. Entry 0 is never drawn from, since no icons shows the
// placeholder, and a count of 8 reuses the seven-icon layout.
constexpr IconLayout kIconLayouts[kHotspotIconSlots + 1] = {
    {nullptr, 0}, {kIcons1, 1}, {kIcons2, 2}, {kIcons3, 3}, {kIcons4, 4},
    {kIcons5, 5}, {kIcons6, 6}, {kIcons7, 7}, {kIcons7, 7},
};

void ClearCollected(MapHotspot* h) {
    h->admissionDate = 0;
    h->stampDate = 0;
    h->photoDate = 0;
    std::memset(h->icons, 0, sizeof h->icons);
}

}  // namespace

// Icon pictures are loaded on first use into ItemIcons, from a path with a three-digit icon
// number, e.g. 7 loads 007.png; numbers out of range draw nothing.
void DrawResultIcon(int x, int y, int size, int icon) {
    if (icon < 0 || icon >= kItemIconCount) return;
    if (ItemIcons[icon] < 1) {
        char path[64];
        std::snprintf(path, sizeof path, "Tk951kmH\\%03d.png", icon);
        ItemIcons[icon] = KitLoadPicture(path);
    }
    KitDrawPictureStretched(x, y, x + size, y + size, ItemIcons[icon], 1);
}

bool EndingMapHasPlace(const StationRecord& station, int place) {
    return place >= 1 && place <= kLastMapStation && station.number > 0 && station.mapX > 0;
}

// Keeps a station only when it has a ticket, a stamp, a photo or a used shop with an icon below
// 200. Shop row 0 is skipped, and once the last icon slot is reached further icons overwrite it.
// Each hotspot is a 16x16 box centred on mapY and shifted right by 920.
void BuildEndingHotspots() {
    int count = 0;
    const int shops = ShopRowsInUse() < kShopMarkCount ? ShopRowsInUse() : kShopMarkCount;
    for (int s = 1; s <= kLastMapStation; ++s) {
        const StationRecord* station = StationAt(s);
        if (station == nullptr || !EndingMapHasPlace(*station, s)) continue;
        MapHotspot& h = MapHotspotTable[count];
        // An entry that collects nothing is not counted, so the next station reuses and clears it.
        ClearCollected(&h);
        bool collected = false;
        if (gD.admissionTicket[s] != 0) {
            h.admissionDate = gD.admissionTicket[s];
            collected = true;
        }
        if (gD.stamped[s] != 0) {
            h.stampDate = gD.stamped[s];
            collected = true;
        }
        if (gD.photographed[s] != 0) {
            h.photoDate = gD.photographed[s];
            collected = true;
        }
        int slot = 0;
        for (int k = 1; k < shops; ++k) {
            const ShopRecord& shop = shopTable[k];
            if (shop.station != s || shop.iconNumber >= 200 || gD.shopUsed[k] == 0) continue;
            h.icons[slot] = shop.iconNumber;
            if (slot < kHotspotIconSlots - 1) ++slot;
            collected = true;
        }
        if (!collected) continue;
        h.station = static_cast<std::int16_t>(s);
        h.x1 = static_cast<std::int16_t>(station->mapX + 920);
        h.y1 = static_cast<std::int16_t>(station->mapY - 8);
        h.x2 = static_cast<std::int16_t>(station->mapX + 936);
        h.y2 = static_cast<std::int16_t>(station->mapY + 8);
        if (count < kLastHotspot) ++count;
    }
    const StationRecord* ferry = StationAt(kFerryPlace);
    const int x = ferry != nullptr ? ferry->mapX : 0;
    const int y = ferry != nullptr ? ferry->mapY : 0;
    // The ferry always gets the final entry, with a taller box reaching 72 above its map point,
    // whether or not anything was collected there.
    MapHotspot& h = MapHotspotTable[count];
    ClearCollected(&h);
    h.station = kFerryPlace;
    h.x1 = static_cast<std::int16_t>(x + 912);
    h.y1 = static_cast<std::int16_t>(y - 72);
    h.x2 = static_cast<std::int16_t>(x + 930);
    h.y2 = static_cast<std::int16_t>(y + 12);
    if (count < kLastHotspot) ++count;
    mapHotspotCount = count;
}

void DrawStationPanel(int hotspot) {
    if (hotspot < 0 || hotspot >= kMapHotspotCapacity) return;
    const MapHotspot& h = MapHotspotTable[hotspot];
    const int s = h.station;
    if (!IsPlace(s)) return;
    const std::uint32_t black = Rgb(0, 0, 0);

    // The name on its sign.
    KitDrawBox(0, 274, 928, 1024, Rgb(208, 208, 208), 1);
    SpaceStationName(StationName(s).s);
    // The sign text is copied into a buffer one byte longer and terminated there, so the text
    // drawn never runs past it.
    char sign[sizeof stationSignText + 1];
    std::memcpy(sign, stationSignText, sizeof stationSignText);
    sign[sizeof stationSignText] = '\0';
    DrawOutlinedText(48, 294, sign[0] == ' ' ? sign + 1 : sign, black, FontHandles[JNRF44]);

    // The admission ticket with its date printed on it.
    if (h.admissionDate > 0) {
        const int d = h.admissionDate;
        KitDrawBox(40, 360, 421, 529, Rgb(96, 96, 96), 1);
        KitDrawPictureStretched(40, 360, 420, 528,
                                AdmissionTicketPicture(s), 0);
        // Adding 4 maps month 7 to glyph 11, e.g. date 723 gives the month glyph 11, ones digit 3
        // and tens digit 2, while 705 draws the blank glyph for its tens.
        const int month = d / 100 + 4;
        if (month >= kFirstMonthGlyph && month <= kLastMonthGlyph) {
            DrawGaugeGlyph(month, 49, 363, 79, 515);
        }
        DrawGaugeGlyph(d % 10, 49, 383, 79, 402);
        const int tens = (d % 100) / 10;
        DrawGaugeGlyph(tens == 0 ? kBlankGlyph : tens, 49, 403, 79, 422);
    }

    // The stamp, or its placeholder.
    KitDrawBox(448, 274, 928, 754, Rgb(144, 144, 144), 1);
    // The placeholder is always drawn, then covered by a light box and the stamp when one exists.
    KitDrawPictureStretched(468, 469, 908, 559, PictureTable[kNoStampSlot], 1);
    if (h.stampDate > 0) {
        KitDrawBox(448, 274, 928, 754, Rgb(255, 255, 250), 1);
        KitDrawPictureStretched(456, 278, 920, 742,
                                StampPicture(s), 0);
        DrawStampDate(848, 726, gD.stamped[s]);
    }

    // The photo, or the poster on grey.
    const int photo = StationPhoto(s);
    // A handle below 1 means no photo, so the poster is drawn on grey.
    if (photo < 1) {
        KitDrawBox(448, 754, 928, 1024, Rgb(128, 128, 128), 1);
        KitDrawPictureStretched(508, 754, 868, 1024, PictureTable[kPosterSlot], 0);
    } else {
        KitDrawPictureStretched(448, 754, 928, 1024, photo, 0);
    }
    if (gD.photographed[s] > 0) KitDrawCircle(914, 768, 7, Rgb(255, 96, 48), 1);

    // The icons of the items used there.
    KitDrawBox(0, 544, 448, 1024, Rgb(160, 160, 160), 1);
    int n = 0;
    while (n < kHotspotIconSlots && h.icons[n] != 0) ++n;
    if (n == 0) {
        KitDrawPictureStretched(4, 739, 444, 829, PictureTable[kNoStampSlot], 1);
        return;
    }
    const IconLayout& layout = kIconLayouts[n];
    for (int i = 0; i < layout.count; ++i) {
        const IconPlace& p = layout.places[i];
        DrawResultIcon(p.x, p.y, p.size, h.icons[p.slot - 1]);
    }
}

void DrawFerryPanel() {
    bool any = false;
    for (int k : kFerryStampPlaces) any = any || gD.stamped[k] > 0;
    // Nothing is drawn unless at least one ferry stamp place has been stamped.
    if (!any) return;
    const std::uint32_t black = Rgb(0, 0, 0);
    KitDrawBox(0, 274, 928, 1024, Rgb(208, 208, 208), 1);
    DrawOutlinedText(48, 294, "青函連絡船", black, FontHandles[JNRF44]);
    int x = 344;
    int y = 278;
    for (int k : kFerryStampPlaces) {
        KitDrawBox(x, y, x + 240, y + 240, Rgb(144, 144, 144), 1);
        KitDrawPictureStretched(x + 10, y + 97, x + 230, y + 142, PictureTable[kNoStampSlot], 1);
        if (gD.stamped[k] > 0) {
            KitDrawBox(x, y, x + 240, y + 240, Rgb(255, 255, 250), 1);
            KitDrawPictureStretched(x, y, x + 240, y + 240,
                                    StampPicture(k), 0);
            DrawStampDate(x + 160, y + 212, gD.stamped[k]);
        }
        // Squares advance 310 to the right and wrap to x 34, 251 lower, once x passes 900: 344,
        // 654, then 964 wraps to 34.
        x += 310;
        if (x > 900) {
            x = 34;
            y += 251;
        }
    }
}
