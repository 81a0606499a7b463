/*
 * Turns a byte buffer into base64 text in a newly allocated string. The mode picks an alphabet,
 * padding and optional line breaking from kModes. The output size is worked out before encoding,
 * and the loop then writes one 4-character group for each 3 input bytes.
 */
#include "data/base64.h"

#include <cstddef>
#include <cstdlib>

namespace {

struct Base64Mode {
    const char* alphabet;
    // A padding of 0 means missing characters in the last group are left out entirely.
    char padding;      // 0: none
    int lineLength;    // 0: one line
};

constexpr Base64Mode kModes[] = {
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", '=', 0},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/", '=', 76},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 0, 0},
};

}  // namespace

char* EncodeBase64(const void* data, int count, int mode) {
    if (data == nullptr || count < 0) return nullptr;
    // An out-of-range mode falls back to mode 0 instead of failing.
    if (mode < 0 || mode >= static_cast<int>(sizeof kModes / sizeof kModes[0])) mode = 0;
    const Base64Mode& m = kModes[mode];

    // Five bytes make 2 groups, so 9 bytes are allocated: 8 characters and the NUL.
    std::size_t groups = (static_cast<std::size_t>(count) + 2) / 3;
    std::size_t size = groups * 4 + 1;
    // A CR LF pair is added before each line after the first. With 76 columns, 20 groups (80
    // characters) need (79 / 76) x 2 = 2 extra bytes.
    if (m.lineLength > 0 && groups > 0) size += ((groups * 4 - 1) / m.lineLength) * 2;
    char* out = static_cast<char*>(std::malloc(size));
    if (out == nullptr) return nullptr;

    const unsigned char* in = static_cast<const unsigned char*>(data);
    std::size_t o = 0;
    int column = 0;
    for (int i = 0; i < count; i += 3) {
        // The break comes before a group, never after the last one, so the text never ends in CR
        // LF.
        if (m.lineLength > 0 && column >= m.lineLength) {
            out[o++] = '\r';
            out[o++] = '\n';
            column = 0;
        }
        int left = count - i;
        unsigned b0 = in[i];
        unsigned b1 = left > 1 ? in[i + 1] : 0;
        unsigned b2 = left > 2 ? in[i + 2] : 0;
        out[o++] = m.alphabet[b0 >> 2];
        out[o++] = m.alphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        // With one byte left, mode 0 writes two characters and "==", while mode 2 writes only the
        // two characters.
        if (left > 1)
            out[o++] = m.alphabet[((b1 & 0x0f) << 2) | (b2 >> 6)];
        else if (m.padding != 0)
            out[o++] = m.padding;
        if (left > 2)
            out[o++] = m.alphabet[b2 & 0x3f];
        else if (m.padding != 0)
            out[o++] = m.padding;
        column += 4;
    }
    out[o] = '\0';
    return out;
}
