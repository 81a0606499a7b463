// Reading and appending only regular files, and the replacing file writer every other
// file write of the program goes through.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/kit_file.h"
#include "kit/kit_log.h"

// The temporary file a replacing write fills, and how much it holds.
struct KitWriteSink {
    int fd;
    long long written;
    bool pastFaultMark;  // the seam's byte mark was reached in this file
};

namespace {

constexpr std::size_t kHostPathSize = sizeof(KitPreparedFile::target);
// Bytes handed to one write call: a kill part-way leaves a cut temporary file.
constexpr std::size_t kWriteChunk = 16384;

KitWriteFault writeFault = {kKitWriteStepNone, -1, 0};
int faultOccurrences = 0;  // of the seam's step since it was set

// True when the seam says this step fails; kills the process when it says so.
bool FaultAt(int step) {
    if (writeFault.step != step) return false;
    if (faultOccurrences < writeFault.passOver) {
        ++faultOccurrences;
        return false;
    }
    if (writeFault.killProcess) raise(SIGKILL);
    errno = EIO;
    return true;
}

bool WriteAll(KitWriteSink* sink, const unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        std::size_t chunk = size - done < kWriteChunk ? size - done : kWriteChunk;
        if (writeFault.step == kKitWriteStepBytes && writeFault.afterBytes >= 0 && !sink->pastFaultMark) {
            const long long room = writeFault.afterBytes - sink->written;
            if (room <= 0) {
                sink->pastFaultMark = true;
                if (FaultAt(kKitWriteStepBytes)) return false;
            } else if (static_cast<unsigned long long>(room) < chunk) {
                chunk = static_cast<std::size_t>(room);
            }
        }
        const ssize_t n = ::write(sink->fd, bytes + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
        sink->written += n;
    }
    return true;
}

struct WholeBytes {
    const void* bytes;
    std::size_t size;
};

int FillWithWholeBytes(KitWriteSink* sink, void* context) {
    const WholeBytes* whole = static_cast<const WholeBytes*>(context);
    return KitSinkWrite(sink, whole->bytes, whole->size);
}

// Syncs the folder that holds path, so that a rename in it is on disk.
bool SyncFolderOf(const char* path) {
    char folder[kHostPathSize];
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::snprintf(folder, sizeof folder, ".");
    } else if (slash == path) {
        std::snprintf(folder, sizeof folder, "/");
    } else {
        const std::size_t n = static_cast<std::size_t>(slash - path);
        if (n >= sizeof folder) return false;
        std::memcpy(folder, path, n);
        folder[n] = '\0';
    }
    if (FaultAt(kKitWriteStepFolderSync)) return false;
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // File systems that cannot sync a folder keep their renames in order anyway.
    if (!ok && (errno == EINVAL || errno == ENOTSUP || errno == EROFS)) ok = true;
    ::close(fd);
    return ok;
}

}  // namespace

int KitOpenRegularFd(const char* hostPath, int flags, int mode) {
    if (hostPath == nullptr) return -1;
    // Looked at first: opening a device may act on it. Without O_NONBLOCK the open of a
    // FIFO would wait for the other end.
    struct stat st;
    if (::stat(hostPath, &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(hostPath, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

long long KitOpenFileSize(std::FILE* f) {
    struct stat st;
    return f != nullptr && ::fstat(fileno(f), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

std::FILE* KitOpenRegularFile(const char* hostPath) {
    const int fd = KitOpenRegularFd(hostPath, O_RDONLY, 0);
    if (fd < 0) {
        if (errno == EINVAL) errno = ENOENT;  // no regular file of that name
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "rb");
    if (f == nullptr) ::close(fd);
    return f;
}

std::FILE* KitOpenRegularFileForWriting(const char* hostPath, int append) {
    const int fd = KitOpenRegularFd(hostPath, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), 0666);
    if (fd < 0) return nullptr;
    if (!append && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    // O_NONBLOCK means nothing to a regular file: it stays.
    std::FILE* f = ::fdopen(fd, append ? "ab" : "wb");
    if (f == nullptr) ::close(fd);
    return f;
}

void KitSetWriteFault(const KitWriteFault* fault) {
    if (fault == nullptr) {
        writeFault = {kKitWriteStepNone, -1, 0};
    } else {
        writeFault = *fault;
    }
    faultOccurrences = 0;
}

int KitSinkWrite(KitWriteSink* sink, const void* bytes, std::size_t size) {
    if (sink == nullptr || (bytes == nullptr && size > 0)) return -1;
    return WriteAll(sink, static_cast<const unsigned char*>(bytes), size) ? 0 : -1;
}

namespace {

// 0 when target may be replaced: nothing is there, or a regular file that could be
// opened for writing itself (a read-only file stays as it is: the write permission of
// the folder alone would let the rename replace it, even for a user the permission bits
// do not bind). *mode: the permission bits the new file takes, *keepMode whether they
// are the old file's.
int CheckReplaceable(const char* target, mode_t* mode, bool* keepMode) {
    *mode = 0666;
    *keepMode = false;
    struct stat st;
    if (::stat(target, &st) == 0) {
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(target, W_OK) != 0) return -1;
        *mode = st.st_mode & 07777;
        *keepMode = true;
        return 0;
    }
    return errno == ENOENT ? 0 : -1;
}

int PrepareFrom(const char* path, int (*fill)(KitWriteSink* sink, void* context), void* context,
                KitPreparedFile* prepared) {
    if (prepared == nullptr) return -1;
    prepared->target[0] = '\0';
    prepared->temporary[0] = '\0';
    if (path == nullptr || fill == nullptr) return -1;
    char target[kHostPathSize];
    if (KitHostPath(path, target, sizeof target) != 0) return -1;
    char temporary[sizeof prepared->temporary];
    const int n = std::snprintf(temporary, sizeof temporary, "%s.part", target);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof temporary) return -1;
    mode_t mode = 0666;
    bool keepMode = false;
    if (CheckReplaceable(target, &mode, &keepMode) != 0) return -1;

    // A temporary file left by an interrupted write is ours to replace.
    ::unlink(temporary);
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    bool ok = true;
    if (keepMode && ::fchmod(fd, mode) != 0) ok = false;
    KitWriteSink sink = {fd, 0, false};
    ok = ok && fill(&sink, context) == 0;
    ok = ok && !FaultAt(kKitWriteStepSync) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temporary);
        return -1;
    }
    std::memcpy(prepared->target, target, sizeof target);
    std::memcpy(prepared->temporary, temporary, sizeof temporary);
    return 0;
}

}  // namespace

int KitMayReplaceFile(const char* path) {
    char target[kHostPathSize];
    if (path == nullptr || KitHostPath(path, target, sizeof target) != 0) return -1;
    mode_t mode = 0666;
    bool keepMode = false;
    return CheckReplaceable(target, &mode, &keepMode);
}

int KitPrepareFileReplacing(const char* path, const void* bytes, std::size_t size, KitPreparedFile* prepared) {
    if (bytes == nullptr && size > 0) {
        if (prepared != nullptr) prepared->target[0] = '\0';
        return -1;
    }
    WholeBytes whole = {bytes, size};
    return PrepareFrom(path, FillWithWholeBytes, &whole, prepared);
}

int KitCommitPreparedFile(KitPreparedFile* prepared) {
    if (prepared == nullptr || prepared->target[0] == '\0') return -1;
    // What stands at the path now decides: a read-only file or a folder put there since
    // the file was prepared is not replaced either.
    mode_t mode = 0666;
    bool keepMode = false;
    const bool ok = CheckReplaceable(prepared->target, &mode, &keepMode) == 0 && !FaultAt(kKitWriteStepRename) &&
                    std::rename(prepared->temporary, prepared->target) == 0;
    if (!ok) {
        KitDiscardPreparedFile(prepared);
        return -1;
    }
    const bool synced = SyncFolderOf(prepared->target);
    prepared->target[0] = '\0';
    prepared->temporary[0] = '\0';
    return synced ? 0 : -2;
}

void KitDiscardPreparedFile(KitPreparedFile* prepared) {
    if (prepared == nullptr || prepared->target[0] == '\0') return;
    ::unlink(prepared->temporary);
    prepared->target[0] = '\0';
    prepared->temporary[0] = '\0';
}

int KitWriteFileReplacing(const char* path, const void* bytes, std::size_t size) {
    KitPreparedFile prepared;
    if (KitPrepareFileReplacing(path, bytes, size, &prepared) != 0) return -1;
    return KitCommitPreparedFile(&prepared);
}

int KitWriteFileReplacingFrom(const char* path, int (*fill)(KitWriteSink* sink, void* context), void* context) {
    KitPreparedFile prepared;
    if (PrepareFrom(path, fill, context, &prepared) != 0) return -1;
    return KitCommitPreparedFile(&prepared);
}

int KitRemoveFile(const char* path) {
    char target[kHostPathSize];
    if (path == nullptr || KitHostPath(path, target, sizeof target) != 0) return -1;
    struct stat st;
    if (::lstat(target, &st) != 0) return errno == ENOENT ? 0 : -1;
    if (S_ISDIR(st.st_mode)) {
        // A folder is never the file asked for: it stays, and the caller hears so.
        KitLog("kit: cannot remove %s: a folder stands there", path);
        return -1;
    }
    if (FaultAt(kKitWriteStepRemove)) return -1;
    return ::unlink(target) == 0 || errno == ENOENT ? 0 : -1;
}

int KitSyncFolder(const char* path) {
    char target[kHostPathSize];
    if (path == nullptr || KitHostPath(path, target, sizeof target) != 0) return -1;
    return SyncFolderOf(target) ? 0 : -1;
}
