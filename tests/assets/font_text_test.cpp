// Text drawing with fonts from font data files: the pen and line rules by measured
// widths and drawn pixels, Shift-JIS decoding, missing characters, the null drawing
// mode, the text watcher, and a golden picture of a line drawn with a built font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "font_fixtures.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"

namespace {

// A solid 1-bit block glyph.
FontWriteGlyph Block(std::uint32_t code, int width, int height, int drawX, int drawY, int advance) {
    FontWriteGlyph g;
    g.code = code;
    g.width = static_cast<std::uint16_t>(width);
    g.height = static_cast<std::uint16_t>(height);
    g.drawX = static_cast<std::int16_t>(drawX);
    g.drawY = static_cast<std::int16_t>(drawY);
    g.advance = static_cast<std::int16_t>(advance);
    g.pitch = FontImageRowBytes(0, width);
    g.image.assign(static_cast<std::size_t>(g.pitch) * static_cast<std::size_t>(height), 0xFF);
    g.packed = true;
    return g;
}

// A: advance 5, V: 6, あ: 12, ｱ: 6; the pair A V kerns by -2. Height 13 (14 in the
// cache), addHeight 2: lines are 12 pixels apart and drawn 1 pixel higher.
std::vector<std::uint8_t> BlockFont() {
    FontWriteInput in = SmallFont(1, 0, {Block('A', 3, 4, 1, 2, 5), Block('V', 4, 4, 1, 2, 6),
                                         Block(0x3042, 10, 10, 1, 1, 12), Block(0xFF71, 4, 8, 1, 2, 6)});
    in.kerning = {KerningPair{'A', 'V', -2, {}}};
    return FontBytes(in);
}

struct WidthCase {
    const char* text;
    int length;  // -1: the whole text
    int width;
};

const WidthCase kWidths[] = {
    {"A", -1, 5},
    {"AV", -1, 9},               // kerned
    {"VA", -1, 11},              // no pair for V A
    {"あｱA", -1, 23},            // two-byte, half-width katakana, ASCII
    {"AV\nああ", -1, 24},        // the widest line
    {"A\x82", -1, 5},            // a lone lead byte at the end stops the text
    {"あA", 1, 0},               // cut in the middle of a two-byte character
    {"あA", 2, 12},
    {"AzA", -1, 10},             // z is missing and skipped
    {"", -1, 0},
};

void ExpectWidths(int font) {
    for (const WidthCase& c : kWidths) {
        int length = c.length >= 0 ? c.length : static_cast<int>(std::string(c.text).size());
        EXPECT_EQ(c.width, KitGetTextWidth(c.text, length, font)) << c.text;
    }
}

TEST_F(FontTest, WidthsFollowAdvancesKerningAndLines) {
    int font = FontFromBytes(BlockFont());
    ASSERT_GT(font, 0);
    ExpectWidths(font);
    EXPECT_EQ(12, KitGetFontLineHeight(font));
    KitSetFontSpacing(font, 1);
    EXPECT_EQ(11, KitGetTextWidth("AV", 2, font));
    KitSetFontLineSpacing(font, 20);
    EXPECT_EQ(20, KitGetFontLineHeight(font));
    EXPECT_EQ(-1, KitGetTextWidth("A", 1, 0));
}

class FontNullModeTest : public FontTest {
protected:
    FontNullModeTest() { drawMode = kKitDrawNull; }
};

TEST_F(FontNullModeTest, WidthsAreTheSameWithoutDrawing) {
    int font = FontFromBytes(BlockFont());
    ASSERT_GT(font, 0);
    ExpectWidths(font);
    EXPECT_EQ(0, KitDrawText(0, 0, "AV", MakeColor(0, 0, 0), font));
}

// The texts the kit's text watcher saw.
std::vector<std::string> watched;
void Watch(int x, int y, const char* text, std::uint32_t color, int font) {
    watched.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(color) + "," +
                      std::to_string(font) + "," + text);
}

// Each text the kit accepts reaches the watcher once, as given, formatted texts
// formatted; a bad handle's does not, and nothing after the watcher is taken away.
void ExpectWatcherSeesTheTextsDrawn(int font) {
    watched.clear();
    KitSetTextWatcher(Watch);
    EXPECT_EQ(0, KitDrawText(3, 4, "AV", 0x102030u, font));
    EXPECT_EQ(0, KitDrawTextFormat(5, 6, 0x405060u, font, "%d%s", 12, "あ"));
    EXPECT_EQ(-1, KitDrawText(7, 8, "A", 0, 0));
    KitSetTextWatcher(nullptr);
    EXPECT_EQ(0, KitDrawText(9, 9, "V", 0, font));
    const std::string f = std::to_string(font);
    const std::vector<std::string> expected = {"3,4," + std::to_string(0x102030) + "," + f + ",AV",
                                               "5,6," + std::to_string(0x405060) + "," + f + ",12あ"};
    EXPECT_EQ(expected, watched);
}

TEST_F(FontTest, TheTextWatcherSeesEveryTextDrawn) {
    const int font = FontFromBytes(BlockFont());
    ASSERT_GT(font, 0);
    ExpectWatcherSeesTheTextsDrawn(font);
}

TEST_F(FontNullModeTest, TheTextWatcherSeesTheTextsThatAreNotDrawn) {
    const int font = FontFromBytes(BlockFont());
    ASSERT_GT(font, 0);
    ExpectWatcherSeesTheTextsDrawn(font);
}

bool Lit(int picture, int x, int y) {
    std::uint32_t argb = 0;
    KitGetPicturePixel(picture, x, y, &argb);
    return (argb & 0xFFFFFF) != 0;
}

TEST_F(FontTest, GlyphsAreDrawnAtThePenAndLinePositions) {
    int font = FontFromBytes(BlockFont());
    ASSERT_GT(font, 0);
    int surface = KitMakeScreen(64, 48, 0);
    ASSERT_EQ(0, KitSetDrawTarget(surface));
    ASSERT_EQ(0, KitDrawText(10, 20, "AV\nA", MakeColor(255, 255, 255), font));
    // A: x 11..13, y 21..24 (drawY 2, half of addHeight 1 higher).
    EXPECT_TRUE(Lit(surface, 11, 21));
    EXPECT_TRUE(Lit(surface, 13, 24));
    EXPECT_FALSE(Lit(surface, 10, 21));
    EXPECT_FALSE(Lit(surface, 11, 20));
    EXPECT_FALSE(Lit(surface, 11, 25));
    // V after the kerned advance 5 - 2: x 14..17.
    EXPECT_TRUE(Lit(surface, 14, 21));
    EXPECT_TRUE(Lit(surface, 17, 24));
    EXPECT_FALSE(Lit(surface, 18, 21));
    // The second line 12 pixels lower, back at x.
    EXPECT_TRUE(Lit(surface, 11, 33));
    EXPECT_FALSE(Lit(surface, 11, 32));
    EXPECT_FALSE(Lit(surface, 14, 33));
    // Drawing across the edges is cut, not wrapped.
    EXPECT_EQ(0, KitDrawText(-2, -3, "ああ", MakeColor(255, 255, 255), font));
    EXPECT_EQ(0, KitDrawText(60, 45, "ああ", MakeColor(255, 255, 255), font));
    EXPECT_EQ(0, KitDrawText(-2000000000, 2000000000, "ああ", MakeColor(255, 255, 255), font));
}

TEST_F(FontTest, AMissingCharacterIsSkippedAndLoggedOnce) {
    int font = FontFromBytes(BlockFont());
    ASSERT_GT(font, 0);
    KitLogLines().clear();
    EXPECT_EQ(10, KitGetTextWidth("AzAz", 4, font));
    int surface = KitMakeScreen(32, 32, 0);
    KitSetDrawTarget(surface);
    KitDrawText(0, 0, "zz", MakeColor(255, 255, 255), font);
    int lines = 0;
    for (const std::string& line : KitLogLines()) lines += line.find("U+007A") != std::string::npos;
    EXPECT_EQ(1, lines);
}

TEST_F(FontTest, ShiftJisDecodingTakesWholeCharacters) {
    struct Case {
        const char* bytes;
        int taken;
        std::uint32_t code;
    };
    const Case cases[] = {
        {"A", 1, 'A'},       {"\xB1", 1, 0xFF71},  {"\x82\xA0", 2, 0x3042}, {"\x8A\xBF", 2, 0x6F22},
        {"\x82", 0, 0},      {"\x82\x20", 1, 0},   {"", 0, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t code = 99;
        std::size_t length = std::string(c.bytes).size();
        EXPECT_EQ(c.taken, KitDecodeTextChar(932, c.bytes, length, &code)) << c.bytes;
        EXPECT_EQ(c.code, code) << c.bytes;
    }
}

// A line of kanji, kana, half-width katakana and ASCII in the built 24-pixel font,
// compared with tests/assets/golden/font_line.png (each channel within kTolerance).
// TK_UPDATE_GOLDEN=1 writes the picture anew.
TEST_F(FontTest, ALineInTheBuiltFontMatchesItsGoldenPicture) {
    constexpr int kWidth = 360;
    constexpr int kHeight = 40;
    constexpr int kTolerance = 2;
    std::string fontPath = std::string(TK_BINARY_DIR) + "/play/Tk951kmE/JNRF24.dft";
    int font = LoadFontData(fontPath.c_str(), 0);
    ASSERT_GT(font, 0) << fontPath << " (made by the build)";
    int surface = KitMakeScreen(kWidth, kHeight, 0);
    KitSetDrawTarget(surface);
    KitDrawBox(0, 0, kWidth, kHeight, MakeColor(240, 236, 224), 1);
    KitLogLines().clear();
    const char* text = "札幌駅 きっぷ ｷｯﾌﾟ Ver.5.07a";
    ASSERT_EQ(0, KitDrawText(4, 8, text, MakeColor(16, 32, 96), font));
    EXPECT_TRUE(KitLogLines().empty()) << KitLogLines().front();
    int width = KitGetTextWidth(text, static_cast<int>(std::string(text).size()), font);
    // Full-width characters advance 24, half-width ones 12.
    EXPECT_EQ(6 * 24 + 16 * 12, width);

    std::string path = std::string(TK_SOURCE_DIR) + "/tests/assets/golden/font_line.png";
    const char* update = std::getenv("TK_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_EQ(0, KitSavePicturePng(surface, path.c_str())) << path;
        return;
    }
    int golden = KitLoadPicture(path.c_str());
    ASSERT_GT(golden, 0) << "missing golden picture " << path << " (TK_UPDATE_GOLDEN=1 makes it)";
    int w = 0, h = 0;
    KitGetPictureSize(golden, &w, &h);
    ASSERT_EQ(kWidth, w);
    ASSERT_EQ(kHeight, h);
    int worst = 0, worstX = 0, worstY = 0, inked = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t a = 0, b = 0;
            KitGetPicturePixel(surface, x, y, &a);
            KitGetPicturePixel(golden, x, y, &b);
            inked += (a & 0xFF) < 200;
            for (int s = 0; s < 24; s += 8) {
                int d = std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << "differs by " << worst << " at (" << worstX << ", " << worstY << ")";
    EXPECT_GT(inked, 500);
    KitDeletePicture(golden);
}

}  // namespace
