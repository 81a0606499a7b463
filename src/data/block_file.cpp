// Block container, body ciphers and the replacing file writer.
#include "data/block_file.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "data/key_table.h"
#include "kit/kit_file.h"

BlockHeader blockHeaderBuffer;
std::FILE* masterDataFile = nullptr;

namespace {

// AES-128-ECB in one direction; see EncryptAes128Ecb and DecryptAes128Ecb.
unsigned char* RunAes(const char* key, const void* data, int length, int* outLength, bool encrypt,
                      bool* finalOk = nullptr) {
    // The outputs are reset first, so every early return reports a length of 0 and a failed
    // padding check.
    if (outLength != nullptr) *outLength = 0;
    if (finalOk != nullptr) *finalOk = false;
    if (key == nullptr || length < 0 || (data == nullptr && length > 0)) return nullptr;
    // The cap keeps length plus the added room within int, which is the type of the reported
    // length.
    if (length > 0x7fffffff - 64) return nullptr;
    unsigned char keyBuffer[36] = {};
    // Reading stops after 16 characters, so the key text only needs its first 16 bytes. Longer
    // texts are cut to those 16.
    std::size_t keyLength = strnlen(key, 16);
    if (keyLength < 16) return nullptr;
    std::memcpy(keyBuffer, key, 16);
    keyBuffer[16] = 0;

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) {
        OPENSSL_cleanse(keyBuffer, sizeof keyBuffer);
        return nullptr;
    }
    if (encrypt)
        EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, keyBuffer, nullptr);
    else
        EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, keyBuffer, nullptr);
    // With padding on, encryption always adds 1 to 16 bytes. 20 bytes become 32, and 32 bytes
    // become 48.
    EVP_CIPHER_CTX_set_padding(ctx, 1);

    // Encryption grows by at most one block; decryption may write up to one block more
    // than its input before the final step takes the padding off, plus the closing NUL.
    std::size_t capacity = encrypt ? static_cast<std::size_t>(length) + 32
                                   : static_cast<std::size_t>(length) + 16 + 1;
    unsigned char* out = static_cast<unsigned char*>(std::calloc(capacity, 1));
    if (out == nullptr) {
        EVP_CIPHER_CTX_free(ctx);
        OPENSSL_cleanse(keyBuffer, sizeof keyBuffer);
        return nullptr;
    }
    static const unsigned char kNothing[1] = {0};
    // Empty input gets a real pointer, so data may be nullptr when length is 0.
    const unsigned char* in = length > 0 ? static_cast<const unsigned char*>(data) : kNothing;
    int updateLength = 0;
    int finalLength = 0;
    if (encrypt) {
        // A step that fails counts as writing no bytes. The buffer is still returned, so a failure
        // only shows as a short length.
        if (EVP_EncryptUpdate(ctx, out, &updateLength, in, length) != 1) updateLength = 0;
        if (EVP_EncryptFinal_ex(ctx, out + updateLength, &finalLength) != 1) finalLength = 0;
    } else {
        if (EVP_DecryptUpdate(ctx, out, &updateLength, in, length) != 1) updateLength = 0;
        if (EVP_DecryptFinal_ex(ctx, out + updateLength, &finalLength) != 1)
            finalLength = 0;
        else if (finalOk != nullptr)
            *finalOk = true;
        // This NUL is why the decrypt capacity has one extra byte. The calloc zero-fill also
        // covers the bytes after it.
        out[updateLength + finalLength] = 0;
    }
    EVP_CIPHER_CTX_free(ctx);
    OPENSSL_cleanse(keyBuffer, sizeof keyBuffer);
    if (outLength != nullptr) *outLength = updateLength + finalLength;
    return out;
}

}  // namespace

void XorScramble(const char* key, void* buffer, std::size_t length) {
    char keyBuffer[36] = {};
    // A nullptr key selects the default key text.
    const char* source = key != nullptr ? key : DefaultXorKeyText();
    // At most 32 characters are used, so eight periods fill the 256-byte stream at most.
    std::size_t keyLength = strnlen(source, 32);
    std::memcpy(keyBuffer, source, keyLength);
    keyBuffer[keyLength] = '\0';
    if (keyLength > 0 && buffer != nullptr) {
        // The key repeats with the period of its length. Eight periods of it make a
        // stream whose length is a multiple of 8 bytes, so the bulk of the data can be
        // scrambled a 64-bit word at a time; the tail goes byte by byte.
        unsigned char stream[32 * 8];
        const std::size_t streamLength = keyLength * 8;
        for (std::size_t i = 0; i < streamLength; ++i) stream[i] = static_cast<unsigned char>(keyBuffer[i % keyLength]);
        unsigned char* p = static_cast<unsigned char*>(buffer);
        std::size_t i = 0;
        // The end of each full pass is a multiple of the key length, so the tail loop's k starting
        // at 0 continues the key period. For example, a 5-byte key gives a 40-byte stream, and 100
        // bytes are done as 80 word by word plus 20 byte by byte.
        while (length - i >= streamLength) {
            for (std::size_t w = 0; w < streamLength; w += 8) {
                std::uint64_t data;
                std::uint64_t mask;
                // Copying through memcpy lets the buffer have any alignment.
                std::memcpy(&data, p + i + w, 8);
                std::memcpy(&mask, stream + w, 8);
                data ^= mask;
                std::memcpy(p + i + w, &data, 8);
            }
            i += streamLength;
        }
        for (std::size_t k = 0; i < length; ++i, ++k) p[i] ^= stream[k];
        OPENSSL_cleanse(stream, sizeof stream);
    }
    OPENSSL_cleanse(keyBuffer, sizeof keyBuffer);
}

unsigned char* EncryptAes128Ecb(const char* key, const void* data, int length, int* outLength) {
    return RunAes(key, data, length, outLength, true);
}

unsigned char* DecryptAes128Ecb(const char* key, const void* data, int length, int* outLength) {
    return RunAes(key, data, length, outLength, false);
}

unsigned char* EncipherBody(const char* outerXor, const char* aes, const char* innerXor,
                            const void* plain, int length, int* storedLength) {
    if (storedLength != nullptr) *storedLength = 0;
    if (length < 0 || (plain == nullptr && length > 0)) return nullptr;
    const void* source = plain;
    unsigned char* inner = nullptr;
    // The inner scramble works on a copy, so the caller's plain bytes stay unchanged. At least 1
    // byte is requested even for empty input.
    if (innerXor != nullptr) {
        inner = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
        if (inner == nullptr) return nullptr;
        if (length > 0) std::memcpy(inner, plain, length);
        XorScramble(innerXor, inner, length);
        source = inner;
    }
    int n = 0;
    unsigned char* stored = EncryptAes128Ecb(aes, source, length, &n);
    std::free(inner);
    if (stored == nullptr) return nullptr;
    // The outer scramble is applied in place to the cipher text, after AES has added its padding.
    XorScramble(outerXor, stored, n);
    if (storedLength != nullptr) *storedLength = n;
    return stored;
}

unsigned char* DecipherBody(const char* outerXor, const char* aes, const char* innerXor,
                            void* stored, int length, int* plainLength) {
    if (plainLength != nullptr) *plainLength = 0;
    if (length < 0 || (stored == nullptr && length > 0)) return nullptr;
    // The caller's stored buffer is scrambled in place and is no longer the stored form
    // afterwards.
    XorScramble(outerXor, stored, length);
    int n = 0;
    bool paddingOk = false;
    // RunAes is called directly rather than through DecryptAes128Ecb, because only it reports the
    // padding check.
    unsigned char* plain = RunAes(aes, stored, length, &n, false, &paddingOk);
    if (plain == nullptr) return nullptr;
    if (!paddingOk) {
        // A damaged last block would otherwise pass as a body one block shorter, which
        // is exactly the record size when that size is a multiple of 16.
        std::free(plain);
        if (plainLength != nullptr) *plainLength = -1;
        return nullptr;
    }
    if (innerXor != nullptr) XorScramble(innerXor, plain, n);
    if (plainLength != nullptr) *plainLength = n;
    return plain;
}

int ReadDataBlock(int raw, const char* innerXor, const char* aes, const char* outerXor,
                  int expectedBlockNumber, void* destination, int capacity) {
    // The header is cleared first, so any failure leaves a zero header in the shared buffer.
    std::memset(&blockHeaderBuffer, 0, sizeof blockHeaderBuffer);
    if (masterDataFile == nullptr) return -1;
    if (std::fread(&blockHeaderBuffer, 1, sizeof blockHeaderBuffer, masterDataFile) !=
        sizeof blockHeaderBuffer)
        return -1;
    // Every failure after this read leaves the file position where the read stopped, with no
    // seeking back.
    if (blockHeaderBuffer.blockNumber != expectedBlockNumber) return -1;
    int stored = blockHeaderBuffer.length;
    if (stored <= 0 || stored > kMaxDataBlockLength) return -1;

    if (raw) {
        // A raw body is copied exactly as stored. The capacity is checked against the stored
        // length before anything else is read.
        if (capacity < stored || destination == nullptr) return -3;
        if (std::fread(destination, 1, stored, masterDataFile) != static_cast<std::size_t>(stored))
            return -1;
        return stored;
    }

    unsigned char* body = static_cast<unsigned char*>(std::malloc(stored));
    if (body == nullptr) return -1;
    if (std::fread(body, 1, stored, masterDataFile) != static_cast<std::size_t>(stored)) {
        std::free(body);
        return -1;
    }
    int plainLength = 0;
    unsigned char* plain = DecipherBody(outerXor, aes, innerXor, body, stored, &plainLength);
    // The body buffer was scrambled in place by DecipherBody, so it is only freed.
    std::free(body);
    if (plain == nullptr) return -1;
    // On -2 the whole block has been read, so the next call starts at the following block.
    if (plainLength > capacity || (destination == nullptr && plainLength > 0)) {
        std::free(plain);
        return -2;
    }
    if (plainLength > 0) std::memcpy(destination, plain, plainLength);
    std::free(plain);
    return plainLength;
}

void BlockImageBegin(BlockFileImage* image) {
    image->bytes = nullptr;
    image->size = 0;
    image->capacity = 0;
    image->failed = 0;
    // Every image starts with the file ID, so blocks follow directly.
    BlockImageAppend(image, kBlockFileId, sizeof kBlockFileId);
}

void BlockImageAppend(BlockFileImage* image, const void* bytes, std::size_t size) {
    if (image->failed) return;
    // Capacity starts at 4096 and doubles until it is large enough. A 4000-byte image taking 200
    // more grows to 8192.
    if (image->size + size > image->capacity) {
        std::size_t capacity = image->capacity > 0 ? image->capacity : 4096;
        while (capacity < image->size + size) capacity *= 2;
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(image->bytes, capacity));
        // On failure the older buffer is kept in bytes, and BlockImageFree still releases it.
        // Every later append is then ignored.
        if (grown == nullptr) {
            image->failed = 1;
            return;
        }
        image->bytes = grown;
        image->capacity = capacity;
    }
    if (size > 0) std::memcpy(image->bytes + image->size, bytes, size);
    image->size += size;
}

void BlockImageAddBlock(BlockFileImage* image, int blockNumber, const void* stored, int storedLength) {
    if (storedLength < 0) {
        image->failed = 1;
        return;
    }
    // The header is built in the shared blockHeaderBuffer, which afterwards holds the last block
    // added.
    blockHeaderBuffer.blockNumber = blockNumber;
    blockHeaderBuffer.length = storedLength;
    blockHeaderBuffer.reserved1 = 0;
    blockHeaderBuffer.reserved2 = 0;
    BlockImageAppend(image, &blockHeaderBuffer, sizeof blockHeaderBuffer);
    BlockImageAppend(image, stored, storedLength);
}

void BlockImageAddEnd(BlockFileImage* image) {
    // A local header is used here, so blockHeaderBuffer keeps the last data block's header.
    BlockHeader end = {kEndBlockNumber, 0, kEndBlockWord, kEndBlockWord};
    BlockImageAppend(image, &end, sizeof end);
}

// The emptied image can be freed again without harm, since std::free takes nullptr.
void BlockImageFree(BlockFileImage* image) {
    std::free(image->bytes);
    image->bytes = nullptr;
    image->size = 0;
    image->capacity = 0;
}

void SetWriteFaultAfterBytes(long long bytes) {
    const KitWriteFault fault = {kKitWriteStepBytes, bytes, 0};
    // Any negative byte count passes nullptr to the kit, which switches the fault off.
    KitSetWriteFault(bytes >= 0 ? &fault : nullptr);
}

int WriteFileReplacing(const char* path, const void* bytes, std::size_t size) {
    // Passes the call straight to the kit's replacing writer.
    return KitWriteFileReplacing(path, bytes, size);
}
