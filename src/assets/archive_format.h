// Asset archives: the stored format and everything that turns stored bytes into
// member contents (header, header table, key, XOR, LZ and Huffman decoders, name
// entries, member key texts, opening an archive).
//
// Every value read from an archive is outside input: offsets, sizes and counts are
// checked against the real buffer and file lengths before use.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "archives are little-endian");

inline constexpr std::uint16_t kArchiveMagic = 0x5844;  // "DX"
inline constexpr std::uint16_t kArchiveVersion = 8;
inline constexpr std::uint64_t kArchiveNone = ~0ull;    // lzSize / huffmanSize / parent unset
inline constexpr std::uint32_t kArchiveFlagNoKey = 1;
inline constexpr std::uint32_t kArchiveFlagRawHeaderTable = 2;
inline constexpr std::uint64_t kArchiveAttrDirectory = 0x10;
inline constexpr std::uint8_t kArchiveHuffmanWhole = 255;

inline constexpr int kArchiveKeyTextMax = 63;            // bytes kept of a key text
inline constexpr int kArchivePathMax = 2048;             // archive file path
inline constexpr int kArchiveFileKeyTextSize = 2048;     // member key text buffer
inline constexpr int kArchiveFileKeyTextMax = 2040;      // member key text kept
inline constexpr int kArchiveNameFieldMax = 1024;        // padded upper-case name
inline constexpr std::uint64_t kArchiveHeaderTableMax = 64ull << 20;
inline constexpr std::uint64_t kArchiveMemberDecodedMax = 1ull << 30;

struct ArchiveHeader {
    std::uint16_t magic;
    std::uint16_t version;
    std::uint32_t headerTableSize;
    std::uint64_t dataStart;
    std::uint64_t nameTableStart;
    std::uint64_t fileTableOffset;
    std::uint64_t dirTableOffset;
    std::uint32_t codePage;
    std::uint32_t flags;
    std::uint8_t huffmanKb;
    std::uint8_t reserved[15];
};
static_assert(sizeof(ArchiveHeader) == 64);
static_assert(offsetof(ArchiveHeader, headerTableSize) == 4);
static_assert(offsetof(ArchiveHeader, dataStart) == 8);
static_assert(offsetof(ArchiveHeader, nameTableStart) == 16);
static_assert(offsetof(ArchiveHeader, fileTableOffset) == 24);
static_assert(offsetof(ArchiveHeader, dirTableOffset) == 32);
static_assert(offsetof(ArchiveHeader, codePage) == 40);
static_assert(offsetof(ArchiveHeader, flags) == 44);
static_assert(offsetof(ArchiveHeader, huffmanKb) == 48);

struct ArchiveFileEntry {
    std::uint64_t nameOffset;
    std::uint64_t attributes;
    std::uint64_t createTime;
    std::uint64_t accessTime;
    std::uint64_t writeTime;
    std::uint64_t dataOffset;
    std::uint64_t size;
    std::uint64_t lzSize;
    std::uint64_t huffmanSize;
};
static_assert(sizeof(ArchiveFileEntry) == 72);
static_assert(offsetof(ArchiveFileEntry, dataOffset) == 40);
static_assert(offsetof(ArchiveFileEntry, huffmanSize) == 64);

struct ArchiveDirEntry {
    std::uint64_t ownEntry;
    std::uint64_t parent;
    std::uint64_t count;
    std::uint64_t firstEntry;
};
static_assert(sizeof(ArchiveDirEntry) == 32);
static_assert(offsetof(ArchiveDirEntry, firstEntry) == 24);

struct ArchiveKey {
    std::uint8_t bytes[7];
};

// Comparable name of one path component: upper-case name padded with zeros to whole
// 4-byte units.
struct ArchiveComparableName {
    std::uint16_t units;
    std::uint16_t checksum;
    std::uint8_t upperName[kArchiveNameFieldMax];
};

// Read-only access to an archive's bytes: a host file, or a buffer in memory.
struct ArchiveFileAccess {
    int fd;                        // -1 when none
    int ownsFd;                    // 0 when the descriptor is the archive's (shared)
    const std::uint8_t* memory;    // set for an archive in memory
    std::uint64_t size;            // length of the file (or buffer)
    std::uint64_t position;        // current read position
};

struct Archive {
    int inUse;
    ArchiveHeader header;
    std::uint32_t codePage;        // normalised
    ArchiveFileAccess file;
    char path[kArchivePathMax];    // host path, to open the file again for streams
    std::uint8_t* headerTable;
    std::uint64_t headerTableSize;
    std::uint64_t fileTableOffset; // positions of the tables inside headerTable
    std::uint64_t dirTableOffset;
    std::uint64_t currentDir;      // offset of the current ArchiveDirEntry in the directory table
    int noKey;
    ArchiveKey key;
    char keyText[kArchiveKeyTextMax + 1];
    int keyTextLength;
};

// The key text used when none is given, and to extend key texts shorter than 4 bytes.
extern const char kArchiveDefaultKeyText[];

// Standard CRC-32 (zlib / PNG).
std::uint32_t ComputeCrc32(const void* bytes, std::size_t length);
// Fills key from a key text of length bytes (0: its zero-terminated length).
void DeriveArchiveKey(const char* keyText, std::size_t length, ArchiveKey* keyOut);
// XORs length bytes in place; byte i with key byte ((position + i) mod 7).
void XorArchiveData(void* buffer, std::size_t length, std::uint64_t position, const ArchiveKey* key);

// Decodes an LZ block of blockLength bytes into out (outCapacity bytes). Returns the
// block's decodedSize, or -1 for a damaged block (a head past the block, a copy before
// the output's start, output beyond decodedSize or outCapacity, output short of
// decodedSize). With out null only the head is checked and decodedSize returned.
std::int64_t DecodeArchiveLz(const void* block, std::size_t blockLength, void* out, std::size_t outCapacity);
// Decodes a Huffman block of blockLength bytes into out. Returns decodedSize, or -1
// when the block is damaged or decodedSize exceeds outCapacity (checked only with out).
std::int64_t DecodeArchiveHuffman(const void* block, std::size_t blockLength, void* out, std::size_t outCapacity);

// The coding tree of a Huffman block, built from the 256 weights; node 510 is the root.
struct ArchiveHuffmanTree {
    std::uint32_t weight[511];
    std::uint16_t child[511][2];
};
void BuildArchiveHuffmanTree(const std::uint16_t weights[256], ArchiveHuffmanTree* tree);

// Code pages.
std::uint32_t NormalizeArchiveCodePage(std::uint32_t codePage);
int ArchiveCodePageUnit(std::uint32_t codePage);  // bytes per character unit
// Bytes of the character at text (at most remaining); 0 when remaining is 0.
std::size_t ArchiveCharLength(std::uint32_t codePage, const std::uint8_t* text, std::size_t remaining);
// Value of a character of that length (a single unit gives its plain value).
std::uint32_t ArchiveCharCode(std::uint32_t codePage, const std::uint8_t* text, std::size_t length);
// Byte length of a text up to its terminating zero unit, at most limit.
std::size_t ArchiveTextLength(std::uint32_t codePage, const std::uint8_t* text, std::size_t limit);
// Upper-cases the single-unit letters a to z in place.
void UpperCaseArchiveText(std::uint32_t codePage, std::uint8_t* text, std::size_t length);
// Converts between a code page and CP932; returns the output length or -1.
long ConvertArchiveText(std::uint32_t fromCodePage, std::uint32_t toCodePage, const void* in,
                        std::size_t inLength, void* out, std::size_t outSize);
// Converts a stored name into CP932 for a search result, character by character: a
// character without a CP932 form becomes "?", and the name is cut before the first
// character that would take it past maxChars characters (counted as UTF-16 units)
// or past outSize - 1 bytes. Writes the end mark; returns the bytes written before it.
std::size_t ConvertArchiveNameCut(std::uint32_t fromCodePage, const std::uint8_t* in, std::size_t inLength,
                                  char* out, std::size_t outSize, std::size_t maxChars);

// Builds the comparable name of the first component of text (length bytes, up to the
// first "\\" or "/"). Returns 0, or -1 when the component is too long for the field.
int BuildArchiveNameEntry(const Archive* archive, const char* text, std::size_t length,
                          ArchiveComparableName* entryOut, std::size_t* lengthOut);
// Appends one name (text of the code page up to its first zero unit, at most limit
// bytes) to a member key text of *length bytes, character by character. The key text
// ends before the first character that would take it past kArchiveFileKeyTextMax:
// then false is returned and nothing more may be appended, so that writer and reader
// cut every long key text at the same place.
bool AppendArchiveKeyName(std::uint32_t codePage, char* text, std::size_t* length, const std::uint8_t* name,
                          std::size_t limit);
// Member key text into textOut (kArchiveFileKeyTextSize bytes); returns its length.
int BuildFileKeyText(const Archive* archive, std::uint64_t directory, const ArchiveFileEntry* fileEntry,
                     char* textOut);

// Bounded views of the header table (false when out of range).
bool ReadArchiveFileEntry(const Archive* archive, std::uint64_t offset, ArchiveFileEntry* out);
bool ReadArchiveDirEntry(const Archive* archive, std::uint64_t offset, ArchiveDirEntry* out);
// The name entry at nameOffset: its upper-case field and stored name (unit-aware).
bool GetArchiveName(const Archive* archive, std::uint64_t nameOffset, const std::uint8_t** upperName,
                    std::size_t* upperLength, const std::uint8_t** storedName, std::size_t* storedLength,
                    std::uint16_t* units, std::uint16_t* checksum);

// File access.
int OpenArchiveFileAccess(ArchiveFileAccess* access, const char* hostPath);
void OpenArchiveMemoryAccess(ArchiveFileAccess* access, const void* data, std::size_t size);
// Access for a member stream: positioned reads through the archive's own descriptor,
// so streams need no descriptor of their own and keep independent positions.
int ReopenArchiveFileAccess(ArchiveFileAccess* access, const Archive* archive);
void CloseArchiveFileAccess(ArchiveFileAccess* access);
// Reads length bytes at the current position and XORs them from position (-1: the
// file position before the read) unless key is null. Returns bytes read (short at the end).
std::uint64_t ReadArchiveBytes(void* buffer, std::uint64_t length, ArchiveFileAccess* access,
                               const ArchiveKey* key, std::int64_t position);

// Opens an archive file (hostPath) or an archive in memory (hostPath null, data and
// size given; the buffer must outlive the archive). keyText null: the default key
// text. Returns 0, or -1 when the file is no readable archive.
int OpenArchiveFromFile(Archive* archive, const char* hostPath, const char* keyText);
int OpenArchiveFromMemory(Archive* archive, const void* data, std::size_t size, const char* keyText);
