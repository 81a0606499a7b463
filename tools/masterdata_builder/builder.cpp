// Reading the sources of a region into a MasterImage and checking them.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <tuple>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "masterdata_builder.h"
#include "assets/layout.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/progress.h"
#include "rules/shopping.h"
#include "source_text.h"
#include "builder_context.h"
#include "tables.h"

namespace {

// LoadGame reports a dataVersion outside this range but still stores it.
constexpr int kDataVersionMin = 5000;
constexpr int kDataVersionMax = 5999;
// LoadTimetable stamps these into the trainClass field of record 0 of the extension and of the
// base timetable.
constexpr int kExtensionVersion = 2;
constexpr int kBaseTimetableVersion = 2;
// An @extensionsize directive must lie within these bounds. The extension is padded to at least
// its size, and it may never hold more than the maximum.
constexpr int kExtensionMinRecords = 8500;
constexpr int kExtensionMaxRecords = 12800;

// Numbers the journey rules give a meaning of their own; a source may use one only
// after naming it in an "@allow" line.
const int kSpecialPlaces[] = {1, 2, 56, 57, 59, 160, 220, 249, 301, 302, 408, 426, 459, 464, 484,
                              568, 812, 815, 828, 831, 930, 936, 937, 945, 985};
// Like kSpecialPlaces, these segment numbers need an "@allow" in segments.tsv before a source row
// may define them, and @fill passes over them.
const int kSpecialSegments[] = {1, 4, 17, 65, 98, 116, 128, 167, 211, 214, 231, 281, 283, 285,
                                286, 287, 288, 331, 341, 342, 343, 344, 345, 346, 347, 348,
                                349, 493, 497, 498, 499, 556};
// Train numbers: the seat class of a night train (1001, 1006), the via note (10337),
// the route-ticket loop rules (10002, 10003, 10302, 10303, 10401 to 10404, 15002,
// 15003) and the ride music of a few famous trains (41, 48, 317, 318, 413, 414, 515,
// 516, 8217, 8218, 18319).
const int kSpecialTrainNumbers[] = {41,    48,    317,   318,   413,   414,   515,   516,   1001,  1006,
                                    8217,  8218,  10002, 10003, 10302, 10303, 10337, 10401, 10402, 10403,
                                    10404, 15002, 15003, 18319};

// A linear search of the first n entries, used through TK_IN on the short constant lists.
bool InList(const int* list, int n, int value) {
    for (int i = 0; i < n; ++i)
        if (list[i] == value) return true;
    return false;
}
// The count comes from sizeof of the array, so list must be a real array, not a pointer.
#define TK_IN(list, v) InList(list, static_cast<int>(sizeof(list) / sizeof(list[0])), v)

// Parses one integer: decimal with sign, or a time "H:MM" as minutes (24:30 = 1470).
bool ParseInteger(const std::string& text, long long* value) {
    // Text with a colon is split at its first colon and both halves are parsed again: "7:05" gives
    // 7 x 60 + 5 = 425.
    if (text.empty()) return false;
    std::size_t colon = text.find(':');
    if (colon != std::string::npos) {
        long long h = 0, m = 0;
        if (!ParseInteger(text.substr(0, colon), &h) || !ParseInteger(text.substr(colon + 1), &m))
            return false;
        // The minutes must be exactly two characters after the colon, so "7:5" and "7:005" fail. A
        // negative hour or minutes above 59 also fail; hours have no upper bound here.
        if (h < 0 || m < 0 || m > 59 || text.size() - colon != 3) return false;
        *value = h * 60 + m;
        return true;
    }
    char* end = nullptr;
    // errno is cleared so that an out-of-range number (ERANGE) can be told apart. end must reach
    // the terminator, so "12a" fails.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != 0) return false;
    *value = v;
    return true;
}

// Splits on spaces only: runs of spaces give no empty words, and tabs stay inside words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    for (char ch : text) {
        if (ch == ' ') {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += ch;
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

// Reads "A" as A to A and "A-B" as A to B. The dash search starts at index 1, so a leading minus
// is a sign: "-5" is one value and "-5--2" is -5 to -2. A reversed range, or bounds beyond plus or
// minus 100000, fail.
bool ParseRange(const std::string& text, int* from, int* to) {
    std::size_t dash = text.find('-', 1);
    long long a = 0, b = 0;
    if (dash == std::string::npos) {
        if (!ParseInteger(text, &a)) return false;
        b = a;
    } else if (!ParseInteger(text.substr(0, dash), &a) || !ParseInteger(text.substr(dash + 1), &b)) {
        return false;
    }
    if (a > b || a < -100000 || b > 100000) return false;
    *from = static_cast<int>(a);
    *to = static_cast<int>(b);
    return true;
}

// Writes a cell into its field. Returns false after an error.
bool StoreCell(BuildContext& c, const std::string& path, int line, const FieldDef& f,
               const std::string& cell, unsigned char* record) {
    // Text cells are converted to Shift-JIS (CP932) into the field's count bytes. A result of -2
    // means the text is too long; any other nonzero result means a character with no CP932 form.
    if (f.type == kFieldText) {
        int r = Utf8ToCp932(cell, reinterpret_cast<char*>(record + f.offset), f.count);
        if (r == -2) {
            BuildError(c.log, path.c_str(), line, "%s: the text \"%s\" does not fit its %d-byte field",
                       f.name, cell.c_str(), f.count);
            return false;
        }
        if (r != 0) {
            BuildError(c.log, path.c_str(), line, "%s: the text \"%s\" has no Shift-JIS form", f.name,
                       cell.c_str());
            return false;
        }
        return true;
    }
    // Number cells hold up to count space-separated values, written to consecutive elements from
    // the field's start. Elements past the values given keep what they held.
    std::vector<std::string> values = Words(cell);
    if (static_cast<int>(values.size()) > f.count) {
        BuildError(c.log, path.c_str(), line, "%s: %d values where the field holds %d", f.name,
                   static_cast<int>(values.size()), f.count);
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        long long v = 0;
        if (!ParseInteger(values[i], &v)) {
            BuildError(c.log, path.c_str(), line, "%s: \"%s\" is not a number", f.name, values[i].c_str());
            return false;
        }
        // 16-bit fields take two bytes per value and all others four. memcpy writes at any byte
        // offset, whatever the alignment.
        if (f.type == kFieldS16) {
            if (v < -32768 || v > 32767) {
                BuildError(c.log, path.c_str(), line, "%s: %lld is out of the 16-bit range", f.name, v);
                return false;
            }
            std::int16_t s = static_cast<std::int16_t>(v);
            std::memcpy(record + f.offset + 2 * i, &s, 2);
        } else {
            if (v < INT32_MIN || v > INT32_MAX) {
                BuildError(c.log, path.c_str(), line, "%s: %lld is out of the 32-bit range", f.name, v);
                return false;
            }
            std::int32_t s = static_cast<std::int32_t>(v);
            std::memcpy(record + f.offset + 4 * i, &s, 4);
        }
    }
    return true;
}

// Maps a table id to the first byte of its array in the image. Any id not listed,
// kTableMunicipalities among them, lands on the municipalities.
unsigned char* TableBase(MasterImage* m, int table) {
    switch (table) {
    case kTableStations: return reinterpret_cast<unsigned char*>(m->stations);
    case kTableSegments: return reinterpret_cast<unsigned char*>(m->segments);
    case kTableLines: return reinterpret_cast<unsigned char*>(m->lines);
    case kTableTrains: return reinterpret_cast<unsigned char*>(m->trains);
    case kTableShops: return reinterpret_cast<unsigned char*>(m->shops);
    case kTableChallenges: return reinterpret_cast<unsigned char*>(m->challenges);
    case kTableAreas: return reinterpret_cast<unsigned char*>(m->areas);
    case kTableFares: return reinterpret_cast<unsigned char*>(m->fares);
    case kTableSurcharges: return reinterpret_cast<unsigned char*>(m->surcharges);
    case kTableSpecialCharges: return reinterpret_cast<unsigned char*>(m->specialCharges);
    case kTableSectionFares: return reinterpret_cast<unsigned char*>(m->sectionFares);
    case kTableBandFares: return reinterpret_cast<unsigned char*>(m->bandFares);
    case kTableCircuitTickets: return reinterpret_cast<unsigned char*>(m->circuitTickets);
    case kTablePeriods: return reinterpret_cast<unsigned char*>(m->periods);
    default: return reinterpret_cast<unsigned char*>(m->municipalities);
    }
}

// Municipality names made from a few roots, for the "@generate" lines.
// The pieces are UTF-8 (u8 literals), like the sources.
const char8_t* const kNameHeads[] = {u8"東", u8"西", u8"南", u8"北", u8"中", u8"上", u8"下", u8"新", u8"本", u8"奥", u8"大"};
// Generated names take one head, one root and a suffix, giving 11 x 20 pairs before they repeat.
const char8_t* const kNameRoots[] = {u8"青葉", u8"白石", u8"緑川", u8"岩見", u8"赤松", u8"桜井", u8"柏木",
                                     u8"鹿島", u8"宮原", u8"竹田", u8"沢口", u8"野田", u8"長浜", u8"梅谷",
                                     u8"古川", u8"泉沢", u8"藤野", u8"千草", u8"星川", u8"美浜"};
// u8 literals are char8_t in C++20 and do not convert to std::string, so the bytes are
// reinterpreted as char unchanged.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The @junction lines of stations.tsv: the junction mark, junction type and partner
// junctions the route-ticket rules read, for places defined in the file.
void ApplyJunctions(BuildContext& c, const std::string& path, const std::vector<int>& definedAt) {
    // Runs after the rows are stored, so a place needs a source row: definedAt of 0 (none) and of
    // -1 (generated) both fail. The four fields are overwritten whatever the place's row gave
    // them, and partners the directive left out are written as 0.
    for (const JunctionSource& j : c.junctions) {
        if (j.place < 1 || j.place >= kStationCapacity || definedAt[j.place] <= 0) {
            BuildError(c.log, path.c_str(), j.line, "@junction: place %d is not defined in this file", j.place);
            continue;
        }
        StationRecord& st = c.image->stations[j.place];
        st.junctionMark = static_cast<std::int16_t>(j.mark);
        st.junctionType = static_cast<std::int16_t>(j.type);
        st.firstPartnerJunction = static_cast<std::int16_t>(j.partners[0]);
        st.secondPartnerJunction = static_cast<std::int16_t>(j.partners[1]);
    }
}

// Fills one table of the image from its TSV source. Column names are matched to the layout's
// fields and all directives are gathered first. Each row is then placed by its record number or by
// its order, and defaults, @generate and @fill are applied to the records no row defined. The
// lines of the defining rows are recorded for later messages. Returns -1 if this table added any
// error; the caller still loads the other tables.
int LoadTable(BuildContext& c, int table) {
    const TableSpec& layout = kTableSpecs[table];
    SourceTable src;
    std::string message;
    std::string path = PathOf(c, layout.file);
    int r = ReadSourceTable(path, &src, &message);
    // ReadSourceTable returns 1 for a missing file and a negative value for a file it could not
    // read, with the bad line in src.errorLine.
    if (r == 1) {
        BuildError(c.log, path.c_str(), 0, "the source file is missing");
        return -1;
    }
    if (r < 0) {
        BuildError(c.log, path.c_str(), src.errorLine, "%s", message.c_str());
        return -1;
    }
    // Errors are counted from here, so the result reflects this table only.
    int errorsBefore = c.log->errors;
    unsigned char* base = TableBase(c.image, table);
    // Columns.
    std::vector<const FieldDef*> columnField(src.columns.size(), nullptr);
    int indexColumn = -1;
    for (std::size_t k = 0; k < src.columns.size(); ++k) {
        // The index column may also name a field, in which case it is stored like any other cell.
        // Only a column that is neither is reported, and loading goes on without it.
        if (layout.indexColumn != nullptr && src.columns[k] == layout.indexColumn) indexColumn = static_cast<int>(k);
        for (int i = 0; i < layout.fieldCount; ++i)
            if (src.columns[k] == layout.fields[i].name) columnField[k] = &layout.fields[i];
        if (columnField[k] == nullptr && static_cast<int>(k) != indexColumn) {
            BuildError(c.log, path.c_str(), src.headerLine, "unknown column \"%s\"", src.columns[k].c_str());
        }
    }
    const bool byIndex = layout.mode == kIndexByNumber || layout.mode == kIndexByColumn;
    // A table with no rows needs no index column.
    if (byIndex && indexColumn < 0 && !src.rows.empty()) {
        BuildError(c.log, path.c_str(), src.headerLine, "the column \"%s\" is missing", layout.indexColumn);
        return -1;
    }
    // Directives.
    std::map<std::string, std::string> defaults;
    // fills and fillLines run in step; the line is kept for the municipality error further down.
    std::vector<std::pair<int, int>> fills;
    std::vector<int> fillLines;
    std::vector<std::pair<int, int>> generates;
    for (const SourceDirective& d : src.directives) {
        const std::string& w = d.words[0];
        int a = 0, b = 0;
        // For @default COLUMN VALUE..., the words after the column are joined back with single
        // spaces, so a default may hold several numbers. A later @default of the same column
        // replaces the earlier one.
        if (w == "default" && d.words.size() >= 3) {
            std::string v;
            for (std::size_t i = 2; i < d.words.size(); ++i) v += (i > 2 ? " " : "") + d.words[i];
            defaults[d.words[1]] = v;
        } else if (w == "fill" && d.words.size() == 2 && layout.mode == kIndexByNumber &&
                   ParseRange(d.words[1], &a, &b) && a >= 1 && b < layout.capacity) {
            // Only tables indexed by number accept @fill, and only with A at least 1 and B below
            // the capacity. Anything else falls through to the malformed-directive error.
            fills.push_back({a, b});
            fillLines.push_back(d.line);
        } else if (w == "generate" && d.words.size() == 2 && table == kTableMunicipalities &&
                   ParseRange(d.words[1], &a, &b) && a >= 1 && b < layout.capacity) {
            // @generate is taken only in the municipalities table, within the same bounds as
            // @fill.
            generates.push_back({a, b});
        } else if (w == "junction" && table == kTableStations && d.words.size() >= 4 && d.words.size() <= 6) {
            // @junction PLACE MARK TYPE [PARTNER [PARTNER]]: the route-ticket watch's data of a place.
            JunctionSource j{};
            // @junction takes three to five numbers after the word; partners left out stay 0 from
            // the initialiser of v.
            j.line = d.line;
            long long v[5] = {0, 0, 0, 0, 0};
            bool ok = true;
            for (std::size_t i = 1; i < d.words.size(); ++i) ok = ok && ParseInteger(d.words[i], &v[i - 1]);
            if (!ok) {
                BuildError(c.log, path.c_str(), d.line, "@junction: PLACE MARK TYPE [PARTNER [PARTNER]] are numbers");
                continue;
            }
            j.place = static_cast<int>(v[0]);
            j.mark = static_cast<int>(v[1]);
            j.type = static_cast<int>(v[2]);
            j.partners[0] = static_cast<int>(v[3]);
            j.partners[1] = static_cast<int>(v[4]);
            c.junctions.push_back(j);
        } else if (w == "allow" && d.words.size() >= 2) {
            // Numbers are collected for the stations and segments tables only; an @allow in any
            // other table is accepted and has no effect.
            for (std::size_t i = 1; i < d.words.size(); ++i) {
                long long v = 0;
                if (!ParseInteger(d.words[i], &v)) {
                    BuildError(c.log, path.c_str(), d.line, "@allow: \"%s\" is not a number", d.words[i].c_str());
                    continue;
                }
                if (table == kTableStations) c.allowedPlaces.insert(static_cast<int>(v));
                if (table == kTableSegments) c.allowedSegments.insert(static_cast<int>(v));
            }
        } else {
            BuildError(c.log, path.c_str(), d.line, "unknown or malformed directive \"@%s\"", w.c_str());
        }
    }
    // definedAt[i] holds the source line that defined record i, 0 when there is none, and -1 once
    // a name has been generated for it.
    std::vector<int> definedAt(layout.capacity, 0);
    // Row modes number rows in order: kIndexRowsFrom0 from record 0 and kIndexRowsFrom1 from 1,
    // which leaves record 0 empty.
    int next = byIndex ? 0 : layout.mode == kIndexRowsFrom0 ? 0 : 1;
    int highest = 0;
    for (const SourceRow& row : src.rows) {
        int index = 0;
        if (byIndex) {
            long long v = 0;
            // Record 0 can never come from an index column; record numbers run from 1 to capacity
            // - 1.
            if (!ParseInteger(row.cells[indexColumn], &v) || v < 1 || v >= layout.capacity) {
                BuildError(c.log, path.c_str(), row.line, "%s \"%s\" is not a record number from 1 to %d",
                           layout.indexColumn, row.cells[indexColumn].c_str(), layout.capacity - 1);
                continue;
            }
            index = static_cast<int>(v);
            // A second row for the same record is reported and skipped, so the first row's values
            // stand.
            if (definedAt[index] != 0) {
                BuildError(c.log, path.c_str(), row.line, "record %d is already defined on line %d", index,
                           definedAt[index]);
                continue;
            }
        } else {
            index = next++;
            // Once past the capacity no later row can fit either, so the loop stops. The message
            // subtracts 1 for kIndexRowsFrom1 because its record 0 is unused.
            if (index >= layout.capacity) {
                BuildError(c.log, path.c_str(), row.line, "more rows than the table's capacity of %d",
                           layout.capacity - (layout.mode == kIndexRowsFrom1 ? 1 : 0));
                break;
            }
        }
        definedAt[index] = row.line;
        unsigned char* record = base + static_cast<std::size_t>(index) * layout.recordSize;
        for (std::size_t k = 0; k < src.columns.size(); ++k) {
            if (columnField[k] == nullptr) continue;
            std::string cell = row.cells[k];
            // An empty cell takes its column's @default when there is one; otherwise an empty
            // number cell writes nothing.
            if (cell.empty()) {
                auto it = defaults.find(src.columns[k]);
                if (it != defaults.end()) cell = it->second;
            }
            // The result is not needed here: errors are counted in the log and compared at the
            // end.
            StoreCell(c, path, row.line, *columnField[k], cell, record);
        }
        // Defaults for columns the file does not have.
        for (auto& d : defaults) {
            if (FindColumn(src, d.first.c_str()) >= 0) continue;
            const FieldDef* f = nullptr;
            for (int i = 0; i < layout.fieldCount; ++i)
                if (d.first == layout.fields[i].name) f = &layout.fields[i];
            if (f == nullptr) {
                BuildError(c.log, path.c_str(), row.line, "@default names the unknown column \"%s\"", d.first.c_str());
                continue;
            }
            StoreCell(c, path, row.line, *f, d.second, record);
        }
        highest = std::max(highest, index);
        // In number-indexed tables the record's first 16-bit word must equal its index. A row with
        // index 12 whose number field reads 13, or was never given and so reads 0, is reported.
        if (layout.mode == kIndexByNumber) {
            std::int16_t number = 0;
            std::memcpy(&number, record, 2);
            if (number != index)
                BuildError(c.log, path.c_str(), row.line, "number %d does not match the record %d", number, index);
        }
    }
    // kIndexByColumn counts up to the highest record stored, plus one. The row modes use next, one
    // past the last row, so 3 rows from record 1 give 4.
    c.rowCount[table] = layout.mode == kIndexByColumn ? highest + 1 : next;
    // Generated municipality names.
    for (auto& g : generates) {
        // Each number in the range without a source row gets a name. For m = 23, k = 22 picks head
        // 1 ("西"), root 2 ("緑川") and, since 22 % 3 is 1, "町", giving "西緑川町"; a k with k % 3 == 2
        // ends in "村" instead.
        for (int m = g.first; m <= g.second; ++m) {
            if (definedAt[m] != 0) continue;
            MunicipalityRecord* rec = &c.image->municipalities[m];
            rec->number = static_cast<std::int16_t>(m);
            int k = m - 1;
            std::string name = Utf8(kNameHeads[(k / 20) % 11]) + Utf8(kNameRoots[k % 20]) + Utf8(k % 3 == 2 ? u8"村" : u8"町");
            Utf8ToCp932(name, rec->name, 16);
            // The -1 keeps @fill off the generated record and, through the clamps further down,
            // keeps a line number off it.
            definedAt[m] = -1;
        }
    }
    // Filler records hold only their number (and, for segments, no line).
    for (std::size_t i = 0; i < fills.size(); ++i) {
        // Fills skip records already defined or generated, and the special numbers whether allowed
        // or not. In the municipalities table a fill is an error, and the range stops at its first
        // gap.
        for (int n = fills[i].first; n <= fills[i].second; ++n) {
            if (definedAt[n] != 0) continue;
            if (table == kTableStations && TK_IN(kSpecialPlaces, n)) continue;
            if (table == kTableSegments && TK_IN(kSpecialSegments, n)) continue;
            if (table == kTableMunicipalities) {
                BuildError(c.log, path.c_str(), fillLines[i], "municipalities need names; use @generate");
                break;
            }
            unsigned char* record = base + static_cast<std::size_t>(n) * layout.recordSize;
            std::int16_t number = static_cast<std::int16_t>(n);
            std::memcpy(record, &number, 2);
            // A segment line of -1 takes the record out of use, so SegmentBetween and the
            // timetable check pass over it.
            if (table == kTableSegments) c.image->segments[n].line = -1;
            if (table == kTableStations) {
                // Off the map: no dot and no map target for a place that is not there.
                c.image->stations[n].mapX = -400;
                // With both coordinates at -400, the place's pixel lies off the map.
                c.image->stations[n].mapY = -400;
                // filler marks the place so that later checks treat it as undefined, even though
                // its number field matches.
                c.filler[n] = true;
            }
        }
    }
    // Junctions need definedAt, so they are applied only after every row and fill of the stations
    // table.
    if (table == kTableStations) ApplyJunctions(c, path, definedAt);
    c.rowLine[table].assign(definedAt.begin(), definedAt.end());
    // Generated (-1) and missing (0) records both get 0; only a source row has a line to point
    // messages at.
    for (int& l : c.rowLine[table]) l = l > 0 ? l : 0;
    if (table == kTableStations)
        for (int i = 0; i < layout.capacity; ++i) c.stationLine[i] = definedAt[i] > 0 ? definedAt[i] : 0;
    if (table == kTableSegments)
        for (int i = 0; i < layout.capacity; ++i) c.segmentLine[i] = definedAt[i] > 0 ? definedAt[i] : 0;
    return c.log->errors > errorsBefore ? -1 : 0;
}

}  // namespace

std::string PathOf(const BuildContext& c, const char* file) { return c.folder + "/" + file; }

// The departure when there is one, else the arrival.
int StopTime(const SourceStop& s) { return s.departure >= 0 ? s.departure : s.arrival; }

// ---- The region map ----

// The region-map pixel of a place: its stored map position converted as the journey
// set-up converts it (offsets and the shift of its area included), which is where the
// journey screen puts the place and the player's arrow.
void RegionPixel(const StationRecord& s, int* px, int* py) { PlaceScreenPosition(s.number, s.mapX, s.mapY, s.area, px, py); }

// Map coordinates run from (0, 0) to one less than the map's width and height.
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < kMunicipalityMapWidth && y < kMunicipalityMapHeight; }

// Places of the region map (the city maps have coordinates of their own).
bool OnRegionMap(int place) { return place >= 1 && place <= 1100 && !(place >= 1001 && place <= 1060) && !(place >= 1091); }

// The map is stored column by column, so pixel (x, y) is at x times the height plus y. A point off
// the map reads as 0, like water.
int MapAt(const MasterImage* m, int x, int y) {
    if (!OnMap(x, y)) return 0;
    return m->map[x * kMunicipalityMapHeight + y];
}

// Marks the pixels inside a closed outline (even-odd rule, pixel (x, y) tested at its
// own coordinates) with value in mask.
void FillOutline(const std::vector<std::pair<double, double>>& pts, std::vector<std::uint8_t>& mask,
                 std::uint8_t value) {
    // Each pixel row y is crossed by the edges whose ends lie on opposite sides of y. The
    // half-open test counts a vertex on the row once and never counts a horizontal edge. The
    // sorted crossings pair up into spans: a square with corners (10, 10) and (20, 20) fills x and
    // y from 10 to 19.
    const int n = static_cast<int>(pts.size());
    std::vector<double> cross;
    for (int y = 0; y < kMunicipalityMapHeight; ++y) {
        cross.clear();
        // j trails i, pairing each point with the one before it and the first with the last, so
        // the outline is closed.
        for (int i = 0, j = n - 1; i < n; j = i++) {
            double yi = pts[i].second, yj = pts[j].second;
            if ((yi > y) != (yj > y))
                cross.push_back(pts[i].first + (y - yi) * (pts[j].first - pts[i].first) / (yj - yi));
        }
        std::sort(cross.begin(), cross.end());
        for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
            int from = static_cast<int>(std::ceil(cross[k]));
            int to = static_cast<int>(std::ceil(cross[k + 1]));
            // Spans are clipped to the map, which lets outlines run past its edges.
            for (int x = std::max(from, 0); x < to && x < kMunicipalityMapWidth; ++x)
                mask[x * kMunicipalityMapHeight + y] = value;
        }
    }
}

namespace {

// Reads the land and water outlines of municipality_map.tsv.
int LoadMap(BuildContext& c, MapSource* out) {
    // Each row is a land or water outline. The first valid row's line is kept in out->line and
    // each land outline's line in landLines, and the file takes no directives.
    SourceTable src;
    std::string message;
    std::string path = PathOf(c, "municipality_map.tsv");
    int r = ReadSourceTable(path, &src, &message);
    if (r != 0) {
        BuildError(c.log, path.c_str(), src.errorLine, "%s", r == 1 ? "the source file is missing" : message.c_str());
        return -1;
    }
    int errorsBefore = c.log->errors;
    for (const SourceDirective& d : src.directives)
        BuildError(c.log, path.c_str(), d.line, "unknown or malformed directive \"@%s\"", d.words[0].c_str());
    int kind = FindColumn(src, "kind"), points = FindColumn(src, "points");
    if (kind < 0 || points < 0) {
        BuildError(c.log, path.c_str(), src.headerLine, "the columns are \"kind\" and \"points\"");
        return -1;
    }
    out->line = 0;
    for (const SourceRow& row : src.rows) {
        std::vector<std::string> words = Words(row.cells[points]);
        std::vector<std::pair<double, double>> outline;
        // Six words or more, in an even number: at least three points.
        bool ok = words.size() >= 6 && words.size() % 2 == 0;
        for (std::size_t i = 0; ok && i < words.size(); i += 2) {
            long long x = 0, y = 0;
            // Points may lie up to 100 pixels outside the map, and FillOutline clips them.
            ok = ParseInteger(words[i], &x) && ParseInteger(words[i + 1], &y) && x >= -100 && y >= -100 &&
                 x <= kMunicipalityMapWidth + 100 && y <= kMunicipalityMapHeight + 100;
            outline.push_back({static_cast<double>(x), static_cast<double>(y)});
        }
        if (!ok) {
            BuildError(c.log, path.c_str(), row.line,
                       "an outline is three or more points \"x y\" within 100 pixels of the 1000 x 930 map");
            continue;
        }
        if (out->line == 0) out->line = row.line;
        if (row.cells[kind] == "land") {
            out->land.push_back(outline);
            out->landLines.push_back(row.line);
        } else if (row.cells[kind] == "water") {
            out->water.push_back(outline);
        } else {
            BuildError(c.log, path.c_str(), row.line, "the kind of an outline is \"land\" or \"water\"");
        }
    }
    // A map without land would leave every municipality without pixels.
    if (out->land.empty()) BuildError(c.log, path.c_str(), 0, "the map has no land outline");
    return c.log->errors > errorsBefore ? -1 : 0;
}

// Draws the municipality map: every land pixel belongs to the municipality of the
// nearest place that names one (ties go to the lower place number); water stays 0.
void DrawMunicipalityMap(BuildContext& c, const MapSource& src) {
    // Land is painted first and water is then cut out of it, so water outlines carve lakes and
    // bays out of land. Places are then bucketed into 32-pixel cells. For each land pixel, the
    // cells are searched in growing square rings around its own until no closer place can lie
    // further out.
    MasterImage* m = c.image;
    std::vector<std::uint8_t> land(static_cast<std::size_t>(kMunicipalityMapWidth) * kMunicipalityMapHeight, 0);
    for (const auto& o : src.land) FillOutline(o, land, 1);
    for (const auto& o : src.water) FillOutline(o, land, 0);
    struct Seed {
        int x, y, place, municipality;
    };
    constexpr int kCell = 32;
    constexpr int kCellsX = (kMunicipalityMapWidth + kCell - 1) / kCell;
    constexpr int kCellsY = (kMunicipalityMapHeight + kCell - 1) / kCell;
    std::vector<std::vector<Seed>> cells(kCellsX * kCellsY);
    for (int s = 1; s < kStationCapacity; ++s) {
        const StationRecord& st = m->stations[s];
        // Seeds are defined places with a municipality from 1 to 212 whose region pixel lies on
        // the map; fillers and places off the map give no seed.
        if (st.number != s || c.filler[s] || st.municipality < 1 || st.municipality > 212) continue;
        int x = 0, y = 0;
        RegionPixel(st, &x, &y);
        if (!OnMap(x, y)) continue;
        cells[(x / kCell) * kCellsY + y / kCell].push_back({x, y, s, st.municipality});
    }
    std::memset(m->map, 0, sizeof m->map);
    for (int x = 0; x < kMunicipalityMapWidth; ++x) {
        for (int y = 0; y < kMunicipalityMapHeight; ++y) {
            if (!land[x * kMunicipalityMapHeight + y]) continue;
            const Seed* best = nullptr;
            long long bestD = 0;
            const int cx = x / kCell, cy = y / kCell;
            // For example, with the best place 40 pixels away (bestD 1600), ring 2 is still
            // searched because 32 x 32 = 1024 is not above 1600. The search stops before ring 3,
            // whose places lie at least 64 pixels away (4096 > 1600).
            for (int r = 0; r < kCellsX + kCellsY; ++r) {
                // A seed on ring r + 1 lies at least r cells away.
                if (best != nullptr && static_cast<long long>(r - 1) * kCell * (r - 1) * kCell > bestD) break;
                for (int ix = cx - r; ix <= cx + r; ++ix) {
                    for (int iy = cy - r; iy <= cy + r; ++iy) {
                        if (std::max(std::abs(ix - cx), std::abs(iy - cy)) != r) continue;
                        if (ix < 0 || iy < 0 || ix >= kCellsX || iy >= kCellsY) continue;
                        for (const Seed& sd : cells[ix * kCellsY + iy]) {
                            long long d = static_cast<long long>(sd.x - x) * (sd.x - x) +
                                          static_cast<long long>(sd.y - y) * (sd.y - y);
                            // Equal distances go to the lower place number, so the result does not
                            // depend on the order of the buckets.
                            if (best == nullptr || d < bestD || (d == bestD && sd.place < best->place)) {
                                best = &sd;
                                bestD = d;
                            }
                        }
                    }
                }
            }
            // A land pixel stays 0 only when there is no seed at all.
            if (best != nullptr) m->map[x * kMunicipalityMapHeight + y] = static_cast<std::uint8_t>(best->municipality);
        }
    }
}

// ---- Daylight and climate ----

int LoadDaylight(BuildContext& c) {
    // Each row gives a region's sunrise and sunset over a run of days in July to September,
    // interpolated linearly from the first day's minute to the last day's. Sunrises go to
    // values[(month - 1) x 32 + day] and sunsets to values[(month + 2) x 32 + day], so July 5 has
    // its sunrise at 197 and its sunset at 293.
    SourceTable src;
    std::string message;
    std::string path = PathOf(c, "daylight.tsv");
    int r = ReadSourceTable(path, &src, &message);
    if (r != 0) {
        BuildError(c.log, path.c_str(), src.errorLine, "%s", r == 1 ? "the source file is missing" : message.c_str());
        return -1;
    }
    const char* names[] = {"region", "month", "fromDay", "toDay", "sunriseFrom", "sunriseTo", "sunsetFrom", "sunsetTo"};
    int at[8];
    for (int i = 0; i < 8; ++i) {
        at[i] = FindColumn(src, names[i]);
        if (at[i] < 0) {
            BuildError(c.log, path.c_str(), src.headerLine, "the column \"%s\" is missing", names[i]);
            return -1;
        }
    }
    int errorsBefore = c.log->errors;
    for (const SourceRow& row : src.rows) {
        long long v[8];
        bool ok = true;
        for (int i = 0; i < 8; ++i) ok = ok && ParseInteger(row.cells[at[i]], &v[i]);
        // The region must be at least 1 and below kDaylightCapacity, and the days must run forward
        // within 1 to 31.
        if (!ok || v[0] < 1 || v[0] >= kDaylightCapacity || v[1] < 7 || v[1] > 9 || v[2] < 1 || v[3] > 31 ||
            v[2] > v[3]) {
            BuildError(c.log, path.c_str(), row.line, "needs a region 1 to 23, a month 7 to 9 and days within 1 to 31");
            continue;
        }
        // Minute 0 is refused because CheckTablesAndCounts reads 0 as a day with no daylight.
        for (int i = 4; i < 8; ++i)
            if (v[i] < 1 || v[i] > 1439) {
                BuildError(c.log, path.c_str(), row.line, "%s: %lld is not a minute of the day", names[i], v[i]);
                ok = false;
            }
        if (!ok) continue;
        DaylightTable& t = c.image->daylight[v[0]];
        long long span = v[3] - v[2];
        for (long long d = v[2]; d <= v[3]; ++d) {
            long long k = d - v[2];
            // For example, days 1 to 11 with sunrise 270 to 280 give day 6 (k 5, span 10) the
            // value 270 + 10 x 5 / 10 = 275; integer division rounds down. A one-day run takes the
            // first value.
            t.values[(v[1] - 1) * 32 + d] = static_cast<std::int16_t>(span ? v[4] + (v[5] - v[4]) * k / span : v[4]);
            t.values[(v[1] + 2) * 32 + d] = static_cast<std::int16_t>(span ? v[6] + (v[7] - v[6]) * k / span : v[6]);
        }
    }
    return c.log->errors > errorsBefore ? -1 : 0;
}

// Fills a region's hourly temperatures and weather codes for runs of days. Each hour's temperature
// lies between the day's low and high by the share kCurve gives, and the weather is either one
// code for the whole day or one per hour.
int LoadClimate(BuildContext& c) {
    SourceTable src;
    std::string message;
    std::string path = PathOf(c, "climate.tsv");
    int r = ReadSourceTable(path, &src, &message);
    if (r != 0) {
        BuildError(c.log, path.c_str(), src.errorLine, "%s", r == 1 ? "the source file is missing" : message.c_str());
        return -1;
    }
    const char* names[] = {"region", "month", "fromDay", "toDay", "low", "high", "weather"};
    int at[7];
    for (int i = 0; i < 7; ++i) {
        at[i] = FindColumn(src, names[i]);
        if (at[i] < 0) {
            BuildError(c.log, path.c_str(), src.headerLine, "the column \"%s\" is missing", names[i]);
            return -1;
        }
    }
    // Share of the day's range by hour: coolest before sunrise, warmest at 14:00.
    static const int kCurve[24] = {10, 6, 3, 0, 0, 5, 15, 30, 45, 60, 72, 83, 92, 98,
                                   100, 97, 90, 78, 64, 50, 38, 28, 20, 14};
    int errorsBefore = c.log->errors;
    for (const SourceRow& row : src.rows) {
        long long v[6];
        bool ok = true;
        for (int i = 0; i < 6; ++i) ok = ok && ParseInteger(row.cells[at[i]], &v[i]);
        const std::string& w = row.cells[at[6]];
        // The weather cell is either 1 character or 24, each a digit 0 to 4.
        bool weatherOk = (w.size() == 1 || w.size() == 24) &&
                         std::all_of(w.begin(), w.end(), [](char ch) { return ch >= '0' && ch <= '4'; });
        // Unlike the daylight table, day 0 is accepted here. Temperatures are tenths of a degree
        // between -500 and 500.
        if (!ok || !weatherOk || v[0] < 1 || v[0] >= kClimateCapacity || v[1] < 7 || v[1] > 9 || v[2] < 0 ||
            v[3] > 31 || v[2] > v[3] || v[4] < -500 || v[5] > 500 || v[4] > v[5]) {
            BuildError(c.log, path.c_str(), row.line,
                       "needs a region 1 to 23, a month 7 to 9, days within 0 to 31, low <= high in 0.1 degrees "
                       "and a weather code 0 to 4 (one, or one per hour)");
            continue;
        }
        ClimateTable& t = c.image->climate[v[0]];
        for (long long d = v[2]; d <= v[3]; ++d) {
            for (int h = 0; h < 24; ++h) {
                // Temperatures fill the first 3 x 800 values and weather the next 3 x 800, at 25
                // slots a day with slot 24 left unused. For example, low 220 and high 310 at hour
                // 8 give 220 + 90 x 45 / 100 = 260, that is 26.0 degrees.
                t.values[(v[1] - 7) * 800 + d * 25 + h] = static_cast<std::int16_t>(v[4] + (v[5] - v[4]) * kCurve[h] / 100);
                // A one-character cell repeats its code for all 24 hours.
                t.values[(v[1] - 4) * 800 + d * 25 + h] = static_cast<std::int16_t>(w[w.size() == 1 ? 0 : h] - '0');
            }
        }
    }
    return c.log->errors > errorsBefore ? -1 : 0;
}

// ---- Timetable ----


bool ParseDate(const std::string& cell, int* value) {
    // An empty cell or "always" is 0, "weekdays" is -2 and "weekends" is -3. A date is MMDD within
    // July to September, so "0715" reads as 715 and "0931" fails.
    if (cell.empty() || cell == "always") {
        *value = 0;
        return true;
    }
    if (cell == "weekdays") {
        *value = -2;
        return true;
    }
    if (cell == "weekends") {
        *value = -3;
        return true;
    }
    long long v = 0;
    if (!ParseInteger(cell, &v)) return false;
    int month = static_cast<int>(v / 100), day = static_cast<int>(v % 100);
    if (month < 7 || month > 9 || day < 1 || day > (month == 9 ? 30 : 31)) return false;
    *value = static_cast<int>(v);
    return true;
}

// "-" none, "H:MM" a time, "|H:MM" passing without a stop.
bool ParseStopTime(const std::string& cell, int* value, bool* passing) {
    *passing = false;
    // 2879 is 47:59, the last minute of a second day. The time must have a colon, so "605" fails,
    // while "10:05" gives 605 and "|10:05" gives 605 with passing set.
    if (cell == "-" || cell.empty()) {
        *value = -1;
        return true;
    }
    std::string t = cell;
    if (t[0] == '|') {
        *passing = true;
        t.erase(0, 1);
    }
    long long v = 0;
    if (t.find(':') == std::string::npos || !ParseInteger(t, &v) || v > 2879) return false;
    *value = static_cast<int>(v);
    return true;
}

// Returns the first in-use segment joining a and b in either direction, and counts all such
// segments. The caller needs a count of exactly one.
int SegmentBetween(const MasterImage* m, int a, int b, int* count) {
    int found = 0;
    *count = 0;
    for (int s = 1; s < kSegmentCapacity; ++s) {
        const SegmentRecord& g = m->segments[s];
        if (g.number != s || g.line < 0) continue;
        if ((g.fromStation == a && g.toStation == b) || (g.fromStation == b && g.toStation == a)) {
            if (*count == 0) found = s;
            ++*count;
        }
    }
    return found;
}

// Word 13 of a stop: the station of the train's next stop, passing points skipped
// (0 at its last stop). A ride takes it as the station it is bound for, and the
// screen shows it as the next stop while the train runs.
int NextStopOf(const SourceTrain& tr, int i) {
    // Passing stops carry arrival -2, set by LoadTimetable, so the arrival test skips them.
    for (std::size_t j = i + 1; j < tr.stops.size(); ++j)
        if (tr.stops[j].arrival >= 0) return tr.stops[j].station;
    return 0;
}

// Any later stop counts, passing ones included.
bool TrainReachesAfter(const SourceTrain& tr, int i, int station) {
    for (std::size_t j = i + 1; j < tr.stops.size(); ++j)
        if (tr.stops[j].station == station) return true;
    return false;
}

// Word 7 of a stop: the far place of the station's direction entry for the next
// station when the train goes on to it (the timetable of that direction button
// lists only trains whose word 7 names it), else the source's value, else 0.
int FarStationOf(BuildContext& c, const SourceTrain& tr, int i) {
    // Direction lists end at their first entry below 1 and hold at most 10 entries. The far place
    // must be a stop the train reaches after its next one, so a train that turns off before
    // reaching it gets 0.
    const SourceStop& s = tr.stops[i];
    if (s.farStation != 0) return s.farStation;  // as the source gives it (0 or less: none)
    if (i + 1 >= static_cast<int>(tr.stops.size())) return 0;
    const StationRecord& st = c.image->stations[s.station];
    for (int k = 0; k < 10 && st.directionStations[k] >= 1; ++k) {
        int far = st.directionFarStations[k];
        if (st.directionStations[k] == tr.stops[i + 1].station && far >= 1 && TrainReachesAfter(tr, i + 1, far))
            return far;
    }
    return 0;
}

// Reads timetable.tsv in three passes. Rows become trains with their stops; each train is checked
// and copied for its repeats; and the copies become stop records, grouped by station into the base
// table or the extension. The checks across trains (unset words, empty directions, ambiguous
// arrivals) run before any record is written, and an error found by then returns before the tables
// are touched.
int LoadTimetable(BuildContext& c) {
    SourceTable src;
    std::string message;
    std::string path = PathOf(c, "timetable.tsv");
    const char* p = path.c_str();
    int r = ReadSourceTable(path, &src, &message);
    if (r != 0) {
        BuildError(c.log, p, src.errorLine, "%s", r == 1 ? "the source file is missing" : message.c_str());
        return -1;
    }
    int errorsBefore = c.log->errors;
    MasterImage* m = c.image;
    // The position of a name in this list is its index in at[], used through cell and number
    // below.
    const char* known[] = {"trainId", "trainNumber", "trainRecord", "trainClass", "firstValidDate",
                           "lastValidDate", "repeat", "station", "arrivalMinute", "departureMinute",
                           "segment", "farStation", "furtherStation", "stopWord"};
    int at[14];
    for (int i = 0; i < 14; ++i) at[i] = FindColumn(src, known[i]);
    for (std::size_t k = 0; k < src.columns.size(); ++k) {
        bool ok = false;
        for (int i = 0; i < 14; ++i) ok = ok || src.columns[k] == known[i];
        if (!ok) BuildError(c.log, p, src.headerLine, "unknown column \"%s\"", src.columns[k].c_str());
    }
    // These six columns must exist; the others may be left out and then read as empty.
    for (int i : {0, 1, 2, 7, 8, 9})
        if (at[i] < 0) {
            BuildError(c.log, p, src.headerLine, "the column \"%s\" is missing", known[i]);
            return -1;
        }
    auto cell = [&](const SourceRow& row, int i) -> std::string { return at[i] < 0 ? std::string() : row.cells[at[i]]; };
    // An empty cell gives 0 and succeeds, so optional numbers default to 0. A value outside lo to
    // hi is reported and fails.
    auto number = [&](const SourceRow& row, int i, int lo, int hi, int* out) -> bool {
        std::string s = cell(row, i);
        long long v = 0;
        if (s.empty()) {
            *out = 0;
            return true;
        }
        if (!ParseInteger(s, &v) || v < lo || v > hi) {
            BuildError(c.log, p, row.line, "%s: \"%s\" is not a number from %d to %d", known[i], s.c_str(), lo, hi);
            return false;
        }
        *out = static_cast<int>(v);
        return true;
    };
    std::set<int> extensionStations;
    // Without @extensionsize, the extension is padded to the minimum size.
    int extensionSize = kExtensionMinRecords;
    // Directives are read before any row, so an @allow anywhere in the file covers the train
    // numbers of every row.
    for (const SourceDirective& d : src.directives) {
        long long v = 0;
        if (d.words[0] == "extension" && d.words.size() == 2 && ParseInteger(d.words[1], &v)) {
            extensionStations.insert(static_cast<int>(v));
        } else if (d.words[0] == "extensionsize" && d.words.size() == 2 && ParseInteger(d.words[1], &v) &&
                   v >= kExtensionMinRecords && v <= kExtensionMaxRecords) {
            // An @extensionsize outside the bounds fails this test and is reported as malformed.
            extensionSize = static_cast<int>(v);
        } else if (d.words[0] == "allow" && d.words.size() >= 2) {
            // Words that are not numbers are passed over here without an error.
            for (std::size_t i = 1; i < d.words.size(); ++i)
                if (ParseInteger(d.words[i], &v)) c.allowedTrainNumbers.insert(static_cast<int>(v));
        } else {
            BuildError(c.log, p, d.line, "unknown or malformed directive \"@%s\"", d.words[0].c_str());
        }
    }
    // Trains as written, then their repeats.
    std::vector<SourceTrain> trains;
    std::vector<std::pair<int, int>> repeats;  // per train: count, interval
    // A row with a trainId begins a train and is also its first stop; the rows after it without a
    // trainId add further stops.
    for (const SourceRow& row : src.rows) {
        if (!cell(row, 0).empty()) {
            SourceTrain t{};
            t.line = row.line;
            // A bad value is reported by number and leaves ok false. trainNumber runs to 32767
            // because it is stored in 16-bit fields of the stop records.
            bool ok = number(row, 0, 1, 2000000000, &t.id) && number(row, 1, 1, 32767, &t.key) &&
                      number(row, 2, 1, kTrainCapacity - 1, &t.record) && number(row, 3, 0, 9, &t.trainClass);
            if (ok && t.id == 0) {
                BuildError(c.log, p, row.line, "trainId must be given");
                ok = false;
            }
            if (ok && t.key == 0) {
                BuildError(c.log, p, row.line, "trainNumber must be given on the first row of a train");
                ok = false;
            }
            // Fixed dates must run forward, and a fixed last date needs a fixed first date. A
            // weekday or weekend code as the first date allows no fixed last date.
            if (!ParseDate(cell(row, 4), &t.firstDate) || !ParseDate(cell(row, 5), &t.lastDate)) {
                BuildError(c.log, p, row.line, "a valid date is MMDD from 0701 to 0930, \"weekdays\" or \"weekends\"");
                ok = false;
            } else if (t.firstDate > 0 && (t.lastDate < t.firstDate)) {
                BuildError(c.log, p, row.line, "the last valid date lies before the first");
                ok = false;
            } else if (t.firstDate <= 0 && t.lastDate > 0) {
                BuildError(c.log, p, row.line, "a last valid date needs a first valid date");
                ok = false;
            }
            // For example, "5x60" makes five trains an hour apart; an empty cell means a single
            // train.
            int count = 1, interval = 0;
            std::string rep = cell(row, 6);
            if (!rep.empty()) {
                std::size_t x = rep.find('x');
                long long a = 0, b = 0;
                if (x == std::string::npos || !ParseInteger(rep.substr(0, x), &a) ||
                    !ParseInteger(rep.substr(x + 1), &b) || a < 1 || a > 100 || b < 1 || b > 720) {
                    BuildError(c.log, p, row.line, "repeat is COUNTxMINUTES (1 to 100 trains, 1 to 720 minutes apart)");
                    ok = false;
                } else {
                    count = static_cast<int>(a);
                    interval = static_cast<int>(b);
                }
            }
            // A special train number passes only when an @allow names it.
            if (ok && !c.allowedTrainNumbers.count(t.key) && TK_IN(kSpecialTrainNumbers, t.key)) {
                BuildError(c.log, p, row.line, "train number %d has a meaning of its own in the rules (add @allow)", t.key);
                ok = false;
            }
            if (ok && t.id == 10337) {
                BuildError(c.log, p, row.line, "train id 10337 has a meaning of its own in the rules");
                ok = false;
            }
            // A bad train is still pushed, with a repeat count of 0. Its following stop rows then
            // attach to it and are dropped with it, rather than joining the previous train.
            trains.push_back(t);
            repeats.push_back({ok ? count : 0, interval});
        } else if (trains.empty()) {
            BuildError(c.log, p, row.line, "the first row must begin a train (trainId)");
            continue;
        } else {
            // Train fields on a later row are reported, but the row's stop is still read.
            for (int i : {1, 2, 3, 4, 5, 6})
                if (!cell(row, i).empty())
                    BuildError(c.log, p, row.line, "%s belongs on the first row of a train", known[i]);
        }
        SourceStop s{};
        s.line = row.line;
        bool pa = false, pd = false;
        // A stop with a bad number is skipped; number has already reported it.
        if (!number(row, 7, 1, kStationCapacity - 1, &s.station) || !number(row, 10, 0, kSegmentCapacity - 1, &s.segment) ||
            !number(row, 11, -1, kStationCapacity - 1, &s.farStation) ||
            !number(row, 12, -32768, 32767, &s.furtherStation) || !number(row, 13, -32768, 32767, &s.stopWord))
            continue;
        // The "|" mark is accepted only in the departure cell.
        if (!ParseStopTime(cell(row, 8), &s.arrival, &pa) || !ParseStopTime(cell(row, 9), &s.departure, &pd) || pa) {
            BuildError(c.log, p, row.line, "a time is H:MM (up to 47:59), \"-\" for none, \"|H:MM\" as departure for passing");
            continue;
        }
        // A passing stop keeps its time as its departure and gets arrival -2, which the later
        // checks and NextStopOf tell apart from none (-1).
        if (pd) s.arrival = -2;
        if (s.station < 1 || m->stations[s.station].number != s.station || c.filler[s.station]) {
            BuildError(c.log, p, row.line, "station %d is not a defined station", s.station);
            continue;
        }
        trains.back().stops.push_back(s);
    }
    // Checks of each train and its copies.
    std::vector<SourceTrain> all;
    std::set<int> ids;
    for (std::size_t t = 0; t < trains.size(); ++t) {
        SourceTrain& tr = trains[t];
        // Trains whose first row failed are skipped together with all their stops.
        if (repeats[t].first == 0) continue;
        int n = static_cast<int>(tr.stops.size());
        if (n < 2) {
            BuildError(c.log, p, tr.line, "train %d has fewer than two stops", tr.id);
            continue;
        }
        // This is reported, but the train is still checked and built.
        if (m->trains[tr.record].name[0] == 0)
            BuildError(c.log, p, tr.line, "train record %d is not defined in trains.tsv", tr.record);
        bool ok = true;
        int previous = -1;
        for (int i = 0; i < n && ok; ++i) {
            SourceStop& s = tr.stops[i];
            // The first stop has a departure only and the last stop an arrival only. Stops between
            // need both, with a passing stop's -2 counting as an arrival.
            if (i == 0 && s.arrival >= 0) {
                BuildError(c.log, p, s.line, "the first stop of a train has no arrival (\"-\")");
                ok = false;
            }
            if (i == n - 1 && s.departure >= 0) {
                BuildError(c.log, p, s.line, "the last stop of a train has no departure (\"-\")");
                ok = false;
            }
            if (i > 0 && s.arrival < 0 && s.arrival != -2) {
                BuildError(c.log, p, s.line, "the train needs an arrival time here");
                ok = false;
            }
            if (i < n - 1 && s.departure < 0) {
                BuildError(c.log, p, s.line, "the train needs a departure time here");
                ok = false;
            }
            if (!ok) break;
            // Times may not go back: a stop leaving at 10:02 (602) followed by one arriving at
            // 10:01 (601) is reported.
            int t0 = s.arrival >= 0 ? s.arrival : s.departure;
            if (t0 < previous || (s.arrival >= 0 && s.departure >= 0 && s.departure < s.arrival)) {
                BuildError(c.log, p, s.line, "the times of train %d run backwards", tr.id);
                ok = false;
                break;
            }
            // previous becomes the departure, or the arrival at the last stop.
            previous = s.departure >= 0 ? s.departure : t0;
            if (i == n - 1) break;
            int a = s.station, b = tr.stops[i + 1].station, count = 0;
            // A segment of 0 in the source asks the builder to find it, and it must be the only
            // in-use segment between the two stations.
            if (s.segment == 0) {
                s.segment = SegmentBetween(m, a, b, &count);
                if (count == 0) {
                    BuildError(c.log, p, s.line, "no segment in use joins stations %d and %d", a, b);
                    ok = false;
                } else if (count > 1) {
                    BuildError(c.log, p, s.line, "several segments join stations %d and %d; name one", a, b);
                    ok = false;
                }
            } else {
                const SegmentRecord& g = m->segments[s.segment];
                if (g.number != s.segment || g.line < 0 ||
                    !((g.fromStation == a && g.toStation == b) || (g.fromStation == b && g.toStation == a))) {
                    BuildError(c.log, p, s.line, "segment %d does not join stations %d and %d", s.segment, a, b);
                    ok = false;
                }
            }
            if (ok) {
                // The departing station's neighbour list, read up to its first entry below 1, must
                // hold the next station with this same segment.
                bool listed = false;
                for (int k = 0; k < 10 && m->stations[a].neighbours[k] >= 1; ++k)
                    listed = listed || (m->stations[a].neighbours[k] == b && m->stations[a].neighbourSegments[k] == s.segment);
                if (!listed) {
                    BuildError(c.log, p, s.line, "station %d does not list %d with segment %d among its neighbours", a, b, s.segment);
                    ok = false;
                }
            }
        }
        // Words the builder derives may be written in the source only as derived.
        for (int i = 0; i < n && ok; ++i) {
            const SourceStop& s = tr.stops[i];
            // Derived words may be left 0 or written exactly as derived. furtherStation must be
            // the next non-passing stop, and a positive farStation must be a station beyond the
            // next stop.
            if (s.furtherStation != 0 && s.furtherStation != NextStopOf(tr, i)) {
                BuildError(c.log, p, s.line, "furtherStation %d: the word is the station of the train's next stop, %d",
                           s.furtherStation, NextStopOf(tr, i));
                ok = false;
            }
            if (s.farStation > 0 && (i == n - 1 || !TrainReachesAfter(tr, i + 1, s.farStation))) {
                BuildError(c.log, p, s.line, "farStation %d is not a station the train reaches beyond its next stop",
                           s.farStation);
                ok = false;
            }
        }
        if (!ok) continue;
        // Copy k adds 2k to the id and the number and k intervals to each time. For example,
        // "3x30" on a train numbered 101 leaving at 8:00 gives trains 101, 103 and 105 leaving at
        // 8:00, 8:30 and 9:00.
        for (int k = 0; k < repeats[t].first; ++k) {
            SourceTrain copy = tr;
            copy.id += 2 * k;
            copy.key += 2 * k;
            if (copy.key > 32767) {
                BuildError(c.log, p, tr.line, "the repeats of train %d run past train number 32767", tr.id);
                break;
            }
            for (SourceStop& s : copy.stops) {
                // Only real times move; -1 (none) and -2 (passing arrival) stay as they are.
                if (s.arrival >= 0) s.arrival += k * repeats[t].second;
                if (s.departure >= 0) s.departure += k * repeats[t].second;
                if (s.arrival > 2879 || s.departure > 2879) {
                    BuildError(c.log, p, tr.line, "the repeats of train %d run past 47:59", tr.id);
                    ok = false;
                }
            }
            if (!ok) break;
            // Ids must be unique across all copies of all trains, and a clash ends the copies of
            // this train.
            if (!ids.insert(copy.id).second) {
                BuildError(c.log, p, tr.line, "train id %d is used twice", copy.id);
                break;
            }
            if (!c.allowedTrainNumbers.count(copy.key) && TK_IN(kSpecialTrainNumbers, copy.key)) {
                BuildError(c.log, p, tr.line, "a repeat of train %d takes the special train number %d", tr.id, copy.key);
                break;
            }
            all.push_back(copy);
        }
    }
    // The checked copies are kept for CheckTablesAndCounts, which reads the start station and the
    // section fares from them.
    c.trains = all;
    // Stop records, then the check that every train's next stop can be found
    // unambiguously (station, arriving key and destination).
    struct Built {
        // rec is the stop record as written and line the source line for messages. order is the
        // build position, the last tie-break of the sort.
        StopRecord rec;
        int line;
        int order;
    };
    std::vector<Built> built;
    for (const SourceTrain& tr : all) {
        int n = static_cast<int>(tr.stops.size());
        for (int i = 0; i < n; ++i) {
            const SourceStop& s = tr.stops[i];
            StopRecord r{};
            r.station = static_cast<std::int16_t>(s.station);
            // The first stop gets arrivingKey 0 because no train arrives there, and the arriving
            // check below skips it.
            r.arrivingKey = static_cast<std::int16_t>(i == 0 ? 0 : tr.key);
            r.trainNumber = static_cast<std::int16_t>(tr.key);
            r.trainClass = static_cast<std::int16_t>(tr.trainClass);
            r.trainRecord = static_cast<std::int16_t>(tr.record);
            r.nextStation = static_cast<std::int16_t>(i < n - 1 ? tr.stops[i + 1].station : 0);
            r.farStation = static_cast<std::int16_t>(FarStationOf(c, tr, i));
            r.trainId = tr.id;
            // -1 marks no arrival at the first stop and no departure at the last; a passing stop
            // keeps its arrival of -2.
            r.arrivalMinute = static_cast<std::int16_t>(i == 0 ? -1 : s.arrival);
            r.departureMinute = static_cast<std::int16_t>(i == n - 1 ? -1 : s.departure);
            r.segment = static_cast<std::int16_t>(i < n - 1 ? s.segment : 0);
            r.furtherStation = static_cast<std::int16_t>(NextStopOf(tr, i));
            r.stopWord = static_cast<std::int16_t>(s.stopWord);
            r.destination = static_cast<std::int16_t>(tr.stops[n - 1].station);
            // 0 means always and -2 or -3 weekdays or weekends; any other value is MMDD. The
            // overlap check reads these codes.
            r.firstValidDate = static_cast<std::int16_t>(tr.firstDate);
            r.lastValidDate = static_cast<std::int16_t>(tr.lastDate);
            built.push_back({r, s.line, static_cast<int>(built.size())});
        }
    }
    // Every word a reader takes from a stop is set: the next station, its segment and
    // the next stop before the train's last stop, the destination everywhere. The main
    // loop's August correction rewrites records of words 14, 15, 17 and 18 of
    // 82, 544, 723 and 816, which no stop here may carry.
    for (const Built& b : built) {
        const StopRecord& r = b.rec;
        // Only stops that depart need a next station, a segment and a next stop.
        if (r.departureMinute >= 0 && (r.nextStation < 1 || r.segment < 1 || r.furtherStation < 1))
            BuildError(c.log, p, b.line, "the stop at station %d leaves its next station, segment or next stop unset", r.station);
        if (r.destination < 1) BuildError(c.log, p, b.line, "the stop at station %d has no destination", r.station);
        if (r.stopWord == 82 && r.destination == 544 && r.firstValidDate == 723 && r.lastValidDate == 816)
            BuildError(c.log, p, b.line, "the main loop's August correction would rewrite this stop");
    }
    // Every direction entry with a far place is served by a train that goes there.
    for (int st = 1; st < kStationCapacity; ++st) {
        // Each defined place's direction entries are checked. An entry with a far place needs a
        // stop record leaving here for the direction's station whose farStation equals that far
        // place.
        const StationRecord& sr = m->stations[st];
        if (sr.number != st || c.filler[st]) continue;
        for (int k = 0; k < 10 && sr.directionStations[k] >= 1; ++k) {
            int far = sr.directionFarStations[k];
            if (far < 1) continue;
            bool served = false;
            for (const Built& b : built)
                served = served || (b.rec.station == st && b.rec.nextStation == sr.directionStations[k] && b.rec.farStation == far);
            if (!served)
                BuildError(c.log, PathOf(c, "stations.tsv").c_str(), c.stationLine[st],
                           "no train leaves place %d toward %d for %d, so that direction's timetable is empty", st,
                           sr.directionStations[k], far);
        }
    }
    // Two stops share a date unless both have fixed ranges that do not meet, or one runs on
    // weekdays and the other on weekends. So 0701-0715 and 0716-0731 do not overlap, "always"
    // overlaps everything, and weekdays overlap weekdays.
    auto overlap = [](const StopRecord& a, const StopRecord& b) {
        if (a.firstValidDate < 1 || b.firstValidDate < 1) {
            if (a.firstValidDate == -2 && b.firstValidDate == -3) return false;
            if (a.firstValidDate == -3 && b.firstValidDate == -2) return false;
            return true;
        }
        return !(a.lastValidDate < b.firstValidDate || b.lastValidDate < a.firstValidDate);
    };
    // Stops are keyed by station, arriving train number and destination. Two different trains
    // under one key on shared dates would make the arriving train ambiguous. The trainId test lets
    // a single train reach the same station twice.
    std::map<std::tuple<int, int, int>, std::vector<int>> arriving;
    for (std::size_t i = 0; i < built.size(); ++i) {
        const StopRecord& r = built[i].rec;
        if (r.arrivingKey == 0) continue;
        auto& v = arriving[{r.station, r.arrivingKey, r.destination}];
        for (int j : v)
            if (overlap(built[j].rec, r) && built[j].rec.trainId != r.trainId)
                BuildError(c.log, p, built[i].line,
                           "train %d meets train %d at station %d under the same train number %d and destination",
                           r.trainId, built[j].rec.trainId, r.station, r.arrivingKey);
        v.push_back(static_cast<int>(i));
    }
    // Regroup by station: base first, then the extension, each ordered by time.
    auto timeOf = [](const StopRecord& r) { return r.departureMinute >= 0 ? r.departureMinute : r.arrivalMinute; };
    // A stable sort by station, then by time (the departure, or the arrival at the last stop),
    // then by build order.
    std::stable_sort(built.begin(), built.end(), [&](const Built& a, const Built& b) {
        if (a.rec.station != b.rec.station) return a.rec.station < b.rec.station;
        if (timeOf(a.rec) != timeOf(b.rec)) return timeOf(a.rec) < timeOf(b.rec);
        return a.order < b.order;
    });
    for (int st : extensionStations)
        if (st < 1 || st >= kStationCapacity || m->stations[st].number != st || c.filler[st])
            BuildError(c.log, p, 0, "@extension names station %d, which is not defined", st);
    if (c.log->errors > errorsBefore) return -1;
    // Record 0 of each table is a header, so counts start at 1: ten base stops give baseCount 11.
    int baseCount = 1;
    for (const Built& b : built)
        if (!extensionStations.count(b.rec.station)) ++baseCount;
    // The extension counts its header plus its stops and is padded up to extensionSize: 300
    // extension stops with the default size give 8500.
    int extensionCount = 1 + static_cast<int>(built.size()) - (baseCount - 1);
    if (extensionCount < extensionSize) extensionCount = extensionSize;
    // The extension is appended after the base without its header, so its record ei lands at
    // baseCount + ei - 1. The whole timetable therefore takes baseCount + extensionCount - 1
    // records.
    if (extensionCount > kExtensionMaxRecords || baseCount + extensionCount - 1 > kStopCapacity) {
        BuildError(c.log, p, 0, "%d base and %d extension records exceed the timetable's %d records (or the extension's %d)",
                   baseCount, extensionCount, kStopCapacity, kExtensionMaxRecords);
        return -1;
    }
    int bi = 1, ei = 1;
    for (const Built& b : built) {
        int st = b.rec.station;
        int index;
        if (extensionStations.count(st)) {
            // For example, with baseCount 11 the first extension record lands at 11.
            index = baseCount + ei - 1;  // where the append puts it
            m->extension[ei++] = b.rec;
        } else {
            index = bi;
            m->timetable[bi++] = b.rec;
        }
        StationRecord& s = m->stations[st];
        // firstStop and lastStop give a station's run of records in the appended timetable. The
        // sort keeps a station's stops together, and each station lies wholly in either the base
        // or the extension.
        if (s.firstStop == 0) s.firstStop = static_cast<std::int16_t>(index);
        if (s.lastStop != 0 && s.lastStop != index - 1) {
            BuildError(c.log, p, b.line, "the stops of station %d are not contiguous", st);
            return -1;
        }
        s.lastStop = static_cast<std::int16_t>(index);
    }
    // The headers carry the version in trainClass and the record count in farStation.
    m->timetable[0].trainClass = kBaseTimetableVersion;
    m->timetable[0].farStation = static_cast<std::int16_t>(baseCount);
    m->extension[0].trainClass = kExtensionVersion;
    m->extension[0].farStation = static_cast<std::int16_t>(extensionCount);
    m->extensionCount = extensionCount;
    m->state.timetableCount = baseCount;
    if (ei == 1 && !extensionStations.empty())
        BuildError(c.log, p, 0, "the stations named by @extension have no stops");
    return c.log->errors > errorsBefore ? -1 : 0;
}

// ---- The initial game state ----

int LoadGame(BuildContext& c) {
    // Each row is a field and its value: dataVersion (required), startMoney, lineCount, or one of
    // the seven lists milestoneRewards0 to milestoneRewards6. Values are space-separated numbers
    // within the 32-bit range.
    SourceTable src;
    std::string message;
    std::string path = PathOf(c, "game.tsv");
    const char* p = path.c_str();
    int r = ReadSourceTable(path, &src, &message);
    if (r != 0) {
        BuildError(c.log, p, src.errorLine, "%s", r == 1 ? "the source file is missing" : message.c_str());
        return -1;
    }
    int fc = FindColumn(src, "field"), vc = FindColumn(src, "value");
    if (fc < 0 || vc < 0) {
        BuildError(c.log, p, src.headerLine, "the columns are \"field\" and \"value\"");
        return -1;
    }
    int errorsBefore = c.log->errors;
    GameState& g = c.image->state;
    bool haveVersion = false;
    for (const SourceRow& row : src.rows) {
        const std::string& f = row.cells[fc];
        std::vector<std::string> words = Words(row.cells[vc]);
        std::vector<long long> v;
        for (auto& w : words) {
            long long x = 0;
            // One bad word clears the values, so the row is skipped after a single message.
            if (!ParseInteger(w, &x) || x < INT32_MIN || x > INT32_MAX) {
                BuildError(c.log, p, row.line, "%s: \"%s\" is not a number", f.c_str(), w.c_str());
                v.clear();
                break;
            }
            v.push_back(x);
        }
        // A row whose words failed to parse is already reported, so only an empty value is
        // reported here.
        if (v.empty()) {
            if (!words.empty()) continue;
            BuildError(c.log, p, row.line, "%s has no value", f.c_str());
            continue;
        }
        // The name is "milestoneRewards" (16 characters) followed by one digit 0 to 6 that picks
        // the list. For example, "milestoneRewards3" with "100 200" sets slots 0 and 1 of list 3.
        if (f.compare(0, 16, "milestoneRewards") == 0 && f.size() == 17 && f[16] >= '0' && f[16] <= '6') {
            if (v.size() > 30) {
                BuildError(c.log, p, row.line, "%s holds 30 rewards", f.c_str());
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i] < 0 || v[i] > 32767) BuildError(c.log, p, row.line, "%s: a reward is 0 to 32767 yen", f.c_str());
                // A reward out of range is reported and still stored.
                g.milestoneRewards[f[16] - '0'][i] = static_cast<s16>(v[i]);
            }
            continue;
        }
        if (v.size() != 1) {
            BuildError(c.log, p, row.line, "%s takes one value", f.c_str());
            continue;
        }
        long long x = v[0];
        if (f == "dataVersion") {
            if (x < kDataVersionMin || x > kDataVersionMax)
                BuildError(c.log, p, row.line, "dataVersion must lie in 5000 to 5999");
            // The value is stored even when out of range; the error alone fails the build.
            g.dataVersion = static_cast<s16>(x);
            haveVersion = true;
        } else if (f == "startMoney" && x >= 1) {
            // A startMoney below 1, or a lineCount outside 0 to kLineCapacity, falls through to
            // the error below.
            g.startMoney = static_cast<s32>(x);
        } else if (f == "lineCount" && x >= 0 && x <= kLineCapacity) {
            g.lineCount = static_cast<s32>(x);
        } else {
            BuildError(c.log, p, row.line, "unknown field or value out of range: %s %lld", f.c_str(), x);
        }
    }
    if (!haveVersion) BuildError(c.log, p, 0, "dataVersion is missing");
    return c.log->errors > errorsBefore ? -1 : 0;
}

// ---- Checks across tables and derived values ----

// The direction panel names each direction's line in a note "（%s）" and, in via
// mode, adds the ferries and buses of the place after its listed directions. A
// note of a line without a name, a road in the via list (its note would name no
// line), or a direction both listed and added would show the player an empty "()"
// or the same place twice.
void CheckDirections(BuildContext& c, int s, int line) {
    // The neighbour list is checked first, then the direction list, which ends at its first entry
    // below 1. A place without directions has only its neighbours checked.
    const MasterImage* m = c.image;
    const StationRecord& st = m->stations[s];
    std::string sp = PathOf(c, "stations.tsv");
    // An undefined line reads as an empty name, which the checks below treat as missing.
    auto lineName = [&](int l) { return l >= 1 && l < kLineCapacity && m->lines[l].number == l ? m->lines[l].name : ""; };
    // The segment by which this place reaches place, or 0 when place is not a listed neighbour.
    auto segmentOf = [&](int place) {
        for (int k = 0; k < 10 && st.neighbours[k] >= 1; ++k)
            if (st.neighbours[k] == place) return static_cast<int>(st.neighbourSegments[k]);
        return 0;
    };
    // Neighbour mode and the extra list of via mode: lines in use whose class is not
    // the national railway's or the subway's carry a note.
    for (int k = 0; k < 10 && st.neighbours[k] >= 1; ++k) {
        int g = st.neighbourSegments[k];
        if (g < 1 || g >= kSegmentCapacity) continue;
        const SegmentRecord& seg = m->segments[g];
        int cls = ClassifySegment(g);
        // Classes 0 and 7 carry no note, so only segments of the other classes need a named line.
        if (seg.line >= 0 && cls != 0 && cls != 7 && lineName(seg.line)[0] == 0)
            BuildError(c.log, sp.c_str(), line, "segment %d toward %d has line %d without a name: its direction note would be empty",
                       g, st.neighbours[k], seg.line);
    }
    if (st.directionStations[0] < 1) return;
    for (int k = 0; k < 10 && st.directionStations[k] >= 1; ++k) {
        int d = st.directionStations[k], g = segmentOf(d);
        if (g == 0) {
            BuildError(c.log, sp.c_str(), line, "direction %d of place %d is not among its neighbours", d, s);
            continue;
        }
        const SegmentRecord& seg = m->segments[g];
        int cls = ClassifySegment(g);
        // A direction with a far place is exempt from the note check.
        if (st.directionFarStations[k] < 1 && cls >= 1 && cls != 7 && (seg.line < 0 || lineName(seg.line)[0] == 0))
            BuildError(c.log, sp.c_str(), line, "direction %d of place %d runs on segment %d, which has no named line for its note",
                       d, s, g);
        // A listed direction of class 2 or above, other than 7, on a line in use would be added a
        // second time by via mode.
        if (cls >= 2 && cls != 7 && seg.line >= 0)
            BuildError(c.log, sp.c_str(), line,
                       "direction %d of place %d is listed and, as a ferry or bus direction, added again", d, s);
    }
}

// Checks every place and segment that has a source row against the other tables and the map. It
// also fills in the municipalities a segment crosses when its source gives none, and checks that
// every municipality has ground on the map.
void CheckNetwork(BuildContext& c) {
    MasterImage* m = c.image;
    std::string sp = PathOf(c, "stations.tsv"), gp = PathOf(c, "segments.tsv");
    for (int s = 1; s < kStationCapacity; ++s) {
        StationRecord& st = m->stations[s];
        int line = c.stationLine[s];
        // stationLine is 0 for places without a source row, fillers and generated records
        // included.
        if (line == 0) continue;
        if (!c.allowedPlaces.count(s) && TK_IN(kSpecialPlaces, s))
            BuildError(c.log, sp.c_str(), line, "place %d has a meaning of its own in the rules (add @allow)", s);
        if (st.name[0] == 0) BuildError(c.log, sp.c_str(), line, "place %d has no name", s);
        // The neighbour list ends at its first entry below 1, and any entries after that end are
        // ignored.
        bool ended = false;
        for (int k = 0; k < 10; ++k) {
            int n = st.neighbours[k];
            if (n < 1) {
                ended = true;
                continue;
            }
            if (ended) continue;
            int g = st.neighbourSegments[k];
            const SegmentRecord* seg = g >= 1 && g < kSegmentCapacity ? &m->segments[g] : nullptr;
            // A neighbour must be defined and not a filler, and the segment must join the two
            // places in either direction.
            if (n >= kStationCapacity || m->stations[n].number != n || c.filler[n])
                BuildError(c.log, sp.c_str(), line, "neighbour %d of place %d is not a defined place", n, s);
            else if (seg == nullptr || seg->number != g ||
                     !((seg->fromStation == s && seg->toStation == n) || (seg->fromStation == n && seg->toStation == s)))
                BuildError(c.log, sp.c_str(), line, "segment %d does not join place %d with its neighbour %d", g, s, n);
        }
        CheckDirections(c, s, line);
        // Area 0 means none; any other area must be defined.
        if (st.area < 0 || st.area >= kAreaCapacity || (st.area > 0 && m->areas[st.area].number != st.area))
            BuildError(c.log, sp.c_str(), line, "area %d of place %d is not defined", st.area, s);
        // Municipality 0 means none and is allowed.
        if (st.municipality < 0 || st.municipality > 212) {
            BuildError(c.log, sp.c_str(), line, "municipality %d of place %d is out of 1 to 212", st.municipality, s);
        } else if (OnRegionMap(s) && (st.mapX != 0 || st.mapY != 0)) {
            // The visit rules record the municipality of every place reached; the map
            // holds it under the place's own pixel.
            int x = 0, y = 0;
            // Only region-map places with a stored position other than (0, 0) are compared with
            // the map.
            RegionPixel(st, &x, &y);
            int here = MapAt(m, x, y);
            if (here == 0 && st.municipality != 0) {
                BuildError(c.log, sp.c_str(), line, "place %d names municipality %d but lies on water or off the map", s,
                           st.municipality);
            } else if (here != 0 && st.municipality == 0) {
                BuildError(c.log, sp.c_str(), line, "place %d lies on land and names no municipality", s);
            } else if (here != st.municipality) {
                // A pixel goes to the nearest place, with ties to the lower number. A place whose
                // pixel was won by a place of a different municipality is reported here.
                BuildError(c.log, sp.c_str(), line, "place %d shares its pixel with a place of municipality %d", s, here);
            }
        }
    }
    // Every municipality holds land around one of its places.
    std::vector<int> pixels(256, 0);
    // Counts pixels per map value; the values fit a byte because municipalities run only to 212.
    for (std::size_t i = 0; i < sizeof m->map; ++i) ++pixels[m->map[i]];
    for (int mu = 1; mu <= 212; ++mu)
        if (pixels[mu] == 0) {
            BuildError(c.log, PathOf(c, "municipalities.tsv").c_str(), c.rowLine[kTableMunicipalities][mu],
                       "municipality %d has no place on land, so the map gives it no ground", mu);
        }
    for (int g = 1; g < kSegmentCapacity; ++g) {
        SegmentRecord& seg = m->segments[g];
        int line = c.segmentLine[g];
        // As with places, only segments that have a source row are checked.
        if (line == 0) continue;
        if (!c.allowedSegments.count(g) && TK_IN(kSpecialSegments, g))
            BuildError(c.log, gp.c_str(), line, "segment %d has a meaning of its own in the rules (add @allow)", g);
        int a = seg.fromStation, b = seg.toStation;
        // Both ends must be defined, non-filler places and must differ; otherwise the rest of the
        // segment's checks are skipped.
        if (a < 1 || b < 1 || a >= kStationCapacity || b >= kStationCapacity || m->stations[a].number != a ||
            m->stations[b].number != b || c.filler[a] || c.filler[b] || a == b) {
            BuildError(c.log, gp.c_str(), line, "segment %d needs two different defined end places", g);
            continue;
        }
        // A line of 0 or below is accepted without a lookup.
        if (seg.line > 0 && (seg.line >= kLineCapacity || m->lines[seg.line].number != seg.line))
            BuildError(c.log, gp.c_str(), line, "line %d of segment %d is not defined", seg.line, g);
        if (seg.length < 1) BuildError(c.log, gp.c_str(), line, "segment %d has no length", g);
        // Municipalities crossed: taken from the map along the segment when not given.
        if (seg.municipalities[0] == 0) {
            // The straight line between the two end pixels is sampled at 257 evenly spaced points.
            // Water and the ends' own municipalities are skipped, and the first two others are
            // kept. For example, a path through P, an end's own municipality, P again and then Q
            // records P and Q.
            int ax, ay, bx, by;
            RegionPixel(m->stations[a], &ax, &ay);
            RegionPixel(m->stations[b], &bx, &by);
            int ends[2] = {m->stations[a].municipality, m->stations[b].municipality};
            int found = 0;
            for (int i = 0; i <= 256 && found < 2; ++i) {
                int mu = MapAt(m, ax + (bx - ax) * i / 256, ay + (by - ay) * i / 256);
                if (mu == 0 || mu == ends[0] || mu == ends[1]) continue;
                // The second municipality must differ from the first, and only the first is
                // compared.
                if (found == 1 && seg.municipalities[0] == mu) continue;
                seg.municipalities[found++] = static_cast<std::int16_t>(mu);
            }
        }
        // This also checks values given in the source.
        for (int k = 0; k < 2; ++k)
            if (seg.municipalities[k] < 0 || seg.municipalities[k] > 212)
                BuildError(c.log, gp.c_str(), line, "municipality %d of segment %d is out of 1 to 212", seg.municipalities[k], g);
        // Both ends list each other.
        for (int e = 0; e < 2; ++e) {
            // Each end must list the other with this very segment.
            int from = e ? b : a, to = e ? a : b;
            bool listed = false;
            for (int k = 0; k < 10 && m->stations[from].neighbours[k] >= 1; ++k)
                listed = listed || (m->stations[from].neighbours[k] == to && m->stations[from].neighbourSegments[k] == g);
            if (!listed)
                BuildError(c.log, gp.c_str(), line, "place %d does not list segment %d to place %d among its neighbours", from, g, to);
        }
    }
}

// Checks the fare, period, area, shop, challenge and train tables against the rules the program
// reads them by. It then writes the derived counts and targets into the initial game state.
void CheckTablesAndCounts(BuildContext& c) {
    MasterImage* m = c.image;
    GameState& g = m->state;
    std::string fp = PathOf(c, "fares.tsv");
    // Loader floor.
    int stations = 0, segments = 0;
    // The loader's floor: at least 200 defined places among numbers 1 to 800, and 200 segments
    // among 1 to 210.
    for (int i = 1; i <= 800; ++i) stations += m->stations[i].number == i;
    for (int i = 1; i <= 210; ++i) segments += m->segments[i].number == i;
    if (stations < 200)
        BuildError(c.log, PathOf(c, "stations.tsv").c_str(), 0, "only %d places among 1 to 800; the loader needs 200", stations);
    if (segments < 200)
        BuildError(c.log, PathOf(c, "segments.tsv").c_str(), 0, "only %d segments among 1 to 210; the loader needs 200", segments);
    // Every municipality from 1 to 212 needs its number and a name; only the first missing one is
    // reported.
    for (int i = 1; i <= 212; ++i)
        if (m->municipalities[i].number != i || m->municipalities[i].name[0] == 0) {
            BuildError(c.log, PathOf(c, "municipalities.tsv").c_str(), 0, "municipality %d is missing; 1 to 212 are needed", i);
            break;
        }
    // National fares: rising bounds, positive fares and days.
    int fares = c.rowCount[kTableFares];
    if (fares < 1) BuildError(c.log, fp.c_str(), 0, "the national fare table is empty");
    // Only the first 120 fare rows are checked.
    for (int i = 0; i < fares && i < 120; ++i) {
        if (m->fares[i].fare < 1 || m->fares[i].days < 1 || (i > 0 && m->fares[i].kmBound <= m->fares[i - 1].kmBound))
            BuildError(c.log, TK_AT(c, kTableFares, i), "fare row %d: bounds must rise and fare and days be above 0", i);
    }
    // Surcharges: one series of rising bounds per kind.
    for (int i = 1; i < c.rowCount[kTableSurcharges]; ++i)
        if (m->surcharges[i].kind == m->surcharges[i - 1].kind && m->surcharges[i].kmBound <= m->surcharges[i - 1].kmBound)
            BuildError(c.log, TK_AT(c, kTableSurcharges, i), "surcharge row %d: bounds of a kind must rise", i);
    for (int i = 0; i < c.rowCount[kTableSpecialCharges]; ++i)
        if (m->specialCharges[i].column != 1 && m->specialCharges[i].column != 2)
            BuildError(c.log, TK_AT(c, kTableSpecialCharges, i), "special charge row %d: column is 1 or 2", i);
    // Section fares: exactly one own column per row.
    for (int i = 0; i < c.rowCount[kTableSectionFares]; ++i) {
        // Each section fare row lists six fares, and exactly one of them must be 0, the row's own
        // column.
        int zeros = 0;
        for (int k = 0; k < 6; ++k) zeros += m->sectionFares[i].fares[k] == 0;
        if (zeros != 1)
            BuildError(c.log, TK_AT(c, kTableSectionFares, i), "section fare row %d needs exactly one 0 (its own column)", i);
    }
    for (int i = 1; i < c.rowCount[kTableBandFares]; ++i)
        if (m->bandFares[i].dayBound <= m->bandFares[i - 1].dayBound || m->bandFares[i].nightBound <= m->bandFares[i - 1].nightBound)
            BuildError(c.log, TK_AT(c, kTableBandFares, i), "band fare row %d: bounds must rise", i);
    // Operating periods: row 0 lists the sailings; the periods cover every date.
    int periods = c.rowCount[kTablePeriods];
    // Each date from 07/01 to 09/30 must fall in a period, from row 1 on, whose dayParity is
    // negative. Dates compare as MMDD numbers, so 08/15 (815) lies in a period from 0701 to 0930.
    // Only the first uncovered date is reported; setting month to 10 ends both loops.
    for (int month = 7; month <= 9; ++month)
        for (int day = 1; day <= (month == 9 ? 30 : 31); ++day) {
            bool covered = false;
            for (int i = 1; i < periods && !covered; ++i) {
                const OperatingPeriod& o = m->periods[i];
                int d = month * 100 + day, a = o.startMonth * 100 + o.startDay, b = o.endMonth * 100 + o.endDay;
                covered = a <= d && d <= b && o.dayParity < 0;
            }
            if (!covered) {
                BuildError(c.log, PathOf(c, "operating_periods.tsv").c_str(), 0,
                           "no operating period for every day covers %02d/%02d", month, day);
                month = 10;
                break;
            }
        }
    // Areas, daylight and climate.
    for (int a = 1; a < kAreaCapacity; ++a) {
        if (m->areas[a].number != a) continue;
        int region = m->areas[a].climateRegion;
        // The area's climate region must be its own number; otherwise its daylight is not checked.
        if (region != a) {
            BuildError(c.log, TK_AT(c, kTableAreas, a),
                       "area %d: the climate region must equal the area number (the screen and the rules pick the row differently)", a);
            continue;
        }
        // Every date needs a nonzero sunrise and sunset; only the first missing date of each
        // region is reported.
        for (int month = 7; month <= 9; ++month)
            for (int day = 1; day <= (month == 9 ? 30 : 31); ++day)
                if (m->daylight[region].values[(month - 1) * 32 + day] == 0 || m->daylight[region].values[(month + 2) * 32 + day] == 0) {
                    BuildError(c.log, PathOf(c, "daylight.tsv").c_str(), 0, "region %d has no daylight for %02d/%02d", region, month, day);
                    month = 10;
                    break;
                }
    }
    // The ticket window sells row 0 as the admission ticket and row 1 as the 18-day
    // ticket under buttons that read "120円" and "10000円"; the purchase charges the
    // row's price, which must be the one shown.
    const int shownPrice[2] = {120, 10000};
    for (int i = 0; i < 2 && i < c.rowCount[kTableCircuitTickets]; ++i)
        if (m->circuitTickets[i].price != shownPrice[i])
            BuildError(c.log, TK_AT(c, kTableCircuitTickets, i), "row %d is sold for %d yen, but its button shows %d yen", i,
                       m->circuitTickets[i].price, shownPrice[i]);
    // Shops.
    for (int i = 1; i < c.rowCount[kTableShops]; ++i) {
        const ShopRecord& s = m->shops[i];
        // Place 0 means the shop is at no place.
        if (s.station != 0 && (s.station >= kStationCapacity || m->stations[s.station].number != s.station))
            BuildError(c.log, TK_AT(c, kTableShops, i), "shop row %d: place %d is not defined", i, s.station);
    }
    // Route challenges: segments must exist.
    for (int i = 1; i < kRouteChallengeCapacity; ++i) {
        const RouteChallenge& r = m->challenges[i];
        if (r.number == 0) continue;
        for (int k = 0; k < 40 && r.segments[k] >= 1; ++k)
            if (r.segments[k] >= kSegmentCapacity || m->segments[r.segments[k]].number != r.segments[k] ||
                m->segments[r.segments[k]].line < 0)
                BuildError(c.log, TK_AT(c, kTableChallenges, i), "challenge %d: segment %d is not in use", i, r.segments[k]);
    }
    // Every journey starts at place 851: a railway station that trains leave.
    const int start = place_ranges::kStartStation;
    // Some train must leave the start station, that is, stop there at a stop other than its last.
    bool startServed = false;
    for (const SourceTrain& tr : c.trains)
        for (std::size_t i = 0; i + 1 < tr.stops.size(); ++i) startServed = startServed || tr.stops[i].station == start;
    if (m->stations[start].number != start || c.filler[start] || !startServed)
        BuildError(c.log, PathOf(c, "stations.tsv").c_str(), c.stationLine[start],
                   "every journey starts at place %d, which must be a railway station that trains leave", start);
    // A ride on a bus or ferry segment (classes 5 and 2) pays the section fare of the
    // line numbered by its train number / 100, looked up at both ends of the ride.
    std::set<std::pair<int, int>> fareRows;  // (line, station)
    for (int i = 0; i < c.rowCount[kTableSectionFares]; ++i)
        fareRows.insert({m->sectionFares[i].line, m->sectionFares[i].station});
    for (const SourceTrain& tr : c.trains) {
        const int line = tr.key / 100;
        for (std::size_t i = 0; i + 1 < tr.stops.size(); ++i) {
            const int cls = ClassifySegment(tr.stops[i].segment);
            if ((cls != 2 && cls != 5) || line < 1) continue;
            int missing = 0;
            // When neither end has a row, the later station is the one named.
            for (std::size_t k : {i, i + 1})
                if (!fareRows.count({line, tr.stops[k].station})) missing = tr.stops[k].station;
            if (line >= kLineCapacity || m->lines[line].number != line || missing != 0) {
                BuildError(c.log, PathOf(c, "timetable.tsv").c_str(), tr.line,
                           "train %d (number %d) pays the section fares of line %d (its number / 100) on segment %d, but "
                           "%s", tr.id, tr.key, line, tr.stops[i].segment,
                           missing != 0 ? ("place " + std::to_string(missing) + " has no section fare of that line").c_str()
                                        : "that line is not defined");
                // Only the first failing leg of each train is reported.
                break;
            }
        }
    }
    // Derived words of gD.
    g.fareRowCount = c.rowCount[kTableFares];
    // These counts are copied straight from the tables' row counts.
    g.surchargeRowCount = c.rowCount[kTableSurcharges];
    g.specialChargeRowCount = c.rowCount[kTableSpecialCharges];
    g.sectionFareRowCount = c.rowCount[kTableSectionFares];
    g.bandFareRowCount = c.rowCount[kTableBandFares];
    g.shopCount = c.rowCount[kTableShops];
    g.circuitTicketCount = c.rowCount[kTableCircuitTickets];
    g.operatingPeriodCount = periods;
    // The badges' targets: what the statistics column's own counts reach once every
    // place and shop that counts is done, and the network lengths as the rules sum them.
    int admission = 0, stamp = 0, shops = 0;
    // Only defined, non-filler places count toward the badge targets.
    for (int s = 1; s < kStationCapacity; ++s) {
        const StationRecord& st = m->stations[s];
        if (st.number != s || c.filler[s]) continue;
        if (BadgeCountsAdmissionTicketOf(s, st)) ++admission;
        if (HasStamp(st)) ++stamp;
    }
    for (int i = 1; i < g.shopCount; ++i) shops += InShopCollection(m->shops[i].iconNumber) ? 1 : 0;
    g.totalGetOffPlaces = static_cast<s16>(c.stationsToGetOffAt);
    g.totalAdmissionTicketStations = static_cast<s16>(admission);
    g.totalStampStations = static_cast<s16>(stamp);
    g.totalShops = static_cast<s16>(shops);
    const NetworkLengths lengths = SumNetworkLengths(m->segments, kSegmentCapacity);
    g.nationalLinesLength = lengths.national;
    g.privateLinesLength = lengths.privateLines;
    // Challenges 50 to 70 are not counted, so with 30 others lineCount must be 37.
    int challenges = 0;
    for (int i = 0; i < kRouteChallengeCapacity; ++i)
        if ((i < 50 || i >= 71) && m->challenges[i].number != 0) ++challenges;
    if (g.lineCount - 7 != challenges)
        BuildError(c.log, PathOf(c, "game.tsv").c_str(), 0,
                   "lineCount %d less 7 must equal the %d route challenges (the complete-challenge target)", g.lineCount, challenges);
}

}  // namespace

// The log starts empty. echo, when not null, also receives every message as it is added.
void BuildLogInit(BuildLog* log, std::FILE* echo) {
    log->text[0] = 0;
    log->length = 0;
    log->errors = 0;
    log->echo = echo;
}

// Formats "file:line: message", or "file: message" for a line of 0 or below, into 768 bytes. It
// counts the error, echoes it, and appends it with a newline to the log's text while room remains.
// Once the text is full, messages are still counted and echoed but no longer kept.
void BuildError(BuildLog* log, const char* file, int line, const char* format, ...) {
    char message[768];
    int n = line > 0 ? std::snprintf(message, sizeof message, "%s:%d: ", file, line)
                     : std::snprintf(message, sizeof message, "%s: ", file);
    // snprintf returns the length it wanted, so n is clamped to keep the message write inside the
    // buffer.
    if (n < 0) n = 0;
    if (n >= static_cast<int>(sizeof message)) n = sizeof message - 1;
    va_list args;
    va_start(args, format);
    std::vsnprintf(message + n, sizeof message - n, format, args);
    va_end(args);
    ++log->errors;
    if (log->echo != nullptr) std::fprintf(log->echo, "%s\n", message);
    int room = static_cast<int>(sizeof log->text) - log->length - 1;
    int len = static_cast<int>(std::strlen(message));
    if (room > len + 1) {
        std::memcpy(log->text + log->length, message, len);
        log->length += len;
        log->text[log->length++] = '\n';
        log->text[log->length] = 0;
    }
}

// Returns zeroed memory, or null when the allocation fails; release it with FreeMasterImage, which
// pairs with calloc.
MasterImage* NewMasterImage() { return static_cast<MasterImage*>(std::calloc(1, sizeof(MasterImage))); }

void FreeMasterImage(MasterImage* image) { std::free(image); }

// Builds the whole image from the source folder: game state and tables first, then the map,
// daylight and climate. Errors before the map stop the build, because drawing and checking the map
// read the stations. The timetable then needs the checked network, and the screen-fit and facility
// checks run only when the build has no error so far. Returns -1 when this build added any error,
// though the log may hold earlier ones.
int BuildMasterImage(const char* sourceFolder, MasterImage* image, BuildLog* log) {
    // The image is cleared even when newly made, so a reused image starts empty before
    // InitGameState.
    std::memset(image, 0, sizeof *image);
    InitGameState(&image->state);
    BuildContext c;
    c.folder = sourceFolder;
    c.image = image;
    c.log = log;
    // rowCount is zeroed by hand, so a table that fails to load keeps a row count of 0.
    std::memset(c.rowCount, 0, sizeof c.rowCount);
    c.stationLine.assign(kStationCapacity, 0);
    c.segmentLine.assign(kSegmentCapacity, 0);
    c.filler.assign(kStationCapacity, false);
    int errorsBefore = log->errors;
    LoadGame(c);
    for (int t = 0; t < kTableCount; ++t) LoadTable(c, t);
    LoadMap(c, &c.map);
    LoadDaylight(c);
    LoadClimate(c);
    if (log->errors > errorsBefore) return -1;
    DrawMunicipalityMap(c, c.map);
    CheckNetwork(c);
    if (log->errors > errorsBefore) return -1;
    LoadTimetable(c);
    CheckPlaceAndSegmentNumbers(c);
    CheckTablesAndCounts(c);
    CheckTrainsAndCharges(c);
    if (log->errors == errorsBefore) {
        CheckScreenFit(c);
        CheckFacilities(c);
    }
    return log->errors > errorsBefore ? -1 : 0;
}
