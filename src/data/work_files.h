// The work files that movie playback leaves in the folder "Temp", and the temporary
// files that an interrupted write of the program's own files leaves behind.
#pragma once

// Deletes every file "Temp\\tmp*.tmp" (a failed delete is ignored). Returns 0 after
// the search, or -1 when no such entry exists.
int DeleteTempFiles();

// Removes the "<name>.part" files that a write cut short (a kill, a power loss) left
// beside the program's own files: only names the replacing writer makes for them, in
// the working folder (settings, results, operation log) and in "SaveData" (save files,
// thumbnails, log copies, result logs). Returns the number removed.
int DeleteStaleTemporaryFiles();

// 1 when name (a file name without folder) is the temporary file of one of the
// program's own files in the working folder (inSaveData 0) or in "SaveData" (1).
int IsOwnTemporaryFileName(const char* name, int inSaveData);
