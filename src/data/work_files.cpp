/*
 * Cleans up files left behind by movie playback and by interrupted writes. DeleteTempFiles deletes
 * the tmp*.tmp entries of the folder Temp. DeleteStaleTemporaryFiles scans the working folder and
 * SaveData with RemoveMatching, which asks IsOwnTemporaryFileName about each entry and unlinks
 * only regular files. Every name test ignores case.
 */
#include "data/work_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "data/host_path.h"
#include "data/identity.h"

namespace {

// "tmp*.tmp", without regard to case as the folder search of the original platform.
bool IsWorkFileName(const char* name) {
    // Seven is the shortest name holding both the three-letter prefix and the four-letter suffix
    // ("tmp.tmp"), and the check keeps the suffix test from reading before the name.
    std::size_t n = std::strlen(name);
    return n >= 7 && strncasecmp(name, "tmp", 3) == 0 && strcasecmp(name + n - 4, ".tmp") == 0;
}

bool AllDigits(const char* text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// Removes the regular files of folder whose names pass the test. Returns the count.
int RemoveMatching(const char* folder, int inSaveData) {
    // A folder that cannot be opened removes nothing and counts 0.
    DIR* dir = opendir(folder);
    if (dir == nullptr) return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        if (!IsOwnTemporaryFileName(entry->d_name, inSaveData)) continue;
        char path[512];
        int n = std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
        // A path the buffer would cut short is skipped, so a truncated path is never unlinked.
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) continue;
        struct stat st;
        // lstat does not follow links, so a symbolic link or directory with a matching name is
        // left in place.
        if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlink(path) == 0) ++removed;
    }
    closedir(dir);
    return removed;
}

}  // namespace

int IsOwnTemporaryFileName(const char* name, int inSaveData) {
    static const char kPart[] = ".part";
    constexpr std::size_t kPartLength = sizeof kPart - 1;
    const std::size_t n = std::strlen(name);
    // The name must be longer than ".part" and end with it. Example: "XZ.bin.part" with product
    // code "X" gives n 11 and stem 6, leaving rest "Z.bin" with restLength 5.
    if (n <= kPartLength || strcasecmp(name + n - kPartLength, kPart) != 0) return 0;
    const std::size_t stem = n - kPartLength;  // the name of the file written
    const std::size_t code = std::strlen(productCodeCopy);
    // With an empty product code nothing counts as ours, so only the result-log names can match.
    const bool ours = code > 0 && stem > code && strncasecmp(name, productCodeCopy, code) == 0;
    const char* rest = name + code;
    const std::size_t restLength = stem - code;
    if (!inSaveData) {
        // <product>Z.bin, <product>Y.bin, <product>O.log
        return ours && restLength == 5 &&
               (strncasecmp(rest, "Z.bin", 5) == 0 || strncasecmp(rest, "Y.bin", 5) == 0 ||
                strncasecmp(rest, "O.log", 5) == 0);
    }
    // <product>Sv<slot>.bin, <product>Sv<slot>.bmp, <product>Lg<slot>.bin, <product>Op<slot>.bin
    if (ours && restLength == 8 && AllDigits(rest + 2, 2)) {
        // Example: "XSv03.bin" has restLength 8: a two-letter kind, two digits, and a
        // four-character extension. A name failing these tests still falls through to the
        // result-log test.
        if (strncasecmp(rest, "Sv", 2) == 0)
            return strncasecmp(rest + 4, ".bin", 4) == 0 || strncasecmp(rest + 4, ".bmp", 4) == 0;
        if (strncasecmp(rest, "Lg", 2) == 0 || strncasecmp(rest, "Op", 2) == 0)
            return strncasecmp(rest + 4, ".bin", 4) == 0;
    }
    // 20yymmddhhmmss-Result.log
    static const char kResult[] = "-Result.log";
    // Result logs carry no product code: 14 digits beginning "20", then "-Result.log", making a
    // stem of 25 characters.
    constexpr std::size_t kResultLength = sizeof kResult - 1;
    return stem == 14 + kResultLength && AllDigits(name, 14) && name[0] == '2' && name[1] == '0' &&
           strncasecmp(name + 14, kResult, kResultLength) == 0;
}

int DeleteStaleTemporaryFiles() {
    char saveFolder[512];
    // When HostPath cannot resolve the folder, the bare relative name is used instead.
    if (HostPath("SaveData", saveFolder, sizeof saveFolder) != 0) std::snprintf(saveFolder, sizeof saveFolder, "SaveData");
    // The working folder is scanned with inSaveData 0 and the save folder with 1; the two counts
    // add.
    return RemoveMatching(".", 0) + RemoveMatching(saveFolder, 1);
}

int DeleteTempFiles() {
    DIR* dir = opendir("Temp");
    // A missing Temp folder gives the same -1 as a folder with no matching entry.
    if (dir == nullptr) return -1;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (!IsWorkFileName(entry->d_name)) continue;
        // found is set before the path and lstat checks, so a matching entry that is skipped or
        // fails to delete still makes the result 0.
        found = true;
        char path[512];
        int n = std::snprintf(path, sizeof path, "Temp/%s", entry->d_name);
        if (n < 0 || static_cast<std::size_t>(n) >= sizeof path) continue;
        struct stat st;
        // Unlike RemoveMatching, this deletes anything that is not a directory, symbolic links
        // included, and ignores unlink's result.
        if (lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) continue;
        unlink(path);
    }
    closedir(dir);
    return found ? 0 : -1;
}
