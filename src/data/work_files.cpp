#include "data/work_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// "tmp*.tmp", without regard to case as the folder search of the original platform.
bool IsWorkFileName(const char* name) {
    std::size_t n = std::strlen(name);
    return n >= 7 && strncasecmp(name, "tmp", 3) == 0 && strcasecmp(name + n - 4, ".tmp") == 0;
}

}  // namespace

int DeleteTempFiles() {
    DIR* dir = opendir("Temp");
    if (dir == nullptr) return -1;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (!IsWorkFileName(entry->d_name)) continue;
        found = true;
        char path[512];
        int n = std::snprintf(path, sizeof path, "Temp/%s", entry->d_name);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) continue;
        struct stat st;
        if (lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) continue;
        unlink(path);
    }
    closedir(dir);
    return found ? 0 : -1;
}
