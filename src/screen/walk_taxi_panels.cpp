// The walk-and-taxi panel (the directions that lead away from a place, walking or a
// taxi towards the marked one, and how far the traveller can still walk) and the
// taxi-junction panel (where a taxi ride may drive on when its leg ends). Both list
// the directions on the keypad and write, per button, the words the dispatch and
// the move confirmation read: place, far place, segment, distance and code.
#include <cstdint>
#include <initializer_list>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "data/options_file.h"
#include "kit/kit_color.h"
#include "kit/kit_text.h"
#include "rules/daylight.h"
#include "rules/fares.h"
#include "rules/place_ranges.h"
#include "rules/table_access.h"
#include "screen/panel_labels.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

// 0.1 km that may be walked beyond the reserve before the traveller is worn out.
constexpr int kWalkOverdraftAllowance = 160;
// The longest taxi ride, 0.1 km.
constexpr int kTaxiRideLimit = 1500;

// Directions take the buttons in this order; a place lists at most six.
constexpr int kDirectionButtons[] = {7, 8, 9, 4, 5, 6};
constexpr int kMaxDirections = 6;


const SegmentRecord& SegmentOrEmpty(int segment) {
    static const SegmentRecord empty = {};
    const SegmentRecord* s = SegmentAtForWrite(segment);
    return s != nullptr ? *s : empty;
}

std::int16_t ToWord(long long v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<std::int16_t>(v);
}

bool AlreadyListed(int place) {
    for (int n = 1; n <= 9; ++n) {
        if (gD.buttonDirection[n] == place) return true;
    }
    return false;
}

// Roads first, then lines.
enum Pass { Roads, Lines };

struct Direction {
    int place;
    int distance;   // 0.1 km
    int segment;    // 0 beyond a junction place
};

// The direction of button n towards neighbour over seg. A junction place stands for
// the last place listed behind it, with the distance to there; button n's code then
// holds the first segment and its record the distance.
Direction ResolveDirection(int n, int neighbour, int seg, int from) {
    Direction d = {neighbour, SegmentOrEmpty(seg).length, seg};
    gD.buttonCode[n] = 0;
    if (place_ranges::IsJunctionPlace(neighbour)) {
        const int k = ListDestinationsViaJunction(neighbour, from);
        if (k >= 1 && k <= kJunctionDestinationCapacity) {
            d.distance = junctionDistances[k - 1];
            d.place = JunctionDestinations[k - 1];
            gD.buttonCode[n] = ToWord(seg);
            gD.buttonRecord[n] = ToWord(d.distance);
            d.segment = 0;
        }
    }
    return d;
}

void LabelDirection(int n, const Direction& d) {
    SetButtonLabels(n, StationName(d.place).s, "　　　方面");
}

// Writes the direction's words and enables its button.
void OfferDirection(int n, const Direction& d) {
    KeypadButton& b = keypadButtons[n];
    if (b.note[0] == '\0') FormatButtonText(b.note, "（%2d.%d km）", d.distance / 10, d.distance % 10);
    gD.buttonRecord[n] = ToWord(d.distance);
    gD.buttonDirection[n] = ToWord(d.place);
    gD.buttonVia[n] = 0;
    gD.buttonSegment[n] = ToWord(d.segment);
    DeclareKeypadButton(n, ButtonEnabled);
}

// The terminal's note at place 828 towards 241 and the other way round.
const char* TerminalNote(int place) {
    if (gD.currentStation == 828 && place == 241) return "（国鉄駅）";
    if (gD.currentStation == 241 && place == 828) return "（空港ターミナル）";
    return nullptr;
}

bool Taken(Pass pass, const SegmentRecord& s) {
    if (pass == Roads) return s.line < 0;
    return s.line >= 0 && s.walkKind != 9;
}

// The directions from the current place; the number of buttons used.
int ListWalkDirections() {
    const StationRecord* here = StationAt(gD.currentStation);
    if (here == nullptr) return 0;
    int used = 0;
    for (const Pass pass : {Roads, Lines}) {
        for (int i = 0; i < 10 && here->neighbours[i] >= 1; ++i) {
            if (used >= kMaxDirections) return used;
            const int neighbour = here->neighbours[i];
            const int seg = here->neighbourSegments[i];
            const SegmentRecord& s = SegmentOrEmpty(seg);
            if (!Taken(pass, s)) continue;
            if (pass == Lines && gD.currentStation == 8 && neighbour == place_ranges::kFerryJunctionPlace) continue;
            if (AlreadyListed(neighbour)) continue;
            const int n = kDirectionButtons[used];
            KeypadButton& b = keypadButtons[n];
            const Direction d = ResolveDirection(n, neighbour, seg, gD.currentStation);
            LabelDirection(n, d);
            const char* terminal = TerminalNote(d.place);
            if (pass == Roads && terminal != nullptr) SetButtonText(b.note, terminal);
            ++used;
            if (s.walkKind == 1) {
                SetButtonText(b.note, "（徒歩は危険！）");
            } else if (s.walkKind == 2 || s.walkKind == 3) {
                if (CheckDaylightNow() == -1 || gD.minuteOfDay >= 750) {
                    // Too late to set out: a mark on this direction is taken off.
                    SetButtonText(b.note, "(今から進むのは無謀)");
                    if (gD.keypadMarks[n] != 0) {
                        gD.keypadMarks[n] = 0;
                        b.state = ButtonDisabled;
                        gD.confirmWord = 1;
                    }
                    continue;
                }
                gD.buttonCode[n] = -1;
                SetButtonText(b.note, "（徒歩はとても危険！）");
            } else if (s.walkKind == 8) {
                SetButtonText(b.note, "（災害のため不通）");
                continue;
            }
            if (pass == Lines && terminal != nullptr) SetButtonText(b.note, terminal);
            OfferDirection(n, d);
        }
    }
    return used;
}

// The first marked button (mark 1), or -1.
int FirstMarkedButton() {
    for (int m = 0; m < 12; ++m) {
        if (gD.keypadMarks[m] == 1) return m;
    }
    return -1;
}

bool TaxisRunNow(int taxiKind) {
    const int t = gD.minuteOfDay;
    return taxiKind == 1 || (taxiKind == 2 && t >= 300 && t <= 1440) || (taxiKind == 3 && t >= 360 && t <= 1260);
}

void DrawWalkLimits() {
    const std::uint32_t limitColour = MakeColor(192, 96, 96);
    if (Options.screenDebug == 9) {
        KitDrawTextFormat(1760, 196, MakeColor(96, 192, 96), FontHandles[JNRF16], "ダメージ %2d.%d",
                          gD.walkExcess / 10, gD.walkExcess % 10);
    }
    if (gD.walkAllowance >= 20 - kWalkOverdraftAllowance) {
        const long long left = static_cast<long long>(gD.walkAllowance) + kWalkOverdraftAllowance;
        KitDrawTextFormat(1760, 210, limitColour, FontHandles[JNRF16], "徒歩限界 %2lld.%lld km", left / 10,
                          left % 10);
    } else {
        KitDrawTextFormat(1760, 210, limitColour, FontHandles[JNRF16], "徒歩限界  1.9 km");
    }
}

// The taxi-junction directions onward from the place the taxi is reaching; the
// number of buttons used.
int ListTaxiDirections() {
    const int from = gD.nextStation;
    const StationRecord* there = StationAt(from);
    if (there == nullptr) return 0;
    const long long done = static_cast<long long>(taxiMeter.tariffDistDone[0]) + taxiMeter.tariffDistDone[1] +
                           SegmentOrEmpty(gD.currentSegment).length;
    int used = 0;
    for (const Pass pass : {Roads, Lines}) {
        for (int i = 0; i < 10 && there->neighbours[i] >= 1; ++i) {
            if (used >= kMaxDirections) return used;
            const int seg = there->neighbourSegments[i];
            const SegmentRecord& s = SegmentOrEmpty(seg);
            if (!Taken(pass, s)) continue;
            const int n = kDirectionButtons[used];
            const Direction d = ResolveDirection(n, there->neighbours[i], seg, from);
            if (AlreadyListed(d.place) || d.place == gD.moveOrigin || done + d.distance > kTaxiRideLimit ||
                s.walkKind == 3) {
                continue;
            }
            LabelDirection(n, d);
            ++used;
            if (s.walkKind == 8) {
                SetButtonText(keypadButtons[n].note, "（災害のため不通）");
                continue;
            }
            OfferDirection(n, d);
        }
    }
    return used;
}

void ClearDirections() {
    for (int n = 1; n <= 9; ++n) gD.buttonDirection[n] = 0;
}

}  // namespace

void DrawWalkAndTaxiPanel() {
    KitDrawTextFormat(1020, 200, 0, FontHandles[JNRF24], "進む方向を選択したあと、徒歩かタクシーを選んでください");
    ClearDirections();
    if (ListWalkDirections() > 0) {
        DrawWalkLimits();
        // Tiredness and a short ride are judged on the first marked direction.
        const int m = gD.confirmWord == 2 ? FirstMarkedButton() : -1;
        bool tired = false;
        bool shortRide = false;
        if (m >= 0) {
            const int distance = gD.buttonRecord[m];
            const auto left = static_cast<std::int16_t>(gD.walkAllowance - distance);
            tired = distance >= 20 && left < -kWalkOverdraftAllowance;
            if (gD.buttonCode[m] == -1 && tired) {
                SetButtonText(keypadButtons[1].note, "(疲れてるので無謀！)");
                tired = false;
            }
            shortRide = distance < 10;
        }
        const bool marked = gD.confirmWord == 2;
        if (!tired) {
            SetButtonLabels(1, "徒歩で行く");
            if (marked) DeclareKeypadButton(1, ButtonEnabled);
        } else {
            SetButtonLabels(1, "疲れてるので　", "もう歩けません");
            SetButtonText(keypadButtons[1].note, "(歩きすぎです)");
        }
        const StationRecord* here = StationAt(gD.currentStation);
        const int taxiKind = here != nullptr ? here->taxiKind : 0;
        if (!shortRide) {
            if (TaxisRunNow(taxiKind)) {
                SetButtonLabels(2, "タクシーで", "　　　　行く");
                if (marked) DeclareKeypadButton(2, ButtonEnabled);
            } else {
                SetButtonLabels(2, "タクシーは", "　　いません");
            }
        }
    }
    SetButtonLabels(3, "前のメニューに", "　　　　　戻る");
    DeclareKeypadButton(3, ButtonEnabled);
}

void DrawTaxiJunctionPanel() {
    KitDrawTextFormat(1020, 200, 0, FontHandles[JNRF24], "次に進む方向を選択するか、下車を選んでください");
    ClearDirections();
    ListTaxiDirections();
    FormatButtonText(keypadButtons[1].line1, "%s　　　", StationName(gD.nextStation).s);
    SetButtonText(keypadButtons[1].line2, "　 で 下車する");
    DeclareKeypadButton(1, ButtonEnabled);
}
