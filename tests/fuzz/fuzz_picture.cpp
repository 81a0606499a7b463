// Picture files are outside input: any bytes give a picture or -1, never a crash; and
// the size read from the header alone is the size of the picture decoded.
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
