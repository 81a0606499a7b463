// The line reader the two text files of settings share (the options file and the proxy
// file): "#" lines are comments, a line ends at its first byte outside lowest..'~', and
// shorter lines than minLength are passed over. Lines made on Windows (CRLF) read the
// same as LF lines, since CR ends them like any other control byte.
#pragma once

#include <cstddef>

// Reads "<product><suffix>" from the working folder and hands every line that counts to
// handle (its text and the size of its buffer, which it may reuse for a log line).
// Logs the open failure or the end of the input as detail lines. Returns 0, or -1 when
// the file cannot be opened.
int ReadSettingsLines(const char* suffix, unsigned char lowest, std::size_t minLength,
                      void (*handle)(char* line, std::size_t size));
