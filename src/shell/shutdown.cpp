#include "shell/shutdown.h"

#include <cstdio>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/work_files.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "shell/journey_setup.h"
#include "shell/startup.h"

namespace {

int CurrentTrackSound() {
    const int track = gD.bgmTrack;
    return track >= 0 && track < kMusicHandleCount ? musicHandles[track] : -1;
}

// The last picture fades to black with the music.
void FadeToBlack() {
    KitDeletePicture(backdropPicture);
    backdropPicture = KitMakeScreen(1920, 1024, 0);
    KitSetDrawTarget(KitBackBuffer());
    KitCopyTargetArea(0, 0, 1920, 1024, backdropPicture);
    KitDrawPicture(0, 0, backdropPicture, 0);
    const int blend = musicHandles[blendPicture];
    const int sound = CurrentTrackSound();
    for (int f = 31, border = 0; f >= 0; --f, border += 8) {
        KitSetSoundVolume(sound, FadedMusicVolume(f, 320));
        KitDrawBox(0, 0, 1920, 1080, static_cast<std::uint32_t>(MakeColor(0, 0, 0)), 1);
        if (blend >= 1) {
            KitDrawPictureWipe(0, 0, backdropPicture, blend, border, 255, 0);
        } else {
            KitSetBlendMode(kKitBlendAlpha, 255 - border);
            KitDrawPicture(0, 0, backdropPicture, 0);
            KitSetBlendMode(kKitBlendNormal, 0);
        }
        KitFlip();
        KitWait(10);
    }
    KitStopSound(sound);
}

}  // namespace

int ShutDown() {
    // A finished journey (701, 702) gets its end sequence and the ending screen
    // before this point; neither exists yet, so every run ends as below.
    if (RunPhase != WindowClosed) {
        FadeToBlack();
        char line[128];
        std::snprintf(line, sizeof line, "プログラムの実行を終了しました。(%s)", versionText);
        LogMessage(line);
    }
    EndKit();
    FreeTablesAtExit();
    DeleteTempFiles();
    return 0;
}
