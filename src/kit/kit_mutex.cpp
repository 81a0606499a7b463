/*
 * Keeps a fixed table of lock names, each backed by an open descriptor of "<name>.lock" that
 * carries an exclusive flock, and a table of handles that point at those names. Opening a name
 * finds or adds its entry under tableLock and hands out a handle that encodes a serial and a slot.
 * Waiting first settles which thread of this process owns the entry, using the entry's own mutex
 * and condition variable, and only then takes the flock. Releasing counts the depth down and
 * unlocks the file at zero. Closing the last handle of a name gives up the calling thread's hold
 * and closes the file.
 */
#include "kit/kit_mutex.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "kit/kit_file.h"
#include "kit/kit_log.h"

namespace {

constexpr int kNameCapacity = 16;    // distinct names open at once
constexpr int kHandleCapacity = 64;  // handles open at once
constexpr int kNameMax = 64;

struct NamedLock {
    bool used;
    char name[kNameMax + 1];
    int fd;
    int handles;                  // open handles on this name
    std::mutex local;             // guards owner and depth
    std::condition_variable freed;
    std::thread::id owner;        // default id: nobody
    // Number of waits the owning thread has made without a matching release; the flock is held
    // while it is above zero.
    int depth;
};

struct MutexHandle {
    int lockIndex;  // -1 free
    int serial;
};

std::mutex tableLock;
NamedLock locks[kNameCapacity];
MutexHandle handles[kHandleCapacity] = {};
int nextSerial = 1;
// The handle table starts zeroed, where lockIndex 0 would point at lock 0; every entry point calls
// PrepareHandlesLocked under tableLock before reading handles, so all slots are first marked free
// (-1).
bool handlesReady = false;

void PrepareHandlesLocked() {
    if (handlesReady) return;
    for (MutexHandle& h : handles) h.lockIndex = -1;
    handlesReady = true;
}

bool ValidName(const char* name) {
    // The allowed characters exclude '/', so the file stays in the working folder.
    if (name == nullptr || name[0] == '\0' || name[0] == '.') return false;
    std::size_t n = 0;
    for (const char* p = name; *p != '\0'; ++p, ++n) {
        // A 65th character fails here, so the longest name plus ".lock" (64 + 5 + 1 bytes) fits in
        // path.
        if (n >= static_cast<std::size_t>(kNameMax)) return false;
        char c = *p;
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

int FindLockLocked(const char* name) {
    for (int i = 0; i < kNameCapacity; ++i) {
        if (locks[i].used && std::strcmp(locks[i].name, name) == 0) return i;
    }
    return -1;
}

// Makes a handle for lock i; -1 when the handle table is full.
int NewHandleLocked(int lockIndex) {
    for (int slot = 0; slot < kHandleCapacity; ++slot) {
        if (handles[slot].lockIndex != -1) continue;
        handles[slot].lockIndex = lockIndex;
        handles[slot].serial = nextSerial;
        // Serials wrap from 2^20 back to 1, so a handle stays positive and is never 0; for example
        // serial 3 in slot 5 gives 3 * 64 + 5 = 197.
        nextSerial = nextSerial >= (1 << 20) ? 1 : nextSerial + 1;
        locks[lockIndex].handles += 1;
        return handles[slot].serial * kHandleCapacity + slot;
    }
    return -1;
}

// The lock behind a handle, or nullptr.
NamedLock* LockOfHandleLocked(int handle, int* slotOut) {
    if (handle <= 0) return nullptr;
    // Reverses the encoding: 197 % 64 = 5 and 197 / 64 = 3; a closed slot (-1) or one reused under
    // a newer serial makes an old handle yield nullptr.
    int slot = handle % kHandleCapacity;
    int serial = handle / kHandleCapacity;
    if (handles[slot].lockIndex < 0 || handles[slot].serial != serial) return nullptr;
    if (slotOut != nullptr) *slotOut = slot;
    return &locks[handles[slot].lockIndex];
}

NamedLock* LockOfHandle(int handle) {
    std::lock_guard<std::mutex> guard(tableLock);
    PrepareHandlesLocked();
    return LockOfHandleLocked(handle, nullptr);
}

// Opens (or creates) the lock file and registers the name; -1 on failure.
int AddLockLocked(const char* name, bool create) {
    char path[kNameMax + 8];
    std::snprintf(path, sizeof path, "%s.lock", name);
    // Only a regular file serves: a FIFO, device or folder of that name is not opened.
    const int fd = KitOpenRegularFd(path, O_RDWR | (create ? O_CREAT : 0), 0644);
    if (fd < 0) {
        // Opening without create stays quiet, so KitOpenNamedMutex on a missing file just returns
        // -1.
        if (create) {
            KitLog("kit: named mutex %s: the lock file cannot be opened (errno %d)", name, errno);
        }
        return -1;
    }
    for (int i = 0; i < kNameCapacity; ++i) {
        if (locks[i].used) continue;
        locks[i].used = true;
        std::snprintf(locks[i].name, sizeof locks[i].name, "%s", name);
        locks[i].fd = fd;
        locks[i].handles = 0;
        locks[i].owner = std::thread::id();
        locks[i].depth = 0;
        return i;
    }
    ::close(fd);
    KitLog("kit: named mutex: too many names in use");
    return -1;
}

int OpenByName(const char* name, bool create) {
    if (!ValidName(name)) {
        KitLog("kit: named mutex: invalid name");
        return -1;
    }
    std::lock_guard<std::mutex> guard(tableLock);
    PrepareHandlesLocked();
    int index = FindLockLocked(name);
    if (index < 0) index = AddLockLocked(name, create);
    if (index < 0) return -1;
    int handle = NewHandleLocked(index);
    if (handle < 0) {
        KitLog("kit: named mutex: too many handles in use");
        // An entry that has no handles yet is dropped again; a name that already had handles keeps
        // them.
        if (locks[index].handles == 0) {
            ::close(locks[index].fd);
            locks[index].used = false;
        }
    }
    return handle;
}

int FlockRetrying(int fd, int op) {
    for (;;) {
        if (::flock(fd, op) == 0) return 0;
        // A signal interruption is retried; any other error returns -1 with errno left for the
        // caller's log line.
        if (errno != EINTR) return -1;
    }
}

}  // namespace

int KitCreateNamedMutex(const char* name) { return OpenByName(name, true); }

int KitOpenNamedMutex(const char* name) { return OpenByName(name, false); }

int KitWaitNamedMutex(int handle) {
    NamedLock* lock = LockOfHandle(handle);
    if (lock == nullptr) return -1;
    std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(lock->local);
    // Same thread again: it already holds both the ownership and the flock, so only the depth
    // grows.
    if (lock->owner == self) {
        lock->depth += 1;
        return 0;
    }
    lock->freed.wait(guard, [lock] { return lock->owner == std::thread::id(); });
    lock->owner = self;  // other threads of this process wait on the condition from here on
    // The flock may block on another process; local is unlocked meanwhile so other threads of this
    // process reach the wait on freed instead of blocking on the mutex.
    guard.unlock();
    if (FlockRetrying(lock->fd, LOCK_EX) != 0) {
        KitLog("kit: named mutex %s: the lock cannot be taken (errno %d)", lock->name, errno);
        // Ownership is handed back and waiters are woken, so another thread can try.
        guard.lock();
        lock->owner = std::thread::id();
        lock->freed.notify_all();
        return -1;
    }
    guard.lock();
    lock->depth = 1;
    return 0;
}

namespace {

int ReleaseHold(NamedLock* lock, bool all) {
    std::lock_guard<std::mutex> guard(lock->local);
    if (lock->owner != std::this_thread::get_id()) return -1;
    // all, used by close, drops every hold at once.
    lock->depth = all ? 0 : lock->depth - 1;
    if (lock->depth > 0) return 0;
    FlockRetrying(lock->fd, LOCK_UN);
    lock->depth = 0;
    lock->owner = std::thread::id();
    lock->freed.notify_all();
    return 0;
}

}  // namespace

int KitReleaseNamedMutex(int handle) {
    NamedLock* lock = LockOfHandle(handle);
    if (lock == nullptr) return -1;
    return ReleaseHold(lock, false);
}

int KitCloseNamedMutex(int handle) {
    std::lock_guard<std::mutex> guard(tableLock);
    PrepareHandlesLocked();
    int slot = -1;
    NamedLock* lock = LockOfHandleLocked(handle, &slot);
    if (lock == nullptr) return -1;
    handles[slot].lockIndex = -1;
    lock->handles -= 1;
    if (lock->handles > 0) return 0;
    // ReleaseHold acts only when the calling thread holds the lock.
    ReleaseHold(lock, true);
    ::close(lock->fd);
    lock->fd = -1;
    lock->used = false;
    return 0;
}
