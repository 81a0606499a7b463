#include "kit/kit_movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "kit/kit_log.h"
#include "kit/kit_picture.h"
#include "kit/kit_file.h"
#include "kit/kit_sound.h"
#include "kit/kit_sound_stream.h"
#include "kit/kit_surface.h"
#include "kit/kit_time.h"

namespace {

constexpr int kPathMax = 260;
constexpr int kIoBufferSize = 32768;
constexpr int kOggReadSize = 8192;
constexpr int kScalerSlackPixels = 1024;
// A stream that yields this many packets in a row without a frame is taken as damaged.
constexpr int kMaxFruitlessPackets = 4096;
// An Ogg file whose Theora headers are not found within this many bytes is refused.
constexpr std::int64_t kMaxOggHeaderBytes = 4 << 20;

// kTimeline: an MP4 movie opened in the null drawing mode (see OpenTimeline).
enum MovieKind { kFfmpeg = 1, kTheora = 2, kTimeline = 3 };

struct FileSource {
    KitFileOps ops;
    KitFileHandle file;
    std::int64_t size;
};

void LogMovieFailure(const char* path, const char* what) {
    KitLog("kit: movie %s: %s", path, what);
}

// Frame times from the file, kept within a sane range (a damaged time stamp must not
// overflow).
std::int64_t ClampMs(double ms) {
    if (!(ms > 0.0)) return 0;
    if (ms > 1e12) return static_cast<std::int64_t>(1e12);
    return static_cast<std::int64_t>(ms);
}

// ---- FFmpeg (MP4) ----

int IoRead(void* opaque, std::uint8_t* buf, int size) {
    FileSource* s = static_cast<FileSource*>(opaque);
    if (size <= 0) return 0;
    std::int64_t got = s->ops.read(buf, 1, static_cast<std::size_t>(size), s->file);
    return got > 0 ? static_cast<int>(got) : AVERROR_EOF;
}

std::int64_t IoSeek(void* opaque, std::int64_t offset, int whence) {
    FileSource* s = static_cast<FileSource*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return s->size;
    int origin = whence == SEEK_CUR ? 1 : whence == SEEK_END ? 2 : 0;
    if (s->ops.seek(s->file, offset, origin) != 0) return -1;
    return s->ops.tell(s->file);
}

struct FfmpegDecoder {
    AVFormatContext* format;
    AVIOContext* io;
    AVCodecContext* codec;
    AVFrame* frame;
    AVPacket* packet;
    SwsContext* scaler;
    int stream;
    double msPerTick;
    std::int64_t startTicks;
    bool drained;       // the decoder was told the stream ended
};

void FreeFfmpeg(FfmpegDecoder* d) {
    if (d == nullptr) return;
    sws_freeContext(d->scaler);
    av_packet_free(&d->packet);
    av_frame_free(&d->frame);
    avcodec_free_context(&d->codec);
    if (d->format != nullptr) avformat_close_input(&d->format);
    if (d->io != nullptr) {
        av_freep(&d->io->buffer);
        avio_context_free(&d->io);
    }
    delete d;
}

// ---- Theora ----

struct TheoraDecoder {
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamReady;
    th_info info;
    th_comment comment;
    th_setup_info* setup;
    th_dec_ctx* decoder;
    int serialNo;
    bool fileEnded;
    std::int64_t headerEnd;     // file offset where the first data page begins
    SwsContext* scaler;
    th_ycbcr_buffer ycbcr;      // the decoded frame waiting to be shown
};

void FreeTheora(TheoraDecoder* d) {
    if (d == nullptr) return;
    sws_freeContext(d->scaler);
    if (d->decoder != nullptr) th_decode_free(d->decoder);
    th_setup_free(d->setup);
    th_comment_clear(&d->comment);
    th_info_clear(&d->info);
    if (d->streamReady) ogg_stream_clear(&d->stream);
    ogg_sync_clear(&d->sync);
    delete d;
}

// ---- the sound track ----
//
// A movie's sound track is read by a demuxer of its own over a second handle of the
// file, so the mixer can pull it on the audio thread while the picture is decoded on
// the main thread. FFmpeg reads the track of either kind of file (AAC and the like in
// MP4, Vorbis in Ogg). Once the track is handed to the mixer, everything here runs
// with the mixer's lock held.

constexpr int kMaxTrackChannels = 8;
constexpr int kMinTrackRate = 8000;
constexpr int kMaxTrackRate = 192000;
constexpr int kMaxTrackFrameSamples = 1 << 16;
// A seek lands this far before the wanted place, so the decoder has settled there.
constexpr double kTrackPreRollSeconds = 0.1;
// At most this much silence is put before a track that starts after the picture;
// a frame stamped further than kMaxDropFrames before the wanted place is taken as
// standing there (a damaged time stamp must not make the reader decode for long).
constexpr std::int64_t kMaxLeadFrames = kKitSoundRate;
constexpr std::int64_t kMaxDropFrames = 5 * kKitSoundRate;
// When the picture starts or resumes, a track further than this from the picture's
// time is moved to it.
constexpr std::int64_t kResyncFrames = kKitSoundRate / 10;

struct SoundTrack {
    FileSource source;
    AVFormatContext* format;
    AVIOContext* io;
    AVCodecContext* codec;
    AVFrame* frame;
    AVPacket* packet;
    SwrContext* resampler;
    AVChannelLayout inLayout;   // what the resampler was set up for
    int inFormat;
    int inRate;
    int outChannels;            // 1 for a mono track (doubled when handed out), else 2
    int stream;
    double secondsPerTick;
    double originSeconds;       // the picture's time 0 on the track's clock
    bool drained;               // the decoder was told the stream ended
    bool ended;                 // nothing more to give
    bool anchored;              // the place of the next decoded frame is known
    std::int64_t next;          // output frame of fifo[fifoRead]
    std::int64_t drop;          // decoded frames still to drop before `next`
    std::vector<float> fifo;    // stereo frames ready to hand out
    std::size_t fifoRead;       // in frames
    std::vector<float> converted;
};

void FreeSoundTrack(SoundTrack* t) {
    if (t == nullptr) return;
    swr_free(&t->resampler);
    av_channel_layout_uninit(&t->inLayout);
    av_packet_free(&t->packet);
    av_frame_free(&t->frame);
    avcodec_free_context(&t->codec);
    if (t->format != nullptr) avformat_close_input(&t->format);
    if (t->io != nullptr) {
        av_freep(&t->io->buffer);
        avio_context_free(&t->io);
    }
    if (t->source.file != 0) t->source.ops.close(t->source.file);
    delete t;
}

void CloseSoundTrack(void* track) { FreeSoundTrack(static_cast<SoundTrack*>(track)); }

std::size_t TrackFramesReady(const SoundTrack* t) { return t->fifo.size() / 2 - t->fifoRead; }

// Sets the resampler up for the frame's layout. False when the frame cannot be used.
bool FitResampler(SoundTrack* t, const AVFrame* f) {
    AVChannelLayout in{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || f->ch_layout.order == AV_CHANNEL_ORDER_CUSTOM) {
        av_channel_layout_default(&in, f->ch_layout.nb_channels);
    } else if (av_channel_layout_copy(&in, &f->ch_layout) < 0) {
        return false;
    }
    if (t->resampler != nullptr && t->inFormat == f->format && t->inRate == f->sample_rate &&
        av_channel_layout_compare(&in, &t->inLayout) == 0) {
        av_channel_layout_uninit(&in);
        return true;
    }
    swr_free(&t->resampler);
    av_channel_layout_uninit(&t->inLayout);
    t->inLayout = in;
    t->inFormat = f->format;
    t->inRate = f->sample_rate;
    t->outChannels = in.nb_channels == 1 ? 1 : 2;
    AVChannelLayout out{};
    av_channel_layout_default(&out, t->outChannels);
    int r = swr_alloc_set_opts2(&t->resampler, &out, AV_SAMPLE_FMT_FLT, kKitSoundRate, &in,
                                static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&out);
    if (r < 0 || t->resampler == nullptr || swr_init(t->resampler) < 0) {
        swr_free(&t->resampler);
        return false;
    }
    return true;
}

// Puts `count` converted frames (or silence when from is nullptr) behind the fifo,
// after dropping what lies before the wanted place.
void TrackAppend(SoundTrack* t, const float* from, int count) {
    if (t->drop > 0) {
        std::int64_t skip = t->drop < count ? t->drop : count;
        t->drop -= skip;
        count -= static_cast<int>(skip);
        if (from != nullptr) from += skip * t->outChannels;
    }
    if (count <= 0) return;
    if (t->fifoRead > 0) {
        t->fifo.erase(t->fifo.begin(), t->fifo.begin() + static_cast<std::ptrdiff_t>(t->fifoRead * 2));
        t->fifoRead = 0;
    }
    std::size_t at = t->fifo.size();
    t->fifo.resize(at + static_cast<std::size_t>(count) * 2, 0.0f);
    if (from == nullptr) return;
    for (int i = 0; i < count; ++i) {
        t->fifo[at + 2 * i] = from[i * t->outChannels];
        t->fifo[at + 2 * i + 1] = from[i * t->outChannels + t->outChannels - 1];
    }
}

// Converts the decoded frame (nullptr: what the resampler still holds) into the fifo.
// False when the frame cannot be used.
bool TrackConvert(SoundTrack* t, const AVFrame* f) {
    if (f != nullptr) {
        if (f->nb_samples <= 0 || f->nb_samples > kMaxTrackFrameSamples || f->sample_rate < kMinTrackRate ||
            f->sample_rate > kMaxTrackRate || f->ch_layout.nb_channels < 1 ||
            f->ch_layout.nb_channels > kMaxTrackChannels || !FitResampler(t, f)) {
            return false;
        }
    }
    if (t->resampler == nullptr) return false;
    int capacity = swr_get_out_samples(t->resampler, f != nullptr ? f->nb_samples : 0);
    if (capacity <= 0) return f == nullptr;
    if (capacity > 4 * kMaxTrackFrameSamples) return false;
    t->converted.resize(static_cast<std::size_t>(capacity) * t->outChannels);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(t->converted.data())};
    const std::uint8_t** in = f != nullptr ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr;
    int got = swr_convert(t->resampler, out, capacity, in, f != nullptr ? f->nb_samples : 0);
    if (got < 0) return false;
    if (f != nullptr && !t->anchored) {
        // The first frame after a seek tells where the track stands.
        t->anchored = true;
        std::int64_t ticks = f->best_effort_timestamp;
        if (ticks != AV_NOPTS_VALUE) {
            double seconds = static_cast<double>(ticks) * t->secondsPerTick - t->originSeconds;
            if (seconds > -1e6 && seconds < 1e6) {
                std::int64_t start = std::llround(seconds * kKitSoundRate);
                if (start < t->next && t->next - start <= kMaxDropFrames) {
                    t->drop = t->next - start;
                } else if (start > t->next) {
                    std::int64_t lead = start - t->next;
                    TrackAppend(t, nullptr, static_cast<int>(lead < kMaxLeadFrames ? lead : kMaxLeadFrames));
                }
            }
        }
    }
    TrackAppend(t, t->converted.data(), got);
    return true;
}

// Decodes until the fifo has frames. False at the end.
bool TrackDecodeMore(SoundTrack* t, bool* damaged) {
    int fruitless = 0;
    while (!t->ended) {
        int r = avcodec_receive_frame(t->codec, t->frame);
        if (r == 0) {
            bool ok = TrackConvert(t, t->frame);
            av_frame_unref(t->frame);
            if (TrackFramesReady(t) > 0) return true;
            if (ok) continue;  // dropped before the wanted place
            *damaged = true;
        } else if (r == AVERROR_EOF) {
            TrackConvert(t, nullptr);
            t->ended = true;
            break;
        } else if (r != AVERROR(EAGAIN)) {
            *damaged = true;
        } else if (t->drained) {
            t->ended = true;
            break;
        } else {
            // The decoder wants input.
            for (;;) {
                int got = av_read_frame(t->format, t->packet);
                if (got < 0) {
                    avcodec_send_packet(t->codec, nullptr);
                    t->drained = true;
                    break;
                }
                bool mine = t->packet->stream_index == t->stream;
                if (mine) {
                    int sent = avcodec_send_packet(t->codec, t->packet);
                    if (sent < 0 && sent != AVERROR(EAGAIN)) *damaged = true;  // the packet is skipped
                }
                av_packet_unref(t->packet);
                if (mine) break;
                if (++fruitless > kMaxFruitlessPackets) {
                    t->ended = true;
                    break;
                }
            }
        }
        if (++fruitless > kMaxFruitlessPackets) t->ended = true;
    }
    return TrackFramesReady(t) > 0;
}

// Moves the track to output frame `to`; false when it cannot seek.
bool TrackSeek(SoundTrack* t, std::int64_t to) {
    double seconds = static_cast<double>(to) / kKitSoundRate + t->originSeconds - kTrackPreRollSeconds;
    if (seconds < 0.0) seconds = 0.0;
    if (seconds > 1e7) seconds = 1e7;
    std::int64_t ticks = std::llround(seconds / t->secondsPerTick);
    if (avformat_seek_file(t->format, t->stream, INT64_MIN, ticks, ticks, 0) < 0 &&
        av_seek_frame(t->format, t->stream, ticks, AVSEEK_FLAG_BACKWARD) < 0) {
        return false;
    }
    avcodec_flush_buffers(t->codec);
    swr_free(&t->resampler);
    av_channel_layout_uninit(&t->inLayout);
    t->drained = false;
    t->ended = false;
    t->anchored = false;
    t->next = to;
    t->drop = 0;
    t->fifo.clear();
    t->fifoRead = 0;
    return true;
}

int ReadSoundTrack(void* track, std::int64_t from, float* out, int frames, bool* damaged) {
    SoundTrack* t = static_cast<SoundTrack*>(track);
    if (from != t->next && !TrackSeek(t, from)) {
        *damaged = true;
        t->ended = true;
        return 0;
    }
    int given = 0;
    while (given < frames) {
        if (TrackFramesReady(t) == 0 && !TrackDecodeMore(t, damaged)) break;
        std::size_t n = TrackFramesReady(t);
        if (n > static_cast<std::size_t>(frames - given)) n = static_cast<std::size_t>(frames - given);
        std::memcpy(out + 2 * given, t->fifo.data() + 2 * t->fifoRead, n * 2 * sizeof(float));
        t->fifoRead += n;
        t->next += static_cast<std::int64_t>(n);
        given += static_cast<int>(n);
    }
    return given;
}

// Opens the sound track of a movie whose picture opened; nullptr when it has none or
// it cannot be decoded (*failed then says whether there was one).
SoundTrack* OpenSoundTrack(const char* path, const KitFileOps& ops, std::int64_t size, double originSeconds,
                           bool* failed) {
    *failed = false;
    SoundTrack* t = new SoundTrack{};
    t->stream = -1;
    t->source.ops = ops;
    t->source.size = size;
    t->source.file = ops.open(path, 0, 0);
    std::uint8_t* buffer = t->source.file != 0 ? static_cast<std::uint8_t*>(av_malloc(kIoBufferSize)) : nullptr;
    t->io = buffer != nullptr ? avio_alloc_context(buffer, kIoBufferSize, 0, &t->source, IoRead, nullptr, IoSeek)
                              : nullptr;
    if (t->io == nullptr) av_free(buffer);
    t->format = t->io != nullptr ? avformat_alloc_context() : nullptr;
    if (t->format == nullptr) {
        *failed = true;
        FreeSoundTrack(t);
        return nullptr;
    }
    t->format->pb = t->io;
    t->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&t->format, nullptr, nullptr, nullptr) < 0) {
        // avformat_open_input frees the context on failure; the picture did open, so
        // the file holds no track this reader knows.
        FreeSoundTrack(t);
        return nullptr;
    }
    t->stream = av_find_best_stream(t->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (t->stream < 0) {
        FreeSoundTrack(t);
        return nullptr;
    }
    *failed = true;
    for (unsigned i = 0; i < t->format->nb_streams; ++i) {
        if (static_cast<int>(i) != t->stream) t->format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* st = t->format->streams[t->stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (codec == nullptr || st->time_base.num <= 0 || st->time_base.den <= 0 ||
        st->codecpar->ch_layout.nb_channels > kMaxTrackChannels) {
        FreeSoundTrack(t);
        return nullptr;
    }
    t->codec = avcodec_alloc_context3(codec);
    if (t->codec == nullptr || avcodec_parameters_to_context(t->codec, st->codecpar) < 0) {
        FreeSoundTrack(t);
        return nullptr;
    }
    t->codec->thread_count = 1;
    t->frame = av_frame_alloc();
    t->packet = av_packet_alloc();
    if (avcodec_open2(t->codec, codec, nullptr) < 0 || t->frame == nullptr || t->packet == nullptr) {
        FreeSoundTrack(t);
        return nullptr;
    }
    t->secondsPerTick = static_cast<double>(st->time_base.num) / st->time_base.den;
    t->originSeconds = originSeconds;
    t->fifo.reserve(static_cast<std::size_t>(kKitSoundRate) / 4);
    *failed = false;
    return t;
}

// ---- the movie table ----

struct MovieSlot {
    bool used;
    int serial;
    int kind;
    char path[kPathMax];
    FileSource source;
    FfmpegDecoder* ffmpeg;
    TheoraDecoder* theora;
    int width;
    int height;
    std::uint32_t* pixels;
    std::uint32_t frameSerial;
    bool playing;
    bool ended;             // no frame left to decode
    std::int64_t playedMs;  // play time before the current run
    std::int64_t runStart;  // kit clock when the current run began
    bool pending;           // a decoded frame waits for its time
    std::int64_t pendingMs;
    std::int64_t lastMs;    // time of the last decoded frame
    int volume;
    std::uint32_t pictureSerial;  // frame last put into the carrying picture
    int sound;              // the sound track's stream in the mixer, 0 for none
    bool soundDamageLogged;
    std::int64_t endMs;     // kTimeline: the time of the last frame
    int timelineStep;       // kTimeline: frames handed out since the start (0, 1, 2)
    double originSeconds;   // the picture's time 0 on the file's clock
};

std::mutex movieLock;  // guards the table; movies are used from the main thread
MovieSlot movies[kKitMovieCapacity];
int nextSerial = 1;

MovieSlot* SlotOf(int handle) {
    if (handle <= 0) return nullptr;
    MovieSlot* m = &movies[handle % kKitMovieCapacity];
    return m->used && m->serial == handle / kKitMovieCapacity ? m : nullptr;
}

std::int64_t PlayTime(const MovieSlot* m) {
    return m->playing ? m->playedMs + (KitMilliseconds() - m->runStart) : m->playedMs;
}

// The movie volume as a gain: 10000 is full, every 5000 below it a tenth of the
// amplitude (so 250 make a decibel); 0 is silent.
float MovieGain(int volume) {
    if (volume <= 0) return 0.0f;
    if (volume >= kKitMovieFullVolume) return 1.0f;
    return static_cast<float>(std::pow(10.0, (volume - kKitMovieFullVolume) / 5000.0));
}

// Logs (once) that the sound track met damaged data.
void ReportSoundDamage(MovieSlot* m) {
    if (m->sound <= 0 || m->soundDamageLogged) return;
    if (KitTakeSoundStreamDamage(m->sound) != 1) return;
    m->soundDamageLogged = true;
    LogMovieFailure(m->path, "damaged sound data skipped");
}

// The sound track plays while the picture plays, at the picture's time.
void SyncSound(MovieSlot* m) {
    if (m->sound <= 0) return;
    if (m->playing) {
        KitPlaySoundStream(m->sound, PlayTime(m) * kKitSoundRate / 1000, kResyncFrames);
    } else {
        KitPauseSoundStream(m->sound);
    }
}

bool ConvertInto(SwsContext** scaler, int srcW, int srcH, AVPixelFormat srcFormat,
                 const std::uint8_t* const* planes, const int* strides, MovieSlot* m) {
    *scaler = sws_getCachedContext(*scaler, srcW, srcH, srcFormat, m->width, m->height,
                                   AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (*scaler == nullptr) return false;
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(m->pixels), nullptr, nullptr, nullptr};
    int dstStride[4] = {m->width * 4, 0, 0, 0};
    sws_scale(*scaler, planes, strides, 0, srcH, dst, dstStride);
    return true;
}

// FFmpeg: decodes the next frame into d->frame; its time in *ms. False at the end.
bool FfmpegNext(MovieSlot* m, std::int64_t* ms) {
    FfmpegDecoder* d = m->ffmpeg;
    int fruitless = 0;
    for (;;) {
        int r = avcodec_receive_frame(d->codec, d->frame);
        if (r == 0) {
            if (d->frame->width <= 0 || d->frame->height <= 0 || d->frame->width > kKitMaxMovieWidth ||
                d->frame->height > kKitMaxMovieHeight) {
                av_frame_unref(d->frame);
                if (++fruitless > kMaxFruitlessPackets) return false;
                continue;
            }
            std::int64_t ticks = d->frame->best_effort_timestamp;
            if (ticks == AV_NOPTS_VALUE) {
                *ms = m->lastMs + 1;
            } else {
                *ms = ClampMs((static_cast<double>(ticks) - static_cast<double>(d->startTicks)) * d->msPerTick);
            }
            return true;
        }
        if (r == AVERROR_EOF) return false;
        if (r != AVERROR(EAGAIN)) return false;
        if (d->drained) return false;
        // The decoder wants input.
        for (;;) {
            int got = av_read_frame(d->format, d->packet);
            if (got < 0) {
                avcodec_send_packet(d->codec, nullptr);
                d->drained = true;
                break;
            }
            bool mine = d->packet->stream_index == d->stream;
            if (mine) avcodec_send_packet(d->codec, d->packet);  // a bad packet is skipped
            av_packet_unref(d->packet);
            if (mine) break;
            if (++fruitless > kMaxFruitlessPackets) return false;
        }
        if (++fruitless > kMaxFruitlessPackets) return false;
    }
}

bool FfmpegShow(MovieSlot* m) {
    FfmpegDecoder* d = m->ffmpeg;
    bool ok = ConvertInto(&d->scaler, d->frame->width, d->frame->height,
                          static_cast<AVPixelFormat>(d->frame->format), d->frame->data,
                          d->frame->linesize, m);
    av_frame_unref(d->frame);
    return ok;
}

bool FfmpegRewind(MovieSlot* m) {
    FfmpegDecoder* d = m->ffmpeg;
    if (av_seek_frame(d->format, d->stream, d->startTicks, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(d->codec);
    d->drained = false;
    return true;
}

// The demuxer of the movie's file; nullptr (logged) when it is not a readable movie.
FfmpegDecoder* OpenContainer(MovieSlot* m) {
    FfmpegDecoder* d = new FfmpegDecoder{};
    d->stream = -1;
    std::uint8_t* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    d->io = buffer != nullptr ? avio_alloc_context(buffer, kIoBufferSize, 0, &m->source, IoRead, nullptr, IoSeek)
                              : nullptr;
    if (d->io == nullptr) {
        av_free(buffer);
        LogMovieFailure(m->path, "out of memory");
        FreeFfmpeg(d);
        return nullptr;
    }
    d->format = avformat_alloc_context();
    if (d->format == nullptr) {
        FreeFfmpeg(d);
        return nullptr;
    }
    d->format->pb = d->io;
    d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&d->format, nullptr, nullptr, nullptr) < 0) {
        // avformat_open_input frees the context on failure
        LogMovieFailure(m->path, "not a readable movie");
        FreeFfmpeg(d);
        return nullptr;
    }
    return d;
}

// The movie's video stream and its decoder into d->stream and *codec. False when it
// has none that can be decoded: logged, and d freed.
bool FindVideoStream(MovieSlot* m, FfmpegDecoder* d, const AVCodec** codec) {
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, codec, 0);
    if (d->stream >= 0 && *codec != nullptr) return true;
    LogMovieFailure(m->path, "no video stream that can be decoded");
    FreeFfmpeg(d);
    return false;
}

FfmpegDecoder* OpenFfmpeg(MovieSlot* m) {
    FfmpegDecoder* d = OpenContainer(m);
    if (d == nullptr) return nullptr;
    if (avformat_find_stream_info(d->format, nullptr) < 0) {
        LogMovieFailure(m->path, "damaged stream information");
        FreeFfmpeg(d);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    if (!FindVideoStream(m, d, &codec)) return nullptr;
    AVStream* st = d->format->streams[d->stream];
    int w = st->codecpar->width;
    int h = st->codecpar->height;
    if (w <= 0 || h <= 0 || w > kKitMaxMovieWidth || h > kKitMaxMovieHeight) {
        LogMovieFailure(m->path, "frame size missing or too large");
        FreeFfmpeg(d);
        return nullptr;
    }
    d->codec = avcodec_alloc_context3(codec);
    if (d->codec == nullptr || avcodec_parameters_to_context(d->codec, st->codecpar) < 0) {
        LogMovieFailure(m->path, "decoder cannot be set up");
        FreeFfmpeg(d);
        return nullptr;
    }
    d->codec->thread_count = 1;
    // In-band headers may claim a larger picture than the container: the decoder
    // refuses such frames before it allocates them.
    d->codec->max_pixels = static_cast<std::int64_t>(kKitMaxMovieWidth) * kKitMaxMovieHeight;
    if (avcodec_open2(d->codec, codec, nullptr) < 0) {
        LogMovieFailure(m->path, "decoder cannot be opened");
        FreeFfmpeg(d);
        return nullptr;
    }
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (d->frame == nullptr || d->packet == nullptr || st->time_base.num <= 0 || st->time_base.den <= 0) {
        LogMovieFailure(m->path, "decoder cannot be set up");
        FreeFfmpeg(d);
        return nullptr;
    }
    d->msPerTick = 1000.0 * st->time_base.num / st->time_base.den;
    d->startTicks = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    m->width = w;
    m->height = h;
    return d;
}

// ---- the null drawing mode: the timeline alone ----
//
// Nothing looks at a movie's pixels in the null drawing mode, so an MP4 movie is not
// decoded there: its frame size comes from the container or else from the header of
// its first picture, and the time of its last frame from the container's sample
// table. It plays, pauses, ends and starts over on the kit clock as a decoded movie
// does; its frame buffer stays empty (KitMovieFrame gives nullptr).

// How many packets the header of the first picture is looked for in.
constexpr int kMaxSizePackets = 64;

// The frame size from the header of the first picture of the stream (a container such
// as MP4 leaves it to the picture data for some codecs). False when none tells.
bool SizeFromFirstPicture(FfmpegDecoder* d, int* width, int* height) {
    AVStream* st = d->format->streams[d->stream];
    AVCodecParserContext* parser = av_parser_init(st->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    AVPacket* packet = av_packet_alloc();
    bool found = false;
    if (parser != nullptr && context != nullptr && packet != nullptr &&
        avcodec_parameters_to_context(context, st->codecpar) >= 0) {
        // Each packet holds one whole picture: the parser reads its header at once.
        parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
        context->max_pixels = static_cast<std::int64_t>(kKitMaxMovieWidth) * kKitMaxMovieHeight;
        for (int n = 0; n < kMaxSizePackets && !found && av_read_frame(d->format, packet) >= 0; ++n) {
            if (packet->stream_index == d->stream) {
                std::uint8_t* out = nullptr;
                int outSize = 0;
                av_parser_parse2(parser, context, &out, &outSize, packet->data, packet->size, packet->pts,
                                 packet->dts, packet->pos);
                found = context->width > 0 && context->height > 0;
            }
            av_packet_unref(packet);
        }
    }
    if (found) {
        *width = context->width;
        *height = context->height;
    }
    av_packet_free(&packet);
    avcodec_free_context(&context);
    if (parser != nullptr) av_parser_close(parser);
    return found;
}

// Opens an MP4 movie for its size and timeline; the file is closed again. False
// (logged) when it is not a readable movie. *withSound: the file has a sound track.
bool OpenTimeline(MovieSlot* m, bool* withSound) {
    FfmpegDecoder* d = OpenContainer(m);
    if (d == nullptr) return false;
    const AVCodec* codec = nullptr;
    if (!FindVideoStream(m, d, &codec)) return false;
    AVStream* st = d->format->streams[d->stream];
    if (st->time_base.num <= 0 || st->time_base.den <= 0) {
        LogMovieFailure(m->path, "decoder cannot be set up");
        FreeFfmpeg(d);
        return false;
    }
    const double msPerTick = 1000.0 * st->time_base.num / st->time_base.den;
    // The timeline before the size: reading the first picture moves the demuxer on.
    const int entries = avformat_index_get_entries_count(st);
    const AVIndexEntry* first = entries > 0 ? avformat_index_get_entry(st, 0) : nullptr;
    const std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time
                               : first != nullptr               ? first->timestamp
                                                                : 0;
    std::int64_t last = start;
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* e = avformat_index_get_entry(st, i);
        if (e != nullptr && e->timestamp > last) last = e->timestamp;
    }
    if (entries == 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0 && st->duration < INT64_MAX - start) {
        last = start + st->duration;
    }
    m->endMs = ClampMs((static_cast<double>(last) - static_cast<double>(start)) * msPerTick);
    m->originSeconds = static_cast<double>(start) * msPerTick / 1000.0;
    int w = st->codecpar->width;
    int h = st->codecpar->height;
    if (w <= 0 || h <= 0) SizeFromFirstPicture(d, &w, &h);
    if (w <= 0 || h <= 0 || w > kKitMaxMovieWidth || h > kKitMaxMovieHeight) {
        LogMovieFailure(m->path, "frame size missing or too large");
        FreeFfmpeg(d);
        return false;
    }
    m->width = w;
    m->height = h;
    *withSound = av_find_best_stream(d->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    FreeFfmpeg(d);
    m->source.ops.close(m->source.file);
    m->source.file = 0;
    return true;
}

// The timeline's frames: the first at 0, the last at endMs (the one frame of a movie
// whose last frame is its first).
bool TimelineNext(MovieSlot* m, std::int64_t* ms) {
    const int frames = m->endMs > 0 ? 2 : 1;
    if (m->timelineStep >= frames) return false;
    *ms = m->timelineStep == 0 ? 0 : m->endMs;
    ++m->timelineStep;
    return true;
}

// Theora: reads one more page of the file into the sync layer. False at the end.
bool TheoraReadMore(MovieSlot* m) {
    TheoraDecoder* d = m->theora;
    char* buffer = ogg_sync_buffer(&d->sync, kOggReadSize);
    if (buffer == nullptr) return false;
    std::int64_t got = m->source.ops.read(buffer, 1, kOggReadSize, m->source.file);
    if (got <= 0) {
        d->fileEnded = true;
        return false;
    }
    ogg_sync_wrote(&d->sync, static_cast<long>(got));
    return true;
}

// Next packet of the Theora stream; false at the end of the file.
bool TheoraPacket(MovieSlot* m, ogg_packet* packet) {
    TheoraDecoder* d = m->theora;
    for (;;) {
        int r = ogg_stream_packetout(&d->stream, packet);
        if (r > 0) return true;
        if (r < 0) continue;  // a gap: take the next packet
        ogg_page page;
        int p;
        while ((p = ogg_sync_pageout(&d->sync, &page)) == 0) {
            if (!TheoraReadMore(m)) return false;
        }
        if (p > 0 && ogg_page_serialno(&page) == d->serialNo) ogg_stream_pagein(&d->stream, &page);
    }
}

bool TheoraNext(MovieSlot* m, std::int64_t* ms) {
    TheoraDecoder* d = m->theora;
    ogg_packet packet;
    for (int fruitless = 0; fruitless < kMaxFruitlessPackets; ++fruitless) {
        if (!TheoraPacket(m, &packet)) return false;
        ogg_int64_t granule = -1;
        int r = th_decode_packetin(d->decoder, &packet, &granule);
        if (r != 0) continue;  // a repeated frame, or a packet that does not decode
        if (th_decode_ycbcr_out(d->decoder, d->ycbcr) != 0) continue;
        ogg_int64_t frame = th_granule_frame(d->decoder, granule);
        if (frame < 0) frame = 0;
        *ms = ClampMs(static_cast<double>(frame) * 1000.0 * d->info.fps_denominator / d->info.fps_numerator);
        return true;
    }
    return false;
}

bool TheoraShow(MovieSlot* m) {
    TheoraDecoder* d = m->theora;
    AVPixelFormat format = d->info.pixel_fmt == TH_PF_444 ? AV_PIX_FMT_YUV444P
                           : d->info.pixel_fmt == TH_PF_422 ? AV_PIX_FMT_YUV422P
                                                            : AV_PIX_FMT_YUV420P;
    int xShift = d->info.pixel_fmt == TH_PF_444 ? 0 : 1;
    int yShift = d->info.pixel_fmt == TH_PF_420 ? 1 : 0;
    int x = static_cast<int>(d->info.pic_x);
    int y = static_cast<int>(d->info.pic_y);
    const std::uint8_t* planes[4] = {
        d->ycbcr[0].data + y * d->ycbcr[0].stride + x,
        d->ycbcr[1].data + (y >> yShift) * d->ycbcr[1].stride + (x >> xShift),
        d->ycbcr[2].data + (y >> yShift) * d->ycbcr[2].stride + (x >> xShift), nullptr};
    int strides[4] = {d->ycbcr[0].stride, d->ycbcr[1].stride, d->ycbcr[2].stride, 0};
    return ConvertInto(&d->scaler, m->width, m->height, format, planes, strides, m);
}

// Reads the three Theora headers. The file position then stands at the first data.
TheoraDecoder* OpenTheora(MovieSlot* m) {
    TheoraDecoder* d = new TheoraDecoder{};
    ogg_sync_init(&d->sync);
    th_info_init(&d->info);
    th_comment_init(&d->comment);
    m->theora = d;
    int headers = 0;
    std::int64_t bytesRead = 0;
    while (headers < 3) {
        ogg_page page;
        int p = ogg_sync_pageout(&d->sync, &page);
        if (p == 0) {
            if (bytesRead > kMaxOggHeaderBytes || !TheoraReadMore(m)) break;
            bytesRead += kOggReadSize;
            continue;
        }
        if (p < 0) continue;
        if (!d->streamReady) {
            if (!ogg_page_bos(&page)) continue;
            // Try this stream: is its first packet a Theora header?
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&page));
            ogg_stream_pagein(&trial, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&trial, &packet) > 0 &&
                th_decode_headerin(&d->info, &d->comment, &d->setup, &packet) > 0) {
                d->stream = trial;
                d->streamReady = true;
                d->serialNo = ogg_page_serialno(&page);
                headers = 1;
            } else {
                ogg_stream_clear(&trial);
            }
            continue;
        }
        if (ogg_page_serialno(&page) != d->serialNo) continue;
        ogg_stream_pagein(&d->stream, &page);
        ogg_packet packet;
        while (headers < 3) {
            int r = ogg_stream_packetout(&d->stream, &packet);
            if (r == 0) break;
            if (r < 0 || th_decode_headerin(&d->info, &d->comment, &d->setup, &packet) <= 0) {
                headers = -1;
                break;
            }
            ++headers;
        }
        if (headers < 0) break;
    }
    if (headers != 3) {
        LogMovieFailure(m->path, "no readable Theora stream");
        m->theora = nullptr;
        FreeTheora(d);
        return nullptr;
    }
    const th_info& i = d->info;
    if (i.frame_width > static_cast<unsigned>(kKitMaxMovieWidth) + 16 ||
        i.frame_height > static_cast<unsigned>(kKitMaxMovieHeight) + 16 || i.pic_width == 0 || i.pic_height == 0 || i.pic_width > static_cast<unsigned>(kKitMaxMovieWidth) ||
        i.pic_height > static_cast<unsigned>(kKitMaxMovieHeight) || i.pic_x + i.pic_width > i.frame_width ||
        i.pic_y + i.pic_height > i.frame_height || i.fps_numerator == 0 || i.fps_denominator == 0 ||
        i.pixel_fmt == TH_PF_RSVD) {
        LogMovieFailure(m->path, "frame size or rate missing or too large");
        m->theora = nullptr;
        FreeTheora(d);
        return nullptr;
    }
    d->decoder = th_decode_alloc(&d->info, d->setup);
    if (d->decoder == nullptr) {
        LogMovieFailure(m->path, "decoder cannot be set up");
        m->theora = nullptr;
        FreeTheora(d);
        return nullptr;
    }
    m->width = static_cast<int>(i.pic_width);
    m->height = static_cast<int>(i.pic_height);
    return d;
}

bool TheoraRewind(MovieSlot* m) {
    TheoraDecoder* d = m->theora;
    // Start again from the file's beginning; the header packets are read again and
    // skipped by the decoder (they do not decode as frames).
    if (m->source.ops.seek(m->source.file, 0, 0) != 0) return false;
    ogg_sync_reset(&d->sync);
    ogg_stream_reset(&d->stream);
    th_decode_free(d->decoder);
    d->decoder = th_decode_alloc(&d->info, d->setup);
    d->fileEnded = false;
    return d->decoder != nullptr;
}

bool DecodeNext(MovieSlot* m, std::int64_t* ms) {
    if (m->kind == kTimeline) return TimelineNext(m, ms);
    return m->kind == kFfmpeg ? FfmpegNext(m, ms) : TheoraNext(m, ms);
}

bool ShowDecoded(MovieSlot* m) {
    bool ok = m->kind == kTimeline || (m->kind == kFfmpeg ? FfmpegShow(m) : TheoraShow(m));
    if (ok) ++m->frameSerial;
    return ok;
}

// Shows every frame due at play time `now` (decoding as far as needed).
void CatchUp(MovieSlot* m, std::int64_t now) {
    while (!m->ended) {
        if (!m->pending) {
            std::int64_t ms = 0;
            if (!DecodeNext(m, &ms)) {
                m->ended = true;
                break;
            }
            m->pending = true;
            m->pendingMs = ms;
        }
        if (m->pendingMs > now) break;
        m->pending = false;
        m->lastMs = m->pendingMs;
        ShowDecoded(m);
    }
    if (m->ended && m->playing) {
        m->playedMs = PlayTime(m);
        m->playing = false;
        SyncSound(m);
    }
    ReportSoundDamage(m);
}

void FreeSlot(MovieSlot* m) {
    if (m->sound > 0) {
        ReportSoundDamage(m);
        KitCloseSoundStream(m->sound);
        m->sound = 0;
    }
    FreeFfmpeg(m->ffmpeg);
    FreeTheora(m->theora);
    m->ffmpeg = nullptr;
    m->theora = nullptr;
    if (m->source.file != 0) m->source.ops.close(m->source.file);
    m->source.file = 0;
    av_free(m->pixels);
    m->pixels = nullptr;
    m->used = false;
}

}  // namespace

void KitKeepMediaLogsToErrors() { av_log_set_level(AV_LOG_ERROR); }

int KitOpenMovie(const char* path) {
    if (path == nullptr) return -1;
    if (std::strlen(path) >= static_cast<std::size_t>(kPathMax)) {
        KitLog("kit: movie path too long");
        return -1;
    }
    KitKeepMediaLogsToErrors();
    std::lock_guard<std::mutex> guard(movieLock);
    int index = -1;
    for (int i = 0; i < kKitMovieCapacity; ++i) {
        if (!movies[i].used) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        LogMovieFailure(path, "too many movies open");
        return -1;
    }
    MovieSlot* m = &movies[index];
    *m = MovieSlot{};
    std::snprintf(m->path, sizeof m->path, "%s", path);
    m->source.ops = *KitCurrentFileOps();
    m->source.file = m->source.ops.open(path, 0, 0);
    if (m->source.file == 0) {
        LogMovieFailure(path, "cannot be opened");
        return -1;
    }
    m->used = true;  // from here FreeSlot cleans up
    FileSource& s = m->source;
    if (s.ops.seek(s.file, 0, 2) != 0 || (s.size = s.ops.tell(s.file)) < 0 || s.ops.seek(s.file, 0, 0) != 0) {
        LogMovieFailure(path, "cannot be read");
        FreeSlot(m);
        return -1;
    }
    char magic[4] = {};
    bool ogg = s.ops.read(magic, 1, 4, s.file) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    s.ops.seek(s.file, 0, 0);
    bool withSound = true;  // a decoded movie's track is looked for when it opens
    if (ogg) {
        m->kind = kTheora;
        m->theora = OpenTheora(m);
        if (m->theora == nullptr) {
            FreeSlot(m);
            return -1;
        }
    } else if (KitNullDrawMode()) {
        m->kind = kTimeline;
        if (!OpenTimeline(m, &withSound)) {
            FreeSlot(m);
            return -1;
        }
    } else {
        m->kind = kFfmpeg;
        m->ffmpeg = OpenFfmpeg(m);
        if (m->ffmpeg == nullptr) {
            FreeSlot(m);
            return -1;
        }
        m->originSeconds = static_cast<double>(m->ffmpeg->startTicks) * m->ffmpeg->msPerTick / 1000.0;
    }
    // The scaler may store a little past the end of the last row: the buffer gets
    // slack, and the alignment its vector stores want.
    if (m->kind != kTimeline) {
        m->pixels = static_cast<std::uint32_t*>(av_mallocz(
            (static_cast<std::size_t>(m->width) * static_cast<std::size_t>(m->height) + kScalerSlackPixels) * 4));
    }
    if (m->kind != kTimeline && m->pixels == nullptr) {
        LogMovieFailure(path, "out of memory");
        FreeSlot(m);
        return -1;
    }
    // The first frame is shown before the movie plays; a movie without one is damaged.
    std::int64_t ms = 0;
    if (!DecodeNext(m, &ms) || !ShowDecoded(m)) {
        LogMovieFailure(path, "no frame can be decoded");
        FreeSlot(m);
        return -1;
    }
    m->lastMs = ms;
    m->volume = kKitMovieFullVolume;
    // The sound track, when there is one the mixer can take. A movie that is not
    // decoded has its track decoded only for a device to play.
    bool failed = false;
    if (m->kind == kTimeline && KitSoundHasDevice() != 1) withSound = false;
    SoundTrack* track =
        withSound ? OpenSoundTrack(path, m->source.ops, m->source.size, m->originSeconds, &failed) : nullptr;
    if (track != nullptr) {
        static const KitSoundStreamOps ops{ReadSoundTrack, CloseSoundTrack};
        int stream = KitOpenSoundStream(&ops, track);
        m->sound = stream > 0 ? stream : 0;
    } else if (failed) {
        LogMovieFailure(path, "sound track cannot be decoded; the movie plays without sound");
    }
    m->serial = nextSerial;
    nextSerial = nextSerial >= (1 << 24) ? 1 : nextSerial + 1;
    return m->serial * kKitMovieCapacity + index;
}

int KitPlayMovie(int movie) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return -1;
    if (m->playing) {
        CatchUp(m, PlayTime(m));
        if (m->playing) return 0;
    }
    if (m->ended) {
        bool ok = m->kind == kTimeline ? (m->timelineStep = 0, true)
                  : m->kind == kFfmpeg   ? FfmpegRewind(m)
                                         : TheoraRewind(m);
        if (!ok) return 0;  // stays at its last frame
        m->ended = false;
        m->pending = false;
        m->playedMs = 0;
        m->lastMs = 0;
    }
    m->runStart = KitMilliseconds();
    m->playing = true;
    SyncSound(m);
    CatchUp(m, PlayTime(m));
    return 0;
}

int KitPauseMovie(int movie) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return -1;
    if (m->playing) {
        CatchUp(m, PlayTime(m));
        m->playedMs = PlayTime(m);
        m->playing = false;
        SyncSound(m);
    }
    return 0;
}

int KitMovieState(int movie) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return -1;
    if (m->playing) CatchUp(m, PlayTime(m));
    return m->playing ? 1 : 0;
}

int KitSetMovieVolume(int movie, int volume) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return -1;
    m->volume = volume < 0 ? 0 : volume > kKitMovieFullVolume ? kKitMovieFullVolume : volume;
    if (m->sound > 0) KitSetSoundStreamGain(m->sound, MovieGain(m->volume));
    return 0;
}

int KitGetMovieVolume(int movie) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    return m == nullptr ? -1 : m->volume;
}

int KitCloseMovie(int movie) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return -1;
    FreeSlot(m);
    return 0;
}

void KitCloseAllMovies() {
    std::lock_guard<std::mutex> guard(movieLock);
    for (MovieSlot& m : movies) {
        if (m.used) FreeSlot(&m);
    }
}

int KitMovieSize(int movie, int* width, int* height) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return -1;
    if (width != nullptr) *width = m->width;
    if (height != nullptr) *height = m->height;
    return 0;
}

const std::uint32_t* KitMovieFrame(int movie, std::uint32_t* serial) {
    std::lock_guard<std::mutex> guard(movieLock);
    MovieSlot* m = SlotOf(movie);
    if (m == nullptr) return nullptr;
    if (m->playing) CatchUp(m, PlayTime(m));
    if (serial != nullptr) *serial = m->frameSerial;
    return m->pixels;
}

namespace {

int MovieOfPicture(int picture) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(KitGetPictureMovie(picture)));
}

int OpenMoviePicture(const char* path) {
    int movie = KitOpenMovie(path);
    if (movie < 0) return -1;
    int w = 0;
    int h = 0;
    KitMovieSize(movie, &w, &h);
    std::uint32_t serial = 0;
    const std::uint32_t* pixels = KitMovieFrame(movie, &serial);
    int picture = KitCreatePictureFromPixels(w, h, pixels, w, 0);
    if (picture < 0 || KitSetPictureMovie(picture, reinterpret_cast<void*>(static_cast<std::intptr_t>(movie))) != 0) {
        if (picture > 0) KitDeletePicture(picture);
        KitCloseMovie(movie);
        return -1;
    }
    std::lock_guard<std::mutex> guard(movieLock);
    if (MovieSlot* m = SlotOf(movie)) m->pictureSerial = serial;
    return picture;
}

void PutMovieFrame(int picture, void* carried) {
    int movie = static_cast<int>(reinterpret_cast<std::intptr_t>(carried));
    std::uint32_t serial = 0;
    const std::uint32_t* pixels = KitMovieFrame(movie, &serial);
    if (pixels == nullptr) return;
    int width = 0;
    {
        std::lock_guard<std::mutex> guard(movieLock);
        MovieSlot* m = SlotOf(movie);
        if (m == nullptr || m->pictureSerial == serial) return;
        m->pictureSerial = serial;
        width = m->width;
    }
    KitUpdatePicturePixels(picture, pixels, width);
}

void ReleaseMovie(int, void* carried) {
    KitCloseMovie(static_cast<int>(reinterpret_cast<std::intptr_t>(carried)));
}

}  // namespace

void KitInstallMoviePlayer() {
    KitKeepMediaLogsToErrors();
    const KitMovieHooks hooks{OpenMoviePicture, PutMovieFrame, ReleaseMovie};
    KitSetMovieHooks(&hooks);
}

int KitPlayMoviePicture(int picture) {
    int movie = MovieOfPicture(picture);
    return movie > 0 ? KitPlayMovie(movie) : -1;
}

int KitPauseMoviePicture(int picture) {
    int movie = MovieOfPicture(picture);
    return movie > 0 ? KitPauseMovie(movie) : -1;
}

int KitMoviePictureState(int picture) {
    int movie = MovieOfPicture(picture);
    return movie > 0 ? KitMovieState(movie) : -1;
}

int KitSetMoviePictureVolume(int picture, int volume) {
    int movie = MovieOfPicture(picture);
    return movie > 0 ? KitSetMovieVolume(movie, volume) : -1;
}
