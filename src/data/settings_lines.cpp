#include "data/settings_lines.h"

#include <cstdio>

#include "data/host_path.h"
#include "data/identity.h"
#include "data/log.h"
#include "kit/kit_file.h"

void LogSettingsTextTooLarge(const char* suffix, long long size) {
    char line[256];
    std::snprintf(line, sizeof line, "環境ファイル：%s%sが不正です(サイズ)。%lld", productCodeCopy, suffix, size);
    LogMessage(line);
}

int ReadSettingsLines(const char* suffix, unsigned char lowest, std::size_t minLength,
                      void (*handle)(char* line, std::size_t size), long long* refusedSize) {
    if (refusedSize != nullptr) *refusedSize = -1;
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
    // The whole file, when it is no larger than such a file ever is; one byte more tells
    // a file that grew after it was looked at.
    char text[kSettingsTextMaxBytes + 1];
    const long long fileSize = KitOpenFileSize(f);
    const std::size_t size = fileSize >= 0 && fileSize <= static_cast<long long>(kSettingsTextMaxBytes)
                                 ? std::fread(text, 1, sizeof text, f)
                                 : sizeof text;
    std::fclose(f);
    if (size > kSettingsTextMaxBytes) {
        LogSettingsTextTooLarge(suffix, fileSize);
        if (refusedSize != nullptr) *refusedSize = fileSize;
        return -1;
    }
    // Lines of at most 127 characters, as a line reader with a 128-byte buffer takes them.
    std::size_t at = 0;
    while (at < size) {
        std::size_t taken = 0;
        while (taken < 127 && at < size) {
            const char c = text[at++];
            line[taken++] = c;
            if (c == '\n') break;
        }
        line[taken] = '\0';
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
    std::snprintf(line, sizeof line, "環境ファイル：%sの入力が正常終了しました。", name);
    LogDetail(line);
    return 0;
}
