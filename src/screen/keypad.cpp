// The action keypad: ten large buttons at the right of the screen, drawn from the
// button slots the action panel of the frame declared.
#include <cstdint>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_text.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

// The colours of one keypad button: its box, its label lines and note, and its number.
struct ButtonColours {
    std::uint32_t box;
    std::uint32_t label;
    std::uint32_t number;
};

constexpr std::uint32_t kActiveLabel = MakeColor(0, 0, 0);
constexpr std::uint32_t kActiveNumber = MakeColor(192, 48, 192);

// Starts from grey for a button with no active state, and each later test overrides the earlier
// ones. A mark outranks the hovered, pressed, busy and enabled colours, but walk-and-taxi buttons
// 1 and 2, when enabled or hovered, override even the mark.
ButtonColours KeypadColours(int n) {
    const KeypadButton& b = keypadButtons[n];
    ButtonColours c = {MakeColor(192, 192, 192), MakeColor(128, 128, 128), MakeColor(144, 144, 144)};
    auto active = [&c](std::uint32_t box) { c = {box, kActiveLabel, kActiveNumber}; };
    const bool walkTaxi = gD.actionPanel == WalkTaxiPanel;
    if (b.state == ButtonEnabled) active(MakeColor(182, 182, 255));
    // At station 828, button 0 gets the deeper blue, and button 3 loses that blue only on the
    // walk-and-taxi panel.
    if (b.state == ButtonEnabled && n == 3 && !(walkTaxi && gD.currentStation == 828)) {
        active(MakeColor(160, 160, 250));
    }
    if (b.state == ButtonEnabled && n == 0 && gD.currentStation == 828) active(MakeColor(160, 160, 250));
    if (b.state == ButtonPressed) active(MakeColor(255, 208, 182));
    if (b.state == ButtonHovered) active(MakeColor(208, 208, 255));
    if (b.state == ButtonBusy) c = {MakeColor(255, 255, 96), MakeColor(64, 64, 64), MakeColor(192, 192, 48)};
    if (gD.keypadMarks[n] >= 1) active(MakeColor(255, 182, 225));
    if (walkTaxi && (n == 1 || n == 2) && b.state == ButtonEnabled) active(MakeColor(182, 220, 255));
    if (walkTaxi && (n == 1 || n == 2) && b.state == ButtonHovered) active(MakeColor(208, 224, 255));
    return c;
}

int Font(int index) { return FontHandles[index]; }

// Draws text so that it ends at right.
void DrawRightAligned(int right, int y, const char* text, std::uint32_t colour, int font) {
    // A negative width is taken as 0, so the text then starts at right.
    const int width = KitGetTextWidth(text, static_cast<int>(std::strlen(text)), font);
    KitDrawText(right - (width > 0 ? width : 0), y, text, colour, font);
}

}  // namespace

void DrawActionKeypad() {
    // Draws buttons firstButton through lastButton, limited to 0 to 9, so buttons 10 and 11 of the
    // item dialogs never draw here; button 0 uses layout position 12.
    for (int n = firstButton; n <= lastButton; ++n) {
        if (n < 0 || n > 9) continue;
        const KeypadButton& b = keypadButtons[n];
        const int x = GetKeypadButtonX(n == 0 ? 12 : n);
        const int y = GetKeypadButtonY(n == 0 ? 12 : n);
        const ButtonColours c = KeypadColours(n);
        KitDrawBox(x, y, x + kKeypadButtonWidth, y + kKeypadButtonHeight, c.box, 1);
        KitDrawTextFormat(x + 8, y + 86, c.number, Font(JNRF28), "%d", n);
        // A note lifts the label lines: by 10, 12.5 and about 16.7 pixels for three lines (y + 8,
        // y + 37 and y + 65 after truncation), by 10 and 12.5 for two lines, and by 10 for one.
        const double d = b.note[0] != '\0' ? 20.0 : 0.0;
        // The line count follows the last filled line, and the font shrinks with it: JNRF44 for
        // one line, JNRF32 for two and JNRF24 for three.
        if (b.line3[0] != '\0') {
            KitDrawText(x + 28, static_cast<int>(y + 18 - d / 2), b.line1, c.label, Font(JNRF24));
            KitDrawText(x + 28, static_cast<int>(y + 50 - d / 1.6), b.line2, c.label, Font(JNRF24));
            KitDrawText(x + 28, static_cast<int>(y + 82 - d / 1.2), b.line3, c.label, Font(JNRF24));
            if (b.note[0] != '\0') DrawRightAligned(x + 266, y + 92, b.note, c.label, Font(JNRF20));
        } else if (b.line2[0] != '\0') {
            KitDrawText(x + 28, static_cast<int>(y + 24 - d / 2), b.line1, c.label, Font(JNRF32));
            KitDrawText(x + 28, static_cast<int>(y + 66 - d / 1.6), b.line2, c.label, Font(JNRF32));
            if (b.note[0] != '\0') DrawRightAligned(x + 266, y + 92, b.note, c.label, Font(JNRF20));
        } else {
            KitDrawText(x + 28, static_cast<int>(y + 34 - d / 2), b.line1, c.label, Font(JNRF44));
            if (b.note[0] != '\0') DrawRightAligned(x + 270, y + 88, b.note, c.label, Font(JNRF24));
        }
    }
}
