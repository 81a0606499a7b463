// The plain file operations over loose files, the table in force, host path mapping
// and the wildcard search.
#include "kit/kit_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "kit/kit_charset.h"
#include "kit/kit_log.h"

namespace {

constexpr int kMaxOpenFiles = 256;
constexpr int kMaxSearches = 32;
constexpr std::size_t kHostPathSize = 4096;

// Open file handles are the slot index plus one, so handle 0 is left free to mean failure. At most
// 256 files and 32 searches can be open at once.
std::mutex fileLock;
std::FILE* openFiles[kMaxOpenFiles];

// One wildcard search. PlainFindFirst gathers and sorts its entries, next is the index of the
// entry PlainFindNext hands out next, and inUse marks the slot as taken.
struct SearchState {
    bool inUse;
    std::size_t next;
    std::vector<KitFileFindData> entries;
};
SearchState searches[kMaxSearches];

// currentOps holds a copy of the installed table, so the caller's table need not outlive
// KitSetFileOps. While currentOpsSet is false, the plain table is in force.
KitFileOps currentOps;
bool currentOpsSet = false;
std::mutex opsLock;

// Only ASCII a to z are folded, so the second bytes of CP932 characters and all other bytes
// compare exactly.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(const char* a, const char* b) {
    while (*a != '\0' && *b != '\0') {
        if (FoldAscii(*a) != FoldAscii(*b)) return false;
        ++a;
        ++b;
    }
    // Equal only when both names end together: "abc" against "ABCD" stops with '\0' against 'D'
    // and gives false.
    return *a == *b;
}

bool Exists(const std::string& path) {
    struct stat st;
    // lstat counts a dangling link as existing, so its name is kept as given rather than searched
    // for.
    return lstat(path.c_str(), &st) == 0;
}

// Finds the entry of folder dir whose name equals name without regard to case.
bool FindNoCase(const std::string& dir, const std::string& name, std::string* found) {
    // An empty dir stands for the current folder. When several entries differ only in case, the
    // first one readdir yields is taken.
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (EqualNoCase(e->d_name, name.c_str())) {
            *found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

std::FILE* FileOf(KitFileHandle handle) {
    // Handle n maps to slot n - 1. Handle 0 is rejected, and so is 257, which lies above the 256
    // slots.
    if (handle == 0 || handle > static_cast<KitFileHandle>(kMaxOpenFiles)) return nullptr;
    return openFiles[handle - 1];
}

// cacheOption and asyncRead are ignored. The path is mapped to the host and opened only as a
// regular file, then takes the lowest free slot; with all slots taken, the file is closed again
// and 0 returned.
KitFileHandle PlainOpen(const char* path, int, int) {
    char host[kHostPathSize];
    if (path == nullptr || KitHostPath(path, host, sizeof host) != 0) return 0;
    std::FILE* f = KitOpenRegularFile(host);
    if (f == nullptr) return 0;
    std::lock_guard<std::mutex> guard(fileLock);
    for (int i = 0; i < kMaxOpenFiles; ++i) {
        if (openFiles[i] == nullptr) {
            openFiles[i] = f;
            return static_cast<KitFileHandle>(i + 1);
        }
    }
    std::fclose(f);
    KitLog("kit: too many open files (%s)", path);
    return 0;
}

int PlainClose(KitFileHandle handle) {
    std::FILE* f = nullptr;
    {
        // The slot is cleared under the lock and the stream closed outside it, so a second close
        // of the same handle finds nullptr and returns -1.
        std::lock_guard<std::mutex> guard(fileLock);
        f = FileOf(handle);
        if (f == nullptr) return -1;
        openFiles[handle - 1] = nullptr;
    }
    std::fclose(f);
    return 0;
}

std::int64_t PlainTell(KitFileHandle handle) {
    std::FILE* f = FileOf(handle);
    if (f == nullptr) return -1;
    return static_cast<std::int64_t>(ftello(f));
}

int PlainSeek(KitFileHandle handle, std::int64_t offset, int origin) {
    std::FILE* f = FileOf(handle);
    if (f == nullptr) return -1;
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    // Any origin outside 0..2 is rejected here, whatever whence was set to above.
    if (origin < 0 || origin > 2) return -1;
    return fseeko(f, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

std::int64_t PlainRead(void* buffer, std::size_t itemSize, std::size_t itemCount,
                       KitFileHandle handle) {
    std::FILE* f = FileOf(handle);
    // The result counts whole items, not bytes. A null buffer is allowed only when nothing is to
    // be read.
    if (f == nullptr || (buffer == nullptr && itemSize * itemCount != 0)) return -1;
    if (itemSize == 0 || itemCount == 0) return 0;
    return static_cast<std::int64_t>(std::fread(buffer, itemSize, itemCount, f));
}

int PlainEof(KitFileHandle handle) {
    std::FILE* f = FileOf(handle);
    if (f == nullptr) return -1;
    struct stat st;
    if (fstat(fileno(f), &st) != 0) return -1;
    // The position is compared with the file's current size, so the end shows before any read
    // fails: a 10-byte file at position 10 reports -1.
    return ftello(f) >= st.st_size ? -1 : 0;
}

// Plain reads are synchronous, so no read is ever pending.
int PlainIdle(KitFileHandle) { return 1; }

// A plain file is never an archive member: 0 for any open handle.
int PlainIsArchived(KitFileHandle handle) { return FileOf(handle) != nullptr ? 0 : -1; }

int PlainChangeDirectory(const char* path) {
    char host[kHostPathSize];
    if (path == nullptr || KitHostPath(path, host, sizeof host) != 0) return -1;
    return chdir(host) == 0 ? 0 : -1;
}

int PlainGetDirectoryBounded(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return -1;
    char host[kHostPathSize];
    // On failure the buffer is emptied, so callers never see stale text. The folder name is UTF-8
    // until it is converted to CP932.
    if (getcwd(host, sizeof host) == nullptr) {
        buffer[0] = '\0';
        return -1;
    }
    return KitUtf8ToCp932(host, buffer, size) < 0 ? -1 : 0;
}

// Relies on the buffer of at least 4096 bytes the table promises.
int PlainGetDirectory(char* buffer) { return PlainGetDirectoryBounded(buffer, 4096); }

KitSearchToken PlainFindFirst(const char* pattern, KitFileFindData* out) {
    if (pattern == nullptr || out == nullptr) return -1;
    // Split the pattern into its folder (mapped to the host) and its name pattern.
    std::string folder;
    const char* namePattern = pattern;
    for (std::size_t i = 0; pattern[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (KitIsSjisLeadByte(c) && pattern[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/') namePattern = pattern + i + 1;
    }
    std::string hostDir = ".";
    if (namePattern != pattern) {
        folder.assign(pattern, static_cast<std::size_t>(namePattern - pattern - 1));
        // "\\*.bin" has an empty folder part, which stands for the root.
        if (folder.empty()) folder = "/";
        char host[kHostPathSize];
        if (KitHostPath(folder.c_str(), host, sizeof host) != 0) return -1;
        hostDir = host;
    }
    DIR* d = opendir(hostDir.c_str());
    if (d == nullptr) return -1;
    std::vector<KitFileFindData> found;
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        KitFileFindData entry{};
        // Names that cannot be converted to CP932 are skipped, like names that do not match.
        if (KitUtf8ToCp932(e->d_name, entry.name, sizeof entry.name) < 0) continue;
        if (!KitMatchWildcard(namePattern, entry.name)) continue;
        std::string full = hostDir + "/" + e->d_name;
        // A link that leads nowhere (dangling, or in a loop) is listed as what it is, an
        // entry that is no folder, so that whoever opens it learns that it cannot.
        struct stat st;
        // stat follows links. When it fails, lstat describes the link itself.
        if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
        entry.isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
        // Folders and links report size 0.
        entry.size = entry.isDirectory || S_ISLNK(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
        entry.lastWriteTime = static_cast<std::int64_t>(st.st_mtime);
        // The host keeps no creation time; the last change of the entry stands in.
        entry.creationTime = static_cast<std::int64_t>(std::min(st.st_ctime, st.st_mtime));
        found.push_back(entry);
    }
    closedir(d);
    // An empty result takes no search slot, so there is nothing for findClose to release.
    if (found.empty()) return -1;
    // Sorting by raw CP932 bytes makes the order independent of readdir's order.
    std::sort(found.begin(), found.end(), [](const KitFileFindData& a, const KitFileFindData& b) {
        return std::strcmp(a.name, b.name) < 0;
    });
    std::lock_guard<std::mutex> guard(fileLock);
    for (int i = 0; i < kMaxSearches; ++i) {
        if (!searches[i].inUse) {
            searches[i].inUse = true;
            searches[i].entries = std::move(found);
            // The first entry is returned at once, so next starts at 1. The token is the slot
            // index.
            searches[i].next = 1;
            *out = searches[i].entries[0];
            return i;
        }
    }
    // With all 32 slots taken, the gathered entries are dropped.
    KitLog("kit: too many open file searches");
    return -1;
}

int PlainFindNext(KitSearchToken token, KitFileFindData* out) {
    std::lock_guard<std::mutex> guard(fileLock);
    if (token < 0 || token >= kMaxSearches || !searches[token].inUse || out == nullptr) return -1;
    SearchState& s = searches[token];
    // Past the last entry, every call gives -1 until the search is closed.
    if (s.next >= s.entries.size()) return -1;
    *out = s.entries[s.next++];
    return 0;
}

int PlainFindClose(KitSearchToken token) {
    std::lock_guard<std::mutex> guard(fileLock);
    if (token < 0 || token >= kMaxSearches || !searches[token].inUse) return -1;
    searches[token].inUse = false;
    searches[token].entries.clear();
    // Releases the entries' memory, since the slot is reused by later searches.
    searches[token].entries.shrink_to_fit();
    return 0;
}

// Initialised by position, so the order must follow the fields of KitFileOps.
const KitFileOps kPlainOps = {
    PlainOpen,       PlainClose,     PlainTell,
    PlainSeek,       PlainRead,      PlainEof,
    PlainIdle,       PlainIsArchived, PlainChangeDirectory,
    PlainGetDirectory, PlainGetDirectoryBounded, PlainFindFirst,
    PlainFindNext,   PlainFindClose,
};

// Wildcard match over CP932 bytes; a two-byte character is one unit.
std::size_t CharLength(const char* s) {
    // A lead byte followed by NUL counts as one byte, so a cut character never reads past the end.
    return KitIsSjisLeadByte(static_cast<unsigned char>(s[0])) && s[1] != '\0' ? 2 : 1;
}

bool MatchFrom(const char* p, const char* n) {
    while (*p != '\0') {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (*p == '\0') return true;
            // Backtracks: the rest of the pattern is tried at each character of the name, shortest
            // skip first, down to the name's end.
            for (const char* s = n;; s += CharLength(s)) {
                if (MatchFrom(p, s)) return true;
                if (*s == '\0') return false;
            }
        }
        if (*p == '?') {
            // One character, or nothing where the name is at a "." or at its end.
            if (*n != '\0' && *n != '.') n += CharLength(n);
            p += 1;
            continue;
        }
        if (*n == '\0') return false;
        std::size_t pl = CharLength(p);
        std::size_t nl = CharLength(n);
        // A single-byte pattern character never matches half of a two-byte name character.
        if (pl != nl) return false;
        if (pl == 2 ? (p[0] != n[0] || p[1] != n[1]) : FoldAscii(*p) != FoldAscii(*n)) return false;
        p += pl;
        n += nl;
    }
    // The pattern is used up, so it matches only if the name is too: "Sv?" against "Sv12" fails.
    return *n == '\0';
}

}  // namespace

int KitHostPath(const char* path, char* out, std::size_t size) {
    if (path == nullptr || out == nullptr || size == 0) return -1;
    out[0] = '\0';
    // Map the separators in the CP932 bytes, stepping over two-byte characters whole.
    std::string mapped;
    // Backslashes become '/', and both bytes of a two-byte character are copied untouched.
    for (std::size_t i = 0; path[i] != '\0'; ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (KitIsSjisLeadByte(c) && path[i + 1] != '\0') {
            mapped.push_back(path[i]);
            mapped.push_back(path[i + 1]);
            ++i;
        } else {
            mapped.push_back(c == '\\' ? '/' : path[i]);
        }
    }
    char utf8[kHostPathSize];
    if (KitCp932ToUtf8(mapped.c_str(), utf8, sizeof utf8) < 0) return -1;
    // Resolve each name against what exists, without regard to case.
    std::string result;
    const char* s = utf8;
    // An absolute path keeps one leading '/'. Repeated slashes are collapsed here and between
    // names.
    if (*s == '/') {
        result = "/";
        while (*s == '/') ++s;
    }
    // Once a name neither exists nor is found without regard to case, resolving stops, and later
    // names are kept as given. For "Save\\new\\a.bin" with "save" on disk: "save/new/a.bin".
    bool resolving = true;
    while (*s != '\0') {
        const char* end = std::strchr(s, '/');
        std::string name = end != nullptr ? std::string(s, end) : std::string(s);
        if (!name.empty()) {
            std::string dir = result.empty() ? std::string(".") : result;
            std::string candidate = result + name;
            // "." and ".." are kept literally.
            if (resolving && name != "." && name != ".." && !Exists(candidate)) {
                std::string found;
                if (FindNoCase(dir, name, &found)) {
                    candidate = result + found;
                } else {
                    resolving = false;
                }
            }
            result = candidate;
            if (end != nullptr) result.push_back('/');
        }
        if (end == nullptr) break;
        s = end + 1;
        while (*s == '/') ++s;
    }
    // Room for the terminator is needed. A result that does not fit leaves out as "".
    if (result.size() + 1 > size) return -1;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return 0;
}

int KitMatchWildcard(const char* pattern, const char* name) {
    if (pattern == nullptr || name == nullptr) return 0;
    // Needed because MatchFrom matches '.' literally, so "*.*" would reject a name without a dot
    // such as "abc".
    if (std::strcmp(pattern, "*.*") == 0) return 1;
    return MatchFrom(pattern, name) ? 1 : 0;
}

const KitFileOps* KitPlainFileOps() { return &kPlainOps; }

// A non-null table is copied, while nullptr brings back the plain set.
void KitSetFileOps(const KitFileOps* ops) {
    std::lock_guard<std::mutex> guard(opsLock);
    if (ops != nullptr) {
        currentOps = *ops;
        currentOpsSet = true;
    } else {
        currentOpsSet = false;
    }
}

const KitFileOps* KitCurrentFileOps() {
    std::lock_guard<std::mutex> guard(opsLock);
    // The pointer refers to the shared copy, which a later KitSetFileOps overwrites.
    return currentOpsSet ? &currentOps : &kPlainOps;
}
