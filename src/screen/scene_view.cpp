// The picture over the keypad: a scene picture of the place or activity, or the
// ride view (photo or movie of the section with the train's frame), cross-faded
// from one section to the next.
#include <cstdint>

#include "assets/asset_load.h"
#include "assets/layout.h"
#include "data/game_state.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_movie.h"
#include "kit/kit_picture.h"
#include "screen/journey_screen.h"
#include "screen/screen_sections.h"

namespace {

// Walking and taxi scenes cover buttons 4 to 9.
bool IsLargeScene(int number) {
    return (number >= 55 && number <= 58) || number == 63 || (number >= 77 && number <= 80) || number == 82;
}

void DrawWipe(int x, int y, int picture, int threshold) {
    KitDrawPictureWipe(x, y, picture, musicHandles[blendPicture], threshold, 255, 1);
}

// The swap at the end of a cross-fade: the next picture becomes the shown one.
void SwapViews() {
    const int shown = musicHandles[shownView];
    sceneViewFrames = 0;
    if (shown >= 1 && KitMoviePictureState(shown) >= 0) KitPauseMoviePicture(shown);
    // The shown picture goes unless the view still holds it elsewhere (the prepared
    // movie, or the same picture coming in).
    if (shown >= 1 && shown != musicHandles[blankPicture] && shown != musicHandles[incomingView] &&
        shown != musicHandles[preparedMovie]) {
        KitDeletePicture(shown);
    }
    musicHandles[shownView] = musicHandles[incomingView];
    musicHandles[shownOverlayKind] = musicHandles[incomingOverlayKind];
    if (musicHandles[incomingOverlay] != musicHandles[shownOverlay]) {
        musicHandles[shownOverlay] = musicHandles[incomingOverlay];
    }
    sceneViewState = 5;
}

void DrawRideView() {
    const int x = photoX;
    const int y = photoY;
    KitDrawBox(x, y, x + 586, y + 255, MakeColor(80, 80, 80), 1);
    const int dxShown = musicHandles[shownOverlayKind] == 2 ? 129 : 5;
    const int dxNext = musicHandles[incomingOverlayKind] == 2 ? 129 : 5;
    KitDrawPicture(x + dxShown, y, musicHandles[shownView], 1);
    const int frames = sceneViewFrames;
    const int threshold = frames * 255 / 10;
    if (frames >= 1) {
        if (frames <= 10) DrawWipe(x + dxNext, y, musicHandles[incomingView], threshold);
        sceneViewState = 2;
    }
    KitDrawPicture(x + 5, y, musicHandles[shownOverlay], 1);
    if (frames >= 1 && musicHandles[incomingOverlay] != musicHandles[shownOverlay] && frames <= 10) {
        DrawWipe(x + 5, y, musicHandles[incomingOverlay], threshold);
    }
    if (sceneViewFrames >= 1) sceneViewFrames = static_cast<std::int16_t>(sceneViewFrames - 1);
    if (sceneViewFrames < 1 && sceneViewState == 2) SwapViews();
    if (sceneViewState == 1) sceneViewState = 0;
}

}  // namespace

void DrawScenePicture() {
    const int number = ScenePicture;
    if (number >= 1 && number < kScenePictureCount) {
        photoX = GetKeypadButtonX(7);
        photoY = GetKeypadButtonY(7);
        const int w = IsLargeScene(number) ? 888 : 586;
        const int h = IsLargeScene(number) ? 390 : 255;
        KitDrawPictureStretched(photoX, photoY, photoX + w, photoY + h, ScenePictureTable[number], 0);
    }
    if (sceneViewState >= 1) DrawRideView();
}
