/*
 * Plays one-shot sounds at the effect volume. PlayAtEffectVolume sets the volume just before each
 * play, so a change to the settings applies to the next sound. PlayArrivalAnnouncement picks a
 * music file from the ride class, the train number and whether the boarded train carries the mark,
 * then records it in announcementTrack. PlayNotificationSound shares notificationSoundCooldown and
 * gD.lastNotificationSound with the main loop.
 */
#include "assets/sound_cues.h"

#include <cstdlib>

#include "assets/asset_load.h"
#include "data/game_state.h"
#include "data/settings_record.h"
#include "kit/kit_sound.h"
#include "rules/table_access.h"

int announcementTrack = 0;
int notificationSoundCooldown = 0;

namespace {

void PlayAtEffectVolume(int handle) {
    KitSetSoundVolume(handle, EffectVolume());
    KitPlaySound(handle, 0);
}

// The sleeper mark of the boarded train.
bool SleeperTrain() {
    if (gD.currentTrain < 0) return false;
    const TrainRecord* t = TrainAt(gD.currentTrain);
    return t != nullptr && t->hasDiningCar >= 1;
}

}  // namespace

int EffectVolume() {
    if (gC.muted != 0) return 0;
    // The step is kept within 0..9 before it is scaled, so a damaged settings file
    // cannot overflow the product.
    const int step = gC.seVolume < 0 ? 0 : (gC.seVolume > 9 ? 9 : gC.seVolume);
    // Step 5 gives 5 x 255 / 9 = 141 after integer division, and step 9 gives 255.
    return step * 255 / 9;
}

int PlayArrivalAnnouncement() {
    // The track is cleared first, so every path that returns -1 leaves no announcement to fade.
    announcementTrack = 0;
    const int c = gD.rideClass;
    if (c == 5 || c == 6 || c == 7 || c == 11 || c == 19) return -1;
    // The sign of the train number is dropped before the ranges are checked. Train -12345 is
    // treated as 12345.
    const int t = std::abs(static_cast<int>(gD.currentTrainNumber));
    const bool sleeper = SleeperTrain();
    int file = 0;
    // Without a following stop, the second set of files plays and a music change is requested. The
    // listed ride classes always take the first set.
    if (gD.nextStopMinute != -1 || c == 8 || c == 9 || c == 10) {
        // With music track 17, nothing plays before minute 330 or after minute 1380 of the day.
        if (gD.bgmTrack == 17 && (gD.minuteOfDay < 330 || gD.minuteOfDay > 1380)) return -1;
        if (c == 8 || c == 9) {
            file = 24;
        } else if (c == 10) {
            file = 31;
        } else if (t <= 9999) {
            file = 21;
        } else if (t <= 19999) {
            // Number 12345 on a train carrying the mark picks file 22, which stores 21 in
            // announcementTrack.
            file = sleeper ? 22 : 20;
        } else {
            file = 23;
        }
    } else {
        if (t <= 9999) {
            file = 26;
        } else if (t <= 19999) {
            file = sleeper ? 27 : 25;
        } else {
            file = 28;
        }
        gD.bgmRequest = 35;
    }
    PlayAtEffectVolume(MusicSound(file));
    announcementTrack = file - 1;
    return 0;
}

int PlayTaxiStopSound() {
    PlayAtEffectVolume(MusicSound(29));
    return 0;
}

int PlaySoundEffect(int index) {
    if (index < 0 || index >= kEffectSoundCount) return -1;
    PlayAtEffectVolume(EffectSounds[index]);
    return 0;
}

int PlayNotificationSound(int index) {
    // The hold applies only to a repeat of the same sound. A different index plays at once and
    // restarts the 20-frame count.
    if (notificationSoundCooldown > 0 && index == gD.lastNotificationSound) return 0;
    if (index < 0 || index > 2) return -1;
    PlayAtEffectVolume(EffectSounds[index]);
    notificationSoundCooldown = 20;
    gD.lastNotificationSound = index;
    return 0;
}
