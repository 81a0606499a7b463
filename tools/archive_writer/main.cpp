// archive_writer [options] OUT.bin FOLDER
// Packs a folder tree into an asset archive.
//   --key TEXT        key text (at most 63 bytes; the default key text otherwise)
//   --no-key          store nothing XORed
//   --raw-header      store the header table unpacked
//   --huffman-kb N    partial-Huffman amount in KiB, 0 to 255 (255: whole members; default)
//   --form F          plain, lz, huffman, lz-huffman or smallest (default)
//   --code-page N     code page of the stored names (default 932)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/archive_write.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: archive_writer [--key TEXT] [--no-key] [--raw-header] [--huffman-kb N]\n"
                 "                      [--form plain|lz|huffman|lz-huffman|smallest] [--code-page N] OUT.bin FOLDER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    ArchiveWriteOptions options;
    int form = kArchiveStoreSmallest;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const char* option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(option, "--no-key") == 0) {
            options.noKey = true;
        } else if (std::strcmp(option, "--raw-header") == 0) {
            options.rawHeaderTable = true;
        } else if (std::strcmp(option, "--key") == 0 && hasValue) {
            options.keyText = argv[++i];
        } else if (std::strcmp(option, "--huffman-kb") == 0 && hasValue) {
            const long kb = std::strtol(argv[++i], nullptr, 10);
            if (kb < 0 || kb > 255) return Usage();
            options.huffmanKb = static_cast<int>(kb);
        } else if (std::strcmp(option, "--code-page") == 0 && hasValue) {
            options.codePage = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(option, "--form") == 0 && hasValue) {
            const char* f = argv[++i];
            if (std::strcmp(f, "plain") == 0) form = kArchiveStorePlain;
            else if (std::strcmp(f, "lz") == 0) form = kArchiveStoreLz;
            else if (std::strcmp(f, "huffman") == 0) form = kArchiveStoreHuffman;
            else if (std::strcmp(f, "lz-huffman") == 0) form = kArchiveStoreLzHuffman;
            else if (std::strcmp(f, "smallest") == 0) form = kArchiveStoreSmallest;
            else return Usage();
        } else {
            return Usage();
        }
    }
    if (argc - i != 2) return Usage();
    std::vector<ArchiveWriteMember> members;
    if (!CollectArchiveFolder(argv[i + 1], form, &members)) {
        std::fprintf(stderr, "archive_writer: cannot read the folder %s\n", argv[i + 1]);
        return 1;
    }
    std::vector<std::uint8_t> image;
    if (!WriteArchiveImage(options, members, &image)) {
        std::fprintf(stderr, "archive_writer: a name cannot be stored\n");
        return 1;
    }
    if (!WriteArchiveFile(argv[i], image)) {
        std::fprintf(stderr, "archive_writer: cannot write %s\n", argv[i]);
        return 1;
    }
    std::printf("archive_writer: %zu entries, %zu bytes\n", members.size(), image.size());
    return 0;
}
