// Every test program works in a folder of its own: the program reads and writes its
// files (logs, settings, saves) in the working folder, and ctest runs the tests of one
// program side by side as separate processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class ProcessFolder : public ::testing::Environment {
public:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        folder_ = previous_ / ("run-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const processFolder =
    ::testing::AddGlobalTestEnvironment(new ProcessFolder);

}  // namespace
