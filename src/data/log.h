// The program log ("<product>X.log") and the operation log ("<product>O.log").
// Every line is written with its own open-append-close, so the files stay whole
// even when the program stops abruptly. Texts are NUL-terminated Shift-JIS; a
// formatted line holds at most 509 characters (a longer text is cut before the
// first character that does not fit whole).
#pragma once

// The most bytes the program reads of a log that does not come from the running
// program itself (a save's log copies, a replay input); a larger file counts as
// damaged. The program's own logs are never bounded: a save copies them whole. A
// journey's logs stay far below the bound: a line holds at most 528 bytes with its time
// stamp, and a journey lasts at most 100530 game minutes (23 July 04:30 to the end of
// September), so 256 MiB leaves room for five lines of the greatest length in every
// game minute of the longest journey; the recorded demo journey writes about 31 bytes a
// game minute at log level 3.
inline constexpr long long kLogFileMaxBytes = 256LL << 20;

// Creates or empties both log files.
void ResetLogFiles();
// Writes the text to the program log at every log level. Returns 0.
int LogMessage(const char* text);
// Writes the text to the program log at log levels 2 and 3 only. Returns 0.
int LogDetail(const char* text);
// Prefixes the text with the game clock; writes it to the program log at log
// levels 2 and 3, and to the operation log at every level when the text begins
// with "<<", ">>" or "==". Returns 0.
int LogGameEvent(const char* text);
// Prefixes the text with the game clock and writes it to the program log at every
// log level; never to the operation log.
void LogGameEventAlways(const char* text);
// One program-log line: "YY/MM/DD hh:mm:ss text", with the real date and time.
void AppendDebugLog(const char* text);
// One operation-log line: the text as given.
void AppendOperationLog(const char* text);
