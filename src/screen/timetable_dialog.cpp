// The timetable dialog: the departures from the current station in one direction
// on a grid of one to three columns, a cursor moved with the keys or chosen with
// the mouse, and the Enter and back buttons; its own input step hands 201 (take the
// departure under the cursor) or 202 (close) to the main loop.
#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "assets/sound_cues.h"
#include "data/game_state.h"
#include "data/log.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/calendar.h"
#include "rules/money.h"
#include "rules/notify.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "rules/timetable.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/timetable_layout.h"

namespace {

// Every text built with FormatBounded or AppendText must have room for this many bytes, because
// both helpers bound their copy by it.
constexpr int kTextSize = 64;  // titles, joined train names and remarks: 63 bytes
// Passed as the key of each departure row's target in DrawGrid, so a row is reached by the mouse,
// and printed as the first number of the row-choice log line.
constexpr int kNoKey = 256;

// These three tables have nine entries each and are indexed by SegmentClassIndex, which keeps the
// index within 0 to 8.
const char* const kVehicleNouns[9] = {"列車", "連絡船", "フェリー", "航空機", "列車", "バス", "電車", "電車", "ﾛｰﾌﾟｳｪｲ"};
const char* const kBoardingVerbs[9] = {"乗車", "乗船", "乗船", "搭乗", "乗車", "乗車", "乗車", "乗車", "乗車"};
const char* const kBoardingPlaces[9] = {"改札内", "改札内", "待合室", "待合室", "待合室",
                                        "待合室", "停留所", "改札内", "待合室"};
// The font `steps` below font index f; below 0 it is JNRF14.
int FontBelow(int f, int steps) { return FontHandles[FontIndexBelow(f, steps)]; }

// The index is not range-checked here; callers pass named font indexes or values already lowered
// through FontIndexBelow.
int Font(int index) { return FontHandles[index]; }

// Clamps the departure count to 0..kDepartureRows; a negative count gives 0, so the grid draws
// only empty cells and DrawTimetableDialog adds the empty message.
int Rows() {
    if (departureCount < 0) return 0;
    return departureCount > kDepartureRows ? kDepartureRows : departureCount;
}

// Any class outside 0..8, such as -1, falls back to 0, the train wording of the noun and verb
// tables.
int SegmentClassIndex(int segment) {
    const int c = ClassifySegment(segment);
    return c >= 0 && c <= 8 ? c : 0;
}

// Station numbers 1001 to 1060 inclusive; at these, rows show the first train's name and the
// header may show the 36-departure note.
bool AtBusTerminal() { return gD.currentStation >= 1001 && gD.currentStation <= 1060; }

int Bytes(const char* text) { return static_cast<int>(std::strlen(text)); }

// Formats into a bounded text of 64 bytes without cutting a two-byte character.
void FormatBounded(char* out, const char* format, const char* a, const char* b = "") {
    // The whole text is formatted at up to 255 bytes first, so the cut to 64 bytes happens in
    // CopyShiftJisText, which keeps two-byte characters whole.
    char wide[256];
    std::snprintf(wide, sizeof wide, format, a, b);
    CopyShiftJisText(out, kTextSize, wide);
}

// A train number without a record gives an empty name rather than failing.
TableText TrainName(int train) {
    const TrainRecord* t = TrainAt(train);
    return t != nullptr ? CopyTableText(t->name, sizeof t->name) : CopyTableText("", 1);
}

TableText LineName(int line) {
    if (lineTable == nullptr || line < 0 || line >= kLineCapacity) return CopyTableText("", 1);
    return CopyTableText(lineTable[line].name, sizeof lineTable[line].name);
}

// A missing segment record counts as 0, so no line name is added for it.
int LineByTrainNumber(int segment) {
    const SegmentRecord* s = SegmentAtForWrite(segment);
    return s != nullptr ? s->lineByTrainNumber : 0;
}

// Appends text to a remark of 64 bytes.
void AppendText(char* out, const char* text) {
    // The copy starts at the current end of the text and gets only the bytes still free, so
    // repeated appends stop at 64 bytes in all.
    const int used = Bytes(out);
    CopyShiftJisText(out + used, kTextSize - used, text);
}

// ---- Header ----

void BuildTitle(char* title) {
    const int direction = queryDirection;
    if (place_ranges::IsJunctionPlace(direction)) {
        // Fewer than one destination behind the junction gives the error title; otherwise
        // junctionNamesText, filled by that call, names the destinations.
        if (ListDestinationsViaJunction(direction, gD.currentStation) < 1) {
            FormatBounded(title, "%s", "時刻表 (駅名取得エラー)");
        } else {
            // Names of 12 bytes or more drop the trailing 時刻表 so the title stays short.
            FormatBounded(title, Bytes(junctionNamesText) >= 12 ? "%s方面" : "%s方面 時刻表", junctionNamesText);
        }
        return;
    }
    const TableText name = StationName(direction);
    // A via station below 1 means there is none, and the title names the direction alone.
    if (queryVia < 1) {
        FormatBounded(title, "%s方面 時刻表", name.s);
    } else {
        FormatBounded(title, "%s・%s方面", name.s, StationName(queryVia).s);
    }
}

void DrawEnterButton(std::uint32_t box) {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    // The box matches the 160 by 100 target that DrawHeader registers for result 201.
    KitDrawBox(ox + 1234, oy + 20, ox + 1394, oy + 120, box, 1);
    KitDrawText(ox + 1242, oy + 86, "Enter", MakeColor(192, 48, 192), Font(JNRF28));
    KitDrawText(ox + 1258, oy + 40, "決　定", MakeColor(0, 0, 0), Font(JNRF36));
}

void DrawBackButton(std::uint32_t box) {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    KitDrawBox(ox + 1417, oy + 20, ox + 1557, oy + 120, box, 1);
    KitDrawText(ox + 1425, oy + 86, "Esc", MakeColor(192, 48, 192), Font(JNRF28));
    KitDrawText(ox + 1441, oy + 40, "戻 る", MakeColor(0, 0, 0), Font(JNRF36));
}

void DrawHeader(int vehicle) {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    const int rows = Rows();
    char title[kTextSize];
    BuildTitle(title);
    KitDrawText(ox + 70, oy + 48, title, MakeColor(0, 0, 0), Font(JNRF44));

    // Shown only when there are departures but the cursor stands at or past the last one.
    if (rows >= 1 && departureCursor >= rows) {
        KitDrawText(ox + 72, oy + 102, "本日の運行は終了しました", MakeColor(208, 0, 0), Font(JNRF28));
    } else if (AtBusTerminal() && departuresSkipped >= 1) {
        KitDrawTextFormat(ox + 72, oy + 103, MakeColor(208, 96, 0), Font(JNRF20), "おおむね現在時から36本の%sを表示しています",
                          kVehicleNouns[vehicle]);
    }

    const std::uint32_t ink = MakeColor(0, 32, 64);
    const int f = Font(JNRF20);
    KitDrawTextFormat(ox + 844, oy + 24, ink, f, "・ %sする%sを選択したあと、", kBoardingVerbs[vehicle],
                      kVehicleNouns[vehicle]);
    KitDrawText(ox + 844, oy + 48, "　 決定を押してください", ink, f);
    KitDrawTextFormat(ox + 844, oy + 72, ink, f, "・ %sする%sを決定すると、", kBoardingVerbs[vehicle],
                      kVehicleNouns[vehicle]);
    KitDrawTextFormat(ox + 844, oy + 96, ink, f, "　 %sに入ることができます", kBoardingPlaces[vehicle]);

    // Writes the clamp back into the game state so the division on the progress bar below can
    // never divide by zero.
    if (gD.framesPerMinute < 1) gD.framesPerMinute = 1;
    KitDrawBox(ox + 590, oy + 20, ox + 830, oy + 118, MakeColor(240, 240, 248), 1);
    const int minute = gD.minuteOfDay;
    KitDrawTextFormat(ox + 605, oy + 30, MakeColor(0, 96, 64), Font(Tahm72), "%02d:%02d", minute / 60, minute % 60);
    // The bar spans 240 pixels over one minute; with 60 frames per minute and frame 30, end is 590
    // + 30*240/60 = 710, halfway.
    int end = 590 + gD.frameInMinute * 240 / gD.framesPerMinute;
    // A frame count past the minute's length would run beyond the box, so the bar is capped at its
    // right edge.
    if (gD.frameInMinute > gD.framesPerMinute) end = 830;
    KitDrawLine(ox + 590, oy + 116, ox + end, oy + 116, MakeColor(240, 224, 128), 9);
    if (FastForward != 0) KitDrawLine(ox + 590, oy + 21, ox + 830, oy + 21, MakeColor(255, 125, 61), 3);

    // These are the resting colours; TimetableDialogInput redraws either button lighter while the
    // pointer is over it.
    DrawEnterButton(MakeColor(182, 182, 255));
    DrawBackButton(MakeColor(160, 160, 250));
    const int bx = ox + 1234;
    const int by = oy + 20;
    // Keys 28 and 156 and a click on the Enter box all give 201, and key 1 or the back box gives
    // 202; the four targets with no area give 211 to 214, which TimetableDialogInput reads as up,
    // down, column left and column right.
    AppendTarget(28, 201, bx, by, 160, 100);
    AppendTarget(156, 201, bx, by, 160, 100);
    AppendTarget(1, 202, ox + 1417, by, 140, 100);
    AppendTarget(200, 211, -1, -1, -1, -1);
    AppendTarget(208, 212, -1, -1, -1, -1);
    AppendTarget(203, 213, -1, -1, -1, -1);
    AppendTarget(205, 214, -1, -1, -1, -1);
}

// ---- Rows ----

// The named trains of a row and their facility letters and seat notes.
void DrawNamedTrains(int i, const TimetableLayout& L, int x, int y, char* remark) {
    const int f = L.font;
    int count = departureList.trainCount[i];
    // At most kTrainsPerDeparture names are joined, even if the stored count is larger.
    if (count > kTrainsPerDeparture) count = kTrainsPerDeparture;
    char names[kTextSize] = "";
    for (int t = 0; t < count; ++t) {
        char name[40];
        FormatTrainName(name, departureList.trains[i][t]);
        // Names are joined by commas; AppendText stops at 64 bytes, so a long list may end cut
        // short.
        if (t > 0) AppendText(names, ",");
        AppendText(names, name);
    }
    const std::uint32_t black = MakeColor(0, 0, 0);
    // Names that fit between the name and destination columns keep the layout font.
    if (KitGetTextWidth(names, Bytes(names), Font(f)) < L.destinationX - L.nameX) {
        KitDrawText(x + L.nameX, y + L.textDY, names, black, Font(f));
    } else {
        char* gap = std::strstr(names, "  ");
        // Removes the first run of two spaces, moving the terminator with it through the + 1.
        if (gap != nullptr) std::memmove(gap, gap + 2, std::strlen(gap + 2) + 1);
        const int len = Bytes(names);
        if (len <= 20) {
            KitDrawText(x + L.nameX, y + L.textDY + 2, names, black, FontBelow(f, 1));
        } else {
            // Longer texts shrink by two font steps, or three from 25 bytes; a text of 22 bytes
            // drops two steps and sits 4 pixels lower.
            const int shrink = len >= 25 ? 3 : 2;
            // A font index smaller than the shrink would go below 0, so JNRF14 is used instead.
            if (f >= shrink) {
                KitDrawText(x + L.nameX, y + L.textDY + 2 * shrink, names, black, Font(f - shrink));
            } else {
                KitDrawText(x + L.nameX, y + L.textDY + 2 * shrink - 1, names, black, Font(JNRF14));
            }
        }
    }
    // Facility letters and seat notes come from the first named train only; without its record the
    // remark is left empty.
    const TrainRecord* t = TrainAt(departureList.trains[i][0]);
    if (t == nullptr) return;
    AppendFacilityLetters(remark, *t);
    KitDrawText(x + L.remarkX, y + L.textDY + 2, remark, black, FontBelow(f, kRemarkFontSteps));
    const int nx = x + L.remarkX + kSeatNoteOffset;
    if (departureList.trainClass[i] == 5) {
        const std::uint32_t green = MakeColor(0, 128, 0);
        // An odd key picks the second class-5 note instead of the first.
        const bool odd = (departureList.key[i] & 1) != 0;
        KitDrawText(nx, y + L.textDY - 2, kSeatNotesClassFive[odd ? 1 : 0], green, Font(kSeatNoteFont));
        KitDrawText(nx, y + L.textDY + 14, kSeatNotesClassFive[2], green, Font(kSeatNoteFont));
    } else if (t->hasNonReservedSeats < 1) {
        const std::uint32_t red = MakeColor(208, 0, 0);
        KitDrawText(nx, y + L.textDY - 2, kSeatNotesNoNonReserved[0], red, Font(kSeatNoteFont));
        KitDrawText(nx, y + L.textDY + 14, kSeatNotesNoNonReserved[1], red, Font(kSeatNoteFont));
    }
}

// The sailing of the ferry connection: its number, today's vessel and tomorrow's.
void DrawSailing(int i, const TimetableLayout& L, int x, int y, char* remark) {
    const int key = departureList.key[i];
    // The key is looked up among the 32 slots of period row 0, and only when at least one period
    // row is in use.
    const int periods = OperatingPeriodRowsInUse();
    int slot = -1;
    if (periods >= 1) {
        for (int k = 0; k < 32 && slot < 0; ++k) {
            if (operatingPeriodTable[0].slots[k] == key) slot = k;
        }
    }
    // Gives the place in that slot of the given period row, or -1 when the period is outside the
    // rows in use or the key had no slot.
    const auto placeIn = [periods, slot](int period) {
        return period >= 0 && period < periods && slot >= 0 ? operatingPeriodTable[period].slots[slot] : -1;
    };
    char text[kTextSize];
    const int today = placeIn(todayPeriod);
    // The vessel's name in parentheses appears only when both the slot and today's place exist.
    if (slot >= 0 && today >= 0) {
        std::snprintf(text, sizeof text, "%3d 便 (", key);
        AppendText(text, StationName(today).s);
        AppendText(text, ")");
    } else {
        std::snprintf(text, sizeof text, "%3d 便", key);
    }
    KitDrawText(x + L.nameX - 36, y + L.textDY + 2, text, MakeColor(0, 0, 0), FontBelow(L.font, 1));
    // From minute 1140, 19:00, the remark names tomorrow's vessel.
    if (gD.minuteOfDay >= 1140 && slot >= 0 && tomorrowPeriod >= 0) {
        FormatBounded(remark, "※ 明日は %s", StationName(placeIn(tomorrowPeriod)).s);
    }
}

void DrawBusNotes(int i, const TimetableLayout& L, int x, int y, char* remark) {
    const int key = departureList.key[i];
    const int segment = querySegment;
    if (LineByTrainNumber(segment) != 0) FormatBounded(remark, " %s", LineName(key / 100).s);
    const std::uint32_t black = MakeColor(0, 0, 0);
    const int font = FontBelow(L.font, 1);
    const int nx = x + L.nameX - 36;
    const int ny = y + L.textDY + 2;
    // These checks write route notes at the name position for particular segments and key ranges.
    if (((segment >= 212 && segment <= 214) || segment == 224 || segment == 225) && key >= 331 && key <= 349) {
        KitDrawText(nx, ny, "新十津川経由", black, font);
    }
    // At station 1 on segment 681, the key's hundreds picks the via note, and 138 skips
    // destination 932.
    if (gD.currentStation == 1 && segment == 681) {
        if (key / 100 == 81) KitDrawText(nx, ny, "戸井経由", black, font);
        if (key / 100 == 138 && departureList.destination[i] != 932) KitDrawText(nx, ny, "南茅部経由", black, font);
    }
}

void DrawRow(int i, const TimetableLayout& L, int x, int y) {
    const int f = L.font;
    const std::uint32_t black = MakeColor(0, 0, 0);
    // The class is used raw here, unlike the clamped index used for the wording tables.
    const int rowClass = ClassifySegment(departureList.segment[i]);
    const int trainClass = departureList.trainClass[i];
    char clock[16];
    FormatClockDigits(clock, departureList.departure[i]);
    KitDrawText(x + L.timeX, y + L.textDY, clock, black, Font(f));

    if (AtBusTerminal()) {
        KitDrawText(x + L.nameX, y + L.textDY, TrainName(departureList.trains[i][0]).s, black, Font(f));
    } else if (rowClass == 0 || rowClass == 4 || rowClass == 6) {
        // Classes outside 0..9 draw no name; classes 2 and up are drawn in red.
        const char* name = trainClass >= 0 && trainClass < 10 ? ShortTrainClassNames[trainClass] : "";
        KitDrawText(x + L.classX, y + L.textDY, name, trainClass >= 2 ? MakeColor(208, 0, 0) : black, Font(f));
    }

    // Each writer below may overwrite the remark with FormatBounded, so the last one to write
    // wins.
    char remark[kTextSize] = "";
    // Named trains are drawn only for class-0 rows with a first train number of 0 or more and a
    // train class of at least 1.
    if (departureList.trains[i][0] >= 0 && rowClass == 0 && trainClass >= 1) DrawNamedTrains(i, L, x, y, remark);
    if (rowClass == 1) DrawSailing(i, L, x, y, remark);
    if (rowClass == 3) {
        char text[kTextSize];
        char number[16];
        std::snprintf(number, sizeof number, "%d", departureList.key[i]);
        FormatBounded(text, "%s 便(%s)", number, TrainName(departureList.trains[i][0]).s);
        KitDrawText(x + L.nameX, y + L.textDY + 2, text, black, FontBelow(f, 1));
    }
    // The via note needs both the key and the special field to equal the same service.
    if (departureList.key[i] == kServiceViaHamatonbetsu && departureList.special[i] == kServiceViaHamatonbetsu) {
        FormatBounded(remark, "%s", "浜頓別経由");
    }
    if (rowClass == 5) DrawBusNotes(i, L, x, y, remark);

    const int len = Bytes(remark);
    // Remark size is set by byte length: under 12 bytes it is one font step down, 12 to 15 three
    // steps, and 16 or more four steps, moved 6 pixels left.
    if (len < 12) {
        KitDrawText(x + L.remarkX, y + L.textDY + 2, remark, black, FontBelow(f, 1));
    } else if (len < 16) {
        KitDrawText(x + L.remarkX, y + L.textDY + 6, remark, black, FontBelow(f, 3));
    } else {
        KitDrawText(x + L.remarkX - 6, y + L.textDY + 8, remark, black, FontBelow(f, 4));
    }
    // For class-2 rows the line name is drawn over the remark position in its own smaller font.
    if (rowClass == 2 && LineByTrainNumber(querySegment) != 0) {
        char text[kTextSize];
        FormatBounded(text, " %s", LineName(departureList.key[i] / 100).s);
        KitDrawText(x + L.remarkX, y + L.textDY + 3, text, black, FontBelow(f, 2));
    }

    // SpaceStationName leaves its result in stationSignText, and signs of 11 bytes or more drop
    // one font step.
    SpaceStationName(StationName(departureList.destination[i]).s);
    if (Bytes(stationSignText) < 11) {
        KitDrawText(x + L.destinationX, y + L.textDY, stationSignText, black, Font(f));
    } else {
        KitDrawText(x + L.destinationX, y + L.textDY + 2, stationSignText, black, FontBelow(f, 1));
    }
}

void DrawGrid(const TimetableLayout& L, int vehicle) {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    const int rows = Rows();
    const int gx = ox + L.gridX;
    const int gy = oy + L.gridY;
    // Each column is columnWidth wide plus a 4-pixel gap, and the frame surrounds every column.
    KitDrawBox(gx - 4, gy - 4, gx + (L.columnWidth + 4) * L.columns, gy + L.rowHeight * L.rowsPerColumn + 3,
               MakeColor(160, 160, 160), 1);
    const auto cellX = [&](int c) { return gx + c * (L.columnWidth + 4); };
    const auto cellY = [&](int r) { return gy + r * L.rowHeight; };
    for (int c = 0; c < L.columns; ++c) {
        for (int r = 0; r < L.rowsPerColumn; ++r) {
            // Rows run down a column before moving right; with 25 rows per column, column 1 row 3
            // is departure 28.
            const int i = r + c * L.rowsPerColumn;
            const int x = cellX(c);
            const int y = cellY(r);
            std::uint32_t fill = MakeColor(248, 248, 240);
            // The cursor colour takes precedence over the hover colour when both fall on the same
            // row.
            if (i == departureCursor && departureCursor < rows) {
                fill = MakeColor(248, 208, 208);
            } else if (i == departureHover && departureHover < rows) {
                fill = MakeColor(248, 232, 232);
            }
            KitDrawBox(x, y, x + L.columnWidth, y + L.rowHeight - 1, fill, 1);
            // Only filled rows get a target, and its result is the row number plus 1, which
            // TimetableDialogInput turns back into a cursor position.
            if (i < rows) AppendTarget(kNoKey, i + 1, x, y, L.columnWidth, L.rowHeight);
            const std::uint32_t rule = MakeColor(200, 200, 200);
            for (int dx : {L.classX, L.destinationX, L.remarkX}) {
                // Each rule stands timeX to the left of its column's text, the same inset the time
                // has from the cell edge.
                KitDrawLine(x + dx - L.timeX, y, x + dx - L.timeX, y + L.rowHeight - 1, rule, 1);
            }
            if (r >= 1) KitDrawLine(x, y - 1, x + L.columnWidth, y - 1, MakeColor(96, 96, 96), 1);
        }
    }
    if (rows < 1) return;
    const int capacity = L.columns * L.rowsPerColumn;
    // Rows that do not fit the layout's cells are not drawn.
    const int drawn = rows < capacity ? rows : capacity;
    for (int i = 0; i < drawn; ++i) DrawRow(i, L, cellX(i / L.rowsPerColumn), cellY(i % L.rowsPerColumn));
    if (departuresSkipped < 1) return;
    // The note leaves one blank row after the last drawn departure; with 10 rows per column and 9
    // drawn, r becomes 10, so the note moves to row 1 of the next column.
    int c = (drawn - 1) / L.rowsPerColumn;
    int r = (drawn - 1) % L.rowsPerColumn + 2;
    if (r >= L.rowsPerColumn) {
        ++c;
        r = 1;
    }
    // With no column left, the skipped-departures note is not drawn.
    if (c >= L.columns) return;
    KitDrawTextFormat(cellX(c) + L.classX, cellY(r) + L.textDY, MakeColor(192, 32, 64), Font(L.font),
                      "以降の%s(%d本)は 表示を省略しました", kVehicleNouns[vehicle], departuresSkipped);
}

void DrawEmptyMessage(int vehicle) {
    const int ox = dialogOriginX;
    const int oy = dialogOriginY;
    KitDrawBox(ox + 390, oy + 350, ox + 1190, oy + 550, MakeColor(32, 32, 32), 1);
    const std::uint32_t white = MakeColor(255, 255, 255);
    const int segment = querySegment;
    char text[kTextSize];
    if (segment == 499 || segment == 493) {
        FormatBounded(text, "%s", "本日は休航日です(隔日運航)");
    } else if (segment >= 501 && segment <= 545) {
        const bool over = gD.minuteOfDay > 720;
        // The box is painted again over the dark one, in plum after minute 720 and teal before.
        KitDrawBox(ox + 390, oy + 350, ox + 1190, oy + 550, over ? MakeColor(160, 64, 96) : MakeColor(32, 128, 128), 1);
        FormatBounded(text, over ? " 本日の%sは終了しました " : "始発%sまでお待ちください", kVehicleNouns[vehicle]);
    } else {
        FormatBounded(text, "%s", "運 行 さ れ て い ま せ ん");
    }
    KitDrawText(ox + 495, oy + 430, text, white, Font(JNRF44));
}

void LogRowChoice() {
    char line[256];
    std::snprintf(line, sizeof line,
                  "<<(input)S %3d %2d [%2d,%2d,%2d] %4d (%2d,%2d,%2d,%2d,%2d) 【移動選択】列車選択S", 256, departureCursor,
                  gD.actionPanel, gD.openDialog, gD.confirmWord, gD.currentStation, gD.situation, gD.rideClass,
                  gD.activityKind, gD.restState, gD.gateState);
    LogGameEvent(line);
}

}  // namespace

const char* const ShortTrainClassNames[10] = {"普通", "快速", "急行", "特急", "寝特", "寝特", "", "", "", ""};

// Steps that would go below index 0 give JNRF14; for example, font 2 lowered by 3 steps gives
// JNRF14.
int FontIndexBelow(int font, int steps) {
    const int index = font - steps;
    return index < 0 ? JNRF14 : index;
}

const char* const kSeatNotesClassFive[3] = {"指定席", "立席", "利用可"};
const char* const kSeatNotesNoNonReserved[2] = {"自由席", "な　し"};

const TimetableLayout& TimetableLayoutFor(int rows) {
    // Picks the last layout whose firstRows is no more than rows: 9 rows gives layout 0, 17 to 40
    // give layout 2, and 41 or more give layout 3; zero or negative rows fall back to layout 0.
    int k = kTimetableLayoutCount - 1;
    while (k > 0 && rows < kTimetableLayouts[k].firstRows) --k;
    return kTimetableLayouts[k];
}

void AppendFacilityLetters(char* remark, const TrainRecord& train) {
    // Letters are appended in a fixed order, and AppendText drops whatever does not fit in 64
    // bytes.
    if (train.hasNonReservedSeats >= 1) AppendText(remark, "自");
    if (train.hasReservedSeats >= 1) AppendText(remark, "指");
    if (train.hasGreenCar >= 1) AppendText(remark, "Ｇ");
    if (train.hasASleeper >= 1) AppendText(remark, "Aﾈ");
    // Any of the three B-sleeper flags adds a single letter.
    if (train.hasBSleepers[0] >= 1 || train.hasBSleepers[1] >= 1 || train.hasBSleepers[2] >= 1) AppendText(remark, "Bﾈ");
    if (train.hasDiningCar >= 1) AppendText(remark, "食");
}

void DrawTimetableDialog() {
    // The departure list is searched again on every draw, so Rows and the list match the current
    // minute.
    FindDepartures(gD.currentStation, queryDirection, queryVia, querySegment);
    const int vehicle = SegmentClassIndex(querySegment);
    DrawHeader(vehicle);
    const TimetableLayout& layout = TimetableLayoutFor(Rows());
    DrawGrid(layout, vehicle);
    // The message is drawn last, over the empty grid.
    if (Rows() == 0) DrawEmptyMessage(vehicle);
}

void TimetableDialogInput() {
    const int rows = Rows();
    // The same layout as the drawing is chosen, so column moves step by the rows per column the
    // grid shows.
    const TimetableLayout& L = TimetableLayoutFor(rows);
    const int r = PollInputCommand(0, 0, &frameHitTable);
    // Hover is cleared every step and set again only while a row reports the pointer.
    departureHover = -1;
    // Results below 1000 are commands; results from 1000 to 1999 report the target under the
    // pointer.
    if (r >= 0 && r < 1000) {
        switch (r) {
        case 211:
            cursorMoved = 1;
            // Up stops at the first row.
            if (departureCursor > 0) --departureCursor;
            if (departureCursor < 0) departureCursor = 0;
            return;
        case 212:
            cursorMoved = 1;
            // Down stops at the last row; with no rows the cursor does not move.
            if (departureCursor < rows - 1) ++departureCursor;
            return;
        case 213:
            cursorMoved = 1;
            // With 20 rows per column, a cursor at 25 moves left to 5; a single column ignores the
            // move.
            if (L.columns >= 2 && departureCursor >= L.rowsPerColumn) departureCursor -= L.rowsPerColumn;
            return;
        case 214:
            cursorMoved = 1;
            // Moving right happens only if a departure exists at the target position.
            if (L.columns >= 2 && departureCursor + L.rowsPerColumn < rows) departureCursor += L.rowsPerColumn;
            return;
        default:
            break;
        }
        // A row target returns its row number plus 1, which becomes the cursor; the choice is
        // logged and sound 15 is played.
        if (r >= 1 && r <= rows) {
            cursorMoved = 1;
            departureCursor = r - 1;
            LogRowChoice();
            PlaySoundEffect(15);
            return;
        }
        // All other commands, including 201 and 202, are left in PendingCommand for the main loop.
        PendingCommand = r;
        return;
    }
    if (r >= 1000 && r < 2000) {
        const int c = r - 1000;
        // A hover report of 1 to rows marks that row; 201 and 202 redraw their buttons lighter.
        if (c >= 1 && c <= rows) departureHover = c - 1;
        if (c == 201) DrawEnterButton(MakeColor(208, 208, 255));
        if (c == 202) DrawBackButton(MakeColor(208, 208, 255));
    }
}
