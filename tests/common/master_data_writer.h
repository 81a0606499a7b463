// Test fixture writer of master data files: fills the process-wide master tables and
// gD with a small sound data set and writes it through the program's own block list,
// container and key module (WriteMasterDataFile), so tests read what the program
// would read.
#pragma once

#include <cstddef>
#include <vector>

#include "data/master_tables.h"

// Clears every master table and gives gD its defaults plus a sound data head:
// 250 stations (1..250), 210 segments, 212 municipalities, a timetable of
// `stops` records after its header, a few fare rows and operating periods.
void FillSampleMasterData(int stops = 40);

// A timetable extension: record 0 the header (version, record count including the
// header), then count - 1 stops at station 7 whose trainId runs from firstTrainId.
std::vector<StopRecord> MakeTimetableExtension(int count, int version = 2, int firstTrainId = 900000);

// The enciphered file image of the tables in memory and the given extension (none
// when empty).
std::vector<unsigned char> BuildMasterDataBytes(const std::vector<StopRecord>& extension);

// Writes the tables in memory and the extension to "<product>B.bin" in the working
// folder. 0 or -1.
int WriteSampleMasterDataFile(const std::vector<StopRecord>& extension);

// Byte offset of the block header of blockNumber in a file image, walking the blocks
// from the file ID; -1 when it is not there.
long FindBlockOffset(const std::vector<unsigned char>& image, int blockNumber);

// Writes bytes to a file of the working folder.
void WriteFileBytes(const char* name, const std::vector<unsigned char>& bytes);

// Keeps the process-wide records (gD, gC, GoalType, the initial-state copy) as they
// were and restores them, with zero-filled master tables, when it goes out of scope,
// so tests that load data leave the process as they found it.
class ProcessStateGuard {
public:
    ProcessStateGuard();
    ~ProcessStateGuard();
    ProcessStateGuard(const ProcessStateGuard&) = delete;
    ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

private:
    std::vector<unsigned char> state_;
    std::vector<unsigned char> settings_;
    std::vector<unsigned char> copy_;
    int goalType_;
};
