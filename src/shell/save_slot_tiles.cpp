#include "shell/save_slot_tiles.h"

#include "assets/asset_load.h"
#include "data/save_game.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"

namespace {

std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

}  // namespace

// Any mode outside 1..5, such as 0 for an empty goal, falls to the near-black default.
std::uint32_t SaveSlotModeColour(int mode) {
    switch (mode) {
        case 1: return Colour(16, 16, 192);
        case 2: return Colour(16, 16, 128);
        case 3: return Colour(192, 16, 16);
        case 4: return Colour(16, 128, 128);
        case 5: return Colour(128, 16, 128);
        default: return Colour(16, 16, 16);
    }
}

void DrawSaveSlotThumbnail(int x, int y, int thumbnail) {
    if (thumbnail >= 1) {
        KitDrawPicture(x + 2, y + 6, thumbnail, 0);
    } else {
        // The box spans 240 x 128 from (x + 2, y + 6), the same size the thumbnail screens are
        // made with.
        KitDrawBox(x + 2, y + 6, x + 242, y + 134, Colour(64, 64, 64), 1);
    }
}

void DrawSaveSlotTile(int x, int y, int width, int height, const SaveSlotRow& row, std::uint32_t boxColour) {
    KitDrawBox(x, y, x + width, y + height, boxColour, 1);
    DrawSaveSlotThumbnail(x, y, row.thumbnail);
    const std::uint32_t colour = SaveSlotModeColour(row.mode);
    // The stamp packs two two-digit fields above the minutes of the day: 3150725 prints as 03/15
    // 12:05 (315 % 100 = 15, 725 = 12 x 60 + 5).
    const int minute = row.stamp % 10000;
    KitDrawTextFormat(x + 72, y + 140, colour, FontHandles[JNRF16], "%02d/%02d %02d:%02d (%.63s)",
                      row.stamp / 1000000, row.stamp / 10000 % 100, minute / 60, minute % 60, row.dayText);
    KitDrawTextFormat(x + 72, y + 162, colour, FontHandles[JNRF24], "%.63s", row.placeText);
    static const char* const kRuleWords[4] = {"通過", "昼間", "乗降", "利用"};
    // Only modes 2..5 have a word, found at index mode - 2; mode 1 draws none.
    if (row.mode >= 2 && row.mode <= 5) KitDrawText(x + 205, y + 176, kRuleWords[row.mode - 2], colour, FontHandles[JNRF16]);
    // optionWord is read as decimal digits: the ones digit and the tens digit each mark one
    // option, so 11 shows both marks and 10 only the second.
    if (row.optionWord % 10 == 1) KitDrawText(x + 7, y + 195, "国鉄のみ", Colour(16, 144, 16), FontHandles[JNRF14]);
    if (row.optionWord / 10 % 10 == 1) KitDrawText(x + 20, y + 137, "安楽", Colour(144, 16, 16), FontHandles[JNRF14]);
    // The first save-time field prints only its last two digits, 123 showing as 23.
    KitDrawTextFormat(x + 72, y + 193, Colour(16, 16, 16), FontHandles[JNRF16], "%02d/%02d/%02d %02d:%02d:%02d",
                      row.saveTime[0] % 100, row.saveTime[1], row.saveTime[2], row.saveTime[3], row.saveTime[4],
                      row.saveTime[5]);
}
