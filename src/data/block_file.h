// The block container shared by the master data file, save games, the settings file
// and the results file, and the ciphers of its block bodies.
//
// File layout (little-endian): the file ID "QK", blocks of a 16-byte BlockHeader and
// an enciphered body, and an end block (a BlockHeader 255, 0, 32767, 32767).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct BlockHeader {
    std::int32_t blockNumber;
    std::int32_t length;    // stored (enciphered) body length
    std::int32_t reserved1; // 0 when written
    std::int32_t reserved2; // 0 when written
};
static_assert(sizeof(BlockHeader) == 16);
static_assert(offsetof(BlockHeader, blockNumber) == 0);
static_assert(offsetof(BlockHeader, length) == 4);
static_assert(offsetof(BlockHeader, reserved1) == 8);
static_assert(offsetof(BlockHeader, reserved2) == 12);

inline constexpr char kBlockFileId[2] = {'Q', 'K'};
inline constexpr int kEndBlockNumber = 255;
inline constexpr int kEndBlockWord = 32767;
inline constexpr int kMaxDataBlockLength = 10240000;

// Block numbers.
inline constexpr int kBlockResults = 253;
inline constexpr int kBlockGameState = 256;
inline constexpr int kBlockSaveBody = 258;
inline constexpr int kBlockSettings = 259;

// The block-header buffer that ReadDataBlock and the block writers share.
extern BlockHeader blockHeaderBuffer;
// The open master data file, read block by block with ReadDataBlock.
extern std::FILE* masterDataFile;

// Scrambles length bytes of buffer in place with the key text repeated (at most its
// first 32 characters); key nullptr uses the default key text. An empty key leaves
// the data unchanged. Applying it twice restores the data.
void XorScramble(const char* key, void* buffer, std::size_t length);

// AES-128-ECB with PKCS#7 padding. The key text must have at least 16 characters
// (its first 16 are the key). Returns a new buffer (free it with std::free) and its
// length in *outLength, or nullptr for a short key, a negative length or no memory.
// DecryptAes128Ecb puts a NUL byte behind the plain bytes; a body whose last block
// fails the padding check deciphers to fewer bytes than its true plain length.
unsigned char* EncryptAes128Ecb(const char* key, const void* data, int length, int* outLength);
unsigned char* DecryptAes128Ecb(const char* key, const void* data, int length, int* outLength);

// stored = XOR(outer, AES(aes, XOR(inner, plain))); inner nullptr skips the inner step.
// Returns a new buffer (std::free) or nullptr.
unsigned char* EncipherBody(const char* outerXor, const char* aes, const char* innerXor,
                            const void* plain, int length, int* storedLength);
// plain = XOR(inner, AES^-1(aes, XOR(outer, stored))); stored is scrambled in place.
// Returns a new NUL-terminated buffer (std::free), or nullptr for a bad key or no
// memory (*plainLength 0) or a body whose last block fails the padding check
// (*plainLength -1): unlike DecryptAes128Ecb, a damaged last block never passes.
unsigned char* DecipherBody(const char* outerXor, const char* aes, const char* innerXor,
                            void* stored, int length, int* plainLength);

// Reads the next block of masterDataFile into destination. Raw (raw != 0): the stored
// body as it is; otherwise deciphered with the inner XOR, AES and outer XOR pieces.
// Returns the plain length (0 or more), -1 for a wrong block number, a stored length
// out of 1 to 10240000, a file that ends inside the block or a body whose last block
// fails the padding check, -2 for a plain body
// larger than capacity, -3 for a raw body larger than capacity.
int ReadDataBlock(int raw, const char* innerXor, const char* aes, const char* outerXor,
                  int expectedBlockNumber, void* destination, int capacity);

// An in-memory block file being built: "QK", blocks, end block.
struct BlockFileImage {
    unsigned char* bytes;
    std::size_t size;
    std::size_t capacity;
    int failed;  // set when memory ran out; the image is then unusable
};

void BlockImageBegin(BlockFileImage* image);
// Appends raw bytes (a save header, for one).
void BlockImageAppend(BlockFileImage* image, const void* bytes, std::size_t size);
// Appends a BlockHeader (number, stored length, 0, 0) and the stored body.
void BlockImageAddBlock(BlockFileImage* image, int blockNumber, const void* stored, int storedLength);
void BlockImageAddEnd(BlockFileImage* image);
void BlockImageFree(BlockFileImage* image);

// Writes size bytes to path without ever losing the previous file (the kit's replacing
// writer): a temporary file in the same folder, checked writes, flushed and synced,
// renamed over path, the folder synced. Returns 0, or -1 with the previous file (if
// any) untouched and the temporary file removed; an existing file that may not be
// written (read-only) is refused with -1. -2: the new file is in place, but the final
// sync of the folder failed. Paths are the program's own texts.
int WriteFileReplacing(const char* path, const void* bytes, std::size_t size);

// Test seam: makes the writes of WriteFileReplacing fail once the temporary file holds
// this many bytes; a negative value switches the fault off.
void SetWriteFaultAfterBytes(long long bytes);
