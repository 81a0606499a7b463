// The pictures of the demo asset pack.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assets/layout.h"
#include "pack.h"

namespace {

// Colours of the pack.
constexpr Rgb kInk = MakeRgb(32, 36, 48);
constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kCream = MakeRgb(250, 246, 232);
constexpr Rgb kNavy = MakeRgb(24, 48, 96);
constexpr Rgb kEdge = MakeRgb(70, 80, 100);
constexpr Rgb kButton = MakeRgb(205, 226, 233);
constexpr Rgb kBadge = MakeRgb(96, 128, 176);
constexpr Rgb kRed = MakeRgb(200, 40, 40);
constexpr Rgb kGreen = MakeRgb(40, 140, 72);
constexpr Rgb kSeaDay = MakeRgb(150, 190, 225);
constexpr Rgb kLandDay = MakeRgb(236, 232, 214);
constexpr Rgb kSeaNight = MakeRgb(24, 34, 62);
constexpr Rgb kLandNight = MakeRgb(62, 68, 84);

// A labelled cut-out piece of a sheet.
struct Piece {
    int x, y, w, h;
    const char8_t* label;
    Rgb fill;
    Rgb ink;
};

void DrawPieces(Canvas* c, const Piece* pieces, int count) {
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        Panel(c, p.x, p.y, p.w, p.h, p.fill, kEdge, p.h < 40 ? 4 : 10);
        double size = p.h * 0.55;
        if (size > 40) size = 40;
        if (p.label != nullptr) TextInBox(c, p.x, p.y, p.w, p.h, size, p.ink, U8(p.label));
    }
}

// A hue of a number, for telling pictures apart.
Rgb HueOf(int n, double light) {
    double h = std::fmod(n * 0.61803398875, 1.0) * 6.0;
    double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    if (h < 1) r = 1, g = x;
    else if (h < 2) r = x, g = 1;
    else if (h < 3) g = 1, b = x;
    else if (h < 4) g = x, b = 1;
    else if (h < 5) r = x, b = 1;
    else r = 1, b = x;
    auto mix = [light](double v) { return light + (1.0 - light) * v * 0.75; };
    return Rgb{mix(r) * 0.95, mix(g) * 0.95, mix(b) * 0.95};
}

std::string Format(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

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
// eight sides where it covers no other name, no place and none of the boxes the
// journey screen draws over the map (statistics and gauges, menu and volume panels,
// date and clock, money, photo frame and goods); railway stations are placed first.
std::vector<MapLabel> PlaceMapLabels(Pack* pack, Canvas* c) {
    struct Box {
        double x0, y0, x1, y1;
    };
    static const Box kScreenBoxes[] = {{0, 0, 285, 470},   {0, 460, 110, 600},  {0, 815, 110, 930},
                                       {540, 30, 950, 245}, {700, 625, 965, 770}, {395, 760, 1000, 930}};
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
            for (const Box& k : kScreenBoxes) cost += 100 * overlap(b, k);
            for (const Box& t : taken) cost += overlap(b, t);
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = b;
            }
            if (cost == 0) break;
        }
        taken.push_back(best);
        labels.push_back({best.x0, best.y0, name});
    }
    return labels;
}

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
    for (const MapLabel& l : PlaceMapLabels(pack, &c))
        OutlinedText(&c, l.x, l.y + kMapLabelSize * 0.86, kMapLabelSize, label, night ? kSeaNight : kWhite, l.text.c_str());
    FillBox(&c, 0, 930, 1000, 94, night ? MakeRgb(40, 44, 56) : MakeRgb(200, 196, 184));
    Panel(&c, 16, 944, 300, 64, night ? MakeRgb(52, 58, 76) : kCream, kEdge);
    Text(&c, 32, 986, 28, label, night ? U8(u8"デモ地方 鉄道路線図（夜）") : U8(u8"デモ地方 鉄道路線図"));
    SavePicture(pack, &c, "Tk951MunF", night ? "Haikei02v5.png" : "Haikei01v5.png");
    CanvasClose(&c);
}

// The frame over the municipality layer: the sea masked, the land left open.
void DrawMapFrame(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1000, 1024)) return;
    FillAll(&c, MakeRgb(70, 100, 140));
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    DrawLand(&c, pack->data, kWhite, 0);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
    FillBox(&c, 0, 930, 1000, 94, MakeRgb(200, 196, 184));
    FrameBox(&c, 0, 0, 1000, 930, kEdge, 4);
    Panel(&c, 16, 944, 300, 64, kCream, kEdge);
    Text(&c, 32, 986, 28, kInk, U8(u8"デモ地方 市町村踏破図"));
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
    Panel(&c, 16, 944, 360, 64, night ? MakeRgb(52, 58, 76) : kCream, kEdge);
    Text(&c, 32, 986, 28, night ? MakeRgb(220, 220, 200) : kInk, U8(title));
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
    Text(&c, 140, 760, 26, kInk, U8(u8"ボタンまたは Tab / Enter で選んでください"));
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

void DrawEnding(Pack* pack, const char* file, bool goal) {
    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    FillBox(&c, 0, 0, 928, 1024, goal ? MakeRgb(250, 238, 210) : MakeRgb(214, 218, 228));
    Text(&c, 48, 90, 56, goal ? MakeRgb(176, 60, 20) : kNavy,
         goal ? U8(u8"旅の完了 おめでとうございます") : U8(u8"旅はここで終わりました"));
    Line(&c, 48, 116, 880, 116, kEdge, 3);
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

// The save screen's frame: a veil over the journey with a band for the buttons.
void DrawEscMenu(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1920, 1024)) return;
    FillAll(&c, MakeRgb(0, 0, 0), 0.35);
    FillBox(&c, 100, 440, 1800, 140, MakeRgb(236, 240, 246), 0.95);
    FrameBox(&c, 100, 440, 1800, 140, kEdge, 3);
    Text(&c, 130, 474, 24, kNavy, U8(u8"システムメニュー"));
    SavePicture(pack, &c, "Tk951MunF", "EscMenu.png");
    CanvasClose(&c);
}

// ---- Sheets of cut-outs ----

void DrawParts(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    const Rgb bubble = MakeRgb(255, 252, 236);
    static const Piece pieces[] = {
        {0, 0, 224, 128, u8"おしらせ", bubble, kInk},
        {256, 0, 224, 128, u8"ひとこと", bubble, kInk},
        {512, 0, 224, 128, u8"持ち物", bubble, kInk},
        {0, 128, 184, 108, u8"使いますか？", MakeRgb(255, 214, 160), kInk},
        {256, 128, 184, 108, u8"使いますか？", bubble, kInk},
        {512, 128, 184, 108, u8"もう一度", bubble, kInk},
        {0, 256, 144, 88, u8"注意！", MakeRgb(255, 200, 190), kRed},
        {256, 256, 144, 88, u8"ひとやすみ", bubble, kInk},
        {512, 256, 144, 88, u8"びん", MakeRgb(210, 236, 255), kInk},
        {512, 384, 420, 240, u8"きっぷ", MakeRgb(236, 226, 196), kInk},
        {512, 768, 252, 216, u8"記念品", bubble, kInk},
        {768, 768, 164, 216, u8"記念", bubble, kInk},
        {0, 900, 252, 124, u8"駅", bubble, kNavy},
        {256, 900, 164, 124, u8"停留所", bubble, kNavy},
        {896, 0, 100, 196, u8"音量", MakeRgb(220, 228, 240), kInk},
        {896, 196, 100, 124, u8"メニュー", MakeRgb(220, 228, 240), kInk},
        {998, 0, 26, 26, u8"消", MakeRgb(255, 220, 220), kRed},
        {998, 26, 26, 26, u8"速", MakeRgb(220, 255, 220), kGreen},
    };
    DrawPieces(&c, pieces, static_cast<int>(sizeof pieces / sizeof pieces[0]));
    // The stamp card: a 4 x 4 grid of stamp places.
    Panel(&c, 0, 384, 512, 512, kCream, kEdge, 12);
    Text(&c, 256, 428, 30, kRed, U8(u8"スタンプ帳"), kAlignCentre);
    for (int i = 0; i < 16; ++i) {
        double x = 24 + (i % 4) * 118, y = 452 + (i / 4) * 108;
        FrameBox(&c, x, y, 104, 96, MakeRgb(220, 160, 160), 2);
    }
    // Gauge labels, one over the other.
    Panel(&c, 768, 0, 58, 113, kCream, kEdge, 4);
    const char8_t* gauges[] = {u8"健康", u8"満腹", u8"清潔"};
    for (int i = 0; i < 3; ++i) TextInBox(&c, 768, 2 + 36 * i, 58, 36, 20, kInk, U8(gauges[i]));
    SavePicture(pack, &c, "Tk951MunF", "Tk951parts.png");
    CanvasClose(&c);
}

void DrawMenuParts(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    const Rgb cream = kCream;
    static const Piece pieces[] = {
        {0, 0, 189, 28, u8"国鉄全線踏破", kBadge, kWhite},
        {0, 30, 189, 28, u8"私鉄全線踏破", kBadge, kWhite},
        {0, 60, 54, 28, u8"国鉄", kBadge, kWhite},
        {0, 90, 54, 28, u8"全社", kBadge, kWhite},
        {0, 120, 189, 28, u8"全線踏破", kBadge, kWhite},
        {0, 150, 130, 28, u8"安楽モード", MakeRgb(176, 96, 96), kWhite},
        {0, 180, 110, 28, u8"国鉄のみ", MakeRgb(64, 144, 64), kWhite},
        {0, 256, 440, 90, u8"スタンプなし", MakeRgb(232, 232, 232), MakeRgb(120, 120, 120)},
        {0, 914, 240, 64, u8"旅を終える", MakeRgb(240, 200, 120), kInk},
        {478, 478, 32, 32, u8"済", MakeRgb(255, 230, 120), kRed},
        {480, 512, 30, 30, u8"！", MakeRgb(255, 246, 200), kRed},
        {480, 542, 30, 30, u8"★", MakeRgb(255, 246, 200), MakeRgb(200, 140, 0)},
        {512, 0, 420, 56, u8"システムメニュー", cream, kNavy},
        {512, 56, 420, 56, u8"セーブする", kButton, kInk},
        {512, 224, 420, 56, u8"ゲームを終了する", kButton, kInk},
        {602, 168, 240, 56, u8"旅に戻る", kButton, kInk},
        {512, 450, 160, 28, u8"1割引", MakeRgb(220, 80, 80), kWhite},
        {512, 480, 160, 28, u8"2割引", MakeRgb(200, 60, 60), kWhite},
        {512, 510, 210, 28, u8"5分引", MakeRgb(230, 110, 80), kWhite},
        {512, 540, 160, 28, u8"他社線", MakeRgb(120, 120, 200), kWhite},
        {768, 450, 60, 28, u8"昼間", kBadge, kWhite},
        {768, 480, 60, 28, u8"乗降", kBadge, kWhite},
        {768, 510, 60, 28, u8"利用", kBadge, kWhite},
        {768, 540, 60, 28, u8"通過", kBadge, kWhite},
        {768, 570, 200, 28, u8"全市町村踏破", kBadge, kWhite},
    };
    DrawPieces(&c, pieces, static_cast<int>(sizeof pieces / sizeof pieces[0]));
    // Count badges for the counts 10 down to 1.
    for (int i = 0; i < 10; ++i) {
        Panel(&c, 512 + 42 * i, 400, 40, 22, MakeRgb(255, 240, 200), kEdge, 4);
        TextInBox(&c, 512 + 42 * i, 400, 40, 22, 16, kRed, Format(U8(u8"残%d"), 10 - i).c_str());
    }
    // Weather icons 1 to 4.
    const char8_t* weather[] = {u8"晴", u8"曇", u8"雨", u8"霧"};
    const Rgb sky[] = {MakeRgb(255, 210, 80), MakeRgb(190, 190, 200), MakeRgb(120, 150, 210), MakeRgb(210, 210, 210)};
    for (int i = 1; i <= 4; ++i) {
        Panel(&c, 0, 464 + 48 * i, 96, 48, MakeRgb(240, 244, 250), kEdge, 6);
        FillCircle(&c, 24, 464 + 48 * i + 24, 16, sky[i - 1]);
        Text(&c, 50, 464 + 48 * i + 33, 24, kInk, U8(weather[i - 1]));
    }
    // The statistics backgrounds of the two goals.
    Panel(&c, 128, 474, 269, 294, MakeRgb(236, 242, 250), kEdge, 10);
    Text(&c, 262, 504, 22, kNavy, U8(u8"全線踏破の記録"), kAlignCentre);
    Panel(&c, 755, 730, 269, 294, MakeRgb(250, 242, 232), kEdge, 10);
    Text(&c, 889, 760, 22, kNavy, U8(u8"市町村踏破の記録"), kAlignCentre);
    // The movie frame of the ending.
    FillBox(&c, 0, 768, 500, 144, MakeRgb(60, 60, 70));
    FrameBox(&c, 0, 768, 500, 144, MakeRgb(200, 180, 120), 6);
    Text(&c, 250, 850, 26, MakeRgb(230, 220, 190), U8(u8"旅の思い出"), kAlignCentre);
    // The strip frame of the notifications.
    Panel(&c, 416, 604, 608, 52, MakeRgb(255, 250, 230), kEdge, 10);
    // Meter digits 0 to 9, the blank and the yen sign.
    for (int i = 0; i < 12; ++i) {
        FillBox(&c, 33 * i, 980, 33, 44, MakeRgb(16, 24, 16));
        if (i < 10) TextInBox(&c, 33 * i, 980, 33, 44, 36, MakeRgb(120, 255, 120), Format("%d", i).c_str());
        if (i == 11) TextInBox(&c, 33 * i, 980, 33, 44, 28, MakeRgb(120, 255, 120), U8(u8"円"));
    }
    SavePicture(pack, &c, "Tk951MunF", "EscMenuData.png");
    CanvasClose(&c);
}

// The slot page or the load list: panel with the tile places and the row bands.
void DrawSlotPanel(Canvas* c, int top, const char8_t* title) {
    Panel(c, 0, top, 1024, 768, MakeRgb(236, 240, 246), kEdge, 14);
    Text(c, 24, top + 76, 40, kNavy, U8(title));
    for (int i = 0; i < 11; ++i) {
        int x = 19 + 246 * (i % 4), y = 112 + 212 * (i / 4);
        FrameBox(c, x, top + y, 244, 210, MakeRgb(180, 188, 200), 2);
        Text(c, x + 8, top + y + 24, 18, MakeRgb(120, 128, 140), Format("%02d", i + 1).c_str());
    }
}

void DrawSlotBands(Canvas* c, int y0) {
    for (int k = 0; k < 3; ++k) {
        FillBox(c, 0, y0 + 52 * k, 1024, 52, MakeRgb(0, 0, 0), 0.0);
        FillBox(c, 0, y0 + 52 * k + 40, 1024, 12, MakeRgb(150, 120, 90), 0.9);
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
    DrawSlotPanel(&c, 256, u8"セーブするスロットを選んでください");
    Panel(&c, 748, 256 + 50, 256, 48, kButton, kEdge, 8);
    TextInBox(&c, 748, 256 + 50, 256, 48, 26, kInk, U8(u8"戻る"));
    SavePicture(pack, &c, "Tk951MunF", "MenuData5.png");
    CanvasClose(&c);
}

void DrawMenuData4(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    DrawSlotBands(&c, 100);
    DrawSlotPanel(&c, 256, u8"続きから遊ぶ旅を選んでください");
    Panel(&c, 748, 256 + 50, 256, 48, kButton, kEdge, 8);
    TextInBox(&c, 748, 256 + 50, 256, 48, 26, kInk, U8(u8"戻る"));
    SavePicture(pack, &c, "Tk951MunF", "MenuData4.png");
    CanvasClose(&c);
}

void DrawMenuData0(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    static const Piece pieces[] = {
        {0, 0, 384, 80, u8"新しい旅をはじめる", kButton, kInk},
        {0, 80, 384, 80, u8"続きから", kButton, kInk},
        {0, 160, 384, 80, u8"終了する", kButton, kInk},
        {0, 256, 256, 48, u8"戻る", kButton, kInk},
        {0, 304, 256, 48, u8"戻る", MakeRgb(230, 236, 240), kInk},
        {0, 352, 256, 48, u8"戻る", MakeRgb(247, 194, 241), kInk},
        {0, 736, 308, 32, u8"クレジット", MakeRgb(230, 236, 240), kNavy},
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

void DrawIcon(Canvas* c, double x, double y, double size, int number, const char* label) {
    Rgb fill = HueOf(number, 0.55);
    Panel(c, x + size * 0.06, y + size * 0.06, size * 0.88, size * 0.88, fill, kEdge, size * 0.12);
    FillCircle(c, x + size / 2, y + size * 0.42, size * 0.22, kWhite, 0.85);
    TextInBox(c, x + size * 0.1, y + size * 0.28, size * 0.8, size * 0.28, size * 0.16, kInk, Format("%d", number).c_str());
    if (label != nullptr && label[0] != '\0') TextInBox(c, x + size * 0.08, y + size * 0.68, size * 0.84, size * 0.22, size * 0.14, kInk, label);
}

void DrawIconSheets(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 960)) return;
    for (int i = 0; i < 25; ++i) DrawIcon(&c, (i % 5) * 192, (i / 5) * 192, 192, 201 + i, nullptr);
    for (int k = 0; k < 6; ++k) DrawIcon(&c, 960, 64 * k, 64, 250 + k, nullptr);
    DrawIcon(&c, 960, 384, 64, 248, nullptr);
    SavePicture(pack, &c, "Tk951MunF", "icon192x192.png");
    CanvasClose(&c);

    Canvas s;
    if (!CanvasOpen(&s, 960, 960)) return;
    const char8_t* goods[] = {u8"お金", u8"健康", u8"満腹", u8"清潔", u8"きっぷ", u8"宿", u8"時計", u8"駅", u8"写真", u8"印"};
    for (int i = 0; i < 10; ++i) {
        Panel(&s, 40 * i + 1, 1, 38, 38, HueOf(i + 1, 0.6), kEdge, 6);
        TextInBox(&s, 40 * i, 0, 40, 40, 16, kInk, U8(goods[i]));
    }
    for (int i = 5; i <= 21; ++i) DrawIcon(&s, (i % 5) * 192, (i / 5) * 192, 192, 226 + i, nullptr);
    SavePicture(pack, &s, "Tk951MunF", "icon64x64.png");
    CanvasClose(&s);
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
    // Date-stamp digits (bottom up from 0, then a blank) and the months.
    if (CanvasOpen(&c, 128, 240)) {
        for (int i = 0; i < 10; ++i) TextInBox(&c, 0, 220 - 20 * i, 32, 20, 20, kRed, Format("%d", i).c_str());
        const char8_t* months[] = {u8"七", u8"八", u8"九"};
        for (int k = 0; k < 3; ++k) {
            TextInBox(&c, 32 + 32 * k, 80, 32, 80, 28, kRed, U8(months[k]));
            TextInBox(&c, 32 + 32 * k, 160, 32, 80, 28, kRed, U8(u8"月"));
        }
        SavePicture(pack, &c, "Tk951MunF", "Tk951datng.png");
        CanvasClose(&c);
    }
    // The wipe pattern: grey levels rising along the diagonal of a tile.
    if (CanvasOpen(&c, 512, 256)) {
        cairo_surface_flush(c.surface);
        unsigned char* px = cairo_image_surface_get_data(c.surface);
        const int stride = cairo_image_surface_get_stride(c.surface);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 512; ++x) {
                std::uint32_t g = static_cast<std::uint32_t>((x + 2 * y) * 255 / (511 + 510));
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
        if (!CanvasOpen(&c, 464, 464)) return;
        FillAll(&c, kWhite);
        cairo_set_source_rgb(c.cr, 0.75, 0.1, 0.15);
        cairo_set_line_width(c.cr, 10);
        cairo_arc(c.cr, 232, 232, 200, 0, 2 * M_PI);
        cairo_stroke(c.cr);
        TextInBox(&c, 60, 150, 344, 100, 72, MakeRgb(190, 25, 40), name.c_str());
        Text(&c, 232, 320, 30, MakeRgb(190, 25, 40), U8(u8"記念スタンプ 1983"), kAlignCentre);
        SavePicture(pack, &c, "Tk951MunJ", Format("s%03d.jpg", p).c_str());
        CanvasClose(&c);
        // Admission ticket.
        if (!CanvasOpen(&c, 380, 168)) return;
        FillAll(&c, MakeRgb(236, 222, 190));
        FrameBox(&c, 6, 6, 368, 156, MakeRgb(150, 110, 80), 2);
        Text(&c, 190, 50, 30, kInk, U8(u8"入 場 券"), kAlignCentre);
        TextInBox(&c, 20, 64, 340, 50, 40, kInk, name.c_str());
        Text(&c, 360, 150, 20, kInk, U8(u8"30円"), kAlignRight);
        SavePicture(pack, &c, "Tk951MunJ", Format("%03d.jpg", p).c_str());
        CanvasClose(&c);
    }
    Canvas c;
    if (!CanvasOpen(&c, 460, 204)) return;
    FillAll(&c, MakeRgb(230, 236, 250));
    FrameBox(&c, 0, 0, 460, 204, kEdge, 4);
    Text(&c, 230, 90, 40, kNavy, U8(u8"記念入場券"), kAlignCentre);
    Text(&c, 230, 150, 24, kInk, U8(u8"デモ地方 1983"), kAlignCentre);
    SavePicture(pack, &c, "Tk951MunJ", "x406.jpg");
    CanvasClose(&c);
}

// ---- Scene pictures ----

void DrawScene(Pack* pack, const char* file, int number, bool overlay, int width, int height) {
    Canvas c;
    if (!CanvasOpen(&c, width, height)) return;
    if (overlay) {
        // An overlay: a figure in the lower part, transparent elsewhere.
        Rgb col = HueOf(number + 40, 0.4);
        Panel(&c, width * 0.3, height * 0.62, width * 0.4, height * 0.3, col, kEdge, 12);
        FillCircle(&c, width * 0.5, height * 0.52, height * 0.08, col);
    } else {
        FillAll(&c, HueOf(number, 0.7));
        FillBox(&c, 0, height * 0.66, width, height * 0.34, HueOf(number + 17, 0.5));
    }
    Panel(&c, 12, 12, 170, 44, kWhite, kEdge, 6);
    TextInBox(&c, 12, 12, 170, 44, 26, kInk, file);
    SavePicture(pack, &c, "Tk951kmK", file);
    CanvasClose(&c);
}

bool LargeScene(int entry) {
    return (entry >= 55 && entry <= 58) || entry == 63 || (entry >= 77 && entry <= 80) || entry == 82;
}

void DrawScenePictures(Pack* pack) {
    for (int i = 1; i <= 18; ++i) DrawScene(pack, Format("a%02d.png", i).c_str(), i, true, 680, 680);
    for (int n = 1; n <= 63; ++n) {
        if (n > 21 && n < 31) continue;
        // Files 1..21 are entries 21..41, files 31..63 entries 51..83.
        bool large = LargeScene(n + 20);
        DrawScene(pack, Format("b%02d.jpg", n).c_str(), 100 + n, false, large ? 888 : 680, large ? 390 : 680);
    }
    const char* extra[] = {"b04a.png", "b05a.png", "b05b.png", "b05c.png", "b08a.png", "b03a.png", "b03b.png"};
    for (int i = 0; i < 7; ++i) DrawScene(pack, extra[i], 200 + i, true, 680, 680);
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

// ---- Item icons loaded on first use ----

void DrawItemIcons(Pack* pack) {
    std::string labels[201];
    for (int k = 1; k < kShopCapacity; ++k) {
        const ShopRecord& s = pack->data->shops[k];
        if (s.iconNumber >= 1 && s.iconNumber <= 200 && labels[s.iconNumber].empty()) {
            labels[s.iconNumber] = ToUtf8(FixedText(s.nameLine1, sizeof s.nameLine1).c_str());
        }
    }
    for (int n = 1; n <= 200; ++n) {
        Canvas c;
        if (!CanvasOpen(&c, 192, 192)) return;
        DrawIcon(&c, 0, 0, 192, n, labels[n].c_str());
        SavePicture(pack, &c, "Tk951kmH", Format("%03d.png", n).c_str());
        CanvasClose(&c);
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
