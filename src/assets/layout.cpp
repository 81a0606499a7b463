/*
 * Lays out the journey screen: fixed button positions, the station sign and clock texts, train
 * names, the trains sharing a number at a stop, the stations reached through a junction, and map
 * positions on screen. Most results land in this file's globals (stationSignText, sameKeyTrains
 * and its two counts, the three junction arrays, mapScreenX and mapScreenY) rather than in return
 * values, so each call overwrites what the last one left. All text is cut at whole characters
 * through KitSjisFitLength, and two-byte characters are handled as byte pairs.
 */
#include "assets/layout.h"

#include <cstdio>
#include <cstring>

#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_charset.h"
#include "kit/kit_color.h"
#include "kit/kit_text.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "rules/timetable.h"

// The colour DrawOutlinedText draws its outline in.
std::int32_t outlineColour = MakeColor(248, 248, 248);
char stationSignText[30];
std::int16_t JunctionDestinations[kJunctionDestinationCapacity];
std::int32_t junctionDistances[kJunctionDestinationCapacity];
char junctionNamesText[128];
SameKeyTrainList sameKeyTrains;
std::int16_t sameKeyTrainCount = 0;
std::int16_t sameKeyNameCount = 0;
std::int32_t mapScreenX = 0;
std::int32_t mapScreenY = 0;

namespace {

// With this key every other stop at a new stop is listed whatever its destination, and no train
// names are gathered.
constexpr int kSpecialKey = 10337;  // the service listed stop by stop

// The ten full-width digits, one per 4-byte cell.
constexpr char kDigitCells[10][4] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

// Copies text into out (size bytes with the NUL), cut before a character that does
// not fit whole.
void CopyCut(char* out, std::size_t size, const char* text) {
    // memmove allows out and text to overlap.
    const std::size_t n = KitSjisFitLength(text, std::strlen(text), size - 1);
    std::memmove(out, text, n);
    out[n] = '\0';
}

// Appends text to out (size bytes with the NUL), whole characters only.
void AppendCut(char* out, std::size_t size, const char* text) {
    const std::size_t have = std::strlen(out);
    // A buffer already full is left unchanged.
    if (have + 1 >= size) return;
    CopyCut(out + have, size - have, text);
}

// Index 0, indices past the table and a missing timetable all give null.
const StopRecord* StopRecordAt(int index) {
    if (timetable == nullptr || index < 1 || index >= kStopCapacity) return nullptr;
    return &timetable[index];
}

TableText TrainName(int train) {
    const TrainRecord* t = TrainAt(train);
    // A missing train gives an empty name.
    return t != nullptr ? CopyTableText(t->name, sizeof t->name) : CopyTableText("", 1);
}

// A segment belongs to a line through any of its three line fields.
bool SegmentOnLine(const SegmentRecord& s, int line) {
    return s.line == line || s.lineByTrainNumber == line || s.furtherLine == line;
}

}  // namespace

// Buttons 1..9 in rows of three, columns at x 1014, 1315, 1616, rows rising from y 500: button 5
// is at (1315, 365), button 7 at (1014, 230).
int GetKeypadButtonX(int n) { return 1014 + 301 * ((n - 1) % 3); }
int GetKeypadButtonY(int n) { return 500 - 135 * ((n - 1) / 3); }

// Buttons 1..9 sit in columns at x 750, 1026, 1302; buttons 10 and 11 sit on their own row at 750
// and 1302.
int GetWideButtonX(int n) {
    if (n == 10) return 750;
    if (n == 11) return 1302;
    return 750 + 276 * ((n - 1) % 3);
}

// Rows of buttons 1..3 at y 520, 4..6 at 320, 7..9 at 120, and 10 and 11 at 720.
int GetWideButtonY(int n) { return n >= 10 ? 720 : 520 - 200 * ((n - 1) / 3); }

int MapButtonToNumpadKey(int n) {
    // Buttons 0 and 10 both map to 82, which is keypad 0 in the kit's key codes; 79..81, 75..77
    // and 71..73 are keypad 1..3, 4..6 and 7..9. Any other button gives 83.
    static constexpr int kKeys[11] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 82};
    return n >= 0 && n <= 10 ? kKeys[n] : 83;
}

// Keeps the low 16 bits: 0x12345 gives 0x2345, and -1 gives 65535.
int ToMapDrawCoordinate(int v) { return v & 0xFFFF; }

void SpaceStationName(const char* name) {
    char copy[30];
    CopyCut(copy, sizeof copy, name);
    std::size_t len = std::strlen(copy);
    // A 9-byte name is cut to its whole characters within 8 bytes, then set like an 8-byte one.
    if (len == 9) len = 8;
    char sign[30];
    switch (len) {
    case 8: {  // one blank, the whole sign cut after 9 bytes
        const std::size_t n = KitSjisFitLength(copy, std::strlen(copy), 8);
        sign[0] = ' ';
        std::memcpy(sign + 1, copy, n);
        sign[n + 1] = '\0';
        break;
    }
    // Three two-byte characters, each after a blank.
    case 6:
        std::snprintf(sign, sizeof sign, " %c%c %c%c %c%c", copy[0], copy[1], copy[2], copy[3], copy[4],
                      copy[5]);
        break;
    // Two two-byte characters, each after two blanks.
    case 4:
        std::snprintf(sign, sizeof sign, "  %c%c  %c%c", copy[0], copy[1], copy[2], copy[3]);
        break;
    case 2:
        // One two-byte character after four blanks; names of other lengths are kept as they are.
        std::snprintf(sign, sizeof sign, "    %.2s", copy);
        break;
    default:
        std::memcpy(sign, copy, sizeof sign);
        break;
    }
    std::memcpy(stationSignText, sign, sizeof stationSignText);
}

int FormatClockDigits(char* out, int minute) {
    // The minute is narrowed to 16 bits first; -30 gives 1410, shown as 23:30, and 1500 gives 60,
    // shown as 01:00.
    int m = static_cast<std::int16_t>(minute) % 1440;
    if (m < 0) m += 1440;  // a negative minute counts back from midnight
    const int h = m / 60;
    const int mm = m % 60;
    // out must hold 16 bytes; the return is snprintf's count.
    return std::snprintf(out, 16, "%s%s:%s%s", kDigitCells[h / 10], kDigitCells[h % 10],
                         kDigitCells[mm / 10], kDigitCells[mm % 10]);
}

void FormatTrainName(char* out, int train) {
    out[0] = '\0';
    // A train with the top bit set, or with no record, gives an empty name.
    if ((train & 0x8000) != 0 || TrainAt(train) == nullptr) return;
    FormatTrainRecordName(out, *TrainAt(train));
}

void FormatTrainRecordName(char* out, const TrainRecord& t) {
    const TableText name = CopyTableText(t.name, sizeof t.name);
    char text[96];
    if (t.trainNumber != 0) {
        // A numbered train gets its number and a suffix: 便 for the name 青函, 号 for every other
        // name.
        std::snprintf(text, sizeof text, std::strcmp(name.s, "青函") == 0 ? "%s%d便" : "%s%d号", name.s,
                      t.trainNumber);
    } else if (std::strlen(name.s) == 4 && std::strcmp(name.s, "DC-9") != 0) {
        // A 4-byte name other than DC-9 is split into two pairs with two blanks between them.
        std::snprintf(text, sizeof text, "%c%c  %c%c", name.s[0], name.s[1], name.s[2], name.s[3]);
    } else {
        std::snprintf(text, sizeof text, "%s", name.s);
    }
    CopyCut(out, 40, text);
}

void ListTrainNamesForStop(int stop, char* out) {
    out[0] = '\0';
    // The counts are cleared first, so an unknown stop leaves both lists empty.
    sameKeyTrainCount = 0;
    sameKeyNameCount = 0;
    const StopRecord* given = StopRecordAt(stop);
    if (given == nullptr) return;
    const int station = given->station;
    const int key = given->trainNumber;
    const int dest = given->destination;
    sameKeyTrainCount = 1;
    // Entry 0 of the stop list is always the given stop.
    sameKeyTrains.stops[0] = static_cast<std::int16_t>(stop);
    sameKeyTrains.destinations[0] = static_cast<std::int16_t>(dest);
    const StationRecord* s = StationAt(station);
    if (s != nullptr) {
        const int first = s->firstStop < 1 ? 1 : s->firstStop;
        const int last = s->lastStop >= kStopCapacity ? kStopCapacity - 1 : s->lastStop;
        for (int j = first; j <= last; ++j) {
            const StopRecord& r = timetable[j];
            // Only stops at the same station with the same train number that run today are
            // considered.
            if (r.station != station || r.trainNumber != key || !StopRunsToday(r)) continue;
            // Same destination: gather distinct train names up to kSameKeyCapacity; the first is
            // taken without a name check.
            if (r.destination == dest && key != kSpecialKey) {
                if (sameKeyNameCount == 0) {
                    sameKeyTrains.trains[0] = r.trainRecord;
                    sameKeyNameCount = 1;
                    continue;
                }
                const TableText name = TrainName(r.trainRecord);
                bool listed = false;
                for (int i = 0; i < sameKeyNameCount; ++i) {
                    if (std::strcmp(TrainName(sameKeyTrains.trains[i]).s, name.s) == 0) listed = true;
                }
                if (!listed && sameKeyNameCount < kSameKeyCapacity) {
                    sameKeyTrains.trains[sameKeyNameCount++] = r.trainRecord;
                }
            } else if (j != stop && r.departureMinute >= 0) {
                bool listed = false;
                for (int i = 0; i < sameKeyTrainCount && key != kSpecialKey; ++i) {
                    if (sameKeyTrains.destinations[i] == r.destination) listed = true;
                }
                if (!listed && sameKeyTrainCount < kSameKeyCapacity) {
                    sameKeyTrains.stops[sameKeyTrainCount] = static_cast<std::int16_t>(j);
                    sameKeyTrains.destinations[sameKeyTrainCount] = r.destination;
                    ++sameKeyTrainCount;
                }
            }
        }
    }
    char joined[64] = "";
    for (int i = 0; i < sameKeyNameCount; ++i) {
        char name[40];
        FormatTrainName(name, sameKeyTrains.trains[i]);
        if (i > 0) AppendCut(joined, sizeof joined, ",");
        AppendCut(joined, sizeof joined, name);
    }
    // With several names, the first double blank, as left by a four-byte name, is closed up.
    if (sameKeyNameCount > 1) {
        char* blanks = std::strstr(joined, "  ");
        if (blanks != nullptr) std::memmove(blanks, blanks + 2, std::strlen(blanks + 2) + 1);
    }
    CopyCut(out, 64, joined);
}

int ListDestinationsViaJunction(int place, int station) {
    // Returns -1 when place is not a junction, -2 when there is no segment table or no segment
    // joining place and station, -3 on a dead end or a walk that does not end; otherwise the
    // number of lines followed.
    if (!place_ranges::IsJunctionPlace(place)) return -1;
    std::memset(JunctionDestinations, 0, sizeof JunctionDestinations);
    std::memset(junctionDistances, 0, sizeof junctionDistances);
    junctionNamesText[0] = '\0';
    if (segmentTable == nullptr) return -2;
    const SegmentRecord* joining = nullptr;
    for (int i = 0; i < kSegmentCapacity && joining == nullptr; ++i) {
        const SegmentRecord& s = segmentTable[i];
        if ((s.fromStation == place && s.toStation == station) ||
            (s.fromStation == station && s.toStation == place)) {
            joining = &s;
        }
    }
    if (joining == nullptr) return -2;
    int lines[3];
    int lineCount = 0;
    // Up to three lines leave through the joining segment, and one destination is recorded per
    // line.
    lines[lineCount++] = joining->line;
    if (joining->lineByTrainNumber >= 1) lines[lineCount++] = joining->lineByTrainNumber;
    if (joining->furtherLine >= 1) lines[lineCount++] = joining->furtherLine;
    int count = 0;
    for (int l = 0; l < lineCount; ++l) {
        int current = place;
        int previous = station;
        // The distance counts the joining segment, then each segment crossed until a place that is
        // neither 0 nor a junction is reached.
        long long distance = joining->length;
        // Each step crosses one segment; a walk longer than the table goes round.
        int steps = 0;
        while (current == 0 || place_ranges::IsJunctionPlace(current)) {
            if (++steps > kSegmentCapacity) return -3;
            const SegmentRecord* next = nullptr;
            int other = 0;
            for (int i = 0; i < kSegmentCapacity; ++i) {
                const SegmentRecord& s = segmentTable[i];
                if (s.fromStation != current && s.toStation != current) continue;
                // Segments touching the previous place are skipped so the walk never turns back.
                if (s.fromStation == previous || s.toStation == previous) continue;
                if (!SegmentOnLine(s, lines[l])) continue;
                const int end = s.fromStation == current ? s.toStation : s.fromStation;
                // A segment leading to the starting station is skipped as well.
                if (end == station) continue;
                next = &s;
                other = end;
                break;
            }
            if (next == nullptr) return -3;
            previous = current;
            current = other;
            distance += next->length;
        }
        // The sum is clamped to the 32-bit range before it is stored.
        if (distance > INT32_MAX) distance = INT32_MAX;
        if (distance < INT32_MIN) distance = INT32_MIN;
        JunctionDestinations[count] = static_cast<std::int16_t>(current);
        junctionDistances[count] = static_cast<std::int32_t>(distance);
        if (count > 0) AppendCut(junctionNamesText, sizeof junctionNamesText, ",");
        AppendCut(junctionNamesText, sizeof junctionNamesText, StationName(current).s);
        ++count;
    }
    return count;
}

// Places 1001..1030 and 1091..1100 keep their coordinates with a one-pixel offset; the others are
// scaled in x by 0.898 and shifted by (96, 31), places 851..900 also squeeze y beyond 850 (y 900
// gives 870), and the rest take the bend corrections and an area shift below.
void PlaceScreenPosition(int place, int x, int y, int area, int* screenX, int* screenY) {
    int offsetX = 96;
    int offsetY = 31;
    if ((place >= 1001 && place <= 1030) || (place >= 1091 && place <= 1100)) {
        offsetX = 1;
        offsetY = 1;
    } else if (place >= 1031 && place <= 1060) {
        x = static_cast<int>(x * 0.898);
    } else if (place >= 851 && place <= 900) {
        x = static_cast<int>(x * 0.898);
        if (y > 850) y = static_cast<int>((y - 850) / 2.5 + 850);
    } else {
        x = static_cast<int>(x * 0.898);
        // Each correction uses x and y as already changed by the ones before: x 600, y 400, area 0
        // gives x 538, y 399 and so screen (634, 430).
        if (x > 480) y -= (x - 480) / 30;
        if (y < 300) x += (300 - y) / 60;
        if (y > 560 && x < 260) x -= (y - 560) / 65;
        if (y > 540 && x > 400) x += (y - 540) / 28;
        struct Shift {
            int dx;
            int dy;
        };
        static constexpr Shift kAreaShift[16] = {
            {0, 0}, {0, 0},  {1, -2}, {-1, -1}, {-1, 0}, {-2, 0}, {0, 0},  {2, 0},
            {3, -3}, {1, -2}, {0, -2}, {1, -1},  {0, -2}, {0, -2}, {5, -2}, {3, -1},
        };
        // Areas outside 0..15 get no shift.
        if (area >= 0 && area < 16) {
            x += kAreaShift[area].dx;
            y += kAreaShift[area].dy;
        }
    }
    *screenX = x + offsetX;
    *screenY = y + offsetY;
}

void MapToScreen(int place, int x, int y) {
    // A place without a station record uses area 0.
    const StationRecord* s = StationAt(place);
    PlaceScreenPosition(place, x, y, s != nullptr ? s->area : 0, &mapScreenX, &mapScreenY);
}

// The text is drawn eight times, offset by kTextOutline in each direction in the outline colour,
// then once in colour on top; the last draw's result is returned.
int DrawOutlinedText(int x, int y, const char* text, std::uint32_t colour, int font) {
    constexpr int d = kTextOutline;
    static constexpr int kOutline[8][2] = {{0, -d}, {0, d}, {-d, 0}, {d, 0}, {-d, -d}, {-d, d}, {d, -d}, {d, d}};
    const std::uint32_t outline = static_cast<std::uint32_t>(outlineColour);
    for (const auto& d : kOutline) KitDrawText(x + d[0], y + d[1], text, outline, font);
    return KitDrawText(x, y, text, colour, font);
}
