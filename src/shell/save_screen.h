// The save screen, opened from the journey.
#pragma once

// 0 back to the journey; -1 the player quit (settings written); -2 window closed.
int RunSaveScreen();
