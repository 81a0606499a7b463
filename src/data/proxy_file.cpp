#include "data/proxy_file.h"

#include <cstdio>
#include <cstring>

#include "data/host_path.h"
#include "data/identity.h"
#include "data/log.h"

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
    char name[64];
    char path[256];
    char line[256];
    std::snprintf(name, sizeof name, "%sP.ini", productCodeCopy);
    std::FILE* f = HostPath(name, path, sizeof path) == 0 ? std::fopen(path, "r") : nullptr;
    if (f == nullptr) {
        std::snprintf(line, sizeof line, "環境ファイル：%sがオープンできません。", name);
        LogDetail(line);
        return -1;
    }
    while (std::fgets(line, 128, f) != nullptr) {
        if (line[0] == '#') continue;
        std::size_t n = 0;
        while (n + 1 < sizeof line && line[n] != '\0') {
            unsigned char c = static_cast<unsigned char>(line[n]);
            if (c < 33 || c > 126) break;
            ++n;
        }
        line[n] = '\0';
        if (n < 7) continue;
        if (std::strncmp(line, "PROXY=", 6) == 0) {
            TakeText(proxyHost, sizeof proxyHost, line + 6, 96);
            std::snprintf(line, sizeof line, "PROXY: アドレス %s を設定しました。", proxyHost);
        } else if (std::strncmp(line, "PPORT=", 6) == 0) {
            TakeText(proxyPort, sizeof proxyPort, line + 6, 24);
            std::snprintf(line, sizeof line, "PROXY: ポート %s を設定しました。", proxyPort);
        }
        LogMessage(line);
    }
    std::fclose(f);
    std::snprintf(line, sizeof line, "環境ファイル：%sの入力が正常終了しました。", name);
    LogDetail(line);
    return 0;
}
