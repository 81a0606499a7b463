// One-shot sounds of the journey: the arrival announcement, the taxi's stop chime,
// the effects of buttons and dialogs and the three notification sounds. All play at
// the effect volume of the settings (step x 255 / 9, 0 while muted), from their
// start, in the background. Main thread only.
#pragma once

// The musicHandles entry of the announcement last started (0 none); the main loop
// fades it out when the ride arrives.
extern int announcementTrack;
// Frames during which the last notification sound is not repeated (the main loop
// counts it down).
extern int notificationSoundCooldown;

// The kit volume of the effects: seVolume x 255 / 9, 0 while muted.
int EffectVolume();
// The arrival announcement of the current ride: 0 when a sound started, -1 when
// nothing plays.
int PlayArrivalAnnouncement();
// The chime of a taxi stopping at a junction (music file 29). 0.
int PlayTaxiStopSound();
// Effect sound index (0..15). 0, or -1 for an index outside the table.
int PlaySoundEffect(int index);
// Notification sound 0..2, not repeated within the cool-down. 0 (played or held
// back), -1 for an index outside 0..2.
int PlayNotificationSound(int index);
