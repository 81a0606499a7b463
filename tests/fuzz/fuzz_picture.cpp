// Picture files are outside input: any bytes give a picture or -1, never a crash.
#include <cstddef>
#include <cstdint>

#include "kit/kit_log.h"
#include "kit/kit_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KitSetLogEnabled(0);
    int picture = KitLoadPictureFromMemory(data, size);
    if (picture > 0) {
        int width = 0;
        int height = 0;
        KitGetPictureSize(picture, &width, &height);
        std::uint32_t pixel;
        KitGetPicturePixel(picture, width - 1, height - 1, &pixel);
        KitDeletePicture(picture);
    }
    return 0;
}
