// Asset archive writer: LZ and Huffman encoders and the archive builder.
#include "assets/archive_write.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "assets/archive_format.h"

// ---------------------------------------------------------------------------
// LZ

std::vector<std::uint8_t> EncodeArchiveLz(const std::uint8_t* data, std::size_t length) {
    // The output begins with 9 placeholder bytes for the header that is filled in at the end: the
    // decoded size, the packed size (these 9 bytes included) and the escape byte.
    std::vector<std::uint8_t> out(9);
    std::size_t counts[256] = {};
    for (std::size_t i = 0; i < length; ++i) ++counts[data[i]];
    // The escape is the least frequent byte value, with ties going to the lower value, so that few
    // literals need doubling. For empty input all counts are zero and the escape stays 0.
    int escape = 0;
    for (int b = 1; b < 256; ++b) {
        if (counts[b] < counts[escape]) escape = b;
    }
    out.reserve(length / 2 + 16);

    constexpr int kHashBits = 16;
    constexpr std::size_t kMaxDistance = 1u << 24;
    constexpr std::size_t kMaxLength = 8195;
    constexpr int kChainDepth = 48;
    // The hash heads stay between calls (a glyph image is a few hundred bytes, the table
    // half a megabyte); a call puts back only the heads it set, however it ends.
    thread_local std::vector<std::int64_t> head(1u << kHashBits, -1);
    struct HeadsPutBack {
        std::vector<std::int64_t>& heads;
        std::vector<std::uint32_t> set;
        ~HeadsPutBack() {
            for (std::uint32_t h : set) heads[h] = -1;
        }
    } putBack{head, {}};
    // previous[i] links position i to the last earlier position with the same hash, forming the
    // chain that the match search walks backwards.
    std::vector<std::int64_t> previous(length, -1);
    // Reads 4 bytes at i, so it is called only where i + 4 <= length; the multiply-and-shift
    // leaves a kHashBits-bit index into head.
    auto hashAt = [&](std::size_t i) {
        std::uint32_t v;
        std::memcpy(&v, data + i, 4);
        return (v * 2654435761u) >> (32 - kHashBits);
    };
    // Positions with fewer than 4 bytes left are never hashed, so matches always start at least 4
    // bytes before the end.
    auto insert = [&](std::size_t i) {
        if (i + 4 > length) return;
        const std::uint32_t h = hashAt(i);
        if (head[h] < 0) putBack.set.push_back(h);
        previous[i] = head[h];
        head[h] = static_cast<std::int64_t>(i);
    };
    auto literal = [&](std::uint8_t b) {
        out.push_back(b);
        if (b == escape) out.push_back(b);
    };

    std::size_t i = 0;
    while (i < length) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (i + 4 <= length) {
            const std::size_t maxLength = std::min(kMaxLength, length - i);
            std::int64_t candidate = head[hashAt(i)];
            // Walks at most kChainDepth candidates, newest first. It stops early when the distance
            // passes kMaxDistance, because older candidates are farther away, or when a match
            // already reaches maxLength.
            for (int depth = 0; candidate >= 0 && depth < kChainDepth; ++depth) {
                const std::size_t distance = i - static_cast<std::size_t>(candidate);
                if (distance > kMaxDistance) break;
                std::size_t n = 0;
                while (n < maxLength && data[candidate + static_cast<std::int64_t>(n)] == data[i + n]) ++n;
                if (n > bestLength) {
                    bestLength = n;
                    bestDistance = distance;
                    if (n == maxLength) break;
                }
                candidate = previous[static_cast<std::size_t>(candidate)];
            }
        }
        // Bytes needed for distance - 1: one byte up to 0x100, two up to 0x10000, three up to
        // kMaxDistance, whose field 0xFFFFFF still fits.
        const std::size_t width = bestDistance <= 0x100 ? 1 : bestDistance <= 0x10000 ? 2 : 3;
        // A copy must save bytes against the literals it replaces.
        if (bestLength >= 4 && bestLength > width + 1 + (bestLength - 4 >= 32 ? 1 : 0)) {
            const std::size_t code = bestLength - 4;
            // The code byte packs the low 5 bits of the length code into bits 3-7, bit 2 as the
            // flag for an extra length byte, and width - 1 in bits 0-1. Its largest value is 254.
            std::uint32_t c = static_cast<std::uint32_t>(((code & 31) << 3) | (code >= 32 ? 4 : 0) | (width - 1));
            // Shifting codes at or above the escape up by one keeps them off the escape value; 254
            // becomes at most 255.
            if (c >= static_cast<std::uint32_t>(escape)) ++c;
            out.push_back(static_cast<std::uint8_t>(escape));
            out.push_back(static_cast<std::uint8_t>(c));
            // The extra byte holds code >> 5. kMaxLength 8195 gives code 8191, and 8191 >> 5 =
            // 255, so one byte suffices.
            if (code >= 32) out.push_back(static_cast<std::uint8_t>(code >> 5));
            const std::size_t field = bestDistance - 1;
            // The distance is stored minus one, least significant byte first.
            for (std::size_t b = 0; b < width; ++b) out.push_back(static_cast<std::uint8_t>(field >> (8 * b)));
            // Every covered position is added to the hash chains, so later matches can start
            // inside this copy.
            for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            literal(data[i]);
            insert(i);
            ++i;
        }
    }
    const std::uint32_t decodedSize = static_cast<std::uint32_t>(length);
    const std::uint32_t packedSize = static_cast<std::uint32_t>(out.size());
    std::memcpy(out.data(), &decodedSize, 4);
    std::memcpy(out.data() + 4, &packedSize, 4);
    out[8] = static_cast<std::uint8_t>(escape);
    return out;
}

// ---------------------------------------------------------------------------
// Huffman

namespace {

// Writes bits most significant first, filling each byte from bit 7 down and starting a new zero
// byte whenever the last one is full.
struct MsbWriter {
    std::vector<std::uint8_t>* out;
    unsigned bitCount = 0;  // bits used in the last byte
    void Put(std::uint64_t value, unsigned width) {
        for (unsigned i = width; i > 0; --i) {
            if (bitCount == 0) out->push_back(0);
            if ((value >> (i - 1)) & 1) out->back() |= static_cast<std::uint8_t>(0x80 >> bitCount);
            bitCount = (bitCount + 1) & 7;
        }
    }
};

// Returns at least 1, even for 0, so a zero length or weight still occupies one bit.
unsigned BitWidth(std::uint64_t v) {
    unsigned n = 1;
    while (n < 64 && (v >> n) != 0) ++n;
    return n;
}

// Width code w: the value fits in (w + 1) x 2 bits.
unsigned WidthCode(std::uint32_t value) {
    const unsigned bits = BitWidth(value);
    // Maps 1-2 bits to 0, 3-4 to 1, up to 15-16 to 7, so a 16-bit weight's code fits the 3-bit
    // field. For example, value 5 needs 3 bits, giving code 1 and a 4-bit field.
    return (bits + 1) / 2 - 1;
}

}  // namespace

std::vector<std::uint8_t> EncodeArchiveHuffman(const std::uint8_t* data, std::size_t length) {
    std::uint64_t counts[256] = {};
    for (std::size_t i = 0; i < length; ++i) ++counts[data[i]];
    std::uint64_t most = 1;
    for (std::uint64_t c : counts) most = std::max(most, c);
    std::uint16_t weights[256];
    for (int b = 0; b < 256; ++b) {
        std::uint64_t w = counts[b];
        // Counts above 65535 are scaled into 16 bits. A byte that occurs at all keeps weight at
        // least 1, so it still gets a code.
        if (most > 65535) w = counts[b] ? std::max<std::uint64_t>(1, counts[b] * 65535 / most) : 0;
        weights[b] = static_cast<std::uint16_t>(w);
    }

    std::vector<std::uint8_t> out;
    MsbWriter head{&out};
    const unsigned n = BitWidth(length);
    // n is at most 64, so n - 1 fits the 6 bits; the length follows in exactly n bits.
    head.Put(n - 1, 6);
    head.Put(length, n);
    head.Put(7, 6);       // an 8-bit field the reader skips
    head.Put(0xA5, 8);
    std::uint16_t previous = 0;
    // The first weight is stored whole and each later one as a sign bit and magnitude relative to
    // its predecessor. For example, 100 followed by 300 stores delta 200: 8 bits, code 3, an 8-bit
    // field.
    for (int b = 0; b < 256; ++b) {
        if (b == 0) {
            const unsigned w = WidthCode(weights[0]);
            head.Put(w, 3);
            head.Put(0, 1);
            head.Put(weights[0], (w + 1) * 2);
        } else {
            const int delta = static_cast<int>(weights[b]) - static_cast<int>(previous);
            const std::uint32_t magnitude = static_cast<std::uint32_t>(delta < 0 ? -delta : delta);
            const unsigned w = WidthCode(magnitude);
            head.Put(w, 3);
            head.Put(delta < 0 ? 1 : 0, 1);
            head.Put(magnitude, (w + 1) * 2);
        }
        previous = weights[b];
    }

    // Codes: the path from the root, child 0 = bit 0.
    ArchiveHuffmanTree tree;
    BuildArchiveHuffmanTree(weights, &tree);
    std::vector<std::uint8_t> codes[256];
    struct Step {
        int node;
        std::vector<std::uint8_t> path;
    };
    // Depth-first walk from node 510 as the root. Nodes below 256 are leaves numbered by byte
    // value and receive the path taken to reach them.
    std::vector<Step> stack{{510, {}}};
    while (!stack.empty()) {
        Step s = std::move(stack.back());
        stack.pop_back();
        if (s.node < 256) {
            codes[s.node] = std::move(s.path);
            continue;
        }
        for (int bit = 0; bit < 2; ++bit) {
            Step next{tree.child[s.node][bit], s.path};
            next.path.push_back(static_cast<std::uint8_t>(bit));
            stack.push_back(std::move(next));
        }
    }
    // Unlike the header, the data bits go least significant first into a 64-bit accumulator, which
    // is flushed as 8 little-endian bytes. Because the header's last byte is already pushed, the
    // data starts on a byte boundary.
    std::uint64_t acc = 0;
    unsigned accBits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        for (std::uint8_t bit : codes[data[i]]) {
            acc |= static_cast<std::uint64_t>(bit) << accBits;
            if (++accBits == 64) {
                for (int k = 0; k < 8; ++k) out.push_back(static_cast<std::uint8_t>(acc >> (8 * k)));
                acc = 0;
                accBits = 0;
            }
        }
    }
    // Flushes the remaining bits as ceil(accBits / 8) bytes, the last padded with zero bits.
    for (unsigned k = 0; k < accBits; k += 8) out.push_back(static_cast<std::uint8_t>(acc >> k));
    return out;
}

// ---------------------------------------------------------------------------
// Archive building

namespace {

// The name tree node. upper is the upper-cased name used for matching, the stored name table and
// the member key; member indexes the input list and is -1 for directories; the offsets are
// relative to their own tables.
struct Node {
    std::string name;      // in the archive's code page
    std::string upper;
    bool isDirectory = false;
    int parent = -1;
    std::vector<int> children;
    int member = -1;
    std::uint64_t fileOffset = 0;  // of its file entry
    std::uint64_t dirOffset = 0;   // of its directory entry
    std::uint64_t nameOffset = 0;
};

void PutBytes(std::vector<std::uint8_t>* out, const void* p, std::size_t n) {
    const std::uint8_t* b = static_cast<const std::uint8_t*>(p);
    out->insert(out->end(), b, b + n);
}

// The name entry has a 4-byte count and checksum, upper padded to units * 4 bytes with at least
// one zero, then name plus a code-page-unit terminator, rounded up to 4. For example, "ABC" with
// unit 1 gives 4 + 4 + 3 + 1 = 12.
std::uint64_t NameEntrySize(const Node& node, int unit) {
    const std::uint64_t units = (node.upper.size() + 4) / 4;
    std::uint64_t size = 4 + units * 4 + node.name.size() + static_cast<std::uint64_t>(unit);
    return (size + 3) & ~std::uint64_t{3};
}

// The Huffman stage of an input (whole, or head and tail with the middle raw).
std::vector<std::uint8_t> HuffmanStage(const std::vector<std::uint8_t>& input, int huffmanKb, std::uint64_t* huffmanSize) {
    // Inputs up to twice kb bytes are encoded whole. Otherwise only the first and last kb bytes
    // are encoded, as one block, and the raw middle follows it; huffmanSize marks where the raw
    // part begins.
    const std::size_t kb = static_cast<std::size_t>(huffmanKb) * 1024;
    if (huffmanKb == kArchiveHuffmanWhole || input.size() <= 2 * kb) {
        std::vector<std::uint8_t> block = EncodeArchiveHuffman(input.data(), input.size());
        *huffmanSize = block.size();
        return block;
    }
    std::vector<std::uint8_t> ends(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(kb));
    ends.insert(ends.end(), input.end() - static_cast<std::ptrdiff_t>(kb), input.end());
    std::vector<std::uint8_t> stored = EncodeArchiveHuffman(ends.data(), ends.size());
    *huffmanSize = stored.size();
    stored.insert(stored.end(), input.begin() + static_cast<std::ptrdiff_t>(kb),
                  input.end() - static_cast<std::ptrdiff_t>(kb));
    return stored;
}

struct StoredMember {
    std::vector<std::uint8_t> bytes;
    std::uint64_t lzSize = kArchiveNone;
    std::uint64_t huffmanSize = kArchiveNone;
};

StoredMember StoreMember(const std::vector<std::uint8_t>& content, int form, int huffmanKb) {
    StoredMember plain{content, kArchiveNone, kArchiveNone};
    if (form == kArchiveStorePlain) return plain;
    StoredMember best = plain;
    // For kArchiveStoreSmallest a candidate replaces the best only when strictly smaller, starting
    // from the plain form, so ties keep the earlier choice. Every other form produces a single
    // candidate, which always wins.
    auto consider = [&](StoredMember candidate) {
        if (form != kArchiveStoreSmallest || candidate.bytes.size() < best.bytes.size()) best = std::move(candidate);
    };
    std::vector<std::uint8_t> lz;
    if (form == kArchiveStoreLz || form == kArchiveStoreLzHuffman || form == kArchiveStoreSmallest) {
        lz = EncodeArchiveLz(content.data(), content.size());
    }
    if (form == kArchiveStoreLz || form == kArchiveStoreSmallest) {
        consider(StoredMember{lz, lz.size(), kArchiveNone});
    }
    if (form == kArchiveStoreHuffman || form == kArchiveStoreSmallest) {
        StoredMember m;
        m.bytes = HuffmanStage(content, huffmanKb, &m.huffmanSize);
        consider(std::move(m));
    }
    if (form == kArchiveStoreLzHuffman || form == kArchiveStoreSmallest) {
        StoredMember m;
        // Huffman-codes the LZ output. lzSize records the intermediate size, which is needed to
        // undo both stages.
        m.bytes = HuffmanStage(lz, huffmanKb, &m.huffmanSize);
        m.lzSize = lz.size();
        consider(std::move(m));
    }
    return best;
}

}  // namespace

bool WriteArchiveImage(const ArchiveWriteOptions& options, const std::vector<ArchiveWriteMember>& members,
                       std::vector<std::uint8_t>* out) {
    const std::uint32_t cp = NormalizeArchiveCodePage(options.codePage);
    const int unit = ArchiveCodePageUnit(cp);
    std::vector<Node> nodes(1);
    nodes[0].isDirectory = true;

    // The tree of names.
    for (std::size_t m = 0; m < members.size(); ++m) {
        const std::string& path = members[m].path;
        int at = 0;
        std::size_t pos = 0;
        // Splits at '/'. An empty component, from a leading, trailing or doubled slash or an empty
        // path, fails the whole image. pos becomes size + 1 after the last component, which ends
        // the loop.
        while (pos <= path.size()) {
            std::size_t end = path.find('/', pos);
            if (end == std::string::npos) end = path.size();
            if (end == pos) return false;
            const bool last = end == path.size();
            const bool wantDirectory = !last || members[m].isDirectory;
            char converted[kArchiveNameFieldMax];
            // Member paths are CP932 and are converted to the archive's code page. A name whose
            // converted form exceeds kArchiveNameFieldMax - 1 bytes fails the build.
            const long n = ConvertArchiveText(932, cp, path.data() + pos, end - pos, converted, sizeof(converted));
            if (n < 0 || n + 4 > kArchiveNameFieldMax + 3) return false;
            std::string name(converted, static_cast<std::size_t>(n));
            std::string upper = name;
            UpperCaseArchiveText(cp, reinterpret_cast<std::uint8_t*>(upper.data()), upper.size());
            int found = -1;
            // Children are matched by upper-cased name, so names differing only in case merge into
            // one node.
            for (int c : nodes[at].children) {
                if (nodes[c].upper == upper) found = c;
            }
            // A kind mismatch, or a second file at the same path, fails. Listing a directory
            // again, or implicitly through a deeper path, reuses its node.
            if (found >= 0 && (nodes[found].isDirectory != wantDirectory || (last && !wantDirectory))) return false;
            if (found < 0) {
                Node node;
                node.name = name;
                node.upper = upper;
                node.isDirectory = wantDirectory;
                node.parent = at;
                if (last && !members[m].isDirectory) node.member = static_cast<int>(m);
                nodes.push_back(node);
                found = static_cast<int>(nodes.size()) - 1;
                nodes[at].children.push_back(found);
            }
            at = found;
            pos = end + 1;
        }
    }

    // File table in breadth-first order: the root, then each directory's entries together.
    std::vector<int> fileOrder{0};
    std::vector<int> dirOrder;
    // Breadth-first order keeps each directory's children consecutive in the file table, so a
    // directory entry needs only its first entry and a count. dirOffset is a byte offset into the
    // directory table.
    for (std::size_t k = 0; k < fileOrder.size(); ++k) {
        const int n = fileOrder[k];
        if (!nodes[n].isDirectory) continue;
        nodes[n].dirOffset = dirOrder.size() * sizeof(ArchiveDirEntry);
        dirOrder.push_back(n);
        for (int c : nodes[n].children) fileOrder.push_back(c);
    }
    std::uint64_t nameSize = 0;
    for (int n : fileOrder) {
        nodes[n].nameOffset = nameSize;
        nameSize += NameEntrySize(nodes[n], unit);
    }
    for (std::size_t k = 0; k < fileOrder.size(); ++k) nodes[fileOrder[k]].fileOffset = k * sizeof(ArchiveFileEntry);

    // Member data.
    char keyText[kArchiveKeyTextMax + 1] = {};
    // The buffer is one byte longer than the copy limit and zero-filled, so the key text is always
    // terminated even when truncated.
    std::strncpy(keyText, options.keyText ? options.keyText : kArchiveDefaultKeyText, kArchiveKeyTextMax);
    std::vector<std::uint8_t> data;
    std::vector<ArchiveFileEntry> entries(fileOrder.size());
    for (std::size_t k = 0; k < fileOrder.size(); ++k) {
        Node& node = nodes[fileOrder[k]];
        ArchiveFileEntry& e = entries[k];
        std::memset(&e, 0, sizeof(e));
        e.nameOffset = node.nameOffset;
        e.lzSize = kArchiveNone;
        e.huffmanSize = kArchiveNone;
        if (node.isDirectory) {
            e.attributes = kArchiveAttrDirectory;
            // For a directory, dataOffset points into the directory table instead of the data
            // area.
            e.dataOffset = node.dirOffset;
            continue;
        }
        const ArchiveWriteMember& member = members[static_cast<std::size_t>(node.member)];
        e.attributes = 0x20;
        e.createTime = member.createTime;
        e.accessTime = member.writeTime;
        e.writeTime = member.writeTime;
        e.size = member.content.size();
        StoredMember stored = StoreMember(member.content, member.form, options.huffmanKb);
        e.lzSize = stored.lzSize;
        e.huffmanSize = stored.huffmanSize;
        // File data offsets are relative to the start of the member data, which follows the
        // header.
        e.dataOffset = data.size();
        if (!options.noKey) {
            // Key text: the archive's, then the member's name and those of its folders outwards.
            char text[kArchiveFileKeyTextSize];
            std::size_t length = std::strlen(keyText);
            std::memcpy(text, keyText, length);
            auto append = [&](const std::string& upper) {
                return AppendArchiveKeyName(cp, text, &length, reinterpret_cast<const std::uint8_t*>(upper.data()),
                                            upper.size());
            };
            bool room = append(node.upper);
            // The key name chain walks outward through parents but stops before the root (p > 0),
            // and stops early when AppendArchiveKeyName reports no room.
            for (int p = node.parent; room && p > 0; p = nodes[p].parent) room = append(nodes[p].upper);
            text[length] = '\0';
            ArchiveKey key;
            DeriveArchiveKey(text, length, &key);
            XorArchiveData(stored.bytes.data(), stored.bytes.size(), e.size, &key);
        }
        data.insert(data.end(), stored.bytes.begin(), stored.bytes.end());
    }

    // Header table: names, files, directories.
    std::vector<std::uint8_t> table;
    for (int n : fileOrder) {
        const Node& node = nodes[n];
        const std::uint16_t units = static_cast<std::uint16_t>((node.upper.size() + 4) / 4);
        std::uint32_t sum = 0;
        for (unsigned char c : node.upper) sum += c;
        // The checksum is the low 16 bits of the byte sum of the upper-cased name.
        const std::uint16_t checksum = static_cast<std::uint16_t>(sum);
        const std::size_t start = table.size();
        PutBytes(&table, &units, 2);
        PutBytes(&table, &checksum, 2);
        PutBytes(&table, node.upper.data(), node.upper.size());
        table.resize(start + 4 + units * 4u, 0);
        PutBytes(&table, node.name.data(), node.name.size());
        table.resize(start + NameEntrySize(node, unit), 0);
    }
    const std::uint64_t fileTableOffset = table.size();
    for (const ArchiveFileEntry& e : entries) PutBytes(&table, &e, sizeof(e));
    const std::uint64_t dirTableOffset = table.size();
    for (int n : dirOrder) {
        const Node& node = nodes[n];
        ArchiveDirEntry d;
        d.ownEntry = node.fileOffset;
        // Only the root has no parent and gets kArchiveNone; an empty directory's firstEntry is 0.
        d.parent = node.parent < 0 ? kArchiveNone : nodes[node.parent].dirOffset;
        d.count = node.children.size();
        d.firstEntry = node.children.empty() ? 0 : nodes[node.children[0]].fileOffset;
        PutBytes(&table, &d, sizeof(d));
    }

    ArchiveKey archiveKey;
    DeriveArchiveKey(keyText, std::strlen(keyText), &archiveKey);
    std::vector<std::uint8_t> storedTable;
    if (options.rawHeaderTable) {
        storedTable = table;
    } else {
        const std::vector<std::uint8_t> lz = EncodeArchiveLz(table.data(), table.size());
        // The header table is always Huffman-coded whole after LZ, without the head-and-tail split
        // used for members.
        storedTable = EncodeArchiveHuffman(lz.data(), lz.size());
    }
    if (!options.noKey) XorArchiveData(storedTable.data(), storedTable.size(), 0, &archiveKey);

    ArchiveHeader h;
    std::memset(&h, 0, sizeof(h));
    h.magic = kArchiveMagic;
    h.version = kArchiveVersion;
    // headerTableSize is the unpacked size; the stored, possibly packed, table's extent follows
    // from its position after the data.
    h.headerTableSize = static_cast<std::uint32_t>(table.size());
    h.dataStart = sizeof(ArchiveHeader);
    // Image layout: header, member data, then the stored header table, whose start is recorded
    // here.
    h.nameTableStart = sizeof(ArchiveHeader) + data.size();
    h.fileTableOffset = fileTableOffset;
    h.dirTableOffset = dirTableOffset;
    h.codePage = options.codePage;
    h.flags = (options.noKey ? kArchiveFlagNoKey : 0) | (options.rawHeaderTable ? kArchiveFlagRawHeaderTable : 0);
    h.huffmanKb = static_cast<std::uint8_t>(options.huffmanKb);
    out->clear();
    PutBytes(out, &h, sizeof(h));
    out->insert(out->end(), data.begin(), data.end());
    out->insert(out->end(), storedTable.begin(), storedTable.end());
    return true;
}

namespace {

bool CollectFolder(const std::string& host, const std::string& inside, int form,
                   std::vector<ArchiveWriteMember>* members) {
    DIR* dir = ::opendir(host.c_str());
    if (dir == nullptr) return false;
    std::vector<std::string> names;
    while (struct dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    }
    ::closedir(dir);
    // Sorting by byte order makes the member order, and so the image, independent of the directory
    // read order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        char cpName[1024];
        // Host names are converted from code page 65001 to 932. A name with no such form is
        // reported and skipped, while a stat or read failure aborts the whole collection.
        const long n = ConvertArchiveText(65001, 932, name.data(), name.size(), cpName, sizeof(cpName));
        if (n < 0) {
            std::fprintf(stderr, "archive_writer: name without a CP932 form skipped: %s\n", name.c_str());
            continue;
        }
        const std::string path = host + "/" + name;
        const std::string memberPath = inside + std::string(cpName, static_cast<std::size_t>(n));
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return false;
        ArchiveWriteMember member;
        member.path = memberPath;
        member.form = form;
        // Converts seconds from st_mtime into 100-nanosecond units after adding a fixed offset in
        // seconds; the creation time reuses it.
        member.writeTime = (static_cast<std::uint64_t>(st.st_mtime) + 11644473600ull) * 10000000ull;
        member.createTime = member.writeTime;
        if (S_ISDIR(st.st_mode)) {
            member.isDirectory = true;
            // A directory is listed before its contents, and the recursion extends the inside path
            // with "/".
            members->push_back(member);
            if (!CollectFolder(path, memberPath + "/", form, members)) return false;
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return false;
        member.content.resize(static_cast<std::size_t>(st.st_size));
        // The whole file is read at its stat size. A short read fails, and an empty file skips
        // fread.
        const std::size_t got = member.content.empty() ? 0 : std::fread(member.content.data(), 1, member.content.size(), f);
        std::fclose(f);
        if (got != member.content.size()) return false;
        members->push_back(std::move(member));
    }
    return true;
}

}  // namespace

bool CollectArchiveFolder(const char* hostFolder, int form, std::vector<ArchiveWriteMember>* members) {
    return CollectFolder(hostFolder, "", form, members);
}

bool WriteArchiveFile(const char* hostPath, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(hostPath, "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose always runs; the result is true only when every byte was written and the close
    // succeeded.
    return std::fclose(f) == 0 && ok;
}
