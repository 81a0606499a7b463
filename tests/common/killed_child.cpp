/*
 * Forks a child for the test body and tells, from the waitpid status, whether SIGKILL ended it.
 */
#include "common/killed_child.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

bool EndsKilled(const std::function<void()>& body) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        body();
        // _exit skips atexit handlers and stdio flushing in the child.
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
