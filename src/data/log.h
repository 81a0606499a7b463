// The program log ("<product>X.log") and the operation log ("<product>O.log").
// Every line is written with its own open-append-close, so the files stay whole
// even when the program stops abruptly. Texts are NUL-terminated Shift-JIS.
#pragma once

void ResetLogFiles();
int LogMessage(const char* text);
int LogDetail(const char* text);
int LogGameEvent(const char* text);
void LogGameEventAlways(const char* text);
void AppendDebugLog(const char* text);
void AppendOperationLog(const char* text);
