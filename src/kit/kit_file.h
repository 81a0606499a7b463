// The kit reads every file (pictures, sounds, movies, font data, searches) through
// one table of file operations. The plain set reads loose files; the asset layer
// installs its own set, which serves a path from the archive of its folder or from
// the loose file. Paths are the program's own texts (CP932), with "\\" or "/" as
// separators; the operations map them to the host's file names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

using KitFileHandle = std::uint32_t;  // 0 = failure
using KitSearchToken = std::intptr_t; // -1 = none

struct KitFileFindData {
    char name[780];             // CP932, NUL-terminated
    int isDirectory;
    std::uint64_t size;
    std::int64_t creationTime;  // seconds since 1970 (UTC)
    std::int64_t lastWriteTime; // seconds since 1970 (UTC)
};

struct KitFileOps {
    KitFileHandle (*open)(const char* path, int cacheOption, int asyncRead);
    int (*close)(KitFileHandle handle);                  // 0, -1 invalid
    std::int64_t (*tell)(KitFileHandle handle);          // -1 invalid
    int (*seek)(KitFileHandle handle, std::int64_t offset, int origin);  // origin 0 start, 1 current, 2 end
    std::int64_t (*read)(void* buffer, std::size_t itemSize, std::size_t itemCount, KitFileHandle handle);
    int (*eof)(KitFileHandle handle);                    // -1 at end (or invalid), 0 otherwise
    int (*idle)(KitFileHandle handle);                   // 1 no read pending
    int (*isArchived)(KitFileHandle handle);             // 1 member, 0 loose, -1 invalid
    int (*changeDirectory)(const char* path);
    int (*getDirectory)(char* buffer);                   // buffer of at least 4096 bytes
    int (*getDirectoryBounded)(char* buffer, std::size_t size);
    KitSearchToken (*findFirst)(const char* pattern, KitFileFindData* out);
    int (*findNext)(KitSearchToken token, KitFileFindData* out);  // 0, -1 at the end
    int (*findClose)(KitSearchToken token);
};

// The plain set over loose files.
const KitFileOps* KitPlainFileOps();
// Installs a set (nullptr restores the plain set). The table is copied.
void KitSetFileOps(const KitFileOps* ops);
// The set in force.
const KitFileOps* KitCurrentFileOps();

// The host file name (UTF-8) of a program path (CP932, "\\" or "/" separators): the
// separators are mapped without touching the second byte of a two-byte character, and
// each folder and file name is matched against what exists without regard to case.
// Names that do not exist yet are kept as given. Returns 0, or -1 when the path cannot
// be converted or does not fit.
int KitHostPath(const char* path, char* out, std::size_t size);

// 1 when name (CP932) matches pattern (CP932) with "*" (any run of characters) and "?"
// (one character, a two-byte character counting as one; nothing where the name is at
// a "." or at its end, so "Sv??.bin" takes "Sv.bin", "Sv3.bin" and "Sv03.bin"), letters
// matched without regard to case; "*.*" matches every name.
int KitMatchWildcard(const char* pattern, const char* name);

// Opens a host file with the open(2) flags given (O_NONBLOCK, O_NOCTTY and O_CLOEXEC
// added) only when it is a regular file, or, with O_CREAT, when nothing is there yet. A
// FIFO, device, socket or folder there is never opened, nor one put there in between
// (what was opened is tested), and the open never waits on a FIFO. The descriptor, or
// -1 (errno EINVAL where something other than a regular file stands).
int KitOpenRegularFd(const char* hostPath, int flags, int mode);

// The size in bytes of an open file, or -1 when it cannot be told.
long long KitOpenFileSize(std::FILE* f);

// Opens a host file for binary reading only when it is a regular file. A FIFO, device,
// socket or folder counts as missing (nullptr, errno ENOENT), and the open never waits
// for a writer on the other end of a FIFO.
std::FILE* KitOpenRegularFile(const char* hostPath);

// Opens a host file for writing (append 0: emptied, append 1: at its end) only when it is
// a regular file or does not exist yet (it is then created); a link to a regular file is
// followed, as the readers follow it. A FIFO, device, socket or folder there is never
// opened for writing (nullptr), and the open never waits for a reader of a FIFO.
std::FILE* KitOpenRegularFileForWriting(const char* hostPath, int append);

// Writes size bytes to path (a program path) without ever losing the previous file:
// the bytes go to "<path>.part" in the same folder, every write is checked, the file is
// flushed and synced to disk, renamed over path, and the folder is synced so that the
// rename itself survives a power loss. An existing file keeps its permission bits.
// Returns 0, or -1 when the file cannot be written: the previous file (if any) is left
// as it was and the temporary file removed. An existing path that may not be written
// (a read-only file, or a folder, FIFO or device: nothing of it is opened) is such a
// failure; a link at path is replaced by the new file (what it points to is left). When
// only the final sync of the folder fails, the new file is in place and -2 tells that
// it is not known to be on disk.
int KitWriteFileReplacing(const char* path, const void* bytes, std::size_t size);

// KitWriteFileReplacing for bytes that are not at hand all at once: fill writes them in
// pieces through KitSinkWrite and returns 0, or -1 to give the write up (the previous
// file then stays as it was). Returns as KitWriteFileReplacing.
struct KitWriteSink;
int KitWriteFileReplacingFrom(const char* path, int (*fill)(KitWriteSink* sink, void* context), void* context);
// Adds bytes to the file being written. 0, or -1 when they could not be written.
int KitSinkWrite(KitWriteSink* sink, const void* bytes, std::size_t size);

// 0 when the replacing writer may put a new file at a program path: nothing stands
// there, or a regular file that may be written; -1 for a read-only file, a folder, FIFO
// or device, or a path that cannot be looked at.
int KitMayReplaceFile(const char* path);

// A replacing write in two halves, for files that must change together: the new file
// is written, synced and checked in its temporary file first, with nothing of the
// previous file touched, and put in place later (or dropped).
struct KitPreparedFile {
    char target[4096];     // host path of the file to replace; "" when nothing is prepared
    char temporary[4104];  // "<target>.part"
};
// Writes size bytes to the temporary file of path as KitWriteFileReplacing does, up to
// the rename. 0 prepared; -1 as KitWriteFileReplacing (the previous file as it was, no
// temporary file, nothing prepared).
int KitPrepareFileReplacing(const char* path, const void* bytes, std::size_t size, KitPreparedFile* prepared);
// Puts a prepared file in place and syncs its folder. 0 in place and on disk; -1 not
// in place (nothing prepared, or something that may not be written stands at the path
// by now: it is left, and the temporary file removed); -2 in place, but the sync of the
// folder failed. Nothing is prepared afterwards.
int KitCommitPreparedFile(KitPreparedFile* prepared);
// Removes the temporary file of a prepared file that is not to be put in place.
void KitDiscardPreparedFile(KitPreparedFile* prepared);

// Removes the file at a program path: a regular file, or a link, FIFO or device node in
// its place (what a link points to is left). The folder is not synced (KitSyncFolder).
// 0 when no such file is left there (removed, or never there); -1 when it could not be
// removed, or when a folder stands there (it stays; logged).
int KitRemoveFile(const char* path);
// Syncs the folder that holds a program path, so that the renames and removals in it
// are on disk. 0, or -1.
int KitSyncFolder(const char* path);

// Test seam of the writes above: makes one step of the following writes fail, or kills
// the process right there (to test what an interrupted write leaves behind).
enum KitWriteStep {
    kKitWriteStepNone = -1,
    kKitWriteStepBytes = 0,   // once a temporary file holds afterBytes bytes
    kKitWriteStepSync,        // the sync of the temporary file
    kKitWriteStepRename,      // the rename over the target
    kKitWriteStepFolderSync,  // the sync of the folder after a rename or a removal
    kKitWriteStepRemove,      // the removal of a file (KitRemoveFile)
};
struct KitWriteFault {
    int step;             // KitWriteStep
    long long afterBytes; // for kKitWriteStepBytes
    int killProcess;      // 1: SIGKILL instead of a failure
    int passOver = 0;     // occurrences of the step that pass before the fault strikes (it
                          // strikes at every later one); a temporary file reaching
                          // afterBytes is one occurrence
};
// nullptr switches the fault off.
void KitSetWriteFault(const KitWriteFault* fault);
