#include "data/settings_lines.h"

#include <cstdio>

#include "data/host_path.h"
#include "data/identity.h"
#include "data/log.h"
#include "kit/kit_file.h"

int ReadSettingsLines(const char* suffix, unsigned char lowest, std::size_t minLength,
                      void (*handle)(char* line, std::size_t size)) {
    char name[64];
    char path[256];
    char line[256];
    std::snprintf(name, sizeof name, "%s%s", productCodeCopy, suffix);
    // Only a regular file is read: a FIFO or device there counts as no file.
    std::FILE* f = HostPath(name, path, sizeof path) == 0 ? KitOpenRegularFile(path) : nullptr;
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
            if (c < lowest || c > 126) break;
            ++n;
        }
        line[n] = '\0';
        if (n < minLength) continue;
        handle(line, sizeof line);
    }
    std::fclose(f);
    std::snprintf(line, sizeof line, "環境ファイル：%sの入力が正常終了しました。", name);
    LogDetail(line);
    return 0;
}
