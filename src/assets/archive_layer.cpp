// The archive-backed file layer: archive table, open-file table, path resolution,
// loose-file fallback and searches, under one recursive lock.
#include "assets/archive_layer.h"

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

// Size of the buffers for normalised paths, upper-case copies and folder prefixes; host-path
// buffers use two or three times it.
constexpr int kPathMax = 3072;
// Number of search slots; a search token is the index of its slot in searchTable.
constexpr int kSearchSlots = 1024;

// One opened archive, shared by the files and searches that use it. refCount counts those holders.
// At zero the archive stays open so it can be reused, until CloseUnusedArchives or
// TerminateArchiveLayer frees the slot.
struct ArchiveTableEntry {
    int refCount;
    Archive archive;
    char archivePath[kArchivePathMax];  // absolute host path
};

// An open file is either a member stream (isMember 1, holding one reference on
// archiveTable[archiveIndex]) or a loose file from the plain op set. Its handle is the slot index
// ORed with kArchivedFileHandleBits.
struct OpenFileRecord {
    std::uint32_t isMember;
    KitFileHandle looseFile;  // the kit's plain file of a loose file
    int archiveIndex;
    ArchiveStream stream;
};

// A search either runs inside one archive (isArchive 1, holding one reference on archiveIndex) or
// passes to the plain op set's search.
struct LayerSearch {
    int isArchive;
    int archiveIndex;
    ArchiveSearch* archiveSearch;
    KitSearchToken looseSearch;  // the kit's plain search
};

// Settings.
char archiveExtension[kArchiveExtensionMax * 2 + 1];  // CP932; empty = default
// Used for archives opened later, and only while archiveKeyTextSet is true; otherwise
// OpenArchiveFromFile gets null and takes the default key text.
char archiveKeyText[kArchiveKeyTextMax + 1];
bool archiveKeyTextSet = false;
// Chooses which op set StartArchiveLayer and SetUseArchive install: this layer's or the plain one.
bool useArchive = true;

// Tables.
ArchiveTableEntry* archiveTable[kArchiveTableSlots];
// Number of non-null slots in archiveTable; AcquireArchive and FreeArchiveSlot keep it in step.
int archiveCount = 0;
OpenFileRecord* openFileTable[kOpenFileSlots];
// Number of non-null slots in openFileTable, checked before looking for a free slot.
int openFileCount = 0;
LayerSearch* searchTable[kSearchSlots];

// Last-archive cache: the upper-case CP932 folder prefix, its archive and slot.
char lastPrefix[kPathMax];
// Zero means the cache is empty. It is cleared when the extension or working folder changes, or
// when its slot is freed.
std::size_t lastPrefixLength = 0;
char lastArchivePath[kArchivePathMax];
// Only a hint: AcquireArchive compares the slot's stored path before it trusts this index.
int lastArchiveIndex = -1;

// Lets OpenArchivedFile initialise the layer on its first call.
bool layerInitialised = false;
// Recursive because locked entry points call each other, for example OpenArchivedFile calls
// ResolveArchivePath, which calls AcquireArchive.
std::recursive_mutex layerLock;

// Archives found damaged in this run (hashes of their paths, letters folded): each is
// reported once, however often its folder is asked for.
constexpr int kDamagedArchiveSlots = 256;
// When all slots are used, FirstDamageOf stores no new hash and keeps returning true, so later
// damaged archives are reported each time.
std::uint64_t damagedArchives[kDamagedArchiveSlots];
int damagedArchiveCount = 0;

// Whether an archive was found whose path is too long to be used: said once.
bool pathTooLongLogged = false;

const char kDefaultExtension[] = {'D', 'X', 'A', '\0'};

// CP932 lead-byte ranges; the byte after a lead byte is a trail byte and belongs to the same
// character.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Changes only a to z; every other byte value comes back unchanged.
unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 0x20) : c; }

// Equal only when both strings end at the same point, so "a.dxa" matches "A.DXA" but "AB" does not
// match "ABC".
bool EqualsIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (AsciiUpper(static_cast<unsigned char>(*a)) != AsciiUpper(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

// 64-bit FNV-1a over the bytes, with a to z upper-cased first, so paths that differ only in ASCII
// letter case give the same hash.
std::uint64_t PathHash(const char* path) {
    std::uint64_t h = 1469598103934665603ull;
    for (; *path != '\0'; ++path) {
        h ^= AsciiUpper(static_cast<unsigned char>(*path));
        h *= 1099511628211ull;
    }
    return h;
}

// True the first time an archive is found damaged (and then remembers it).
bool FirstDamageOf(const char* archivePath) {
    // Duplicate detection is by hash alone, so two paths with equal hashes count as one archive.
    const std::uint64_t h = PathHash(archivePath);
    for (int i = 0; i < damagedArchiveCount; ++i) {
        if (damagedArchives[i] == h) return false;
    }
    if (damagedArchiveCount < kDamagedArchiveSlots) damagedArchives[damagedArchiveCount++] = h;
    return true;
}

// Counts CP932 characters.
std::size_t CountCharacters(const char* text) {
    std::size_t count = 0;
    // A lead byte just before the terminator counts as a one-byte character, so the loop never
    // steps over the zero. For example "A\x82\xA0" gives 2.
    for (std::size_t i = 0; text[i] != '\0'; ++count) {
        i += (IsLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') ? 2 : 1;
    }
    return count;
}

void LogArchiveFailure(const char* format, const char* hostPath) {
    char name[512];
    // The host path is UTF-8 (65001) and is converted to CP932 for the log. One byte is kept back
    // for the terminator; if conversion fails, "?" is written instead.
    const long n = ConvertArchiveText(65001, 932, hostPath, std::strlen(hostPath), name, sizeof(name) - 1);
    if (n < 0) std::snprintf(name, sizeof(name), "?");
    else name[n] = '\0';
    char line[640];
    std::snprintf(line, sizeof(line), format, name);
    LogMessage(line);
}

// Closes the archive whatever its refCount, and empties the last-archive cache if the cache
// pointed at this slot.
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

// Frees only archives with no holders. It runs at initialisation and when AcquireArchive finds the
// table full.
void CloseUnusedArchives() {
    for (int i = 0; i < kArchiveTableSlots; ++i) {
        if (archiveTable[i] != nullptr && archiveTable[i]->refCount <= 0) FreeArchiveSlot(i);
    }
}

OpenFileRecord* RecordOf(KitFileHandle handle) {
    // A handle lacking any of the marker bits is not this layer's. The low 28 bits are the slot,
    // and an empty slot gives null.
    if ((handle & kArchivedFileHandleBits) != kArchivedFileHandleBits) return nullptr;
    const std::uint32_t slot = handle & 0x0FFFFFFFu;
    if (slot >= static_cast<std::uint32_t>(kOpenFileSlots)) return nullptr;
    return openFileTable[slot];
}

// The characters of a host path (UTF-8), counted as the system's wide characters: one
// outside the basic plane counts as two.
std::size_t WideLength(const char* text) {
    std::size_t count = 0;
    // A byte counts as a new character unless it is a UTF-8 continuation byte (10xxxxxx). Lead
    // bytes 0xF0 and above start four-byte sequences and add a second count, as a surrogate pair
    // would. For example "a\xC3\xA9" gives 2.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0'; ++p) {
        if ((*p & 0xC0) != 0x80) ++count;
        if (*p >= 0xF0) ++count;
    }
    return count;
}

// Looks for the archive of a folder prefix (CP932, "/" separators); fills the
// absolute host path of the archive file when one exists. An archive whose absolute
// path is longer than kArchivePathMaxCharacters is not used, its folder is served from
// loose files, and the first such archive is logged.
bool FindArchiveFile(const char* prefix, std::size_t prefixLength, char* hostOut, std::size_t hostSize) {
    char name[kPathMax];
    const char* extension = archiveExtension[0] ? archiveExtension : kDefaultExtension;
    // The name is prefix, ".", extension and a terminator, and it must fit the buffer.
    if (prefixLength + 1 + std::strlen(extension) + 1 > sizeof(name)) return false;
    std::memcpy(name, prefix, prefixLength);
    name[prefixLength] = '.';
    std::strcpy(name + prefixLength + 1, extension);
    char host[kPathMax * 2];
    if (KitHostPath(name, host, sizeof(host)) != 0) return false;
    struct stat st;
    // Only a regular file counts, so a folder named like an archive is passed over.
    if (::stat(host, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char cwd[kPathMax];
    char full[kPathMax * 3];
    int n = -1;
    // The path is made absolute as working folder, "/" and host path. If getcwd fails because the
    // working folder is too long, n stays -1 and the case is handled as a path that is too long;
    // any other getcwd error means no archive.
    if (::getcwd(cwd, sizeof(cwd)) != nullptr) n = std::snprintf(full, sizeof(full), "%s/%s", cwd, host);
    else if (errno != ERANGE && errno != ENAMETOOLONG) return false;
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof(full) ||
        WideLength(full) > static_cast<std::size_t>(kArchivePathMaxCharacters)) {
        // Logged once per run; TerminateArchiveLayer resets the flag.
        if (!pathTooLongLogged) {
            pathTooLongLogged = true;
            char line[kPathMax + 128];
            std::snprintf(line, sizeof(line), "アーカイブファイルのパスが%d文字を超えるため使用できません(%s)",
                          kArchivePathMaxCharacters, name);
            LogMessage(line);
        }
        return false;
    }
    // A path that passed the length check but does not fit the caller's buffer is rejected without
    // a log line.
    if (static_cast<std::size_t>(n) >= hostSize) return false;
    std::memcpy(hostOut, full, static_cast<std::size_t>(n) + 1);
    return true;
}

// Compares whole op tables byte by byte, so a caller's table holding the same function pointers
// counts as that set.
bool IsDefaultSet(const KitFileOps* current, const KitFileOps* set) {
    return set != nullptr && std::memcmp(current, set, sizeof(KitFileOps)) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings

int SetArchiveLayerExtension(const char* extension) {
    // Accepts 1 to kArchiveExtensionMax CP932 characters whose bytes fit the buffer. Null, empty
    // or too long text returns to the default extension, and the call always returns 0.
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    const std::size_t characters = extension ? CountCharacters(extension) : 0;
    if (characters >= 1 && characters <= kArchiveExtensionMax && std::strlen(extension) < sizeof(archiveExtension)) {
        std::memcpy(archiveExtension, extension, std::strlen(extension) + 1);
    } else {
        archiveExtension[0] = '\0';
    }
    // The extension decides which archive files exist for a folder, so cached prefixes no longer
    // apply. Archives already open stay in the table.
    lastPrefixLength = 0;
    return 0;
}

int SetArchiveExtension(const char* extension) { return SetArchiveLayerExtension(extension); }

int SetArchiveLayerKeyText(const char* keyText) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    // Null goes back to the default key text for archives opened later. Archives already open keep
    // the key they were opened with, because AcquireArchive reuses their entries.
    if (keyText == nullptr) {
        archiveKeyTextSet = false;
        std::memset(archiveKeyText, 0, sizeof(archiveKeyText));
        return 0;
    }
    std::size_t n = std::strlen(keyText);
    // Longer key texts are cut to kArchiveKeyTextMax bytes, the same limit as Archive::keyText.
    if (n > kArchiveKeyTextMax) n = kArchiveKeyTextMax;
    std::memcpy(archiveKeyText, keyText, n);
    archiveKeyText[n] = '\0';
    archiveKeyTextSet = true;
    return 0;
}

int SetArchiveKeyText(const char* keyText) { return SetArchiveLayerKeyText(keyText); }

// Installs the other op set only when the current one is the set chosen before, so a caller's own
// op set stays in place. Returns 0 either way.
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
    // Returns -1 when the layer is already initialised. Otherwise it frees archives left without
    // holders by an earlier run.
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
    // By this point the loops above have closed every file and search, so each slot is freed
    // whatever its count.
    for (int i = 0; i < kArchiveTableSlots; ++i) FreeArchiveSlot(i);
    lastPrefixLength = 0;
    lastArchiveIndex = -1;
    // Cleared so that a later run reports damaged archives and a too-long path again.
    damagedArchiveCount = 0;
    pathTooLongLogged = false;
    layerInitialised = false;
    return 0;
}

int StartArchiveLayer() {
    // A -1 from InitArchiveLayer, meaning already initialised, is ignored; the op set is installed
    // in both cases.
    InitArchiveLayer();
    KitSetFileOps(useArchive ? ArchiveLayerFileOps() : KitPlainFileOps());
    return 0;
}

const KitFileOps* ArchiveLayerFileOps() {
    // The entries follow the member order of KitFileOps, because aggregate initialisation assigns
    // them by position. SetUseArchive compares against this table.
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
    // Copies a CP932 path and turns each single-byte "\\" into "/". Two-byte characters are copied
    // whole, so a trail byte 0x5C is kept. For example "a\\b" gives "a/b". Returns the length, or
    // -1 when the result and its terminator do not fit.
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

// Returns a slot whose refCount has been raised by one; the caller must balance it with
// ReleaseArchive. An exact match on the hint slot is tried first, then a scan that ignores ASCII
// letter case, then the file is opened into a new slot. Returns -1 when the path is too long, the
// table is full, memory runs out, or the file is no readable archive.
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
    // With a full table, archives without holders are freed first to make room.
    if (archiveCount >= kArchiveTableSlots) CloseUnusedArchives();
    if (archiveCount >= kArchiveTableSlots) return -1;
    ArchiveTableEntry* entry = static_cast<ArchiveTableEntry*>(std::calloc(1, sizeof(ArchiveTableEntry)));
    if (entry == nullptr) return -1;
    if (OpenArchiveFromFile(&entry->archive, archivePath, archiveKeyTextSet ? archiveKeyText : nullptr) != 0) {
        std::free(entry);
        // The file is there (the caller found it) but is no readable archive: said
        // once per archive, though every file of its folder tries it again.
        if (FirstDamageOf(archivePath)) LogArchiveFailure("アーカイブファイルが壊れているため使用できません(%s)", archivePath);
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

// Drops one reference. At zero the archive stays open until CloseUnusedArchives or termination
// frees it. Unknown slots and counts already at zero give -1.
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

// Finds the archive for a path. It normalises and upper-cases the path, tries the cached prefix,
// and otherwise checks each folder prefix from the left for an archive file named
// "<prefix>.<extension>"; the first folder whose archive opens wins. The rest of the path is
// converted into the archive's code page. On 0 the caller holds one reference on *archiveIndex.
int ResolveArchivePath(const char* path, int* archiveIndex, char* insidePath, std::size_t insideSize,
                       std::size_t* insideLength) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    char normal[kPathMax];
    const int length = NormalizeAssetPath(path, normal, sizeof(normal));
    // Archives are looked for only under the working folder.
    if (length <= 0 || normal[0] == '/') return -1;
    char upper[kPathMax];
    std::memcpy(upper, normal, static_cast<std::size_t>(length) + 1);
    // The upper-case copy is used for the cache and the inner path; normal keeps the original case
    // for the host lookup.
    UpperCaseArchiveText(932, reinterpret_cast<std::uint8_t*>(upper), static_cast<std::size_t>(length));

    int slot = -1;
    std::size_t insideStart = 0;
    // A cache hit needs "/" right after the prefix: with prefix "DATA", "data/a.png" matches but
    // "database/a.png" does not.
    if (lastPrefixLength > 0 && static_cast<std::size_t>(length) > lastPrefixLength &&
        std::memcmp(upper, lastPrefix, lastPrefixLength) == 0 && upper[lastPrefixLength] == '/') {
        slot = AcquireArchive(lastArchivePath, lastArchiveIndex);
        // If the cached archive cannot be acquired, resolution fails without walking the folders
        // again.
        if (slot < 0) return -1;
        insideStart = lastPrefixLength + 1;
    } else {
        // For "img/ui/a.png" this tries "img" and then "img/ui"; the file name itself is never
        // tried as a folder.
        std::size_t pos = 0;
        for (;;) {
            const char* slash = std::strchr(upper + pos, '/');  // "/" is never a trail byte
            if (slash == nullptr) return -1;                     // the file name is not tried
            const std::size_t end = static_cast<std::size_t>(slash - upper);
            if (end == pos) return -1;                           // an empty component
            const std::size_t componentLength = end - pos;
            // A ".." component ends resolution, so that path gets no archive.
            if (componentLength == 2 && upper[pos] == '.' && upper[pos + 1] == '.') return -1;
            // "." is never looked up itself but stays part of longer prefixes.
            const bool isDot = componentLength == 1 && upper[pos] == '.';
            char host[kArchivePathMax];
            if (!isDot && FindArchiveFile(normal, end, host, sizeof(host))) {
                slot = AcquireArchive(host, -1);
                // If the archive file exists but cannot be acquired, deeper folders are still
                // tried.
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
    // The inner path comes from the upper-case copy, so member names are looked up in upper case.
    const long n = ConvertArchiveText(932, archive->codePage, upper + insideStart,
                                      static_cast<std::size_t>(length) - insideStart, insidePath, insideSize);
    if (n < 0) {
        // The reference taken above is returned before failing, so the caller holds nothing on -1.
        ReleaseArchive(slot);
        return -1;
    }
    *archiveIndex = slot;
    *insideLength = static_cast<std::size_t>(n);
    return 0;
}

// ---------------------------------------------------------------------------
// File operations

KitFileHandle OpenArchivedFile(const char* path, int cacheOption, int asyncRead) {
    // 0 is the failing handle throughout this function.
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
    // Zeroed memory; the record becomes visible in openFileTable only once a stream or loose file
    // is open.
    OpenFileRecord* record = slot >= 0 ? static_cast<OpenFileRecord*>(std::calloc(1, sizeof(OpenFileRecord))) : nullptr;
    if (record == nullptr) {
        LogMessage("ファイルの情報を格納するメモリの確保に失敗しました\n");
        return 0;
    }
    record->archiveIndex = -1;

    int archiveIndex;
    char inside[kPathMax * 2];
    std::size_t insideLength;
    // On success the reference taken here either passes to the record or is released below.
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
    // Reached when no archive covers the path or its member could not be opened: the path is then
    // tried as a plain file.
    record->looseFile = KitPlainFileOps()->open(path, cacheOption, asyncRead);
    if (record->looseFile != 0) {
        record->isMember = 0;
        openFileTable[slot] = record;
        ++openFileCount;
        return static_cast<KitFileHandle>(slot) | kArchivedFileHandleBits;
    }
    std::free(record);
    return 0;
}

// Drops the archive reference and closes the stream, or closes the loose file, then frees the
// slot.
int CloseArchivedFile(KitFileHandle handle) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) {
        ReleaseArchive(record->archiveIndex);
        CloseArchiveStream(&record->stream);
    } else {
        KitPlainFileOps()->close(record->looseFile);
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
    return KitPlainFileOps()->tell(record->looseFile);
}

int SeekArchivedFile(KitFileHandle handle, std::int64_t offset, int origin) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return SeekArchiveStream(&record->stream, offset, origin);
    return KitPlainFileOps()->seek(record->looseFile, offset, origin);
}

// Returns whole items. For example, itemSize 4 and itemCount 3 with 10 bytes left reads 10 bytes
// but returns 2. A zero size or count returns 0, and a size product that overflows gives -1.
std::int64_t ReadArchivedFile(void* buffer, std::size_t itemSize, std::size_t itemCount, KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (itemSize == 0 || itemCount == 0) return 0;
    std::size_t total;
    if (__builtin_mul_overflow(itemSize, itemCount, &total)) return -1;
    if (!record->isMember) return KitPlainFileOps()->read(buffer, itemSize, itemCount, record->looseFile);
    const std::uint64_t done = ReadArchiveStream(&record->stream, buffer, total);
    return static_cast<std::int64_t>(done / itemSize);
}

int CheckArchivedFileEof(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return CheckArchiveStreamEof(&record->stream);
    return KitPlainFileOps()->eof(record->looseFile);
}

int CheckArchivedFileIdle(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    if (record->isMember) return CheckArchiveStreamIdle(&record->stream);
    return KitPlainFileOps()->idle(record->looseFile);
}

// 1 for an archive member, 0 for a loose file, -1 for a handle this layer does not know.
int IsArchivedFileHandle(KitFileHandle handle) {
    OpenFileRecord* record = RecordOf(handle);
    if (record == nullptr) return -1;
    return record->isMember ? 1 : 0;
}

// Changes the process working folder; an empty host path means ".".
int ChangeArchiveLayerDirectory(const char* path) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    char host[kPathMax * 2];
    if (path == nullptr || KitHostPath(path, host, sizeof(host)) != 0) return -1;
    if (::chdir(host[0] ? host : ".") != 0) return -1;
    lastPrefixLength = 0;  // the cache holds prefixes relative to the working folder
    lastArchiveIndex = -1;
    return 0;
}

// Directory queries go to the plain op set, since this layer keeps no folder of its own.
int GetArchiveLayerDirectoryBounded(char* buffer, std::size_t size) {
    return KitPlainFileOps()->getDirectoryBounded(buffer, size);
}

int GetArchiveLayerDirectory(char* buffer) { return KitPlainFileOps()->getDirectory(buffer); }

// A pattern that resolves to an archive is searched only inside that archive, with no loose-file
// fallback. It returns -1 when no slot is free, memory runs out, or the chosen search finds
// nothing.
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
        search->looseSearch = KitPlainFileOps()->findFirst(pattern, out);
        if (search->looseSearch == -1) {
            std::free(search);
            return -1;
        }
    }
    // The token is the slot index, which FindNextArchivedFile and CloseArchivedFileSearch check
    // against kSearchSlots.
    searchTable[token] = search;
    return token;
}

int FindNextArchivedFile(KitSearchToken token, KitFileFindData* out) {
    if (token < 0 || token >= kSearchSlots || out == nullptr) return -1;
    LayerSearch* search = searchTable[token];
    if (search == nullptr) return -1;
    if (search->isArchive) return FindNextInArchive(search->archiveSearch, out);
    return KitPlainFileOps()->findNext(search->looseSearch, out);
}

// Closes the archive search and releases its reference, or closes the plain search, then frees the
// slot for reuse.
int CloseArchivedFileSearch(KitSearchToken token) {
    std::lock_guard<std::recursive_mutex> guard(layerLock);
    if (token < 0 || token >= kSearchSlots) return -1;
    LayerSearch* search = searchTable[token];
    if (search == nullptr) return -1;
    if (search->isArchive) {
        CloseArchiveSearch(search->archiveSearch);
        ReleaseArchive(search->archiveIndex);
    } else {
        KitPlainFileOps()->findClose(search->looseSearch);
    }
    std::free(search);
    searchTable[token] = nullptr;
    return 0;
}
