/*
 * Gives each fuzz process one scratch folder beside its starting working directory, named by the
 * harness name and process id, made on first use and removed at exit. A HarnessFolder enters it
 * for its scope and returns to the start folder when destroyed. The write helpers abort on any
 * failed open, write or close.
 */
#include "harness_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string startFolder;
std::string folder;

void RemoveFolder() {
    if (folder.empty()) return;
    std::error_code ignored;
    // Steps back out first so the process is not left inside the folder it removes; errors are
    // ignored at exit.
    if (!startFolder.empty()) std::filesystem::current_path(startFolder, ignored);
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

const std::string& HarnessFolderPath(const char* name) {
    // Only the first call builds the folder; later names are ignored and the same path comes back.
    if (folder.empty()) {
        startFolder = std::filesystem::current_path().string();
        folder = startFolder + "/fuzz-" + name + "-" + std::to_string(static_cast<long>(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::atexit(RemoveFolder);
    }
    return folder;
}

HarnessFolder::HarnessFolder(const char* name) {
    const std::string& path = HarnessFolderPath(name);
    if (chdir(path.c_str()) != 0) std::abort();
}

HarnessFolder::~HarnessFolder() {
    if (chdir(startFolder.c_str()) != 0) std::abort();
}

const char* SeedFolder() {
    const char* seeds = std::getenv("TK_FUZZ_SEEDS");
    // An empty value counts as unset.
    return seeds != nullptr && seeds[0] != '\0' ? seeds : nullptr;
}

void WriteSeed(const char* name, const void* bytes, std::size_t size) {
    const char* seeds = SeedFolder();
    if (seeds == nullptr) return;
    std::filesystem::create_directories(seeds);
    WriteHostFile(std::string(seeds) + "/" + name, bytes, size);
}

void WriteSeed(const char* name, const std::string& bytes) { WriteSeed(name, bytes.data(), bytes.size()); }

std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteHostFile(const std::string& path, const void* bytes, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(bytes, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
    WriteHostFile(path, bytes.data(), bytes.size());
}
