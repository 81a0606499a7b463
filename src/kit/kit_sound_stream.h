// Shared inside the kit only: sound that another part of the kit decodes (a movie's
// sound track), mixed by the sound mixer together with the sounds.
//
// A stream hands the mixer its samples already at the output rate (kKitSoundRate,
// interleaved stereo float). The mixer keeps the stream's place in output frames,
// moves it on while the stream plays (with the kit clock when there is no device,
// as it does for sounds) and asks the source for the frames at that place. The
// source's read runs on the audio thread with the mixer's lock held: it must not
// take any other lock of the kit. Once handed to the mixer the source belongs to it;
// the mixer closes it when the stream is closed or the mixer ends.
#pragma once

#include <cstdint>

struct KitSoundStreamOps {
    // Fills out with up to `frames` stereo frames starting at output frame `from`
    // (the source seeks when it does not stand there). Returns the frames given;
    // fewer than asked means the end. Sets *damaged when it met data it had to skip.
    int (*read)(void* source, std::int64_t from, float* out, int frames, bool* damaged);
    void (*close)(void* source);
};

// Hands a source to the mixer: a stream handle (paused at frame 0), or -1 when no
// stream can be added (the source is closed then).
int KitOpenSoundStream(const KitSoundStreamOps* ops, void* source);
// Plays from where the stream stands; when that is more than `tolerance` frames away
// from `frame`, or the stream had ended, it moves to `frame` first.
int KitPlaySoundStream(int stream, std::int64_t frame, std::int64_t tolerance);
int KitPauseSoundStream(int stream);
// Linear gain of the stream's samples (0 silent, 1 as decoded).
int KitSetSoundStreamGain(int stream, float gain);
// 1 once the source has skipped damaged data (the flag is then cleared), 0 when not,
// -1 for an invalid handle.
int KitTakeSoundStreamDamage(int stream);
int KitCloseSoundStream(int stream);
