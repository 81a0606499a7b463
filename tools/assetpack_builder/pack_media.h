// Sounds and movies of the pack: generated tones written as Ogg Vorbis, and short
// movies drawn frame by frame and written as MP4 (MPEG-4 part 2 pictures, an AAC
// sound track) through FFmpeg.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pack_draw.h"

inline constexpr int kSoundRate = 22050;

// One note of a generated piece: start and length in seconds, frequencies of the
// chord (Hz), loudness 0..1.
struct Note {
    double start;
    double length;
    std::vector<double> frequencies;
    double loudness;
};

// Mixes the notes into mono samples of the given length (seconds).
std::vector<float> RenderNotes(const std::vector<Note>& notes, double seconds);
// Writes mono samples at kSoundRate as an Ogg Vorbis file. false on failure.
bool WriteOggVorbis(const std::vector<float>& samples, const std::string& path);

// Writes a movie of frameCount frames at fps frames per second; drawFrame paints
// frame i on the canvas (width x height, even sizes). `sound` (mono samples at
// kSoundRate; none when empty) becomes its sound track. false on failure.
bool WriteMovie(const std::string& path, int width, int height, int fps, int frameCount,
                const std::function<void(Canvas*, int)>& drawFrame, const std::vector<float>& sound);
