// Named mutex shared between runs of the program on this machine. The lock is held
// through the kernel (a lock on the file "<name>.lock" in the working folder), so it
// is freed when its holder ends, also when it crashes: a crashed run never blocks
// the next one. Within the process the owning thread may take it again (each wait
// needs its release), and other threads wait for it.
// Handles are ints: 0 is never valid, -1 is failure. Names are 1 to 64 characters of
// A-Z, a-z, 0-9, '_', '-' and '.' (not starting with '.').
#pragma once

// Creates the mutex (or joins it when it exists) without taking it.
int KitCreateNamedMutex(const char* name);
// Opens an existing mutex by name: one this process created, or the lock file another
// run left (-1 when neither exists).
int KitOpenNamedMutex(const char* name);
// Waits without time-out until this thread holds the mutex. 0, or -1 for a bad handle
// or a failed lock.
int KitWaitNamedMutex(int handle);
// Gives up one hold of the calling thread. 0, or -1 when the thread does not hold it.
int KitReleaseNamedMutex(int handle);
// Closes a handle. When the last handle of a name closes, a hold still kept is given
// up. The lock file stays.
int KitCloseNamedMutex(int handle);
