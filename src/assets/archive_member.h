// Inside one open asset archive: finding a member by its path, reading it through a
// member stream, and listing a directory with wildcard patterns. Inside paths are
// relative to the archive's root, in the archive's code page, with "\\" or "/"
// between components; they are given with their byte length.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assets/archive_format.h"
#include "kit/kit_file.h"

struct ArchiveStream {
    Archive* archive;
    ArchiveFileEntry entry;
    std::uint64_t dataStart;       // of the archive, kept so reads need no archive
    std::uint8_t* content;         // decoded content of a packed member; null for a plain one
    ArchiveFileAccess file;        // the stream's own access to the archive file
    int noKey;
    ArchiveKey key;                // the member's key
    std::uint32_t atEnd;
    std::uint64_t position;
    int asyncRead;                 // requested; reads complete before the call returns
    int isOpen;
};

struct ArchiveSearch {
    Archive* archive;
    std::uint8_t pattern[1536];
    std::size_t patternLength;
    std::uint64_t directory;       // offset of the directory searched
    std::uint64_t nextIndex;       // next entry of the list to examine
};

// Walks path from the current directory. Returns 0, or -1; on failure the current
// directory stays where the walk stopped unless restoreOnFailure is 1. entryOut gets
// the comparable name of the last component examined; failedEnd (optional) the byte
// offset where the failing component ends.
int ChangeArchiveDirectory(Archive* archive, const char* path, std::size_t length, int restoreOnFailure,
                           ArchiveComparableName* entryOut, std::size_t* failedEnd = nullptr);
int EnterArchiveSubdirectory(Archive* archive, const ArchiveComparableName* name);
// Finds a member (not a directory); 0 with its entry and holding directory, or -1.
int FindArchiveFileEntry(Archive* archive, const char* path, std::size_t length, ArchiveFileEntry* entryOut,
                         std::uint64_t* directoryOut);

int OpenArchiveStream(ArchiveStream* stream, Archive* archive, const char* path, std::size_t length,
                      int asyncRead);
std::uint64_t ReadArchiveStream(ArchiveStream* stream, void* buffer, std::uint64_t length);
int SeekArchiveStream(ArchiveStream* stream, std::int64_t offset, int origin);
std::uint64_t TellArchiveStream(const ArchiveStream* stream);
int CheckArchiveStreamEof(const ArchiveStream* stream);
int CheckArchiveStreamIdle(const ArchiveStream* stream);
int CloseArchiveStream(ArchiveStream* stream);

// Splits a text of the code page at its last "\\", "/" or ":": the directory part is
// [0, *dirLength), the name [*nameStart, length); without a separator the whole text is
// the name.
int SplitArchivePath(std::uint32_t codePage, const std::uint8_t* path, std::size_t length, std::size_t* dirLength,
                     std::size_t* nameStart);
// 0 when name matches pattern (both in the code page, compared exactly), -1 otherwise.
int MatchArchiveWildcard(std::uint32_t codePage, const std::uint8_t* name, std::size_t nameLength,
                         const std::uint8_t* pattern, std::size_t patternLength);

// Characters a search result's name holds at most.
constexpr std::size_t kArchiveSearchNameMax = 260;

// Searches inside an archive; the result's name is converted to CP932 (a character
// without a CP932 form as "?") and cut to kArchiveSearchNameMax characters. Returns a
// search (free it with CloseArchiveSearch), or null when nothing matches.
ArchiveSearch* FindFirstInArchive(Archive* archive, const char* pattern, std::size_t length,
                                  KitFileFindData* result);
int FindNextInArchive(ArchiveSearch* search, KitFileFindData* result);
void CloseArchiveSearch(ArchiveSearch* search);

// Frees the header table, closes the archive file and clears the object.
int CloseArchive(Archive* archive);
