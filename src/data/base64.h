// Base64 text of a byte buffer.
#pragma once

// Modes: 0 standard alphabet with "=" padding; 1 the same broken into lines of 76
// characters with CR LF; 2 URL-safe alphabet ("-" and "_") without padding. An
// unknown mode number gives mode 0.
inline constexpr int kBase64Standard = 0;
inline constexpr int kBase64Lines = 1;
inline constexpr int kBase64UrlSafe = 2;

// Returns a new NUL-terminated text (free it with std::free), or nullptr when data is
// nullptr, count is negative or no memory is left. data may hold NUL bytes.
char* EncodeBase64(const void* data, int count, int mode);
