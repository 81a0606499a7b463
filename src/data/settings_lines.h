// The line reader the two text files of settings share (the options file and the proxy
// file): "#" lines are comments, a line ends at its first byte outside lowest..'~', and
// shorter lines than minLength are passed over. Lines made on Windows (CRLF) read the
// same as LF lines, since CR ends them like any other control byte.
#pragma once

#include <cstddef>

// The most bytes such a file holds (a few dozen lines of settings and comments); a
// larger file is not read: it is logged as damaged and counts as no file.
inline constexpr std::size_t kSettingsTextMaxBytes = 8192;

// Reads "<product><suffix>" from the working folder and hands every line that counts to
// handle (its text and the size of its buffer, which it may reuse for a log line).
// Logs the open failure or the end of the input as detail lines, a file larger than
// kSettingsTextMaxBytes as damaged (LogSettingsTextTooLarge). Returns 0, or -1 when the
// file cannot be opened or is that large; *refusedSize (when given) receives the size
// of a file refused for it, else -1.
int ReadSettingsLines(const char* suffix, unsigned char lowest, std::size_t minLength,
                      void (*handle)(char* line, std::size_t size), long long* refusedSize = nullptr);

// The program log's line for "<product><suffix>" refused for its size.
void LogSettingsTextTooLarge(const char* suffix, long long size);
