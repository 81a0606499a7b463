// The end of the program after the main loop, by its final run phase: a finished
// journey (701, 702) gets its end sequence and the ending screen; then, unless the
// window was closed, the fade to black and the end line; last the kit is ended, the
// master tables freed and the work files deleted.
#pragma once

// Returns the exit code, 0.
int ShutDown();
