// The item list of the place-area and ticket panels, their text helpers and the
// station sign.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "kit/kit_charset.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/table_access.h"
#include "screen/place_panel.h"
#include "screen/screen_state.h"

// Indexed by trainClass, so classes 4 and 5 share a name. Classes 6 to 9 are empty.
const char* const TrainClassNames[kTrainClassCount] = {
    "普通", "快速", "急行", "特急", "寝台特急", "寝台特急", "", "", "", "",
};

PanelItem panelItems[kPanelItemCapacity];
int panelItemCount = 0;

namespace {

// Copies text into out (size bytes with the NUL), whole characters only.
void CopyWhole(char* out, std::size_t size, const char* text) {
    // A size of 0 writes nothing. KitSjisFitLength gives the byte length of the longest prefix of
    // whole characters that fits in size-1 bytes, leaving room for the NUL.
    if (size == 0) return;
    const std::size_t n = KitSjisFitLength(text, std::strlen(text), size - 1);
    std::memmove(out, text, n);
    out[n] = '\0';
}

constexpr std::uint32_t kClassRed = static_cast<std::uint32_t>(MakeColor(192, 0, 0));

// A font outside 0 to kFontCount-1 maps to handle -1 instead of indexing past FontHandles.
int FontHandle(int font) { return font >= 0 && font < kFontCount ? FontHandles[font] : -1; }

}  // namespace

const char* TrainClassName(int trainClass) {
    return trainClass >= 0 && trainClass < kTrainClassCount ? TrainClassNames[trainClass] : "";
}

void ClearPanelItems() { panelItemCount = 0; }

void AddPanelText(int kind, int x, int y, const char* text, std::uint32_t colour, int font) {
    // A negative or full count drops the item silently. Otherwise the count is advanced before the
    // fields are filled.
    if (panelItemCount < 0 || panelItemCount >= kPanelItemCapacity) return;
    PanelItem& item = panelItems[panelItemCount++];
    item.kind = static_cast<std::int16_t>(kind);
    item.font = static_cast<std::int16_t>(font);
    item.x = x;
    item.y = y;
    // Text items zero x2 and y2, which only boxes read.
    item.x2 = 0;
    item.y2 = 0;
    item.colour = colour;
    CopyWhole(item.text, sizeof item.text, text);
}

void AddPanelBox(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (panelItemCount < 0 || panelItemCount >= kPanelItemCapacity) return;
    PanelItem& item = panelItems[panelItemCount++];
    item.kind = PanelBox;
    // A font of -1 marks an item that draws no text.
    item.font = -1;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = colour;
    item.text[0] = '\0';
}

void DrawPanelItems() {
    // The count is clamped to capacity so the loop never reads past panelItems. A negative count
    // draws nothing.
    const int count = panelItemCount < kPanelItemCapacity ? panelItemCount : kPanelItemCapacity;
    for (int i = 0; i < count; ++i) {
        const PanelItem& item = panelItems[i];
        switch (item.kind) {
            case PanelOutlined: DrawOutlinedText(item.x, item.y, item.text, item.colour, FontHandle(item.font)); break;
            case PanelPlain: KitDrawText(item.x, item.y, item.text, item.colour, FontHandle(item.font)); break;
            case PanelBox: KitDrawBox(item.x, item.y, item.x2, item.y2, item.colour, 1); break;
            default: break;
        }
    }
}

int PanelTextWidth(const char* text, int font) {
    const int w = KitGetTextWidth(text, static_cast<int>(std::strlen(text)), FontHandle(font));
    // A width the kit reports as 0 or below is clamped to 0, so right-aligned items land at x
    // 1900.
    return w > 0 ? w : 0;
}

void FormatPanelText(char* out, int size, const char* format, ...) {
    if (size <= 0) return;
    char text[512];
    va_list args;
    va_start(args, format);
    // The result is first formatted into a 512-byte scratch buffer. CopyWhole then trims it to
    // whole characters that fit in size-1 bytes.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CopyWhole(out, static_cast<std::size_t>(size), text);
}

void CopyPlaceName(char* out, int size, int place) {
    if (size <= 0) return;
    CopyWhole(out, static_cast<std::size_t>(size), StationName(place).s);
}

int PlacePanelLabelY(int place) {
    const StationRecord* s = StationAt(place);
    const int area = s != nullptr ? s->area : 0;
    // The 16 applies only under the all-municipalities goal with an area below 17. A place with no
    // station record counts as area 0.
    return GoalType == AllMunicipalities && area < 17 ? 16 : 46;
}

SignPlacement PlaceStationSign(const char* sign) {
    // A sign beginning with a space is drawn from its second byte at 1224. Otherwise, for example,
    // a 12-byte sign goes at 1184 and a 10-byte one at 1220.
    if (sign[0] == ' ') return {kSignSpacedX, 1};
    return {std::strlen(sign) > static_cast<std::size_t>(kSignShortBytes) ? kSignLongX : kSignShortX, 0};
}

void AddStationSign(int place) {
    const std::uint32_t black = 0;
    const StationRecord* s = StationAt(place);
    char name[32];
    CopyPlaceName(name, sizeof name, place);
    SpaceStationName(name);
    // stationSignText is copied into a buffer one byte larger and terminated. This way the sign
    // reads as a string even when the text fills its whole size.
    char sign[sizeof stationSignText + 1];
    std::memcpy(sign, stationSignText, sizeof stationSignText);
    sign[sizeof stationSignText] = '\0';
    const SignPlacement at = PlaceStationSign(sign);
    AddPanelText(PanelOutlined, at.x, kStationSignY, sign + at.from, black, JNRF78);
    char line[40];
    line[0] = '\0';
    // Without a station record the sign line stays empty. Otherwise the table text is trimmed to
    // 39 bytes.
    if (s != nullptr) CopyWhole(line, sizeof line, CopyTableText(s->signLine, sizeof s->signLine).s);
    // The sign line is centred in a 406-pixel span starting at 1180. For example, a width of 200
    // gives x = 1180 + 103 = 1283.
    AddPanelText(PanelOutlined, 1180 + (406 - PanelTextWidth(line, JNRF28)) / 2, 92, line, black, JNRF28);
    panelPlace = place;
}

void AddTrainLine(const char* line1, int trainClass, int y, int font) {
    // left is taken from the whole line's width, so the red class name starts where the full line
    // would.
    const int left = 1900 - PanelTextWidth(line1, font);
    if (trainClass < 2) {
        AddPanelText(PanelOutlined, left, y, line1, 0u, font);
        return;
    }
    // The class name in red where the whole line begins, the rest right-aligned after
    // the class name and its blank.
    const char* name = TrainClassName(trainClass);
    AddPanelText(PanelOutlined, left, y, name, kClassRed, font);
    // The rest starts after the class name's bytes and one blank. When line1 is no longer than
    // that, the rest is empty.
    const std::size_t skip = std::strlen(name) + 1;
    const char* rest = std::strlen(line1) > skip ? line1 + skip : "";
    AddPanelText(PanelOutlined, 1900 - PanelTextWidth(rest, font), y, rest, 0u, font);
}

void AddRightAligned(int y, const char* text, std::uint32_t colour, int font) {
    // The text ends at 1900; for example, a width of 300 gives x 1600.
    AddPanelText(PanelOutlined, 1900 - PanelTextWidth(text, font), y, text, colour, font);
}

