#include "kit/kit_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<KitLogSink> logSink{nullptr};
std::atomic<int> logEnabled{1};
}  // namespace

void KitSetLogSink(KitLogSink sink) { logSink.store(sink); }

void KitSetLogEnabled(int enabled) { logEnabled.store(enabled != 0 ? 1 : 0); }

int KitLogEnabled() { return logEnabled.load(); }

void KitLog(const char* format, ...) {
    if (logEnabled.load() == 0) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    KitLogSink sink = logSink.load();
    if (sink != nullptr) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
