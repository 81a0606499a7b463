// The command dispatch: hands the frame's command to the handler of the current
// situation, action panel and open dialog.
#pragma once

#include <cstdint>

// Frames the replay waits after a handled command.
extern std::int32_t ReplayPacingDelay;
extern std::int32_t replayCatchUp;

// Dispatches FrameCommand (at most one command per frame) and clears it.
void DispatchCommand();
