// Provisional program log: every line goes to the program log with its real time.
// The full routing by log level and the operation log come with the game records.
#include "data/log.h"

#include <cstdio>

#include "kit/kit_clock.h"

void ResetLogFiles() {
    if (std::FILE* f = std::fopen("Tk951MunX.log", "w")) std::fclose(f);
    if (std::FILE* f = std::fopen("Tk951MunO.log", "w")) std::fclose(f);
}

void AppendDebugLog(const char* text) {
    std::FILE* f = std::fopen("Tk951MunX.log", "a");
    if (f == nullptr) return;
    KitDateTime now;
    KitGetDateTime(&now);
    std::fprintf(f, "%02d/%02d/%02d %02d:%02d:%02d %s\n", now.year % 100, now.month, now.day,
                 now.hour, now.minute, now.second, text);
    std::fclose(f);
}

void AppendOperationLog(const char* text) {
    std::FILE* f = std::fopen("Tk951MunO.log", "a");
    if (f == nullptr) return;
    std::fprintf(f, "%s\n", text);
    std::fclose(f);
}

int LogMessage(const char* text) { AppendDebugLog(text); return 0; }
int LogDetail(const char* text) { AppendDebugLog(text); return 0; }
int LogGameEvent(const char* text) { AppendDebugLog(text); return 0; }
void LogGameEventAlways(const char* text) { AppendDebugLog(text); }
