#include "data/proxy_file.h"

#include <cstdio>
#include <cstring>

#include "data/log.h"
#include "data/settings_lines.h"

char proxyHost[128] = "";
char proxyPort[32] = "";

namespace {

constexpr std::size_t kHostLimit = 96;  // characters of a host name the proxy text holds

// Copies at most limit characters of source into a text of the given size.
void TakeText(char* out, std::size_t size, const char* source, std::size_t limit) {
    std::size_t n = strnlen(source, limit);
    if (n > size - 1) n = size - 1;
    std::memcpy(out, source, n);
    out[n] = '\0';
}

// One line of the proxy file: a host or a port is set, or refused with the reason,
// since a host cut short names another host and a port outside 1 to 65535 is never
// connected to; the line as logged replaces the line's text.
void HandleProxyLine(char* line, std::size_t size) {
    char value[256];
    if (std::strncmp(line, "PROXY=", 6) == 0) {
        TakeText(value, sizeof value, line + 6, sizeof value - 1);
        if (std::strlen(value) > kHostLimit) {
            std::snprintf(line, size, "PROXY: アドレス %s は %zu 文字を超えるので、設定しません。", value, kHostLimit);
        } else {
            TakeText(proxyHost, sizeof proxyHost, value, kHostLimit);
            std::snprintf(line, size, "PROXY: アドレス %s を設定しました。", proxyHost);
        }
    } else if (std::strncmp(line, "PPORT=", 6) == 0) {
        TakeText(value, sizeof value, line + 6, sizeof value - 1);
        if (!IsPortNumberText(value, sizeof value)) {
            std::snprintf(line, size, "PROXY: ポート %s は 1 から 65535 までの数ではないので、設定しません。", value);
        } else {
            TakeText(proxyPort, sizeof proxyPort, value, sizeof proxyPort - 1);
            std::snprintf(line, size, "PROXY: ポート %s を設定しました。", proxyPort);
        }
    }
    LogMessage(line);
}

}  // namespace

bool IsPortNumberText(const char* text, std::size_t size) {
    if (strnlen(text, size) >= size) return false;
    const std::size_t n = std::strlen(text);
    if (n < 1 || n > 5) return false;
    long value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= 1 && value <= 65535;
}

int LoadProxyFile() {
    const int read = ReadSettingsLines("P.ini", 33, 7, HandleProxyLine);
    // A proxy host without a port the sender can use: say so now, as nothing will be sent.
    if (read == 0 && proxyHost[0] != '\0' && !IsPortNumberText(proxyPort, sizeof proxyPort)) {
        LogMessage("PROXY: ポートが設定されていないので、成績はプロキシを通して送信できません。");
    }
    return read;
}
