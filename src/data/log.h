// The program log ("<product>X.log") and the operation log ("<product>O.log").
// Every line is written with its own open-append-close, so the files stay whole
// even when the program stops abruptly. Texts are NUL-terminated Shift-JIS; a
// formatted line holds at most 509 characters (a longer text is cut before the
// first character that does not fit whole).
#pragma once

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
