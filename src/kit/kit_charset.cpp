/*
 * Converts texts between CP932 and UTF-8 through iconv, opening a fresh converter for each call.
 * It also measures how much of a Shift-JIS text fits a byte limit without splitting a two-byte
 * character.
 */
#include "kit/kit_charset.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace {

int Convert(const char* to, const char* from, const char* text, char* out, std::size_t size) {
    // out is emptied first, so every later failure leaves an empty text; size 0 has no room even
    // for that.
    if (out == nullptr || size == 0) return -1;
    out[0] = '\0';
    if (text == nullptr) return -1;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    char* in = const_cast<char*>(text);
    std::size_t inLeft = std::strlen(text);
    char* dst = out;
    // One byte is held back for the terminating NUL, so at most size - 1 bytes are converted.
    std::size_t outLeft = size - 1;
    std::size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // A text that does not fit, or that holds an invalid sequence, makes iconv return -1 and the
    // whole result is dropped.
    int ok = rc != static_cast<std::size_t>(-1);
    if (ok) {
        // Flush any shift state.
        rc = iconv(cd, nullptr, nullptr, &dst, &outLeft);
        ok = rc != static_cast<std::size_t>(-1);
    }
    iconv_close(cd);
    if (!ok) {
        out[0] = '\0';
        return -1;
    }
    *dst = '\0';
    return static_cast<int>(dst - out);
}

}  // namespace

int KitCp932ToUtf8(const char* text, char* out, std::size_t size) {
    return Convert("UTF-8", "CP932", text, out, size);
}

int KitUtf8ToCp932(const char* text, char* out, std::size_t size) {
    return Convert("CP932", "UTF-8", text, out, size);
}

std::size_t KitSjisFitLength(const char* text, std::size_t length, std::size_t limit) {
    std::size_t i = 0;
    while (i < length) {
        std::size_t step =
            KitIsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return i;
}
