// Maps the program's own file paths (Shift-JIS texts with "\\" separators) to host
// file names (UTF-8 with "/"); the kit's file layer does the work.
#pragma once

#include <cstddef>

#include "kit/kit_file.h"

// Writes the host file name of path into out (NUL-terminated). A "\\" is a separator
// only where it is a character of its own, never the trail byte of a two-byte
// character. Returns 0, or -1 when the text does not convert or does not fit.
inline int HostPath(const char* path, char* out, std::size_t size) { return KitHostPath(path, out, size); }
