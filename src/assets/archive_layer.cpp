// The archive-backed file layer: archive table, open-file table, path resolution,
// loose-file fallback and searches, under one recursive lock.
#include "assets/archive_layer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "assets/archive_format.h"
#include "assets/archive_member.h"
#include "data/log.h"

namespace {

constexpr int kPathMax = 3072;
constexpr int kSearchSlots = 1024;

struct ArchiveTableEntry {
    int refCount;
    Archive archive;
    char archivePath[kArchivePathMax];  // absolute host path
};

struct OpenFileRecord {
    std::uint32_t isMember;
    int looseFd;
    int looseEof;
    int archiveIndex;
    ArchiveStream stream;
};

struct LooseSearch {
    DIR* dir;
    char hostDir[kPathMax];
    char pattern[1024];  // CP932
};

struct LayerSearch {
    int isArchive;
    int archiveIndex;
    ArchiveSearch* archiveSearch;
    LooseSearch* looseSearch;
};

// Settings.
char archiveExtension[kArchiveExtensionMax * 2 + 1];  // CP932; empty = default
char archiveKeyText[kArchiveKeyTextMax + 1];
bool archiveKeyTextSet = false;
bool useArchive = true;

// Tables.
ArchiveTableEntry* archiveTable[kArchiveTableSlots];
int archiveCount = 0;
OpenFileRecord* openFileTable[kOpenFileSlots];
int openFileCount = 0;
LayerSearch* searchTable[kSearchSlots];

// Last-archive cache: the upper-case CP932 folder prefix, its archive and slot.
char lastPrefix[kPathMax];
std::size_t lastPrefixLength = 0;
char lastArchivePath[kArchivePathMax];
int lastArchiveIndex = -1;

bool layerInitialised = false;
std::recursive_mutex layerLock;

const char kDefaultExtension[] = {'D', 'X', 'A', '\0'};

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 0x20) : c; }

bool EqualsIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiUpper(static_cast<unsigned char>(*a)) != AsciiUpper(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

// Counts CP932 characters.
std::size_t CountCharacters(const char* text) {
    std::size_t count = 0;
    for (std::size_t i = 0; text[i] != '\0'; ++count) {
        i += (IsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') ? 2 : 1;
    }
    return count;
}

void LogArchiveFailure(const char* format, const char* hostPath) {
    char name[512];
    const long n = ConvertArchiveText(65001, 932, hostPath, std::strlen(hostPath), name, sizeof(name) - 1);
    if (n < 0) std::snprintf(name, sizeof(name), "?");
    else name[n] = '\0';
    char line[640];
    std::snprintf(line, sizeof(line), format, name);
    LogMessage(line);
}

void FreeArchiveSlot(int slot) {
    ArchiveTableEntry* entry = archiveTable[slot];
    if (entry == nullptr) return;
    CloseArchive(&entry->archive);
    std::free(entry);
    archiveTable[slot] = nullptr;
    --archiveCount;
    if (lastArchiveIndex == slot) {
        lastPrefixLength = 0;
        lastArchiveIndex = -1;
    }
}

void CloseUnusedArchives() {
    for (int i = 0; i < kArchiveTableSlots; ++i) {
        if (archiveTable[i] != nullptr && archiveTable[i]->refCount <= 0) FreeArchiveSlot(i);
    }
}

OpenFileRecord* RecordOf(KitFileHandle handle) {
    if ((handle & kArchivedFileHandleBits) != kArchivedFileHandleBits) return nullptr;
    const std::uint32_t slot = handle & 0x0FFFFFFFu;
    if (slot >= static_cast<std::uint32_t>(kOpenFileSlots)) return nullptr;
    return openFileTable[slot];
}

// Within a directory (host path, "" for the working folder) the entry whose name
// equals name without regard to ASCII case; an exact match is taken first.
bool FindEntryIgnoringCase(const char* dirPath, const char* name, char* found, std::size_t foundSize) {
    char probe[kPathMax * 2];
    std::snprintf(probe, sizeof(probe), "%s%s", dirPath[0] ? dirPath : "", name);
    struct stat st;
    if (::lstat(probe[0] ? probe : ".", &st) == 0) {
        std::snprintf(found, foundSize, "%s", name);
        return true;
    }
    DIR* dir = ::opendir(dirPath[0] ? dirPath : ".");
    if (dir == nullptr) return false;
    bool ok = false;
    while (struct dirent* e = ::readdir(dir)) {
        if (EqualsIgnoringAsciiCase(e->d_name, name)) {
            ok = std::strlen(e->d_name) < foundSize;
            if (ok) std::memcpy(found, e->d_name, std::strlen(e->d_name) + 1);
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

// Resolves a UTF-8 path component by component, ignoring case.
int ResolveHostComponents(const char* utf8, char* hostOut, std::size_t hostSize) {
    std::size_t outLength = 0;
    std::size_t i = 0;
    if (utf8[0] == '/') {
        if (hostSize < 2) return -1;
        hostOut[outLength++] = '/';
        i = 1;
    }
    hostOut[outLength] = '\0';
    while (utf8[i] != '\0') {
        std::size_t end = i;
        while (utf8[end] != '\0' && utf8[end] != '/') ++end;
        char component[kPathMax];
        const std::size_t n = end - i;
        if (n >= sizeof(component)) return -1;
        std::memcpy(component, utf8 + i, n);
        component[n] = '\0';
        char found[kPathMax];
        const char* use = component;
        if (n > 0 && std::strcmp(component, ".") != 0 && std::strcmp(component, "..") != 0 &&
            FindEntryIgnoringCase(hostOut, component, found, sizeof(found))) {
            use = found;
        }
        const std::size_t useLength = std::strlen(use);
        if (outLength + useLength + 2 > hostSize) return -1;
        std::memcpy(hostOut + outLength, use, useLength);
        outLength += useLength;
        if (utf8[end] == '/') hostOut[outLength++] = '/';
        hostOut[outLength] = '\0';
        i = utf8[end] == '/' ? end + 1 : end;
    }
    return 0;
}

// Case-insensitive Windows-style wildcard match of CP932 texts ("*" and "?").
bool MatchLoosePattern(const unsigned char* name, const unsigned char* pattern) {
    const unsigned char* starPattern = nullptr;
    const unsigned char* starName = nullptr;
    auto charLength = [](const unsigned char* p) -> std::size_t {
        return (IsLeadByte(*p) && p[1] != '\0') ? 2 : 1;
    };
    while (*name != '\0') {
        const std::size_t nn = charLength(name);
        if (*pattern == '*') {
            starPattern = ++pattern;
            starName = name;
            continue;
        }
        const std::size_t pn = *pattern ? charLength(pattern) : 0;
        if (*pattern == '?') {
            name += nn;
            pattern += 1;
            continue;
        }
        if (pn == nn && pn > 0 &&
            (pn == 2 ? (name[0] == pattern[0] && name[1] == pattern[1]) : AsciiUpper(*name) == AsciiUpper(*pattern))) {
            name += nn;
            pattern += pn;
            continue;
        }
        if (starPattern == nullptr) return false;
        starName += charLength(starName);
        name = starName;
        pattern = starPattern;
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

void FillLooseResult(const LooseSearch* search, const char* hostName, const char* cpName, KitFileFindData* out) {
    std::memset(out, 0, sizeof(*out));
    std::snprintf(out->name, sizeof(out->name), "%s", cpName);
    char full[kPathMax * 2];
    std::snprintf(full, sizeof(full), "%s%s", search->hostDir[0] ? search->hostDir : "./", hostName);
    struct stat st;
    if (::stat(full, &st) == 0) {
        out->isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
        out->size = out->isDirectory ? 0 : static_cast<std::uint64_t>(st.st_size);
        out->creationTime = static_cast<std::int64_t>(st.st_ctime);
        out->lastWriteTime = static_cast<std::int64_t>(st.st_mtime);
    }
}

int NextLooseMatch(LooseSearch* search, KitFileFindData* out) {
    while (struct dirent* e = ::readdir(search->dir)) {
        char cpName[sizeof(out->name)];
        const long n = ConvertArchiveText(65001, 932, e->d_name, std::strlen(e->d_name), cpName, sizeof(cpName) - 1);
        if (n < 0) continue;  // a host name that has no CP932 form
        cpName[n] = '\0';
        if (!MatchLoosePattern(reinterpret_cast<const unsigned char*>(cpName),
                               reinterpret_cast<const unsigned char*>(search->pattern))) {
            continue;
        }
        FillLooseResult(search, e->d_name, cpName, out);
        return 0;
    }
    return -1;
}

LooseSearch* StartLooseSearch(const char* pattern, KitFileFindData* out) {
    char normal[kPathMax];
    const int length = NormalizeAssetPath(pattern, normal, sizeof(normal));
    if (length < 0) return nullptr;
    // Split at the last separator; "/" never occurs as a trail byte.
    const char* slash = std::strrchr(normal, '/');
    const char* namePattern = slash ? slash + 1 : normal;
    if (std::strlen(namePattern) >= sizeof(LooseSearch::pattern)) return nullptr;
    LooseSearch* search = static_cast<LooseSearch*>(std::calloc(1, sizeof(LooseSearch)));
    if (search == nullptr) return nullptr;
    std::memcpy(search->pattern, namePattern, std::strlen(namePattern) + 1);
    if (slash != nullptr) {
        char dirPart[kPathMax];
        const std::size_t dirLength = static_cast<std::size_t>(slash - normal) + 1;  // with the "/"
        std::memcpy(dirPart, normal, dirLength);
        dirPart[dirLength] = '\0';
        if (ResolveLooseHostPath(dirPart, search->hostDir, sizeof(search->hostDir)) != 0) {
            std::free(search);
            return nullptr;
        }
    }
    search->dir = ::opendir(search->hostDir[0] ? search->hostDir : ".");
    if (search->dir == nullptr || NextLooseMatch(search, out) != 0) {
        if (search->dir != nullptr) ::closedir(search->dir);
        std::free(search);
        return nullptr;
    }
    return search;
}

// Looks for the archive of a folder prefix (CP932, "/" separators); fills the
// absolute host path of the archive file when one exists.
bool FindArchiveFile(const char* prefix, std::size_t prefixLength, char* hostOut, std::size_t hostSize) {
    char name[kPathMax];
    const char* extension = archiveExtension[0] ? archiveExtension : kDefaultExtension;
    if (prefixLength + 1 + std::strlen(extension) + 1 > sizeof(name)) return false;
    std::memcpy(name, prefix, prefixLength);
    name[prefixLength] = '.';
    std::strcpy(name + prefixLength + 1, extension);
    char host[kPathMax * 2];
    if (ResolveLooseHostPath(name, host, sizeof(host)) != 0) return false;
    struct stat st;
    if (::stat(host, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char cwd[kPathMax];
    if (::getcwd(cwd, sizeof(cwd)) == nullptr) return false;
    const int n = std::snprintf(hostOut, hostSize, "%s/%s", cwd, host);
    return n > 0 && static_cast<std::size_t>(n) < hostSize;
}

bool IsDefaultSet(const KitFileOps* current, const KitFileOps* set) {
    return set != nullptr && std::memcmp(current, set, sizeof(KitFileOps)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings

int SetArchiveLayerExtension(const char* extension) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    const std::size_t characters = extension ? CountCharacters(extension) : 0;
    if (characters >= 1 && characters <= kArchiveExtensionMax && std::strlen(extension) < sizeof(archiveExtension)) {
        std::memcpy(archiveExtension, extension, std::strlen(extension) + 1);
    } else {
        archiveExtension[0] = '\0';
    }
    lastPrefixLength = 0;
    return 0;
}

int SetArchiveExtension(const char* extension) { return SetArchiveLayerExtension(extension); }

int SetArchiveLayerKeyText(const char* keyText) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (keyText == nullptr) {
        archiveKeyTextSet = false;
        std::memset(archiveKeyText, 0, sizeof(archiveKeyText));
        return 0;
    }
    std::size_t n = std::strlen(keyText);
    if (n > kArchiveKeyTextMax) n = kArchiveKeyTextMax;
    std::memcpy(archiveKeyText, keyText, n);
    archiveKeyText[n] = '\0';
    archiveKeyTextSet = true;
    return 0;
}

int SetArchiveKeyText(const char* keyText) { return SetArchiveLayerKeyText(keyText); }

int SetUseArchive(int on) {
    const bool want = on != 0;
    if (want == useArchive) return 0;
    const KitFileOps* oldSet = useArchive ? ArchiveLayerFileOps() : KitPlainFileOps();
    useArchive = want;
    const KitFileOps* current = KitCurrentFileOps();
    if (current != nullptr && IsDefaultSet(current, oldSet)) {
        KitSetFileOps(useArchive ? ArchiveLayerFileOps() : KitPlainFileOps());
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Life cycle

int InitArchiveLayer() {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (layerInitialised) return -1;
    CloseUnusedArchives();
    layerInitialised = true;
    return 0;
}

int TerminateArchiveLayer() {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (!layerInitialised) return -1;
    // Files and searches still open end with the layer, before their archives.
    for (int i = 0; i < kOpenFileSlots; ++i) {
        if (openFileTable[i] != nullptr) CloseArchivedFile(static_cast<KitFileHandle>(i) | kArchivedFileHandleBits);
    }
    for (int i = 0; i < kSearchSlots; ++i) {
        if (searchTable[i] != nullptr) CloseArchivedFileSearch(i);
    }
    for (int i = 0; i < kArchiveTableSlots; ++i) FreeArchiveSlot(i);
    lastPrefixLength = 0;
    lastArchiveIndex = -1;
    layerInitialised = false;
    return 0;
}

int StartArchiveLayer() {
    InitArchiveLayer();
    KitSetFileOps(useArchive ? ArchiveLayerFileOps() : KitPlainFileOps());
    return 0;
}

const KitFileOps* ArchiveLayerFileOps() {
    static const KitFileOps ops = {
        OpenArchivedFile,           CloseArchivedFile,           TellArchivedFile,
        SeekArchivedFile,           ReadArchivedFile,            CheckArchivedFileEof,
        CheckArchivedFileIdle,      IsArchivedFileHandle,        ChangeArchiveLayerDirectory,
        GetArchiveLayerDirectory,   GetArchiveLayerDirectoryBounded, FindFirstArchivedFile,
        FindNextArchivedFile,       CloseArchivedFileSearch,
    };
    return &ops;
}

// ---------------------------------------------------------------------------
// Paths

int NormalizeAssetPath(const char* path, char* out, std::size_t outSize) {
    std::size_t n = 0;
    for (std::size_t i = 0; path[i] != '\0';) {
        const unsigned char b = static_cast<unsigned char>(path[i]);
        const std::size_t length = (IsLeadByte(b) && path[i + 1] != '\0') ? 2 : 1;
        if (n + length >= outSize) return -1;
        if (length == 1 && b == '\\') {
            out[n++] = '/';
        } else {
            std::memcpy(out + n, path + i, length);
            n += length;
        }
        i += length;
    }
    if (n >= outSize) return -1;
    out[n] = '\0';
    return static_cast<int>(n);
}

int ResolveLooseHostPath(const char* path, char* hostOut, std::size_t hostSize) {
    char normal[kPathMax];
    const int length = NormalizeAssetPath(path, normal, sizeof(normal));
    if (length < 0) return -1;
    char utf8[kPathMax * 2];
    const long n = ConvertArchiveText(932, 65001, normal, static_cast<std::size_t>(length), utf8, sizeof(utf8) - 1);
    if (n < 0) return -1;
    utf8[n] = '\0';
    return ResolveHostComponents(utf8, hostOut, hostSize);
}

int AcquireArchive(const char* archivePath, int hint) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (hint >= 0 && hint < kArchiveTableSlots && archiveTable[hint] != nullptr &&
        std::strcmp(archiveTable[hint]->archivePath, archivePath) == 0) {
        ++archiveTable[hint]->refCount;
        return hint;
    }
    for (int i = 0; i < kArchiveTableSlots; ++i) {
        if (archiveTable[i] != nullptr && EqualsIgnoringAsciiCase(archiveTable[i]->archivePath, archivePath)) {
            ++archiveTable[i]->refCount;
            return i;
        }
    }
    if (std::strlen(archivePath) >= kArchivePathMax) return -1;
    if (archiveCount >= kArchiveTableSlots) CloseUnusedArchives();
    if (archiveCount >= kArchiveTableSlots) return -1;
    ArchiveTableEntry* entry = static_cast<ArchiveTableEntry*>(std::calloc(1, sizeof(ArchiveTableEntry)));
    if (entry == nullptr) return -1;
    if (OpenArchiveFromFile(&entry->archive, archivePath, archiveKeyTextSet ? archiveKeyText : nullptr) != 0) {
        std::free(entry);
        // The file is there (the caller found it) but is no readable archive.
        LogArchiveFailure("アーカイブファイルが壊れているため使用できません(%s)", archivePath);
        return -1;
    }
    std::memcpy(entry->archivePath, archivePath, std::strlen(archivePath) + 1);
    entry->refCount = 1;
    for (int i = 0; i < kArchiveTableSlots; ++i) {
        if (archiveTable[i] == nullptr) {
            archiveTable[i] = entry;
            ++archiveCount;
            return i;
        }
    }
    CloseArchive(&entry->archive);
    std::free(entry);
    return -1;
}

int ReleaseArchive(int slot) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (slot < 0 || slot >= kArchiveTableSlots || archiveTable[slot] == nullptr) return -1;
    if (archiveTable[slot]->refCount <= 0) return -1;
    --archiveTable[slot]->refCount;
    return 0;
}

int ArchiveSlotRefCount(int slot) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (slot < 0 || slot >= kArchiveTableSlots || archiveTable[slot] == nullptr) return -1;
    return archiveTable[slot]->refCount;
}

int OpenArchiveCount() {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    return archiveCount;
}

int ResolveArchivePath(const char* path, int* archiveIndex, char* insidePath, std::size_t insideSize,
                       std::size_t* insideLength) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    char normal[kPathMax];
    const int length = NormalizeAssetPath(path, normal, sizeof(normal));
    // Archives are looked for only under the working folder.
    if (length <= 0 || normal[0] == '/') return -1;
    char upper[kPathMax];
    std::memcpy(upper, normal, static_cast<std::size_t>(length) + 1);
    UpperCaseArchiveText(932, reinterpret_cast<std::uint8_t*>(upper), static_cast<std::size_t>(length));

    int slot = -1;
    std::size_t insideStart = 0;
    if (lastPrefixLength > 0 && static_cast<std::size_t>(length) > lastPrefixLength &&
        std::memcmp(upper, lastPrefix, lastPrefixLength) == 0 && upper[lastPrefixLength] == '/') {
        slot = AcquireArchive(lastArchivePath, lastArchiveIndex);
        if (slot < 0) return -1;
        insideStart = lastPrefixLength + 1;
    } else {
        std::size_t pos = 0;
        for (;;) {
            const char* slash = std::strchr(upper + pos, '/');  // "/" is never a trail byte
            if (slash == nullptr) return -1;                     // the file name is not tried
            const std::size_t end = static_cast<std::size_t>(slash - upper);
            if (end == pos) return -1;                           // an empty component
            const std::size_t componentLength = end - pos;
            if (componentLength == 2 && upper[pos] == '.' && upper[pos + 1] == '.') return -1;
            const bool isDot = componentLength == 1 && upper[pos] == '.';
            char host[kArchivePathMax];
            if (!isDot && FindArchiveFile(normal, end, host, sizeof(host))) {
                slot = AcquireArchive(host, -1);
                if (slot >= 0) {
                    std::memcpy(lastPrefix, upper, end);
                    lastPrefixLength = end;
                    std::memcpy(lastArchivePath, host, std::strlen(host) + 1);
                    lastArchiveIndex = slot;
                    insideStart = end + 1;
                    break;
                }
            }
            pos = end + 1;
        }
    }
    const Archive* archive = &archiveTable[slot]->archive;
    const long n = ConvertArchiveText(932, archive->codePage, upper + insideStart,
                                      static_cast<std::size_t>(length) - insideStart, insidePath, insideSize);
    if (n < 0) {
        ReleaseArchive(slot);
        return -1;
    }
    *archiveIndex = slot;
    *insideLength = static_cast<std::size_t>(n);
    return 0;
}

// ---------------------------------------------------------------------------
// File operations

KitFileHandle OpenArchivedFile(const char* path, int /*cacheOption*/, int asyncRead) {
    if (path == nullptr) return 0;
    {
        std::lock_guard<std::recursive_mutex> guard(layerLock);
        if (!layerInitialised) InitArchiveLayer();
    }
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (openFileCount >= kOpenFileSlots) {
        LogMessage("同時に開けるファイルの数が限界を超えました\n");
        return 0;
    }
    int slot = -1;
    for (int i = 0; i < kOpenFileSlots; ++i) {
        if (openFileTable[i] == nullptr) {
            slot = i;
            break;
        }
    }
    OpenFileRecord* record = slot >= 0 ? static_cast<OpenFileRecord*>(std::calloc(1, sizeof(OpenFileRecord))) : nullptr;
    if (record == nullptr) {
        LogMessage("ファイルの情報を格納するメモリの確保に失敗しました\n");
        return 0;
    }
    record->looseFd = -1;
    record->archiveIndex = -1;

    int archiveIndex;
    char inside[kPathMax * 2];
    std::size_t insideLength;
    if (ResolveArchivePath(path, &archiveIndex, inside, sizeof(inside), &insideLength) == 0) {
        Archive* archive = &archiveTable[archiveIndex]->archive;
        if (OpenArchiveStream(&record->stream, archive, inside, insideLength, asyncRead) == 0) {
            record->isMember = 1;
            record->archiveIndex = archiveIndex;
            openFileTable[slot] = record;
            ++openFileCount;
            return static_cast<KitFileHandle>(slot) | kArchivedFileHandleBits;
        }
        // A member that is there but cannot be read is a damaged archive.
        if (FindArchiveFileEntry(archive, inside, insideLength, nullptr, nullptr) == 0) {
            LogArchiveFailure("アーカイブ内のファイルを展開できませんでした(%s)", archiveTable[archiveIndex]->archivePath);
        }
        ReleaseArchive(archiveIndex);
    }
    char host[kPathMax * 2];
    if (ResolveLooseHostPath(path, host, sizeof(host)) == 0) {
        const int fd = ::open(host, O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            record->isMember = 0;
            record->looseFd = fd;
            openFileTable[slot] = record;
            ++openFileCount;
            return static_cast<KitFileHandle>(slot) | kArchivedFileHandleBits;
        }
        if (fd >= 0) ::close(fd);
    }
    std::free(record);
    return 0;
}

int CloseArchivedFile(KitFileHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) {
        ReleaseArchive(record->archiveIndex);
        CloseArchiveStream(&record->stream);
    } else if (record->looseFd >= 0) {
        ::close(record->looseFd);
    }
    std::free(record);
    openFileTable[handle & 0x0FFFFFFFu] = nullptr;
    --openFileCount;
    return 0;
}

std::int64_t TellArchivedFile(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return static_cast<std::int64_t>(TellArchiveStream(&record->stream));
    return ::lseek(record->looseFd, 0, SEEK_CUR);
}

int SeekArchivedFile(KitFileHandle handle, std::int64_t offset, int origin) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return SeekArchiveStream(&record->stream, offset, origin);
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (::lseek(record->looseFd, offset, whence) < 0) return -1;
    record->looseEof = 0;
    return 0;
}

std::int64_t ReadArchivedFile(void* buffer, std::size_t itemSize, std::size_t itemCount, KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (itemSize == 0 || itemCount == 0) return 0;
    std::size_t total;
    if (__builtin_mul_overflow(itemSize, itemCount, &total)) return -1;
    std::uint64_t done = 0;
    if (record->isMember) {
        done = ReadArchiveStream(&record->stream, buffer, total);
    } else {
        while (done < total) {
            const ssize_t r = ::read(record->looseFd, static_cast<char*>(buffer) + done, total - done);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                record->looseEof = 1;
                break;
            }
            done += static_cast<std::uint64_t>(r);
        }
    }
    return static_cast<std::int64_t>(done / itemSize);
}

int CheckArchivedFileEof(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return CheckArchiveStreamEof(&record->stream);
    return record->looseEof ? -1 : 0;
}

int CheckArchivedFileIdle(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return CheckArchiveStreamIdle(&record->stream);
    return 1;
}

int IsArchivedFileHandle(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    return record->isMember ? 1 : 0;
}

int ChangeArchiveLayerDirectory(const char* path) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    char host[kPathMax * 2];
    if (path == nullptr || ResolveLooseHostPath(path, host, sizeof(host)) != 0) return -1;
    if (::chdir(host[0] ? host : ".") != 0) return -1;
    lastPrefixLength = 0;  // the cache holds prefixes relative to the working folder
    lastArchiveIndex = -1;
    return 0;
}

int GetArchiveLayerDirectoryBounded(char* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0) return -1;
    char cwd[kPathMax];
    if (::getcwd(cwd, sizeof(cwd)) == nullptr) return -1;
    const long n = ConvertArchiveText(65001, 932, cwd, std::strlen(cwd), buffer, size - 1);
    if (n < 0) {
        buffer[0] = '\0';
        return -1;
    }
    buffer[n] = '\0';
    return 0;
}

int GetArchiveLayerDirectory(char* buffer) { return GetArchiveLayerDirectoryBounded(buffer, 4096); }

KitSearchToken FindFirstArchivedFile(const char* pattern, KitFileFindData* out) {
    if (pattern == nullptr || out == nullptr) return -1;
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    int token = -1;
    for (int i = 0; i < kSearchSlots; ++i) {
        if (searchTable[i] == nullptr) {
            token = i;
            break;
        }
    }
    LayerSearch* search = token >= 0 ? static_cast<LayerSearch*>(std::calloc(1, sizeof(LayerSearch))) : nullptr;
    if (search == nullptr) return -1;
    int archiveIndex;
    char inside[kPathMax * 2];
    std::size_t insideLength;
    if (ResolveArchivePath(pattern, &archiveIndex, inside, sizeof(inside), &insideLength) == 0) {
        search->isArchive = 1;
        search->archiveIndex = archiveIndex;
        search->archiveSearch = FindFirstInArchive(&archiveTable[archiveIndex]->archive, inside, insideLength, out);
        if (search->archiveSearch == nullptr) {
            ReleaseArchive(archiveIndex);
            std::free(search);
            return -1;
        }
    } else {
        search->looseSearch = StartLooseSearch(pattern, out);
        if (search->looseSearch == nullptr) {
            std::free(search);
            return -1;
        }
    }
    searchTable[token] = search;
    return token;
}

int FindNextArchivedFile(KitSearchToken token, KitFileFindData* out) {
    if (token < 0 || token >= kSearchSlots || out == nullptr) return -1;
    LayerSearch* search = searchTable[token];
    if (search == nullptr) return -1;
    if (search->isArchive) return FindNextInArchive(search->archiveSearch, out);
    return NextLooseMatch(search->looseSearch, out);
}

int CloseArchivedFileSearch(KitSearchToken token) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (token < 0 || token >= kSearchSlots) return -1;
    LayerSearch* search = searchTable[token];
    if (search == nullptr) return -1;
    if (search->isArchive) {
        CloseArchiveSearch(search->archiveSearch);
        ReleaseArchive(search->archiveIndex);
    } else {
        ::closedir(search->looseSearch->dir);
        std::free(search->looseSearch);
    }
    std::free(search);
    searchTable[token] = nullptr;
    return 0;
}
