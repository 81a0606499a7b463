/*
 * Maps a program path to a host file name. Backslashes become slashes unless they are the trail
 * byte of a two-byte character. A path with no byte of 0x80 or above is copied as it is; any other
 * path is converted from CP932 to UTF-8 with iconv.
 */
#include "data/host_path.h"

#include <iconv.h>

#include <cstring>

namespace {

// These are CP932 lead-byte ranges, so such a byte together with the byte after it forms one
// character.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }

}  // namespace

int HostPath(const char* path, char* out, std::size_t size) {
    if (path == nullptr || out == nullptr || size == 0) return -1;
    std::size_t n = std::strlen(path);
    // Paths of 1024 bytes or more are refused so that mapped still has room for its terminator.
    if (n >= 1024) return -1;
    char mapped[1024];
    bool ascii = true;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // A lead byte in the last position has no trail byte, so it is copied on its own.
        if (IsLeadByte(c) && i + 1 < n) {
            mapped[i] = path[i];
            mapped[i + 1] = path[i + 1];
            ++i;
            ascii = false;
            continue;
        }
        if (c >= 0x80) ascii = false;
        mapped[i] = (c == '\\') ? '/' : path[i];
    }
    mapped[n] = '\0';
    if (ascii) {
        if (n + 1 > size) return -1;
        std::memcpy(out, mapped, n + 1);
        return 0;
    }
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* in = mapped;
    std::size_t inLeft = n;
    char* dst = out;
    // One byte of out is held back for the terminator written after conversion.
    std::size_t outLeft = size - 1;
    std::size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // A conversion that stops early counts as failure, even though out may already hold part of
    // the text.
    if (r == static_cast<std::size_t>(-1) || inLeft != 0) return -1;
    *dst = '\0';
    return 0;
}
