// The work files that movie playback leaves in the folder "Temp".
#pragma once

// Deletes every file "Temp\\tmp*.tmp" (a failed delete is ignored). Returns 0 after
// the search, or -1 when no such entry exists.
int DeleteTempFiles();
