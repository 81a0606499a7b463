/*
 * Keeps the shots of one run in a list that all four functions share. BeginShots sets the folder
 * every path is built from and empties the list. TakeShot saves a reduced copy of the back buffer
 * as a PNG and keeps a thumbnail of it. ShotTaken looks a name up in the list, and
 * WriteContactSheet lays the thumbnails out four to a row in the order they were taken.
 */
#include "shots.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/asset_load.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"

namespace {

// Shots are saved at half the design size; thumbnails at a sixth.
constexpr int kShotWidth = 960;
constexpr int kShotHeight = 512;
constexpr int kThumbWidth = 320;
// A sixth of the design height of 1024 is 170.67, kept here as 171.
constexpr int kThumbHeight = 171;
constexpr int kColumns = 4;
constexpr int kMargin = 16;
constexpr int kCaptionHeight = 26;
constexpr int kHeadingHeight = 56;

// ShotTaken compares name; thumbnail is the kit picture made by Reduced, -1 when it could not be
// made.
struct Shot {
    std::string name;
    std::string caption;
    int thumbnail;
};

std::string shotFolder;
bool fullSize = false;
std::vector<Shot> shots;

// The back buffer reduced into a new picture of the given size.
int Reduced(int width, int height) {
    // A picture handle of 0 or less counts as failure and is returned as -1.
    const int picture = KitMakeScreen(width, height, 0);
    if (picture <= 0) return -1;
    KitSetDrawTarget(picture);
    KitDrawPictureStretched(0, 0, width, height, KitBackBuffer(), 0);
    // Drawing goes back to the back buffer, so the frames the program draws next do not land in
    // the reduced picture.
    KitSetDrawTarget(KitBackBuffer());
    return picture;
}

}  // namespace

void BeginShots(const std::string& folder, bool full) {
    shotFolder = folder;
    fullSize = full;
    shots.clear();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The pictures of an earlier run, of screens this run may no longer take.
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder, error)) {
        // Only regular files ending in ".png" are removed; other files in the folder stay.
        if (e.is_regular_file() && e.path().extension() == ".png") std::filesystem::remove(e.path(), error);
    }
}

bool ShotTaken(const std::string& name) {
    for (const Shot& s : shots) {
        if (s.name == name) return true;
    }
    return false;
}

bool TakeShot(const std::string& name, const char* caption) {
    // With full the picture is 2 x 960 by 2 x 512, that is 1920 x 1024.
    const int half = fullSize ? Reduced(2 * kShotWidth, 2 * kShotHeight) : Reduced(kShotWidth, kShotHeight);
    const std::string path = shotFolder + "/" + name + ".png";
    const bool saved = half > 0 && KitSavePicturePng(half, path.c_str()) == 0;
    KitDeletePicture(half);
    // The thumbnail is kept even when the PNG was not written, so the shot still counts for
    // ShotTaken and still appears on the sheet.
    shots.push_back(Shot{name, caption, Reduced(kThumbWidth, kThumbHeight)});
    std::printf("journey_shots: %s%s\n", path.c_str(), saved ? "" : " (not written)");
    return saved;
}

int WriteContactSheet(const char* heading) {
    const int count = static_cast<int>(shots.size());
    // Rows round up: 9 shots give (9 + 3) / 4 = 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int width = kMargin + kColumns * (kThumbWidth + kMargin);
    // With 3 rows the sheet is 16 + 4 x 336 = 1360 wide and 56 + 3 x 213 + 16 = 711 high.
    const int height = kHeadingHeight + rows * (kThumbHeight + kCaptionHeight + kMargin) + kMargin;
    const int sheet = KitMakeScreen(width, height, 0);
    if (sheet <= 0) return -1;
    KitSetDrawTarget(sheet);
    KitDrawBox(0, 0, width, height, static_cast<std::uint32_t>(MakeColor(236, 238, 242)), 1);
    KitDrawText(kMargin, 14, heading, static_cast<std::uint32_t>(MakeColor(24, 48, 96)), FontHandles[JNRF28]);
    for (int i = 0; i < count; ++i) {
        const int x = kMargin + (i % kColumns) * (kThumbWidth + kMargin);
        // Shot 6 (i = 5) sits in column 1, row 1: x = 16 + 336 = 352, y = 56 + 213 = 269.
        const int y = kHeadingHeight + (i / kColumns) * (kThumbHeight + kCaptionHeight + kMargin);
        // A filled box one pixel larger on each side, drawn before the thumbnail, leaves a
        // one-pixel frame around it.
        KitDrawBox(x - 1, y - 1, x + kThumbWidth + 1, y + kThumbHeight + 1,
                   static_cast<std::uint32_t>(MakeColor(120, 128, 140)), 1);
        KitDrawPicture(x, y, shots[static_cast<std::size_t>(i)].thumbnail, 0);
        char caption[160];
        std::snprintf(caption, sizeof caption, "%d. %s", i + 1, shots[static_cast<std::size_t>(i)].caption.c_str());
        KitDrawText(x, y + kThumbHeight + 5, caption, static_cast<std::uint32_t>(MakeColor(0, 0, 0)),
                    FontHandles[JNRF16]);
    }
    KitSetDrawTarget(KitBackBuffer());
    const std::string path = shotFolder + "/contact_sheet.png";
    const bool saved = KitSavePicturePng(sheet, path.c_str()) == 0;
    KitDeletePicture(sheet);
    std::printf("journey_shots: %s with %d shots%s\n", path.c_str(), count, saved ? "" : " (not written)");
    return saved ? count : -1;
}
