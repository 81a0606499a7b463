// A fresh working folder per test: the program reads and writes its files in the
// working folder, and the tests of one program may run side by side.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// SetUp moves the process's working directory into a folder named after the suite and test and
// TearDown moves back and deletes it, so files the program opens by bare name land in a folder of
// that test's own.
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("scratch_") + info->test_suite_name() + "_" + info->name();
        // Parameterised suites carry a slash in their names, which would otherwise make the folder
        // a nested path.
        for (char& c : name)
            if (c == '/') c = '_';
        previous_ = std::filesystem::current_path();
        folder_ = previous_ / name;
        // Clears whatever an interrupted earlier run left, so each test starts with an empty
        // folder.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        // The process must leave the folder before it can be deleted.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

    static std::vector<unsigned char> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty vector.
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::string& path, const void* bytes, std::size_t size) {
        // A size of 0 leaves an empty file, which is how the tests clear the log.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    static void WriteText(const std::string& path, const std::string& text) {
        WriteBytes(path, text.data(), text.size());
    }
    static std::string ReadText(const std::string& path) {
        std::vector<unsigned char> b = ReadBytes(path);
        return std::string(b.begin(), b.end());
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;
};
