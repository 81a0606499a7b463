// Small sound and movie files made at test time with the media libraries' own
// encoders, so the tests need no stored media.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Audio: `frames` frames of a tone (left 440 Hz, right 660 Hz, amplitude 0.25; a
// mono file has the left tone) at `rate`. codec "libvorbis" or "libopus"; the
// container is Ogg. True on success.
bool WriteToneFile(const std::string& path, const char* codec, int rate, int channels,
                   int frames);

// Video: `count` frames of w x h at `fps` frames a second; frame k is a flat grey of
// level FixtureGrey(k). codec "libtheora" (Ogg container) or "mpeg4" (MP4 container).
// With withAudio an AAC (MP4) or Vorbis (Ogg) tone track of the same length is added.
bool WriteMovieFile(const std::string& path, const char* codec, int w, int h, int fps,
                    int count, bool withAudio);

// Byte spans (offset, size) of the audio packets of a media file, as its container
// places them, and the audio decoder's set-up bytes the container keeps (empty when
// the file cannot be read or has no audio).
std::vector<std::pair<std::size_t, std::size_t>> AudioPacketSpans(const std::string& path);
std::string AudioSetupBytes(const std::string& path);

inline int FixtureGrey(int k) { return 30 + (k * 17) % 200; }

// A file name of this process ("<stem>_<pid><extension>") for files a test rewrites.
std::string ProcessFileName(const char* stem, const char* extension);

// Reads a whole file; empty on failure.
std::string ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// Collects the kit's log lines from now on (replacing what was collected).
void CaptureKitLog();
const std::string& CapturedKitLog();
