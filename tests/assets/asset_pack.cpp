/*
 * Writes placeholder files in the working folder for every path in StartupAssetPaths, so start-up
 * loading finds a file for each name. WriteAssetPack turns each program path into a host path and
 * picks encoded bytes by extension. Those bytes come from EncodedPackFiles, built once per
 * process: solid-colour PNGs of three sizes, a small JPEG, a palette BMP, and a half-second 440 Hz
 * Vorbis tone. WriteOggTone encodes the tone to a temporary file, which is read back and removed.
 * Because every write is chained as `ok && ...`, the first failure skips all later writes.
 */
#include "asset_pack.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "kit/kit_images.h"

namespace {

// Parent folders are created first so nested paths such as "Tk951kmK/a01.png" can be opened. The
// stream state after the write gives the result, so a failed open or a short write returns false.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// Fills an opaque RGBA buffer of w*h*4 bytes (8x8 gives 256) with one colour and hands it to
// MakeRgbaPng.
std::vector<std::uint8_t> SolidPng(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    return MakeRgbaPng(w, h, rgba);
}

// Matches by suffix, so "Tk951MunF/icon64x64.png" counts as a sheet whichever separator precedes
// the name.
bool IsSheet(const std::string& path) {
    static const char* const kSheets[] = {"icon64x64.png", "Tk951kmSub.png", "icon192x192.png",
                                          "Tk951parts.png", "MenuData5.png", "EscMenuData.png",
                                          "Tk951datng.png"};
    for (const char* s : kSheets) {
        if (path.size() >= std::strlen(s) && path.compare(path.size() - std::strlen(s), std::string::npos, s) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Only separators change, so "Tk951kmK\\a01.png" becomes "Tk951kmK/a01.png", which is relative to
// the working folder.
std::string HostPathOf(const std::string& programPath) {
    std::string out = programPath;
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

const std::vector<std::string>& StartupAssetPaths() {
    // The list is built once by the static initializer and returned by reference on every later
    // call.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p = {
            "Tk951MunF\\Haikei00v5.png",   "Tk951MunF\\Haikei01v5.png",    "Tk951MunF\\Haikei02v5.png",
            "Tk951MunF\\Yajirushi03.png",  "Tk951MunF\\Tk951PosterS.png",  "Tk951MunF\\Tk951PosterS2.png",
            "Tk951MunF\\icon64x64.png",    "Tk951MunF\\Tk951kmSub.png",    "Tk951MunF\\icon192x192.png",
            "Tk951MunF\\Tk951parts.png",   "Tk951MunF\\EscMenu.png",       "Tk951MunF\\MenuData5.png",
            "Tk951MunF\\EscMenuData.png",  "Tk951MunJ\\x406.jpg",          "Tk951MunF\\MapSapporo1.png",
            "Tk951MunF\\MapSapporo2.png",  "Tk951MunF\\MapHakodate1.png",  "Tk951MunF\\MapHakodate2.png",
            "Tk951MunF\\TaxiMeter2.png",   "Tk951MunF\\TaxiMeter1.png",    "Tk951MunF\\Tk951datng.png",
            "Tk951kmK\\b04a.png",          "Tk951kmK\\b05a.png",           "Tk951kmK\\b05b.png",
            "Tk951kmK\\b05c.png",          "Tk951kmK\\b08a.png",           "Tk951kmK\\b03a.png",
            "Tk951kmK\\b03b.png",          "Tk951MunG\\White.png",         "Tk951MunF\\BlendGraphT.bmp",
            "Tk951kmC\\s28.ogg",           "Tk951kmC\\s47.ogg",            "Tk951kmC\\s52.ogg",
            "Tk951kmC\\s01.ogg",
        };
        char name[64];
        for (int i = 1; i <= 18; ++i) {
            std::snprintf(name, sizeof name, "Tk951kmK\\a%02d.png", i);
            p.push_back(name);
        }
        for (int i = 1; i <= 63; ++i) {
            // Skips 22..30, so the JPEG backgrounds are b01..b21 and b31..b63.
            if (i > 21 && i < 31) continue;
            std::snprintf(name, sizeof name, "Tk951kmK\\b%02d.jpg", i);
            p.push_back(name);
        }
        for (const char* o : {"Toumei", "22-1", "22-2", "40-1", "40-2", "56-1", "56-2", "82-1", "82-2",
                              "183-1", "183-2", "711-1", "711-2", "62-1", "62-2", "43-1", "43-2", "14-1",
                              "14-2", "24-1", "583-1", "40-3", "22b-1", "22b-2"}) {
            std::snprintf(name, sizeof name, "Tk951MunG\\%s.png", o);
            p.push_back(name);
        }
        // Music files are listed only for 19..29.
        for (int n = 19; n <= 29; ++n) {
            std::snprintf(name, sizeof name, "Tk951kmC\\%02d.ogg", n);
            p.push_back(name);
        }
        return p;
    }();
    return paths;
}

// Mono, 22050 Hz, planar float, encoded with libvorbis. Returns false at once if that encoder is
// absent or the ogg muxer cannot be set up.
bool WriteOggTone(const std::string& hostPath) {
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
    if (codec == nullptr) return false;
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "ogg", hostPath.c_str()) < 0) return false;
    AVStream* stream = avformat_new_stream(fmt, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_rate = 22050;
    av_channel_layout_default(&c->ch_layout, 1);
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->bit_rate = 48000;
    c->time_base = AVRational{1, c->sample_rate};
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // From here on, each step runs only while ok holds, yet the frees at the end still run on
    // every path.
    bool ok = avcodec_open2(c, codec, nullptr) >= 0;
    stream->time_base = c->time_base;
    ok = ok && avcodec_parameters_from_context(stream->codecpar, c) >= 0;
    ok = ok && avio_open(&fmt->pb, hostPath.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(fmt, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    // 11025 samples at 22050 Hz make half a second.
    const int total = 11025;  // half a second
    // A frame_size of 0 means the encoder takes any size; 1024 is then used.
    const int chunk = c->frame_size > 0 ? c->frame_size : 1024;
    // Sends one frame, or nullptr to flush, then pulls packets until the encoder needs input
    // (EAGAIN) or is finished (EOF). Timestamps are rescaled because the muxer may change the
    // stream time base in write_header.
    auto drain = [&](AVFrame* f) {
        if (avcodec_send_frame(c, f) < 0) return false;
        for (;;) {
            const int r = avcodec_receive_packet(c, pkt);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            av_packet_rescale_ts(pkt, c->time_base, stream->time_base);
            pkt->stream_index = stream->index;
            if (av_interleaved_write_frame(fmt, pkt) < 0) return false;
        }
    };
    // The last chunk is full size, so the tone can run past total. With chunk 1024 the loop sends
    // 11 frames, 11264 samples.
    for (int done = 0; ok && done < total; done += chunk) {
        frame->nb_samples = chunk;
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        // The layout is copied again on every pass because av_frame_unref below resets the frame's
        // fields and buffers.
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int i = 0; ok && i < chunk; ++i) {
            reinterpret_cast<float*>(frame->data[0])[i] =
                static_cast<float>(0.2 * std::sin(2.0 * M_PI * 440.0 * (done + i) / c->sample_rate));
        }
        // pts counts samples, matching the 1/sample_rate time base.
        frame->pts = done;
        ok = ok && drain(frame);
        av_frame_unref(frame);
    }
    ok = ok && drain(nullptr);
    // The trailer is written only on full success; pb is closed whenever avio_open opened it.
    if (fmt->pb != nullptr) {
        if (ok) av_write_trailer(fmt);
        avio_closep(&fmt->pb);
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    avformat_free_context(fmt);
    return ok;
}

namespace {

// The encoded files of the pack, made once per process: every test writes the same
// bytes, and encoding the large sheets and the tone costs more than writing them.
struct PackFiles {
    // Each buffer is shared by every pack path of its kind.
    std::vector<std::uint8_t> sheet, dialog, small, jpeg, bmp, ogg;
    // True only when the tone was encoded to a non-empty file.
    bool ok = false;
};

const PackFiles& EncodedPackFiles() {
    static const PackFiles files = [] {
        PackFiles f;
        f.sheet = SolidPng(1024, 1024, 40, 80, 120);
        f.dialog = SolidPng(1600, 900, 90, 60, 30);
        f.small = SolidPng(8, 8, 200, 100, 50);
        f.jpeg = MakeJpeg(8, 8, 10, 120, 200);
        // Sixteen pixel values of 1 over a two-entry palette.
        f.bmp = MakePaletteBmp(4, 4, false, std::vector<std::uint8_t>(16, 1), {0x000000, 0x808080});
        // The muxer writes through a path, so the tone goes to a temporary file that is read into
        // memory. Removal uses the error_code overload so a missing file neither throws nor fails
        // the build.
        const std::string tone = "./asset_pack_tone.ogg";
        if (WriteOggTone(tone)) {
            std::ifstream in(tone, std::ios::binary);
            f.ogg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::error_code ignored;
        std::filesystem::remove(tone, ignored);
        f.ok = !f.ogg.empty();
        return f;
    }();
    return files;
}

}  // namespace

// Returns false at once when the tone failed, since ok starts from files.ok.
bool WriteAssetPack() {
    const PackFiles& files = EncodedPackFiles();
    bool ok = files.ok;
    for (const std::string& p : StartupAssetPaths()) {
        const std::string host = HostPathOf(p);
        // Takes the last three characters as the extension, which relies on every listed path
        // being longer than that.
        const std::string ext = host.substr(host.size() - 3);
        if (ext == "ogg") {
            ok = ok && WriteBytes(host, files.ogg);
        } else if (ext == "jpg") {
            ok = ok && WriteBytes(host, files.jpeg);
        } else if (ext == "bmp") {
            ok = ok && WriteBytes(host, files.bmp);
        } else {
            // Tk951kmSub is tested before IsSheet, which also lists it, so it gets the 1600x900
            // picture. Other listed sheets get 1024x1024, and everything else gets 8x8.
            const bool dialogSheet = host.find("Tk951kmSub") != std::string::npos;
            ok = ok && WriteBytes(host, dialogSheet ? files.dialog : (IsSheet(host) ? files.sheet : files.small));
        }
    }
    return ok;
}
