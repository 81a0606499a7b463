// A benchmark's run folder of its own, made under /tmp from a mkdtemp pattern and
// entered: the build's master data copied (the program writes into it) and its fonts
// and archives linked. The folder's path, or empty when it could not be made.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path EnterRunFolder(const char* pattern) {
    namespace fs = std::filesystem;
    std::string folder = pattern;
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) return {};
    std::error_code ignored;
    for (const fs::directory_entry& e : fs::directory_iterator(TK_PLAY_DIR, ignored)) {
        const std::string name = e.path().filename().string();
        if (name == "Tk951MunB.bin") {
            fs::copy_file(e.path(), name, ignored);
        } else if (name.rfind("Tk951", 0) == 0) {
            fs::create_symlink(e.path(), name, ignored);
        }
    }
    return folder;
}
