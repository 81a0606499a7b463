/*
 * Checks the key table: GetKeySet hands out key pieces for each use from 0 to kKeyUseCount minus
 * one, and SetKeySettings replaces the table only with well-formed settings and restores the
 * defaults on nullptr. The fixture's TearDown passes nullptr, so a test that swaps the table never
 * leaves it swapped for the next one.
 */
#include "data/key_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

class KeyTableTest : public ::testing::Test {
protected:
    void TearDown() override { SetKeySettings(nullptr); }
};

TEST_F(KeyTableTest, EveryUseHasUsablePieces) {
    std::set<std::string> aesKeys;
    for (int use = 0; use < kKeyUseCount; ++use) {
        KeySet k;
        ASSERT_EQ(GetKeySet(use, &k), 0);
        ASSERT_NE(k.outerXor, nullptr);
        ASSERT_NE(k.aes, nullptr);
        EXPECT_GE(std::strlen(k.aes), 16u) << use;
        EXPECT_GE(std::strlen(k.outerXor), 1u) << use;
        // Uses up to and including kKeyUseTimetableExtension carry an inner XOR layer; later uses
        // have none.
        bool twoLayers = use <= kKeyUseTimetableExtension;
        EXPECT_EQ(k.innerXor != nullptr, twoLayers) << use;
        aesKeys.insert(std::string(k.aes, 16));
    }
    EXPECT_EQ(aesKeys.size(), static_cast<std::size_t>(kKeyUseCount)) << "each use has its own AES key";
    KeySet k;
    EXPECT_EQ(GetKeySet(kKeyUseCount, &k), -1);
    EXPECT_EQ(GetKeySet(-1, &k), -1);

    char archive[256];
    std::memset(archive, 'x', sizeof archive);
    CopyArchiveKeyText(archive, sizeof archive);
    EXPECT_EQ(std::strlen(archive), 16u);
}

TEST_F(KeyTableTest, SettingReplacesTheTableAndRefusesBadValues) {
    KeySettings s;
    GetDefaultKeySettings(&s);
    KeySet before;
    GetKeySet(kKeyUseSettings, &before);
    std::string oldAes(before.aes, 16);

    KeySettings changed = s;
    // Filling every entry with 'Q' shows that the settings use takes its AES key from the table.
    for (auto& entry : changed.table) std::memset(entry, 'Q', kKeyTextLength);
    ASSERT_EQ(SetKeySettings(&changed), 0);
    KeySet after;
    GetKeySet(kKeyUseSettings, &after);
    EXPECT_EQ(std::string(after.aes, 16), std::string(16, 'Q'));

    KeySettings bad = s;
    bad.table[2][63] = '\0';  // 63 characters
    // Each refused case starts from a fresh copy of the defaults, so only one field is bad at a
    // time.
    EXPECT_EQ(SetKeySettings(&bad), -1);
    bad = s;
    bad.table[0][5] = '\x01';
    EXPECT_EQ(SetKeySettings(&bad), -1);
    bad = s;
    bad.extensionAes[15] = '\0';
    EXPECT_EQ(SetKeySettings(&bad), -1);
    bad = s;
    bad.defaultXor[0] = '\0';
    EXPECT_EQ(SetKeySettings(&bad), -1);
    GetKeySet(kKeyUseSettings, &after);
    EXPECT_EQ(std::string(after.aes, 16), std::string(16, 'Q')) << "refused values change nothing";

    ASSERT_EQ(SetKeySettings(nullptr), 0);
    GetKeySet(kKeyUseSettings, &after);
    EXPECT_EQ(std::string(after.aes, 16), oldAes);
}

}  // namespace
