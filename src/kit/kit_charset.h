// Conversions between the program's Shift-JIS (CP932) texts and the host's UTF-8,
// and the Shift-JIS character rules the kit needs.
#pragma once

#include <cstddef>

// Converts NUL-terminated text into out (NUL-terminated, at most size bytes with the NUL).
// Returns the length written, or -1 when the text cannot be converted or does not fit;
// out then holds an empty text. Only whole characters are ever written.
int KitCp932ToUtf8(const char* text, char* out, std::size_t size);
int KitUtf8ToCp932(const char* text, char* out, std::size_t size);

// 1 when the byte starts a two-byte Shift-JIS character.
inline int KitIsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 1 : 0;
}

// Length in bytes of the longest prefix of text (of length bytes) that is at most
// limit bytes and does not end inside a two-byte character.
std::size_t KitSjisFitLength(const char* text, std::size_t length, std::size_t limit);
