// The program's texts must be stored as Shift-JIS (CP932) bytes. A build without the
// execution character set fails here.
#include <gtest/gtest.h>

#include <cstring>

namespace {

struct LiteralCase {
    const char* text;
    const char* bytes;
};

TEST(Charset, LiteralsAreShiftJisBytes) {
    const LiteralCase cases[] = {
        {"日", "\x93\xFA"},
        {"表", "\x95\x5C"},      // trail byte is the backslash code
        {"ソ", "\x83\x5C"},
        {"●", "\x81\x9C"},
        {"１割引", "\x82\x50\x8A\x84\x88\xF8"},
        {"ｱ", "\xB1"},            // half-width katakana is one byte
        {"①", "\x87\x40"},        // NEC special row, CP932 only
        {"～", "\x81\x60"},        // full-width tilde maps as CP932 does
    };
    for (const LiteralCase& c : cases) {
        EXPECT_EQ(std::strlen(c.text), std::strlen(c.bytes)) << c.bytes;
        EXPECT_EQ(0, std::memcmp(c.text, c.bytes, std::strlen(c.bytes))) << c.bytes;
    }
}

}  // namespace
