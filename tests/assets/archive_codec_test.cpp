// The building blocks of asset archives: CRC, key, XOR, and the LZ and Huffman
// decoders, on hand-made blocks and on the encoders' output.
#include <gtest/gtest.h>

#include "archive_fixtures.h"

namespace {

// The head is 9 bytes: the decoded size and the packed size (head included) in host byte order,
// then the escape byte. The codes follow the head.
Bytes LzBlock(std::uint32_t decodedSize, std::uint8_t escape, const Bytes& codes) {
    Bytes b(9);
    const std::uint32_t packed = static_cast<std::uint32_t>(9 + codes.size());
    std::memcpy(b.data(), &decodedSize, 4);
    std::memcpy(b.data() + 4, &packed, 4);
    b[8] = escape;
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

// A negative decoder result becomes nullopt. Otherwise the output is trimmed to the returned
// length.
std::optional<Bytes> DecodeLz(const Bytes& block, std::size_t capacity = 1 << 16) {
    Bytes out(capacity);
    const std::int64_t n = DecodeArchiveLz(block.data(), block.size(), out.data(), out.size());
    if (n < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

TEST(ArchiveCodec, Crc32IsTheStandardOne) {
    // 0xCBF43926 is the well-known CRC-32 check value for "123456789".
    EXPECT_EQ(0xCBF43926u, ComputeCrc32("123456789", 9));
    EXPECT_EQ(0u, ComputeCrc32("", 0));
}

// Key texts of up to three bytes are padded with the default text, while four bytes are used as
// they stand. The key has seven bytes.
TEST(ArchiveCodec, ShortKeyTextsAreExtendedByTheDefault) {
    auto key = [](const std::string& text) {
        ArchiveKey k;
        DeriveArchiveKey(text.data(), text.size(), &k);
        return Bytes(k.bytes, k.bytes + 7);
    };
    const std::string def = kArchiveDefaultKeyText;
    EXPECT_EQ(key("abc"), key("abc" + def));
    EXPECT_NE(key("abcd"), key("abcd" + def));
    EXPECT_EQ(key(""), key(def));
    // Even positions give bytes 0 to 3, odd positions bytes 4 to 6.
    const std::string text = "ABCDEFGH";
    const std::uint32_t even = ComputeCrc32("ACEG", 4), odd = ComputeCrc32("BDFH", 4);
    const Bytes k = key(text);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<std::uint8_t>(even >> (8 * i)), k[i]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<std::uint8_t>(odd >> (8 * i)), k[4 + i]);
}

TEST(ArchiveCodec, XorFollowsThePositionRule) {
    const ArchiveKey key{{1, 2, 4, 8, 16, 32, 64}};
    // A plain member of size 1000: its stored byte 0 uses key byte 1000 mod 7 = 6.
    std::uint8_t one = 0;
    // Position 1000 with a zero byte leaves exactly key byte 1000 mod 7 = 6, which is 64.
    XorArchiveData(&one, 1, 1000, &key);
    EXPECT_EQ(64, one);
    // Every split and starting position agrees with the byte-by-byte rule.
    for (std::uint64_t position : {0ull, 3ull, 7ull, 1000ull, 123456789ull}) {
        // Lengths 55, 56 and 57 sit around 56, a multiple of both 7 and 8.
        for (std::size_t length : {0u, 1u, 6u, 55u, 56u, 57u, 200u}) {
            Bytes data = RandomBytes(length, static_cast<unsigned>(length + position));
            Bytes expected = data;
            for (std::size_t i = 0; i < length; ++i) expected[i] ^= key.bytes[(position + i) % 7];
            XorArchiveData(data.data(), data.size(), position, &key);
            EXPECT_EQ(expected, data) << position << " " << length;
        }
    }
}

// A case whose expected value is nullopt is only checked to decode. Its content is tested
// separately.
struct LzCase {
    const char* what;
    Bytes block;
    std::optional<Bytes> expected;
};

TEST(ArchiveCodec, LzHandMadeBlocks) {
    const std::uint8_t E = 0x40;
    const LzCase cases[] = {
        {"empty block", LzBlock(0, E, {}), Bytes{}},
        {"escaped escape", LzBlock(2, E, {'a', E, E}), Bytes{'a', E}},
        // length 10 = (6 << 3) + 4, distance field one byte 0 -> distance 1
        {"run of one byte", LzBlock(11, E, {'z', E, 6 << 3, 0}), Bytes(11, 'z')},
        // A code byte of escape + 1 stands for the code value escape (0x40: length 12, mode 0).
        {"code above the escape", LzBlock(14, 0x3F, {'a', 'b', 0x3F, 0x41, 1}), Bytes{'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}},
        // Length extension: bit 2 and e = 1 -> length (0 + 32) + 4 = 36
        {"length extension", LzBlock(37, E, {'q', E, 4, 1, 0}), Bytes(37, 'q')},
        // Two-byte distance 0x0102 + 1 = 259 copying 4 bytes.
        {"two-byte distance", [&] { Bytes codes = RandomBytes(259, 1); for (auto& c : codes) if (c == E) c = 0; codes.insert(codes.end(), {E, 1, 0x02, 0x01}); return LzBlock(263, E, codes); }(), std::nullopt},
        // Mode 3: distance one more than the previous copy's (1 when none).
        {"mode three without a previous copy", LzBlock(5, E, {'x', E, 3}), Bytes(5, 'x')},
        // A copy of 4 from distance 2, then mode 3 copies 4 from distance 3.
        {"mode three after a copy", LzBlock(11, E, {'a', 'b', 'c', E, 0 << 3, 1, E, 3}), Bytes{'a', 'b', 'c', 'b', 'c', 'b', 'c', 'c', 'b', 'c', 'c'}},
    };
    // A refused block stops the test, since every case here must decode.
    for (const LzCase& c : cases) {
        const auto got = DecodeLz(c.block);
        ASSERT_TRUE(got.has_value()) << c.what;
        if (c.expected) {
            EXPECT_EQ(*c.expected, *got) << c.what;
        }
    }
    // The two-byte distance case: the last 4 bytes repeat the first 4.
    const auto twoByte = DecodeLz(cases[5].block);
    EXPECT_TRUE(std::equal(twoByte->begin(), twoByte->begin() + 4, twoByte->end() - 4));
}

TEST(ArchiveCodec, LzDamagedBlocksAreRefused) {
    const std::uint8_t E = 0x40;
    Bytes packedTooSmall = LzBlock(0, E, {});
    // A packed size of 8 is below the 9-byte head.
    packedTooSmall[4] = 8;
    Bytes packedTooLarge = LzBlock(1, E, {'a'});
    // A packed size of 11 runs past the 10-byte block.
    packedTooLarge[4] = 11;
    const std::pair<const char*, Bytes> cases[] = {
        {"head cut short", Bytes{1, 0, 0, 0, 9, 0}},
        {"packed size below the head", packedTooSmall},
        {"packed size past the block", packedTooLarge},
        {"escape as the last byte", LzBlock(2, E, {'a', E})},
        {"extension byte missing", LzBlock(40, E, {'a', E, 4})},
        {"distance bytes missing", LzBlock(10, E, {'a', E, 2, 0})},
        {"distance before the output", LzBlock(10, E, {'a', E, 6 << 3, 1})},
        {"copy past the decoded size", LzBlock(5, E, {'a', E, 6 << 3, 0})},
        {"literal past the decoded size", LzBlock(1, E, {'a', 'b'})},
        {"output short of the decoded size", LzBlock(5, E, {'a'})},
    };
    for (const auto& [what, block] : cases) EXPECT_FALSE(DecodeLz(block).has_value()) << what;
    // The caller's buffer bounds the output too.
    const Bytes block = LzBlock(11, E, {'z', E, 6 << 3, 0});
    Bytes small(10);
    // A 10-byte buffer for 11 decoded bytes is refused. A null buffer of size 0 only reports the
    // decoded size.
    EXPECT_EQ(-1, DecodeArchiveLz(block.data(), block.size(), small.data(), small.size()));
    EXPECT_EQ(11, DecodeArchiveLz(block.data(), block.size(), nullptr, 0));
}

TEST(ArchiveCodec, LzRoundTrips) {
    const Bytes cases[] = {
        Bytes{}, Bytes{7}, RandomBytes(5000, 3), Bytes(100000, 0xAA), MixedContent(300000, 4),
        [] { Bytes b = RandomBytes(70000, 5); Bytes c = b; b.insert(b.end(), c.begin(), c.end()); return b; }(),
    };
    for (const Bytes& content : cases) {
        const Bytes block = EncodeArchiveLz(content.data(), content.size());
        // The capacity is exactly the content size, so an overlong output would fail.
        const auto got = DecodeLz(block, content.size());
        ASSERT_TRUE(got.has_value()) << content.size();
        EXPECT_EQ(content, *got);
    }
    // A repeat 70000 bytes back is found (three-byte distances): the block is about half.
    const Bytes twice = cases[5];
    // The encoded block must come under 60% of the doubled input.
    EXPECT_LT(EncodeArchiveLz(twice.data(), twice.size()).size(), twice.size() * 6 / 10);
}

// Writes a Huffman head by hand: the given weights, decodedSize, then the coded bytes.
Bytes HuffmanBlock(std::uint64_t decodedSize, const std::uint16_t weights[256], const Bytes& coded) {
    Bytes out;
    unsigned used = 0;
    // Writes the low width bits of v, most significant first, filling each byte from its top bit.
    auto put = [&](std::uint64_t v, unsigned width) {
        for (unsigned i = width; i > 0; --i) {
            if (used == 0) out.push_back(0);
            if ((v >> (i - 1)) & 1) out.back() |= static_cast<std::uint8_t>(0x80 >> used);
            used = (used + 1) & 7;
        }
    };
    put(63, 6);
    put(decodedSize, 64);
    put(0, 6);
    put(1, 1);
    for (int i = 0; i < 256; ++i) {
        // Each weight is stored as a sign bit and a 16-bit difference from the previous weight.
        // Weights 5 then 3 store sign 1 and 2.
        const int delta = i == 0 ? weights[0] : weights[i] - weights[i - 1];
        put(7, 3);
        put(delta < 0 ? 1 : 0, 1);
        put(static_cast<std::uint16_t>(delta < 0 ? -delta : delta), 16);
    }
    out.insert(out.end(), coded.begin(), coded.end());
    return out;
}

// Reverses the bit order of one byte. 0x01 gives 0x80.
std::uint8_t ReverseBits(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<std::uint8_t>(r | (((b >> i) & 1) << (7 - i)));
    return r;
}

TEST(ArchiveCodec, HuffmanEqualWeightsGiveEightBitCodes) {
    // All-equal weights (0, and 65535 whose sums need 32 bits) pair the nodes in index
    // order: every code is the byte's bits from the most significant, read from each
    // coded byte's least significant bit.
    for (std::uint16_t w : {std::uint16_t{0}, std::uint16_t{65535}}) {
        std::uint16_t weights[256];
        std::fill(weights, weights + 256, w);
        const Bytes expected = RandomBytes(1000, 9);
        Bytes coded;
        // Each code byte is reversed because the decoder reads every coded byte from its least
        // significant bit.
        for (std::uint8_t b : expected) coded.push_back(ReverseBits(b));
        const Bytes block = HuffmanBlock(expected.size(), weights, coded);
        Bytes out(expected.size());
        ASSERT_EQ(1000, DecodeArchiveHuffman(block.data(), block.size(), out.data(), out.size())) << w;
        EXPECT_EQ(expected, out) << w;
        // One coded byte short: the bits run out and the block is refused.
        EXPECT_EQ(-1, DecodeArchiveHuffman(block.data(), block.size() - 1, out.data(), out.size()));
    }
}

TEST(ArchiveCodec, HuffmanDamagedBlocksAreRefused) {
    std::uint16_t weights[256] = {};
    const Bytes block = HuffmanBlock(4, weights, {1, 2, 3, 4});
    Bytes out(16);
    EXPECT_EQ(-1, DecodeArchiveHuffman(block.data(), 20, out.data(), out.size())) << "head cut short";
    // A buffer of 3 for 4 decoded bytes is refused.
    EXPECT_EQ(-1, DecodeArchiveHuffman(block.data(), block.size(), out.data(), 3)) << "larger than the buffer";
    // A decoded size of all ones is refused.
    const Bytes huge = HuffmanBlock(~0ull, weights, {1});
    EXPECT_EQ(-1, DecodeArchiveHuffman(huge.data(), huge.size(), out.data(), out.size()));
    EXPECT_EQ(4, DecodeArchiveHuffman(block.data(), block.size(), nullptr, 0));
    const Bytes empty = HuffmanBlock(0, weights, {});
    EXPECT_EQ(0, DecodeArchiveHuffman(empty.data(), empty.size(), out.data(), out.size()));
}

TEST(ArchiveCodec, HuffmanRoundTrips) {
    const Bytes cases[] = {
        Bytes{}, Bytes{42}, Bytes(5000, 'a'), RandomBytes(4096, 11), MixedContent(200000, 12),
        [] { Bytes b; for (int i = 0; i < 20; ++i) b.insert(b.end(), static_cast<std::size_t>(1) << (i % 16), static_cast<std::uint8_t>(i)); return b; }(),
    };
    for (const Bytes& content : cases) {
        const Bytes block = EncodeArchiveHuffman(content.data(), content.size());
        Bytes out(content.size());
        ASSERT_EQ(static_cast<std::int64_t>(content.size()),
                  DecodeArchiveHuffman(block.data(), block.size(), out.data(), out.size()));
        EXPECT_EQ(content, out);
    }
}

}  // namespace

namespace {

// The merge rule as a plain scan over the parentless nodes.
void ReferenceTree(const std::uint16_t weights[256], ArchiveHuffmanTree* tree) {
    bool hasParent[511] = {};
    for (int i = 0; i < 256; ++i) tree->weight[i] = weights[i];
    for (int n = 256; n < 511; ++n) {
        int smallest = -1, second = -1;
        for (int i = 0; i < n; ++i) {
            if (hasParent[i]) continue;
            if (smallest < 0) {
                smallest = i;
            } else if (tree->weight[i] < tree->weight[smallest]) {
                second = smallest;
                smallest = i;
            } else if (second < 0 || tree->weight[i] < tree->weight[second]) {
                second = i;
            }
        }
        tree->weight[n] = tree->weight[smallest] + tree->weight[second];
        tree->child[n][0] = static_cast<std::uint16_t>(smallest);
        tree->child[n][1] = static_cast<std::uint16_t>(second);
        hasParent[smallest] = hasParent[second] = true;
    }
}

TEST(ArchiveCodec, HuffmanTreeFollowsTheMergeRule) {
    std::mt19937 rng(5);
    for (int round = 0; round < 300; ++round) {
        std::uint16_t weights[256];
        // Spreads of 3, 40 and 65536 give many, some and few ties.
        const unsigned spread = round % 3 == 0 ? 3 : round % 3 == 1 ? 40 : 65536;  // many ties, some, few
        for (auto& w : weights) w = static_cast<std::uint16_t>(rng() % spread);
        // Every seventh round uses all-equal weights instead.
        if (round % 7 == 0) std::fill(weights, weights + 256, static_cast<std::uint16_t>(round));
        ArchiveHuffmanTree expected, got;
        ReferenceTree(weights, &expected);
        BuildArchiveHuffmanTree(weights, &got);
        for (int n = 256; n < 511; ++n) {
            ASSERT_EQ(expected.child[n][0], got.child[n][0]) << round << " " << n;
            ASSERT_EQ(expected.child[n][1], got.child[n][1]) << round << " " << n;
            ASSERT_EQ(expected.weight[n], got.weight[n]);
        }
    }
}

}  // namespace
