// Small text helpers of the map and status sections: table and game-state texts are
// fixed-width fields that need not be terminated, and texts are cut only between
// whole Shift-JIS characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kit/kit_charset.h"
#include "kit/kit_color.h"

// Copies the text of a field of `width` bytes (ending at its first NUL or at its end)
// into out[size], cut to at most size - 1 bytes without splitting a character.
// Returns the bytes copied.
inline int CopyFieldText(char* out, std::size_t size, const char* field, std::size_t width) {
    if (size == 0) return 0;
    const void* nul = std::memchr(field, '\0', width);
    const std::size_t length = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width;
    const std::size_t n = KitSjisFitLength(field, length, size - 1);
    std::memcpy(out, field, n);
    out[n] = '\0';
    return static_cast<int>(n);
}

inline std::uint32_t Rgb(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }
