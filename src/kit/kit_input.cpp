/*
 * Keeps the keyboard, mouse and one text-input field as file-level state, fed by
 * KitInputHandleEvent from SDL events and read back by the Kit query functions. Key events go
 * through a scancode table to key codes held in keyDown. Mouse points are mapped into
 * drawing-surface pixels, and presses and releases are queued in a ring buffer that readers drain
 * oldest first. Text and composition events are converted to CP932 and reach the field only after
 * KitOpenTextInput has opened it and while it is still editing. Enter or Escape ends editing and
 * switches SDL text events off.
 */
#include "kit/kit_input.h"

#include <algorithm>
#include <cstring>

#include "kit/kit_charset.h"
#include "kit/kit_sdl.h"

namespace {

// Indexed by key code; 1 while down. Code 0 is never set, because unmapped scancodes give 0.
unsigned char keyDown[kKitKeyCount];
// (-1, -1) stands for "not over the drawing surface"; leaving the window or moving outside it sets
// this again.
int mouseX = -1;
int mouseY = -1;

// Ring buffer of kKitMouseLogSize entries: mouseLogStart is the oldest slot, and a new event goes
// to (start + count) % size.
KitMouseEvent mouseLog[kKitMouseLogSize];
int mouseLogStart = 0;
int mouseLogCount = 0;

// A value-initialised TextField is a closed field; open, reset and close all assign TextField{}.
struct TextField {
    int open;
    // A KitTextInputState value; Done and Cancelled stay until the field is closed or reopened.
    int state;
    int maxBytes;
    int allowCancel;
    // CP932 text of at most maxBytes (at most 255) bytes, so the terminator always fits.
    char text[256];
    // The input method's uncommitted text; while it is non-empty, Enter, Escape and Backspace are
    // left to the input method.
    char composition[256];
};
TextField field;
// Only one field exists, so every open returns this same handle, and a handle kept from a closed
// field is accepted again once another field opens.
constexpr int kFieldHandle = 1;

// SDL scancode -> keyboard code.
struct KeyPair {
    SDL_Scancode scancode;
    unsigned char code;
};
// Searched linearly; two SDL scancodes share code 112, and scancodes absent here give code 0.
const KeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_1, 2},           {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},           {SDL_SCANCODE_4, 5},           {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},           {SDL_SCANCODE_7, 8},           {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},          {SDL_SCANCODE_0, 11},          {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},     {SDL_SCANCODE_BACKSPACE, 14},  {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},          {SDL_SCANCODE_W, 17},          {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},          {SDL_SCANCODE_T, 20},          {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},          {SDL_SCANCODE_I, 23},          {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},          {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},     {SDL_SCANCODE_LCTRL, 29},      {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},          {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},          {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},          {SDL_SCANCODE_L, 38},          {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},  {SDL_SCANCODE_Z, 44},          {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_C, 46},          {SDL_SCANCODE_V, 47},          {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},          {SDL_SCANCODE_M, 50},          {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},     {SDL_SCANCODE_SLASH, 53},      {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},      {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},   {SDL_SCANCODE_F1, 59},         {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},         {SDL_SCANCODE_F4, 62},         {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},         {SDL_SCANCODE_F7, 65},         {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},         {SDL_SCANCODE_F10, 68},        {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70}, {SDL_SCANCODE_KP_7, 71},       {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},       {SDL_SCANCODE_KP_MINUS, 74},   {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},       {SDL_SCANCODE_KP_6, 77},       {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},       {SDL_SCANCODE_KP_2, 80},       {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82},       {SDL_SCANCODE_KP_PERIOD, 83},  {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},        {SDL_SCANCODE_F12, 88},        {SDL_SCANCODE_LANG3, 112},
    {SDL_SCANCODE_INTERNATIONAL2, 112}, {SDL_SCANCODE_INTERNATIONAL1, 115},
    {SDL_SCANCODE_INTERNATIONAL4, 121}, {SDL_SCANCODE_INTERNATIONAL5, 123},
    {SDL_SCANCODE_INTERNATIONAL3, 125}, {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},     {SDL_SCANCODE_HOME, 199},      {SDL_SCANCODE_UP, 200},
    {SDL_SCANCODE_PAGEUP, 201},    {SDL_SCANCODE_LEFT, 203},      {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},       {SDL_SCANCODE_DOWN, 208},      {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},    {SDL_SCANCODE_DELETE, 211},    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},      {SDL_SCANCODE_APPLICATION, 221},
};

// When the log is full, the oldest event is dropped first. Example: start 10, count 64 gives start
// 11 and count 63, and the new event lands in (11 + 63) % 64 = 10, the freed slot.
void PushMouseEvent(int button, int pressed, int x, int y) {
    if (mouseLogCount == kKitMouseLogSize) {
        mouseLogStart = (mouseLogStart + 1) % kKitMouseLogSize;
        --mouseLogCount;
    }
    KitMouseEvent& e = mouseLog[(mouseLogStart + mouseLogCount) % kKitMouseLogSize];
    e.button = button;
    e.pressed = pressed;
    e.x = x;
    e.y = y;
    ++mouseLogCount;
}

// Buttons other than these three give 0, and KitInputHandleEvent logs no event for them.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return kKitMouseLeft;
        case SDL_BUTTON_RIGHT: return kKitMouseRight;
        case SDL_BUTTON_MIDDLE: return kKitMouseMiddle;
        default: return 0;
    }
}

// Appends UTF-8 text to the field, whole characters only, within the byte limit.
void AppendText(const char* utf8) {
    char sjis[256];
    if (KitUtf8ToCp932(utf8, sjis, sizeof sjis) < 0) return;  // not representable
    std::size_t have = std::strlen(field.text);
    // Taking min(have, maxBytes) keeps the unsigned subtraction from wrapping. With maxBytes 10
    // and 9 bytes held, room is 1.
    std::size_t room = static_cast<std::size_t>(field.maxBytes) - std::min<std::size_t>(have, field.maxBytes);
    std::size_t add = KitSjisFitLength(sjis, std::strlen(sjis), room);
    // have + add stays within maxBytes, at most 255, so the terminator below stays inside
    // text[256].
    std::memcpy(field.text + have, sjis, add);
    field.text[have + add] = '\0';
}

// Scans forward from the start because a Shift-JIS trail byte cannot be told apart by looking
// backwards. Example: one single-byte character followed by a two-byte one gives i = 0, 1, 3, and
// last ends at 1, so both bytes of the final character go. A lead byte at the very end counts as
// one byte.
void BackspaceText() {
    std::size_t n = std::strlen(field.text);
    std::size_t last = 0;
    for (std::size_t i = 0; i < n;) {
        last = i;
        i += KitIsSjisLeadByte(static_cast<unsigned char>(field.text[i])) && i + 1 < n ? 2 : 1;
    }
    if (n > 0) field.text[last] = '\0';
}

// Runs only for key-down events while the field is open and editing; Escape does nothing unless
// cancelling was allowed.
void FieldKey(SDL_Scancode sc) {
    if (!field.open || field.state != kKitTextEditing) return;
    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
        if (field.composition[0] != '\0') return;  // the input method takes Enter
        field.state = kKitTextDone;
        // After this, further typing reaches nothing, because text events are off and the state is
        // no longer editing.
        KitEnableTextEvents(false);
    } else if (sc == SDL_SCANCODE_ESCAPE && field.allowCancel) {
        if (field.composition[0] != '\0') return;
        field.state = kKitTextCancelled;
        KitEnableTextEvents(false);
    } else if (sc == SDL_SCANCODE_BACKSPACE && field.composition[0] == '\0') {
        BackspaceText();
    }
}

}  // namespace

// Returns the first match in the table, or 0 when the scancode has no entry.
int KitKeyCodeOfScancode(int scancode) {
    for (const KeyPair& k : kKeyTable) {
        if (k.scancode == scancode) return k.code;
    }
    return 0;
}

void KitInputReset() {
    std::memset(keyDown, 0, sizeof keyDown);
    mouseX = -1;
    mouseY = -1;
    mouseLogStart = 0;
    mouseLogCount = 0;
    // Also closes any open field without touching SDL text events.
    field = TextField{};
}

void KitInputHandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int code = KitKeyCodeOfScancode(event.key.keysym.scancode);
            // A key-down sets 1 and a key-up sets 0; code is below 256, so it indexes inside
            // keyDown.
            if (code > 0) keyDown[code] = event.type == SDL_KEYDOWN ? 1 : 0;
            // SDL also sends key-down for auto-repeat, so holding Backspace keeps deleting.
            if (event.type == SDL_KEYDOWN) FieldKey(event.key.keysym.scancode);
            break;
        }
        case SDL_MOUSEMOTION: {
            int x, y;
            // A point outside the drawing surface reports (-1, -1) rather than a clamped position.
            if (KitMapWindowPoint(event.motion.x, event.motion.y, &x, &y)) {
                mouseX = x;
                mouseY = y;
            } else {
                mouseX = mouseY = -1;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ButtonOf(event.button.button);
            int x, y;
            // Clicks outside the drawing surface leave the position alone and are not logged.
            bool inside = KitMapWindowPoint(event.button.x, event.button.y, &x, &y);
            if (inside) {
                mouseX = x;
                mouseY = y;
            }
            if (button != 0 && inside) {
                PushMouseEvent(button, event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0, x, y);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseX = mouseY = -1;
            // Clears every key, since the key-up for a key released in another window never
            // arrives here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                std::memset(keyDown, 0, sizeof keyDown);
            }
            break;
        case SDL_TEXTINPUT:
            if (field.open && field.state == kKitTextEditing) {
                // Committed text ends any composition, which unblocks Enter, Escape and Backspace.
                field.composition[0] = '\0';
                AppendText(event.text.text);
            }
            break;
        case SDL_TEXTEDITING:
            if (field.open && field.state == kKitTextEditing) {
                // Text that cannot be converted shows as no composition.
                if (KitUtf8ToCp932(event.edit.text, field.composition, sizeof field.composition) < 0) {
                    field.composition[0] = '\0';
                }
            }
            break;
        default:
            break;
    }
}

int KitGetKeyState(unsigned char* keys) {
    if (keys == nullptr) return -1;
    // The caller's buffer must hold kKitKeyCount bytes.
    std::memcpy(keys, keyDown, sizeof keyDown);
    return 0;
}

int KitIsKeyDown(int code) {
    // Out-of-range codes read as "not down" instead of indexing past the array.
    if (code < 0 || code >= kKitKeyCount) return 0;
    return keyDown[code];
}

int KitGetMousePosition(int* x, int* y) {
    if (x != nullptr) *x = mouseX;
    if (y != nullptr) *y = mouseY;
    return 0;
}

int KitSetMousePosition(int x, int y) {
    // The stored position is set directly, whatever the warp does.
    mouseX = x;
    mouseY = y;
    KitWarpCursor(x, y);
    return 0;
}

// Takes the oldest event out; an empty log or a null out gives -1 and leaves the log unchanged.
int KitReadMouseEvent(KitMouseEvent* out) {
    if (out == nullptr || mouseLogCount == 0) return -1;
    *out = mouseLog[mouseLogStart];
    mouseLogStart = (mouseLogStart + 1) % kKitMouseLogSize;
    --mouseLogCount;
    return 0;
}

void KitClearMouseEvents() {
    mouseLogStart = 0;
    mouseLogCount = 0;
}

int KitOpenTextInput(int maxBytes, int allowCancel) {
    // maxBytes is clamped to 255 so text plus its terminator fits the 256-byte buffer. Opening
    // again discards the previous field's text.
    if (maxBytes < 1) return -1;
    field = TextField{};
    field.open = 1;
    field.state = kKitTextEditing;
    field.maxBytes = std::min(maxBytes, 255);
    field.allowCancel = allowCancel != 0 ? 1 : 0;
    KitEnableTextEvents(true);
    return kFieldHandle;
}

int KitGetTextInputState(int handle) {
    if (handle != kFieldHandle || !field.open) return -1;
    return field.state;
}

int KitGetTextInputText(int handle, char* out, std::size_t size) {
    // Copies at most size - 1 bytes, cut at a character boundary, and always terminates; size 0 is
    // refused.
    if (handle != kFieldHandle || !field.open || out == nullptr || size == 0) return -1;
    std::size_t n = KitSjisFitLength(field.text, std::strlen(field.text), size - 1);
    std::memcpy(out, field.text, n);
    out[n] = '\0';
    return 0;
}

int KitGetTextInputComposition(int handle, char* out, std::size_t size) {
    if (handle != kFieldHandle || !field.open || out == nullptr || size == 0) return -1;
    std::size_t n = KitSjisFitLength(field.composition, std::strlen(field.composition), size - 1);
    std::memcpy(out, field.composition, n);
    out[n] = '\0';
    return 0;
}

int KitCloseTextInput(int handle) {
    if (handle != kFieldHandle || !field.open) return -1;
    // Done and Cancelled already switched text events off in FieldKey, so only a field still
    // editing needs it here.
    if (field.state == kKitTextEditing) KitEnableTextEvents(false);
    field = TextField{};
    return 0;
}
