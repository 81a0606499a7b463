/*
 * Builds small media files for tests with the FFmpeg libraries and reads back the audio packets
 * and setup bytes of such files. A writer calls Begin, adds streams with OpenAudio or OpenVideo,
 * calls Open to write the header, feeds frames through WriteTone or WriteGreyFrames (each goes
 * through Drain), then Finish and Publish. Every file is written under a per-process name and
 * renamed into place only on success. Kit log lines can also be collected into one shared string.
 */
#include "media_fixtures.h"

#include "kit/kit_log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// An output stream paired with the encoder context that feeds it; Finish frees the context.
struct Stream {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

// Sends one frame, or nullptr to flush the encoder, then writes every packet the encoder has
// ready; EAGAIN or EOF ends the loop normally, and any other error returns false.
bool Drain(AVFormatContext* fmt, Stream* s, AVFrame* frame) {
    if (avcodec_send_frame(s->codec, frame) < 0) return false;
    AVPacket* pkt = av_packet_alloc();
    bool ok = true;
    for (;;) {
        int r = avcodec_receive_packet(s->codec, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
        if (r < 0) {
            ok = false;
            break;
        }
        // one tick per video frame; without it MP4 cuts the last frame off
        if (pkt->duration <= 0 && s->codec->codec_type == AVMEDIA_TYPE_VIDEO) pkt->duration = 1;
        // Packet times come out in the codec's time base; the muxer may change the stream's time
        // base when the header is written, so they are rescaled each time.
        av_packet_rescale_ts(pkt, s->codec->time_base, s->stream->time_base);
        pkt->stream_index = s->stream->index;
        if (av_interleaved_write_frame(fmt, pkt) < 0) {
            ok = false;
            break;
        }
    }
    av_packet_free(&pkt);
    return ok;
}

// Uses the encoder's first listed sample format, or planar float if it lists none; the bit rate is
// 64000 per channel, so 2 channels give 128000.
bool OpenAudio(AVFormatContext* fmt, Stream* s, const char* codecName, int rate, int channels) {
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName);
    if (codec == nullptr) return false;
    s->stream = avformat_new_stream(fmt, nullptr);
    s->codec = avcodec_alloc_context3(codec);
    s->codec->sample_rate = rate;
    av_channel_layout_default(&s->codec->ch_layout, channels);
    s->codec->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    s->codec->bit_rate = channels * 64000;
    s->codec->time_base = AVRational{1, rate};
    // The global-header flag is read by avcodec_open2, so it must be set first; containers with
    // this flag keep codec setup outside the packets.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s->codec, codec, nullptr) < 0) return false;
    s->stream->time_base = s->codec->time_base;
    // Parameters are copied after opening, so they include the setup data the encoder produced.
    return avcodec_parameters_from_context(s->stream->codecpar, s->codec) >= 0;
}

bool OpenVideo(AVFormatContext* fmt, Stream* s, const char* codecName, int w, int h, int fps) {
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName);
    if (codec == nullptr) return false;
    s->stream = avformat_new_stream(fmt, nullptr);
    s->codec = avcodec_alloc_context3(codec);
    s->codec->width = w;
    s->codec->height = h;
    s->codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s->codec->time_base = AVRational{1, fps};
    s->codec->framerate = AVRational{fps, 1};
    // A keyframe every 5 frames and no B-frames keep decode order equal to display order.
    s->codec->gop_size = 5;
    s->codec->bit_rate = 400000;
    s->codec->max_b_frames = 0;
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(s->codec, codec, nullptr) < 0) return false;
    s->stream->time_base = s->codec->time_base;
    return avcodec_parameters_from_context(s->stream->codecpar, s->codec) >= 0;
}

// Writes `frames` frames of the tone into an open audio stream.
bool WriteTone(AVFormatContext* fmt, Stream* s, int frames) {
    AVCodecContext* c = s->codec;
    // With time base 1/rate, pts counts samples. For example, 2500 samples with a chunk of 1024
    // are sent as 1024, 1024 and 452, or as 1024, 1024 and 1024 with 572 trailing zeros when the
    // encoder needs fixed-size frames.
    int chunk = c->frame_size > 0 ? c->frame_size : 1024;
    int channels = c->ch_layout.nb_channels;
    AVFrame* frame = av_frame_alloc();
    bool ok = true;
    for (int done = 0; done < frames && ok; done += chunk) {
        int n = frames - done < chunk ? frames - done : chunk;
        // Encoders with a fixed frame size need whole frames; the last is padded.
        int alloc = (c->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) ? n : chunk;
        frame->nb_samples = alloc;
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        if (av_frame_get_buffer(frame, 0) < 0) {
            ok = false;
            break;
        }
        for (int i = 0; i < alloc; ++i) {
            double t = static_cast<double>(done + i) / c->sample_rate;
            for (int ch = 0; ch < channels; ++ch) {
                double f = ch == 0 ? 440.0 : 660.0;
                // Channel 0 gets 440 Hz and every other channel 660 Hz, at a quarter of full
                // scale; padding samples past n are silent.
                double v = i < n ? 0.25 * std::sin(2.0 * M_PI * f * t) : 0.0;
                switch (c->sample_fmt) {
                case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(frame->data[ch])[i] = static_cast<float>(v); break;
                case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(frame->data[0])[i * channels + ch] = static_cast<float>(v); break;
                case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(frame->data[0])[i * channels + ch] = static_cast<int16_t>(v * 32767); break;
                case AV_SAMPLE_FMT_S16P: reinterpret_cast<int16_t*>(frame->data[ch])[i] = static_cast<int16_t>(v * 32767); break;
                // Any other sample format makes the whole write fail, but the frame is still
                // unreferenced before the loop stops.
                default: ok = false;
                }
            }
        }
        frame->pts = done;
        ok = ok && Drain(fmt, s, frame);
        av_frame_unref(frame);
    }
    av_frame_free(&frame);
    return ok;
}

bool WriteGreyFrames(AVFormatContext* fmt, Stream* s, int count) {
    AVCodecContext* c = s->codec;
    AVFrame* frame = av_frame_alloc();
    frame->format = c->pix_fmt;
    frame->width = c->width;
    frame->height = c->height;
    bool ok = av_frame_get_buffer(frame, 0) >= 0;
    for (int k = 0; k < count && ok; ++k) {
        // The encoder may still hold the previous frame's buffer, so a fresh one is taken if
        // needed before the planes are overwritten.
        ok = av_frame_make_writable(frame) >= 0;
        int y = FixtureGrey(k);
        for (int row = 0; row < c->height; ++row) std::memset(frame->data[0] + row * frame->linesize[0], y, c->width);
        // Both chroma planes are half size, rounded up (width 33 gives 17), and 128 makes them
        // neutral, so each frame is a flat grey.
        for (int p = 1; p <= 2; ++p) {
            for (int row = 0; row < (c->height + 1) / 2; ++row) std::memset(frame->data[p] + row * frame->linesize[p], 128, (c->width + 1) / 2);
        }
        frame->pts = k;
        ok = ok && Drain(fmt, s, frame);
    }
    av_frame_free(&frame);
    return ok;
}

// Streams are flushed and the trailer written only while nothing has failed; codec contexts, the
// output file and the context are released either way.
bool Finish(AVFormatContext* fmt, Stream* streams, int n, bool ok) {
    for (int i = 0; i < n && ok; ++i) ok = Drain(fmt, &streams[i], nullptr);
    if (ok) ok = av_write_trailer(fmt) >= 0;
    for (int i = 0; i < n; ++i) avcodec_free_context(&streams[i].codec);
    avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return ok;
}

// Picks the container by its short name; nothing is opened until Open, which must come after all
// streams are added, since the header describes them.
AVFormatContext* Begin(const std::string& path, const char* container) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, container, path.c_str()) < 0) return nullptr;
    return fmt;
}

bool Open(AVFormatContext* fmt, const std::string& path) {
    if (avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    return avformat_write_header(fmt, nullptr) >= 0;
}

}  // namespace

// Test programs run in parallel in one folder: every file is written under a name of
// this process and then renamed into place in one step.
std::string PrivateName(const std::string& path) {
    return path + ".part" + std::to_string(static_cast<long>(getpid()));
}

// On success the part file is renamed onto the target; on any failure it is removed, so no
// half-written file is left behind.
bool Publish(const std::string& part, const std::string& path, bool ok) {
    if (ok) ok = std::rename(part.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(part.c_str());
    return ok;
}

bool WriteToneFile(const std::string& target, const char* codec, int rate, int channels, int frames) {
    std::string path = PrivateName(target);
    av_log_set_level(AV_LOG_ERROR);
    // Tone files are always Ogg, holding one audio stream from the named encoder.
    AVFormatContext* fmt = Begin(path, "ogg");
    if (fmt == nullptr) return false;
    Stream s;
    bool ok = OpenAudio(fmt, &s, codec, rate, channels) && Open(fmt, path);
    ok = ok && WriteTone(fmt, &s, frames);
    return Publish(path, target, Finish(fmt, &s, 1, ok));
}

bool WriteMovieFile(const std::string& target, const char* codec, int w, int h, int fps, int count,
                    bool withAudio) {
    std::string path = PrivateName(target);
    av_log_set_level(AV_LOG_ERROR);
    // Theora video goes into Ogg with Vorbis audio; any other codec goes into MP4 with AAC.
    bool ogg = std::strcmp(codec, "libtheora") == 0;
    AVFormatContext* fmt = Begin(path, ogg ? "ogg" : "mp4");
    if (fmt == nullptr) return false;
    Stream s[2];
    bool ok = OpenVideo(fmt, &s[0], codec, w, h, fps);
    int n = 1;
    if (ok && withAudio) {
        ok = OpenAudio(fmt, &s[1], ogg ? "libvorbis" : "aac", 48000, 2);
        n = 2;
    }
    ok = ok && Open(fmt, path);
    ok = ok && WriteGreyFrames(fmt, &s[0], count);
    // The audio lasts as long as the video: 10 frames at 5 fps give 10 * 48000 / 5 = 96000
    // samples, two seconds. The interleaving writer orders the packets even though the audio is
    // written after the video.
    if (ok && withAudio) ok = WriteTone(fmt, &s[1], count * 48000 / fps);
    return Publish(path, target, Finish(fmt, s, n, ok));
}

namespace {

// Opens a media file for reading and finds its audio stream; -1 when it has none.
int OpenAudioInput(const std::string& path, AVFormatContext** fmt) {
    av_log_set_level(AV_LOG_ERROR);
    *fmt = nullptr;
    if (avformat_open_input(fmt, path.c_str(), nullptr, nullptr) < 0) return -1;
    if (avformat_find_stream_info(*fmt, nullptr) < 0) return -1;
    return av_find_best_stream(*fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
}

}  // namespace

// Returns the byte offset and size of each audio packet in the file, in read order; packets with
// no known position or no data are skipped, and a file without audio gives an empty list.
std::vector<std::pair<std::size_t, std::size_t>> AudioPacketSpans(const std::string& path) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    AVFormatContext* fmt = nullptr;
    int audio = OpenAudioInput(path, &fmt);
    AVPacket* pkt = av_packet_alloc();
    while (audio >= 0 && av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == audio && pkt->pos >= 0 && pkt->size > 0) {
            spans.emplace_back(static_cast<std::size_t>(pkt->pos), static_cast<std::size_t>(pkt->size));
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&fmt);
    return spans;
}

// Returns the audio stream's codec setup data, or an empty string when there is no audio stream or
// no setup data.
std::string AudioSetupBytes(const std::string& path) {
    AVFormatContext* fmt = nullptr;
    int audio = OpenAudioInput(path, &fmt);
    std::string bytes;
    if (audio >= 0) {
        const AVCodecParameters* par = fmt->streams[audio]->codecpar;
        if (par->extradata != nullptr) bytes.assign(reinterpret_cast<const char*>(par->extradata), par->extradata_size);
    }
    avformat_close_input(&fmt);
    return bytes;
}

// Reads in 64 KiB chunks; a file that cannot be opened gives an empty string, the same as an empty
// file.
std::string ReadWholeFile(const std::string& path) {
    std::string out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return out;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

bool WriteWholeFile(const std::string& target, const std::string& bytes) {
    std::string path = PrivateName(target);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close result counts too, since buffered bytes are written out when the file is closed.
    return Publish(path, target, std::fclose(f) == 0 && ok);
}

// Joins the stem, an underscore, the process id and the extension unchanged, e.g. ("clip", ".ogg")
// with pid 1234 gives "clip_1234.ogg".
std::string ProcessFileName(const char* stem, const char* extension) {
    return std::string(stem) + "_" + std::to_string(static_cast<long>(getpid())) + extension;
}

namespace {
// Shared by every capture; each kit log line is appended with a newline added.
std::string kitLogLines;
void CollectKitLine(const char* text) {
    kitLogLines += text;
    kitLogLines += '\n';
}
}  // namespace

// Clears earlier lines before turning logging on, so only lines from this point on are collected.
void CaptureKitLog() {
    kitLogLines.clear();
    KitSetLogEnabled(1);
    KitSetLogSink(CollectKitLine);
}

// Returns a reference to the shared string, so later log lines show up in it and a later
// CaptureKitLog clears it.
const std::string& CapturedKitLog() { return kitLogLines; }
