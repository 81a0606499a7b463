// Writing asset archives: the encoders and the archive builder used by the
// archive_writer tool, the demo asset pack and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ArchiveStorageForm {
    kArchiveStorePlain = 0,
    kArchiveStoreLz = 1,
    kArchiveStoreHuffman = 2,
    kArchiveStoreLzHuffman = 3,
    kArchiveStoreSmallest = 4,  // the smallest of the four
};

struct ArchiveWriteOptions {
    const char* keyText = nullptr;  // null: the default key text
    bool noKey = false;
    bool rawHeaderTable = false;
    int huffmanKb = 255;            // 0 to 255; 255 = whole members
    std::uint32_t codePage = 932;   // names are converted from CP932 to this code page
};

struct ArchiveWriteMember {
    std::string path;               // CP932, "/" between components
    std::vector<std::uint8_t> content;
    int form = kArchiveStoreSmallest;
    bool isDirectory = false;       // an (empty) directory
    std::uint64_t createTime = 0;   // file times (100 ns since 1601)
    std::uint64_t writeTime = 0;
};

// An LZ block of the content (copy codes of one, two and three distance bytes).
std::vector<std::uint8_t> EncodeArchiveLz(const std::uint8_t* data, std::size_t length);
// A Huffman block of the content.
std::vector<std::uint8_t> EncodeArchiveHuffman(const std::uint8_t* data, std::size_t length);

// Builds a whole archive in memory. Returns false for a bad member path (empty
// component, a name both file and directory, a name the code page cannot hold).
bool WriteArchiveImage(const ArchiveWriteOptions& options, const std::vector<ArchiveWriteMember>& members,
                       std::vector<std::uint8_t>* out);
// Collects the files and folders under a host folder (names converted to CP932).
bool CollectArchiveFolder(const char* hostFolder, int form, std::vector<ArchiveWriteMember>* members);
// Writes bytes to a host file; false on failure.
bool WriteArchiveFile(const char* hostPath, const std::vector<std::uint8_t>& bytes);
