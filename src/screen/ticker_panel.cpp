// Drawn right after the map: the three ticker lines, the badges of the journey's
// goal variant, and under the municipality goal the panel with the municipality the
// player is in or about to reach.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/master_tables.h"
#include "kit/kit_draw.h"
#include "rules/table_access.h"
#include "screen/map_screen_layout.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"
#include "screen/status_text.h"

namespace {

// PictureTable slots of the goal badges (which pieces they hold follows the goal).
constexpr int kRuleBadgeSlots[4] = {73, 36, 37, 69};  // municipality goal: TraversalRule 0..3
constexpr int kLineMode2Slot = 36;                     // line goal: LineGoalMode 2
constexpr int kLineMode3Slot = 37;                     // line goal: LineGoalMode 3
constexpr int kNationalOnlySlot = 69;                  // line goal: national lines only
constexpr int kEasyModeSlot = 68;

// Municipality texts: the name (16 bytes) with the second text (32 bytes) behind it
// in the record's name field, and the prefix text.
constexpr std::size_t kMunicipalityNameWidth = 16;
constexpr std::size_t kMunicipalitySecondWidth = 32;

void DrawTicker() {
    for (int k = 0; k < kTickerLines; ++k) {
        char line[256];
        if (CopyFieldText(line, sizeof line, gD.ticker.texts[k], sizeof gD.ticker.texts[k]) == 0) continue;
        DrawOutlinedText(1018, 124 + 24 * k, line, static_cast<std::uint32_t>(gD.ticker.colors[k]), FontHandles[JNRF20]);
    }
}

void DrawGoalBadges() {
    using namespace map_screen;
    const int y = gD.mapView == RegionMap ? kGoalBadges.y : 172;
    const int first = kGoalBadges.x;
    const int second = kGoalBadgeSecondX;
    if (GoalType == AllMunicipalities) {
        const int rule = gD.traversalRule;
        if (rule >= 0 && rule <= 3) KitDrawPicture(second, y, PictureTable[kRuleBadgeSlots[rule]], 1);
    } else if (GoalType == AllLines) {
        switch (gD.lineGoalMode) {
            case LineGoalRemainderTwo: KitDrawPicture(second, y, PictureTable[kLineMode2Slot], 1); break;
            case LineGoalTensDigit: KitDrawPicture(second, y, PictureTable[kLineMode3Slot], 1); break;
            case LineGoalExactlyTwelve:
                KitDrawPicture(first, y, PictureTable[kLineMode2Slot], 1);
                KitDrawPicture(second, y, PictureTable[kLineMode3Slot], 1);
                break;
            default: break;
        }
    }
    // On the first city map the mode badges stand higher, at y 531.
    const int dy = gD.mapView == CityMapA ? 531 - kEasyModeBadge.y : 0;
    if (gD.easyMode >= 1) KitDrawPicture(kEasyModeBadge.x, kEasyModeBadge.y + dy, PictureTable[kEasyModeSlot], 1);
    // The national-only badge exists only among the line goal's pieces.
    if (gD.nationalOnly >= 1 && GoalType == AllLines) {
        KitDrawPicture(kNationalOnlyBadge.x, kNationalOnlyBadge.y + dy, PictureTable[kNationalOnlySlot], 1);
    }
}

// The place the municipality panel names: where the player is, or the next stop of
// the ride or the end of the walk or taxi ride.
int MunicipalityPanelPlace() {
    const int s = gD.situation;
    return s < RunningBetweenStations || s == AtInn ? gD.currentStation : gD.moveFinalDestination;
}

void DrawMunicipalityPanel(const StationRecord& station) {
    static const MunicipalityRecord kEmpty = {};
    const int m = station.municipality;
    const MunicipalityRecord& r =
        municipalityTable != nullptr && m >= 0 && m < kMunicipalityCapacity ? municipalityTable[m] : kEmpty;
    char name[kMunicipalityNameWidth + 1];
    char second[kMunicipalitySecondWidth + 1];
    char prefix[sizeof r.namePrefix + 1];
    const int n = CopyFieldText(name, sizeof name, r.name, kMunicipalityNameWidth) / 2;
    const int k = CopyFieldText(second, sizeof second, r.name + kMunicipalityNameWidth, kMunicipalitySecondWidth) / 2;
    CopyFieldText(prefix, sizeof prefix, r.namePrefix, sizeof r.namePrefix);
    int a = 0;
    int b = 0;
    MunicipalityPanelOffsets(n, k, &a, &b);
    const std::uint32_t colour = Rgb(175, 47, 0);
    const int x = kMunicipalityPanelX;
    KitDrawBox(x - 3, 65, x + a + 74, 97, Rgb(255, 247, 160), 1);
    DrawOutlinedText(x, 67, name, colour, FontHandles[JNRF28]);
    if (prefix[0] != '\0') DrawOutlinedText(x, 98, prefix, colour, FontHandles[JNRF20]);
    // The label holds 15 bytes: an area name of up to 11 bytes between the brackets.
    char area[kAreaLabelNameBytes + 1] = "";
    const int areaIndex = station.area;
    if (areaTable != nullptr && areaIndex >= 0 && areaIndex < kAreaCapacity) {
        CopyFieldText(area, sizeof area, areaTable[areaIndex].name, sizeof areaTable[areaIndex].name);
    }
    char label[kAreaLabelNameBytes + 5];
    std::snprintf(label, sizeof label, kAreaLabelFormat, area);
    DrawOutlinedText(x + a, kAreaLabelY, label, colour, FontHandles[kAreaLabelFont]);
    DrawOutlinedText(x + b, 98, second, colour, FontHandles[JNRF20]);
}

}  // namespace

const char kAreaLabelFormat[] = "【%s】";

void MunicipalityPanelOffsets(int nameChars, int secondChars, int* a, int* b) {
    struct Row {
        int a;
        int b;
    };
    // By second-text length 4..9 (any other length: the last row); short name, long name.
    static constexpr Row kShort[7] = {{120, 120}, {120, 100}, {120, 80}, {120, 70}, {134, 70}, {134, 70}, {120, 140}};
    static constexpr Row kLong[7] = {{134, 134}, {134, 120}, {134, 100}, {134, 80}, {134, 70}, {134, 70}, {134, 152}};
    const int i = secondChars >= 4 && secondChars <= 9 ? secondChars - 4 : 6;
    const Row& r = nameChars < 5 ? kShort[i] : kLong[i];
    *a = r.a;
    *b = r.b;
}

void DrawTickerGoalBadgesAndMunicipalityPanel() {
    DrawTicker();
    DrawGoalBadges();
    const int place = MunicipalityPanelPlace();
    const StationRecord* station = StationAt(place);
    const bool shown = GoalType == AllMunicipalities && station != nullptr && station->area < 17;
    if (shown) DrawMunicipalityPanel(*station);
    static constexpr int kWithPanel[3] = {16, 12, 12};
    static constexpr int kWithoutPanel[3] = {46, 16, 66};
    for (int i = 0; i < 3; ++i) placePanelHeadingY[i] = shown ? kWithPanel[i] : kWithoutPanel[i];
}
