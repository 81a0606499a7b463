// The archive-backed file layer: serves every asset path from the asset archive named
// after its folder (folder name + "." + extension, found without regard to case under
// the working folder) or, without such an archive or member, from the loose file.
// It supplies the kit's file-operation table.
//
// Paths are CP932 texts with "\\" or "/" separators. File handles are the open-file
// slot OR 0xF0000000; 0 means failure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/kit_file.h"

inline constexpr int kArchiveTableSlots = 4096;
inline constexpr int kOpenFileSlots = 0x8000;
inline constexpr std::uint32_t kArchivedFileHandleBits = 0xF0000000u;
inline constexpr int kArchiveExtensionMax = 63;
// The longest absolute path of an archive file that is used, in the system's wide
// characters (a character outside the basic plane counts as two). A longer one is
// logged once and its folder is served from loose files.
inline constexpr int kArchivePathMaxCharacters = 520;

// Settings (set before the kit starts; a change affects archives opened afterwards).
int SetArchiveExtension(const char* extension);       // 1 to 63 characters, else the default extension
int SetArchiveLayerExtension(const char* extension);
int SetUseArchive(int on);                             // on by default
int SetArchiveKeyText(const char* keyText);            // null: the default key text
int SetArchiveLayerKeyText(const char* keyText);

// Life cycle. StartArchiveLayer initialises the layer and installs the file operations
// of the current mode into the kit's table; the program calls it when the kit starts.
int InitArchiveLayer();
int TerminateArchiveLayer();
int StartArchiveLayer();
const KitFileOps* ArchiveLayerFileOps();

// The file operations.
KitFileHandle OpenArchivedFile(const char* path, int cacheOption, int asyncRead);
int CloseArchivedFile(KitFileHandle handle);
std::int64_t TellArchivedFile(KitFileHandle handle);
int SeekArchivedFile(KitFileHandle handle, std::int64_t offset, int origin);
std::int64_t ReadArchivedFile(void* buffer, std::size_t itemSize, std::size_t itemCount, KitFileHandle handle);
int CheckArchivedFileEof(KitFileHandle handle);
int CheckArchivedFileIdle(KitFileHandle handle);
int IsArchivedFileHandle(KitFileHandle handle);
int ChangeArchiveLayerDirectory(const char* path);
int GetArchiveLayerDirectory(char* buffer);
int GetArchiveLayerDirectoryBounded(char* buffer, std::size_t size);
KitSearchToken FindFirstArchivedFile(const char* pattern, KitFileFindData* out);
int FindNextArchivedFile(KitSearchToken token, KitFileFindData* out);
int CloseArchivedFileSearch(KitSearchToken token);

// Internal steps, open to tests.
int ResolveArchivePath(const char* path, int* archiveIndex, char* insidePath, std::size_t insideSize,
                       std::size_t* insideLength);
int AcquireArchive(const char* archivePath, int hint);
int ReleaseArchive(int slot);
int ArchiveSlotRefCount(int slot);  // -1 for an empty slot
int OpenArchiveCount();

// Maps "\\" to "/" in a CP932 text (trail bytes stay as they are); returns the length,
// or -1 when out (outSize bytes) is too small.
int NormalizeAssetPath(const char* path, char* out, std::size_t outSize);
