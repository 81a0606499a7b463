/*
 * Renders generated notes into mono float samples at kSoundRate, encodes them to Ogg Vorbis with
 * libvorbis, and writes MP4 movies through FFmpeg. WriteMovie has a caller's callback paint each
 * frame on a cairo canvas, converts it to YUV420P and encodes it as MPEG-4 part 2. When sound is
 * given, a Track adds an AAC stream before the header is written. After each picture,
 * WriteTrackUntil feeds the samples up to that frame's end time, so the two streams stay
 * interleaved. At the end, both encoders are flushed, the video first and the track second, and
 * then the trailer is written.
 */
#include "pack_media.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/kit_movie.h"

// The output holds seconds * kSoundRate samples (2 s gives 44100), and notes or parts of notes
// past its end are cut off. Overlapping notes add together, and the sum is clamped afterwards.
std::vector<float> RenderNotes(const std::vector<Note>& notes, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kSoundRate), 0.0f);
    for (const Note& n : notes) {
        std::size_t from = static_cast<std::size_t>(n.start * kSoundRate);
        std::size_t count = static_cast<std::size_t>(n.length * kSoundRate);
        // 0.01 s is 220.5 samples at 22050 Hz, so the attack ramps linearly over the first 221
        // samples.
        const double attack = 0.01 * kSoundRate;
        for (std::size_t i = 0; i < count && from + i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSoundRate;
            // A soft attack and an exponential decay, with a short release at the end.
            double env = (i < attack ? i / attack : 1.0) * std::exp(-2.2 * t / n.length);
            std::size_t left = count - i;
            // The last 200 samples fade linearly towards zero (left runs from 200 down to 1), so a
            // note ends near silence instead of with a jump.
            if (left < 200) env *= left / 200.0;
            double v = 0;
            for (double f : n.frequencies) {
                // Each frequency adds its fundamental plus its octave at 0.3 strength.
                v += std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t);
            }
            // Averaging keeps a chord no louder than a single tone. A note with no frequencies
            // adds only zeros.
            if (!n.frequencies.empty()) v /= n.frequencies.size();
            out[from + i] += static_cast<float>(0.3 * n.loudness * env * v);
        }
    }
    // Hard clipping to [-1, 1] catches overlapping notes whose sum exceeds full scale.
    for (float& s : out) s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
    return out;
}

bool WriteOggVorbis(const std::vector<float>& samples, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "assetpack_builder: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSoundRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 9510);
    ogg_packet header, comment, code;
    // The three Vorbis header packets must come first in the stream, and the flush that follows
    // forces them onto pages of their own before any audio.
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    bool ok = true;
    // Once a write fails, ok stays false and later pages are no longer written. A short write
    // counts as a failure.
    auto writePage = [&](const ogg_page& p) {
        ok = ok && std::fwrite(p.header, 1, static_cast<std::size_t>(p.header_len), f) ==
                       static_cast<std::size_t>(p.header_len);
        ok = ok && std::fwrite(p.body, 1, static_cast<std::size_t>(p.body_len), f) ==
                       static_cast<std::size_t>(p.body_len);
    };
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);

    std::size_t at = 0;
    bool eos = false;
    while (!eos) {
        const std::size_t chunk = 1024;
        // n is min(remaining, 1024), so 2500 samples are fed as 1024, 1024 and 452, then 0.
        std::size_t n = samples.size() - at < chunk ? samples.size() - at : chunk;
        if (n == 0) {
            // Writing 0 samples marks the end of input, and the encoder then emits its last
            // packets and the page carrying the end-of-stream flag.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // Mono: channel 0 is the only buffer.
            std::memcpy(buffer[0], samples.data() + at, n * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page) != 0) eos = true;
                }
            }
        }
        // If the end has been signalled but no end-of-stream page came out, the rest is flushed
        // and the loop stops.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) writePage(page);
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose is called even after a write failure, and its own failure also makes the result
    // false.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "assetpack_builder: cannot write %s\n", path.c_str());
    return ok;
}

namespace {

// Passing nullptr as frame flushes the encoder. EAGAIN (more input needed) and EOF (flush
// finished) both end a successful drain. Packet times are rescaled from the codec's time base to
// the stream's before the interleaved write.
bool SendFrame(AVCodecContext* codec, AVFrame* frame, AVFormatContext* format, AVStream* stream,
               AVPacket* packet) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
        int r = avcodec_receive_packet(codec, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

// The sound track of a movie: mono AAC at kSoundRate, written a frame at a time.
struct Track {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    // This points at the caller's vector, which must outlive the track.
    const std::vector<float>* samples = nullptr;
    // This counts the samples already handed to the encoder and doubles as the next frame's pts in
    // 1/kSoundRate units.
    std::size_t written = 0;
};

// This must run before avformat_write_header, because it adds a stream to the format. After a
// failure, whatever was allocated stays in t for CloseTrack to free.
bool OpenTrack(Track* t, AVFormatContext* format, const std::vector<float>* samples) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (encoder == nullptr) {
        std::fprintf(stderr, "assetpack_builder: no AAC encoder\n");
        return false;
    }
    t->samples = samples;
    t->codec = avcodec_alloc_context3(encoder);
    t->stream = avformat_new_stream(format, nullptr);
    t->frame = av_frame_alloc();
    if (t->codec == nullptr || t->stream == nullptr || t->frame == nullptr) return false;
    t->codec->sample_rate = kSoundRate;
    t->codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&t->codec->ch_layout, 1);
    t->codec->bit_rate = 48000;
    t->codec->time_base = AVRational{1, kSoundRate};
    // Containers that want codec headers in the file header (MP4 among them) need the encoder to
    // emit them globally.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) t->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(t->codec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(t->stream->codecpar, t->codec) < 0) {
        return false;
    }
    t->stream->time_base = t->codec->time_base;
    return true;
}

// This also works on a Track whose pointers are still null, which is the case when WriteMovie has
// no sound.
void CloseTrack(Track* t) {
    av_frame_free(&t->frame);
    avcodec_free_context(&t->codec);
}

// Writes the track's samples up to `until` (exclusive; at the end, the rest and the
// encoder's tail).
bool WriteTrackUntil(Track* t, std::size_t until, AVFormatContext* format, AVPacket* packet, bool last) {
    const std::vector<float>& samples = *t->samples;
    if (until > samples.size()) until = samples.size();
    // chunk is the encoder's required frame size, or 1024 when it has none.
    const std::size_t chunk = t->codec->frame_size > 0 ? static_cast<std::size_t>(t->codec->frame_size) : 1024;
    // With chunk 1024, written 0 and until 2000, one frame (samples 0 to 1023) is sent and 2048 >
    // 2000 stops the loop; the rest waits for a later call. With last set, the loop goes on until
    // every sample is sent.
    while (t->written + chunk <= until || (last && t->written < samples.size())) {
        std::size_t n = samples.size() - t->written < chunk ? samples.size() - t->written : chunk;
        av_frame_unref(t->frame);
        t->frame->nb_samples = static_cast<int>(chunk);  // the last frame is padded with silence
        t->frame->format = t->codec->sample_fmt;
        t->frame->sample_rate = t->codec->sample_rate;
        if (av_channel_layout_copy(&t->frame->ch_layout, &t->codec->ch_layout) < 0 ||
            av_frame_get_buffer(t->frame, 0) < 0) {
            return false;
        }
        float* out = reinterpret_cast<float*>(t->frame->data[0]);
        std::memset(out, 0, chunk * sizeof(float));
        std::memcpy(out, samples.data() + t->written, n * sizeof(float));
        t->frame->pts = static_cast<std::int64_t>(t->written);
        t->written += n;
        if (!SendFrame(t->codec, t->frame, format, t->stream, packet)) return false;
    }
    // For the last call only, the encoder is then drained with a null frame.
    return !last || SendFrame(t->codec, nullptr, format, t->stream, packet);
}

}  // namespace

bool WriteMovie(const std::string& path, int width, int height, int fps, int frameCount,
                const std::function<void(Canvas*, int)>& drawFrame, const std::vector<float>& sound) {
    // The encoders' statistics ("Qavg: ...") are not the build's output.
    KitKeepMediaLogsToErrors();
    const AVCodec* encoder = avcodec_find_encoder_by_name("mpeg4");
    if (encoder == nullptr) {
        std::fprintf(stderr, "assetpack_builder: no MPEG-4 encoder\n");
        return false;
    }
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0 || format == nullptr) {
        return false;
    }
    bool ok = false;
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Cairo's ARGB32 is BGRA byte order on little-endian hosts. Only the format changes, not the
    // size. YUV420P halves the chroma, which is why sizes must be even.
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV420P,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    Canvas canvas;
    Track track;
    // With no sound there is no track to open, so this counts as ready.
    bool trackReady = sound.empty() || OpenTrack(&track, format, &sound);
    if (codec != nullptr && stream != nullptr && frame != nullptr && packet != nullptr && scaler != nullptr &&
        trackReady && CanvasOpen(&canvas, width, height)) {
        codec->width = width;
        codec->height = height;
        codec->time_base = AVRational{1, fps};
        codec->framerate = AVRational{fps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // One key frame per second of video.
        codec->gop_size = fps;
        codec->bit_rate = 600000;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        frame->format = codec->pix_fmt;
        frame->width = width;
        frame->height = height;
        if (avcodec_open2(codec, encoder, nullptr) >= 0 && av_frame_get_buffer(frame, 0) >= 0 &&
            avcodec_parameters_from_context(stream->codecpar, codec) >= 0 &&
            avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0) {
            stream->time_base = codec->time_base;
            ok = avformat_write_header(format, nullptr) >= 0;
            for (int i = 0; ok && i < frameCount; ++i) {
                drawFrame(&canvas, i);
                cairo_surface_flush(canvas.surface);
                const std::uint8_t* src[1] = {cairo_image_surface_get_data(canvas.surface)};
                int srcStride[1] = {cairo_image_surface_get_stride(canvas.surface)};
                // The encoder may still hold a reference to the previous frame's buffers, and this
                // gives the frame its own buffers again if so.
                ok = av_frame_make_writable(frame) >= 0;
                if (!ok) break;
                sws_scale(scaler, src, srcStride, 0, height, frame->data, frame->linesize);
                frame->pts = i;
                ok = SendFrame(codec, frame, format, stream, packet);
                // The sound up to the end of this frame goes in beside it.
                if (ok && !sound.empty()) {
                    // Integer division: at 24 fps, frame 0 ends at sample 918 and frame 1 at 1837.
                    // With 1024-sample chunks, nothing is sent after frame 0, and one chunk is
                    // sent after frame 1.
                    std::size_t until = static_cast<std::size_t>(i + 1) * kSoundRate / static_cast<std::size_t>(fps);
                    ok = WriteTrackUntil(&track, until, format, packet, false);
                }
            }
            // The video encoder is drained first, then the remaining sound and the AAC encoder's
            // tail.
            ok = ok && SendFrame(codec, nullptr, format, stream, packet);
            if (ok && !sound.empty()) ok = WriteTrackUntil(&track, sound.size(), format, packet, true);
            ok = av_write_trailer(format) >= 0 && ok;
            avio_closep(&format->pb);
        }
    }
    CanvasClose(&canvas);
    CloseTrack(&track);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // This also frees the streams that the format owns.
    avformat_free_context(format);
    if (!ok) std::fprintf(stderr, "assetpack_builder: cannot write the movie %s\n", path.c_str());
    return ok;
}
