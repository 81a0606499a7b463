// The pictures of the demo asset pack.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/layout.h"
#include "pack.h"
#include "pack_ticket.h"

namespace {

// Colours of the maps.
constexpr Rgb kSeaDay = MakeRgb(150, 190, 225);
constexpr Rgb kLandDay = MakeRgb(236, 232, 214);
constexpr Rgb kSeaNight = MakeRgb(24, 34, 62);
constexpr Rgb kLandNight = MakeRgb(62, 68, 84);

// ---- The region map ----

struct MapPoint {
    int x, y;
    bool valid;
};

MapPoint ScreenPositionOf(const MasterImage* data, int place) {
    MapPoint p{0, 0, false};
    const StationRecord& s = data->stations[place];
    if (s.number != place || s.name[0] == '\0' || (s.mapX <= 0 && s.mapY <= 0)) return p;
    MapToScreen(place, s.mapX, s.mapY);
    p.x = mapScreenX;
    p.y = mapScreenY;
    p.valid = true;
    return p;
}

bool Rideable(const SegmentRecord& s, int index) {
    return s.number == index && index > 0 && s.line >= 0 && s.fromStation > 0 && s.toStation > 0 &&
           s.fromStation < kStationCapacity && s.toStation < kStationCapacity;
}

// The land of the region: every pixel the municipality map gives to a municipality,
// widened by grow pixels (a coast fringe when drawn first in another colour).
void DrawLand(Canvas* c, const MasterImage* data, Rgb land, double grow) {
    const int w = kMunicipalityMapWidth, h = kMunicipalityMapHeight;
    const int r = static_cast<int>(grow);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h, 0);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) mask[static_cast<std::size_t>(y) * w + x] = data->map[x * h + y] != 0;
    if (r > 0) {  // a square widening, one axis at a time
        std::vector<std::uint8_t> wide(mask.size(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int d = -r; d <= r && !wide[static_cast<std::size_t>(y) * w + x]; ++d)
                    if (x + d >= 0 && x + d < w && mask[static_cast<std::size_t>(y) * w + x + d])
                        wide[static_cast<std::size_t>(y) * w + x] = 1;
        std::fill(mask.begin(), mask.end(), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int d = -r; d <= r && !mask[static_cast<std::size_t>(y) * w + x]; ++d)
                    if (y + d >= 0 && y + d < h && wide[static_cast<std::size_t>(y + d) * w + x])
                        mask[static_cast<std::size_t>(y) * w + x] = 1;
    }
    cairo_surface_flush(c->surface);
    unsigned char* px = cairo_image_surface_get_data(c->surface);
    const int stride = cairo_image_surface_get_stride(c->surface);
    // With the clear operator the land is cut out of the canvas instead.
    const std::uint32_t colour = cairo_get_operator(c->cr) == CAIRO_OPERATOR_CLEAR
                                     ? 0u
                                     : 0xFF000000u | (static_cast<std::uint32_t>(land.r * 255 + 0.5) << 16) |
                                           (static_cast<std::uint32_t>(land.g * 255 + 0.5) << 8) |
                                           static_cast<std::uint32_t>(land.b * 255 + 0.5);
    for (int y = 0; y < h && y < c->height; ++y)
        for (int x = 0; x < w && x < c->width; ++x)
            if (mask[static_cast<std::size_t>(y) * w + x])
                std::memcpy(px + static_cast<std::size_t>(y) * stride + x * 4, &colour, 4);
    cairo_surface_mark_dirty(c->surface);
}

constexpr double kMapLabelSize = 12;

struct MapLabel {
    double x, y;  // top-left corner of the label
    std::string text;
};

// Where the place names go on the region map: each beside its place, on the first of
// eight sides where it covers no other name, no place, none of the boxes and texts the
// journey screen draws at fixed places over the map and neither of the map's plates;
// railway stations are placed first.
std::vector<MapLabel> PlaceMapLabels(Pack* pack, Canvas* c) {
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> screenBoxes;
    for (int k = 0; k < kMapScreenBoxCount; ++k) {
        const ScreenBox& b = kMapScreenBoxes[k];
        screenBoxes.push_back({static_cast<double>(b.x), static_cast<double>(b.y), static_cast<double>(b.x + b.width),
                               static_cast<double>(b.y + b.height)});
    }
    for (const auto& p : kRegionMapPlates) screenBoxes.push_back({p[0], p[1], p[0] + p[2], p[1] + p[3]});
    auto overlap = [](const Box& a, const Box& b) {
        double w = std::min(a.x1, b.x1) - std::max(a.x0, b.x0), h = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
        return w > 0 && h > 0 ? w * h : 0.0;
    };
    std::vector<Box> taken;
    std::vector<int> order;
    for (int p = 1; p < kStationCapacity; ++p) {
        MapPoint a = ScreenPositionOf(pack->data, p);
        if (!a.valid || p == 1061) continue;
        taken.push_back({a.x - 3.0, a.y - 3.0, a.x + 3.0, a.y + 3.0});
        order.push_back(p);
    }
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        bool ra = a <= 870, rb = b <= 870;
        return ra && !rb;
    });
    std::vector<MapLabel> labels;
    const double h = kMapLabelSize;
    for (int p : order) {
        MapPoint a = ScreenPositionOf(pack->data, p);
        std::string name = ToUtf8(FixedText(pack->data->stations[p].name, sizeof pack->data->stations[p].name).c_str());
        const double w = TextWidth(c, kMapLabelSize, name.c_str());
        const double sides[8][2] = {{5, -h / 2},      {-5 - w, -h / 2}, {-w / 2, -5 - h}, {-w / 2, 5},
                                    {4, -4 - h},      {4, 4},           {-4 - w, -4 - h}, {-4 - w, 4}};
        Box best{};
        double bestCost = -1;
        for (const auto& s : sides) {
            Box b{a.x + s[0], a.y + s[1], a.x + s[0] + w, a.y + s[1] + h};
            double cost = 0;
            if (b.x0 < 2 || b.y0 < 2 || b.x1 > 998 || b.y1 > 928) cost += 1e6;
            for (const Box& k : screenBoxes) cost += 100 * overlap(b, k);
            for (const Box& t : taken) cost += overlap(b, t);
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = b;
            }
            if (cost == 0) break;
        }
        taken.push_back({best.x0 - 3, best.y0, best.x1 + 3, best.y1});  // a gap before the next name on the line
        labels.push_back({best.x0, best.y0, name});
    }
    return labels;
}

void DrawPlaceNames(Pack* pack, Canvas* c, Rgb ink, Rgb outline) {
    for (const MapLabel& l : PlaceMapLabels(pack, c)) {
        OutlinedText(c, l.x, l.y + kMapLabelSize * 0.86, kMapLabelSize, ink, outline, l.text.c_str());
    }
}

// The map's caption sits below the map between the volume panel (x below 100) and the
// photo frame (x from 400), which the screen draws over this strip.
constexpr double kCaptionX = 108;
constexpr double kCaptionWidth = 284;

void DrawRegionMap(Pack* pack, bool night) {
    Canvas c;
    if (!CanvasOpen(&c, 1000, 1024)) return;
    const Rgb sea = night ? kSeaNight : kSeaDay;
    const Rgb land = night ? kLandNight : kLandDay;
    const Rgb label = night ? MakeRgb(220, 220, 200) : kInk;
    FillAll(&c, sea);
    DrawLand(&c, pack->data, night ? MakeRgb(90, 96, 110) : MakeRgb(214, 206, 180), 6);
    DrawLand(&c, pack->data, land, 0);
    // Municipality borders, faint, on the land only.
    const std::uint8_t* map = pack->data->map;
    cairo_surface_flush(c.surface);
    unsigned char* px = cairo_image_surface_get_data(c.surface);
    const int stride = cairo_image_surface_get_stride(c.surface);
    auto pixel = [&](int x, int y) { return reinterpret_cast<std::uint32_t*>(px + static_cast<std::size_t>(y) * stride + x * 4); };
    const std::uint32_t border = night ? 0xFF545A6Cu : 0xFFDED6BEu;
    const std::uint32_t open = 0xFF000000u | (static_cast<std::uint32_t>(land.r * 255 + 0.5) << 16) |
                               (static_cast<std::uint32_t>(land.g * 255 + 0.5) << 8) |
                               static_cast<std::uint32_t>(land.b * 255 + 0.5);
    for (int x = 1; x < kMunicipalityMapWidth; ++x) {
        for (int y = 1; y < kMunicipalityMapHeight; ++y) {
            std::uint8_t m = map[x * kMunicipalityMapHeight + y];
            if ((m != map[(x - 1) * kMunicipalityMapHeight + y] || m != map[x * kMunicipalityMapHeight + y - 1]) &&
                *pixel(x, y) == open) {
                *pixel(x, y) = border;
            }
        }
    }
    cairo_surface_mark_dirty(c.surface);
    DrawPlaceNames(pack, &c, label, night ? kSeaNight : kWhite);
    DrawStatusPlates(&c, night);
    FillBox(&c, 0, 930, 1000, 94, night ? MakeRgb(40, 44, 56) : MakeRgb(200, 196, 184));
    Panel(&c, kCaptionX, 944, kCaptionWidth, 64, night ? MakeRgb(52, 58, 76) : kCream, kEdge);
    // The same words at the same place by day and by night: while the screen fades
    // from one map to the other both pictures show at once, and the caption must not
    // double.
    TextInBox(&c, kCaptionX + 8, 944, kCaptionWidth - 16, 64, 28, label, U8(u8"デモ地方 鉄道路線図"));
    SavePicture(pack, &c, "Tk951MunF", night ? "Haikei02v5.png" : "Haikei01v5.png");
    CanvasClose(&c);
}

// The frame over the municipality layer: the sea masked, the land left open. The
// layer covers the names the map prints, so the frame prints them again over it, at
// the same places, in the colours of the day map.
void DrawMapFrame(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1000, 1024)) return;
    FillAll(&c, MakeRgb(70, 100, 140));
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    DrawLand(&c, pack->data, kWhite, 0);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
    DrawPlaceNames(pack, &c, kInk, kWhite);
    DrawStatusPlates(&c, false);
    FillBox(&c, 0, 930, 1000, 94, MakeRgb(200, 196, 184));
    FrameBox(&c, 0, 0, 1000, 930, kEdge, 4);
    Panel(&c, kCaptionX, 944, kCaptionWidth, 64, kCream, kEdge);
    TextInBox(&c, kCaptionX + 8, 944, kCaptionWidth - 16, 64, 28, kInk, U8(u8"デモ地方 市町村踏破図"));
    SavePicture(pack, &c, "Tk951MunF", "Haikei00v5.png");
    CanvasClose(&c);
}

// One overlay per municipality: its pixels of the municipality map in white.
void DrawMunicipalityOverlays(Pack* pack) {
    const std::uint8_t* map = pack->data->map;
    for (int m = 1; m <= 212; ++m) {
        Canvas c;
        if (!CanvasOpen(&c, kMunicipalityMapWidth, kMunicipalityMapHeight)) return;
        cairo_surface_flush(c.surface);
        unsigned char* px = cairo_image_surface_get_data(c.surface);
        const int stride = cairo_image_surface_get_stride(c.surface);
        const std::uint32_t fill = 0xB0B0B0B0u;  // white at alpha 0xB0, premultiplied
        for (int x = 0; x < kMunicipalityMapWidth; ++x) {
            for (int y = 0; y < kMunicipalityMapHeight; ++y) {
                if (map[x * kMunicipalityMapHeight + y] == m) {
                    std::memcpy(px + static_cast<std::size_t>(y) * stride + x * 4, &fill, 4);
                }
            }
        }
        cairo_surface_mark_dirty(c.surface);
        SavePicture(pack, &c, "Tk951MunF", Format("x%03d.png", m).c_str());
        CanvasClose(&c);
    }
}

void DrawCityMap(Pack* pack, const char* file, const char8_t* title, bool night, int seed) {
    Canvas c;
    if (!CanvasOpen(&c, 1000, 1024)) return;
    FillAll(&c, night ? kLandNight : kLandDay);
    const Rgb block = night ? MakeRgb(80, 86, 104) : MakeRgb(222, 214, 196);
    for (int bx = 0; bx < 10; ++bx) {
        for (int by = 0; by < 9; ++by) {
            int w = 80 - ((bx * 7 + by * 3 + seed) % 3) * 10;
            FillBox(&c, 20 + bx * 98, 20 + by * 100, w, 80, block);
        }
    }
    FillBox(&c, 0, 470 + seed * 10, 1000, 18, night ? MakeRgb(40, 60, 100) : MakeRgb(150, 190, 225));
    FillBox(&c, 0, 930, 1000, 94, night ? MakeRgb(40, 44, 56) : MakeRgb(200, 196, 184));
    DrawStatusPlates(&c, night, seed == 0);
    Panel(&c, kCaptionX, 944, kCaptionWidth, 64, night ? MakeRgb(52, 58, 76) : kCream, kEdge);
    TextInBox(&c, kCaptionX + 8, 944, kCaptionWidth - 16, 64, 28, night ? MakeRgb(220, 220, 200) : kInk, U8(title));
    SavePicture(pack, &c, "Tk951MunF", file);
    CanvasClose(&c);
}

// ---- Full-screen pictures ----

void DrawTitleBlock(Canvas* c, double x, double y, double scale) {
    OutlinedText(c, x, y, 120 * scale, kNavy, kWhite, "Tk951Mun");
    OutlinedText(c, x + 6, y + 80 * scale, 48 * scale, MakeRgb(160, 40, 40), kWhite,
                 U8(u8"1983年夏 デモ地方 鉄道の旅"));
}

void DrawLoading(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    FillAll(&c, MakeRgb(226, 236, 244));
    FillBox(&c, 0, 760, 1920, 264, MakeRgb(170, 200, 150));
    Line(&c, 0, 800, 1920, 800, MakeRgb(110, 90, 70), 6);
    for (int x = 0; x < 1920; x += 40) Line(&c, x, 792, x + 10, 808, MakeRgb(130, 110, 90), 4);
    DrawTitleBlock(&c, 180, 420, 1.0);
    Text(&c, 1700, 960, 36, kInk, U8(u8"読み込み中です…"), kAlignRight);
    SavePicture(pack, &c, "Tk951MunF", "Reading.png");
    CanvasClose(&c);
}

void DrawOpening(Pack* pack) {
    Canvas back;
    if (!CanvasOpen(&back, 3840, 2044)) return;
    FillAll(&back, MakeRgb(186, 214, 238));
    FillBox(&back, 0, 1600, 3840, 444, MakeRgb(150, 186, 130));
    cairo_t* cr = back.cr;
    cairo_set_source_rgb(cr, 120, 150, 120);
    cairo_set_source_rgb(cr, 0.47, 0.58, 0.50);
    cairo_move_to(cr, 0, 1600);
    for (int x = 0; x <= 3840; x += 160) cairo_line_to(cr, x, 1600 - 180 - 120 * std::sin(x / 300.0) * std::sin(x / 770.0));
    cairo_line_to(cr, 3840, 1600);
    cairo_close_path(cr);
    cairo_fill(cr);
    Line(&back, 0, 1760, 3840, 1760, MakeRgb(110, 90, 70), 8);
    for (int x = 0; x < 3840; x += 48) Line(&back, x, 1750, x + 12, 1770, MakeRgb(130, 110, 90), 5);
    for (int i = 0; i < 12; ++i) FillCircle(&back, 200 + i * 320, 1180 + (i % 3) * 40, 60, kWhite, 0.8);
    SavePicture(pack, &back, "Tk951MunF", "OpeningB.png");
    CanvasClose(&back);

    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    DrawTitleBlock(&c, 130, 560, 0.9);
    Text(&c, 140, 812, 26, kInk, U8(u8"ボタンまたは Tab / Enter で選んでください"));
    SavePicture(pack, &c, "Tk951MunF", "OpeningF.png");
    CanvasClose(&c);
}

void DrawCredits(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1248, 960)) return;
    Panel(&c, 0, 0, 1248, 960, kCream, kEdge, 16);
    Text(&c, 60, 110, 48, kNavy, U8(u8"クレジット"));
    const char8_t* lines[] = {
        u8"Tk951Mun デモ版",
        u8"絵・音・動画：ビルド時に生成したデモ素材",
        u8"文字：IPAゴシック（IPAフォントライセンス v1.0）",
        u8"地図・時刻表：架空のデモ地方",
    };
    for (int i = 0; i < 4; ++i) Text(&c, 80, 240 + 90 * i, 34, kInk, U8(lines[i]));
    SavePicture(pack, &c, "Tk951MunF", "Copyright.png");
    CanvasClose(&c);
}

// The ending picture: the ending shows its band (0, 0)-(928, 100) above the result
// panel and prints the banner of the goal or of the failure across it from (40, 38),
// so the band holds no words: bunting after a goal, a quiet track after a failure.
void DrawEnding(Pack* pack, const char* file, bool goal) {
    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    FillBox(&c, 0, 0, 928, 1024, goal ? MakeRgb(250, 238, 210) : MakeRgb(214, 218, 228));
    if (goal) {
        const Rgb flags[] = {MakeRgb(220, 70, 60), MakeRgb(240, 190, 50), MakeRgb(70, 150, 90), MakeRgb(60, 110, 200)};
        Line(&c, 0, 6, 928, 6, MakeRgb(150, 110, 70), 2);
        for (int i = 0; i < 31; ++i) {
            cairo_move_to(c.cr, 8 + 30 * i, 6);
            cairo_line_to(c.cr, 28 + 30 * i, 6);
            cairo_line_to(c.cr, 18 + 30 * i, 26);
            cairo_close_path(c.cr);
            const Rgb& f = flags[i % 4];
            cairo_set_source_rgb(c.cr, f.r, f.g, f.b);
            cairo_fill(c.cr);
        }
    }
    const Rgb rail = goal ? MakeRgb(150, 110, 70) : MakeRgb(120, 126, 140);
    for (int x = 4; x < 928; x += 24) Line(&c, x, 84, x + 8, 98, rail, 4);
    Line(&c, 0, 88, 928, 88, rail, 3);
    Line(&c, 0, 95, 928, 95, rail, 3);
    SavePicture(pack, &c, "Tk951MunF", file);
    CanvasClose(&c);
}

void DrawQuitPicture(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    FillAll(&c, MakeRgb(20, 28, 48));
    Text(&c, 960, 500, 64, MakeRgb(240, 240, 230), U8(u8"またのご乗車をお待ちしております"), kAlignCentre);
    Text(&c, 960, 580, 32, MakeRgb(180, 190, 210), "Tk951Mun", kAlignCentre);
    SavePicture(pack, &c, "Tk951Muna", "Tk951MunM97.png");
    CanvasClose(&c);
}

// The save screen's frame: a veil over the journey with a band for the buttons (its
// title is the strip the screen draws at (125, 484)) and, below them, for the banner
// of a save (its text from (690, 550), 32 pixels high).
void DrawEscMenu(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    FillAll(&c, MakeRgb(0, 0, 0), 0.35);
    FillBox(&c, 100, 440, 1800, 164, MakeRgb(236, 240, 246), 0.95);
    FrameBox(&c, 100, 440, 1800, 164, kEdge, 3);
    SavePicture(pack, &c, "Tk951MunF", "EscMenu.png");
    CanvasClose(&c);
}

// ---- Menu sheets ----

// The slot page or the load list: the panel with the places of the slot tiles (the
// tiles of slots 1 to 8 in two rows of four, then 9, 10 and the automatic slot 11 at
// x 19, 265 and 757). The save screen offers slots 1 to 10 only.
void DrawSlotPanel(Canvas* c, int top, const char8_t* title, int slots) {
    Panel(c, 0, top, 1024, 768, MakeRgb(236, 240, 246), kEdge, 14);
    Text(c, 24, top + 76, 40, kNavy, U8(title));
    const int rowX[] = {19, 265, 511, 757};
    const int lastRowX[] = {19, 265, 757};
    for (int i = 0; i < slots; ++i) {
        int x = i < 8 ? rowX[i % 4] : lastRowX[i - 8], y = 112 + 212 * (i / 4);
        FrameBox(c, x, top + y, 244, 210, MakeRgb(180, 188, 200), 2);
        Text(c, x + 8, top + y + 24, 18, MakeRgb(120, 128, 140),
             i == 10 ? U8(u8"11 自動セーブ") : Format("%02d", i + 1).c_str());
    }
}

// The three row bands the screens draw last over the rows of tiles (at row y + 146 to
// + 198, where the tiles print their lines): only their ends, in the panel's margins,
// carry a tab.
void DrawSlotBands(Canvas* c, int y0) {
    for (int k = 0; k < 3; ++k) {
        FillBox(c, 2, y0 + 52 * k + 8, 14, 36, MakeRgb(150, 120, 90), 0.9);
        FillBox(c, 1006, y0 + 52 * k + 8, 14, 36, MakeRgb(150, 120, 90), 0.9);
    }
}

void DrawMenuData5(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    Panel(&c, 0, 0, 256, 48, MakeRgb(247, 194, 241), kEdge, 8);
    TextInBox(&c, 0, 0, 256, 48, 26, kInk, U8(u8"戻る"));
    Panel(&c, 0, 48, 240, 52, MakeRgb(90, 90, 90), kEdge, 6);
    TextInBox(&c, 0, 48, 240, 52, 24, kWhite, U8(u8"空きスロット"));
    FillBox(&c, 512, 0, 512, 100, MakeRgb(206, 214, 228));
    DrawSlotBands(&c, 100);
    DrawSlotPanel(&c, 256, u8"セーブするスロットを選んでください", 10);
    Panel(&c, 748, 256 + 50, 256, 48, kButton, kEdge, 8);
    TextInBox(&c, 748, 256 + 50, 256, 48, 26, kInk, U8(u8"戻る"));
    SavePicture(pack, &c, "Tk951MunF", "MenuData5.png");
    CanvasClose(&c);
}

void DrawMenuData4(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    DrawSlotBands(&c, 100);
    DrawSlotPanel(&c, 256, u8"続きから遊ぶ旅を選んでください", 11);
    Panel(&c, 748, 256 + 50, 256, 48, kButton, kEdge, 8);
    TextInBox(&c, 748, 256 + 50, 256, 48, 26, kInk, U8(u8"戻る"));
    SavePicture(pack, &c, "Tk951MunF", "MenuData4.png");
    CanvasClose(&c);
}

// The title menu's buttons (start, load, quit: 384 x 80; the credits link: 308 x 32)
// leave a transparent rim around their face: the menu draws the highlight box of the
// pointed-at or focused button under its picture, and the rim shows it.
void DrawMenuData0(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    constexpr int rim = kButtonRim, linkRim = kButtonRim / 2;
    static const Piece pieces[] = {
        {rim, rim, 384 - 2 * rim, 80 - 2 * rim, u8"新しい旅をはじめる", kButton, kInk},
        {rim, 80 + rim, 384 - 2 * rim, 80 - 2 * rim, u8"続きから", kButton, kInk},
        {rim, 160 + rim, 384 - 2 * rim, 80 - 2 * rim, u8"終了する", kButton, kInk},
        {0, 256, 256, 48, u8"戻る", kButton, kInk},
        {0, 304, 256, 48, u8"戻る", MakeRgb(230, 236, 240), kInk},
        {0, 352, 256, 48, u8"戻る", MakeRgb(247, 194, 241), kInk},
        {linkRim, 736 + linkRim, 308 - 2 * linkRim, 32 - 2 * linkRim, u8"クレジット", MakeRgb(230, 236, 240),
         kNavy},
    };
    DrawPieces(&c, pieces, static_cast<int>(sizeof pieces / sizeof pieces[0]));
    // The check mark.
    FillBox(&c, 0, 472, 40, 40, kWhite);
    FrameBox(&c, 0, 472, 40, 40, kEdge, 2);
    cairo_set_source_rgb(c.cr, 0.8, 0.1, 0.1);
    cairo_set_line_width(c.cr, 6);
    cairo_move_to(c.cr, 7, 492);
    cairo_line_to(c.cr, 17, 503);
    cairo_line_to(c.cr, 34, 478);
    cairo_stroke(c.cr);
    // The option panel frame and the page background (both stretched).
    Panel(&c, 384, 128, 640, 128, MakeRgb(246, 248, 252), kEdge, 14);
    FillBox(&c, 384, 256, 640, 128, MakeRgb(206, 214, 228));
    SavePicture(pack, &c, "Tk951MunF", "MenuData0.png");
    CanvasClose(&c);
}

// The option panel of the title menu, drawn at (905, 216): labels beside the items.
void DrawMenuData1(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    const int ox = 905, oy = 216;
    Text(&c, 251, 140 - 0, 28, kNavy, U8(u8"旅の目標"));
    const char8_t* goals[] = {u8"全市町村（通過）", u8"全市町村（昼間）", u8"全市町村（乗降）", u8"全市町村（利用）"};
    for (int k = 0; k < 4; ++k) {
        FrameBox(&c, 1163 - ox, 376 + 40 * k - oy, 26, 26, kEdge, 2);
        Text(&c, 1196 - ox, 396 + 40 * k - oy, 22, kInk, U8(goals[k]));
    }
    FrameBox(&c, 1163 - ox, 559 - oy, 26, 26, kEdge, 2);
    Text(&c, 1196 - ox, 579 - oy, 22, kInk, U8(u8"安楽モード"));
    FrameBox(&c, 1163 - ox, 639 - oy, 26, 26, kEdge, 2);
    Text(&c, 1196 - ox, 659 - oy, 22, kInk, U8(u8"全線踏破（鉄道・全路線）"));
    const int xs[9] = {1330, 1380, 1429, 1479, 1529, 1578, 1628, 1678, 1727};
    const char8_t* rows[] = {u8"音楽", u8"効果音"};
    for (int r = 0; r < 2; ++r) {
        int y = (r == 0 ? 757 : 814) - oy;
        Text(&c, 1000 - ox, y + 8, 22, kInk, U8(rows[r]));
        Line(&c, xs[0] - ox, y, xs[8] - ox, y, MakeRgb(150, 160, 180), 4);
        for (int i = 0; i < 9; ++i) {
            FillCircle(&c, xs[i] - ox, y, 5, kEdge);
            Text(&c, xs[i] - ox, y + 30, 14, kEdge, Format("%d", i + 1).c_str(), kAlignCentre);
        }
    }
    FrameBox(&c, 999 - ox, 854 - oy, 26, 26, kEdge, 2);
    Text(&c, 1034 - ox, 874 - oy, 22, kInk, U8(u8"消音"));
    // Volume knobs (drawn turned at three quarters).
    for (int k = 0; k < 2; ++k) {
        Panel(&c, 64 * k + 8, 928, 48, 96, k == 0 ? MakeRgb(120, 150, 220) : MakeRgb(220, 150, 120), kEdge, 10);
        Line(&c, 64 * k + 32, 940, 64 * k + 32, 1010, kWhite, 4);
    }
    SavePicture(pack, &c, "Tk951MunF", "MenuData1.png");
    CanvasClose(&c);
}

void DrawDialogSheet(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1588, 888)) return;
    Panel(&c, 0, 0, 1588, 888, kCream, kEdge, 18);
    FrameBox(&c, 12, 12, 1564, 864, MakeRgb(200, 188, 160), 3);
    // The corners that make the small dialog frame.
    for (int i = 0; i < 4; ++i) {
        double x = (i % 2) * 1104, y = (i / 2) * 614;
        FillCircle(&c, x + (i % 2 ? 460 : 24), y + (i / 2 ? 250 : 24), 8, MakeRgb(200, 160, 100));
    }
    SavePicture(pack, &c, "Tk951MunF", "Tk951kmSub.png");
    CanvasClose(&c);
}

void DrawSmallPictures(Pack* pack) {
    Canvas c;
    // The player arrow, pointing to its top-left corner.
    if (CanvasOpen(&c, 28, 28)) {
        cairo_move_to(c.cr, 1, 1);
        cairo_line_to(c.cr, 26, 10);
        cairo_line_to(c.cr, 16, 14);
        cairo_line_to(c.cr, 24, 25);
        cairo_line_to(c.cr, 20, 27);
        cairo_line_to(c.cr, 12, 17);
        cairo_line_to(c.cr, 8, 26);
        cairo_close_path(c.cr);
        cairo_set_source_rgb(c.cr, 0.9, 0.1, 0.1);
        cairo_fill_preserve(c.cr);
        cairo_set_source_rgb(c.cr, 1, 1, 1);
        cairo_set_line_width(c.cr, 1.5);
        cairo_stroke(c.cr);
        SavePicture(pack, &c, "Tk951MunF", "Yajirushi03.png");
        CanvasClose(&c);
    }
    const char* posters[] = {"Tk951PosterS.png", "Tk951PosterS2.png"};
    for (int i = 0; i < 2; ++i) {
        if (!CanvasOpen(&c, 288, 258)) return;
        FillAll(&c, i == 0 ? MakeRgb(246, 230, 200) : MakeRgb(210, 230, 246));
        FrameBox(&c, 0, 0, 288, 258, kEdge, 4);
        Text(&c, 144, 110, 40, kRed, U8(u8"旅に出よう"), kAlignCentre);
        Text(&c, 144, 170, 24, kInk, U8(u8"デモ地方の鉄道"), kAlignCentre);
        Text(&c, 144, 220, 18, kInk, U8(u8"写真はまだありません"), kAlignCentre);
        SavePicture(pack, &c, "Tk951MunF", posters[i]);
        CanvasClose(&c);
    }
    const char* meters[] = {"TaxiMeter1.png", "TaxiMeter2.png"};
    for (int i = 0; i < 2; ++i) {
        if (!CanvasOpen(&c, 360, 140)) return;
        Panel(&c, 0, 0, 360, 140, i == 0 ? MakeRgb(40, 44, 52) : MakeRgb(24, 20, 40), MakeRgb(160, 160, 170), 12);
        Text(&c, 20, 40, 24, i == 0 ? MakeRgb(255, 220, 80) : MakeRgb(200, 160, 255),
             i == 0 ? U8(u8"賃走") : U8(u8"深夜 割増"));
        Text(&c, 20, 104, 22, kWhite, U8(u8"料金"));
        FillBox(&c, 140, 64, 200, 52, MakeRgb(8, 12, 8));
        Text(&c, 346, 132, 16, kWhite, U8(u8"円"), kAlignRight);
        SavePicture(pack, &c, "Tk951MunF", meters[i]);
        CanvasClose(&c);
    }
    // The date stamp printed over an admission ticket, read from the bottom up: a
    // month strip (32 x 160; "7月" and so on in its lower part, "日" at its top) with
    // the day's tens digit over its rows 40 to 59 and the ones digit over rows 20 to
    // 39; the digits 0 to 9 bottom up from (0, 220), then a blank, each 32 x 20.
    if (CanvasOpen(&c, 128, 240)) {
        const Rgb stamp = MakeRgb(200, 30, 40);
        for (int i = 0; i < 10; ++i) UpwardText(&c, 16, 230 - 20 * i, 22, stamp, Format("%d", i).c_str());
        for (int k = 0; k < 3; ++k) {
            const double x = 32 + 32 * k + 16;
            UpwardText(&c, x, 80 + 112, 22, stamp, (Format("%d", 7 + k) + U8(u8"月")).c_str());
            UpwardText(&c, x, 80 + 10, 18, stamp, U8(u8"日"));
        }
        SavePicture(pack, &c, "Tk951MunF", "Tk951datng.png");
        CanvasClose(&c);
    }
    // The wipe pattern of every cross-fade (the map between day and night, the title,
    // quit and ending fades, the ride view): one ramp as large as the back buffer, its
    // grey levels rising from the top-left corner to the bottom-right one. The kit
    // repeats a smaller pattern, and each repetition then wipes on its own with a seam
    // at its edges; this one never repeats on the screen, and neighbouring pixels
    // differ by one level at most, so a fade sweeps over the picture as one soft edge
    // (over the map, the other map comes in from the east: night at sunset, day at
    // sunrise).
    if (CanvasOpen(&c, kBlendWidth, kBlendHeight)) {
        cairo_surface_flush(c.surface);
        unsigned char* px = cairo_image_surface_get_data(c.surface);
        const int stride = cairo_image_surface_get_stride(c.surface);
        const int span = (kBlendWidth - 1) + (kBlendHeight - 1);
        for (int y = 0; y < kBlendHeight; ++y) {
            for (int x = 0; x < kBlendWidth; ++x) {
                std::uint32_t g = static_cast<std::uint32_t>((x + y) * 255 / span);
                std::uint32_t v = 0xFF000000u | (g << 16) | (g << 8) | g;
                std::memcpy(px + static_cast<std::size_t>(y) * stride + x * 4, &v, 4);
            }
        }
        cairo_surface_mark_dirty(c.surface);
        SavePicture(pack, &c, "Tk951MunF", "BlendGraphT.bmp");
        CanvasClose(&c);
    }
    // The window icon.
    if (CanvasOpen(&c, 64, 64)) {
        Panel(&c, 0, 0, 64, 64, kNavy, kWhite, 12);
        FillBox(&c, 8, 40, 48, 4, kWhite);
        FillBox(&c, 14, 20, 36, 18, MakeRgb(230, 90, 60));
        FillCircle(&c, 22, 42, 5, kWhite);
        FillCircle(&c, 42, 42, 5, kWhite);
        SavePicture(pack, &c, "Tk951MunF", "Icon107.png");
        CanvasClose(&c);
    }
}

// ---- Places: photos, stamps, admission tickets ----

// The stamp of a place (464 x 464, opaque): a ring with the place's name, on white
// paper. The stamp button shows the whole picture in a box of its own that its labels
// and note leave clear (kStampArea), so the stamp fills the picture.
constexpr int kStampSize = 464;
constexpr Rgb kStampInk = MakeRgb(190, 25, 40);

void DrawStamp(Pack* pack, Canvas* c, const std::string& name, int place) {
    FillAll(c, kWhite);
    cairo_set_source_rgb(c->cr, kStampInk.r, kStampInk.g, kStampInk.b);
    cairo_set_line_width(c->cr, 10);
    cairo_new_sub_path(c->cr);
    cairo_arc(c->cr, 232, 232, 200, 0, 2 * M_PI);
    cairo_stroke(c->cr);
    TextInBox(c, 60, 150, 344, 100, 72, kStampInk, name.c_str());
    Text(c, 232, 320, 30, kStampInk, U8(u8"記念スタンプ 1983"), kAlignCentre);
    CheckPictureClear(pack, c, 0, 0, kStampSize, kStampSize, kStampShow, StampTexts(),
                      Format("Tk951MunJ\\s%03d.jpg", place).c_str());
}

void DrawPlacePictures(Pack* pack) {
    for (int p = 1; p < kStationCapacity; ++p) {
        const StationRecord& s = pack->data->stations[p];
        if (s.number != p || s.name[0] == '\0') continue;
        std::string name = ToUtf8(FixedText(s.name, sizeof s.name).c_str());
        Canvas c;
        // Photo of the station.
        if (!CanvasOpen(&c, 480, 270)) return;
        FillAll(&c, HueOf(p, 0.75));
        FillBox(&c, 0, 190, 480, 80, MakeRgb(150, 140, 120));
        FillBox(&c, 110, 100, 260, 100, MakeRgb(236, 226, 204));
        FillBox(&c, 100, 86, 280, 20, MakeRgb(120, 70, 50));
        Panel(&c, 150, 120, 180, 44, kWhite, kInk, 4);
        TextInBox(&c, 150, 120, 180, 44, 28, kInk, name.c_str());
        SavePicture(pack, &c, "Tk951MunJ", Format("n%03d.jpg", p).c_str());
        CanvasClose(&c);
        // Stamp.
        if (!CanvasOpen(&c, kStampSize, kStampSize)) return;
        DrawStamp(pack, &c, name, p);
        SavePicture(pack, &c, "Tk951MunJ", Format("s%03d.jpg", p).c_str());
        CanvasClose(&c);
        // Admission ticket.
        if (!CanvasOpen(&c, kTicketWidth, kTicketHeight)) return;
        DrawAdmissionTicket(&c, name, AdmissionPrice(pack->data, p));
        CheckPictureClear(pack, &c, 0, 0, kTicketWidth, kTicketHeight, kTicketShow, AdmissionTicketTexts(),
                          Format("Tk951MunJ\\%03d.jpg", p).c_str());
        SavePicture(pack, &c, "Tk951MunJ", Format("%03d.jpg", p).c_str());
        CanvasClose(&c);
    }
    // The souvenir ticket of place 406 ("幸福ゆき乗車券", 180 yen at its window).
    Canvas c;
    if (!CanvasOpen(&c, 460, 204)) return;
    const Rgb paper = MakeRgb(236, 226, 236);
    FillAll(&c, paper);
    FrameBox(&c, 4, 4, 452, 196, MakeRgb(170, 90, 130), 3);
    Text(&c, 240, 72, 36, kNavy, U8(u8"乗 車 券"), kAlignCentre);
    Text(&c, 240, 132, 40, MakeRgb(190, 40, 90), U8(u8"幸福ゆき"), kAlignCentre);
    Text(&c, 440, 182, 24, kInk, U8(u8"180円"), kAlignRight);
    CheckPictureClear(pack, &c, 0, 0, c.width, c.height, kTicketShow, SouvenirTicketTexts(), "Tk951MunJ\\x406.jpg");
    SavePicture(pack, &c, "Tk951MunJ", "x406.jpg");
    CanvasClose(&c);
}

// ---- Scene pictures ----

// A scene picture: a backdrop, or an overlay that the dialogs draw over a backdrop.
// The dialogs stack a backdrop, a counter overlay (b04a and the like) and a figure
// overlay (the a series), so each kind keeps its name tag in a corner of its own:
// the backdrop top left, the counter on its counter at the bottom left, the figure on
// its figure at the right.
enum SceneKind { kSceneBackdrop, kSceneFigure, kSceneCounter };

void DrawScene(Pack* pack, const char* file, int number, SceneKind kind, int width, int height) {
    Canvas c;
    if (!CanvasOpen(&c, width, height)) return;
    const double w = width, h = height;
    if (kind == kSceneFigure) {
        const Rgb col = HueOf(number + 40, 0.4);
        FillCircle(&c, w * 0.76, h * 0.42, h * 0.08, col);
        Panel(&c, w * 0.62, h * 0.52, w * 0.28, h * 0.4, col, kEdge, 12);
        Panel(&c, w * 0.63, h * 0.78, w * 0.26, 36, kWhite, kEdge, 6);
        TextInBox(&c, w * 0.63, h * 0.78, w * 0.26, 36, 22, kInk, file);
    } else if (kind == kSceneCounter) {
        const Rgb col = HueOf(number + 40, 0.5);
        Panel(&c, w * 0.04, h * 0.72, w * 0.52, h * 0.24, col, kEdge, 8);
        Panel(&c, w * 0.06, h * 0.86, 170, 36, kWhite, kEdge, 6);
        TextInBox(&c, w * 0.06, h * 0.86, 170, 36, 22, kInk, file);
    } else {
        FillAll(&c, HueOf(number, 0.7));
        FillBox(&c, 0, h * 0.66, w, h * 0.34, HueOf(number + 17, 0.5));
        Panel(&c, 12, 12, 170, 44, kWhite, kEdge, 6);
        TextInBox(&c, 12, 12, 170, 44, 26, kInk, file);
    }
    SavePicture(pack, &c, "Tk951kmK", file);
    CanvasClose(&c);
}

bool LargeScene(int entry) {
    return (entry >= 55 && entry <= 58) || entry == 63 || (entry >= 77 && entry <= 80) || entry == 82;
}

void DrawScenePictures(Pack* pack) {
    for (int i = 1; i <= 18; ++i) DrawScene(pack, Format("a%02d.png", i).c_str(), i, kSceneFigure, 680, 680);
    for (int n = 1; n <= 63; ++n) {
        if (n > 21 && n < 31) continue;
        // Files 1..21 are entries 21..41, files 31..63 entries 51..83.
        bool large = LargeScene(n + 20);
        DrawScene(pack, Format("b%02d.jpg", n).c_str(), 100 + n, kSceneBackdrop, large ? 888 : 680,
                  large ? 390 : 680);
    }
    const char* extra[] = {"b04a.png", "b05a.png", "b05b.png", "b05c.png", "b08a.png", "b03a.png", "b03b.png"};
    for (int i = 0; i < 7; ++i) DrawScene(pack, extra[i], 200 + i, kSceneCounter, 680, 680);
}

// ---- The ride view ----

constexpr int kViewWidth = 586;
constexpr int kViewHeight = 255;

void DrawRideScene(Canvas* c, int segment, const std::string& from, const std::string& to, double shift) {
    FillAll(c, HueOf(segment, 0.78));
    FillBox(c, 0, 170, kViewWidth, 85, HueOf(segment + 5, 0.55));
    // Poles passing by.
    for (int i = -1; i < 6; ++i) {
        double x = std::fmod(i * 120 - shift + 720.0, 720.0) - 60;
        FillBox(c, x, 60, 8, 140, MakeRgb(90, 80, 70));
    }
    Line(c, 0, 214, kViewWidth, 214, MakeRgb(110, 100, 90), 6);
    Panel(c, 150, 16, 286, 48, kWhite, kEdge, 6);
    std::string text = from + U8(u8" → ") + to;
    TextInBox(c, 150, 16, 286, 48, 24, kInk, text.c_str());
}

void DrawRideViews(Pack* pack) {
    Canvas c;
    if (CanvasOpen(&c, kViewWidth, kViewHeight)) {
        FillAll(&c, kWhite);
        SavePicture(pack, &c, "Tk951MunG", "White.png");
        CanvasClose(&c);
    }
    if (CanvasOpen(&c, kViewWidth, kViewHeight)) {
        SavePicture(pack, &c, "Tk951MunG", "Toumei.png");
        CanvasClose(&c);
    }
    // Frames drawn over the view: a window of a car, one pair per kind of train.
    const char* overlays[] = {"22-1", "22-2", "40-1", "40-2", "56-1", "56-2", "82-1", "82-2",
                              "183-1", "183-2", "711-1", "711-2", "62-1", "62-2", "43-1", "43-2",
                              "14-1", "14-2", "24-1", "583-1", "40-3", "22b-1", "22b-2"};
    for (int i = 0; i < 23; ++i) {
        if (!CanvasOpen(&c, kViewWidth - 10, kViewHeight)) return;
        Rgb frame = HueOf(i / 2 + 60, 0.35);
        FillAll(&c, frame);
        cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(c.cr, 24, 20, kViewWidth - 10 - 48, kViewHeight - 50);
        cairo_fill(c.cr);
        cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
        Text(&c, kViewWidth - 20, kViewHeight - 8, 18, kWhite, overlays[i], kAlignRight);
        SavePicture(pack, &c, "Tk951MunG", (std::string(overlays[i]) + ".png").c_str());
        CanvasClose(&c);
    }
    // Photos and movies of every section, both ways, and the numbered fallbacks.
    const MasterImage* data = pack->data;
    for (int i = 1; i < kSegmentCapacity; ++i) {
        const SegmentRecord& s = data->segments[i];
        if (!Rideable(s, i)) continue;
        std::string a = ToUtf8(FixedText(data->stations[s.fromStation].name, 30).c_str());
        std::string b = ToUtf8(FixedText(data->stations[s.toStation].name, 30).c_str());
        for (int dir = 0; dir < 2; ++dir) {
            const std::string& from = dir == 0 ? a : b;
            const std::string& to = dir == 0 ? b : a;
            if (!CanvasOpen(&c, kViewWidth, kViewHeight)) return;
            DrawRideScene(&c, i, from, to, 0);
            SavePicture(pack, &c, "Tk951MunG", Format(dir == 0 ? "a%03d.jpg" : "b%03d.jpg", i).c_str());
            int photo = dir == 0 ? s.photoA : s.photoB;
            if (photo > 0) SavePicture(pack, &c, "Tk951MunG", Format("%d.jpg", photo).c_str());
            CanvasClose(&c);
            const int seg = i;
            auto frame = [&, seg](Canvas* m, int f) { DrawRideScene(m, seg, from, to, f * 14.0); };
            SaveMovie(pack, "Tk951MunG", Format(dir == 0 ? "c%03d.mp4" : "d%03d.mp4", i).c_str(), kViewWidth,
                      kViewHeight + 1, 24, frame);
            int movie = dir == 0 ? s.movieA : s.movieB;
            if (movie > 0) {
                SaveMovie(pack, "Tk951MunG", Format("%d.mp4", movie).c_str(), kViewWidth, kViewHeight + 1, 24, frame);
            }
        }
    }
}

void DrawEndingMovies(Pack* pack) {
    for (int k = 1; k <= 2; ++k) {
        auto frame = [k](Canvas* c, int f) {
            FillAll(c, k == 1 ? MakeRgb(250, 220, 160) : MakeRgb(150, 160, 190));
            FillBox(c, 0, 190, 538, 60, MakeRgb(120, 150, 100));
            double x = -200 + f * 12.0;
            FillBox(c, x, 150, 180, 40, MakeRgb(200, 60, 40));
            FillCircle(c, x + 30, 192, 10, kInk);
            FillCircle(c, x + 150, 192, 10, kInk);
            Text(c, 269, 80, 34, kInk, k == 1 ? U8(u8"ありがとうございました") : U8(u8"また挑戦してください"),
                 kAlignCentre);
        };
        SaveMovie(pack, "Tk951MunF", Format("Tk951End%d.mp4", k).c_str(), 538, 250, 24, frame, 72);
    }
}

}  // namespace

void MakePictures(Pack* pack) {
    // MapToScreen reads each place's area from the program's station table.
    if (stationTable != nullptr) std::memcpy(stationTable, pack->data->stations, sizeof pack->data->stations);
    DrawLoading(pack);
    DrawOpening(pack);
    DrawCredits(pack);
    DrawEnding(pack, "Ending1.png", true);
    DrawEnding(pack, "Ending2.png", false);
    DrawQuitPicture(pack);
    DrawEscMenu(pack);
    DrawRegionMap(pack, false);
    DrawRegionMap(pack, true);
    DrawMapFrame(pack);
    DrawCityMap(pack, "MapSapporo1.png", u8"市街図A", false, 0);
    DrawCityMap(pack, "MapSapporo2.png", u8"市街図A（夜）", true, 0);
    DrawCityMap(pack, "MapHakodate1.png", u8"市街図B", false, 1);
    DrawCityMap(pack, "MapHakodate2.png", u8"市街図B（夜）", true, 1);
    DrawParts(pack);
    DrawMenuParts(pack);
    DrawMenuData0(pack);
    DrawMenuData1(pack);
    DrawMenuData4(pack);
    DrawMenuData5(pack);
    DrawDialogSheet(pack);
    DrawIconSheets(pack);
    DrawSmallPictures(pack);
    DrawPlacePictures(pack);
    DrawScenePictures(pack);
    DrawItemIcons(pack);
    DrawMunicipalityOverlays(pack);
}

void MakeMovies(Pack* pack) {
    DrawRideViews(pack);
    DrawEndingMovies(pack);
}
