// Block container and body ciphers.
#include "data/block_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/key_table.h"
#include "scratch_folder.h"

namespace {

// Takes two hex digits at a time; a final odd digit is dropped because the loop needs both
// characters present.
std::vector<unsigned char> FromHex(const char* hex) {
    std::vector<unsigned char> out;
    for (std::size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2)
        out.push_back(static_cast<unsigned char>(std::strtoul(std::string(hex + i, 2).c_str(), nullptr, 16)));
    return out;
}

// Each byte is i*7+3 cut to 8 bits; because 7 is odd, any 256 consecutive bytes are all different,
// so a shifted or swapped byte shows up.
std::vector<unsigned char> Pattern(int n) {
    std::vector<unsigned char> v(n);
    for (int i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + 3);
    return v;
}

constexpr const char* kKey16 = "YELLOW SUBMARINE";

// The stored length is the next multiple of 16 strictly above the plain length: 248 gives 256, 16
// gives 32, and 0 gives 16, so a plain length that is already a multiple of 16 gains a whole
// block.
TEST(Aes128Ecb, StoredLengthGainsPaddingUpToAFullBlock) {
    const struct { int plain; int stored; } cases[] = {
        {248, 256}, {31736, 31744}, {65664, 65680}, {0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> plain = Pattern(c.plain);
        int stored = -1;
        unsigned char* enc = EncryptAes128Ecb(kKey16, plain.data(), c.plain, &stored);
        ASSERT_NE(enc, nullptr);
        EXPECT_EQ(stored, c.stored) << c.plain;
        int back = -1;
        unsigned char* dec = DecryptAes128Ecb(kKey16, enc, stored, &back);
        ASSERT_NE(dec, nullptr);
        EXPECT_EQ(back, c.plain);
        if (c.plain > 0) {
            EXPECT_EQ(0, std::memcmp(dec, plain.data(), c.plain));
        }
        // The decrypted buffer holds one byte past the returned length, and that byte is zero, so
        // the result can be read as a C string.
        EXPECT_EQ(dec[back], 0) << "NUL behind the plain bytes";
        std::free(enc);
        std::free(dec);
    }
}

// Computed once with: printf TEXT | openssl enc -aes-128-ecb -K 59454c4c4f57205355424d4152494e45
TEST(Aes128Ecb, AgreesWithOpensslCommandLine) {
    // In the second and third cases the final cipher block is identical: under this key, the
    // padding block after plain text that fills whole blocks is the same as the sole block
    // produced for empty input.
    const struct { const char* plain; const char* cipherHex; } cases[] = {
        {"The quick brown fox jumps over the lazy dog",
         "c02b7e8c1792a66a4d0a542c6b0fa815fa68c7e87b2c05a0bd07d318a03da732"
         "9071469e6276bccd5ec5e9351cb4e97e"},
        {"0123456789abcdef", "201e802f7b6ace6f6cd0a743ba78aead60fa36707e45f499dba0f25b922301a5"},
        {"", "60fa36707e45f499dba0f25b922301a5"},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> expected = FromHex(c.cipherHex);
        int n = 0;
        unsigned char* enc = EncryptAes128Ecb(kKey16, c.plain, static_cast<int>(std::strlen(c.plain)), &n);
        ASSERT_NE(enc, nullptr);
        ASSERT_EQ(n, static_cast<int>(expected.size()));
        EXPECT_EQ(0, std::memcmp(enc, expected.data(), n)) << c.plain;
        std::free(enc);
        unsigned char* dec = DecryptAes128Ecb(kKey16, expected.data(), n, &n);
        ASSERT_NE(dec, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(dec), n), c.plain);
        std::free(dec);
    }
}

// A 15-character key, or a null key, is refused; a 20-character key enciphers exactly as its first
// 16 characters do.
TEST(Aes128Ecb, KeyOfFifteenFailsAndLongerKeyUsesItsFirstSixteen) {
    const char* plain = "some body bytes";
    int n = 99;
    EXPECT_EQ(EncryptAes128Ecb("YELLOW SUBMARIN", plain, 15, &n), nullptr);
    // n was 99 before the call, so a failed call sets the output length to 0.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(DecryptAes128Ecb("YELLOW SUBMARIN", plain, 16, &n), nullptr);
    EXPECT_EQ(EncryptAes128Ecb(nullptr, plain, 15, &n), nullptr);

    int a = 0, b = 0;
    unsigned char* short16 = EncryptAes128Ecb(kKey16, plain, 15, &a);
    unsigned char* long20 = EncryptAes128Ecb("YELLOW SUBMARINE1234", plain, 15, &b);
    ASSERT_NE(short16, nullptr);
    ASSERT_NE(long20, nullptr);
    ASSERT_EQ(a, b);
    EXPECT_EQ(0, std::memcmp(short16, long20, a));
    unsigned char* dec = DecryptAes128Ecb("YELLOW SUBMARINE1234", long20, b, &b);
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dec), b), plain);
    std::free(short16);
    std::free(long20);
    std::free(dec);
}

// Decryption of a damaged or shortened body still returns a buffer, so callers must check the
// returned length against the expected one.
TEST(Aes128Ecb, DamagedOrCutBodyDeciphersToAWrongLength) {
    std::vector<unsigned char> plain = Pattern(248);
    int n = 0;
    unsigned char* enc = EncryptAes128Ecb(kKey16, plain.data(), 248, &n);
    ASSERT_NE(enc, nullptr);
    enc[n - 1] ^= 0x5a;  // last block: the padding check fails
    int back = 0;
    unsigned char* dec = DecryptAes128Ecb(kKey16, enc, n, &back);
    ASSERT_NE(dec, nullptr);
    EXPECT_NE(back, 248);
    std::free(dec);
    // n-5 is not a multiple of 16, yet a buffer is still returned.
    dec = DecryptAes128Ecb(kKey16, enc, n - 5, &back);  // not a multiple of 16
    ASSERT_NE(dec, nullptr);
    EXPECT_NE(back, 248);
    std::free(dec);
    std::free(enc);
}

// With key "abc", byte 3 wraps back to key[0] and byte 5 uses key[2]; XOR undoes itself, so a
// second call restores the data.
TEST(XorScramble, TwiceRestoresAndKeyRepeatsWithItsLengthUpToThirtyTwo) {
    std::vector<unsigned char> data = Pattern(100);
    std::vector<unsigned char> work = data;
    XorScramble("abc", work.data(), work.size());
    EXPECT_NE(work, data);
    EXPECT_EQ(work[0], data[0] ^ 'a');
    EXPECT_EQ(work[3], data[3] ^ 'a');
    EXPECT_EQ(work[5], data[5] ^ 'c');
    XorScramble("abc", work.data(), work.size());
    EXPECT_EQ(work, data);

    // Only the first 32 characters of a longer key count.
    std::string key32(32, 'k');
    // The 32nd character differs from the rest, so dropping it would change the result; byte 32
    // pairs with key[0] ('k'), which shows the key is cut at 32.
    key32[31] = 'z';
    std::vector<unsigned char> a = data, b = data;
    XorScramble(key32.c_str(), a.data(), a.size());
    XorScramble((key32 + "IGNORED-TAIL").c_str(), b.data(), b.size());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[32], data[32] ^ 'k');

    // An empty key leaves the data untouched.
    work = data;
    XorScramble("", work.data(), work.size());
    EXPECT_EQ(work, data);

    // A null key selects the default key text.
    std::vector<unsigned char> viaNull = data, viaDefault = data;
    XorScramble(nullptr, viaNull.data(), viaNull.size());
    XorScramble(DefaultXorKeyText(), viaDefault.data(), viaDefault.size());
    EXPECT_EQ(viaNull, viaDefault);
    EXPECT_NE(viaNull, data);
}

TEST(XorScramble, EveryKeyLengthAndOffsetMatchesTheBytewiseRule) {
    // The scrambler works a 64-bit word at a time over most of the data; whatever the
    // key length, the buffer's alignment or where the data ends, byte i must be XORed
    // with key character i mod the key's length.
    const std::string key = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    std::vector<unsigned char> data = Pattern(700);
    for (std::size_t keyLength = 1; keyLength <= 32; ++keyLength) {
        const std::string k = key.substr(0, keyLength);
        // Offsets 1 and 3 start the range off any 8-byte boundary.
        for (std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            // For key length 3 the lengths are 23, 24 and 29, just below, at and past 8 key
            // repeats; 0 and 7 are shorter than one word, and 600 covers long runs.
            for (std::size_t length : {std::size_t{0}, std::size_t{7}, keyLength * 8 - 1, keyLength * 8, keyLength * 8 + 5, std::size_t{600}}) {
                std::vector<unsigned char> work = data;
                XorScramble(k.c_str(), work.data() + offset, length);
                // The whole buffer is checked, so any byte written outside the range also fails.
                for (std::size_t i = 0; i < work.size(); ++i) {
                    const bool inside = i >= offset && i < offset + length;
                    const unsigned char expected =
                        inside ? data[i] ^ static_cast<unsigned char>(k[(i - offset) % keyLength]) : data[i];
                    ASSERT_EQ(work[i], expected) << "key " << keyLength << " offset " << offset << " length " << length << " byte " << i;
                }
            }
        }
    }
}

// Writes image bytes to a temporary file and opens it as the master data file.
class DataBlockTest : public ::testing::Test {
protected:
    // Positions the file at `skip` so the block reader starts there; a skip of 2 passes the two
    // tag bytes at the head of a block image.
    void Open(const std::vector<unsigned char>& bytes, long skip = 0) {
        masterDataFile = std::tmpfile();
        ASSERT_NE(masterDataFile, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), masterDataFile);
        std::fseek(masterDataFile, skip, SEEK_SET);
    }
    // Closing here also covers tests that leave the loop early through a failed ASSERT.
    void TearDown() override {
        if (masterDataFile != nullptr) std::fclose(masterDataFile);
        masterDataFile = nullptr;
    }
    // The bytes of a BlockHeader as laid out in memory, with both reserved fields zero.
    static std::vector<unsigned char> Header(int number, int length) {
        BlockHeader h = {number, length, 0, 0};
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&h);
        return std::vector<unsigned char>(p, p + sizeof h);
    }
    // A file of one two-layer block of plain, keys of a master data group.
    static std::vector<unsigned char> OneBlock(int number, const std::vector<unsigned char>& plain,
                                               KeySet* keys) {
        // The same key set enciphers here and deciphers in the test, so a round trip needs no
        // fixed key values.
        GetKeySet(kKeyUseMasterTables, keys);
        int stored = 0;
        unsigned char* body = EncipherBody(keys->outerXor, keys->aes, keys->innerXor, plain.data(),
                                           static_cast<int>(plain.size()), &stored);
        // The image is the tag, the numbered block with its header and body, then the end header.
        BlockFileImage image;
        BlockImageBegin(&image);
        BlockImageAddBlock(&image, number, body, stored);
        BlockImageAddEnd(&image);
        std::vector<unsigned char> out(image.bytes, image.bytes + image.size);
        BlockImageFree(&image);
        std::free(body);
        return out;
    }
};

TEST_F(DataBlockTest, ReadsTwoLayerBodyAndChecksNumberAndCapacity) {
    std::vector<unsigned char> plain = Pattern(3000);
    KeySet keys;
    std::vector<unsigned char> file = OneBlock(261, plain, &keys);
    // 2 tag bytes, a 16-byte header, the body padded from 3000 to 3008, and a 16-byte end header.
    ASSERT_EQ(file.size(), 2u + 16u + 3008u + 16u);
    EXPECT_EQ(file[0], 'Q');
    EXPECT_EQ(file[1], 'K');
    BlockHeader end;
    std::memcpy(&end, file.data() + file.size() - 16, sizeof end);
    EXPECT_EQ(end.blockNumber, 255);
    EXPECT_EQ(end.length, 0);
    // The end header is block 255 with length 0 and both reserved fields 0x7fff.
    EXPECT_EQ(end.reserved1, 0x7fff);
    EXPECT_EQ(end.reserved2, 0x7fff);

    // Capacity is compared with the plain length, so 3000 succeeds and 2999 gives -2; a wrong
    // block number gives -1.
    const struct { int expected; int capacity; int result; } cases[] = {
        {261, 4000, 3000}, {261, 3000, 3000}, {261, 2999, -2}, {262, 4000, -1},
    };
    for (const auto& c : cases) {
        // The file is reopened for each case because each read moves the file position.
        Open(file, 2);
        std::vector<unsigned char> dest(4000, 0);
        int r = ReadDataBlock(0, keys.innerXor, keys.aes, keys.outerXor, c.expected, dest.data(), c.capacity);
        EXPECT_EQ(r, c.result) << c.expected << " " << c.capacity;
        if (r > 0) {
            EXPECT_EQ(0, std::memcmp(dest.data(), plain.data(), plain.size()));
        }
        std::fclose(masterDataFile);
        masterDataFile = nullptr;
    }
}

TEST_F(DataBlockTest, DamagedLastBlockIsRefused) {
    // With 1600 plain bytes the stored body is 1616 bytes, and its last block is pure padding.
    std::vector<unsigned char> plain = Pattern(1600);  // a multiple of 16
    KeySet keys;
    std::vector<unsigned char> file = OneBlock(264, plain, &keys);
    // 2+16+1615 is the last byte of the body; unlike DecryptAes128Ecb, which returns a wrong
    // length, the block reader refuses the block with -1.
    file[2 + 16 + 1615] ^= 0x20;
    Open(file, 2);
    std::vector<unsigned char> dest(2000);
    EXPECT_EQ(ReadDataBlock(0, keys.innerXor, keys.aes, keys.outerXor, 264, dest.data(), 2000), -1);
}

// Mode 1 copies the body raw, with no keys. The stored length must lie in 1..10240000, otherwise
// the result is -1; a length above the capacity gives -3; on success the result is the stored
// length.
TEST_F(DataBlockTest, StoredLengthBoundsAndRawCapacity) {
    const struct { int length; int capacity; int result; } cases[] = {
        {0, 100, -1}, {-5, 100, -1}, {10240001, 10240001, -1},
        {10240000, 10240000, 10240000}, {10240000, 10239999, -3}, {40, 40, 40},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> file = Header(272, c.length);
        // The 10240001 case also gets its full body, so its -1 comes from the length bound and not
        // from a short file.
        if (c.length > 0 && c.length <= 10240001) file.resize(16 + c.length, 0xab);
        Open(file);
        std::vector<unsigned char> dest(c.capacity > 0 ? c.capacity : 1);
        EXPECT_EQ(ReadDataBlock(1, nullptr, nullptr, nullptr, 272, dest.data(), c.capacity), c.result)
            << c.length;
        if (c.result > 0) {
            // The last byte copied is a body byte, so the whole length arrived.
            EXPECT_EQ(dest[c.result - 1], 0xab);
        }
        std::fclose(masterDataFile);
        masterDataFile = nullptr;
    }
}

TEST_F(DataBlockTest, TruncatedFileGivesMinusOne) {
    std::vector<unsigned char> plain = Pattern(500);
    KeySet keys;
    std::vector<unsigned char> file = OneBlock(263, plain, &keys);
    // The cuts leave only the tag, stop inside the header, keep the header alone, stop inside the
    // body, or drop the end header and one body byte; both modes give -1 for each.
    for (std::size_t cut : {std::size_t{2}, std::size_t{10}, std::size_t{18}, std::size_t{300}, file.size() - 17}) {
        std::vector<unsigned char> part(file.begin(), file.begin() + cut);
        Open(part, 2);
        std::vector<unsigned char> dest(600);
        EXPECT_EQ(ReadDataBlock(0, keys.innerXor, keys.aes, keys.outerXor, 263, dest.data(), 600), -1) << cut;
        EXPECT_EQ(ReadDataBlock(1, nullptr, nullptr, nullptr, 263, dest.data(), 600), -1) << cut;
        std::fclose(masterDataFile);
        masterDataFile = nullptr;
    }
}

class ReplacingWriteTest : public ScratchFolderTest {};

TEST_F(ReplacingWriteTest, WritesNewFileAndReplacesOldOne) {
    std::filesystem::create_directories("Sub");
    // The path is written with backslashes, and the file is then found under the forward-slash
    // path.
    ASSERT_EQ(WriteFileReplacing("Sub\\file.bin", "first", 5), 0);
    EXPECT_EQ(ReadText("Sub/file.bin"), "first");
    ASSERT_EQ(WriteFileReplacing("Sub\\file.bin", "second!", 7), 0);
    EXPECT_EQ(ReadText("Sub/file.bin"), "second!");
    // No .part file is left behind after a successful replace.
    EXPECT_FALSE(std::filesystem::exists("Sub/file.bin.part"));
    // A missing folder gives -1.
    EXPECT_EQ(WriteFileReplacing("NoSuchFolder\\file.bin", "x", 1), -1);
}

TEST_F(ReplacingWriteTest, FailedWriteLeavesPreviousFileAndNoTemporary) {
    std::vector<unsigned char> old = Pattern(300);
    WriteBytes("data.bin", old.data(), old.size());
    std::vector<unsigned char> fresh = Pattern(5000);
    // Writes of 5000 bytes fail after 0, 1, 4096 and 4999 bytes; each returns -1, keeps the
    // 300-byte old file intact and leaves no .part file.
    for (long long after : {0LL, 1LL, 4096LL, 4999LL}) {
        SetWriteFaultAfterBytes(after);
        EXPECT_EQ(WriteFileReplacing("data.bin", fresh.data(), fresh.size()), -1) << after;
        // -1 switches the injected fault off again.
        SetWriteFaultAfterBytes(-1);
        EXPECT_EQ(ReadBytes("data.bin"), old) << after;
        EXPECT_FALSE(std::filesystem::exists("data.bin.part"));
    }
    // A limit equal to the full size lets the write through, so a fault triggers only when the
    // write goes past the limit.
    SetWriteFaultAfterBytes(5000);
    EXPECT_EQ(WriteFileReplacing("data.bin", fresh.data(), fresh.size()), 0);
    SetWriteFaultAfterBytes(-1);
    EXPECT_EQ(ReadBytes("data.bin"), fresh);
}

}  // namespace
