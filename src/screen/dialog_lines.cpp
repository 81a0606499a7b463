// The recorded text lines of the dialogs.
#include "screen/dialog_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "assets/asset_load.h"
#include "kit/kit_text.h"
#include "rules/notify.h"

// Holds at most kDialogLineCapacity lines. Entries at dialogLineCount and above keep data from
// earlier frames.
DialogLine dialogLines[kDialogLineCapacity];
int dialogLineCount = 0;

namespace {

// Maps a font index to its loaded handle. An index outside 0..kFontCount-1 gives -1, which is
// passed on to the kit calls as is.
int FontHandle(int font) { return font >= 0 && font < kFontCount ? FontHandles[font] : -1; }

}  // namespace

void ClearDialogLines() { dialogLineCount = 0; }

void DrawDialogLine(int x, int y, const char* text, std::int32_t colour, int font) {
    if (text == nullptr) return;
    char cut[kDialogLineTextSize];
    // The text is cut once into a record-sized buffer, so the drawn text and the recorded text are
    // always the same bytes.
    CopyShiftJisText(cut, sizeof cut, text);
    KitDrawText(x, y, cut, static_cast<std::uint32_t>(colour), FontHandle(font));
    // A full list still draws the text; only recording is skipped, so a 25th line shows on screen
    // but FindDialogLine cannot find it.
    if (dialogLineCount < 0 || dialogLineCount >= kDialogLineCapacity) return;
    DialogLine& line = dialogLines[dialogLineCount++];
    line.x = x;
    line.y = y;
    line.font = font;
    line.colour = colour;
    std::memcpy(line.text, cut, sizeof cut);
}

void DrawDialogLineFormat(int x, int y, std::int32_t colour, int font, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DrawDialogLine(x, y, text, colour, font);
}

int DialogTextWidth(const char* text, int font) {
    const int width = KitGetTextWidth(text, static_cast<int>(std::strlen(text)), FontHandle(font));
    // A negative width from the kit is reported as 0.
    return width > 0 ? width : 0;
}

const DialogLine* FindDialogLine(const char* text) {
    // Searches in drawing order and returns the first exact match, so a text drawn twice yields
    // its earlier place.
    for (int i = 0; i < dialogLineCount && i < kDialogLineCapacity; ++i) {
        if (std::strcmp(dialogLines[i].text, text) == 0) return &dialogLines[i];
    }
    return nullptr;
}
