/*
 * Tests the kit's named mutexes, locks found by name from other threads and processes. It covers
 * which names and handles are refused, that opening needs a name that exists, that holds are
 * counted across handles in one thread, and that other threads and processes wait until the holder
 * lets go. It also checks that a holder killed by a signal does not block the next taker, and that
 * the lock is refused when its "<name>.lock" path is a FIFO, a symlink or a folder. Create and
 * open give positive handles; calls on bad handles give -1.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "kit/kit_mutex.h"
#include "media_fixtures.h"

namespace {

// Test programs run in parallel: each uses names of its own.
const char* Name(const char* stem) {
    // One name per known stem, built once from this process's pid and cached, so repeated calls
    // return the same string. Any other stem is returned as it is.
    static std::string names[3];
    static const char* stems[3] = {"OpenByNameLock", "ThreadLock", "CrashLock"};
    for (int i = 0; i < 3; ++i) {
        if (std::string(stem) == stems[i]) {
            if (names[i].empty()) names[i] = ProcessFileName(stem, "");
            return names[i].c_str();
        }
    }
    return stem;
}

TEST(NamedMutex, RejectsBadNamesAndHandles) {
    // Refused: null, empty, a leading dot, a slash, a parent step, non-ASCII letters, and a name
    // of 65 characters.
    const char* bad[] = {nullptr, "", ".hidden", "a/b", "../x", "名前",
                         "x2345678901234567890123456789012345678901234567890123456789012345"};
    for (const char* name : bad) EXPECT_EQ(-1, KitCreateNamedMutex(name)) << (name ? name : "null");
    const int handles[] = {0, -1, 12345};
    for (int h : handles) {
        EXPECT_EQ(-1, KitWaitNamedMutex(h));
        EXPECT_EQ(-1, KitReleaseNamedMutex(h));
        EXPECT_EQ(-1, KitCloseNamedMutex(h));
    }
}

TEST(NamedMutex, OpenFindsOnlyExistingNames) {
    EXPECT_EQ(-1, KitOpenNamedMutex("NeverCreatedLock"));
    int created = KitCreateNamedMutex(Name("OpenByNameLock"));
    ASSERT_GT(created, 0);
    int opened = KitOpenNamedMutex(Name("OpenByNameLock"));
    ASSERT_GT(opened, 0);
    EXPECT_NE(created, opened);
    // Two handles on one name in one thread: both waits succeed and the holds add up. After two
    // releases a third has no hold left to give back.
    EXPECT_EQ(0, KitWaitNamedMutex(opened));
    EXPECT_EQ(0, KitWaitNamedMutex(created));  // the owning thread may take it again
    EXPECT_EQ(0, KitReleaseNamedMutex(opened));
    EXPECT_EQ(0, KitReleaseNamedMutex(created));
    EXPECT_EQ(-1, KitReleaseNamedMutex(created));  // no hold left
    EXPECT_EQ(0, KitCloseNamedMutex(opened));
    EXPECT_EQ(-1, KitWaitNamedMutex(opened));      // closed handle
    EXPECT_EQ(0, KitCloseNamedMutex(created));
}

TEST(NamedMutex, OtherThreadWaitsForRelease) {
    int h = KitCreateNamedMutex(Name("ThreadLock"));
    ASSERT_GT(h, 0);
    ASSERT_EQ(0, KitWaitNamedMutex(h));
    std::atomic<bool> taken{false};
    std::thread other([&] {
        int mine = KitOpenNamedMutex(Name("ThreadLock"));
        EXPECT_EQ(0, KitWaitNamedMutex(mine));
        taken = true;
        EXPECT_EQ(0, KitReleaseNamedMutex(mine));
        EXPECT_EQ(0, KitCloseNamedMutex(mine));
    });
    // After 100 ms the other thread must still be blocked in its wait. A release on -1 fails and
    // frees nothing; only the release on h lets the thread go on.
    usleep(100000);
    EXPECT_FALSE(taken.load());
    EXPECT_EQ(-1, KitReleaseNamedMutex(-1));
    EXPECT_EQ(0, KitReleaseNamedMutex(h));
    other.join();
    EXPECT_TRUE(taken.load());
    EXPECT_EQ(0, KitCloseNamedMutex(h));
}

// A child process takes the lock and then is killed while holding it: the next
// taker must get it. While the child lives, it must be held against us.
TEST(NamedMutex, HolderKilledDoesNotBlockNextRun) {
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(0, pipe(toParent));
    ASSERT_EQ(0, pipe(toChild));
    // Taken before the fork because the name holds the pid, and a name made in the child from its
    // own pid would differ.
    const char* name = Name("CrashLock");  // the child uses the parent's name
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int h = KitCreateNamedMutex(name);
        // The child leaves with _exit, so the forked copy of the test program runs no gtest or
        // static teardown; each failed step has its own exit code.
        if (h <= 0 || KitWaitNamedMutex(h) != 0) _exit(2);
        char c = 'h';
        if (write(toParent[1], &c, 1) != 1) _exit(3);
        if (read(toChild[0], &c, 1) != 1) _exit(4);
        raise(SIGKILL);  // dies holding the lock
        _exit(5);
    }
    char c = 0;
    // The child's byte means it holds the lock before the parent makes its handle and starts the
    // waiter.
    ASSERT_EQ(1, read(toParent[0], &c, 1));
    int h = KitCreateNamedMutex(name);
    ASSERT_GT(h, 0);
    std::atomic<bool> taken{false};
    std::thread waiter([&] {
        EXPECT_EQ(0, KitWaitNamedMutex(h));
        taken = true;
    });
    // With the child still alive after 150 ms, the waiter must still be blocked.
    usleep(150000);
    EXPECT_FALSE(taken.load()) << "the living child's hold was not respected";
    // 'k' makes the child kill itself while holding the lock; waitpid confirms death by a signal,
    // after which the waiter must get the lock.
    c = 'k';
    ASSERT_EQ(1, write(toChild[1], &c, 1));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status));
    waiter.join();
    EXPECT_TRUE(taken.load());
    // the waiter thread holds it; closing the last handle from here gives it up with the file
    EXPECT_EQ(0, KitCloseNamedMutex(h));
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST(NamedMutex, OnlyARegularLockFileServes) {
    // For each of the three names, its "<name>.lock" path is first taken by a FIFO, by a symlink
    // to /dev/null, or by a folder.
    const std::string fifo = ProcessFileName("FifoLock", "");
    const std::string device = ProcessFileName("DeviceLock", "");
    const std::string folder = ProcessFileName("FolderLock", "");
    ASSERT_EQ(0, mkfifo((fifo + ".lock").c_str(), 0644));
    ASSERT_EQ(0, symlink("/dev/null", (device + ".lock").c_str()));
    ASSERT_EQ(0, mkdir((folder + ".lock").c_str(), 0755));
    for (const std::string& name : {fifo, device, folder}) {
        EXPECT_EQ(-1, KitCreateNamedMutex(name.c_str())) << name;
        EXPECT_EQ(-1, KitOpenNamedMutex(name.c_str())) << name;
    }
    struct stat st = {};
    // Refusing is not enough: each path must be left as it was. lstat sees the symlink itself
    // rather than /dev/null.
    EXPECT_TRUE(stat((fifo + ".lock").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(lstat((device + ".lock").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    EXPECT_TRUE(stat((folder + ".lock").c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    unlink((fifo + ".lock").c_str());
    unlink((device + ".lock").c_str());
    rmdir((folder + ".lock").c_str());
}

}  // namespace
