// The frame every dialog shares: the veil over the screen, the dialog background
// (large) or its four corner pieces (small), the dialog origin, and the input and
// drawing of the dialog buttons on the wide grid.
#include <cstdint>
#include <cstring>

#include "assets/asset_load.h"
#include "assets/hit_table.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "data/journey_words.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_surface.h"
#include "kit/kit_text.h"
#include "screen/journey_screen.h"
#include "screen/picture_buttons.h"
#include "screen/screen_sections.h"
#include "screen/screen_state.h"

namespace {

// Label and number colours of a button that is enabled, pressed, hovered or marked; the others
// stay grey.
constexpr std::uint32_t kActiveLabel = MakeColor(0, 0, 0);
constexpr std::uint32_t kActiveNumber = MakeColor(192, 48, 192);

// These three dialogs get the corner-piece frame at origin 936,240; every other dialog gets the
// full background at 290,130.
bool IsSmallDialog(int dialog) {
    return dialog == ConfirmDialog || dialog == StampPhotoResultDialog || dialog == TicketPurchaseConfirmDialog;
}

// The translucent square behind the F12 slot, spread over the whole screen: its
// centre pixel gives the colour and the opacity of the veil. In the null drawing mode
// the veil is not drawn, and its sheet is not decoded for the colour.
void DrawVeil() {
    if (KitNullDrawMode()) return;
    const int square = ItemIcons[255];
    std::uint32_t argb = 0;
    int w = 0;
    int h = 0;
    // A missing square or a failed size or pixel read leaves the screen unveiled; a 16x16 square
    // is sampled at (8,8).
    if (square < 1 || KitGetPictureSize(square, &w, &h) != 0 || w < 1 || h < 1) return;
    if (KitGetPicturePixel(square, w / 2, h / 2, &argb) != 0) return;
    const int alpha = static_cast<int>(argb >> 24);
    if (alpha == 0) return;
    // The alpha byte becomes the blend opacity and only the RGB bits colour the box. Normal
    // blending is restored afterwards so later drawing is not blended.
    KitSetBlendMode(kKitBlendAlpha, alpha);
    KitDrawBox(0, 0, 1920, 1024, argb & 0x00FFFFFFu, 1);
    KitSetBlendMode(kKitBlendNormal, 0);
}

// Counts bytes, so the length thresholds below compare bytes, not visible characters.
int TextBytes(const char* text) { return static_cast<int>(std::strlen(text)); }

void DrawRightAligned(int right, int y, const char* text, std::uint32_t colour, int font) {
    const int width = KitGetTextWidth(text, TextBytes(text), font);
    // A negative width is treated as 0, so the text then starts at the right edge.
    KitDrawText(right - (width > 0 ? width : 0), y, text, colour, font);
}

struct ButtonColours {
    std::uint32_t box;
    std::uint32_t label;
    std::uint32_t number;
};

ButtonColours DialogColours(int n) {
    const KeypadButton& b = keypadButtons[n];
    // Each test overrides the ones before it: a mark beats hover and press, and facility buttons
    // 7..9 override even a mark. Button 8 marked and hovered in the facilities dialog ends with
    // kFacilityBoxHovered.
    ButtonColours c = {kButtonBoxOff, MakeColor(128, 128, 128), MakeColor(144, 144, 144)};
    auto active = [&c](std::uint32_t box) { c = {box, kActiveLabel, kActiveNumber}; };
    const bool facilities = gD.openDialog == StationFacilitiesDialog;
    if (b.state == ButtonEnabled && n != 11) active(kButtonBoxOn);
    if (b.state == ButtonEnabled && n == 11) active(kBackButtonBoxOn);
    if (b.state == ButtonPressed) active(kButtonBoxPressed);
    if (b.state == ButtonHovered) active(kButtonBoxHovered);
    if (gD.keypadMarks[n] >= 1) active(kButtonBoxMarked);
    if (facilities && n >= 7 && n <= 9 && b.state == ButtonEnabled) active(kFacilityBoxOn);
    if (facilities && n >= 7 && n <= 9 && b.state == ButtonHovered) active(kFacilityBoxHovered);
    return c;
}

int Font(int index) { return FontHandles[index]; }

void DrawTextButtonLabels(const KeypadButton& b, int bx, int by, std::uint32_t colour) {
    // A first line of 16 bytes or more switches two- and three-line labels to the smaller font; a
    // single line always uses JNRF44.
    const int font = TextBytes(b.line1) >= 16 ? Font(JNRF24) : Font(JNRF32);
    if (b.line3[0] != '\0') {
        KitDrawText(bx + 18, by + 18, b.line1, colour, font);
        KitDrawText(bx + 18, by + 58, b.line2, colour, font);
        KitDrawText(bx + 18, by + 98, b.line3, colour, font);
    } else if (b.line2[0] != '\0') {
        KitDrawText(bx + 18, by + 24, b.line1, colour, font);
        KitDrawText(bx + 18, by + 66, b.line2, colour, font);
    } else {
        KitDrawText(bx + 36, by + 34, b.line1, colour, Font(JNRF44));
    }
    if (b.note[0] != '\0') {
        // Notes of 17 bytes or more use the small font, right-aligned 4 pixels further right and 8
        // lower.
        if (TextBytes(b.note) >= 17) {
            DrawRightAligned(bx + 254, by + 152, b.note, colour, Font(JNRF16));
        } else {
            DrawRightAligned(bx + 250, by + 144, b.note, colour, Font(JNRF28));
        }
    }
}

void DrawPictureIn(int bx, int by, ButtonArea a, int picture, int transparent) {
    KitDrawPictureStretched(bx + a.x, by + a.y, bx + a.x + a.width, by + a.y + a.height, picture, transparent);
}

// The picture of a facilities-dialog button (admission ticket, the fixed picture,
// the stamp); other dialogs show item icons.
void DrawButtonPicture(int n, const KeypadButton& b, int bx, int by) {
    if (gD.openDialog != StationFacilitiesDialog) {
        DrawPictureIn(bx, by, kIconArea, ItemIconPicture(b.picture), 1);
        if (b.marker == 1) KitDrawCircle(bx + 246, by + 14, 7, MakeColor(255, 96, 48), 1);
        return;
    }
    // Ticket pictures sit on a box one pixel wider and taller than the area. The souvenir picture
    // appears only when the button carries kSouvenirTicketPicture.
    const ButtonArea t = kTicketArea;
    if (n == kAdmissionTicketButton) {
        KitDrawBox(bx + t.x, by + t.y, bx + t.x + t.width + 1, by + t.y + t.height + 1, kTicketBoxColour, 1);
        DrawPictureIn(bx, by, t, AdmissionTicketPicture(b.picture), 1);
    } else if (n == kSouvenirTicketButton && b.picture == kSouvenirTicketPicture) {
        KitDrawBox(bx + t.x, by + t.y, bx + t.x + t.width + 1, by + t.y + t.height + 1, kTicketBoxColour, 1);
        DrawPictureIn(bx, by, t, PictureTable[49], 1);
    } else if (n == kStampButton) {
        const int place = onBoardStampStation >= 0 ? onBoardStampStation : gD.currentStation;
        DrawPictureIn(bx, by, kStampArea, StampPicture(place), 0);
    }
}

void DrawPictureButtonLabels(const KeypadButton& b, int bx, int by, std::uint32_t colour) {
    const int font = Font(PictureLabelFont(TextBytes(b.line1)));
    const char* const lines[3] = {b.line1, b.line2, b.line3};
    for (int k = 0; k < 3; ++k) {
        if (lines[k][0] != '\0') DrawOutlinedText(bx + kPictureLabelX, by + kPictureLabelY[k], lines[k], colour, font);
    }
    if (b.note[0] != '\0') {
        const int bytes = TextBytes(b.note);
        DrawOutlinedText(bx + kPictureNoteX, by + PictureNoteY(bytes), b.note, colour, Font(PictureNoteFont(bytes)));
    }
}

bool DialogButtonEnabledFor(int command) {
    // Command 48+n stands for button n: 53 is button 5, and it is accepted only when 5 lies within
    // firstButton..lastButton and the button is enabled.
    const int n = command - 48;
    return command >= 48 + firstButton && command <= 48 + lastButton && n >= 0 && n < kButtonSlots &&
           keypadButtons[n].state == ButtonEnabled;
}

void RunDialogInput() {
    const int r = PollInputCommand(0, 0, &frameHitTable);
    if (r >= 1000 && r < 2000) {
        const int c = r - 1000;
        if (DialogButtonEnabledFor(c)) {
            keypadButtons[c - 48].state = ButtonHovered;
        } else {
            // When 48 or 46 is not an enabled button, they highlight buttons 10 and 11 without
            // checking those buttons' state.
            if (c == 48) keypadButtons[10].state = ButtonHovered;
            if (c == 46) keypadButtons[11].state = ButtonHovered;
        }
    } else if (r >= 0 && r < 1000) {
        // The command is stored whether or not a button accepts it; PressCountdown 3 marks a
        // visible press.
        PendingCommand = r;
        if (DialogButtonEnabledFor(r)) {
            keypadButtons[r - 48].state = ButtonPressed;
            PressCountdown = 3;
        } else {
            if (r == 48) {
                keypadButtons[10].state = ButtonPressed;
                PressCountdown = 3;
            }
            if (r == 46) {
                keypadButtons[11].state = ButtonPressed;
                PressCountdown = 3;
            }
        }
    }
}

void DrawDialogButtons() {
    for (int n = firstButton; n <= lastButton; ++n) {
        // Only buttons 1..11 in the range are drawn. Buttons 10 and 11 form the bottom row,
        // labelled "0" and "."; button 10 uses the confirm width.
        if (n < 1 || n > 11) continue;
        const KeypadButton& b = keypadButtons[n];
        const int bx = dialogOriginX + GetWideButtonX(n);
        const int by = dialogOriginY + GetWideButtonY(n);
        const ButtonColours c = DialogColours(n);
        if (n == 10 || n == 11) {
            const int width = n == 10 ? kConfirmButtonWidth : kWideButtonWidth;
            KitDrawBox(bx, by, bx + width, by + kDialogBottomButtonHeight, c.box, 1);
            KitDrawText(bx + 8, by + 101, n == 10 ? "0" : ".", c.number, Font(JNRF28));
        } else {
            KitDrawBox(bx, by, bx + kWideButtonWidth, by + kWideButtonHeight, c.box, 1);
            KitDrawTextFormat(bx + 8, by + 146, c.number, Font(JNRF28), "%d", n);
        }
        // A picture number below 1 means a text-only button.
        if (b.picture < 1) {
            DrawTextButtonLabels(b, bx, by, c.label);
        } else {
            DrawButtonPicture(n, b, bx, by);
            DrawPictureButtonLabels(b, bx, by, c.label);
        }
    }
}

}  // namespace

// The origin is set before anything else because every dialog's content reads dialogOriginX/Y. The
// veil goes down before the background so it lies beneath the dialog.
void DrawDialogFrame() {
    const int dialog = gD.openDialog;
    if (!IsSmallDialog(dialog)) {
        dialogOriginX = 290;
        dialogOriginY = 130;
        DrawVeil();
        // The background sits 4 pixels up and left of the origin.
        KitDrawPicture(286, 126, PictureTable[7], 1);
        return;
    }
    dialogOriginX = 936;
    dialogOriginY = 240;
    DrawVeil();
    const int x = dialogOriginX;
    const int y = dialogOriginY;
    // Four corner pieces, with the right pieces at x+480 and the lower pieces at y+270.
    KitDrawPicture(x - 4, y - 4, PictureTable[9], 1);
    KitDrawPicture(x + 480, y - 4, PictureTable[10], 1);
    KitDrawPicture(x - 4, y + 270, PictureTable[11], 1);
    KitDrawPicture(x + 480, y + 270, PictureTable[12], 1);
}

void RunDialogInputAndButtons() {
    // Input is polled only while PressCountdown is 0, so no new press is taken while a press is
    // still being shown; the buttons are drawn on every call.
    if (PressCountdown == 0) RunDialogInput();
    DrawDialogButtons();
}
