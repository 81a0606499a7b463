// The frame-local state shared by the sections of the journey screen, and the
// declaration rules of the keypad and dialog buttons.
#include "screen/screen_state.h"

#include <cstdio>
#include <cstring>

#include "assets/layout.h"
#include "screen/journey_screen.h"

// Shared by button number: DeclareKeypadButton uses entries 0..9 and DeclareDialogButton entries
// 1..11, so a keypad button and a dialog button with the same number share one state and its
// texts.
KeypadButton keypadButtons[kButtonSlots];
// firstButton and lastButton start as 1..9; the dialogs widen the range to 1..11 before they
// declare their buttons.
int firstButton = 1;
int lastButton = 9;
int dialogOriginX = 0;
int dialogOriginY = 0;
ItemSlot itemSlots[kItemSlotCount];
int panelPlace = -1;
std::int16_t hoveredStation = -1;
int mapOffsetX = 0;
int mapOffsetY = 0;
RemainingBadgeEntry RemainingBadge[kRemainingBadgeCount];
int EndCondition = 0;
// AppendTarget fills this table at index hitCount and then advances hitCount.
HitTable frameHitTable;
std::int16_t hitCount = 0;
std::int32_t townClosingMinute = 0;
std::int16_t ScenePicture = 0;

namespace {

// Kit key codes of the digit keys: 1..9 are 2..10, 0 is 11.
int DigitKey(int n) { return n == 0 ? 11 : n + 1; }

}  // namespace

// Drops the target silently once the table is full, so one fewer than kHitTableCapacity targets
// fit; with a capacity of 64, entries 0..62 are filled and entry 63 stays free. Every value is
// narrowed to 16 bits.
void AppendTarget(int key, int command, int x, int y, int width, int height) {
    // The last entry stays free for the end mark.
    if (hitCount < 0 || hitCount >= kHitTableCapacity - 1) return;
    const int i = hitCount;
    frameHitTable.key[i] = static_cast<std::int16_t>(key);
    frameHitTable.command[i] = static_cast<std::int16_t>(command);
    frameHitTable.x[i] = static_cast<std::int16_t>(x);
    frameHitTable.y[i] = static_cast<std::int16_t>(y);
    frameHitTable.width[i] = static_cast<std::int16_t>(width);
    frameHitTable.height[i] = static_cast<std::int16_t>(height);
    hitCount = static_cast<std::int16_t>(hitCount + 1);
}

// The command is the character code of the digit (48 + n). A pending press of that command shows
// the button pressed, whatever state is wanted. Only the enabled state adds targets: one for the
// digit key and one for the numpad key. Any other state is stored without targets. For n = 0 the
// command is 48, the key is 11 and the position is that of slot 12.
int DeclareKeypadButton(int n, int wantedState) {
    if (n < 0 || n > 9) return ButtonNone;
    KeypadButton& b = keypadButtons[n];
    const int command = 48 + n;
    if (PendingCommand == command) {
        b.state = ButtonPressed;
    } else if (wantedState == ButtonEnabled) {
        b.state = ButtonEnabled;
        // Button 0 sits where button 12 would be.
        const int x = GetKeypadButtonX(n == 0 ? 12 : n);
        const int y = GetKeypadButtonY(n == 0 ? 12 : n);
        AppendTarget(DigitKey(n), command, x, y, kKeypadButtonWidth, kKeypadButtonHeight);
        AppendTarget(MapButtonToNumpadKey(n), command, x, y, kKeypadButtonWidth, kKeypadButtonHeight);
    } else {
        b.state = static_cast<std::int16_t>(wantedState);
    }
    return b.state;
}

int DeclareDialogButton(int n, int wantedState) {
    if (n < 1 || n > 11) return ButtonNone;
    KeypadButton& b = keypadButtons[n];
    // Buttons 1..9 get 49..57, button 10 gets 48 and button 11 gets 46. The pending test covers
    // only n up to 10, so button 11 never shows pressed.
    const int command = n <= 9 ? 48 + n : (n == 10 ? 48 : 46);
    const bool pending = n <= 10 && PendingCommand == command;
    if (pending) {
        b.state = ButtonPressed;
        return b.state;
    }
    if (wantedState != ButtonEnabled) {
        b.state = static_cast<std::int16_t>(wantedState);
        return b.state;
    }
    b.state = ButtonEnabled;
    const int x = dialogOriginX + GetWideButtonX(n);
    const int y = dialogOriginY + GetWideButtonY(n);
    int keyA = DigitKey(n);
    int width = kWideButtonWidth;
    int height = kWideButtonHeight;
    // Button 10 answers to key 11, the 0 key, and takes the confirm button's size.
    if (n == 10) {
        keyA = 11;
        width = kConfirmButtonWidth;
        height = kDialogBottomButtonHeight;
    } else if (n == 11) {
        keyA = 52;  // period
    }
    AppendTarget(keyA, command, x, y, width, height);
    AppendTarget(MapButtonToNumpadKey(n), command, x, y, width, height);
    return b.state;
}

// Always leaves a terminated string, empty when text is null, of at most kButtonTextSize - 1
// bytes; field must hold kButtonTextSize bytes. When only one byte of room is left and the next
// character takes two bytes, that character is left out whole.
void SetButtonText(char* field, const char* text) {
    if (field == nullptr) return;
    field[0] = '\0';
    if (text == nullptr) return;
    // Cut at a character boundary: a Shift-JIS lead byte takes its trail byte along.
    int out = 0;
    for (int i = 0; text[i] != '\0';) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Shift-JIS lead bytes; every other byte, half-width katakana included, counts as a
        // one-byte character.
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        if (lead && text[i + 1] == '\0') break;  // a lead byte without its trail byte
        const int len = lead ? 2 : 1;
        if (out + len > kButtonTextSize - 1) break;
        std::memcpy(field + out, text + i, static_cast<std::size_t>(len));
        out += len;
        i += len;
    }
    field[out] = '\0';
}
