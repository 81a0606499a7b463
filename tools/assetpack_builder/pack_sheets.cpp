// The sheets of cut-outs: the parts sheet (bubbles, balloons, the stamp card, the
// ticket frame, the margin panels of the journey screen), the menu parts sheet
// (badges, buttons, the statistics backgrounds, weather icons, meter digits), the two
// icon sheets and the item icons. The screens print their own texts and numbers on
// most of these pieces, so a piece carries only what the screen does not print, and
// its labels stand where the printed values leave room.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "assets/asset_load.h"
#include "pack.h"
#include "pack_statistics.h"

void DrawPieces(Canvas* c, const Piece* pieces, int count) {
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        Panel(c, p.x, p.y, p.w, p.h, p.fill, kEdge, p.h < 40 ? 4 : 10);
        double size = p.h * 0.55;
        if (size > 40) size = 40;
        if (p.label != nullptr) TextInBox(c, p.x, p.y, p.w, p.h, size, p.ink, U8(p.label));
    }
}

namespace {

// ---- Small drawings ----

void Polygon(Canvas* c, const double* xy, int points, Rgb fill) {
    cairo_new_path(c->cr);
    cairo_move_to(c->cr, xy[0], xy[1]);
    for (int i = 1; i < points; ++i) cairo_line_to(c->cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(c->cr);
    cairo_set_source_rgb(c->cr, fill.r, fill.g, fill.b);
    cairo_fill(c->cr);
}

// A button face of the margin panels: a raised box with a glyph drawn on it.
enum Glyph { kGlyphUp, kGlyphDown, kGlyphLeft, kGlyphRight, kGlyphSpeaker, kGlyphSpeakerOff, kGlyphFast, kGlyphMenu };

void GlyphShape(Canvas* c, double x, double y, double s, Glyph g, Rgb ink) {
    const double cx = x + s / 2, cy = y + s / 2, k = s * 0.28;
    switch (g) {
    case kGlyphUp: {
        const double t[] = {cx, cy - k, cx + k, cy + k * 0.7, cx - k, cy + k * 0.7};
        Polygon(c, t, 3, ink);
        break;
    }
    case kGlyphDown: {
        const double t[] = {cx, cy + k, cx + k, cy - k * 0.7, cx - k, cy - k * 0.7};
        Polygon(c, t, 3, ink);
        break;
    }
    case kGlyphLeft: {
        const double t[] = {cx - k, cy, cx + k * 0.7, cy - k, cx + k * 0.7, cy + k};
        Polygon(c, t, 3, ink);
        break;
    }
    case kGlyphRight: {
        const double t[] = {cx + k, cy, cx - k * 0.7, cy - k, cx - k * 0.7, cy + k};
        Polygon(c, t, 3, ink);
        break;
    }
    case kGlyphSpeaker:
    case kGlyphSpeakerOff: {
        const double t[] = {cx - k * 1.2, cy - k * 0.4, cx - k * 0.5, cy - k * 0.4, cx + k * 0.2, cy - k * 1.1,
                            cx + k * 0.2, cy + k * 1.1, cx - k * 0.5, cy + k * 0.4, cx - k * 1.2, cy + k * 0.4};
        Polygon(c, t, 6, ink);
        if (g == kGlyphSpeaker) {
            cairo_set_source_rgb(c->cr, ink.r, ink.g, ink.b);
            cairo_set_line_width(c->cr, 1.6);
            cairo_new_sub_path(c->cr);
            cairo_arc(c->cr, cx + k * 0.3, cy, k * 0.8, -0.9, 0.9);
            cairo_stroke(c->cr);
        } else {
            Line(c, cx + k * 0.5, cy - k * 0.6, cx + k * 1.3, cy + k * 0.6, ink, 2);
            Line(c, cx + k * 0.5, cy + k * 0.6, cx + k * 1.3, cy - k * 0.6, ink, 2);
        }
        break;
    }
    case kGlyphFast: {
        const double a[] = {cx - k * 1.2, cy - k, cx, cy, cx - k * 1.2, cy + k};
        const double b[] = {cx, cy - k, cx + k * 1.2, cy, cx, cy + k};
        Polygon(c, a, 3, ink);
        Polygon(c, b, 3, ink);
        break;
    }
    case kGlyphMenu:
        for (int i = -1; i <= 1; ++i) FillBox(c, cx - k * 1.2, cy + i * k * 0.8 - 1.2, k * 2.4, 2.4, ink);
        break;
    }
}

void ButtonFace(Canvas* c, double x, double y, double w, double h, Rgb face, Glyph g, Rgb ink) {
    Panel(c, x, y, w, h, face, kEdge, 4);
    Line(c, x + 3, y + h - 2.5, x + w - 3, y + h - 2.5, MakeRgb(150, 160, 176), 1.5);
    GlyphShape(c, x + (w - h) / 2, y, h, g, ink);
}

// ---- The parts sheet: Tk951parts.png ----

// The volume panel (100 x 196 of the cut 100 x 200 at (896, 0); drawn at (0, 824)).
// The screen prints the music volume at (42, 88) and the effect volume at (42, 150) of
// it, and its targets are the boxes (10, 35) mute, (10, 91) softer and (64, 91) louder
// music, (10, 153) softer and (64, 153) louder effects, each 26 x 26.
void DrawVolumePanel(Canvas* c, double x, double y) {
    Panel(c, x, y, 100, 196, MakeRgb(220, 228, 240), kEdge, 10);
    Text(c, x + 50, y + 23, 17, kNavy, U8(u8"音量"), kAlignCentre);
    const Rgb face = MakeRgb(246, 248, 252);
    ButtonFace(c, x + 10, y + 35, 26, 26, face, kGlyphSpeaker, kInk);
    Text(c, x + 41, y + 53, 13, kLabel, U8(u8"消音 M"));
    Text(c, x + 10, y + 80, 13, kLabel, U8(u8"音楽"));
    ButtonFace(c, x + 10, y + 91, 26, 26, face, kGlyphDown, kInk);
    ButtonFace(c, x + 64, y + 91, 26, 26, face, kGlyphUp, kInk);
    Text(c, x + 10, y + 141, 13, kLabel, U8(u8"効果音"));
    ButtonFace(c, x + 10, y + 153, 26, 26, face, kGlyphLeft, kInk);
    ButtonFace(c, x + 64, y + 153, 26, 26, face, kGlyphRight, kInk);
}

// The menu panel (100 x 124 at (896, 196); drawn at (0, 468)). Its first four rows are
// the last four of the volume panel's cut, so it starts below them. Targets: (10, 31)
// fast-forward 26 x 26 and (10, 71) the system menu (save screen) 30 x 26.
void DrawMenuPanel(Canvas* c, double x, double y) {
    Panel(c, x, y + 4, 100, 120, MakeRgb(220, 228, 240), kEdge, 10);
    const Rgb face = MakeRgb(246, 248, 252);
    ButtonFace(c, x + 10, y + 31, 26, 26, face, kGlyphFast, kInk);
    Text(c, x + 41, y + 44, 13, kLabel, U8(u8"早送り"));
    Text(c, x + 41, y + 57, 11, kLabel, U8(u8"H キー"));
    ButtonFace(c, x + 10, y + 71, 30, 26, face, kGlyphMenu, kInk);
    Text(c, x + 44, y + 84, 12, kLabel, U8(u8"メニュー"));
    Text(c, x + 44, y + 97, 11, kLabel, U8(u8"Esc キー"));
}

// The bubbles of the item row: the screen prints the item's lines in them; the tail
// points down right, to the slot below them.
void ItemRowBubble(Canvas* c, double x, double y, double w, double h, double body, Rgb fill, Rgb edge) {
    Bubble(c, x, y, w, body, fill, edge, 10, kTailBottom, x + w - 52, x + w - 24, x + w - 2, y + h - 2);
}

// The balloons that point left: the station balloon and the headers of the
// remaining lists (the screen prints the heading and the lines from x 48 on).
void LeftBalloon(Canvas* c, double x, double y, double w, double h, Rgb fill) {
    Bubble(c, x + 12, y, w - 12, h, fill, kEdge, 12, kTailLeft, y + 16, y + 40, x + 1, y + 28);
}

}  // namespace

void DrawParts(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    // Bubbles of the item row (the pieces at (0, 0) and (256, 0) are spares of the
    // item bubble at (512, 0)).
    for (int i = 0; i < 3; ++i) ItemRowBubble(&c, 256 * i, 0, 224, 128, 100, kCream, kEdge);
    // The item-use question (256, 128), its highlighted form (0, 128), which the
    // ending also shows as the balloon of its record button, and a spare (512, 128).
    // They stand above the item bubble, which the screen draws 100 rows lower: their
    // boxes end 16 rows above it (the question's two lines reach row 70), so they need
    // no tail.
    constexpr double kQuestionHeight = 84;
    Panel(&c, 0, 128, 184, kQuestionHeight, MakeRgb(255, 218, 168), MakeRgb(200, 110, 40), 10);
    Panel(&c, 256, 128, 184, kQuestionHeight, MakeRgb(255, 250, 214), kEdge, 10);
    Panel(&c, 512, 128, 184, kQuestionHeight, kCream, kEdge, 10);
    // The expiry warning (0, 256), a spare (256, 256) and the bottle bubble (512, 256).
    ItemRowBubble(&c, 0, 256, 144, 88, 64, MakeRgb(255, 226, 216), kRed);
    ItemRowBubble(&c, 256, 256, 144, 88, 64, kCream, kEdge);
    ItemRowBubble(&c, 512, 256, 144, 88, 64, MakeRgb(222, 240, 255), kEdge);

    // The stamp card: the stamp covers (31, 12)-(481, 468) of it and the screen prints
    // the date at (415, 454).
    Panel(&c, 0, 384, 512, 512, MakeRgb(250, 244, 226), MakeRgb(150, 60, 60), 14);
    Text(&c, 36, 384 + 496, 20, MakeRgb(170, 40, 40), U8(u8"スタンプ帳"));
    // The ticket frame: the ticket covers (19, 20)-(400, 189) of it.
    Panel(&c, 512, 384, 420, 240, MakeRgb(214, 196, 160), MakeRgb(120, 90, 60), 12);
    FillBox(&c, 512 + 16, 384 + 17, 388, 176, MakeRgb(96, 80, 64));
    Text(&c, 512 + 210, 384 + 224, 22, MakeRgb(80, 56, 32), U8(u8"入場券"), kAlignCentre);

    // Headers of the remaining lists (two sizes, places and other lists); the small
    // one of the other lists is also the station balloon of the region map.
    LeftBalloon(&c, 512, 768, 252, 216, kCream);
    LeftBalloon(&c, 768, 768, 164, 216, MakeRgb(238, 248, 236));
    LeftBalloon(&c, 0, 900, 252, 124, kCream);
    LeftBalloon(&c, 256, 900, 164, 124, MakeRgb(238, 248, 236));

    // Gauge labels (58 x 113, drawn at (4, 335)): the bars run at y 348, 392 and 436.
    Panel(&c, 768, 0, 58, 113, MakeRgb(236, 228, 190), kEdge, 4);
    const char8_t* gauges[] = {u8"健康", u8"満腹", u8"清潔"};
    // The labels keep to the left: the bars' white ground may reach into the picture.
    for (int i = 0; i < 3; ++i) Text(&c, 772, 13 + 44 * i + 6, 16, kInk, U8(gauges[i]));

    DrawVolumePanel(&c, 896, 0);
    DrawMenuPanel(&c, 896, 196);
    // The mute mark and the fast-forward mark: the lit faces of those two buttons.
    ButtonFace(&c, 998, 0, 26, 26, MakeRgb(255, 150, 140), kGlyphSpeakerOff, MakeRgb(120, 0, 0));
    ButtonFace(&c, 998, 26, 26, 26, MakeRgb(255, 176, 96), kGlyphFast, MakeRgb(120, 40, 0));
    SavePicture(pack, &c, "Tk951MunF", "Tk951parts.png");
    CanvasClose(&c);
}

namespace {

// ---- The statistics backgrounds ----

void DrawStatisticsBackground(Canvas* c, double x, double y, bool municipalities) {
    Panel(c, x, y, kStatisticsBackgroundSize.width, kStatisticsBackgroundSize.height,
          municipalities ? MakeRgb(250, 242, 232) : MakeRgb(236, 242, 250), kEdge, 4);
    for (const StatLabels& table : {StatisticsGoalLabels(municipalities), StatisticsCommonLabels()}) {
        for (int i = 0; i < table.count; ++i) {
            const StatLabel& l = table.labels[i];
            Text(c, x + l.x, y + l.y, l.size, kLabel, U8(l.text), l.right ? kAlignRight : kAlignLeft);
        }
    }
}

// A weather icon of the codes 1 to 4 (clear, fair, cloudy, rain), 96 x 48.
void WeatherIcon(Canvas* c, double x, double y, int code) {
    const char8_t* names[] = {u8"快晴", u8"晴れ", u8"曇り", u8"雨"};
    Panel(c, x, y, kWeatherIconSize.width, kWeatherIconSize.height, MakeRgb(240, 244, 250), kEdge, 6);
    const Rgb sun = MakeRgb(255, 200, 60), cloud = MakeRgb(190, 194, 206), drop = MakeRgb(70, 120, 220);
    if (code <= 2) FillCircle(c, x + 22, y + 22, code == 1 ? 14 : 11, sun);
    if (code == 2) {
        FillCircle(c, x + 30, y + 30, 8, cloud);
        FillCircle(c, x + 38, y + 31, 7, cloud);
    }
    if (code >= 3) {
        FillCircle(c, x + 17, y + 24, 9, cloud);
        FillCircle(c, x + 27, y + 18, 11, cloud);
        FillCircle(c, x + 36, y + 25, 8, cloud);
        FillBox(c, x + 17, y + 24, 19, 9, cloud);
    }
    if (code == 4) {
        for (int i = 0; i < 3; ++i) Line(c, x + 16 + 9 * i, y + 37, x + 13 + 9 * i, y + 44, drop, 2.5);
    }
    Text(c, x + 70, y + 32, 19, kInk, U8(names[code - 1]), kAlignCentre);
}

// The frame of a notification strip (608 x 52): the strip itself (588 x 32) is drawn
// inside it, 10 pixels in.
void StripFrame(Canvas* c, double x, double y) {
    Panel(c, x, y, 608, 52, MakeRgb(255, 250, 230), kEdge, 12);
    cairo_set_operator(c->cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(c->cr, x + 8, y + 8, 592, 36);
    cairo_fill(c->cr);
    cairo_set_operator(c->cr, CAIRO_OPERATOR_OVER);
}

}  // namespace

void DrawMenuParts(Pack* pack) {
    constexpr PictureSize kDone = kLinesDoneBadgeSize, kLinesMode = kLinesModeBadgeSize, kTownsMode = kTownsModeBadgeSize;
    Canvas c;
    if (!CanvasOpen(&c, 1024, 1024)) return;
    const Rgb lines = MakeRgb(64, 110, 180), towns = MakeRgb(190, 100, 40);
    static const Piece pieces[] = {
        {0, 0, kDone.width, kDone.height, u8"国鉄全線完乗", MakeRgb(64, 110, 180), kWhite},
        {0, 60, kLinesMode.width, kLinesMode.height, u8"各停", kBadge, kWhite},
        {0, 90, kLinesMode.width, kLinesMode.height, u8"昼間", kBadge, kWhite},
        {0, 120, kDone.width, kDone.height, u8"全線完乗", MakeRgb(64, 110, 180), kWhite},
        {0, 150, kEasyModeBadgeSize.width, kEasyModeBadgeSize.height, u8"安楽モード", MakeRgb(176, 96, 96), kWhite},
        {0, 180, kNationalOnlyBadgeSize.width, kNationalOnlyBadgeSize.height, u8"国鉄のみ", MakeRgb(64, 144, 64), kWhite},
        {0, 256, 440, 90, u8"（なし）", MakeRgb(232, 232, 232), MakeRgb(140, 140, 140)},
        {478, 478, 32, 32, u8"済", MakeRgb(255, 230, 120), kRed},
        {480, 512, 30, 30, u8"！", MakeRgb(255, 246, 200), kRed},
        {480, 542, 30, 30, u8"★", MakeRgb(255, 246, 200), MakeRgb(200, 140, 0)},
        {512, 0, 420, 56, u8"システムメニュー", kCream, kNavy},
        // The save screen's buttons leave a transparent rim around their face, as the
        // title menu's do: the pointed-at or focused one is drawn over the highlight box.
        {512 + kButtonRim, 56 + kButtonRim, 420 - 2 * kButtonRim, 56 - 2 * kButtonRim, u8"セーブする", kButton, kInk},
        {512 + kButtonRim, 224 + kButtonRim, 420 - 2 * kButtonRim, 56 - 2 * kButtonRim, u8"ゲームを終了する", kButton,
         kInk},
        {602 + kButtonRim, 168 + kButtonRim, 240 - 2 * kButtonRim, 56 - 2 * kButtonRim, u8"旅に戻る", kButton, kInk},
        {512, 450, 160, 28, u8"国鉄１割引", MakeRgb(220, 80, 80), kWhite},
        {512, 480, 160, 28, u8"国鉄２割引", MakeRgb(200, 60, 60), kWhite},
        {512, 510, 210, 28, u8"国鉄５分引", MakeRgb(230, 110, 80), kWhite},
        {512, 540, 160, 28, u8"他社線も割引", MakeRgb(120, 120, 200), kWhite},
        {768, 450, kTownsMode.width, kTownsMode.height, u8"昼間", towns, kWhite},
        {768, 480, kTownsMode.width, kTownsMode.height, u8"乗降", towns, kWhite},
        {768, 510, kTownsMode.width, kTownsMode.height, u8"利用", towns, kWhite},
        {768, 540, kTownsMode.width, kTownsMode.height, u8"通過", towns, kWhite},
        {768, 570, kAllMunicipalitiesBadgeSize.width, kAllMunicipalitiesBadgeSize.height, u8"全市町村踏破", towns, kWhite},
    };
    DrawPieces(&c, pieces, static_cast<int>(sizeof pieces / sizeof pieces[0]));
    // The private-lines badge (drawn at (4, 1)) lies under the national one (at
    // (99, 1)) when both are done: its words stand in its first 95 pixels.
    Panel(&c, 0, 30, kDone.width, kDone.height, lines, kEdge, 4);
    TextInBox(&c, 0, 30, 95, 28, 15, kWhite, U8(u8"私鉄完乗"));
    // The finish button, with its key.
    Panel(&c, 0, 914, 240, 64, MakeRgb(240, 200, 120), kEdge, 10);
    TextInBox(&c, 0, 914, 200, 64, 32, kInk, U8(u8"旅を終える"));
    Text(&c, 226, 966, 14, kLabel, "G", kAlignRight);
    // Count badges for the counts 10 down to 1.
    for (int i = 0; i < 10; ++i) {
        Panel(&c, 512 + 42 * i, 400, 40, 22, MakeRgb(255, 240, 200), kEdge, 4);
        TextInBox(&c, 512 + 42 * i, 400, 40, 22, 16, kRed, Format(U8(u8"残%d"), 10 - i).c_str());
    }
    for (int i = 1; i <= 4; ++i) WeatherIcon(&c, 0, 464 + 48 * i, i);
    // The statistics backgrounds of the two goals.
    DrawStatisticsBackground(&c, 128, 474, false);
    DrawStatisticsBackground(&c, 755, 730, true);
    // The frame of the ending movie (before the movie starts).
    FillBox(&c, 0, 768, 500, 144, MakeRgb(60, 60, 70));
    FrameBox(&c, 0, 768, 500, 144, MakeRgb(200, 180, 120), 6);
    Text(&c, 250, 850, 26, MakeRgb(230, 220, 190), U8(u8"旅の思い出"), kAlignCentre);
    StripFrame(&c, 416, 604);
    // Meter digits 0 to 9, the blank and a spare.
    for (int i = 0; i < 12; ++i) {
        FillBox(&c, 33 * i, 980, 33, 44, MakeRgb(16, 24, 16));
        if (i < 10) TextInBox(&c, 33 * i, 980, 33, 44, 36, MakeRgb(120, 255, 120), Format("%d", i).c_str());
    }
    SavePicture(pack, &c, "Tk951MunF", "EscMenuData.png");
    CanvasClose(&c);
}

namespace {

// ---- Item icons ----

// What an item icon shows.
enum IconShape {
    kIconParcel,
    kIconBento,
    kIconBottle,
    kIconCup,
    kIconSnack,
    kIconBowl,
    kIconPlate,
    kIconGift,
    kIconTeaBottle,
    kIconEmptyBottle,
    kIconWaterBottle,
    kIconFlask,
    kIconEmptyFlask,
    kIconWaterFlask,
};

// The shape of icon n: the fixed icons of the carried bottle and flask, else by the
// first item of the master data that shows it.
IconShape ShapeOfIcon(const MasterImage* data, int n) {
    switch (n) {
    case 201: return kIconTeaBottle;
    case 210: return kIconEmptyBottle;
    case 235: return kIconWaterBottle;
    case 215:
    case 217:
    case 242:
    case 243: return kIconFlask;
    case 218: return kIconEmptyFlask;
    case 225: return kIconWaterFlask;
    default: break;
    }
    for (int k = 1; k < kShopCapacity; ++k) {
        const ShopRecord& s = data->shops[k];
        if (s.iconNumber != n) continue;
        if (s.facilityType == 10) return kIconBowl;
        if (s.facilityType == 3 || s.facilityType == 2) return kIconCup;
        if (s.facilityType == 1 || s.facilityType == 4 || s.facilityType == 5) return kIconPlate;
        if (s.facilityType == 12) return kIconGift;
        if (s.itemKind == 21) return kIconBento;
        if (s.itemKind == 22 || s.itemKind == 8) return kIconBottle;
        if (s.itemKind == 23) return kIconSnack;
        return kIconParcel;
    }
    return kIconParcel;
}

void RoundRect(Canvas* c, double x, double y, double w, double h, double r, Rgb fill, double alpha = 1.0) {
    cairo_new_sub_path(c->cr);
    cairo_arc(c->cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(c->cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(c->cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(c->cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(c->cr);
    cairo_set_source_rgba(c->cr, fill.r, fill.g, fill.b, alpha);
    cairo_fill(c->cr);
}

void Outline(Canvas* c, double width) {
    cairo_set_source_rgb(c->cr, kEdge.r, kEdge.g, kEdge.b);
    cairo_set_line_width(c->cr, width);
    cairo_stroke(c->cr);
}

// A bottle whose body holds a liquid up to the given level (0 empty .. 1 full).
void BottleShape(Canvas* c, double x, double y, double s, Rgb glass, Rgb liquid, double level) {
    const double bx = x + s * 0.33, bw = s * 0.34, top = y + s * 0.34, bottom = y + s * 0.9;
    RoundRect(c, bx, top, bw, bottom - top, s * 0.06, glass);
    if (level > 0) {
        const double h = (bottom - top - s * 0.04) * level;
        RoundRect(c, bx + s * 0.02, bottom - s * 0.02 - h, bw - s * 0.04, h, s * 0.04, liquid);
    }
    FillBox(c, x + s * 0.43, y + s * 0.16, s * 0.14, s * 0.2, glass);
    FillBox(c, x + s * 0.41, y + s * 0.1, s * 0.18, s * 0.08, MakeRgb(200, 60, 50));
    cairo_rectangle(c->cr, bx, top, bw, bottom - top);
    Outline(c, s * 0.012);
}

void FlaskShape(Canvas* c, double x, double y, double s, Rgb body, Rgb water, double level) {
    Line(c, x + s * 0.2, y + s * 0.2, x + s * 0.5, y + s * 0.52, MakeRgb(120, 80, 50), s * 0.04);
    Line(c, x + s * 0.8, y + s * 0.2, x + s * 0.5, y + s * 0.52, MakeRgb(120, 80, 50), s * 0.04);
    FillCircle(c, x + s * 0.5, y + s * 0.6, s * 0.28, body);
    if (level > 0) FillCircle(c, x + s * 0.5, y + s * 0.62, s * 0.2 * level, water);
    FillBox(c, x + s * 0.44, y + s * 0.24, s * 0.12, s * 0.1, MakeRgb(90, 90, 96));
    cairo_new_sub_path(c->cr);
    cairo_arc(c->cr, x + s * 0.5, y + s * 0.6, s * 0.28, 0, 2 * M_PI);
    Outline(c, s * 0.012);
}

// An item icon: a picture of the item on a tile of its colour, without words, in the
// square (x, y, s).
void DrawItemIcon(Canvas* c, double x, double y, double s, int number, IconShape shape) {
    const Rgb tile = HueOf(number, 0.78), main = HueOf(number, 0.35);
    RoundRect(c, x + s * 0.04, y + s * 0.04, s * 0.92, s * 0.92, s * 0.14, tile, 0.9);
    const Rgb white = kWhite;
    switch (shape) {
    case kIconBento:
        RoundRect(c, x + s * 0.14, y + s * 0.34, s * 0.72, s * 0.46, s * 0.05, main);
        RoundRect(c, x + s * 0.18, y + s * 0.38, s * 0.64, s * 0.38, s * 0.04, MakeRgb(250, 246, 232));
        FillCircle(c, x + s * 0.34, y + s * 0.57, s * 0.1, MakeRgb(230, 90, 60));
        FillCircle(c, x + s * 0.62, y + s * 0.52, s * 0.08, MakeRgb(120, 170, 70));
        FillBox(c, x + s * 0.47, y + s * 0.3, s * 0.06, s * 0.54, MakeRgb(200, 40, 40));
        break;
    case kIconBottle: BottleShape(c, x, y, s, MakeRgb(236, 244, 250), main, 0.75); break;
    case kIconTeaBottle: BottleShape(c, x, y, s, MakeRgb(236, 244, 250), MakeRgb(150, 110, 40), 0.75); break;
    case kIconEmptyBottle: BottleShape(c, x, y, s, MakeRgb(236, 244, 250), main, 0); break;
    case kIconWaterBottle: BottleShape(c, x, y, s, MakeRgb(236, 244, 250), MakeRgb(120, 180, 240), 0.75); break;
    case kIconFlask: FlaskShape(c, x, y, s, main, MakeRgb(150, 110, 40), 0.8); break;
    case kIconEmptyFlask: FlaskShape(c, x, y, s, main, white, 0); break;
    case kIconWaterFlask: FlaskShape(c, x, y, s, main, MakeRgb(120, 180, 240), 0.8); break;
    case kIconCup:
        RoundRect(c, x + s * 0.26, y + s * 0.36, s * 0.36, s * 0.36, s * 0.06, white);
        cairo_new_sub_path(c->cr);
        cairo_arc(c->cr, x + s * 0.66, y + s * 0.52, s * 0.08, -M_PI / 2, M_PI / 2);
        Outline(c, s * 0.03);
        FillBox(c, x + s * 0.29, y + s * 0.4, s * 0.3, s * 0.06, main);
        FillBox(c, x + s * 0.18, y + s * 0.74, s * 0.56, s * 0.05, main);
        break;
    case kIconSnack: {
        const double t[] = {x + s * 0.24, y + s * 0.24, x + s * 0.76, y + s * 0.24, x + s * 0.72, y + s * 0.84,
                            x + s * 0.28, y + s * 0.84};
        Polygon(c, t, 4, main);
        FillCircle(c, x + s * 0.5, y + s * 0.54, s * 0.14, MakeRgb(250, 240, 210));
        for (int i = 0; i < 5; ++i) {
            const double z[] = {x + s * (0.24 + 0.104 * i), y + s * 0.24, x + s * (0.292 + 0.104 * i), y + s * 0.18,
                                x + s * (0.344 + 0.104 * i), y + s * 0.24};
            Polygon(c, z, 3, main);
        }
        break;
    }
    case kIconBowl:
        cairo_new_sub_path(c->cr);
        cairo_arc(c->cr, x + s * 0.5, y + s * 0.48, s * 0.32, 0, M_PI);
        cairo_close_path(c->cr);
        cairo_set_source_rgb(c->cr, main.r, main.g, main.b);
        cairo_fill(c->cr);
        FillBox(c, x + s * 0.2, y + s * 0.45, s * 0.6, s * 0.05, MakeRgb(240, 220, 170));
        Line(c, x + s * 0.3, y + s * 0.2, x + s * 0.78, y + s * 0.42, MakeRgb(120, 80, 40), s * 0.03);
        Line(c, x + s * 0.36, y + s * 0.16, x + s * 0.82, y + s * 0.38, MakeRgb(120, 80, 40), s * 0.03);
        break;
    case kIconPlate:
        cairo_save(c->cr);
        cairo_translate(c->cr, x + s * 0.5, y + s * 0.6);
        cairo_scale(c->cr, 1.0, 0.45);
        cairo_arc(c->cr, 0, 0, s * 0.36, 0, 2 * M_PI);
        cairo_restore(c->cr);
        cairo_set_source_rgb(c->cr, 1, 1, 1);
        cairo_fill(c->cr);
        FillCircle(c, x + s * 0.5, y + s * 0.54, s * 0.14, main);
        break;
    case kIconGift:
        RoundRect(c, x + s * 0.2, y + s * 0.34, s * 0.6, s * 0.48, s * 0.04, main);
        FillBox(c, x + s * 0.46, y + s * 0.34, s * 0.08, s * 0.48, MakeRgb(230, 200, 80));
        FillBox(c, x + s * 0.2, y + s * 0.5, s * 0.6, s * 0.07, MakeRgb(230, 200, 80));
        FillCircle(c, x + s * 0.43, y + s * 0.3, s * 0.07, MakeRgb(230, 200, 80));
        FillCircle(c, x + s * 0.57, y + s * 0.3, s * 0.07, MakeRgb(230, 200, 80));
        break;
    case kIconParcel:
        RoundRect(c, x + s * 0.22, y + s * 0.3, s * 0.56, s * 0.5, s * 0.05, main);
        FillBox(c, x + s * 0.22, y + s * 0.44, s * 0.56, s * 0.05, MakeRgb(250, 240, 210));
        break;
    }
}

// A slot picture of the item row (64 x 64): 250 the slot's background, 255 the
// translucent square behind the admission ticket of slot F12, whose centre pixels
// are also the veil a dialog lays over the screen (the map, money and clock stay
// visible, dimmed). 251 to 254 are spares.
void DrawSlotPicture(Canvas* c, double x, double y, int number) {
    if (number == 255) {
        FillBox(c, x, y, 64, 64, MakeRgb(16, 20, 32), 0.5);
        return;
    }
    const Rgb fill = number == 250 ? MakeRgb(246, 244, 236) : HueOf(number, 0.85);
    RoundRect(c, x + 2, y + 2, 60, 60, 8, kEdge);
    RoundRect(c, x + 4, y + 4, 56, 56, 6, fill);
}

// A goods icon of the status column (40 x 40): a small picture and its name.
void DrawGoodsIcon(Canvas* c, double x, double y, int i) {
    const char8_t* names[] = {u8"着替え", u8"雨具", u8"常備薬", u8"フィルム", nullptr, nullptr,
                              u8"スタンプ帳", u8"幸福きっぷ", u8"使用済", nullptr};
    Panel(c, x + 1, y + 1, 38, 38, HueOf(i + 3, 0.8), kEdge, 6);
    if (names[i] == nullptr) return;
    const Rgb ink = kInk, mark = HueOf(i + 3, 0.25);
    const double cx = x + 20;
    switch (i) {
    case 0: {  // a shirt
        const double t[] = {cx - 9, y + 6, cx - 3, y + 6, cx, y + 9, cx + 3, y + 6, cx + 9, y + 6, cx + 13, y + 12,
                            cx + 9, y + 15, cx + 8, y + 26, cx - 8, y + 26, cx - 9, y + 15, cx - 13, y + 12};
        Polygon(c, t, 11, mark);
        break;
    }
    case 1:  // an umbrella
        cairo_new_sub_path(c->cr);
        cairo_arc(c->cr, cx, y + 16, 11, M_PI, 2 * M_PI);
        cairo_close_path(c->cr);
        cairo_set_source_rgb(c->cr, mark.r, mark.g, mark.b);
        cairo_fill(c->cr);
        Line(c, cx, y + 16, cx, y + 26, ink, 1.5);
        break;
    case 2:  // a medicine box
        FillBox(c, cx - 9, y + 7, 18, 18, kWhite);
        FillBox(c, cx - 2, y + 10, 4, 12, kRed);
        FillBox(c, cx - 6, y + 14, 12, 4, kRed);
        break;
    case 3:  // a film can
        FillCircle(c, cx, y + 16, 9, mark);
        FillCircle(c, cx, y + 16, 3, kWhite);
        break;
    case 6:  // a stamp card
        FillBox(c, cx - 11, y + 6, 22, 20, kWhite);
        FillCircle(c, cx, y + 16, 6, kRed);
        break;
    default:  // a ticket
        FillBox(c, cx - 13, y + 9, 26, 14, MakeRgb(250, 240, 210));
        if (i == 8) Line(c, cx - 12, y + 22, cx + 12, y + 10, kRed, 2);
        break;
    }
    TextInBox(c, x + 1, y + 27, 38, 12, 12, ink, U8(names[i]));
}

// The texts the item dialogs print over the picture of icon n: those of the items
// shown with it, and with the icons whose handles are its own (229 and 230 are the
// pictures of 219 and 220).
std::vector<ButtonTexts> PictureTexts(const MasterImage* data, int n) {
    std::vector<ButtonTexts> texts = IconTexts(data, n);
    if (n == 219 || n == 220) {
        const std::vector<ButtonTexts> alias = IconTexts(data, n + 10);
        texts.insert(texts.end(), alias.begin(), alias.end());
    }
    return texts;
}

// Item icon n as the size x size picture at (x, y) of the canvas: the item stands in
// the largest square that the names, prices and refusals printed over the picture
// leave clear (the whole picture for an icon no dialog shows), and the pack's check
// refuses the picture when anything of it lies under one of them.
void DrawIconPicture(Pack* pack, Canvas* c, int x, int y, int size, int n, const char* file) {
    std::vector<TextZone> zones;
    for (const ButtonTexts& t : PictureTexts(pack->data, n)) AddTextZones(t, kIconArea, size, size, &zones);
    ClearSquare square = {0, 0, size};
    if (!zones.empty()) square = LargestClearSquare(zones, size, size, std::max(1, size / 48));
    DrawItemIcon(c, x + square.x, y + square.y, square.side, n, ShapeOfIcon(pack->data, n));
    CheckPictureClear(pack, c, x, y, size, size, kIconShow, PictureTexts(pack->data, n), Format(file, n).c_str());
}

}  // namespace

void DrawIconSheets(Pack* pack) {
    Canvas c;
    if (!CanvasOpen(&c, 1024, 960)) return;
    for (int i = 0; i < 25; ++i) {
        DrawIconPicture(pack, &c, (i % 5) * 192, (i / 5) * 192, 192, 201 + i, "icon192x192.png: icon %d");
    }
    for (int k = 0; k < 6; ++k) DrawSlotPicture(&c, 960, 64 * k, 250 + k);
    DrawIconPicture(pack, &c, 960, 384, 64, 248, "icon192x192.png: icon %d");
    SavePicture(pack, &c, "Tk951MunF", "icon192x192.png");
    CanvasClose(&c);

    Canvas s;
    if (!CanvasOpen(&s, 960, 960)) return;
    for (int i = 0; i < 10; ++i) DrawGoodsIcon(&s, 40 * i, 0, i);
    for (int i = 5; i <= 21; ++i) {
        DrawIconPicture(pack, &s, (i % 5) * 192, (i / 5) * 192, 192, 226 + i, "icon64x64.png: icon %d");
    }
    SavePicture(pack, &s, "Tk951MunF", "icon64x64.png");
    CanvasClose(&s);
}

void DrawItemIcons(Pack* pack) {
    for (int n = 1; n <= 200; ++n) {
        Canvas c;
        if (!CanvasOpen(&c, 192, 192)) return;
        DrawIconPicture(pack, &c, 0, 0, 192, n, "Tk951kmH\\%03d.png");
        SavePicture(pack, &c, "Tk951kmH", Format("%03d.png", n).c_str());
        CanvasClose(&c);
    }
}

void DrawStatusPlates(Canvas* c, bool night, bool moneyLow) {
    // Behind the trip day, date, weather, goal badges and clock (the clock's digits
    // stand at (718, 154) in (0, 96, 64)), and behind the mode badges and the money
    // (at (710, 636), or at (600, 890) on the first city map).
    const Rgb plate = night ? MakeRgb(214, 220, 228) : MakeRgb(252, 250, 242);
    const double alpha = night ? 0.94 : 0.9;
    const auto& top = kRegionMapPlates[0];
    RoundRect(c, top[0], top[1], top[2], top[3], 16, plate, alpha);
    if (moneyLow) {
        RoundRect(c, 586, 878, 330, 146, 16, plate, alpha);
    } else {
        const auto& money = kRegionMapPlates[1];
        RoundRect(c, money[0], money[1], money[2], money[3], 16, plate, alpha);
    }
}
