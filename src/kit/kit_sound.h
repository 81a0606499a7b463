// Sounds: Ogg Vorbis and Ogg Opus files read through the kit's file operations,
// streamed (decoded a little at a time while they play, never whole) and mixed into
// one stereo output by our own audio callback. The sound tracks of playing movies
// (kit_movie.h) are mixed into the same output.
//
// A sound is loaded with a playback-buffer count: that many plays of it may sound at
// once (a further play restarts its oldest voice). The volume (0 to 255, a linear
// gain of volume / 255) belongs to the handle and applies to all its plays.
// Handles are ints: 0 is never valid, -1 is failure; playing, stopping, setting the
// volume of or deleting 0, -1 or a deleted handle does nothing.
//
// Without an audio device (headless runs, SDL_AUDIODRIVER=dummy or TK_HEADLESS=1)
// nothing is heard, but the mixer still moves every voice on with the kit clock
// (kit_time.h), so whether a sound is playing follows from its length.
#pragma once

#include <cstdint>

constexpr int kKitSoundRate = 48000;      // output frames per second
constexpr int kKitSoundChannels = 2;      // output is interleaved stereo
constexpr int kKitMaxSoundBuffers = 8;    // playback buffers of one sound
constexpr int kKitSoundCapacity = 256;    // sounds loaded at once

// Starts the mixer. With useDevice 1 it opens the audio device, unless the run is
// headless or no device opens (then it goes on without one and logs why).
// 0 on success (also without a device), -1 when the mixer cannot start at all.
int KitStartSound(int useDevice);
// Stops the device, deletes every sound and stops the mixer.
void KitEndSound();
// 1 when an audio device plays the mix.
int KitSoundHasDevice();

// Loads a sound; bufferCount is clamped to 1..kKitMaxSoundBuffers. -1 for a missing,
// damaged or unsupported file (with a log line).
int KitLoadSound(const char* path, int bufferCount);
// Plays from the start in the background: once (loop 0) or over and over (loop 1).
int KitPlaySound(int handle, int loop);
// Stops every play of the sound.
int KitStopSound(int handle);
// 1 while any play of the sound sounds, 0 when none does, -1 for an invalid handle.
int KitIsSoundPlaying(int handle);
// Volume 0..255 (clamped).
int KitSetSoundVolume(int handle, int volume);
// The volume, or -1 for an invalid handle.
int KitGetSoundVolume(int handle);
int KitDeleteSound(int handle);
void KitDeleteAllSounds();

// Renders the next `frames` output frames of the mix (interleaved stereo) and moves
// every voice and movie sound track on, as the audio callback does. Runs without a
// device may call it to look at the mix; it first moves everything on to the kit
// clock, as the other calls do.
void KitMixSound(std::int16_t* out, int frames);
