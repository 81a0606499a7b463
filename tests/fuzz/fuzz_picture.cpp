// Picture files are outside input: any bytes give a picture or -1, never a crash; the
// size read from the header alone is the size of the picture decoded; and the checks of
// a BMP without its pixels (the null drawing mode's load) agree with its decoding.
#include <cstddef>
#include <cstdint>

#include "kit/kit_internal.h"
#include "kit/kit_log.h"
#include "kit/kit_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KitSetLogEnabled(0);
    int picture = KitLoadPictureFromMemory(data, size);
    int headerWidth = 0;
    int headerHeight = 0;
    const int peeked = KitPeekImageHeader(data, size, nullptr, &headerWidth, &headerHeight);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        int width = 0;
        int height = 0;
        int hasAlpha = 0;
        const int checked = KitPeekImage(data, size, nullptr, &width, &height, &hasAlpha);
        if ((checked == 0) != (picture > 0)) __builtin_trap();
        if (picture > 0) {
            int decodedWidth = 0;
            int decodedHeight = 0;
            KitGetPictureSize(picture, &decodedWidth, &decodedHeight);
            if (width != decodedWidth || height != decodedHeight || hasAlpha != KitPictureHasAlpha(picture)) {
                __builtin_trap();
            }
        }
    }
    if (picture > 0) {
        int width = 0;
        int height = 0;
        KitGetPictureSize(picture, &width, &height);
        // A header that cannot be read alone refuses a sized load: only another size would mislead it.
        if (peeked == 0 && (width != headerWidth || height != headerHeight)) __builtin_trap();
        std::uint32_t pixel;
        KitGetPicturePixel(picture, width - 1, height - 1, &pixel);
        KitDeletePicture(picture);
    }
    return 0;
}
