#include "data/proxy_file.h"

#include <cstdio>
#include <cstring>

#include "data/log.h"
#include "data/settings_lines.h"

char proxyHost[128] = "";
char proxyPort[32] = "";

namespace {

// Copies at most limit characters of source into a text of the given size.
void TakeText(char* out, std::size_t size, const char* source, std::size_t limit) {
    std::size_t n = strnlen(source, limit);
    if (n > size - 1) n = size - 1;
    std::memcpy(out, source, n);
    out[n] = '\0';
}

}  // namespace

int LoadProxyFile() {
    return ReadSettingsLines("P.ini", 33, 7, [](char* line, std::size_t size) {
        if (std::strncmp(line, "PROXY=", 6) == 0) {
            TakeText(proxyHost, sizeof proxyHost, line + 6, 96);
            std::snprintf(line, size, "PROXY: アドレス %s を設定しました。", proxyHost);
        } else if (std::strncmp(line, "PPORT=", 6) == 0) {
            TakeText(proxyPort, sizeof proxyPort, line + 6, 24);
            std::snprintf(line, size, "PROXY: ポート %s を設定しました。", proxyPort);
        }
        LogMessage(line);
    });
}
