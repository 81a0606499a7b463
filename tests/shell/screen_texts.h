// The texts the journey screen draws, frame by frame, as the kit's text watcher sees
// them (in the null drawing mode as in the raster mode): each text with its position,
// colour and font, in the order drawn. A recording is a file of frames, each under the
// game time at which the frame was drawn.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct FrameTexts {
    int tripMinute = 0;  // (trip day - 1) x 1440 + minute of the day
    int frame = 0;       // frame in the minute
    std::string texts;   // one line a text: "x y colour font text" (a line end in a text as "\n")
};

// Installs (or removes) the watcher that collects the texts drawn.
void WatchScreenTexts(bool on);
// Installs (or removes) the watcher that adds the pictures drawn to the same texts,
// a line each: "#picture <how> <target> <- <picture> <box> ...", pictures named by
// what they were made from (the same in every run).
void WatchScreenPictures(bool on);
// The texts drawn since the last call, and a fresh start.
std::string TakeScreenTexts();

// Appends a frame to an open recording; reads a whole recording (empty when the file
// cannot be read).
void WriteFrameTexts(std::FILE* file, const FrameTexts& frame);
std::vector<FrameTexts> ReadFrameTexts(const std::string& path);

// The same texts in UTF-8, for a message.
std::string ReadableTexts(const std::string& texts);
