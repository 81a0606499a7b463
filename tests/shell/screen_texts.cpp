#include "shell/screen_texts.h"

#include <cinttypes>
#include <fstream>
#include <sstream>

#include "kit/kit_charset.h"
#include "kit/kit_text.h"

namespace {

std::string drawn;

void NoteText(int x, int y, const char* text, std::uint32_t color, int font) {
    char head[64];
    std::snprintf(head, sizeof head, "%d %d %06" PRIx32 " %d ", x, y, color, font);
    drawn += head;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            drawn += "\\n";
        } else {
            drawn += *c;
        }
    }
    drawn += '\n';
}

}  // namespace

void WatchScreenTexts(bool on) {
    KitSetTextWatcher(on ? NoteText : nullptr);
    drawn.clear();
}

std::string TakeScreenTexts() {
    std::string texts;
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
