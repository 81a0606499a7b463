/*
 * Turns the texts a dialog prints over a picture button into boxes, either in the button's pixels
 * or mapped into a picture's, and tests pictures against those boxes. ButtonZones lays out one
 * ButtonTexts from the screen's label and note positions and fonts. AddButtonTextZones and
 * AddTextZones merge those boxes into a caller's list without repeats; AddTextZones first maps
 * them through the stretch with PictureZone. IconTexts, StampTexts and the ticket lists give every
 * text set a button may show. LargestClearSquare finds room in a picture away from every zone, and
 * PictureShownUnder redraws the button from the canvas once per box colour and counts the zones
 * whose pixels differ from the box.
 */
#include "pack_clear.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "assets/font_sizes.h"
#include "assets/layout.h"
#include "kit/kit_color.h"
#include "screen/screen_state.h"

namespace {

// A stretched draw blends a pixel in from beyond each edge of what it draws.
constexpr int kStretchBleed = 1;

// Reads at most size bytes and stops at a NUL, so a field filled to its full width with no
// terminator still gives all of its bytes.
std::string Field(const char* field, std::size_t size) {
    std::size_t n = 0;
    while (n < size && field[n] != '\0') ++n;
    return std::string(field, n);
}

// snprintf cuts anything past 63 bytes and always ends the result with a NUL.
std::string Formatted(const char* format, const char* text) {
    char out[64];
    std::snprintf(out, sizeof out, format, text);
    return out;
}

std::string Formatted(const char* format, int n) {
    char out[64];
    std::snprintf(out, sizeof out, format, n);
    return out;
}

// Drops empty or inverted boxes, which PictureZone leaves for a text that misses the picture after
// clipping. Also drops an exact repeat of both text and box, so a name line shared by several
// ButtonTexts (one per note) is listed once.
void AddUnlisted(const TextZone& z, std::vector<TextZone>* zones) {
    if (z.x0 >= z.x1 || z.y0 >= z.y1) return;
    for (const TextZone& o : *zones) {
        if (o.text == z.text && o.x0 == z.x0 && o.y0 == z.y0 && o.x1 == z.x1 && o.y1 == z.y1) return;
    }
    zones->push_back(z);
}

// A text drawn at (x, y) of the button in a font, as a zone of the button.
TextZone ButtonZone(const std::string& text, int x, int y, int font) {
    // The box grows on every side by the glyph outline plus the bleed pixel. Its width comes from
    // ScreenTextWidth and its height from the font's line height, so x1 and y1 stay exclusive.
    const int grow = kTextOutline + kStretchBleed;
    return {text, x - grow, y - grow, x + ScreenTextWidth(text, font) + grow, y + DemoFontLineHeight(font) + grow};
}

// A zone of the button as a zone of the picture stretched over the area, rounded
// outwards and clipped to the picture.
TextZone PictureZone(const TextZone& b, ButtonArea area, int width, int height) {
    // Linear map from button pixels to picture pixels: with area x 10 and width 200 over a
    // 100-pixel picture, button x 30 maps to (30 - 10) * 100 / 200 = 10.
    auto toPicture = [](int v, int origin, int size, int extent) {
        return static_cast<double>(v - origin) * size / extent;
    };
    TextZone z;
    z.text = b.text;
    // Floor on the start and ceil on the end round outwards, so a partly covered picture pixel
    // still counts; the clamps keep the box inside the picture and may leave it empty.
    z.x0 = std::max(0, static_cast<int>(std::floor(toPicture(b.x0, area.x, width, area.width))));
    z.x1 = std::min(width, static_cast<int>(std::ceil(toPicture(b.x1, area.x, width, area.width))));
    z.y0 = std::max(0, static_cast<int>(std::floor(toPicture(b.y0, area.y, height, area.height))));
    z.y1 = std::min(height, static_cast<int>(std::ceil(toPicture(b.y1, area.y, height, area.height))));
    return z;
}

// The zones of a button's texts in the button's pixels, in the order the screen
// prints them.
std::vector<TextZone> ButtonZones(const ButtonTexts& texts) {
    std::vector<TextZone> zones;
    // One label font serves all three lines, chosen by the byte length of the first line.
    const int labelFont = PictureLabelFont(static_cast<int>(texts.lines[0].size()));
    for (int k = 0; k < 3; ++k) {
        if (texts.lines[k].empty()) continue;
        zones.push_back(ButtonZone(texts.lines[k], kPictureLabelX, kPictureLabelY[k], labelFont));
    }
    // Both the note's row and its font depend on its byte length.
    const int noteBytes = static_cast<int>(texts.note.size());
    if (!texts.note.empty()) {
        zones.push_back(ButtonZone(texts.note, kPictureNoteX, PictureNoteY(noteBytes), PictureNoteFont(noteBytes)));
    }
    return zones;
}

// The icons a record's icon is shown as, at any place of the region, by any item
// dialog.
std::vector<int> ShownIcons(const MasterImage* data, int icon) {
    // The record's own icon comes first. Then, for each station whose slot holds its own number
    // (slot 0 is skipped), the three place-specific icons are added once each.
    std::vector<int> shown = {icon};
    for (int station = 1; station < kStationCapacity; ++station) {
        if (data->stations[station].number != station) continue;
        for (int s : {SouthStationIcon(icon, station), KioskStationIcon(icon, station), SobaCounterIcon(icon, station)}) {
            if (std::find(shown.begin(), shown.end(), s) == shown.end()) shown.push_back(s);
        }
    }
    return shown;
}

}  // namespace

void AddButtonTextZones(const ButtonTexts& texts, std::vector<TextZone>* zones) {
    for (const TextZone& z : ButtonZones(texts)) AddUnlisted(z, zones);
}

void AddTextZones(const ButtonTexts& texts, ButtonArea area, int width, int height, std::vector<TextZone>* zones) {
    for (const TextZone& z : ButtonZones(texts)) AddUnlisted(PictureZone(z, area, width, height), zones);
}

std::vector<ButtonTexts> IconTexts(const MasterImage* data, int icon) {
    std::vector<ButtonTexts> list;
    // Shop slot 0 is skipped, and records with an icon below 1 never match.
    for (int k = 1; k < kShopCapacity; ++k) {
        const ShopRecord& r = data->shops[k];
        if (r.iconNumber < 1) continue;
        const std::vector<int> shown = ShownIcons(data, r.iconNumber);
        if (std::find(shown.begin(), shown.end(), icon) == shown.end()) continue;
        ButtonTexts t;
        t.lines[0] = Field(r.nameLine1, sizeof r.nameLine1);
        t.lines[1] = Formatted(kItemLine2Format, Field(r.nameLine2, sizeof r.nameLine2).c_str());
        // Each matching record yields three ButtonTexts with the same name lines, one per note the
        // dialog may show: the price or either refusal.
        for (const std::string& note : {Formatted(kItemPriceFormat, r.price), std::string(kCannotCarry),
                                        std::string(kCannotDrink)}) {
            t.note = note;
            list.push_back(t);
        }
    }
    return list;
}

std::vector<ButtonTexts> StampTexts() {
    ButtonTexts t;
    t.lines[0] = kStampLabel;
    t.lines[1] = kStampPressLabel;
    t.note = kStampedNote;
    return {t};
}

namespace {

// A ticket button's label with each of the notes it may print under it.
std::vector<ButtonTexts> TicketTexts(const char* label, std::initializer_list<const char*> notes) {
    std::vector<ButtonTexts> list;
    for (const char* note : notes) {
        ButtonTexts t;
        t.lines[0] = label;
        t.note = note;
        list.push_back(t);
    }
    return list;
}

}  // namespace

std::vector<ButtonTexts> AdmissionTicketTexts() {
    return TicketTexts(kAdmissionTicketLabel, {kAdmissionPriceNote, kReducedAdmissionPriceNote, kTicketBoughtNote});
}

std::vector<ButtonTexts> SouvenirTicketTexts() { return TicketTexts(kSouvenirTicketLabel, {kSouvenirPriceNote, kTicketBoughtNote}); }

// Binary search on the side: a clear square of side s contains clear squares of every smaller
// side, so once a side fails, every larger side fails too. Each probe scans every position and
// keeps the one whose centre is nearest the picture's centre; on a tie the first in row order
// wins.
ClearSquare LargestClearSquare(const std::vector<TextZone>& zones, int width, int height, int margin) {
    // Free pixels, and a summed table of the blocked ones for a quick test of a square.
    const int w = width, h = height;
    // The table has an extra zero row and column: at(x + 1, y + 1) counts the blocked pixels in
    // columns 0..x of rows 0..y.
    std::vector<int> blocked(static_cast<std::size_t>(w + 1) * (h + 1), 0);
    auto at = [&](int x, int y) -> int& { return blocked[static_cast<std::size_t>(y) * (w + 1) + x]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool b = false;
            for (const TextZone& z : zones) {
                // A pixel is blocked when it lies inside any zone widened by margin on every side.
                b = b || (x >= z.x0 - margin && x < z.x1 + margin && y >= z.y0 - margin && y < z.y1 + margin);
            }
            at(x + 1, y + 1) = (b ? 1 : 0) + at(x, y + 1) + at(x + 1, y) - at(x, y);
        }
    }
    // Four table reads give the blocked count of the s x s square at (x, y); for s = 2 at (0, 0)
    // that is at(2, 2) - at(0, 2) - at(2, 0) + at(0, 0).
    auto clear = [&](int x, int y, int s) { return at(x + s, y + s) - at(x, y + s) - at(x + s, y) + at(x, y) == 0; };
    ClearSquare best = {0, 0, 0};
    // When w or h is 0 the loop never runs and side 0 is returned.
    int low = 1, high = std::min(w, h);
    while (low <= high) {
        const int s = (low + high) / 2;
        ClearSquare found = {0, 0, 0};
        double nearest = 1e18;
        for (int y = 0; y + s <= h; ++y) {
            for (int x = 0; x + s <= w; ++x) {
                if (!clear(x, y, s)) continue;
                // Squared distance from the square's centre to the picture's; the halves keep odd
                // sizes exact.
                const double dx = x + s / 2.0 - w / 2.0, dy = y + s / 2.0 - h / 2.0;
                if (dx * dx + dy * dy < nearest) {
                    nearest = dx * dx + dy * dy;
                    found = {x, y, s};
                }
            }
        }
        if (found.side > 0) {
            best = found;
            low = s + 1;
        } else {
            high = s - 1;
        }
    }
    return best;
}

int PictureShownUnder(Canvas* c, int left, int top, int width, int height, const PictureShow& show,
                      const std::vector<TextZone>& zones, const char* name, std::FILE* out) {
    Canvas button;
    // Returns 0 without testing when the box is empty or the scratch button canvas cannot be made.
    if (width < 1 || height < 1 || !CanvasOpen(&button, kWideButtonWidth, kWideButtonHeight)) return 0;
    // Flushing first makes any pending drawing land in the memory read next.
    cairo_surface_flush(c->surface);
    unsigned char* px = cairo_image_surface_get_data(c->surface);
    const int stride = cairo_image_surface_get_stride(c->surface);
    // The picture's box of the canvas; without transparency its alpha is not read.
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        px + static_cast<std::size_t>(top) * stride + static_cast<std::size_t>(left) * 4,
        show.transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height, stride);
    // One flag per zone, so a zone that fails under several box colours is reported and counted
    // once.
    std::vector<bool> refused(zones.size(), false);
    auto rgb = [](std::uint32_t colour) { return MakeRgb(ColorRed(colour), ColorGreen(colour), ColorBlue(colour)); };
    for (const std::uint32_t box : show.boxes) {
        const ButtonArea& a = show.area;
        cairo_t* cr = button.cr;
        // SOURCE replaces every pixel of the scratch button, so nothing from the previous box
        // colour's pass remains.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        FillAll(&button, rgb(box));
        // The grey ticket box reaches one pixel past the area on the right and at the bottom.
        if (show.ticketBox) FillBox(&button, a.x, a.y, a.width + 1, a.height + 1, rgb(kTicketBoxColour));
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_save(cr);
        cairo_rectangle(cr, a.x, a.y, a.width, a.height);
        cairo_clip(cr);
        cairo_translate(cr, a.x, a.y);
        // Scales the picture from width x height onto the clipped area. Bilinear filtering gives a
        // stretched draw, and PAD repeats the edge pixels so the edges do not fade into
        // transparency.
        cairo_scale(cr, static_cast<double>(a.width) / width, static_cast<double>(a.height) / height);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_flush(button.surface);
        const unsigned char* shown = cairo_image_surface_get_data(button.surface);
        const int shownStride = cairo_image_surface_get_stride(button.surface);
        for (std::size_t i = 0; i < zones.size(); ++i) {
            const TextZone& z = zones[i];
            int other = 0;
            for (int y = std::max(0, z.y0); y < std::min(kWideButtonHeight, z.y1); ++y) {
                for (int x = std::max(0, z.x0); x < std::min(kWideButtonWidth, z.x1); ++x) {
                    std::uint32_t v = 0;
                    const std::size_t at = static_cast<std::size_t>(y) * shownStride + static_cast<std::size_t>(x) * 4;
                    std::memcpy(&v, shown + at, 4);
                    // Pixels are read as native 32-bit ARGB and only the opaque box colour counts
                    // as clear, so any ink, paper, grey box or blend with them counts as other.
                    if (v != (0xFF000000u | box)) ++other;
                }
            }
            if (other == 0 || refused[i]) continue;
            refused[i] = true;
            if (out != nullptr) {
                std::fprintf(out,
                             "assetpack_builder: %s: drawn under \"%s\", which the screen prints over it (button "
                             "pixels x %d..%d, y %d..%d; %d pixels are not the box colour %d, %d, %d)\n",
                             name, ToUtf8(z.text.c_str()).c_str(), z.x0, z.x1 - 1, z.y0, z.y1 - 1, other,
                             ColorRed(box), ColorGreen(box), ColorBlue(box));
            }
        }
    }
    // The picture surface only borrows the canvas's memory, so destroying it leaves the canvas
    // untouched.
    cairo_surface_destroy(picture);
    CanvasClose(&button);
    // Returns the number of distinct zones that failed under at least one box colour.
    return static_cast<int>(std::count(refused.begin(), refused.end(), true));
}
