// Pictures the journey screen loads on first use and keeps for the run: item icons
// beyond the icon sheets (stamps, tickets and photos: screen/picture_caches.h).
#include <cstdint>
#include <cstdio>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "kit/kit_picture.h"
#include "screen/screen_state.h"

namespace {

// Loads path into *slot when the slot holds no loaded picture (below 1).
int LoadKept(std::int32_t* slot, const char* format, int number) {
    if (*slot < 1) {
        char path[64];
        std::snprintf(path, sizeof path, format, number);
        *slot = KitLoadPicture(path);
    }
    return *slot < 1 ? -1 : *slot;
}

}  // namespace

int ItemIconPicture(int number) {
    if (number < 1 || number >= kItemIconCount) return -1;
    return LoadKept(&ItemIcons[number], "Tk951kmH\\%03d.png", number);
}
