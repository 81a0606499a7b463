// Reading and writing a block file of one block that holds one whole record.
#pragma once

struct SingleBlockFile {
    const char* nameFormat;  // file name, "%s" for the product code
    int blockNumber;
    int keyUse;              // KeyUse of the body
    void* record;
    int recordSize;
    void (*afterLoad)();     // run after the record was taken from the file (may be null)
    // Log texts: "%s" file name, "%d" numbers as the callers describe.
    const char* missing;      // %s
    const char* badId;        // %s %d (bytes read)
    const char* badHeader;    // %s %d %d (block number, stored length)
    const char* restored;     // %d (plain length)
    const char* wrongLength;  // %d %d (record size, plain length)
    const char* cannotCreate; // %s
    const char* created;      // %s
};

int LoadSingleBlockFile(const SingleBlockFile* file);
int WriteSingleBlockFile(const SingleBlockFile* file);
