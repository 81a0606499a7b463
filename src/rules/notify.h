// Pop-up notifications, the three-line ticker and the four-entry journal kept in gD.
#pragma once

void PushNotification(const char* text, int kind, int value);
void PushTicker(const char* text, int colour);
void ClearTicker();
void AddJournalEntry(const char* text, int colour);
void AdvancePhaseOnChange(int key);

// Copies `src` into dst[capacity] NUL-terminated, cut to at most capacity - 1 bytes
// without splitting a two-byte Shift-JIS character. Returns the bytes copied.
int CopyShiftJisText(char* dst, int capacity, const char* src);
