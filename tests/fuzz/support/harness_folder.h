// What the fuzz harnesses share: a working folder of their own per process, and the
// seeds that a harness makes from the project's own builders.
#pragma once

#include <cstddef>
#include <string>

// The program reads and writes fixed file names in the working folder. A harness that
// drives such code runs each input inside a folder of its own process
// ("fuzz-<name>-<pid>" under the folder the fuzzer was started in), so several
// fuzzing jobs can share one folder; it is removed when the process ends normally.
// Crash artifacts are written where the fuzzer is while the input runs, so give
// -artifact_prefix an absolute path.
class HarnessFolder {
public:
    explicit HarnessFolder(const char* name);
    ~HarnessFolder();
    HarnessFolder(const HarnessFolder&) = delete;
    HarnessFolder& operator=(const HarnessFolder&) = delete;
};

// The folder's absolute path (made on first use).
const std::string& HarnessFolderPath(const char* name);

// Seeds: when TK_FUZZ_SEEDS names a folder, a harness writes the seeds it makes from
// the project's own builders there (in its LLVMFuzzerInitialize) and the process ends.
// nullptr when the variable is not set.
const char* SeedFolder();
void WriteSeed(const char* name, const void* bytes, std::size_t size);
void WriteSeed(const char* name, const std::string& bytes);

// Whole files (empty when missing) and writes that must succeed (the process aborts
// otherwise: a harness that cannot set up its input tests nothing).
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, const void* bytes, std::size_t size);
void WriteHostFile(const std::string& path, const std::string& bytes);
