/*
 * Gathers what the kit's text and picture watchers report into one shared string, a line per drawn
 * text or picture, and hands it out through TakeScreenTexts. WatchScreenTexts installs NoteText
 * and empties the buffer, while WatchScreenPictures installs NotePicture without emptying it, so
 * picture lines fall between the text lines in drawing order. A recording is a run of frames, each
 * a header line "@ minute frame length" followed by exactly length raw bytes. ReadableTexts turns
 * a buffer into UTF-8 line by line.
 */
#include "shell/screen_texts.h"

#include <cinttypes>
#include <cstring>
#include <fstream>
#include <sstream>

#include "kit/kit_charset.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_surface.h"
#include "kit/kit_text.h"

namespace {

// Shared by both watchers; only WatchScreenTexts and TakeScreenTexts empty it.
std::string drawn;

void NoteText(int x, int y, const char* text, std::uint32_t color, int font) {
    char head[64];
    // Prefix "x y colour font ", colour as six lower-case hex digits: (10, 20, 0xff, 1) gives "10
    // 20 0000ff 1 ".
    std::snprintf(head, sizeof head, "%d %d %06" PRIx32 " %d ", x, y, color, font);
    drawn += head;
    // A line end inside a text becomes a backslash and an n, so each text stays one line for
    // ReadableTexts and for anything that compares recordings line by line.
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            drawn += "\\n";
        } else {
            drawn += *c;
        }
    }
    drawn += '\n';
}

std::string Label(int picture) {
    char label[512];
    KitGetPictureLabel(picture, label, sizeof label);
    return label;
}

void NotePicture(const KitPictureDraw& d) {
    int red = 0, green = 0, blue = 0;
    KitGetDrawBrightness(&red, &green, &blue);
    char line[1536];
    // The brightness is read as the picture is drawn; only rotated and wipe draws add fields after
    // this common part.
    std::snprintf(line, sizeof line, "#picture %s %s <- %s %d %d %d %d t%d light %d,%d,%d", d.how,
                  Label(d.target).c_str(), Label(d.picture).c_str(), d.x1, d.y1, d.x2, d.y2, d.transparent, red,
                  green, blue);
    drawn += line;
    if (std::strcmp(d.how, "rotated") == 0) {
        std::snprintf(line, sizeof line, " scale %.4f angle %.4f mirrored %d", d.scale, d.angle, d.mirrored);
        drawn += line;
    } else if (std::strcmp(d.how, "wipe") == 0) {
        std::snprintf(line, sizeof line, " through %s threshold %d border %d", Label(d.pattern).c_str(), d.threshold,
                      d.borderRange);
        drawn += line;
    }
    drawn += '\n';
}

}  // namespace

void WatchScreenPictures(bool on) { KitSetPictureWatcher(on ? NotePicture : nullptr); }

void WatchScreenTexts(bool on) {
    KitSetTextWatcher(on ? NoteText : nullptr);
    drawn.clear();
}

std::string TakeScreenTexts() {
    std::string texts;
    // Swapping hands the lines over without a copy and leaves the buffer empty for the next frame.
    texts.swap(drawn);
    return texts;
}

void WriteFrameTexts(std::FILE* file, const FrameTexts& frame) {
    std::fprintf(file, "@ %d %d %zu\n", frame.tripMinute, frame.frame, frame.texts.size());
    std::fwrite(frame.texts.data(), 1, frame.texts.size(), file);
}

std::vector<FrameTexts> ReadFrameTexts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<FrameTexts> frames;
    std::string head;
    while (std::getline(in, head)) {
        FrameTexts f;
        std::size_t length = 0;
        // Reading stops at the first header that does not parse and keeps the frames read so far;
        // a body shorter than its stated length drops that frame and stops too.
        if (std::sscanf(head.c_str(), "@ %d %d %zu", &f.tripMinute, &f.frame, &length) != 3) break;
        f.texts.resize(length);
        if (!in.read(f.texts.data(), static_cast<std::streamsize>(length))) break;
        frames.push_back(std::move(f));
    }
    return frames;
}

std::string ReadableTexts(const std::string& texts) {
    std::istringstream in(texts);
    std::string line;
    std::string out;
    while (std::getline(in, line)) {
        char utf8[1024];
        // A line that fails to convert is kept as its raw bytes behind a marker.
        if (KitCp932ToUtf8(line.c_str(), utf8, sizeof utf8) < 0) {
            out += "(not Shift-JIS) ";
            out += line;
        } else {
            out += utf8;
        }
        out += '\n';
    }
    return out;
}
