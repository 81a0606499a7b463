// Small helpers of the action panels for writing keypad button labels and notes;
// formatted texts go through a bounded buffer and are cut at a character boundary
// to fit their 32-byte fields. Main thread only.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "screen/screen_state.h"

// Sets the label lines of button n (a null line is left unchanged).
inline void SetButtonLabels(int n, const char* line1, const char* line2 = nullptr,
                            const char* line3 = nullptr) {
    if (n < 0 || n >= kButtonSlots) return;
    KeypadButton& b = keypadButtons[n];
    if (line1 != nullptr) SetButtonText(b.line1, line1);
    if (line2 != nullptr) SetButtonText(b.line2, line2);
    if (line3 != nullptr) SetButtonText(b.line3, line3);
}

// Formats into a button text field (a label line or the note).
__attribute__((format(printf, 2, 3))) inline void FormatButtonText(char* field, const char* format, ...) {
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SetButtonText(field, text);
}
