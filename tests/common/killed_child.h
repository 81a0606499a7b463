// Runs a piece of a test in a child process of its own, to see what a process killed
// part-way leaves behind.
#pragma once

#include <functional>

// Runs body in a forked child. True when the child died by SIGKILL; false when it ended
// otherwise (a body that returns ends it with a normal exit) or could not be started.
bool EndsKilled(const std::function<void()>& body);
