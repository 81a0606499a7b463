// The kit's own log. The kit knows nothing of the program's log files: the program
// installs a sink that receives every kit line (Shift-JIS, no line end). Without a
// sink the lines go to standard error. The kit's log can be switched off.
#pragma once

using KitLogSink = void (*)(const char* text);

// Installs the sink (nullptr: standard error).
void KitSetLogSink(KitLogSink sink);
// Switches the kit's log on (1) or off (0).
void KitSetLogEnabled(int enabled);
int KitLogEnabled();
// Writes one line, formatted like printf into a bounded buffer of 512 bytes.
void KitLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
