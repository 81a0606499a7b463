/*
 * Checks the base64 encoder's modes against fixed vectors. For short input the standard and
 * line-breaking modes agree, the URL-safe mode drops the padding, and an unknown mode behaves as
 * mode 0. Further tests cover the 76-character line breaks and show that null input or a negative
 * length yields null.
 */
#include "data/base64.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Returns the encoded text and frees the malloc'd buffer; a null result fails the test but becomes
// an empty string, so the caller's comparison still runs.
std::string Encode(const std::string& in, int mode) {
    char* out = EncodeBase64(in.data(), static_cast<int>(in.size()), mode);
    EXPECT_NE(out, nullptr);
    std::string s = out != nullptr ? out : "";
    std::free(out);
    return s;
}

TEST(Base64, Rfc4648Vectors) {
    const struct { const char* in; const char* standard; const char* urlSafe; } cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.in, kBase64Standard), c.standard);
        EXPECT_EQ(Encode(c.in, kBase64Lines), c.standard);
        EXPECT_EQ(Encode(c.in, kBase64UrlSafe), c.urlSafe);
        EXPECT_EQ(Encode(c.in, 7), c.standard) << "unknown mode gives mode 0";
    }
}

TEST(Base64, AlphabetsDifferInTheLastTwoCharactersAndBytesAreUnsigned) {
    const std::string in("\xfb\xff\xbf\x00\x10", 5);
    EXPECT_EQ(Encode(in, kBase64Standard), "+/+/ABA=");
    EXPECT_EQ(Encode(in, kBase64UrlSafe), "-_-_ABA");
}

// 57 bytes are 19 groups of three, so exactly 76 characters; a 58th byte adds CRLF and then one
// padded 4-character group; 114 bytes fill two lines with one CRLF between them and none after.
TEST(Base64, LinesOfSeventySixCharacters) {
    std::string line = Encode(std::string(57, 'x'), kBase64Lines);
    EXPECT_EQ(line.size(), 76u);
    EXPECT_EQ(line.find('\r'), std::string::npos);

    std::string two = Encode(std::string(58, 'x'), kBase64Lines);
    ASSERT_EQ(two.size(), 76u + 2u + 4u);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_EQ(two.substr(0, 76), line);

    std::string three = Encode(std::string(114, 'x'), kBase64Lines);
    EXPECT_EQ(three.size(), 76u + 2u + 76u);
    std::string four = Encode(std::string(115, 'x'), kBase64Lines);
    EXPECT_EQ(four.size(), 76u + 2u + 76u + 2u + 4u);
    EXPECT_EQ(Encode(std::string(58, 'x'), kBase64Standard).find('\r'), std::string::npos);
}

TEST(Base64, NullInputGivesNull) {
    EXPECT_EQ(EncodeBase64(nullptr, 3, 0), nullptr);
    EXPECT_EQ(EncodeBase64("abc", -1, 0), nullptr);
}

}  // namespace
