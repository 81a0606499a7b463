// Stand-in for the journey screen until it is built: no drawing and no command.
#include "screen/journey_screen.h"

std::int32_t FrameCommand = -1;
std::int32_t PendingCommand = -1;
std::int32_t PressCountdown = 0;

int DrawJourneyScreen() { return FrameCommand; }
