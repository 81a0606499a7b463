/*
 * Ends the program after the main loop, led by the final run phase. A finished journey writes the
 * settings, redraws its last picture, copies it into backdropPicture, plays the jingle, fades the
 * music, dissolves the copy to black and hands over to the ending screen, whose result becomes the
 * run phase. Unless that phase is WindowClosed, the screen then fades to black once more and the
 * end line is logged. Only after that are the kit ended, the master tables freed and the work
 * files deleted.
 */
#include "shell/shutdown.h"

#include <cstdio>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/identity.h"
#include "data/log.h"
#include "data/settings_file.h"
#include "data/settings_record.h"
#include "data/work_files.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_sound.h"
#include "kit/kit_time.h"
#include "kit/kit_window.h"
#include "rules/daylight.h"
#include "rules/table_access.h"
#include "screen/journey_screen.h"
#include "shell/ending.h"
#include "shell/journey_setup.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace {

constexpr int kMusicTracks = 36;   // music entries of musicHandles
constexpr int kJingleEntry = 28;   // "Tk951kmC\\29.ogg"

// A track outside the 36 music entries gives -1, and the volume and stop calls are then handed -1.
int TrackSound(int track) { return track >= 0 && track < kMusicTracks ? musicHandles[track] : -1; }

std::uint32_t Colour(int r, int g, int b) { return static_cast<std::uint32_t>(MakeColor(r, g, b)); }

// The effect volume for the jingle: the step (kept within 0..9, as the settings file
// may hold anything) x 255 / 9, 0 while muted.
int JingleVolume() {
    if (gC.muted != 0) return 0;
    // A clamped step of 7 gives 7 x 255 / 9 = 198.
    const int step = gC.seVolume < 0 ? 0 : gC.seVolume > 9 ? 9 : gC.seVolume;
    return step * 255 / 9;
}

// Draws picture over the target through the blend mask: border 0 shows it whole.
void BlendDraw(int picture, int border) {
    // With a mask handle the picture is wiped in through it; otherwise it is alpha-blended at 255
    // - border, so border 0 is opaque and rising borders thin it out. The normal blend mode is
    // restored afterwards so later drawing is unaffected.
    const int mask = musicHandles[blendPicture];
    if (mask >= 1) {
        KitDrawPictureWipe(0, 0, picture, mask, border, 255, 1);
        return;
    }
    KitSetBlendMode(kKitBlendAlpha, 255 - border);
    KitDrawPicture(0, 0, picture, 1);
    KitSetBlendMode(kKitBlendNormal, 0);
}

// A new full-screen picture holding a copy of the screen, drawn at (0, 0).
void CopyScreenIntoBackdrop() {
    KitDeletePicture(backdropPicture);
    backdropPicture = KitMakeScreen(1920, 1024, 0);
    KitSetDrawTarget(KitBackBuffer());
    KitCopyTargetArea(0, 0, 1920, 1024, backdropPicture);
    KitDrawPicture(0, 0, backdropPicture, 0);
}

// The last picture of the journey: background by situation, the map with one step of
// its cross-fade, and the journey screen.
void DrawLastPicture() {
    KitSetDrawTarget(KitBackBuffer());
    KitClearDrawTarget();
    KitDrawBox(900, 0, 1920, 1080, Colour(216, 228, 242), 1);
    const int situation = gD.situation;
    const int rest = gD.restState;
    if (rest != 0) KitDrawBox(900, 0, 1920, 1080, Colour(146, 158, 172), 1);
    if (IsOnBoard(situation)) KitDrawBox(900, 0, 1920, 1080, Colour(242, 230, 210), 1);
    // Rest states 3..6 while walking select row rest - 3 of the day or night table; rest 4 by day
    // gives (134, 175, 119). Boxes are drawn in order, so the last one that matches wins.
    if (situation == Walking && rest >= 3 && rest <= 6) {
        static const int kNight[4][3] = {{76, 92, 97}, {31, 71, 83}, {46, 62, 67}, {61, 101, 113}};
        static const int kDay[4][3] = {{201, 218, 195}, {134, 175, 119}, {141, 158, 135}, {194, 235, 179}};
        const int(*c)[3] = CheckDaylightNow() == 0 ? kDay : kNight;
        KitDrawBox(900, 0, 1920, 1080, Colour(c[rest - 3][0], c[rest - 3][1], c[rest - 3][2]), 1);
    }
    if (situation == TaxiRide || situation == TaxiAtJunction || situation == AtInn) {
        KitDrawBox(900, 0, 1920, 1080, Colour(220, 219, 217), 1);
    }
    DrawMapAndCrossFade();
    DrawJourneyScreen();
    KitFlip();
}

// The end of a finished journey (701 goal reached, 702 failed), up to the ending.
void FinishJourney() {
    WriteSettings();
    char line[128];
    std::snprintf(line, sizeof line, "ゲームを終了しました。(%d)", RunPhase);
    LogMessage(line);

    if (musicHandles[kJingleEntry] == 0) musicHandles[kJingleEntry] = KitLoadSound("Tk951kmC\\29.ogg", 3);
    const int jingle = musicHandles[kJingleEntry];
    KitSetSoundVolume(jingle, JingleVolume());

    DrawLastPicture();
    // The station is set to the move's origin after the last picture is drawn and before the
    // window title is built from it below.
    gD.currentStation = gD.moveOrigin;
    CopyScreenIntoBackdrop();

    KitPlaySound(jingle, 0);
    KitWait(800);
    // A failed journey starts the jingle a second time, 800 ms after the first.
    if (RunPhase == Failed) KitPlaySound(jingle, 0);
    KitWait(800);
    KitWait(1520);

    const int track = TrackSound(gD.bgmTrack);
    const int kept = gD.keptTrack > 0 ? TrackSound(gD.keptTrack) : -1;
    // Thirty-two steps of 10 ms: with step 7, f = 31 gives 7 x 255 x 31 / 320 = 172, and the kept
    // track only begins fading at f = 19.
    for (int f = 31; f >= 0; --f) {
        KitSetSoundVolume(track, FadedMusicVolume(f, 320));
        if (f <= 19) KitSetSoundVolume(kept, FadedMusicVolume(f, 320));
        KitWait(10);
    }
    KitStopSound(track);
    KitStopSound(kept);

    // Sixty-four frames of 15 ms raise the border from 0 to 252 in steps of 4, fading the backdrop
    // over a black box.
    for (int f = 63, border = 0; f >= 0; --f, border += 4) {
        KitSetSoundVolume(track, FadedMusicVolume(f, 640));
        KitDrawBox(0, 0, 1920, 1080, Colour(0, 0, 0), 1);
        BlendDraw(backdropPicture, border);
        KitFlip();
        KitWait(15);
    }
    KitStopSound(track);

    std::snprintf(windowTitleStation, sizeof windowTitleStation, "%s  %d日目", StationName(gD.currentStation).s,
                  gD.tripDay);
    std::snprintf(windowTitleTail, sizeof windowTitleTail, "%s", " 【ゲーム終了】");
    SetJourneyWindowTitle();

    // The ending's return replaces RunPhase, so ShutDown's WindowClosed test sees how the ending
    // screen was left.
    RunPhase = RunEnding(RunPhase);
    WriteSettings();
}

// The last picture fades to black with the music.
void FadeToBlack() {
    CopyScreenIntoBackdrop();
    const int track = TrackSound(gD.bgmTrack);
    // Thirty-two frames of 10 ms, the border rising by 8 from 0 to 248.
    for (int f = 31, border = 0; f >= 0; --f, border += 8) {
        KitSetSoundVolume(track, FadedMusicVolume(f, 320));
        KitDrawBox(0, 0, 1920, 1080, Colour(0, 0, 0), 1);
        BlendDraw(backdropPicture, border);
        KitFlip();
        KitWait(10);
    }
    KitStopSound(track);
}

}  // namespace

int ShutDown() {
    // The finished-journey sequence has to run first, since it can change RunPhase before the
    // WindowClosed test.
    if (RunPhase == GoalReached || RunPhase == Failed) FinishJourney();
    if (RunPhase != WindowClosed) {
        FadeToBlack();
        char line[128];
        std::snprintf(line, sizeof line, "プログラムの実行を終了しました。(%s)", versionText);
        LogMessage(line);
    }
    // The kit is ended before the tables are freed and the work files deleted.
    EndKit();
    FreeTablesAtExit();
    DeleteTempFiles();
    return 0;
}
