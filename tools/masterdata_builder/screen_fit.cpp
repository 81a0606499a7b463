// Checks of the data against what the journey screen draws with it: the region map
// under the screen's fixed boxes and texts, the area label beside the station sign,
// the timetable's remark column, the train names beside a class or line name, the
// on-board service windows, and the shop records the item row reads by number. The
// places, fonts, texts and windows are the screen's own (its layout headers and
// functions), so a thing moved on the screen moves its check.
//
// Text widths: the demo fonts are cut from a fixed-pitch typeface, in which a
// two-byte character is one font size wide and a one-byte character half of it; the
// builder measures so (ScreenTextWidth), without loading the fonts. For the
// proportional fonts (Tahm72, RTTN20) it takes a whole font size for every byte.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "assets/asset_load.h"
#include "assets/font_sizes.h"
#include "assets/layout.h"
#include "builder_context.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "screen/facility_hours.h"
#include "screen/item_row_layout.h"
#include "screen/place_panel.h"
#include "screen/screen_sections.h"
#include "screen/timetable_layout.h"
#include "source_text.h"

namespace {

bool Proportional(int font) { return kDemoFonts[font].proportional != 0; }

bool LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int FontSize(int font) {
    if (font < 0) font = JNRF14;  // a step below the smallest font is JNRF14
    return kDemoFonts[font].size;
}

}  // namespace

// Text widths are measured on Shift-JIS bytes: the data's texts are Shift-JIS, and the
// program's own texts (literals of the screen's sources) are taken as Shift-JIS in any
// build (ProgramTextSjis), so every build measures them alike; one that cannot be
// converted fails the build instead of measuring nothing.

int ScreenTextWidth(const std::string& sjis, int font) {
    const int size = FontSize(font);
    int width = 0;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        if (LeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size()) {
            width += size;
            ++i;
        } else {
            width += Proportional(font) ? size : size / 2;
        }
    }
    return width;
}

// ---- The journey screen's fixed boxes over the region map ----

namespace {

bool Overlaps(const ScreenBox& b, int x0, int y0, int x1, int y1) {
    return x0 < b.x + b.width && b.x < x1 && y0 < b.y + b.height && b.y < y1;
}

// Whether the segment from (ax, ay) to (bx, by) passes through the box.
bool LineCrosses(const ScreenBox& b, double ax, double ay, double bx, double by) {
    const int steps = static_cast<int>(std::max(std::abs(bx - ax), std::abs(by - ay))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double x = ax + (bx - ax) * i / steps, y = ay + (by - ay) * i / steps;
        if (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height) return true;
    }
    return false;
}

// The land outline that holds a pixel (as FillOutline fills it), for messages.
int OutlineLineAt(const BuildContext& c, int x, int y) {
    for (std::size_t k = 0; k < c.map.land.size(); ++k) {
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(kMunicipalityMapWidth) * kMunicipalityMapHeight, 0);
        FillOutline(c.map.land[k], mask, 1);
        if (mask[static_cast<std::size_t>(x) * kMunicipalityMapHeight + y]) return c.map.landLines[k];
    }
    return c.map.line;
}

// The land, the places (with their largest marker) and the network lines
// of the region map stay clear of the boxes, so that nothing the screen draws at a
// fixed place covers the map or is drawn over land.
void CheckMapClearOfScreenBoxes(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string mp = PathOf(c, "municipality_map.tsv");
    for (int k = 0; k < kMapScreenBoxCount; ++k) {
        const ScreenBox& b = kMapScreenBoxes[k];
        bool found = false;
        for (int x = std::max(b.x, 0); x < b.x + b.width && x < kMunicipalityMapWidth && !found; ++x)
            for (int y = std::max(b.y, 0); y < b.y + b.height && y < kMunicipalityMapHeight && !found; ++y) {
                const int mu = MapAt(m, x, y);
                if (mu == 0) continue;
                found = true;
                BuildError(c.log, mp.c_str(), OutlineLineAt(c, x, y),
                           "land (municipality %d, pixel %d %d) lies under %s, which the journey screen draws at "
                           "(%d, %d)-(%d, %d) over the region map",
                           mu, x, y, b.what, b.x, b.y, b.x + b.width - 1, b.y + b.height - 1);
            }
    }
    const std::string sp = PathOf(c, "stations.tsv");
    constexpr int kMarker = map_screen::kLargestPlaceMarkerRadius;
    for (int s = 1; s < kStationCapacity; ++s) {
        const StationRecord& st = m->stations[s];
        if (st.number != s || c.filler[s] || !OnRegionMap(s) || (st.mapX == 0 && st.mapY == 0)) continue;
        int x = 0, y = 0;
        RegionPixel(st, &x, &y);
        for (int k = 0; k < kMapScreenBoxCount; ++k)
            if (Overlaps(kMapScreenBoxes[k], x - kMarker, y - kMarker, x + kMarker + 1, y + kMarker + 1)) {
                BuildError(c.log, sp.c_str(), c.stationLine[s], "place %d (pixel %d %d) and its map marker lie under %s",
                           s, x, y, kMapScreenBoxes[k].what);
                break;
            }
    }
    const std::string gp = PathOf(c, "segments.tsv");
    for (int g = 1; g < kSegmentCapacity; ++g) {
        const SegmentRecord& seg = m->segments[g];
        if (c.segmentLine[g] == 0 || seg.number != g || !RegionMapDrawsSegment(seg, g)) continue;
        int ax = 0, ay = 0, bx = 0, by = 0;
        RegionPixel(m->stations[seg.fromStation], &ax, &ay);
        RegionPixel(m->stations[seg.toStation], &bx, &by);
        for (int k = 0; k < kMapScreenBoxCount; ++k)
            if (LineCrosses(kMapScreenBoxes[k], ax, ay, bx, by)) {
                BuildError(c.log, gp.c_str(), c.segmentLine[g], "segment %d is drawn on the map under %s", g,
                           kMapScreenBoxes[k].what);
                break;
            }
    }
}

// ---- The area label beside the station sign ----

// Left edge of the first character of a place's station sign: where the screen draws
// the sign's text (PlaceStationSign), past the blanks it begins with, each half the
// sign font's size.
int SignLeft(const std::string& name) {
    SpaceStationName(name.c_str());
    const std::string sign = FieldText(stationSignText, sizeof stationSignText);
    const SignPlacement at = PlaceStationSign(sign.c_str());
    int x = at.x;
    for (std::size_t i = static_cast<std::size_t>(at.from); i < sign.size() && sign[i] == ' '; ++i)
        x += ScreenTextWidth(" ", JNRF78);
    return x;
}

// Under the every-municipality goal the municipality panel prints the area label
// ("【area】") at x kMunicipalityPanelX + a, on the line of the station sign's lower
// half; it ends before the sign's first character.
void CheckAreaLabels(BuildContext& c) {
    const MasterImage* m = c.image;
    std::string format;
    if (!ProgramTextSjis(c.log, kAreaLabelFormat, "src/screen/ticker_panel.cpp", "kAreaLabelFormat", &format)) return;
    std::set<int> reported;
    for (int s = 1; s < kStationCapacity; ++s) {
        const StationRecord& st = m->stations[s];
        if (st.number != s || c.filler[s] || st.area >= 17 || st.area < 0) continue;
        const MunicipalityRecord& mu = m->municipalities[st.municipality];
        const int n = static_cast<int>(FieldText(mu.name, 16).size()) / 2;
        const int k = static_cast<int>(FieldText(mu.name + 16, 32).size()) / 2;
        int a = 0, b = 0;
        MunicipalityPanelOffsets(n, k, &a, &b);
        const std::string area = FieldText(m->areas[st.area].name, sizeof m->areas[st.area].name);
        char label[128];
        std::snprintf(label, sizeof label, format.c_str(), area.c_str());
        const int right = kMunicipalityPanelX + a + ScreenTextWidth(label, kAreaLabelFont) + 2;
        const std::string name = FieldText(st.name, sizeof st.name);
        const int sign = SignLeft(name);
        if (static_cast<int>(area.size()) > kAreaLabelNameBytes && reported.insert(-st.area - 1).second) {
            BuildError(c.log, TK_AT(c, kTableAreas, st.area),
                       "area %d's name is %d bytes; the municipality panel's label holds %d between its brackets",
                       st.area, static_cast<int>(area.size()), kAreaLabelNameBytes);
        } else if (right > sign && reported.insert(st.area).second) {
            BuildError(c.log, TK_AT(c, kTableAreas, st.area),
                       "the label of area %d (its name \"%s\" in brackets) ends at x %d under the station sign of place "
                       "%d (%s), which begins at x %d",
                       st.area, Utf8Of(area).c_str(), right, s, Utf8Of(name).c_str(), sign);
        }
    }
}

// ---- The timetable's remark column ----

// The remark column of a named train's row shows its facility letters in the layout
// font less kRemarkFontSteps, and, for a train without non-reserved seats (or of class
// 5), two lines of seat notes kSeatNoteOffset pixels further right: the letters end
// before the notes and everything ends within the column, in every layout the train's
// departures can be listed in (the more departures toward a next station, the smaller
// the layout).
void CheckTimetableRemarks(BuildContext& c) {
    const MasterImage* m = c.image;
    // The widest line of each kind of seat note.
    struct Notes {
        const char* const* lines;
        int count;
        const char* name;
        int width;
    } classFive = {kSeatNotesClassFive, 3, "kSeatNotesClassFive", 0}, noNonReserved = {kSeatNotesNoNonReserved, 2, "kSeatNotesNoNonReserved", 0};
    for (Notes* n : {&classFive, &noNonReserved}) {
        for (int i = 0; i < n->count; ++i) {
            std::string note;
            if (!ProgramTextSjis(c.log, n->lines[i], "src/screen/timetable_dialog.cpp", n->name, &note)) return;
            n->width = std::max(n->width, ScreenTextWidth(note, kSeatNoteFont));
        }
    }
    std::map<std::pair<int, int>, int> departures;  // (station, next station) -> stops
    for (const SourceTrain& tr : c.trains)
        for (std::size_t i = 0; i + 1 < tr.stops.size(); ++i) ++departures[{tr.stops[i].station, tr.stops[i + 1].station}];
    std::set<int> reported;
    for (const SourceTrain& tr : c.trains) {
        const TrainRecord& t = m->trains[tr.record];
        for (std::size_t i = 0; i + 1 < tr.stops.size(); ++i) {
            const SourceStop& s = tr.stops[i];
            if (tr.trainClass < 1 || ClassifySegment(s.segment) != 0 || reported.count(tr.record)) continue;
            const int rows = departures[{s.station, tr.stops[i + 1].station}];
            char remark[64] = "";
            AppendFacilityLetters(remark, t);
            std::string letters;
            if (!ProgramTextSjis(c.log, remark, "src/screen/timetable_dialog.cpp", "AppendFacilityLetters", &letters)) {
                reported.insert(tr.record);
                continue;
            }
            const bool notes = tr.trainClass == 5 || t.hasNonReservedSeats < 1;
            const int noteWidth = tr.trainClass == 5 ? classFive.width : noNonReserved.width;
            for (const TimetableLayout& L : kTimetableLayouts) {
                if (L.firstRows > rows) break;
                const int font = FontIndexBelow(L.font, kRemarkFontSteps);
                const int width = ScreenTextWidth(letters, font);
                const int column = L.columnWidth - L.remarkX;
                const char* problem = nullptr;
                int room = column;
                if (width > column) problem = "runs out of its column";
                if (notes && width > kSeatNoteOffset) {
                    problem = "runs into the seat note";
                    room = kSeatNoteOffset;
                }
                if (notes && kSeatNoteOffset + noteWidth > column) {
                    problem = "has no room for its seat note";
                    room = column - kSeatNoteOffset;
                }
                if (problem == nullptr) continue;
                reported.insert(tr.record);
                BuildError(c.log, TK_AT(c, kTableTrains, tr.record),
                           "train record %d: in the timetable of place %d toward %d (up to %d rows; the %d-column layout) its "
                           "remark \"%s\" (%d pixels in font size %d) %s (%d pixels)",
                           tr.record, s.station, tr.stops[i + 1].station, rows, L.columns, ProgramTextUtf8(remark).c_str(), width,
                           FontSize(font), problem, room);
                break;
            }
        }
    }
}

// ---- Train names beside a class or line name ----

// Whether two texts (UTF-8) hold one another.
bool Repeats(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    return a.find(b) != std::string::npos || b.find(a) != std::string::npos;
}

// The ride panel prints a national train's class name before its name, a train of
// another line its line's name; the timetable prints the short class name beside a
// named train. A name that holds what is printed beside it (or is held by it) reads
// twice.
void CheckTrainNames(BuildContext& c) {
    const MasterImage* m = c.image;
    std::set<int> reported;
    for (const SourceTrain& tr : c.trains) {
        const std::string name = Utf8Of(FieldText(m->trains[tr.record].name, sizeof m->trains[tr.record].name));
        for (std::size_t i = 0; i + 1 < tr.stops.size() && !reported.count(tr.record); ++i) {
            const int g = tr.stops[i].segment;
            const int cls = ClassifySegment(g);
            std::vector<std::pair<std::string, const char*>> beside;
            if (cls == 0 || cls == 4) {
                if (tr.trainClass >= 2) beside.push_back({ProgramTextUtf8(TrainClassName(tr.trainClass)), "class name"});
                if (cls == 0 && tr.trainClass >= 1 && tr.trainClass < 10)
                    beside.push_back({ProgramTextUtf8(ShortTrainClassNames[tr.trainClass]), "class name"});
            } else {
                const SegmentRecord& seg = m->segments[g];
                int line = seg.line;
                if ((cls == 2 || cls == 5) && seg.lineByTrainNumber != 0) line = tr.key / 100;
                if (line >= 1 && line < kLineCapacity)
                    beside.push_back({Utf8Of(FieldText(m->lines[line].name, sizeof m->lines[line].name)), "line name"});
            }
            for (const auto& [text, what] : beside) {
                if (!Repeats(name, text)) continue;
                reported.insert(tr.record);
                BuildError(c.log, TK_AT(c, kTableTrains, tr.record),
                           "train record %d's name \"%s\" repeats the %s \"%s\" printed beside it (train %d on segment %d)",
                           tr.record, name.c_str(), what, text.c_str(), tr.id, g);
                break;
            }
        }
    }
}

// ---- On-board service windows ----

// Every run of a train with sales or a dining car has a minute on the national
// railway at which the on-board panel opens them (the panel counts a service end more
// than 12 hours ahead as passed).
void CheckServiceWindows(BuildContext& c) {
    const MasterImage* m = c.image;
    const std::string tp = PathOf(c, "timetable.tsv");
    struct Service {
        const char* what;
        OnBoardService (*state)(const OnBoardMoment&);
    };
    const Service kSales = {"on-board sales", SalesService}, kDining = {"dining car", DiningService};
    for (const SourceTrain& tr : c.trains) {
        const TrainRecord& t = m->trains[tr.record];
        for (const Service* sv : {&kSales, &kDining}) {
            if ((sv == &kSales ? t.hasOnBoardSales : t.hasDiningCar) < 1) continue;
            bool open = false, national = false;
            ForEachOnBoardMoment(c, tr, [&](const OnBoardMoment& moment, int time) {
                if (ClassifySegment(moment.segment) != 0 || time < moment.moveStartMinute) return;
                national = true;
                open = open || sv->state(moment) == kServiceOpen;
            });
            if (!national || open) continue;
            const int first = StopTime(tr.stops.front()), last = StopTime(tr.stops.back());
            BuildError(c.log, tp.c_str(), tr.line,
                       "train %d (record %d) runs %02d:%02d to %02d:%02d, but its %s stays closed all the way (service "
                       "minutes %02d:%02d to %02d:%02d), and an end more than 12 hours ahead counts as passed",
                       tr.id, tr.record, first / 60 % 24, first % 60, last / 60 % 24, last % 60, sv->what,
                       t.serviceStartMinute / 60, t.serviceStartMinute % 60, t.serviceEndMinute / 60,
                       t.serviceEndMinute % 60);
        }
    }
}

// ---- Shop records read by number ----

// The item row names the tea bottle (slot F6) and the water flask (F7) after the
// records of item_row_layout.h, in the small bubble: the name alone from
// kContainerNameX, or with the mark of an empty container or of water behind it from
// kContainerMarkedNameX, within the bubble's width.
void CheckShopRecordsByNumber(BuildContext& c) {
    const MasterImage* m = c.image;
    struct Fixed {
        int record, kind;
        const char* what;
    } fixed[] = {{kTeaBottleRecord, kTeaBottleItemKind, "the tea bottle"}, {kFlaskRecord, kFlaskItemKind, "the water flask"}};
    const int bubbleRight = kContainerBubbleX + kSmallBubbleWidth;
    const int room = bubbleRight - kContainerNameX, markedRoom = bubbleRight - kContainerMarkedNameX;
    int markWidth = 0;
    bool marksMeasured = true;
    const std::pair<const char*, const char*> marks[] = {{kEmptyContainerMark, "kEmptyContainerMark"}, {kWaterMark, "kWaterMark"}};
    for (const auto& [text, name] : marks) {
        std::string mark;
        marksMeasured = ProgramTextSjis(c.log, text, "src/screen/item_row.cpp", name, &mark) && marksMeasured;
        markWidth = std::max(markWidth, ScreenTextWidth(mark, kContainerNameFont));
    }
    for (const Fixed& f : fixed) {
        const ShopRecord& s = m->shops[f.record];
        const std::string name = FieldText(s.nameLine1, sizeof s.nameLine1);
        const bool defined = f.record < c.rowCount[kTableShops] && c.rowLine[kTableShops][f.record] != 0;
        if (!defined) {
            BuildError(c.log, PathOf(c, "shops.tsv").c_str(), 0,
                       "record %d names %s (item kind %d) in the item row, but is not defined", f.record, f.what, f.kind);
            continue;
        }
        if (s.itemKind != f.kind) {
            BuildError(c.log, TK_AT(c, kTableShops, f.record),
                       "record %d names %s (item kind %d) in the item row, but holds \"%s\" of item kind %d", f.record,
                       f.what, f.kind, Utf8Of(name).c_str(), s.itemKind);
            continue;
        }
        const int width = ScreenTextWidth(name, kContainerNameFont);
        if (marksMeasured && (width > room || width + markWidth > markedRoom))
            BuildError(c.log, TK_AT(c, kTableShops, f.record),
                       "record %d's first name line \"%s\" (%d pixels) does not fit the item row's bubble with the "
                       "mark of an empty bottle behind it (%d pixels)",
                       f.record, Utf8Of(name).c_str(), width, markedRoom);
    }
}

}  // namespace

void CheckScreenFit(BuildContext& c) {
    CheckShopRecordsByNumber(c);
    CheckMapClearOfScreenBoxes(c);
    CheckAreaLabels(c);
    CheckTimetableRemarks(c);
    CheckTrainNames(c);
    CheckServiceWindows(c);
}
