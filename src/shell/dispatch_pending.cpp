// Stand-in for the command dispatch until it is built: every command is dropped.
#include "shell/dispatch.h"

#include "screen/journey_screen.h"

std::int32_t ReplayPacingDelay = 0;
std::int32_t replayCatchUp = 0;

void DispatchCommand() { FrameCommand = -1; }
