// Keyboard, mouse and the text-input field, as sampled by the message pump.
//
// Key codes are the program's keyboard numbering (PC scan codes: Escape 1, digits 1..9
// 2..10, digit 0 11, Q 16, A 30, Z 44, F1..F10 59..68, keypad 7 71 ... keypad 0 82,
// F11 87, F12 88, keypad Enter 156, cursor up 200, left 203, right 205, down 208...).
#pragma once

#include <cstddef>

constexpr int kKitKeyCount = 256;

// Fills keys[0..255] with 1 for the keys that are down. 0 or -1.
int KitGetKeyState(unsigned char* keys);
int KitIsKeyDown(int code);
// The key code of an SDL scancode (0 when the key has none).
int KitKeyCodeOfScancode(int scancode);

// Mouse position in drawing-surface pixels; (-1, -1) when not over the window.
int KitGetMousePosition(int* x, int* y);
int KitSetMousePosition(int x, int y);

// The mouse event log, oldest first: every press and release in order, bounded (the
// oldest events give way when it is full). Each read takes one event out.
enum KitMouseButton { kKitMouseLeft = 1, kKitMouseRight = 2, kKitMouseMiddle = 3 };
struct KitMouseEvent {
    int button;   // KitMouseButton
    int pressed;  // 1 press, 0 release
    int x;
    int y;
};
constexpr int kKitMouseLogSize = 64;
// 0 and the oldest event, or -1 when the log is empty.
int KitReadMouseEvent(KitMouseEvent* out);
void KitClearMouseEvents();

// The text-input field (one at a time): the typed text is CP932, at most maxBytes bytes
// (at most 255), never ending in half a character. Enter finishes, Escape cancels when
// allowed, Backspace takes back one character.
enum KitTextInputState { kKitTextEditing = 1, kKitTextDone = 0, kKitTextCancelled = -2 };
// A field handle, or -1.
int KitOpenTextInput(int maxBytes, int allowCancel);
// KitTextInputState, or -1 for an invalid handle.
int KitGetTextInputState(int field);
int KitGetTextInputText(int field, char* out, std::size_t size);
// The text being composed by an input method (CP932), empty when none.
int KitGetTextInputComposition(int field, char* out, std::size_t size);
int KitCloseTextInput(int field);
