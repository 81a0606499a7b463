/*
 * Checks that HostPath turns a Shift-JIS path with backslash separators into a UTF-8 path with
 * slashes, and that it returns -1 when the result does not fit the buffer or the input does not
 * convert.
 */
#include "data/host_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HostPath, SeparatorsMapButTrailBytesStay) {
    const struct { const char* path; const char* host; } cases[] = {
        {"Tk951MunZ.bin", "Tk951MunZ.bin"},
        {"SaveData\\Tk951MunSv01.bin", "SaveData/Tk951MunSv01.bin"},
        {"Temp\\tmp1.tmp", "Temp/tmp1.tmp"},
        {"表\\ソ.bin", "\xe8\xa1\xa8/\xe3\x82\xbd.bin"},  // both trail bytes are 0x5C
        {"ｱ\\x", "\xef\xbd\xb1/x"},
    };
    for (const auto& c : cases) {
        char out[256];
        ASSERT_EQ(HostPath(c.path, out, sizeof out), 0) << c.host;
        EXPECT_EQ(std::string(out), c.host);
    }
}

TEST(HostPath, RefusesWhatDoesNotFitOrConvert) {
    char out[8];
    // Thirteen characters plus the terminator need 14 bytes, more than the 8 given.
    EXPECT_EQ(HostPath("Tk951MunZ.bin", out, sizeof out), -1);
    EXPECT_EQ(HostPath("表表表", out, sizeof out), -1) << "nine UTF-8 bytes do not fit";
    char big[64];
    EXPECT_EQ(HostPath("\x81", big, sizeof big), -1) << "a lead byte without its trail";
    EXPECT_EQ(HostPath(std::string(2000, 'a').c_str(), big, sizeof big), -1);
}

}  // namespace
