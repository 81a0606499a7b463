/*
 * Draws the remaining-list panel beside a badge. ComputeRemainingListPanel supplies the header
 * cut-out, the heading and the item names, and this code only places them. Drawing goes through
 * the shared font handle table and the parts cut-outs loaded elsewhere.
 */
#include "assets/remaining_list_panel.h"

#include <cstdint>

#include "assets/asset_load.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "rules/remaining_list.h"

namespace {

// Font indexes of the font handle table used here.
constexpr int kFontJnrf16 = 0;
constexpr int kFontJnrf14 = 9;

void DrawPartsCutout(int index, int x, int y) {
    // An out-of-range cut-out index draws nothing rather than reading past PartsCutouts.
    if (index < 0 || index >= kPartsCutoutCount) return;
    KitDrawPicture(x, y, PartsCutouts[index], 1);
}

void DrawPanelText(int x, int y, int font, const char* text, std::int32_t colour) {
    KitDrawText(x, y, text, static_cast<std::uint32_t>(colour), FontHandles[font]);
}

} // namespace

void DrawRemainingListPanel(int type, int x, int y, int count) {
    RemainingListPanel panel;
    // A result of 0 from the rules means there is nothing to show, so nothing is drawn.
    if (ComputeRemainingListPanel(type, count, &panel) == 0) return;
    const std::int32_t black = MakeColor(0, 0, 0);
    DrawPartsCutout(panel.headerCutout, x + 38, y - 20);
    DrawPanelText(x + 88, y - 4, kFontJnrf16, panel.heading, black);
    for (int i = 0; i < panel.itemCount; ++i) {
        // Items go 16 pixels apart, starting 24 below the badge. The third item (i 2) lands at y +
        // 56.
        DrawPanelText(x + 88, y + 24 + 16 * i, kFontJnrf14, panel.items[i], black);
    }
}
