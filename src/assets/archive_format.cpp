// Asset archive format: key, XOR, decoders, names and opening an archive.
#include "assets/archive_format.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Used when no key text is given, and appended to key texts shorter than 4 bytes in
// DeriveArchiveKey.
const char kArchiveDefaultKeyText[] = "TKASSETS";

// ---------------------------------------------------------------------------
// CRC, key and XOR

namespace {

// Lookup table for the reflected CRC-32 polynomial 0xEDB88320. Each entry is the remainder of one
// byte after eight shift steps.
struct Crc32Table {
    std::uint32_t entries[256];
    Crc32Table() {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

// memcpy reads the 32-bit field at any alignment, in host byte order.
std::uint32_t Read32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

// CRC-32 that starts from all ones and inverts the result. The table is a function-local static,
// built once. A length of 0 returns 0.
std::uint32_t ComputeCrc32(const void* bytes, std::size_t length) {
    static const Crc32Table table;  // built on first use
    const std::uint8_t* p = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) crc = table.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Builds the 7-byte key: the key text, padded with the default text when under 4 bytes, is split
// into its even-position and odd-position bytes, and each half gets a CRC. Example "ab": joined is
// "abTKASSETS" (10 bytes), even = a,T,A,S,T and odd = b,K,S,E,S. All 4 bytes of the even CRC and
// the low 3 bytes of the odd CRC go into the key. A length of 0 means the text is read up to its
// terminator.
void DeriveArchiveKey(const char* keyText, std::size_t length, ArchiveKey* keyOut) {
    // 16 spare bytes leave room for the 8-byte default text appended to short key texts.
    char joined[kArchiveFileKeyTextSize + 16];
    if (keyText == nullptr) keyText = "";
    if (length == 0) length = std::strlen(keyText);
    if (length > kArchiveFileKeyTextSize) length = kArchiveFileKeyTextSize;
    std::memcpy(joined, keyText, length);
    if (length < 4) {
        const std::size_t extra = std::strlen(kArchiveDefaultKeyText);
        std::memcpy(joined + length, kArchiveDefaultKeyText, extra);
        length += extra;
    }
    char even[(kArchiveFileKeyTextSize + 16) / 2 + 1];
    char odd[(kArchiveFileKeyTextSize + 16) / 2 + 1];
    std::size_t evenCount = 0, oddCount = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i % 2 == 0) even[evenCount++] = joined[i];
        else odd[oddCount++] = joined[i];
    }
    const std::uint32_t a = ComputeCrc32(even, evenCount);
    const std::uint32_t b = ComputeCrc32(odd, oddCount);
    for (int i = 0; i < 4; ++i) keyOut->bytes[i] = static_cast<std::uint8_t>(a >> (8 * i));
    for (int i = 0; i < 3; ++i) keyOut->bytes[4 + i] = static_cast<std::uint8_t>(b >> (8 * i));
}

// The key byte for each data byte is its absolute position mod 7. A buffer can therefore be XORed
// in pieces at any file offset and match one whole-file pass. Example: position 10 gives k = 3, so
// the first four bytes use key bytes 3, 4, 5 and 6, and from then on the data is aligned to the
// period.
void XorArchiveData(void* buffer, std::size_t length, std::uint64_t position, const ArchiveKey* key) {
    std::uint8_t* p = static_cast<std::uint8_t*>(buffer);
    std::size_t i = 0;
    unsigned k = static_cast<unsigned>(position % 7);
    // Up to the next whole period, then 56 bytes (eight periods) at a time.
    for (; i < length && k != 0; ++i) {
        p[i] ^= key->bytes[k];
        k = (k + 1) % 7;
    }
    // Here k is 0, or the buffer is done, so a pattern starting at key byte 0 lines up. 56 bytes
    // is the smallest size holding whole 7-byte periods that splits into 64-bit words.
    if (length - i >= 56) {
        std::uint8_t pattern[56];
        for (int j = 0; j < 56; ++j) pattern[j] = key->bytes[j % 7];
        std::uint64_t words[7];
        std::memcpy(words, pattern, 56);
        for (; length - i >= 56; i += 56) {
            std::uint64_t chunk[7];
            std::memcpy(chunk, p + i, 56);
            for (int j = 0; j < 7; ++j) chunk[j] ^= words[j];
            std::memcpy(p + i, chunk, 56);
        }
    }
    // The tail continues from k, which stays 0 after whole 56-byte blocks.
    for (; i < length; ++i) {
        p[i] ^= key->bytes[k];
        k = (k + 1) % 7;
    }
}

// ---------------------------------------------------------------------------
// LZ

std::int64_t DecodeArchiveLz(const void* block, std::size_t blockLength, void* out, std::size_t outCapacity) {
    const std::uint8_t* in = static_cast<const std::uint8_t*>(block);
    // Block head: 4-byte decoded size, 4-byte packed size (which counts the 9-byte head), then the
    // escape byte. Bytes after the packed size are ignored.
    if (in == nullptr || blockLength < 9) return -1;
    const std::uint32_t decodedSize = Read32(in);
    const std::uint32_t packedSize = Read32(in + 4);
    const std::uint8_t escape = in[8];
    if (packedSize < 9 || packedSize > blockLength) return -1;
    // With no output buffer, the call only reports the decoded size, as a size query before
    // allocating.
    if (out == nullptr) return decodedSize;
    if (decodedSize > outCapacity) return -1;

    std::uint8_t* o = static_cast<std::uint8_t*>(out);
    std::size_t op = 0;
    const std::size_t oend = decodedSize;
    std::size_t ip = 9;
    const std::size_t iend = packedSize;
    std::size_t lastDistance = 0;
    while (ip < iend) {
        if (in[ip] != escape) {
            // A run of literals up to the next escape byte.
            const void* found = std::memchr(in + ip, escape, iend - ip);
            const std::size_t run = found ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - (in + ip))
                                          : iend - ip;
            if (run > oend - op) return -1;
            std::memcpy(o + op, in + ip, run);
            op += run;
            ip += run;
            continue;
        }
        ++ip;
        if (ip >= iend) return -1;
        std::uint32_t c = in[ip++];
        // Escape followed by escape stands for one literal escape byte.
        if (c == escape) {
            if (op >= oend) return -1;
            o[op++] = escape;
            continue;
        }
        // Codes above the escape are shifted down by one, so the escape value itself never serves
        // as a code. Example with escape 0xF0 and code 0x11 (17): the length is 17 >> 3 = 2 plus
        // 4, giving 6. Bit 2 is clear, so no extra length byte follows. Mode 17 & 3 = 1 reads a
        // 2-byte little-endian distance field.
        if (c > escape) --c;
        std::size_t length = c >> 3;
        if (c & 4) {
            if (ip >= iend) return -1;
            // An extra byte adds length in steps of 32 above the 5 bits taken from the code.
            length += static_cast<std::size_t>(in[ip++]) << 5;
        }
        length += 4;
        std::size_t distance;
        const unsigned mode = c & 3;
        // Mode 3 reads no field and uses the previous distance plus one. That value becomes the
        // new lastDistance, so consecutive mode-3 codes step the distance up by one each time.
        if (mode == 3) {
            distance = lastDistance + 1;
        } else {
            const std::size_t width = mode + 1;
            if (iend - ip < width) return -1;
            std::size_t field = 0;
            for (std::size_t b = 0; b < width; ++b) field |= static_cast<std::size_t>(in[ip + b]) << (8 * b);
            ip += width;
            distance = field + 1;
        }
        lastDistance = distance;
        // A copy may not reach before the start of the output or run past the declared decoded
        // size.
        if (distance > op || length > oend - op) return -1;
        std::uint8_t* dst = o + op;
        const std::uint8_t* src = dst - distance;
        // Without overlap it is a plain copy. A distance of 1 repeats a single byte.
        if (distance >= length) {
            std::memcpy(dst, src, length);
        } else if (distance == 1) {
            std::memset(dst, *src, length);
        } else {
            // Overlapping: copy in doubling chunks, which repeats the last distance bytes.
            std::size_t done = 0;
            // Example with distance 3 and length 10: chunks of 3, 6 and then 1 byte (done 3, 9,
            // 10). Each chunk's source ends where its destination starts, so memcpy never sees
            // overlap.
            while (done < length) {
                // dst - distance .. dst + done is written and repeats with the period
                // distance; done stays a multiple of it until the last chunk.
                const std::size_t avail = distance + done;
                const std::size_t n = avail < length - done ? avail : length - done;
                std::memcpy(dst + done, src, n);
                done += n;
            }
        }
        op += length;
    }
    // The output must be filled exactly to the declared size; a short result is rejected.
    if (op != oend) return -1;
    return decodedSize;
}

// ---------------------------------------------------------------------------
// Huffman

namespace {

// Bit reader over a byte range. Within each byte, bits come most significant first.
struct MsbReader {
    const std::uint8_t* data;
    std::size_t length;
    std::size_t bitPos;
};

bool ReadMsbBits(MsbReader* r, unsigned count, std::uint64_t* value) {
    if (count > 64) return false;
    // Fails without consuming anything when fewer than count bits remain.
    if (r->length * 8 - r->bitPos < count) return false;
    std::uint64_t v = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t pos = r->bitPos++;
        v = (v << 1) | ((r->data[pos >> 3] >> (7 - (pos & 7))) & 1);
    }
    *value = v;
    return true;
}

// Reads the head of a Huffman block; returns false when it runs past the block.
bool ReadHuffmanHead(const std::uint8_t* in, std::size_t length, std::uint64_t* decodedSize,
                     std::uint16_t weights[256], std::size_t* codedStart) {
    MsbReader r{in, length, 0};
    std::uint64_t v;
    // Two self-sized fields follow: a 6-bit width w and then a (w + 1)-bit value. The first is the
    // decoded size. The second is read and not used.
    if (!ReadMsbBits(&r, 6, &v)) return false;
    if (!ReadMsbBits(&r, static_cast<unsigned>(v) + 1, decodedSize)) return false;
    if (!ReadMsbBits(&r, 6, &v)) return false;
    std::uint64_t skipped;
    if (!ReadMsbBits(&r, static_cast<unsigned>(v) + 1, &skipped)) return false;
    std::uint16_t previous = 0;
    for (int i = 0; i < 256; ++i) {
        std::uint64_t width, sign, magnitude;
        // Each of the 256 weights has a 3-bit width, a sign bit and a magnitude of (width + 1) * 2
        // bits, from 2 bits (width 0) up to 16 bits (width 7). The first weight is absolute. Each
        // later one is a delta from the previous weight, wrapping in 16 bits.
        if (!ReadMsbBits(&r, 3, &width) || !ReadMsbBits(&r, 1, &sign)) return false;
        if (!ReadMsbBits(&r, static_cast<unsigned>(width + 1) * 2, &magnitude)) return false;
        std::uint16_t w;
        if (i == 0) w = static_cast<std::uint16_t>(magnitude);
        else if (sign) w = static_cast<std::uint16_t>(previous - magnitude);
        else w = static_cast<std::uint16_t>(previous + magnitude);
        weights[i] = w;
        previous = w;
    }
    *codedStart = (r.bitPos + 7) / 8;
    return true;
}

// Codes of up to 11 bits are resolved by one lookup in a 2048-entry table. Longer codes continue
// bit by bit from the node the table gives.
constexpr unsigned kTableBits = 11;

// node is a leaf (below 256) or the inner node reached after consuming bits bits.
struct HuffmanTableEntry {
    std::uint16_t node;
    std::uint8_t bits;
};

}  // namespace

// Leaves are nodes 0 to 255 and the 255 merged nodes are 256 to 510, so the root is always 510.
void BuildArchiveHuffmanTree(const std::uint16_t weights[256], ArchiveHuffmanTree* tree) {
    // Each merge takes the two parentless nodes of least (weight, index): of equal
    // weights the lower index first. Leaves are sorted once; merged nodes come out in
    // order of both weight and index, so a queue keeps them sorted.
    for (int i = 0; i < 256; ++i) {
        tree->weight[i] = weights[i];
        tree->child[i][0] = tree->child[i][1] = 0;
    }
    // Leaves by weight; the insertion sort is stable, so equal weights stay in index order.
    std::uint16_t sorted[256];
    for (int i = 0; i < 256; ++i) {
        int j = i;
        // The comparison is strict, so a leaf never moves past an earlier leaf of equal weight.
        while (j > 0 && weights[sorted[j - 1]] > weights[i]) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = static_cast<std::uint16_t>(i);
    }
    int leafNext = 0;
    int mergedNext = 256;  // merged nodes 256.. in creation order
    auto takeSmallest = [&](int created) -> int {
        const bool haveLeaf = leafNext < 256;
        const bool haveMerged = mergedNext < created;
        // On equal weight a leaf is taken before a merged node.
        if (haveLeaf && (!haveMerged || tree->weight[sorted[leafNext]] <= tree->weight[mergedNext])) {
            return sorted[leafNext++];  // a leaf's index is below every merged node's
        }
        return mergedNext++;
    };
    for (int n = 256; n < 511; ++n) {
        const int smallest = takeSmallest(n);
        const int second = takeSmallest(n);
        tree->weight[n] = tree->weight[smallest] + tree->weight[second];  // 32-bit sums
        tree->child[n][0] = static_cast<std::uint16_t>(smallest);
        tree->child[n][1] = static_cast<std::uint16_t>(second);
    }
}

// Decoding consumes the coded bits from the low end of a little-endian 64-bit buffer, unlike the
// MSB-first head. A 0 bit follows child[0] and a 1 bit follows child[1]. Each symbol takes at
// least one bit, because the root is always a merged node.
std::int64_t DecodeArchiveHuffman(const void* block, std::size_t blockLength, void* out, std::size_t outCapacity) {
    const std::uint8_t* in = static_cast<const std::uint8_t*>(block);
    if (in == nullptr) return -1;
    std::uint64_t decodedSize;
    std::uint16_t weights[256];
    std::size_t codedStart;
    if (!ReadHuffmanHead(in, blockLength, &decodedSize, weights, &codedStart)) return -1;
    if (decodedSize > static_cast<std::uint64_t>(INT64_MAX)) return -1;
    // With no output buffer, the call returns only the decoded size from the head.
    if (out == nullptr) return static_cast<std::int64_t>(decodedSize);
    if (decodedSize == 0) return 0;
    if (decodedSize > outCapacity) return -1;

    ArchiveHuffmanTree tree;
    BuildArchiveHuffmanTree(weights, &tree);
    HuffmanTableEntry table[1u << kTableBits];
    // Entry v walks from the root using the bits of v from the lowest up, stopping at a leaf or
    // after 11 bits.
    for (unsigned v = 0; v < (1u << kTableBits); ++v) {
        unsigned node = 510, bits = 0;
        while (node >= 256 && bits < kTableBits) node = tree.child[node][(v >> bits++) & 1];
        table[v].node = static_cast<std::uint16_t>(node);
        table[v].bits = static_cast<std::uint8_t>(bits);
    }

    const std::uint8_t* src = in + codedStart;
    const std::size_t srcLength = blockLength - codedStart;
    std::size_t bytePos = 0;
    std::uint64_t bits = 0;
    unsigned bitCount = 0;
    std::uint8_t* o = static_cast<std::uint8_t*>(out);
    const std::size_t n = static_cast<std::size_t>(decodedSize);
    for (std::size_t op = 0; op < n; ++op) {
        // The buffer is refilled once it falls below 32 bits. The fast path loads 8 bytes and
        // keeps only the whole bytes that fit. Example with 20 bits buffered: it advances (63 -
        // 20) >> 3 = 5 bytes, giving 60 bits, which equals 20 | 56. Near the end, bytes are added
        // one at a time.
        if (bitCount < 32) {
            if (srcLength - bytePos >= 8) {
                std::uint64_t word;
                std::memcpy(&word, src + bytePos, 8);
                bits |= word << bitCount;
                bytePos += (63 - bitCount) >> 3;
                bitCount |= 56;
            } else {
                while (bitCount <= 56 && bytePos < srcLength) {
                    bits |= static_cast<std::uint64_t>(src[bytePos++]) << bitCount;
                    bitCount += 8;
                }
            }
        }
        unsigned node = 510;
        // The table is used only when a full 11 bits are buffered. Otherwise the walk starts at
        // the root and takes one bit at a time.
        if (bitCount >= kTableBits) {
            const HuffmanTableEntry e = table[bits & ((1u << kTableBits) - 1)];
            bits >>= e.bits;
            bitCount -= e.bits;
            node = e.node;
        }
        while (node >= 256) {
            if (bitCount == 0) {
                while (bitCount <= 56 && bytePos < srcLength) {
                    bits |= static_cast<std::uint64_t>(src[bytePos++]) << bitCount;
                    bitCount += 8;
                }
                if (bitCount == 0) return -1;  // the coded bits ran out
            }
            node = tree.child[node][bits & 1];
            bits >>= 1;
            --bitCount;
        }
        o[op] = static_cast<std::uint8_t>(node);
    }
    return static_cast<std::int64_t>(decodedSize);
}

// ---------------------------------------------------------------------------
// Code pages

std::uint32_t NormalizeArchiveCodePage(std::uint32_t codePage) {
    // Any code page not listed falls back to 932.
    switch (codePage) {
        case 932: case 936: case 949: case 950: case 1200: case 1201: case 1252:
        case 32764: case 32766: case 32767: case 65001:
            return codePage;
        default:
            return 932;
    }
}

// Bytes per code unit: 2 for the UTF-16 pages, 4 for the UTF-32 pages, 1 for the others.
int ArchiveCodePageUnit(std::uint32_t codePage) {
    if (codePage == 1200 || codePage == 1201) return 2;
    if (codePage == 32766 || codePage == 32767) return 4;
    return 1;
}

// Character length from its lead byte, clipped to the bytes left. Example: code page 932 with lead
// 0x82 gives 2, and UTF-8 with lead 0xE3 gives 3. Bytes that are not leads count as 1.
std::size_t ArchiveCharLength(std::uint32_t codePage, const std::uint8_t* text, std::size_t remaining) {
    if (remaining == 0) return 0;
    const std::size_t unit = static_cast<std::size_t>(ArchiveCodePageUnit(codePage));
    if (unit > 1) return remaining < unit ? remaining : unit;
    const std::uint8_t b = text[0];
    std::size_t length = 1;
    switch (codePage) {
        case 932:
            if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) length = 2;
            break;
        case 936: case 949: case 950:
            if (b >= 0x81 && b <= 0xFE) length = 2;
            break;
        case 65001:
            if (b >= 0xF0) length = 4;
            else if (b >= 0xE0) length = 3;
            else if (b >= 0xC0) length = 2;
            break;
        default:
            break;
    }
    return length <= remaining ? length : remaining;
}

// Pages 1200 and 32766 read units little-endian (bytes 0x41 0x00 give 0x41). The others join up to
// 4 bytes big-endian.
std::uint32_t ArchiveCharCode(std::uint32_t codePage, const std::uint8_t* text, std::size_t length) {
    std::uint32_t v = 0;
    switch (codePage) {
        case 1200: case 32766:  // little-endian units
            for (std::size_t i = length; i > 0; --i) v = (v << 8) | text[i - 1];
            return v;
        default:
            for (std::size_t i = 0; i < length && i < 4; ++i) v = (v << 8) | text[i];
            return v;
    }
}

// Byte length up to the first all-zero unit. With no such unit, it is the limit rounded down to
// whole units: unit 2 with limit 7 gives 6.
std::size_t ArchiveTextLength(std::uint32_t codePage, const std::uint8_t* text, std::size_t limit) {
    const std::size_t unit = static_cast<std::size_t>(ArchiveCodePageUnit(codePage));
    std::size_t i = 0;
    while (i + unit <= limit) {
        bool zero = true;
        for (std::size_t k = 0; k < unit; ++k) zero = zero && text[i + k] == 0;
        if (zero) return i;
        i += unit;
    }
    return limit - (limit % unit);
}

void UpperCaseArchiveText(std::uint32_t codePage, std::uint8_t* text, std::size_t length) {
    const std::size_t unit = static_cast<std::size_t>(ArchiveCodePageUnit(codePage));
    std::size_t i = 0;
    while (i < length) {
        const std::size_t n = ArchiveCharLength(codePage, text + i, length - i);
        // Only single-unit characters are changed. Multi-byte characters are skipped whole, so
        // their trailing bytes are never taken for letters.
        if (n == unit) {
            const std::uint32_t c = ArchiveCharCode(codePage, text + i, n);
            if (c >= 'a' && c <= 'z') {
                // The letter's byte: the first of a little-endian unit, the last otherwise.
                const std::size_t at = (codePage == 1200 || codePage == 32766) ? i : i + n - 1;
                text[at] = static_cast<std::uint8_t>(text[at] - 0x20);
            }
        }
        i += n;
    }
}

namespace {

// Code page 932, and any value not listed, maps to CP932.
const char* IconvName(std::uint32_t codePage) {
    switch (codePage) {
        case 936: return "CP936";
        case 949: return "CP949";
        case 950: return "CP950";
        case 1200: return "UTF-16LE";
        case 1201: return "UTF-16BE";
        case 1252: return "CP1252";
        case 32766: return "UTF-32LE";
        case 32767: return "UTF-32BE";
        case 65001: return "UTF-8";
        default: return "CP932";
    }
}

}  // namespace

// Returns the bytes written, or -1. Both pages are normalised first. Equal pages are copied
// unchanged. Any conversion error or unconverted input gives -1, even though out may already hold
// some bytes.
long ConvertArchiveText(std::uint32_t fromCodePage, std::uint32_t toCodePage, const void* in,
                        std::size_t inLength, void* out, std::size_t outSize) {
    fromCodePage = NormalizeArchiveCodePage(fromCodePage);
    toCodePage = NormalizeArchiveCodePage(toCodePage);
    // The single-byte code page 32764 is taken byte for byte.
    if (fromCodePage == 32764) fromCodePage = 932;
    if (toCodePage == 32764) toCodePage = 932;
    if (fromCodePage == toCodePage) {
        if (inLength > outSize) return -1;
        std::memcpy(out, in, inLength);
        return static_cast<long>(inLength);
    }
    iconv_t cd = iconv_open(IconvName(toCodePage), IconvName(fromCodePage));
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* inPtr = const_cast<char*>(static_cast<const char*>(in));
    std::size_t inLeft = inLength;
    char* outPtr = static_cast<char*>(out);
    std::size_t outLeft = outSize;
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1) || inLeft != 0) return -1;
    return static_cast<long>(outSize - outLeft);
}

namespace {

// The UTF-16 units a character of the code page takes (2 beyond the basic plane).
std::size_t WideUnitsOf(std::uint32_t codePage, const std::uint8_t* text, std::size_t length) {
    switch (codePage) {
        case 1200: case 1201: return length / 2;
        case 32766: case 32767: return ArchiveCharCode(codePage, text, length) > 0xFFFF ? 2 : 1;
        case 65001: return length >= 4 ? 2 : 1;
        default: return 1;
    }
}

bool IsHighSurrogate(std::uint32_t codePage, const std::uint8_t* text) {
    const std::uint32_t unit = ArchiveCharCode(codePage, text, 2);
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

// Converts into CP932 one character at a time. A name is never cut inside a character. A character
// that cannot be converted becomes '?'. If iconv_open fails for a page other than 932, every
// character becomes '?'. The output is always terminated when outSize is above 0.
std::size_t ConvertArchiveNameCut(std::uint32_t fromCodePage, const std::uint8_t* in, std::size_t inLength,
                                  char* out, std::size_t outSize, std::size_t maxChars) {
    if (outSize == 0) return 0;
    std::uint32_t cp = NormalizeArchiveCodePage(fromCodePage);
    if (cp == 32764) cp = 932;
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    if (cp != 932) cd = iconv_open("CP932", IconvName(cp));
    std::size_t written = 0;
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < inLength) {
        std::size_t n = ArchiveCharLength(cp, in + i, inLength - i);
        // A surrogate pair is one character of two units.
        if ((cp == 1200 || cp == 1201) && n == 2 && i + 4 <= inLength && IsHighSurrogate(cp, in + i)) n = 4;
        const std::size_t units = WideUnitsOf(cp, in + i, n);
        char converted[16];
        std::size_t length = 0;
        if (cp == 932) {
            std::memcpy(converted, in + i, n);
            length = n;
        } else if (cd != reinterpret_cast<iconv_t>(-1)) {
            char* inPtr = const_cast<char*>(reinterpret_cast<const char*>(in + i));
            std::size_t inLeft = n;
            char* outPtr = converted;
            std::size_t outLeft = sizeof converted;
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0) {
                length = sizeof converted - outLeft;
            }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        }
        if (length == 0) {
            converted[0] = '?';
            length = 1;
        }
        // Stops when the next character would pass maxChars units or leave no byte for the
        // terminator.
        if (chars + units > maxChars || written + length > outSize - 1) break;
        std::memcpy(out + written, converted, length);
        written += length;
        chars += units;
        i += n;
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    out[written] = '\0';
    return written;
}

// ---------------------------------------------------------------------------
// Names and member key texts

namespace {

// Only a single-unit character can be a separator.
bool IsSeparator(std::uint32_t codePage, const std::uint8_t* text, std::size_t length) {
    if (length != static_cast<std::size_t>(ArchiveCodePageUnit(codePage))) return false;
    const std::uint32_t c = ArchiveCharCode(codePage, text, length);
    return c == '\\' || c == '/';
}

}  // namespace

// Appends only whole characters. Returns false as soon as the next character would pass
// kArchiveFileKeyTextMax, keeping what was already appended.
bool AppendArchiveKeyName(std::uint32_t codePage, char* text, std::size_t* length, const std::uint8_t* name,
                          std::size_t limit) {
    const std::size_t nameLength = ArchiveTextLength(codePage, name, limit);
    std::size_t i = 0;
    while (i < nameLength) {
        const std::size_t n = ArchiveCharLength(codePage, name + i, nameLength - i);
        if (*length + n > kArchiveFileKeyTextMax) return false;
        std::memcpy(text + *length, name + i, n);
        *length += n;
        i += n;
    }
    return true;
}

// Takes the text up to the first separator, uppercases it and zero-pads it to 4-byte units. The
// checksum is the byte sum of the uppercased name, cut to 16 bits. lengthOut is set even when the
// name is refused.
int BuildArchiveNameEntry(const Archive* archive, const char* text, std::size_t length,
                          ArchiveComparableName* entryOut, std::size_t* lengthOut) {
    const std::uint32_t cp = archive->codePage;
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(text);
    std::size_t end = 0;
    while (end < length) {
        const std::size_t n = ArchiveCharLength(cp, p + end, length - end);
        if (IsSeparator(cp, p + end, n)) break;
        end += n;
    }
    if (lengthOut != nullptr) *lengthOut = end;
    if (end + 4 > kArchiveNameFieldMax + 3) return -1;
    // At least one zero byte always follows the name: a length of 3 gives 1 unit, and a length of
    // 4 gives 2 units (8 bytes).
    const std::size_t units = (end + 4) / 4;
    std::memset(entryOut->upperName, 0, units * 4);
    std::memcpy(entryOut->upperName, p, end);
    UpperCaseArchiveText(cp, entryOut->upperName, end);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < end; ++i) sum += entryOut->upperName[i];
    entryOut->units = static_cast<std::uint16_t>(units);
    entryOut->checksum = static_cast<std::uint16_t>(sum);
    return 0;
}

bool ReadArchiveFileEntry(const Archive* archive, std::uint64_t offset, ArchiveFileEntry* out) {
    const std::uint64_t size = archive->headerTableSize;
    const std::uint64_t base = archive->fileTableOffset;
    // Offsets count from the file table's start. The checks subtract instead of adding, so large
    // offsets cannot wrap. memcpy allows entries at any alignment.
    if (base > size || offset > size - base || sizeof(ArchiveFileEntry) > size - base - offset) return false;
    std::memcpy(out, archive->headerTable + base + offset, sizeof(ArchiveFileEntry));
    return true;
}

bool ReadArchiveDirEntry(const Archive* archive, std::uint64_t offset, ArchiveDirEntry* out) {
    const std::uint64_t size = archive->headerTableSize;
    const std::uint64_t base = archive->dirTableOffset;
    if (base > size || offset > size - base || sizeof(ArchiveDirEntry) > size - base - offset) return false;
    std::memcpy(out, archive->headerTable + base + offset, sizeof(ArchiveDirEntry));
    return true;
}

// Name record: a 16-bit unit count, a 16-bit checksum, units * 4 bytes of uppercased name, then
// the stored name ending in a zero unit. Null output pointers are skipped.
bool GetArchiveName(const Archive* archive, std::uint64_t nameOffset, const std::uint8_t** upperName,
                    std::size_t* upperLength, const std::uint8_t** storedName, std::size_t* storedLength,
                    std::uint16_t* units, std::uint16_t* checksum) {
    const std::uint64_t size = archive->headerTableSize;
    if (nameOffset > size || size - nameOffset < 4) return false;
    const std::uint8_t* p = archive->headerTable + nameOffset;
    std::uint16_t u, sum;
    std::memcpy(&u, p, 2);
    std::memcpy(&sum, p + 2, 2);
    const std::uint64_t field = static_cast<std::uint64_t>(u) * 4;
    if (field > size - nameOffset - 4) return false;
    const std::uint32_t cp = archive->codePage;
    if (upperName != nullptr) *upperName = p + 4;
    if (upperLength != nullptr) *upperLength = ArchiveTextLength(cp, p + 4, static_cast<std::size_t>(field));
    if (storedName != nullptr || storedLength != nullptr) {
        const std::uint8_t* stored = p + 4 + field;
        const std::size_t limit = static_cast<std::size_t>(size - nameOffset - 4 - field);
        const std::size_t n = ArchiveTextLength(cp, stored, limit);
        // The stored name must end with a zero unit inside the table.
        if (n + static_cast<std::size_t>(ArchiveCodePageUnit(cp)) > limit) return false;
        if (storedName != nullptr) *storedName = stored;
        if (storedLength != nullptr) *storedLength = n;
    }
    if (units != nullptr) *units = u;
    if (checksum != nullptr) *checksum = sum;
    return true;
}

// The key text is the archive's key text, then the file's uppercased name, then each enclosing
// directory's name outwards. Directory offset 0 ends the walk, so the root adds nothing. Returns
// the length, with textOut terminated.
int BuildFileKeyText(const Archive* archive, std::uint64_t directory, const ArchiveFileEntry* fileEntry,
                     char* textOut) {
    const std::uint32_t cp = archive->codePage;
    std::size_t length = 0;
    const std::size_t keyLength = static_cast<std::size_t>(archive->keyTextLength);
    std::memcpy(textOut, archive->keyText, keyLength);
    length = keyLength;
    const std::uint8_t* upper;
    std::uint16_t units;
    bool room = true;
    if (GetArchiveName(archive, fileEntry->nameOffset, &upper, nullptr, nullptr, nullptr, &units, nullptr)) {
        room = AppendArchiveKeyName(cp, textOut, &length, upper, static_cast<std::size_t>(units) * 4);
    }
    // Outwards to the root, which contributes nothing. A chain can visit each directory
    // entry at most once, so a longer chain is a loop and ends the walk.
    const std::uint64_t dirSpace = archive->headerTableSize - archive->dirTableOffset;
    // At most as many steps as directory entries fit in the table, plus one. The subtraction
    // cannot wrap because opening checked that dirTableOffset lies within the table.
    std::uint64_t steps = dirSpace / sizeof(ArchiveDirEntry) + 1;
    ArchiveDirEntry dir;
    while (room && directory != 0 && steps-- > 0 && ReadArchiveDirEntry(archive, directory, &dir)) {
        ArchiveFileEntry own;
        if (!ReadArchiveFileEntry(archive, dir.ownEntry, &own)) break;
        if (GetArchiveName(archive, own.nameOffset, &upper, nullptr, nullptr, nullptr, &units, nullptr)) {
            room = AppendArchiveKeyName(cp, textOut, &length, upper, static_cast<std::size_t>(units) * 4);
        }
        directory = dir.parent;
    }
    textOut[length] = '\0';
    return static_cast<int>(length);
}

// ---------------------------------------------------------------------------
// File access

int OpenArchiveFileAccess(ArchiveFileAccess* access, const char* hostPath) {
    access->fd = -1;
    access->ownsFd = 0;
    access->memory = nullptr;
    access->size = 0;
    access->position = 0;
    // O_NONBLOCK: a FIFO in the archive's place must not hold the open up.
    const int fd = ::open(hostPath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    // Only regular files are accepted. The access owns the descriptor it opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    access->fd = fd;
    access->ownsFd = 1;
    access->size = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

void OpenArchiveMemoryAccess(ArchiveFileAccess* access, const void* data, std::size_t size) {
    access->fd = -1;
    access->ownsFd = 0;
    access->memory = static_cast<const std::uint8_t*>(data);
    access->size = size;
    access->position = 0;
}

// The copy shares the archive's descriptor or memory, but ownsFd 0 keeps closing it from closing
// the archive's descriptor. It keeps its own position.
int ReopenArchiveFileAccess(ArchiveFileAccess* access, const Archive* archive) {
    *access = archive->file;
    access->ownsFd = 0;
    access->position = 0;
    return access->fd >= 0 || access->memory != nullptr ? 0 : -1;
}

void CloseArchiveFileAccess(ArchiveFileAccess* access) {
    if (access->fd >= 0 && access->ownsFd) ::close(access->fd);
    access->fd = -1;
    access->ownsFd = 0;
    access->memory = nullptr;
    access->size = 0;
    access->position = 0;
}

// Reads from the access's position and advances it by the bytes read. A short count means end of
// data. pread leaves the file offset alone, so accesses sharing a descriptor keep separate
// positions. The key stream starts at position, or at the read's start when position is negative.
std::uint64_t ReadArchiveBytes(void* buffer, std::uint64_t length, ArchiveFileAccess* access,
                               const ArchiveKey* key, std::int64_t position) {
    const std::uint64_t start = access->position;
    std::uint64_t done = 0;
    std::uint8_t* out = static_cast<std::uint8_t*>(buffer);
    if (access->memory != nullptr) {
        if (start < access->size) {
            done = access->size - start < length ? access->size - start : length;
            std::memcpy(out, access->memory + start, static_cast<std::size_t>(done));
        }
    } else if (access->fd >= 0) {
        while (done < length) {
            // Each pread asks for at most 1 GiB.
            const std::uint64_t want = length - done < (1u << 30) ? length - done : (1u << 30);
            const ssize_t r = ::pread(access->fd, out + done, static_cast<std::size_t>(want),
                                      static_cast<off_t>(start + done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            done += static_cast<std::uint64_t>(r);
        }
    }
    access->position = start + done;
    if (key != nullptr && done > 0) {
        XorArchiveData(out, static_cast<std::size_t>(done), position < 0 ? start : static_cast<std::uint64_t>(position),
                       key);
    }
    return done;
}

// ---------------------------------------------------------------------------
// Opening an archive

namespace {

// Frees the header table and zeroes the archive. fd is reset to -1, so a later close leaves no
// descriptor to shut.
void CloseOnFailure(Archive* archive) {
    CloseArchiveFileAccess(&archive->file);
    std::free(archive->headerTable);
    std::memset(archive, 0, sizeof(*archive));
    archive->file.fd = -1;
}

int OpenArchiveCommon(Archive* archive, const char* keyText) {
    if (keyText == nullptr) keyText = kArchiveDefaultKeyText;
    std::size_t keyLength = std::strlen(keyText);
    if (keyLength > kArchiveKeyTextMax) keyLength = kArchiveKeyTextMax;
    std::memcpy(archive->keyText, keyText, keyLength);
    archive->keyText[keyLength] = '\0';
    archive->keyTextLength = static_cast<int>(keyLength);
    DeriveArchiveKey(archive->keyText, keyLength, &archive->key);

    ArchiveFileAccess* file = &archive->file;
    ArchiveHeader* h = &archive->header;
    file->position = 0;
    // The header is read without the key. The first 4 bytes are checked for magic and version
    // before the remaining 60 are read.
    if (ReadArchiveBytes(h, 4, file, nullptr, -1) != 4) return -1;
    if (h->magic != kArchiveMagic || h->version != kArchiveVersion) return -1;
    if (ReadArchiveBytes(reinterpret_cast<std::uint8_t*>(h) + 4, 60, file, nullptr, -1) != 60) return -1;
    archive->noKey = (h->flags & kArchiveFlagNoKey) ? 1 : 0;
    archive->codePage = NormalizeArchiveCodePage(h->codePage);
    const ArchiveKey* key = archive->noKey ? nullptr : &archive->key;

    // The header table must hold the root directory entry inside it.
    const std::uint64_t tableSize = h->headerTableSize;
    // Each check compares against the table size before subtracting, so none can wrap.
    if (tableSize > kArchiveHeaderTableMax || h->fileTableOffset > tableSize || h->dirTableOffset > tableSize ||
        tableSize - h->dirTableOffset < sizeof(ArchiveDirEntry)) {
        return -1;
    }
    // The header table is stored from nameTableStart to the end of the file.
    if (h->nameTableStart >= file->size) return -1;
    const std::uint64_t stored = file->size - h->nameTableStart;
    archive->headerTable = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(tableSize)));
    if (archive->headerTable == nullptr) return -1;
    archive->headerTableSize = tableSize;
    file->position = h->nameTableStart;
    if (h->flags & kArchiveFlagRawHeaderTable) {
        if (tableSize > stored) return -1;
        // The stream is XORed from key position 0, not from the table's file offset.
        if (ReadArchiveBytes(archive->headerTable, tableSize, file, key, 0) != tableSize) return -1;
    } else {
        // Packed: a Huffman block running to the end of the file that decodes to an LZ block.
        if (stored > kArchiveHeaderTableMax) return -1;
        std::uint8_t* packed = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(stored)));
        if (packed == nullptr) return -1;
        if (ReadArchiveBytes(packed, stored, file, key, 0) != stored) {
            std::free(packed);
            return -1;
        }
        // The first call only queries the LZ block's size. A valid Huffman code spends at least
        // one bit per byte, so a size above stored * 8 is refused before allocating.
        const std::int64_t lzSize = DecodeArchiveHuffman(packed, static_cast<std::size_t>(stored), nullptr, 0);
        if (lzSize < 9 || static_cast<std::uint64_t>(lzSize) > kArchiveHeaderTableMax ||
            static_cast<std::uint64_t>(lzSize) > stored * 8) {
            std::free(packed);
            return -1;
        }
        std::uint8_t* lz = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(lzSize)));
        if (lz == nullptr) {
            std::free(packed);
            return -1;
        }
        const std::int64_t got = DecodeArchiveHuffman(packed, static_cast<std::size_t>(stored), lz,
                                                      static_cast<std::size_t>(lzSize));
        std::free(packed);
        const std::int64_t table = got == lzSize ? DecodeArchiveLz(lz, static_cast<std::size_t>(lzSize),
                                                                   archive->headerTable,
                                                                   static_cast<std::size_t>(tableSize))
                                                 : -1;
        std::free(lz);
        // The table must decode to exactly the size the header declares.
        if (table < 0 || static_cast<std::uint64_t>(table) != tableSize) return -1;
    }
    archive->fileTableOffset = h->fileTableOffset;
    archive->dirTableOffset = h->dirTableOffset;
    // Directory 0 is the offset BuildFileKeyText treats as the root.
    archive->currentDir = 0;
    archive->inUse = 1;
    return 0;
}

}  // namespace

int OpenArchiveFromFile(Archive* archive, const char* hostPath, const char* keyText) {
    if (archive->inUse) return -1;
    // An archive still in use is refused. Otherwise the struct is zeroed before any check, so a
    // failed open leaves it cleared.
    std::memset(archive, 0, sizeof(*archive));
    const std::size_t pathLength = std::strlen(hostPath);
    if (pathLength >= kArchivePathMax) return -1;
    if (OpenArchiveFileAccess(&archive->file, hostPath) != 0) return -1;
    std::memcpy(archive->path, hostPath, pathLength + 1);
    if (OpenArchiveCommon(archive, keyText) != 0) {
        CloseOnFailure(archive);
        return -1;
    }
    return 0;
}

int OpenArchiveFromMemory(Archive* archive, const void* data, std::size_t size, const char* keyText) {
    if (archive->inUse) return -1;
    std::memset(archive, 0, sizeof(*archive));
    // The bytes are used where they lie, so data must outlive the open archive.
    OpenArchiveMemoryAccess(&archive->file, data, size);
    if (OpenArchiveCommon(archive, keyText) != 0) {
        CloseOnFailure(archive);
        return -1;
    }
    return 0;
}
