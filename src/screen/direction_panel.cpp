// The direction panel: one keypad button per direction in which the player can leave
// the place, and a back button. Each listed button records its direction (place, far
// place, segment) in gD, where the dispatch finds it for the departure list.
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "rules/money.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

constexpr int kSlots = 10;
// Buttons in the order the lists take them: the grid from the top row.
constexpr int kDirectionOrder[9] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
constexpr int kExtraOrder[4] = {1, 2, 6, 5};

const SegmentRecord& SegmentOrEmpty(int segment) {
    static const SegmentRecord empty = {};
    const SegmentRecord* s = SegmentAtForWrite(segment);
    return s != nullptr ? *s : empty;
}


// The label of a neighbour: its name, or for a junction place the places reached
// through it.
void PlaceLabel(char* out, int place, int station) {
    if (!place_ranges::IsJunctionPlace(place)) {
        SetButtonText(out, StationName(place).s);
    } else if (ListDestinationsViaJunction(place, station) >= 1) {
        SetButtonText(out, junctionNamesText);
    } else {
        SetButtonText(out, "(駅名取得エラー)");
    }
}

// The line of a segment in brackets; a segment that a second operator serves under
// another line name is named by its kind instead.
void LineNote(char* out, int segment) {
    const SegmentRecord& s = SegmentOrEmpty(segment);
    const TableText line = LineName(s.line);
    char text[64];
    if (s.lineByTrainNumber == 0 || std::strcmp(line.s, LineName(s.lineByTrainNumber).s) == 0) {
        std::snprintf(text, sizeof text, "（%s）", line.s);
    } else {
        std::snprintf(text, sizeof text, "%s", ClassifySegment(segment) == 2 ? "（フェリー）" : "（バス）");
    }
    SetButtonText(out, text);
}

// Declares button n as a direction and records it.
void DeclareDirection(int n, int place, int farPlace, int segment) {
    gD.buttonDirection[n] = static_cast<s16>(place);
    gD.buttonVia[n] = static_cast<s16>(farPlace);
    gD.buttonSegment[n] = static_cast<s16>(segment);
    DeclareKeypadButton(n, ButtonEnabled);
}

// Place 8 never offers its neighbour 160 (outside the gates in the extra list).
bool SkippedNeighbour(int place) { return gD.currentStation == 8 && place == place_ranges::kFerryJunctionPlace; }

// Every usable neighbour, on buttons 7, 8, 9, 4, 5, 6, 1, 2, 3. Returns whether the
// ninth took button 3 (the back button then moves to button 0).
bool ListNeighbours(const StationRecord& st) {
    int listed = 0;
    for (int i = 0; i < kSlots && st.neighbours[i] >= 1; ++i) {
        const int p = st.neighbours[i];
        const int s = st.neighbourSegments[i];
        if (SegmentLine(s) < 0 || SkippedNeighbour(p)) continue;
        const int op = ClassifySegmentOperator(s);
        if (gD.situation != OutsideGates && op != 0 && op != -2) continue;
        if (listed >= 9) break;
        const int n = kDirectionOrder[listed++];
        KeypadButton& b = keypadButtons[n];
        PlaceLabel(b.line1, p, gD.currentStation);
        SetButtonText(b.line2, "　　　方面");
        const int c = ClassifySegment(s);
        if (c != 0 && c != 7) LineNote(b.note, s);
        DeclareDirection(n, p, 0, s);
    }
    return listed == 9;
}

// The segment to a direction: that of the first neighbour slot holding it; the
// search ends at the first empty slot, whose segment word is taken.
int SegmentToward(const StationRecord& st, int place) {
    for (int j = 0; j < kSlots; ++j) {
        if (st.neighbours[j] < 1 || st.neighbours[j] == place) return st.neighbourSegments[j];
    }
    return 0;
}

// The station's own list of directions, each optionally with a far place.
void ListDirections(const StationRecord& st) {
    int listed = 0;
    char text[96];
    for (int i = 0; i < kSlots && st.directionStations[i] >= 1; ++i) {
        const int d = st.directionStations[i];
        const int f = st.directionFarStations[i];
        if (f < 1 && SkippedNeighbour(d)) continue;
        if (listed >= 9) break;
        const int n = kDirectionOrder[listed++];
        KeypadButton& b = keypadButtons[n];
        const int s = SegmentToward(st, d);
        if (f >= 1) {
            std::snprintf(text, sizeof text, "%s・", StationName(d).s);
            SetButtonText(b.line1, text);
            std::snprintf(text, sizeof text, " %s 方面", StationName(f).s);
            SetButtonText(b.line2, text);
        } else {
            SetButtonText(b.line1, StationName(d).s);
            SetButtonText(b.line2, "　　　方面");
            const int c = ClassifySegment(s);
            if (c >= 1 && c != 7) LineNote(b.note, s);
        }
        DeclareDirection(n, d, f >= 1 ? f : 0, s);
    }
}

// With the station's own list: the neighbours by ship, air, bus, tram or ropeway, on
// buttons 1, 2, 6, 5.
void ListExtraNeighbours(const StationRecord& st) {
    int listed = 0;
    for (int i = 0; i < kSlots && st.neighbours[i] >= 1; ++i) {
        const int p = st.neighbours[i];
        const int s = st.neighbourSegments[i];
        const int c = ClassifySegment(s);
        if (c < 2 || c == 7 || SegmentLine(s) < 0) continue;
        if (gD.situation != OutsideGates) {
            if (ClassifySegmentOperator(s) != 0) continue;
        } else if (SkippedNeighbour(p)) {
            continue;
        }
        if (listed >= 4) break;
        const int n = kExtraOrder[listed++];
        KeypadButton& b = keypadButtons[n];
        PlaceLabel(b.line1, p, gD.currentStation);
        SetButtonText(b.line2, "　　　方面");
        LineNote(b.note, s);
        DeclareDirection(n, p, 0, s);
    }
}

}  // namespace

void DrawDirectionPanel() {
    DrawOutlinedText(1018, 200, "進む方向を選択してください", 0, FontHandles[JNRF24]);
    gD.confirmWord = 1;
    const StationRecord& st = StationOrEmpty(gD.currentStation);
    bool backOnZero = false;
    if (st.directionStations[0] >= 1) {
        ListDirections(st);
        ListExtraNeighbours(st);
    } else {
        backOnZero = ListNeighbours(st);
    }
    const int back = backOnZero ? 0 : 3;
    if (backOnZero) firstButton = 0;
    KeypadButton& b = keypadButtons[back];
    SetButtonText(b.line1, "前のメニューに");
    SetButtonText(b.line2, "　　　　　戻る");
    b.note[0] = '\0';
    DeclareKeypadButton(back, ButtonEnabled);
}
