// The kit's file-operation table. The plain set here is a placeholder that fails
// every operation; the loose-file implementation replaces it.
#include "kit/kit_file.h"

namespace {

KitFileHandle PlainOpen(const char*, int, int) { return 0; }
int PlainClose(KitFileHandle) { return -1; }
std::int64_t PlainTell(KitFileHandle) { return -1; }
int PlainSeek(KitFileHandle, std::int64_t, int) { return -1; }
std::int64_t PlainRead(void*, std::size_t, std::size_t, KitFileHandle) { return -1; }
int PlainEof(KitFileHandle) { return -1; }
int PlainIdle(KitFileHandle) { return -1; }
int PlainIsArchived(KitFileHandle) { return -1; }
int PlainChangeDirectory(const char*) { return -1; }
int PlainGetDirectory(char*) { return -1; }
int PlainGetDirectoryBounded(char*, std::size_t) { return -1; }
KitSearchToken PlainFindFirst(const char*, KitFileFindData*) { return -1; }
int PlainFindNext(KitSearchToken, KitFileFindData*) { return -1; }
int PlainFindClose(KitSearchToken) { return -1; }

const KitFileOps plainOps = {
    PlainOpen, PlainClose, PlainTell, PlainSeek, PlainRead, PlainEof, PlainIdle, PlainIsArchived,
    PlainChangeDirectory, PlainGetDirectory, PlainGetDirectoryBounded, PlainFindFirst, PlainFindNext,
    PlainFindClose,
};

KitFileOps currentOps = plainOps;

}  // namespace

const KitFileOps* KitPlainFileOps() { return &plainOps; }

void KitSetFileOps(const KitFileOps* ops) { currentOps = ops != nullptr ? *ops : plainOps; }

const KitFileOps* KitCurrentFileOps() { return &currentOps; }
