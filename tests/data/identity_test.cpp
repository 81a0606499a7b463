// The identity values: present before main() and set again by the start-up.
#include <gtest/gtest.h>

#include <cstring>

#include "data/identity.h"

namespace {

void ExpectIdentity() {
    EXPECT_STREQ("Tk951Mun", productCode);
    EXPECT_STREQ("Tk951Mun", productCodeCopy);
    EXPECT_STREQ("5", editionCode);
    EXPECT_STREQ("【Tk951Mun】 Zelmarin", windowCaption);
    // The caption is stored as Shift-JIS bytes.
    EXPECT_EQ(0, std::memcmp(windowCaption, "\x81\x79Tk951Mun\x81\x7A Zelmarin", 22));
    EXPECT_STREQ("Ver.5.07a", versionText);
    EXPECT_EQ(5071, programVersion);
}

TEST(Identity, HoldsItsValuesBeforeMain) { ExpectIdentity(); }

TEST(Identity, SetIdentityValuesRestoresEveryValue) {
    std::memset(productCode, 'x', sizeof productCode);
    std::memset(productCodeCopy, 'x', sizeof productCodeCopy);
    std::memset(editionCode, 'x', sizeof editionCode);
    std::memset(windowCaption, 'x', sizeof windowCaption);
    std::memset(versionText, 'x', sizeof versionText);
    programVersion = 0;
    SetIdentityValues();
    ExpectIdentity();
}

}  // namespace
