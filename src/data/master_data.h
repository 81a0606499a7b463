// The master data file "<product>B.bin": every master table and the initial image of
// gD, in 21 blocks of the block container, and the timetable extension (block 272),
// which is kept enciphered in memory after the load and appended to the timetable
// later, under the named mutex.
//
// The same block list drives the reader and the writer, so the data tools and the
// program cannot drift apart.
#pragma once

#include "data/block_file.h"

inline constexpr int kMasterDataBlockCount = 21;
inline constexpr int kExtensionBlockNumber = 272;
inline constexpr int kExtensionRawCapacity = 920040;
inline constexpr int kExtensionVersion = 2;
inline constexpr int kExtensionMinRecords = 8500;
inline constexpr int kExtensionMaxRecords = 12800;
inline constexpr char kTimetableMutexName[] = "Su207tiDhsnYkqsg";

// One block of the file, in file order.
struct MasterDataBlock {
    int blockNumber;
    int keyUse;     // KeyUse of its body (the extension: kKeyUseTimetableExtension)
    int capacity;   // bytes of its destination
};

// The 21 blocks in file order.
const MasterDataBlock* MasterDataBlocks();

// Reads the whole file into the master tables and gD. 0 when every block was read
// and passed its check; -1 after any failure, which has been logged and shown in an
// error box (the caller ends the program).
int LoadMasterData();

// Reads block index (0 to 20, in file order) from where masterDataFile stands into
// its table (the extension: kept as stored) and runs the block's check. 0, or -1
// after a failure, logged and shown as LoadMasterData does (the file is closed then).
int ReadMasterDataBlock(int index);

// Appends the kept extension to the timetable under the named mutex. 0 after the
// extension was handled (appended, or refused with a logged line); -1 when no
// extension block is kept. The kept block is freed either way.
int AppendTimetableExtension();

// Drops a kept extension block without appending it (shutdown and tests).
void FreeTimetableExtensionBlock();

// What a master data file is written from: the plain bytes of each block in file
// order (block 272: the plain extension records, record 0 its header). A length of 0
// writes no block at all (only for building damaged files in tests).
struct MasterDataParts {
    const void* body[kMasterDataBlockCount];
    int length[kMasterDataBlockCount];
};

// Points every part at the process-wide table or record of its block, at the full
// capacity (gD at its 31736 bytes). The extension part is left empty.
void MasterDataPartsFromTables(MasterDataParts* parts);

// Builds the enciphered file image ("QK", the blocks, the end block) into image
// (begun here; the caller frees it). 0, or -1 when a body could not be enciphered or
// memory ran out.
int BuildMasterDataImage(const MasterDataParts* parts, BlockFileImage* image);

// Builds the image and writes it to path through the replacing writer. 0 or -1.
int WriteMasterDataFile(const char* path, const MasterDataParts* parts);
