/*
 * Sends each formatted kit line to one place: nowhere while logging is off; otherwise to the
 * calling thread's capture string with a newline added, or else to the installed sink, or else to
 * standard error. The enable switch and the sink are shared atomics, while capture is set per
 * thread.
 */
#include "kit/kit_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "kit/kit_internal.h"

namespace {
std::atomic<KitLogSink> logSink{nullptr};
std::atomic<int> logEnabled{1};
// A worker thread's lines, kept for the main thread to write (KitCaptureLog).
thread_local std::string* capture = nullptr;
}  // namespace

void KitCaptureLog(std::string* lines) { capture = lines; }

void KitSetLogSink(KitLogSink sink) { logSink.store(sink); }

void KitSetLogEnabled(int enabled) { logEnabled.store(enabled != 0 ? 1 : 0); }

int KitLogEnabled() { return logEnabled.load(); }

void KitLog(const char* format, ...) {
    if (logEnabled.load() == 0) return;
    char line[512];
    va_list args;
    va_start(args, format);
    // Lines longer than 511 bytes are cut short by vsnprintf, and the result is always terminated.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (capture != nullptr) {
        capture->append(line);
        capture->push_back('\n');
        return;
    }
    KitLogSink sink = logSink.load();
    if (sink != nullptr) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line);
    }
}
