// Stand-in for the ending screen until it is built.
#include "shell/ending.h"

int RunEnding(int) { return 998; }
