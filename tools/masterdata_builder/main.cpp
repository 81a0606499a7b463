// masterdata_builder SOURCE_FOLDER OUTPUT_FILE   writes the master data file
// masterdata_builder --dump FILE                  prints the tables of a master data file
#include <cstdio>
#include <cstring>

#include "masterdata_builder.h"

// Exit code 2 means no memory or wrong arguments, 1 means a failed read, build or write, and 0
// means success.
int main(int argc, char** argv) {
    BuildLog log;
    BuildLogInit(&log, stderr);
    MasterImage* image = NewMasterImage();
    if (image == nullptr) {
        std::fprintf(stderr, "masterdata_builder: no memory\n");
        return 2;
    }
    int result = 0;
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        result = ReadMasterDataFile(argv[2], image, &log) == 0 ? 0 : 1;
        // The tables are printed only after the file was read without error.
        if (result == 0) DumpMasterImage(image, stdout);
    } else if (argc == 3) {
        // The write is attempted only when the build succeeds. The message gives the log's error
        // count either way.
        if (BuildMasterImage(argv[1], image, &log) != 0 || WriteMasterDataFile(image, argv[2], &log) != 0) {
            std::fprintf(stderr, "masterdata_builder: %d error(s); %s not written\n", log.errors, argv[2]);
            result = 1;
        }
    } else {
        std::fprintf(stderr, "usage: masterdata_builder SOURCE_FOLDER OUTPUT_FILE\n"
                             "       masterdata_builder --dump FILE\n");
        result = 2;
    }
    // Reached on every path after allocation, so the image is freed once.
    FreeMasterImage(image);
    return result;
}
