/*
 * Loads and writes a file holding one enciphered block that carries a whole record, driven
 * entirely by a SingleBlockFile description. Loading checks the two-byte file ID, then the block
 * header (block number and a stored length of 1..256000). It then deciphers the body with the keys
 * of keyUse and copies it into the record only when the plain length equals recordSize. Writing
 * enciphers the record, builds an image (begin, one block, end) and hands it to
 * WriteFileReplacing.
 */
#include "data/single_block_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/block_file.h"
#include "data/host_path.h"
#include "data/identity.h"
#include "data/key_table.h"
#include "data/log.h"
#include "kit/kit_file.h"

namespace {

// Largest stored length a header may give. A larger or non-positive length is refused with -2
// before anything is allocated.
constexpr int kMaxStoredLength = 256000;

}  // namespace

int LoadSingleBlockFile(const SingleBlockFile* file) {
    char name[64];
    char path[256];
    char line[512];
    std::snprintf(name, sizeof name, file->nameFormat, productCodeCopy);
    std::FILE* f = HostPath(name, path, sizeof path) == 0 ? KitOpenRegularFile(path) : nullptr;
    if (f == nullptr) {
        std::snprintf(line, sizeof line, file->missing, name);
        LogMessage(line);
        return -1;
    }
    // Zeroed so a short read compares known bytes. idRead is logged, which tells an empty file (0)
    // from a one-byte file (1).
    char id[2] = {};
    std::size_t idRead = std::fread(id, 1, 2, f);
    if (idRead < 2 || id[0] != kBlockFileId[0] || id[1] != kBlockFileId[1]) {
        std::fclose(f);
        std::snprintf(line, sizeof line, file->badId, name, static_cast<int>(idRead));
        LogMessage(line);
        return -1;
    }
    BlockHeader header = {};
    std::size_t headerRead = std::fread(&header, 1, sizeof header, f);
    if (headerRead != sizeof header || header.blockNumber != file->blockNumber || header.length < 1 || header.length > kMaxStoredLength) {
        std::fclose(f);
        std::snprintf(line, sizeof line, file->badHeader, name, header.blockNumber, header.length);
        LogMessage(line);
        return -2;
    }

    // A file cut short deciphers only what it holds: the length check below refuses it.
    unsigned char* stored = static_cast<unsigned char*>(std::malloc(header.length));
    // For a truncated file storedRead can be less than header.length, and only the bytes actually
    // read are deciphered.
    int storedRead = 0;
    if (stored != nullptr) storedRead = static_cast<int>(std::fread(stored, 1, header.length, f));
    std::fclose(f);
    KeySet keys;
    GetKeySet(file->keyUse, &keys);
    int plainLength = 0;
    unsigned char* plain = nullptr;
    // A body that fails the padding check is refused with the plain length -1.
    if (stored != nullptr) plain = DecipherBody(keys.outerXor, keys.aes, nullptr, stored, storedRead, &plainLength);
    // Any other plain length leaves the record untouched but still returns 0, because the header
    // was accepted. That includes -1 from a failed decipher and 0 when an allocation failed.
    if (plain != nullptr && plainLength == file->recordSize) {
        std::memcpy(file->record, plain, file->recordSize);
        // afterLoad runs only after a body was copied, so its repairs see the file's bytes.
        if (file->afterLoad != nullptr) file->afterLoad();
        std::snprintf(line, sizeof line, file->restored, plainLength);
        LogDetail(line);
    } else {
        std::snprintf(line, sizeof line, file->wrongLength, file->recordSize, plainLength);
        LogMessage(line);
    }
    // Both buffers are freed on every path past the header checks; free of nullptr does nothing.
    std::free(plain);
    std::free(stored);
    return 0;
}

int WriteSingleBlockFile(const SingleBlockFile* file) {
    char name[64];
    char line[512];
    std::snprintf(name, sizeof name, file->nameFormat, productCodeCopy);
    KeySet keys;
    GetKeySet(file->keyUse, &keys);
    int storedLength = 0;
    unsigned char* stored = EncipherBody(keys.outerXor, keys.aes, nullptr, file->record, file->recordSize,
                                         &storedLength);
    // result stays -1 when enciphering fails or the image reports failure, so those cases log the
    // cannot-create text just like a failed write.
    int result = -1;
    if (stored != nullptr) {
        BlockFileImage image;
        BlockImageBegin(&image);
        BlockImageAddBlock(&image, file->blockNumber, stored, storedLength);
        BlockImageAddEnd(&image);
        std::free(stored);
        if (!image.failed) result = WriteFileReplacing(name, image.bytes, image.size);
        BlockImageFree(&image);
    }
    if (result != 0) {
        std::snprintf(line, sizeof line, file->cannotCreate, name);
        LogMessage(line);
        return -1;
    }
    std::snprintf(line, sizeof line, file->created, name);
    LogDetail(line);
    return 0;
}
