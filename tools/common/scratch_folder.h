// The run folder of a tool that drives the program headless (the demo recorder, the
// journey screenshots): a folder of its own under /tmp with the play folder's demo
// master data and asset pack, in which the program's own start-up runs.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Makes a folder from a mkdtemp pattern ("/tmp/<tool>.XXXXXX") and enters it (the
// tool's start choices make the run headless). Its path, or empty when it could not
// be made (said on stderr).
inline std::filesystem::path EnterScratchFolder(const char* pattern) {
    std::string name = pattern;
    if (mkdtemp(name.data()) == nullptr || chdir(name.c_str()) != 0) {
        std::perror(pattern);
        return {};
    }
    return name;
}

// The play folder's demo master data copied into the current folder (the program
// writes into it), its asset archives and font folder linked; its settings and logs
// stay where they are. False when one cannot be had.
inline bool LinkPlayFolder(const std::filesystem::path& play) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(play / "Tk951MunB.bin", "Tk951MunB.bin", fs::copy_options::overwrite_existing, error);
    if (error) return false;
    for (const fs::directory_entry& e : fs::directory_iterator(play, error)) {
        const std::string name = e.path().filename().string();
        const bool archive = name.rfind("Tk951", 0) == 0 && (e.path().extension() == ".bin" || e.is_directory());
        if (!archive || name == "Tk951MunB.bin" || name == "Tk951MunZ.bin") continue;
        if (e.is_directory()) {
            fs::create_directory_symlink(e.path(), name, error);
        } else {
            fs::create_symlink(e.path(), name, error);
        }
        if (error) return false;
    }
    return !error;
}
