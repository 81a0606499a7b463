// Stand-in for the minute step until it is built.
#include "shell/minute_step.h"

void RunMinuteStep() {}
