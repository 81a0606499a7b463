// Member lookup, member streams and directory search inside an asset archive.
#include "assets/archive_member.h"

#include <cstdlib>
#include <cstring>

namespace {

// Longest expansion of an LZ block: a 3-byte copy code yields up to 8195 bytes.
constexpr std::uint64_t kLzMaxExpansion = 2732;

// A character counts only when it is a single code unit of the code page. A CP932 double-byte
// character whose trail byte equals '\\' therefore never matches.
bool IsUnitChar(std::uint32_t codePage, const std::uint8_t* text, std::size_t length, std::uint32_t c) {
    return length == static_cast<std::size_t>(ArchiveCodePageUnit(codePage)) &&
           ArchiveCharCode(codePage, text, length) == c;
}

bool IsSeparatorChar(std::uint32_t codePage, const std::uint8_t* text, std::size_t length) {
    return IsUnitChar(codePage, text, length, '\\') || IsUnitChar(codePage, text, length, '/');
}

// True when the whole text is the ASCII text ascii, character by character.
bool TextIsAscii(std::uint32_t codePage, const std::uint8_t* text, std::size_t length, const char* ascii) {
    // Each ASCII character must match exactly one archive character, and the whole text must be
    // used up. So "." against ".." fails because two bytes remain.
    std::size_t i = 0;
    for (; *ascii != '\0'; ++ascii) {
        const std::size_t n = ArchiveCharLength(codePage, text + i, length - i);
        if (n == 0 || !IsUnitChar(codePage, text + i, n, static_cast<std::uint8_t>(*ascii))) return false;
        i += n;
    }
    return i == length;
}

bool HasSeparator(std::uint32_t codePage, const std::uint8_t* text, std::size_t length) {
    for (std::size_t i = 0; i < length;) {
        const std::size_t n = ArchiveCharLength(codePage, text + i, length - i);
        if (IsSeparatorChar(codePage, text + i, n)) return true;
        i += n;
    }
    return false;
}

// The entries of a directory, checked to lie inside the file table.
bool DirectoryEntries(const Archive* archive, std::uint64_t directory, std::uint64_t* first, std::uint64_t* count) {
    ArchiveDirEntry dir;
    if (!ReadArchiveDirEntry(archive, directory, &dir)) return false;
    // space is the bytes from the file table's start to the end of the loaded header table.
    // firstEntry is an offset within that span.
    const std::uint64_t space = archive->headerTableSize - archive->fileTableOffset;
    if (dir.firstEntry > space) return false;
    // The check divides instead of multiplying so that a huge count cannot overflow. For example,
    // with space 1000, firstEntry 400 and a 40-byte entry, at most 15 entries are accepted.
    if (dir.count > (space - dir.firstEntry) / sizeof(ArchiveFileEntry)) return false;
    *first = dir.firstEntry;
    *count = dir.count;
    return true;
}

bool NameEquals(const Archive* archive, const ArchiveFileEntry* entry, const ArchiveComparableName* name) {
    const std::uint8_t* upper;
    std::uint16_t units, checksum;
    if (!GetArchiveName(archive, entry->nameOffset, &upper, nullptr, nullptr, nullptr, &units, &checksum)) {
        return false;
    }
    // Units and checksum are compared first as a cheap filter. The upper-case name is then
    // compared as units * 4 bytes.
    return units == name->units && checksum == name->checksum &&
           std::memcmp(upper, name->upperName, static_cast<std::size_t>(units) * 4) == 0;
}

// First entry of the directory whose kind and name match.
bool ScanDirectory(const Archive* archive, std::uint64_t directory, const ArchiveComparableName* name,
                   bool wantDirectory, ArchiveFileEntry* out) {
    std::uint64_t first, count;
    if (!DirectoryEntries(archive, directory, &first, &count)) return false;
    // Returns the first match in table order. An entry that cannot be read ends the scan with
    // false rather than being skipped.
    for (std::uint64_t i = 0; i < count; ++i) {
        ArchiveFileEntry entry;
        if (!ReadArchiveFileEntry(archive, first + i * sizeof(ArchiveFileEntry), &entry)) return false;
        const bool isDirectory = (entry.attributes & kArchiveAttrDirectory) != 0;
        if (isDirectory != wantDirectory || !NameEquals(archive, &entry, name)) continue;
        *out = entry;
        return true;
    }
    return false;
}

// Returns true when a + b overflows 64 bits. Callers treat that as an out-of-bounds member.
bool AddOverflows(std::uint64_t a, std::uint64_t b, std::uint64_t* sum) { return __builtin_add_overflow(a, b, sum); }

// Rebuilds an input of total bytes from a Huffman stage (stored: the Huffman block of
// huffmanSize bytes, then the raw middle when partial).
bool DecodeHuffmanStage(const std::uint8_t* stored, std::uint64_t storedLength, std::uint64_t huffmanSize,
                        std::uint64_t total, std::uint64_t kb, bool whole, std::uint8_t* out) {
    if (whole) {
        const std::int64_t r = DecodeArchiveHuffman(stored, static_cast<std::size_t>(huffmanSize), out,
                                                    static_cast<std::size_t>(total));
        return r >= 0 && static_cast<std::uint64_t>(r) == total;
    }
    // In partial mode the Huffman block holds only the first and last kb bytes, and the raw middle
    // follows it. For example, with total 10000 and kb 1024, middle is 7952, stored must be
    // huffmanSize + 7952, and 2048 bytes are decoded.
    const std::uint64_t middle = total - 2 * kb;
    if (storedLength != huffmanSize + middle) return false;
    const std::int64_t r = DecodeArchiveHuffman(stored, static_cast<std::size_t>(huffmanSize), out,
                                                static_cast<std::size_t>(2 * kb));
    if (r < 0 || static_cast<std::uint64_t>(r) != 2 * kb) return false;
    // The tail is moved to the end before the middle is copied in. Copying first would overwrite
    // out + kb, where the decoded tail still sits.
    std::memmove(out + total - kb, out + kb, static_cast<std::size_t>(kb));
    std::memcpy(out + kb, stored + huffmanSize, static_cast<std::size_t>(middle));
    return true;
}

// A Huffman stage of total bytes needs at least one coded bit per decoded byte.
bool HuffmanStagePlausible(std::uint64_t huffmanSize, std::uint64_t coded) {
    return huffmanSize <= kArchiveMemberDecodedMax && coded <= huffmanSize * 8;
}

void ResetStream(ArchiveStream* stream) {
    std::memset(stream, 0, sizeof(*stream));
    // The descriptor is set to -1 after zeroing because 0 is a valid descriptor, and the close
    // path must see the stream as holding no file.
    stream->file.fd = -1;
}

// Reads, deciphers and decodes a packed member into content.
bool LoadPackedMember(ArchiveStream* stream) {
    const Archive* archive = stream->archive;
    const ArchiveFileEntry& e = stream->entry;
    const std::uint64_t kb = static_cast<std::uint64_t>(archive->header.huffmanKb) * 1024;
    const bool hasLz = e.lzSize != kArchiveNone;
    const bool hasHuffman = e.huffmanSize != kArchiveNone;
    const std::uint64_t size = e.size;
    // The decoded size is capped before any buffer is allocated from it.
    if (size > kArchiveMemberDecodedMax) return false;

    std::uint64_t storedLength = 0;
    std::uint64_t stageTotal = 0;  // input of the Huffman stage
    bool whole = true;
    if (hasLz) {
        if (e.lzSize < 9 || e.lzSize > kArchiveMemberDecodedMax) return false;
        // Per the LZ comment, 3 stored bytes expand to at most 8195, or about 2732 per byte. A
        // size larger than lzSize * 2732 cannot come from a valid stream and is rejected.
        if (size > e.lzSize * kLzMaxExpansion) return false;
    }
    if (hasHuffman) {
        stageTotal = hasLz ? e.lzSize : size;
        // The Huffman stage covers the whole input when the header says so or when the input fits
        // in two kb blocks. For example, with kb 1024, a 1500-byte stage is whole.
        whole = archive->header.huffmanKb == kArchiveHuffmanWhole || stageTotal <= 2 * kb;
        const std::uint64_t coded = whole ? stageTotal : 2 * kb;
        if (!HuffmanStagePlausible(e.huffmanSize, coded)) return false;
        // Partial mode stores the Huffman block plus the raw middle. For example, with a
        // 10000-byte stage and kb 1024, that is huffmanSize + 7952 bytes.
        storedLength = e.huffmanSize + (whole ? 0 : stageTotal - 2 * kb);
    } else {
        // An LZ-only member stores exactly lzSize bytes.
        storedLength = e.lzSize;
    }
    std::uint64_t start, end;
    // The stored range [dataStart + dataOffset, + storedLength) must fit in the file, with every
    // addition checked for overflow.
    if (AddOverflows(archive->header.dataStart, e.dataOffset, &start) || AddOverflows(start, storedLength, &end) ||
        end > stream->file.size) {
        return false;
    }

    // One byte is allocated for an empty size so that a zero-length malloc cannot yield null and
    // look like a failure.
    stream->content = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size ? size : 1)));
    std::uint8_t* stored = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(storedLength ? storedLength : 1)));
    std::uint8_t* lz = nullptr;
    bool ok = stream->content != nullptr && stored != nullptr;
    if (ok) {
        stream->file.position = start;
        const ArchiveKey* key = stream->noKey ? nullptr : &stream->key;
        // The key stream starts at phase size % 7. ReadArchiveStream continues the same phase for
        // plain members.
        ok = ReadArchiveBytes(stored, storedLength, &stream->file, key, static_cast<std::int64_t>(size % 7)) ==
             storedLength;
    }
    // With both stages, Huffman decoding rebuilds the lzSize-byte LZ stream in a temporary buffer,
    // which LZ then expands into content. Each stage must produce exactly its expected length.
    if (ok && hasHuffman && hasLz) {
        lz = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(e.lzSize)));
        ok = lz != nullptr && DecodeHuffmanStage(stored, storedLength, e.huffmanSize, e.lzSize, kb, whole, lz);
        if (ok) {
            const std::int64_t r = DecodeArchiveLz(lz, static_cast<std::size_t>(e.lzSize), stream->content,
                                                   static_cast<std::size_t>(size));
            ok = r >= 0 && static_cast<std::uint64_t>(r) == size;
        }
    } else if (ok && hasHuffman) {
        ok = DecodeHuffmanStage(stored, storedLength, e.huffmanSize, size, kb, whole, stream->content);
    } else if (ok) {
        const std::int64_t r = DecodeArchiveLz(stored, static_cast<std::size_t>(storedLength), stream->content,
                                               static_cast<std::size_t>(size));
        ok = r >= 0 && static_cast<std::uint64_t>(r) == size;
    }
    // Only the temporary buffers are freed here. On failure the caller frees content.
    std::free(lz);
    std::free(stored);
    return ok;
}

std::int64_t FileTimeToUnix(std::uint64_t fileTime) {
    if (fileTime == 0) return 0;
    // Ticks are divided by ten million to get seconds, then shifted by 11644473600 seconds. For
    // example, 116444736000000000 gives 0. A zero time stays 0 instead of becoming a large
    // negative number.
    return static_cast<std::int64_t>(fileTime / 10000000u) - 11644473600LL;
}

}  // namespace

int EnterArchiveSubdirectory(Archive* archive, const ArchiveComparableName* name) {
    ArchiveFileEntry entry;
    if (!ScanDirectory(archive, archive->currentDir, name, true, &entry)) return -1;
    ArchiveDirEntry dir;
    // The target directory record is checked to be readable before currentDir moves, so a bad
    // offset leaves the archive where it was.
    if (!ReadArchiveDirEntry(archive, entry.dataOffset, &dir)) return -1;
    archive->currentDir = entry.dataOffset;
    return 0;
}

int ChangeArchiveDirectory(Archive* archive, const char* path, std::size_t length, int restoreOnFailure,
                           ArchiveComparableName* entryOut, std::size_t* failedEnd) {
    const std::uint32_t cp = archive->codePage;
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(path);
    const std::uint64_t saved = archive->currentDir;
    // failedEnd stays at -1 unless a component fails. FindArchiveFileEntry compares it with the
    // path length.
    if (failedEnd != nullptr) *failedEnd = static_cast<std::size_t>(-1);
    if (TextIsAscii(cp, p, length, ".")) return 0;
    if (TextIsAscii(cp, p, length, "\\") || TextIsAscii(cp, p, length, "/")) {
        // Directory offset 0 is the root.
        archive->currentDir = 0;
        return 0;
    }
    if (TextIsAscii(cp, p, length, "..")) {
        ArchiveDirEntry dir;
        // ".." fails at the root and when either the current record or its parent record cannot be
        // read. currentDir is unchanged in those cases.
        if (archive->currentDir == 0 || !ReadArchiveDirEntry(archive, archive->currentDir, &dir)) return -1;
        ArchiveDirEntry parent;
        if (!ReadArchiveDirEntry(archive, dir.parent, &parent)) return -1;
        archive->currentDir = dir.parent;
        return 0;
    }
    ArchiveComparableName local;
    ArchiveComparableName* name = entryOut != nullptr ? entryOut : &local;
    std::size_t pos = 0;
    do {
        std::size_t end = pos;
        while (end < length) {
            const std::size_t n = ArchiveCharLength(cp, p + end, length - end);
            if (IsSeparatorChar(cp, p + end, n)) break;
            end += n;
        }
        if (end == pos && end < length) {
            // A leading separator or a doubled separator resets to the root. For example, "/A/B"
            // walks root, then A, then B.
            archive->currentDir = 0;  // an empty component goes to the root
        } else {
            if (BuildArchiveNameEntry(archive, path + pos, end - pos, name, nullptr) != 0 ||
                EnterArchiveSubdirectory(archive, name) != 0) {
                if (failedEnd != nullptr) *failedEnd = end;
                // When restoreOnFailure is not 1, currentDir stays at the last directory reached
                // and name holds the failing component. FindArchiveFileEntry relies on both.
                if (restoreOnFailure == 1) archive->currentDir = saved;
                return -1;
            }
        }
        if (end >= length) break;
        // The next component starts after the separator character, whatever its byte length. A
        // trailing separator ends the loop with no extra component.
        pos = end + ArchiveCharLength(cp, p + end, length - end);
    } while (pos < length);
    return 0;
}

int FindArchiveFileEntry(Archive* archive, const char* path, std::size_t length, ArchiveFileEntry* entryOut,
                         std::uint64_t* directoryOut) {
    const std::uint32_t cp = archive->codePage;
    const std::uint64_t saved = archive->currentDir;
    ArchiveComparableName name;
    if (HasSeparator(cp, reinterpret_cast<const std::uint8_t*>(path), length)) {
        std::size_t failedEnd;
        // A walk that succeeds names only directories. The component it stops at must be
        // the last one: a file in the middle of a path is not a folder.
        if (ChangeArchiveDirectory(archive, path, length, 0, &name, &failedEnd) == 0 || failedEnd != length) {
            archive->currentDir = saved;
            return -1;
        }
    } else if (BuildArchiveNameEntry(archive, path, length, &name, nullptr) != 0) {
        return -1;
    }
    ArchiveFileEntry entry;
    // The directory is captured before currentDir is restored, because the walk may have moved it
    // to the file's parent.
    const std::uint64_t directory = archive->currentDir;
    const bool found = ScanDirectory(archive, directory, &name, false, &entry);
    // currentDir is restored on every path through this function, so a lookup never changes the
    // archive's current directory.
    archive->currentDir = saved;
    if (!found) return -1;
    if (entryOut != nullptr) *entryOut = entry;
    if (directoryOut != nullptr) *directoryOut = directory;
    return 0;
}

int OpenArchiveStream(ArchiveStream* stream, Archive* archive, const char* path, std::size_t length, int asyncRead) {
    ResetStream(stream);
    std::uint64_t directory;
    // The per-file key text below needs the directory that holds the member, not only the entry.
    if (FindArchiveFileEntry(archive, path, length, &stream->entry, &directory) != 0) return -1;
    stream->archive = archive;
    stream->dataStart = archive->header.dataStart;
    // The stream gets its own file access, so its position does not disturb the archive's handle
    // or other streams.
    if (ReopenArchiveFileAccess(&stream->file, archive) != 0) {
        ResetStream(stream);
        return -1;
    }
    stream->noKey = archive->noKey;
    if (!stream->noKey) {
        char keyText[kArchiveFileKeyTextSize];
        // The key is built from the member's directory and entry, so each member is deciphered
        // with its own key.
        const int keyLength = BuildFileKeyText(archive, directory, &stream->entry, keyText);
        DeriveArchiveKey(keyText, static_cast<std::size_t>(keyLength), &stream->key);
    }
    stream->asyncRead = asyncRead;
    const ArchiveFileEntry& e = stream->entry;
    // A packed member is fully decoded here into content. A plain member keeps content null and is
    // read from the file on each call.
    if (e.lzSize != kArchiveNone || e.huffmanSize != kArchiveNone) {
        if (!LoadPackedMember(stream)) {
            // content may hold a partial allocation from LoadPackedMember, so it is freed before
            // the stream is reset.
            std::free(stream->content);
            CloseArchiveFileAccess(&stream->file);
            ResetStream(stream);
            return -1;
        }
    } else {
        // A plain member is read on demand; its stored bytes must lie inside the file.
        std::uint64_t start, end;
        if (AddOverflows(archive->header.dataStart, e.dataOffset, &start) || AddOverflows(start, e.size, &end) ||
            end > stream->file.size) {
            CloseArchiveFileAccess(&stream->file);
            ResetStream(stream);
            return -1;
        }
    }
    stream->isOpen = 1;
    return 0;
}

std::uint64_t ReadArchiveStream(ArchiveStream* stream, void* buffer, std::uint64_t length) {
    if (!stream->isOpen) return 0;
    // atEnd is set only after a read at or past the end, so a read that exactly reaches the end
    // still succeeds, as with stdio EOF.
    if (stream->atEnd) return 0;
    const std::uint64_t size = stream->entry.size;
    if (stream->position >= size) {
        stream->atEnd = 1;
        return 0;
    }
    // The read is clamped to the bytes that remain. For example, with size 100, position 90 and
    // length 50, only 10 bytes are read.
    std::uint64_t n = size - stream->position < length ? size - stream->position : length;
    if (n == 0) return 0;
    if (stream->content != nullptr) {
        std::memcpy(buffer, stream->content + stream->position, static_cast<std::size_t>(n));
    } else {
        stream->file.position = stream->dataStart + stream->entry.dataOffset + stream->position;
        const ArchiveKey* key = stream->noKey ? nullptr : &stream->key;
        // The key phase equals (size + position) % 7 and matches the phase used from offset 0. For
        // example, with size 20 and position 10, the phase is (6 + 3) % 7 = 2, which equals 30 %
        // 7.
        n = ReadArchiveBytes(buffer, n, &stream->file, key, static_cast<std::int64_t>((size % 7 + stream->position % 7) % 7));
        if (n == 0) {
            // The file was cut short after it was opened.
            stream->atEnd = 1;
            return 0;
        }
    }
    stream->position += n;
    stream->atEnd = 0;
    return n;
}

int SeekArchiveStream(ArchiveStream* stream, std::int64_t offset, int origin) {
    const std::int64_t size = static_cast<std::int64_t>(stream->entry.size);
    std::int64_t base = 0;
    // Origin 1 is relative to the current position, origin 2 is relative to the end, and any other
    // value is relative to the start.
    if (origin == 1) base = static_cast<std::int64_t>(stream->position);
    else if (origin == 2) base = size;
    std::int64_t target;
    // An overflowing sum is clamped to 0 or to size by the sign of offset. The result is then
    // clamped into [0, size], so a seek never fails.
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? 0 : size;
    if (target < 0) target = 0;
    if (target > size) target = size;
    stream->position = static_cast<std::uint64_t>(target);
    // Seeking clears end-of-file, as fseek does.
    stream->atEnd = 0;
    return 0;
}

std::uint64_t TellArchiveStream(const ArchiveStream* stream) { return stream->position; }

int CheckArchiveStreamEof(const ArchiveStream* stream) { return stream->atEnd ? -1 : 0; }

// Reads finish synchronously, so a stream is always reported idle.
int CheckArchiveStreamIdle(const ArchiveStream*) { return 1; }

int CloseArchiveStream(ArchiveStream* stream) {
    std::free(stream->content);
    CloseArchiveFileAccess(&stream->file);
    ResetStream(stream);
    return 0;
}

int SplitArchivePath(std::uint32_t codePage, const std::uint8_t* path, std::size_t length, std::size_t* dirLength,
                     std::size_t* nameStart) {
    *dirLength = 0;
    *nameStart = 0;
    for (std::size_t i = 0; i < length;) {
        const std::size_t n = ArchiveCharLength(codePage, path + i, length - i);
        if (IsSeparatorChar(codePage, path + i, n) || IsUnitChar(codePage, path + i, n, ':')) {
            *dirLength = i;
            *nameStart = i + n;
        }
        i += n;
    }
    return 0;
}

int MatchArchiveWildcard(std::uint32_t codePage, const std::uint8_t* name, std::size_t nameLength,
                         const std::uint8_t* pattern, std::size_t patternLength) {
    std::size_t i = 0, j = 0;
    for (;;) {
        // Once the name is used up, the rest of the pattern matches only if it is all '*'. The
        // function returns 0 on a match and -1 otherwise.
        if (i >= nameLength) {
            while (j < patternLength) {
                const std::size_t n = ArchiveCharLength(codePage, pattern + j, patternLength - j);
                if (!IsUnitChar(codePage, pattern + j, n, '*')) return -1;
                j += n;
            }
            return 0;
        }
        if (j >= patternLength) return -1;
        std::size_t pn = ArchiveCharLength(codePage, pattern + j, patternLength - j);
        const std::size_t nn = ArchiveCharLength(codePage, name + i, nameLength - i);
        if (IsUnitChar(codePage, pattern + j, pn, '*')) {
            // A run of consecutive stars acts as one star. A trailing star matches the rest of the
            // name.
            while (j < patternLength && IsUnitChar(codePage, pattern + j, pn, '*')) {
                j += pn;
                pn = ArchiveCharLength(codePage, pattern + j, patternLength - j);
            }
            if (j >= patternLength) return 0;
            // The shortest run up to the next pattern character, taken literally.
            for (;;) {
                if (i >= nameLength) return -1;
                const std::size_t m = ArchiveCharLength(codePage, name + i, nameLength - i);
                // The first occurrence of the character after the star is taken and is not
                // revisited. For example, "*.PNG" against "X.PNG" skips "X", then matches "PNG"
                // literally.
                if (m == pn && std::memcmp(name + i, pattern + j, m) == 0) {
                    i += m;
                    j += pn;
                    break;
                }
                i += m;
            }
            continue;
        }
        if (IsUnitChar(codePage, pattern + j, pn, '?')) {
            // '?' consumes one whole name character, whatever its byte length.
            i += nn;
            j += pn;
            continue;
        }
        if (nn != pn || std::memcmp(name + i, pattern + j, nn) != 0) return -1;
        i += nn;
        j += pn;
    }
}

namespace {

// "." or ".." in the archive's code page.
std::size_t DotName(std::uint32_t codePage, int dots, std::uint8_t* out) {
    // The first one or two bytes of ".." are converted from code page 932. A failed conversion
    // gives an empty name, which only an all-star pattern matches.
    const long n = ConvertArchiveText(932, codePage, "..", static_cast<std::size_t>(dots), out, 16);
    return n < 0 ? 0 : static_cast<std::size_t>(n);
}

void FillDotResult(KitFileFindData* result, int dots) {
    std::memset(result, 0, sizeof(*result));
    std::memcpy(result->name, "..", static_cast<std::size_t>(dots));
    result->isDirectory = 1;
}

}  // namespace

ArchiveSearch* FindFirstInArchive(Archive* archive, const char* pattern, std::size_t length,
                                  KitFileFindData* result) {
    const std::uint32_t cp = archive->codePage;
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(pattern);
    std::size_t dirLength, nameStart;
    SplitArchivePath(cp, p, length, &dirLength, &nameStart);
    const std::size_t patternLength = length - nameStart;
    // A pattern longer than the search's fixed buffer fails the search.
    if (patternLength > sizeof(ArchiveSearch::pattern)) return nullptr;
    const std::uint64_t saved = archive->currentDir;
    std::uint64_t directory = saved;
    if (dirLength > 0) {
        std::uint8_t* dir = static_cast<std::uint8_t*>(std::malloc(dirLength));
        if (dir == nullptr) return nullptr;
        std::memcpy(dir, p, dirLength);
        // The directory part is upper-cased before the walk, because archive names are compared in
        // upper case.
        UpperCaseArchiveText(cp, dir, dirLength);
        const int r = ChangeArchiveDirectory(archive, reinterpret_cast<const char*>(dir), dirLength, 1, nullptr);
        std::free(dir);
        directory = archive->currentDir;
        // The walk only resolves the directory to search. The archive's current directory is
        // restored whether the walk succeeded or failed.
        archive->currentDir = saved;
        if (r != 0) return nullptr;
    }
    ArchiveSearch* search = static_cast<ArchiveSearch*>(std::calloc(1, sizeof(ArchiveSearch)));
    if (search == nullptr) return nullptr;
    search->archive = archive;
    std::memcpy(search->pattern, p + nameStart, patternLength);
    search->patternLength = patternLength;
    // The pattern is upper-cased so that wildcard matching against upper-case names ignores case.
    UpperCaseArchiveText(cp, search->pattern, patternLength);
    search->directory = directory;
    // The first result is produced at once. A search with no match is freed and reported as null.
    if (FindNextInArchive(search, result) != 0) {
        std::free(search);
        return nullptr;
    }
    return search;
}

int FindNextInArchive(ArchiveSearch* search, KitFileFindData* result) {
    const Archive* archive = search->archive;
    const std::uint32_t cp = archive->codePage;
    std::uint64_t first = 0, count = 0;
    // An unreadable directory yields no entries, so only the dot names can be offered.
    if (!DirectoryEntries(archive, search->directory, &first, &count)) count = 0;
    // The list is the entries, then "." at index count, then ".." at count + 1. ".." is offered
    // only outside the root.
    const std::uint64_t listSize = count + (search->directory != 0 ? 2 : 1);
    while (search->nextIndex < listSize) {
        // nextIndex advances before each check, so skipped or unreadable entries are never
        // revisited.
        const std::uint64_t i = search->nextIndex++;
        if (i >= count) {
            const int dots = i == count ? 1 : 2;
            std::uint8_t dotName[16];
            const std::size_t n = DotName(cp, dots, dotName);
            if (MatchArchiveWildcard(cp, dotName, n, search->pattern, search->patternLength) != 0) continue;
            FillDotResult(result, dots);
            return 0;
        }
        ArchiveFileEntry entry;
        if (!ReadArchiveFileEntry(archive, first + i * sizeof(ArchiveFileEntry), &entry)) continue;
        const std::uint8_t* upper;
        const std::uint8_t* stored;
        std::size_t upperLength, storedLength;
        if (!GetArchiveName(archive, entry.nameOffset, &upper, &upperLength, &stored, &storedLength, nullptr,
                            nullptr)) {
            continue;
        }
        if (MatchArchiveWildcard(cp, upper, upperLength, search->pattern, search->patternLength) != 0) continue;
        std::memset(result, 0, sizeof(*result));
        // The name as stored, cut to the 260 characters a search result holds.
        ConvertArchiveNameCut(cp, stored, storedLength, result->name, sizeof(result->name), kArchiveSearchNameMax);
        result->isDirectory = (entry.attributes & kArchiveAttrDirectory) ? 1 : 0;
        result->size = entry.size;
        // Both times are converted to Unix seconds by FileTimeToUnix, and an unset time becomes 0.
        result->creationTime = FileTimeToUnix(entry.createTime);
        result->lastWriteTime = FileTimeToUnix(entry.writeTime);
        return 0;
    }
    return -1;
}

void CloseArchiveSearch(ArchiveSearch* search) { std::free(search); }

int CloseArchive(Archive* archive) {
    // Closing an unused slot does nothing, so repeated closes are harmless.
    if (!archive->inUse) return 0;
    std::free(archive->headerTable);
    CloseArchiveFileAccess(&archive->file);
    std::memset(archive, 0, sizeof(*archive));
    // The descriptor is set to -1 after zeroing so that the slot's empty file access is never
    // mistaken for descriptor 0.
    archive->file.fd = -1;
    return 0;
}
