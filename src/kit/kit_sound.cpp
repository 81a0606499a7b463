/*
 * Loads Ogg Vorbis and Ogg Opus files and mixes them, together with streams decoded elsewhere,
 * into 16-bit stereo frames, either from an SDL audio callback or when a caller asks through
 * KitMixSound. Each loaded sound has a slot with several voices, and each voice owns its own
 * decoder and a small block of decoded frames. A voice steps through its source with a 32.32
 * fixed-point position and resamples by linear interpolation. Handles pack a wrapping serial with
 * the slot index, so handles of deleted sounds stop matching. One mutex guards all slots, streams
 * and the clock, and file opening and closing happen with it released; with no device, playback
 * follows the kit clock, which the play, stop, pause, playing-state and mix calls advance.
 */
#include "kit/kit_sound.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <SDL.h>
#include <opus/opusfile.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "kit/kit_log.h"
#include "kit/kit_file.h"
#include "kit/kit_sound_stream.h"
#include "kit/kit_time.h"

namespace {

constexpr int kPathMax = 260;
constexpr int kBlockFrames = 512;               // decoded frames kept per voice
// Keeps a sound's frame count below 2^31, so the count shifted left by 32 in the mixer still fits
// an unsigned 64-bit position.
constexpr std::int64_t kMaxSoundFrames = std::int64_t{1} << 31;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr int kMixChunk = 256;
constexpr int kStreamCapacity = 64;             // streams (movie sound tracks) at once

enum SoundKind { kVorbis = 1, kOpus = 2 };

// A file opened through the kit's file operations, as the decoders' data source.
struct FileSource {
    KitFileOps ops;
    KitFileHandle file;
};

// Read callback for vorbisfile: a zero size or count reads nothing, and a failed or negative read
// from the kit's file ops reports 0, which vorbisfile takes as the end of data.
std::size_t VorbisRead(void* ptr, std::size_t size, std::size_t count, void* source) {
    FileSource* s = static_cast<FileSource*>(source);
    if (size == 0 || count == 0) return 0;
    std::int64_t got = s->ops.read(ptr, size, count, s->file);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Maps the kit's seek result to vorbisfile's convention of 0 on success and -1 on failure; whence
// is passed through unchanged.
int VorbisSeek(void* source, ogg_int64_t offset, int whence) {
    FileSource* s = static_cast<FileSource*>(source);
    return s->ops.seek(s->file, offset, whence) == 0 ? 0 : -1;
}

long VorbisTell(void* source) {
    FileSource* s = static_cast<FileSource*>(source);
    return static_cast<long>(s->ops.tell(s->file));
}

// Reads whole bytes as one-byte items; a failure or a negative count becomes 0, which opusfile
// takes as the end of data.
int OpusRead(void* source, unsigned char* ptr, int bytes) {
    FileSource* s = static_cast<FileSource*>(source);
    if (bytes <= 0) return 0;
    std::int64_t got = s->ops.read(ptr, 1, static_cast<std::size_t>(bytes), s->file);
    return got > 0 ? static_cast<int>(got) : 0;
}

int OpusSeek(void* source, opus_int64 offset, int whence) {
    FileSource* s = static_cast<FileSource*>(source);
    return s->ops.seek(s->file, offset, whence) == 0 ? 0 : -1;
}

opus_int64 OpusTell(void* source) {
    FileSource* s = static_cast<FileSource*>(source);
    return s->ops.tell(s->file);
}

// One open decoder of a sound file; every play of a sound (voice) has its own.
struct Decoder {
    FileSource source;
    int kind;
    int channels;   // of the file (Opus is always read as stereo)
    int rate;
    std::int64_t totalFrames;
    std::int64_t position;  // next frame the decoder gives
    OggVorbis_File vorbis;
    OggOpusFile* opus;
};

// Frees the library state before closing the file, because neither decoder was given a close
// callback, so the file is closed only here.
void CloseDecoder(Decoder* d) {
    if (d == nullptr) return;
    if (d->kind == kVorbis) ov_clear(&d->vorbis);  // does not close the file (no close callback)
    if (d->kind == kOpus && d->opus != nullptr) op_free(d->opus);
    d->source.ops.close(d->source.file);
    delete d;
}

void LogSoundFailure(const char* path, const char* what) {
    KitLog("kit: sound %s: %s", path, what);
}

// Opens and checks a sound file; nullptr (with a log line) when it cannot be played.
Decoder* OpenDecoder(const KitFileOps* ops, const char* path) {
    // Probes for Vorbis first; if that fails, it rewinds the same open file and probes for Opus,
    // so one file handle serves both attempts.
    Decoder* d = new Decoder{};
    d->source.ops = *ops;
    d->source.file = ops->open(path, 0, 0);
    if (d->source.file == 0) {
        LogSoundFailure(path, "cannot be opened");
        delete d;
        return nullptr;
    }
    ov_callbacks vcb{VorbisRead, VorbisSeek, nullptr, VorbisTell};
    if (ov_open_callbacks(&d->source, &d->vorbis, nullptr, 0, vcb) == 0) {
        d->kind = kVorbis;
        vorbis_info* info = ov_info(&d->vorbis, -1);
        d->channels = info != nullptr ? info->channels : 0;
        d->rate = info != nullptr ? static_cast<int>(info->rate) : 0;
        // ov_pcm_total returns a negative error code when the length cannot be measured, and the
        // length check below rejects it.
        d->totalFrames = ov_pcm_total(&d->vorbis, -1);
        if (d->channels < 1 || d->channels > 2) {
            LogSoundFailure(path, "unsupported channel count");
            CloseDecoder(d);
            return nullptr;
        }
        // Every link of a chained file must keep the first link's layout.
        long links = ov_streams(&d->vorbis);
        // Link 0 was checked above, and links 1 onward are compared with it, so one channel count
        // and one rate hold for the whole file.
        for (long i = 1; i < links; ++i) {
            vorbis_info* li = ov_info(&d->vorbis, static_cast<int>(i));
            if (li == nullptr || li->channels != d->channels || li->rate != info->rate) {
                LogSoundFailure(path, "links of different layouts");
                CloseDecoder(d);
                return nullptr;
            }
        }
    } else {
        // Some failures leave parts of the state allocated; clearing a cleared state
        // does nothing (no close callback is given, so the file stays open).
        ov_clear(&d->vorbis);
        // Whence 0, SEEK_SET in the C library, rewinds to the start of the file before the Opus
        // probe.
        if (d->source.ops.seek(d->source.file, 0, 0) != 0) {
            LogSoundFailure(path, "cannot be read");
            d->source.ops.close(d->source.file);
            delete d;
            return nullptr;
        }
        OpusFileCallbacks ocb{OpusRead, OpusSeek, OpusTell, nullptr};
        int error = 0;
        d->opus = op_open_callbacks(&d->source, &ocb, nullptr, 0, &error);
        if (d->opus == nullptr) {
            LogSoundFailure(path, "not a valid Ogg Vorbis or Ogg Opus file");
            d->source.ops.close(d->source.file);
            delete d;
            return nullptr;
        }
        d->kind = kOpus;
        // op_read_float_stereo always gives 48 kHz stereo, whatever the file holds.
        d->channels = 2;
        d->rate = 48000;
        d->totalFrames = op_pcm_total(d->opus, -1);
    }
    if (d->rate < kMinRate || d->rate > kMaxRate) {
        LogSoundFailure(path, "unsupported sample rate");
        CloseDecoder(d);
        return nullptr;
    }
    // Zero, negative (error) and too-long lengths all refuse the file, so every accepted sound has
    // between 1 and kMaxSoundFrames-1 frames.
    if (d->totalFrames <= 0 || d->totalFrames >= kMaxSoundFrames) {
        LogSoundFailure(path, "empty, unmeasurable or too long");
        CloseDecoder(d);
        return nullptr;
    }
    return d;
}

// Records the new position only on success, so position keeps matching the decoder after a failed
// seek.
bool SeekDecoder(Decoder* d, std::int64_t frame) {
    int r = d->kind == kVorbis ? ov_pcm_seek(&d->vorbis, frame) : op_pcm_seek(d->opus, frame);
    if (r != 0) return false;
    d->position = frame;
    return true;
}

// Decodes up to maxFrames stereo frames into out; 0 at the end or on a damaged stream.
int DecodeFrames(Decoder* d, float* out, int maxFrames) {
    // A hole (lost or damaged pages) is skipped and decoding is tried again, up to 8 times in a
    // row, before giving up with 0.
    for (int attempt = 0; attempt < 8; ++attempt) {
        int got = 0;
        if (d->kind == kVorbis) {
            float** pcm = nullptr;
            int link = 0;
            // The per-channel arrays belong to the library and hold n frames; a mono file is
            // copied into both output channels.
            long n = ov_read_float(&d->vorbis, &pcm, maxFrames, &link);
            if (n == OV_HOLE) continue;
            if (n <= 0) return 0;
            got = static_cast<int>(n);
            for (int i = 0; i < got; ++i) {
                out[2 * i] = pcm[0][i];
                out[2 * i + 1] = d->channels == 2 ? pcm[1][i] : pcm[0][i];
            }
        } else {
            // The Opus buffer size is given in floats, two per stereo frame, and the return value
            // counts frames.
            int n = op_read_float_stereo(d->opus, out, maxFrames * 2);
            if (n == OP_HOLE) continue;
            if (n <= 0) return 0;
            got = n;
        }
        d->position += got;
        return got;
    }
    return 0;
}

// One play of a sound. block caches decoded stereo frames from source frame blockStart; its one
// spare frame lets FetchFrame move the previous block's last frame to the front and still decode a
// full kBlockFrames after it.
struct Voice {
    bool playing;
    bool loop;
    std::uint64_t order;        // when it was started (the oldest is reused first)
    std::uint64_t position;     // source frame << 32 | fraction
    Decoder* decoder;
    std::int64_t blockStart;    // source frame of block[0]
    int blockCount;
    float block[(kBlockFrames + 1) * 2];
};

// A loaded sound. path and ops are kept so more voices can reopen the file; only the first
// bufferCount voices are played or queried.
struct SoundSlot {
    bool used;
    int serial;
    char path[kPathMax];
    KitFileOps ops;
    int rate;
    std::int64_t totalFrames;
    // Example: a 24000 Hz file mixed at 48000 Hz gives 1<<31, half a source frame per output
    // frame.
    std::uint64_t step;         // source frames per output frame, 32.32
    // 0 to 255; the mixer uses volume/255 as the gain.
    int volume;
    int bufferCount;
    Voice voices[kKitMaxSoundBuffers];
};

// Sound decoded elsewhere in the kit (kit_sound_stream.h).
struct Stream {
    bool used;
    int serial;
    KitSoundStreamOps ops;
    void* source;
    bool playing;
    bool ended;                 // the source gave its last frame
    bool damaged;               // the source skipped damaged data
    std::int64_t position;      // next output frame
    float gain;
};

std::mutex mixLock;             // guards everything below
SoundSlot sounds[kKitSoundCapacity];
Stream streams[kStreamCapacity];
// Serials start at 1 and wrap back to 1 after 1<<22, so a handle is never 0 or negative.
int nextStreamSerial = 1;
bool started = false;
SDL_AudioDeviceID device = 0;
int nextSerial = 1;
// Grows with each play; the playing voice with the smallest order is the one reused when all are
// busy.
std::uint64_t playCounter = 0;
std::int64_t clockBase = 0;         // kit clock when the device-less mixer started
std::int64_t clockFramesDone = 0;   // output frames moved on since then

// With capacity C, handle 3*C+5 names slot 5, but only while that slot's serial is still 3, so a
// stale handle fails once the slot is reused.
SoundSlot* SlotOfLocked(int handle) {
    if (handle <= 0) return nullptr;
    int index = handle % kKitSoundCapacity;
    int serial = handle / kKitSoundCapacity;
    SoundSlot* s = &sounds[index];
    return s->used && s->serial == serial ? s : nullptr;
}

// Makes sure block holds source frame `frame` (and the next frame when it exists);
// false when the frame cannot be decoded.
bool FetchFrame(SoundSlot* s, Voice* v, std::int64_t frame, float* left, float* right) {
    std::int64_t offset = frame - v->blockStart;
    if (offset < 0 || offset >= v->blockCount) {
        Decoder* d = v->decoder;
        if (d == nullptr) return false;
        int keep = 0;
        // The sequential case needs the decoder to sit exactly at the frame after the block, so
        // decoding continues without a seek.
        if (offset == v->blockCount && v->blockCount > 0 && d->position == frame) {
            // Sequential: carry the last frame over for interpolation.
            v->block[0] = v->block[2 * (v->blockCount - 1)];
            v->block[1] = v->block[2 * (v->blockCount - 1) + 1];
            keep = 1;
        } else if (d->position != frame && !SeekDecoder(d, frame)) {
            return false;
        }
        // Example: a block of 512 frames from 1000 covers 1000..1511; asking for 1512 carries 1511
        // to the front, decodes after it, and the block then starts at 1511 with 1512 at offset 1.
        int got = DecodeFrames(d, v->block + 2 * keep, kBlockFrames);
        if (got <= 0) return false;
        v->blockStart = frame - keep;
        v->blockCount = got + keep;
        offset = keep;
    }
    (void)s;
    *left = v->block[2 * offset];
    *right = v->block[2 * offset + 1];
    return true;
}

// Moves a voice on by `frames` output frames without decoding.
void SkipVoice(SoundSlot* s, Voice* v, std::int64_t frames) {
    // 128-bit arithmetic, because frames times step can pass 64 bits after a long gap. The decoder
    // is not moved; the next FetchFrame sees the mismatch and seeks.
    unsigned __int128 total = static_cast<unsigned __int128>(s->totalFrames) << 32;
    unsigned __int128 p = v->position + static_cast<unsigned __int128>(frames) * s->step;
    if (p >= total) {
        if (v->loop) {
            p %= total;
        } else {
            v->playing = false;
            p = 0;
        }
    }
    v->position = static_cast<std::uint64_t>(p);
}

// Without a device the voices follow the kit clock: moves them on to its reading.
void AdvanceByClockLocked() {
    // Runs only when the mixer is started and no device is open; with a device, the callback moves
    // the voices.
    if (!started || device != 0) return;
    std::int64_t elapsed = KitMilliseconds() - clockBase;
    // The target counts every output frame since clockBase, so rounding never adds up over time;
    // e.g. 250 ms at 48000 Hz is 12000 frames, and only the part past clockFramesDone is applied.
    std::int64_t target = elapsed * kKitSoundRate / 1000;
    std::int64_t frames = target - clockFramesDone;
    if (frames <= 0) return;
    clockFramesDone = target;
    for (SoundSlot& s : sounds) {
        if (!s.used) continue;
        for (int i = 0; i < s.bufferCount; ++i) {
            if (s.voices[i].playing) SkipVoice(&s, &s.voices[i], frames);
        }
    }
    for (Stream& s : streams) {
        if (s.used && s.playing) s.position += frames;
    }
}

// Same handle scheme as SlotOfLocked, with kStreamCapacity as the divisor.
Stream* StreamOfLocked(int handle) {
    if (handle <= 0) return nullptr;
    Stream* s = &streams[handle % kStreamCapacity];
    return s->used && s->serial == handle / kStreamCapacity ? s : nullptr;
}

// Adds a stream's next `frames` frames, times its gain, into acc (stereo).
void MixStream(Stream* s, float* acc, int frames) {
    float samples[kMixChunk * 2];
    bool damaged = false;
    // frames is at most kMixChunk, which the local buffer holds; the source is asked by absolute
    // frame, so a reposition in KitPlaySoundStream takes effect at once.
    int got = s->ops.read(s->source, s->position, samples, frames, &damaged);
    if (damaged) s->damaged = true;
    if (got < 0) got = 0;
    if (got > frames) got = frames;
    for (int i = 0; i < got * 2; ++i) acc[i] += samples[i] * s->gain;
    s->position += got;
    // A short read counts as the source's end; the ended flag later makes KitPlaySoundStream
    // reposition.
    if (got < frames) {
        s->playing = false;
        s->ended = true;
    }
}

// Takes a stream's source out (to be closed outside the lock) and frees the slot.
void* ClearStreamLocked(Stream* s) {
    // Callers copy ops before this, because the slot can be taken by another open once the lock is
    // released.
    void* source = s->source;
    s->source = nullptr;
    s->used = false;
    s->playing = false;
    return source;
}

// Starts the mixer without a device when sounds are used before KitStartSound.
void EnsureStartedLocked() {
    if (started) return;
    started = true;
    clockBase = KitMilliseconds();
    clockFramesDone = 0;
}

// Adds one voice's next `frames` frames, times gain, into acc (stereo).
void MixVoice(SoundSlot* s, Voice* v, float gain, float* acc, int frames) {
    std::int64_t total = s->totalFrames;
    bool wrappedEmpty = false;
    // Each output frame reads the source at the position's integer part and moves toward the next
    // frame by its fraction; a fraction of 0x80000000 gives t = 0.5, the midpoint.
    for (int k = 0; k < frames && v->playing; ++k) {
        std::int64_t frame = static_cast<std::int64_t>(v->position >> 32);
        std::uint32_t frac = static_cast<std::uint32_t>(v->position & 0xFFFFFFFFu);
        float l = 0.0f;
        float r = 0.0f;
        bool ok = FetchFrame(s, v, frame, &l, &r);
        // The last frame is not interpolated, and if the next frame cannot be fetched the first
        // frame's value stands.
        if (ok && frac != 0 && frame + 1 < total) {
            float l2 = l;
            float r2 = r;
            if (FetchFrame(s, v, frame + 1, &l2, &r2)) {
                float t = static_cast<float>(frac) / 4294967296.0f;
                l += (l2 - l) * t;
                r += (r2 - r) * t;
            }
        }
        if (!ok) {
            // The stream ends early (damaged): a loop starts over, a single play ends.
            if (v->loop && frame != 0 && !wrappedEmpty) {
                v->position = 0;
                wrappedEmpty = true;
                --k;
                continue;
            }
            v->playing = false;
            break;
        }
        wrappedEmpty = false;
        acc[2 * k] += l * gain;
        acc[2 * k + 1] += r * gain;
        v->position += s->step;
        // A loop subtracts the length in 32.32 form and keeps the fraction, so total+0.25 goes on
        // at 0.25.
        if ((v->position >> 32) >= static_cast<std::uint64_t>(total)) {
            if (v->loop) {
                v->position -= static_cast<std::uint64_t>(total) << 32;
            } else {
                v->playing = false;
            }
        }
    }
}

void MixLocked(std::int16_t* out, int frames) {
    float acc[kMixChunk * 2];
    while (frames > 0) {
        // Works in chunks of at most kMixChunk frames, the size of acc and of MixStream's buffer.
        int n = frames < kMixChunk ? frames : kMixChunk;
        std::memset(acc, 0, sizeof acc);
        for (SoundSlot& s : sounds) {
            if (!s.used) continue;
            float gain = static_cast<float>(s.volume) / 255.0f;
            for (int i = 0; i < s.bufferCount; ++i) {
                if (s.voices[i].playing) MixVoice(&s, &s.voices[i], gain, acc, n);
            }
        }
        for (Stream& s : streams) {
            if (s.used && s.playing) MixStream(&s, acc, n);
        }
        // Scales to 16-bit, clips, and rounds half away from zero: 0.5 gives 16383.5, which
        // becomes 16384, and 1.2 clips to 32767.
        for (int i = 0; i < n * 2; ++i) {
            float x = acc[i] * 32767.0f;
            if (x > 32767.0f) x = 32767.0f;
            if (x < -32768.0f) x = -32768.0f;
            out[i] = static_cast<std::int16_t>(x >= 0.0f ? x + 0.5f : x - 0.5f);
        }
        out += n * 2;
        frames -= n;
    }
}

// Runs on SDL's audio thread under the same lock as the API. With no allowed changes SDL delivers
// the requested 16-bit format, so the byte count divides into frames.
void AudioCallback(void*, Uint8* stream, int bytes) {
    std::lock_guard<std::mutex> guard(mixLock);
    MixLocked(reinterpret_cast<std::int16_t*>(stream), bytes / (2 * kKitSoundChannels));
}

// Headless when TK_HEADLESS is exactly "1" or SDL's audio driver is set to dummy; then no device
// is opened.
bool HeadlessRun() {
    const char* headless = std::getenv("TK_HEADLESS");
    if (headless != nullptr && std::strcmp(headless, "1") == 0) return true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

// Takes every decoder out of a slot (to be closed outside the lock) and frees it.
int ClearSlotLocked(SoundSlot* s, Decoder** out) {
    int n = 0;
    for (Voice& v : s->voices) {
        if (v.decoder != nullptr) out[n++] = v.decoder;
        v.decoder = nullptr;
        v.playing = false;
    }
    s->used = false;
    return n;
}

}  // namespace

// Always returns 0; when no audio can be had, this is logged and sounds follow the kit clock in
// silence. The clock starts before any device check, and the lock is not held while SDL opens the
// device.
int KitStartSound(int useDevice) {
    {
        std::lock_guard<std::mutex> guard(mixLock);
        if (device != 0) return 0;
        EnsureStartedLocked();
    }
    if (useDevice == 0 || HeadlessRun()) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        KitLog("kit: no audio (%s); sounds play silently", SDL_GetError());
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = kKitSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = kKitSoundChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        KitLog("kit: no audio device (%s); sounds play silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(mixLock);
        device = id;
    }
    // Unpausing starts the callbacks; device is already set, so clock-driven advancing has stopped
    // by then.
    SDL_PauseAudioDevice(id, 0);
    return 0;
}

// Closes the device first, so no callback runs during teardown, then frees every sound and stream,
// closing each source outside the lock. Resetting started lets the next use restart the clock.
void KitEndSound() {
    SDL_AudioDeviceID id;
    {
        std::lock_guard<std::mutex> guard(mixLock);
        id = device;
    }
    if (id != 0) {
        SDL_CloseAudioDevice(id);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    KitDeleteAllSounds();
    for (int index = 0; index < kStreamCapacity; ++index) {
        KitSoundStreamOps ops{};
        void* source = nullptr;
        {
            std::lock_guard<std::mutex> guard(mixLock);
            if (!streams[index].used) continue;
            ops = streams[index].ops;
            source = ClearStreamLocked(&streams[index]);
        }
        ops.close(source);
    }
    std::lock_guard<std::mutex> guard(mixLock);
    device = 0;
    started = false;
}

int KitSoundHasDevice() {
    std::lock_guard<std::mutex> guard(mixLock);
    return device != 0 ? 1 : 0;
}

// The decoder is opened and checked before the lock is taken, so file I/O never holds up the
// mixer, and a bad file leaves every slot untouched.
int KitLoadSound(const char* path, int bufferCount) {
    if (path == nullptr) return -1;
    if (std::strlen(path) >= static_cast<std::size_t>(kPathMax)) {
        KitLog("kit: sound path too long");
        return -1;
    }
    const KitFileOps* ops = KitCurrentFileOps();
    Decoder* d = OpenDecoder(ops, path);
    if (d == nullptr) return -1;
    if (bufferCount < 1) bufferCount = 1;
    if (bufferCount > kKitMaxSoundBuffers) bufferCount = kKitMaxSoundBuffers;
    std::unique_lock<std::mutex> guard(mixLock);
    EnsureStartedLocked();
    for (int index = 0; index < kKitSoundCapacity; ++index) {
        SoundSlot* s = &sounds[index];
        if (s->used) continue;
        s->used = true;
        s->serial = nextSerial;
        nextSerial = nextSerial >= (1 << 22) ? 1 : nextSerial + 1;
        std::snprintf(s->path, sizeof s->path, "%s", path);
        s->ops = *ops;
        s->rate = d->rate;
        s->totalFrames = d->totalFrames;
        s->step = (static_cast<std::uint64_t>(d->rate) << 32) / kKitSoundRate;
        s->volume = 255;
        s->bufferCount = bufferCount;
        // Every voice is reset, including those past bufferCount, so none keeps state from a sound
        // that used this slot before.
        for (Voice& v : s->voices) {
            v.playing = false;
            v.loop = false;
            v.order = 0;
            v.position = 0;
            v.decoder = nullptr;
            v.blockStart = 0;
            v.blockCount = 0;
        }
        s->voices[0].decoder = d;  // the checked decoder serves the first play
        d->position = 0;
        return s->serial * kKitSoundCapacity + index;
    }
    guard.unlock();
    LogSoundFailure(path, "too many sounds loaded");
    CloseDecoder(d);
    return -1;
}

int KitPlaySound(int handle, int loop) {
    std::unique_lock<std::mutex> guard(mixLock);
    AdvanceByClockLocked();
    SoundSlot* s = SlotOfLocked(handle);
    if (s == nullptr) return -1;
    // A free buffer, else the one started longest ago.
    int pick = 0;
    // Takes the first stopped voice; if all are playing, the one with the smallest order is
    // restarted.
    for (int i = 0; i < s->bufferCount; ++i) {
        if (!s->voices[i].playing) {
            pick = i;
            break;
        }
        if (s->voices[i].order < s->voices[pick].order) pick = i;
    }
    Voice* v = &s->voices[pick];
    v->playing = false;
    if (v->decoder == nullptr) {
        char path[kPathMax];
        std::memcpy(path, s->path, sizeof path);
        KitFileOps ops = s->ops;
        int serial = s->serial;
        // The lock is released while the file is reopened, so the slot's serial and the voice's
        // decoder are checked again afterwards.
        guard.unlock();
        Decoder* d = OpenDecoder(&ops, path);
        guard.lock();
        if (d == nullptr) return -1;
        if (!s->used || s->serial != serial || v->decoder != nullptr) {
            guard.unlock();
            CloseDecoder(d);  // the sound was deleted or replayed meanwhile
            return -1;
        }
        v->decoder = d;
        d->position = 0;
    }
    v->loop = loop != 0;
    v->order = ++playCounter;
    v->position = 0;
    v->blockStart = 0;
    v->blockCount = 0;
    // Rewinds a reused decoder; the playing flag is set only after every field is reset, so the
    // mixer never sees a half-set voice.
    if (v->decoder->position != 0) SeekDecoder(v->decoder, 0);
    v->playing = true;
    return 0;
}

int KitStopSound(int handle) {
    std::lock_guard<std::mutex> guard(mixLock);
    AdvanceByClockLocked();
    SoundSlot* s = SlotOfLocked(handle);
    if (s == nullptr) return -1;
    // Stops every voice but keeps their decoders for the next play.
    for (Voice& v : s->voices) v.playing = false;
    return 0;
}

int KitIsSoundPlaying(int handle) {
    std::lock_guard<std::mutex> guard(mixLock);
    AdvanceByClockLocked();
    SoundSlot* s = SlotOfLocked(handle);
    if (s == nullptr) return -1;
    for (int i = 0; i < s->bufferCount; ++i) {
        if (s->voices[i].playing) return 1;
    }
    return 0;
}

int KitSetSoundVolume(int handle, int volume) {
    std::lock_guard<std::mutex> guard(mixLock);
    SoundSlot* s = SlotOfLocked(handle);
    if (s == nullptr) return -1;
    s->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
    return 0;
}

int KitGetSoundVolume(int handle) {
    std::lock_guard<std::mutex> guard(mixLock);
    SoundSlot* s = SlotOfLocked(handle);
    return s == nullptr ? -1 : s->volume;
}

// Decoders are collected under the lock and closed after it, so closing files never blocks the
// mixer.
int KitDeleteSound(int handle) {
    Decoder* closing[kKitMaxSoundBuffers];
    int n = 0;
    {
        std::lock_guard<std::mutex> guard(mixLock);
        SoundSlot* s = SlotOfLocked(handle);
        if (s == nullptr) return -1;
        n = ClearSlotLocked(s, closing);
    }
    for (int i = 0; i < n; ++i) CloseDecoder(closing[i]);
    return 0;
}

void KitDeleteAllSounds() {
    // Locks once per slot, so the mixer can run between slots.
    for (int index = 0; index < kKitSoundCapacity; ++index) {
        Decoder* closing[kKitMaxSoundBuffers];
        int n = 0;
        {
            std::lock_guard<std::mutex> guard(mixLock);
            if (!sounds[index].used) continue;
            n = ClearSlotLocked(&sounds[index], closing);
        }
        for (int i = 0; i < n; ++i) CloseDecoder(closing[i]);
    }
}

// Lets a caller pull mixed frames itself; the clock advance runs first.
void KitMixSound(std::int16_t* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    std::lock_guard<std::mutex> guard(mixLock);
    AdvanceByClockLocked();
    MixLocked(out, frames);
}

// Takes ownership of source once ops are valid: if no stream slot is free, source is closed before
// -1 is returned. Invalid ops return -1 and leave it open.
int KitOpenSoundStream(const KitSoundStreamOps* ops, void* source) {
    if (ops == nullptr || ops->read == nullptr || ops->close == nullptr) return -1;
    {
        std::lock_guard<std::mutex> guard(mixLock);
        EnsureStartedLocked();
        AdvanceByClockLocked();
        for (int index = 0; index < kStreamCapacity; ++index) {
            Stream* s = &streams[index];
            if (s->used) continue;
            *s = Stream{};
            s->used = true;
            s->serial = nextStreamSerial;
            nextStreamSerial = nextStreamSerial >= (1 << 22) ? 1 : nextStreamSerial + 1;
            s->ops = *ops;
            s->source = source;
            s->gain = 1.0f;
            return s->serial * kStreamCapacity + index;
        }
    }
    KitLog("kit: too many sound streams");
    ops->close(source);
    return -1;
}

int KitPlaySoundStream(int stream, std::int64_t frame, std::int64_t tolerance) {
    std::lock_guard<std::mutex> guard(mixLock);
    AdvanceByClockLocked();
    Stream* s = StreamOfLocked(stream);
    if (s == nullptr) return -1;
    std::int64_t off = s->position - frame;
    // Keeps the current position when it lies within tolerance of frame, so small timing
    // differences cause no jump: position 1000, frame 1100 and tolerance 200 give off -100, and
    // playback goes on from 1000. An ended stream always repositions, and negative frames become
    // 0.
    if (s->ended || off > tolerance || off < -tolerance) s->position = frame < 0 ? 0 : frame;
    s->ended = false;
    s->playing = true;
    return 0;
}

int KitPauseSoundStream(int stream) {
    std::lock_guard<std::mutex> guard(mixLock);
    AdvanceByClockLocked();
    Stream* s = StreamOfLocked(stream);
    if (s == nullptr) return -1;
    s->playing = false;
    return 0;
}

int KitSetSoundStreamGain(int stream, float gain) {
    std::lock_guard<std::mutex> guard(mixLock);
    Stream* s = StreamOfLocked(stream);
    if (s == nullptr) return -1;
    // Negative gains, and NaN, fail the comparison and become 0.
    s->gain = gain > 0.0f ? gain : 0.0f;
    return 0;
}

// Reports whether damaged data was skipped since the last call, then clears the flag.
int KitTakeSoundStreamDamage(int stream) {
    std::lock_guard<std::mutex> guard(mixLock);
    Stream* s = StreamOfLocked(stream);
    if (s == nullptr) return -1;
    int damaged = s->damaged ? 1 : 0;
    s->damaged = false;
    return damaged;
}

// Frees the slot under the lock and closes the source afterwards, with ops copied first.
int KitCloseSoundStream(int stream) {
    KitSoundStreamOps ops{};
    void* source = nullptr;
    {
        std::lock_guard<std::mutex> guard(mixLock);
        Stream* s = StreamOfLocked(stream);
        if (s == nullptr) return -1;
        ops = s->ops;
        source = ClearStreamLocked(s);
    }
    ops.close(source);
    return 0;
}
