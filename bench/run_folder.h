// A benchmark's run folder of its own, made under /tmp from a mkdtemp pattern and
// entered, as the tools that drive the program headless make theirs: the build's master
// data copied (the program writes into it) and its fonts and archives linked; the play
// folder's settings, logs and replay input stay where they are. The folder's path, or
// empty when it could not be made.
#pragma once

#include <filesystem>

#include "../tools/common/scratch_folder.h"

inline std::filesystem::path EnterRunFolder(const char* pattern) {
    std::filesystem::path folder = EnterScratchFolder(pattern);
    if (folder.empty() || !LinkPlayFolder(TK_PLAY_DIR)) return {};
    return folder;
}
