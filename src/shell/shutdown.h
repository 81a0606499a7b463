// The end of the program after the main loop, by its final run phase: the fade to
// black and the end line unless the window was closed, then the kit ended, the master
// tables freed and the work files deleted.
#pragma once

// Returns the exit code, 0.
int ShutDown();
