// Values of the main loop and the replay that the minute step reads and writes,
// defined here until the main loop and the replay are built; each goes to its own
// module then and this file is removed.
#include "shell/main_loop.h"
#include "shell/replay.h"

std::int32_t walkSegment = 0;
std::int16_t announcementFade = 0;
char replayLine[256] = {};
std::int32_t replayLineState = -1;
