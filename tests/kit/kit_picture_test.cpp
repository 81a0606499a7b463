#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit_draw.h"
#include "kit/kit_internal.h"
#include "kit/kit_picture.h"
#include "kit_fixture.h"
#include "kit_images.h"

namespace {

using KitPictureTest = KitTest;

std::uint32_t Pixel(int picture, int x, int y) {
    std::uint32_t p = 0;
    EXPECT_EQ(0, KitGetPicturePixel(picture, x, y, &p));
    return p;
}

void ExpectNear(std::uint32_t want, std::uint32_t got, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((want >> shift) & 0xFF);
        int b = static_cast<int>((got >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - b), tolerance) << std::hex << want << " " << got;
    }
}

TEST_F(KitPictureTest, PalettePngKeepsItsTransparency) {
    std::vector<std::uint8_t> palette = {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 128};
    auto png = MakePalettePng(2, 2, {0, 1, 2, 0}, palette);
    int pic = KitLoadPictureFromMemory(png.data(), png.size());
    ASSERT_GT(pic, 0);
    EXPECT_EQ(1, KitPictureHasAlpha(pic));
    int w, h;
    EXPECT_EQ(0, KitGetPictureSize(pic, &w, &h));
    EXPECT_EQ(2, w);
    EXPECT_EQ(2, h);
    EXPECT_EQ(0xFFFF0000u, Pixel(pic, 0, 0));
    EXPECT_EQ(0u, Pixel(pic, 1, 0) >> 24);
    ExpectNear(0x8000FF00u, Pixel(pic, 0, 1), 2);
}

TEST_F(KitPictureTest, JpegAndBmpLoad) {
    auto jpeg = MakeJpeg(16, 8, 200, 100, 50);
    int j = KitLoadPictureFromMemory(jpeg.data(), jpeg.size());
    ASSERT_GT(j, 0);
    EXPECT_EQ(0, KitPictureHasAlpha(j));
    ExpectNear(0xFFC86432u, Pixel(j, 5, 5), 4);

    for (bool topDown : {false, true}) {
        auto bmp = MakePaletteBmp(3, 2, topDown, {0, 1, 2, 2, 1, 0},
                                  {0x000000, 0x102030, 0xFFFFFF});
        int b = KitLoadPictureFromMemory(bmp.data(), bmp.size());
        ASSERT_GT(b, 0);
        EXPECT_EQ(0xFF000000u, Pixel(b, 0, 0));
        EXPECT_EQ(0xFF102030u, Pixel(b, 1, 0));
        EXPECT_EQ(0xFFFFFFFFu, Pixel(b, 0, 1));
        EXPECT_EQ(0xFF000000u, Pixel(b, 2, 1));
    }
}

// The rows of a BMP of width x 3 from its rows in picture order (each made by row(y)),
// padded to 4 bytes, stored bottom-up or top-down.
template <typename RowBytes>
std::vector<std::uint8_t> BmpRows(int height, bool topDown, RowBytes row) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < height; ++i) {
        std::vector<std::uint8_t> bytes = row(topDown ? i : height - 1 - i);
        bytes.resize((bytes.size() + 3) & ~static_cast<std::size_t>(3), 0);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

// Every storage the BMP reader takes gives the pixels it stores, bottom-up and top-down.
// The picture is 11 x 3 (a whole byte of 1-bit pixels and a part; an odd count of 4-bit
// ones), its pixel (x, y) the entry (x + 2y) % 4 of a table of four.
TEST_F(KitPictureTest, EveryBmpStorageDecodesToItsPixelsInEitherRowOrder) {
    constexpr int kWidth = 11;
    constexpr int kHeight = 3;
    auto entry = [](int x, int y) { return (x + 2 * y) % 4; };
    const std::vector<std::uint32_t> palette = {0x000000, 0x102030, 0xFFFFFF, 0xC08040};
    const std::uint32_t paletteArgb[4] = {0xFF000000u, 0xFF102030u, 0xFFFFFFFFu, 0xFFC08040u};
    struct Storage {
        const char* what;
        int bits;
        int compression;
        std::vector<std::uint32_t> palette;
        std::vector<std::uint32_t> masks;
        std::uint32_t stored[4];  // the stored value of each entry (direct storages)
        std::uint32_t argb[4];    // the picture's pixel of each entry
        int alpha;
    };
    const Storage storages[] = {
        {"1 bit", 1, 0, {0x000000, 0xC08040}, {}, {}, {0xFF000000u, 0xFFC08040u, 0xFF000000u, 0xFFC08040u}, 0},
        {"4 bits", 4, 0, palette, {}, {}, {paletteArgb[0], paletteArgb[1], paletteArgb[2], paletteArgb[3]}, 0},
        {"8 bits", 8, 0, palette, {}, {}, {paletteArgb[0], paletteArgb[1], paletteArgb[2], paletteArgb[3]}, 0},
        {"8 bits run-length", 8, 1, palette, {}, {}, {paletteArgb[0], paletteArgb[1], paletteArgb[2], paletteArgb[3]}, 0},
        {"16 bits 5-5-5", 16, 0, {}, {}, {0x0000, 0x7FFF, 0x4104, 0x7C10},
         {0xFF000000u, 0xFFFFFFFFu, 0xFF844221u, 0xFFFF0084u}, 0},
        {"16 bits 5-6-5", 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x0000, 0xFFFF, 0x8408, 0xF810},
         {0xFF000000u, 0xFFFFFFFFu, 0xFF848242u, 0xFFFF0084u}, 0},
        {"24 bits", 24, 0, {}, {}, {0x000000, 0x102030, 0xFFFFFF, 0xC08040},
         {paletteArgb[0], paletteArgb[1], paletteArgb[2], paletteArgb[3]}, 0},
        {"32 bits, the fourth byte unused", 32, 0, {}, {}, {0x55000000, 0x00102030, 0xAAFFFFFF, 0x01C08040},
         {paletteArgb[0], paletteArgb[1], paletteArgb[2], paletteArgb[3]}, 0},
        // (read back with straight alpha)
        {"32 bits with alpha", 32, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
         {0xFF102030, 0x80FF4000, 0x00FFFFFF, 0xFFFFFFFF}, {0xFF102030u, 0x80FF4000u, 0u, 0xFFFFFFFFu}, 1},
    };
    for (const Storage& st : storages) {
        auto row = [&](int y) {
            std::vector<std::uint8_t> bytes;
            if (st.bits == 1 || st.bits == 4) {
                const int perByte = 8 / st.bits;
                bytes.assign((kWidth + perByte - 1) / perByte, 0);
                for (int x = 0; x < kWidth; ++x) {
                    const int value = st.bits == 1 ? entry(x, y) % 2 : entry(x, y);
                    bytes[x / perByte] |= static_cast<std::uint8_t>(value << (8 - st.bits * (x % perByte + 1)));
                }
            } else if (st.bits == 8 && st.compression == 0) {
                for (int x = 0; x < kWidth; ++x) bytes.push_back(static_cast<std::uint8_t>(entry(x, y)));
            } else if (st.bits == 8) {
                // Five indices as they are (padded to six bytes), then runs of one.
                bytes = {0, 5};
                for (int x = 0; x < 5; ++x) bytes.push_back(static_cast<std::uint8_t>(entry(x, y)));
                bytes.push_back(0);
                for (int x = 5; x < kWidth; ++x) {
                    bytes.push_back(1);
                    bytes.push_back(static_cast<std::uint8_t>(entry(x, y)));
                }
                bytes.push_back(0);
                bytes.push_back(0);
            } else {
                for (int x = 0; x < kWidth; ++x) {
                    const std::uint32_t v = st.stored[entry(x, y)];
                    for (int k = 0; k < st.bits / 8; ++k) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
                }
            }
            return bytes;
        };
        for (bool topDown : {false, true}) {
            std::vector<std::uint8_t> data;
            if (st.compression == 1) {
                for (int i = 0; i < kHeight; ++i) {
                    const std::vector<std::uint8_t> bytes = row(topDown ? i : kHeight - 1 - i);
                    data.insert(data.end(), bytes.begin(), bytes.end());
                }
                data.back() = 1;  // the last row ends the picture
            } else {
                data = BmpRows(kHeight, topDown, row);
            }
            const auto bmp = MakeBmp(kWidth, topDown ? -kHeight : kHeight, st.bits, st.compression, st.palette,
                                     st.masks, data);
            KitLogLines().clear();
            const int pic = KitLoadPictureFromMemory(bmp.data(), bmp.size());
            ASSERT_GT(pic, 0) << st.what << (topDown ? ", top-down" : "");
            EXPECT_TRUE(KitLogLines().empty()) << st.what;
            EXPECT_EQ(st.alpha, KitPictureHasAlpha(pic)) << st.what;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    EXPECT_EQ(st.argb[entry(x, y)], Pixel(pic, x, y))
                        << st.what << (topDown ? ", top-down" : "") << " at " << x << ", " << y;
                }
            }
            int width = 0;
            int height = 0;
            int alpha = -1;
            EXPECT_EQ(0, KitPeekImage(bmp.data(), bmp.size(), "x.bmp", &width, &height, &alpha)) << st.what;
            EXPECT_EQ(kWidth, width);
            EXPECT_EQ(kHeight, height);
            EXPECT_EQ(st.alpha, alpha) << st.what;
            EXPECT_EQ(0, KitDeletePicture(pic));
        }
    }
}

// Run-length codes that pass pixels over (a move, a row or the picture ended early)
// leave them the palette's first colour; a run ends at its row's last pixel.
TEST_F(KitPictureTest, PixelsRunLengthCodesPassOverTakeThePalettesFirstColour) {
    const std::vector<std::uint32_t> palette = {0x0000FF, 0xFF0000, 0x00FF00};
    const std::uint32_t k = 0xFF0000FFu;  // entry 0
    const std::uint32_t r = 0xFFFF0000u;
    const std::uint32_t g = 0xFF00FF00u;
    // 5 x 4, bottom-up. Bottom row: 2 red, a move 2 right and 1 up; the row above: from
    // x 4, 1 green, end of row; then 5 red (the whole row); then 1 green and the end.
    const std::vector<std::uint8_t> codes = {2, 1, 0, 2, 2, 1, 1, 2, 0, 0, 5, 1, 0, 0, 1, 2, 0, 1};
    const auto bmp = MakeBmp(5, 4, 8, 1, palette, {}, codes);
    const int pic = KitLoadPictureFromMemory(bmp.data(), bmp.size());
    ASSERT_GT(pic, 0);
    const std::uint32_t want[4][5] = {
        {g, k, k, k, k},
        {r, r, r, r, r},
        {k, k, k, k, g},
        {r, r, k, k, k},
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(want[y][x], Pixel(pic, x, y)) << x << ", " << y;
    }
}

// Run-length codes that leave the picture or the bytes are refused, by the decoding
// and by the checks without pixels alike, with a log line.
TEST_F(KitPictureTest, RunLengthCodesOutsideThePictureOrTheBytesAreRefused) {
    struct Codes {
        const char* what;
        std::vector<std::uint8_t> codes;
    };
    // A picture of 4 x 2.
    const Codes cases[] = {
        {"no end code", {4, 1, 0, 0, 4, 1, 0, 0}},
        {"cut inside a pair", {4, 1, 0, 0, 4, 1, 0}},
        {"a run one past the row", {5, 1, 0, 0, 4, 1, 0, 1}},
        {"runs one past the row", {3, 1, 2, 1, 0, 1}},
        {"a run on a third row", {0, 0, 0, 0, 1, 1, 0, 1}},
        {"a third end of row", {0, 0, 0, 0, 0, 0, 0, 1}},
        {"a move one past the row", {1, 1, 0, 2, 4, 0, 0, 1}},
        {"a move one past the last row", {0, 2, 0, 3, 0, 1}},
        {"a move cut short", {0, 2, 1}},
        {"indices one past the row", {0, 5, 1, 1, 1, 1, 1, 0, 0, 1}},
        {"indices past the bytes", {0, 4, 1, 1, 1}},
        {"indices without their pad byte", {0, 3, 1, 1, 1}},
    };
    for (const Codes& c : cases) {
        const auto bmp = MakeBmp(4, 2, 8, 1, {0x000000, 0xFFFFFF}, {}, c.codes);
        KitLogLines().clear();
        EXPECT_EQ(-1, KitLoadPictureFromMemory(bmp.data(), bmp.size())) << c.what;
        EXPECT_FALSE(KitLogLines().empty()) << c.what;
        int width = 0;
        int height = 0;
        int alpha = 0;
        EXPECT_EQ(-1, KitPeekImage(bmp.data(), bmp.size(), "x.bmp", &width, &height, &alpha)) << c.what;
    }
    // At the bounds: a run to the row's last pixel, a move onto the last row's end, the
    // rows ended and then the picture.
    const Codes whole[] = {
        {"a run to the row's end", {4, 1, 0, 0, 4, 1, 0, 1}},
        {"a move to the last row's last place", {0, 2, 4, 1, 0, 1}},
        {"every row ended, then the picture", {0, 0, 0, 0, 0, 1}},
    };
    for (const Codes& c : whole) {
        const auto bmp = MakeBmp(4, 2, 8, 1, {0x000000, 0xFFFFFF}, {}, c.codes);
        const int pic = KitLoadPictureFromMemory(bmp.data(), bmp.size());
        EXPECT_GT(pic, 0) << c.what;
        EXPECT_EQ(0, KitDeletePicture(pic));
    }
}

TEST_F(KitPictureTest, BmpWrittenByTheKitReadsBack) {
    std::vector<std::uint32_t> pixels(5 * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x0A0B0C);
    }
    int pic = KitCreatePictureFromPixels(5, 3, pixels.data(), 5, 0);
    ASSERT_GT(pic, 0);
    std::filesystem::create_directories("SaveData");
    ASSERT_EQ(0, KitSavePictureBmp(pic, "SaveData\\thumb.bmp"));
    int back = KitLoadPicture("SaveData\\thumb.bmp");
    ASSERT_GT(back, 0);
    int w, h;
    KitGetPictureSize(back, &w, &h);
    EXPECT_EQ(5, w);
    EXPECT_EQ(3, h);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels[y * 5 + x], Pixel(back, x, y));
    }
    EXPECT_EQ(-1, KitSavePictureBmp(pic, "NoSuchFolder\\x\\thumb.bmp"));
}

struct DamagedCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

TEST_F(KitPictureTest, DamagedOrOversizedPicturesGiveMinusOneAndALogLine) {
    auto png = MakeRgbaPng(4, 4, std::vector<std::uint8_t>(64, 200));
    auto hugePng = png;
    SetPngSize(&hugePng, 100000, 100000);
    auto widePng = png;
    SetPngSize(&widePng, 8193, 1);
    auto jpeg = MakeJpeg(16, 16, 1, 2, 3);
    auto hugeJpeg = jpeg;
    for (std::size_t i = 0; i + 8 < hugeJpeg.size(); ++i) {
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) {
            hugeJpeg[i + 5] = hugeJpeg[i + 7] = 0xEA;  // 60000-odd lines and columns
            break;
        }
    }
    auto bmp = MakePaletteBmp(4, 4, false, std::vector<std::uint8_t>(16, 1), {0, 0xFFFFFF});
    auto hugeBmp = bmp;
    PutLe32(&hugeBmp, 18, 40000);
    PutLe32(&hugeBmp, 22, 40000);
    auto shortBmp = bmp;
    shortBmp.resize(shortBmp.size() - 3);
    auto negativeBmp = bmp;
    PutLe32(&negativeBmp, 18, static_cast<std::uint32_t>(-4));
    auto paletteBmp = bmp;
    PutLe32(&paletteBmp, 46, 5000);
    auto headerBmp = bmp;
    PutLe32(&headerBmp, 14, 0x7FFFFFF0);
    auto offsetBmp = bmp;
    PutLe32(&offsetBmp, 10, 0xFFFFFFF0);
    auto rleBmp = bmp;
    rleBmp[30] = 1;
    DamagedCase cases[] = {
        {"empty", {}},
        {"unknown", {'G', 'I', 'F', '8', '9', 'a'}},
        {"png cut", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"png huge", hugePng},
        {"png too wide", widePng},
        {"jpeg cut", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"jpeg huge", hugeJpeg},
        {"bmp huge", hugeBmp},
        {"bmp cut", shortBmp},
        {"bmp negative width", negativeBmp},
        {"bmp palette", paletteBmp},
        {"bmp header", headerBmp},
        {"bmp offset", offsetBmp},
        {"bmp rle", rleBmp},
    };
    for (const DamagedCase& c : cases) {
        KitLogLines().clear();
        EXPECT_EQ(-1, KitLoadPictureFromMemory(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(KitLogLines().empty()) << c.what;
    }
    KitLogLines().clear();
    EXPECT_EQ(-1, KitLoadPicture("NoSuchFolder\\none.png"));
    EXPECT_EQ(1u, KitLogLines().size());
}

TEST_F(KitPictureTest, CutOutsShareTheirSourcesPixels) {
    int source = KitMakeScreen(20, 10, 0);
    ASSERT_GT(source, 0);
    int cut = KitCutPicture(source, 5, 2, 10, 6);
    ASSERT_GT(cut, 0);
    int w, h;
    KitGetPictureSize(cut, &w, &h);
    EXPECT_EQ(10, w);
    EXPECT_EQ(6, h);
    // Drawing into the source shows in the cut-out, and the other way round.
    KitSetDrawTarget(source);
    KitDrawBox(6, 3, 7, 4, 0x112233, 1);
    EXPECT_EQ(0xFF112233u, Pixel(cut, 1, 1));
    KitSetDrawTarget(cut);
    KitDrawBox(0, 0, 1, 1, 0x445566, 1);
    EXPECT_EQ(0xFF445566u, Pixel(source, 5, 2));
    // A cut-out of a cut-out is still inside the first source.
    int inner = KitCutPicture(cut, 1, 1, 2, 2);
    EXPECT_EQ(0xFF112233u, Pixel(inner, 0, 0));
    // Deleting the source leaves the cut-outs whole; deleting them leaves nothing behind.
    EXPECT_EQ(0, KitDeletePicture(source));
    EXPECT_EQ(-1, KitGetPictureSize(source, &w, &h));
    EXPECT_EQ(0xFF445566u, Pixel(cut, 0, 0));
    EXPECT_EQ(0, KitDeletePicture(cut));
    EXPECT_EQ(0xFF112233u, Pixel(inner, 0, 0));
    EXPECT_EQ(0, KitDeletePicture(inner));
}

// A blended picture with a little ink in a wide transparent field: drawn whole, from a
// cut-out, half off the target, and after being drawn into, it gives the pixels of the
// same picture made from raw pixels (whose transparent part the kit has not looked at).
TEST_F(KitPictureTest, BlendedPicturesChangeOnlyUnderTheirInk) {
    const int w = 64;
    const int h = 40;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w) * h, 0);
    for (int y = 22; y < 30; ++y) {
        for (int x = 37; x < 50; ++x) {
            const int a = x == 37 ? 128 : 255;  // a soft left edge
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = 200;
            p[1] = 40;
            p[2] = 90;
            p[3] = static_cast<std::uint8_t>(a);
            argb[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint32_t>(a) << 24 | 200u << 16 | 40u << 8 | 90u;
        }
    }
    const std::vector<std::uint8_t> png = MakeRgbaPng(w, h, rgba);
    const int decoded = KitLoadPictureFromMemory(png.data(), png.size());
    const int raw = KitCreatePictureFromPixels(w, h, argb.data(), w, 1);
    ASSERT_GT(decoded, 0);
    ASSERT_GT(raw, 0);
    ASSERT_EQ(Pixel(raw, 40, 25), Pixel(decoded, 40, 25));
    ASSERT_EQ(Pixel(raw, 37, 25), Pixel(decoded, 37, 25));
    const int targets[2] = {KitMakeScreen(96, 64, 0), KitMakeScreen(96, 64, 0)};
    auto same = [&](const char* what, auto draw) {
        for (int k = 0; k < 2; ++k) {
            KitSetDrawTarget(targets[k]);
            for (int y = 0; y < 64; ++y) KitDrawBox(0, y, 96, y + 1, static_cast<std::uint32_t>(y * 0x030507), 1);
            draw(k == 0 ? decoded : raw);
        }
        int differing = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 96; ++x) differing += Pixel(targets[0], x, y) != Pixel(targets[1], x, y);
        }
        EXPECT_EQ(0, differing) << what;
    };
    same("whole", [](int p) { KitDrawPicture(10, 5, p, 1); });
    same("half off the target", [](int p) { KitDrawPicture(-40, 40, p, 1); });
    same("through the blend mode", [](int p) {
        KitSetBlendMode(kKitBlendAlpha, 100);
        KitDrawPicture(3, 7, p, 1);
        KitSetBlendMode(kKitBlendNormal, 255);
    });
    same("drawn opaque", [](int p) { KitDrawPicture(3, 7, p, 0); });
    same("a cut-out across the ink", [](int p) {
        const int cut = KitCutPicture(p, 30, 20, 12, 12);
        KitDrawPicture(50, 10, cut, 1);
        KitDeletePicture(cut);
    });
    same("a cut-out without ink", [](int p) {
        const int cut = KitCutPicture(p, 0, 0, 30, 20);
        KitDrawPicture(50, 10, cut, 1);
        KitDeletePicture(cut);
    });
    // Ink drawn where there was none counts from then on.
    for (int p : {decoded, raw}) {
        KitSetDrawTarget(p);
        KitDrawBox(2, 2, 6, 6, 0x00FF00, 1);
    }
    same("after being drawn into", [](int p) { KitDrawPicture(10, 5, p, 1); });
    EXPECT_EQ(0xFF00FF00u, Pixel(targets[0], 13, 8));
}

TEST_F(KitPictureTest, CutOutsOutsideTheSourceFail) {
    int source = KitMakeScreen(20, 10, 1);
    struct Rect {
        int x, y, w, h;
    } rects[] = {{-1, 0, 5, 5}, {0, -1, 5, 5}, {16, 0, 5, 5}, {0, 6, 5, 5},
                 {0, 0, 0, 5},  {0, 0, 5, 0},  {0, 0, 21, 1}, {2147483000, 0, 2000, 1}};
    for (const Rect& r : rects) {
        EXPECT_EQ(-1, KitCutPicture(source, r.x, r.y, r.w, r.h)) << r.x << "," << r.y;
    }
    EXPECT_GT(KitCutPicture(source, 0, 0, 20, 10), 0);
    EXPECT_EQ(-1, KitCutPicture(0, 0, 0, 1, 1));
    EXPECT_EQ(-1, KitCutPicture(-1, 0, 0, 1, 1));
}

TEST_F(KitPictureTest, HandlesZeroAndMinusOneDoNothing) {
    int before = KitGetDrawTarget();
    for (int handle : {0, -1, 99999}) {
        EXPECT_EQ(-1, KitDeletePicture(handle));
        EXPECT_EQ(-1, KitDrawPicture(0, 0, handle, 1));
        EXPECT_EQ(-1, KitDrawPictureStretched(0, 0, 5, 5, handle, 1));
        EXPECT_EQ(-1, KitDrawPictureRotated(0, 0, 1.0, 0.5, handle, 1, 0));
        EXPECT_EQ(-1, KitDrawPictureWipe(0, 0, handle, handle, 0, 1, 1));
        EXPECT_EQ(-1, KitSetDrawTarget(handle));
        EXPECT_EQ(-1, KitSavePictureBmp(handle, "x.bmp"));
    }
    EXPECT_EQ(before, KitGetDrawTarget());
    EXPECT_EQ(-1, KitDeletePicture(KitBackBuffer()));
    EXPECT_EQ(-1, KitMakeScreen(0, 5, 0));
    EXPECT_EQ(-1, KitMakeScreen(100000, 100000, 0));
}

TEST_F(KitPictureTest, DeletedTargetFallsBackToTheBackBuffer) {
    int screen = KitMakeScreen(8, 8, 0);
    KitSetDrawTarget(screen);
    KitDeletePicture(screen);
    EXPECT_EQ(KitBackBuffer(), KitGetDrawTarget());
}

struct MovieLog {
    int opened = 0;
    int frames = 0;
    int released = 0;
};
MovieLog movieLog;
int movieTag;

TEST_F(KitPictureTest, MoviesHangOnPictures) {
    movieLog = MovieLog{};
    KitMovieHooks hooks;
    hooks.open = [](const char*) {
        ++movieLog.opened;
        int pic = KitCreatePictureFromPixels(4, 4, nullptr, 0, 0);
        KitSetPictureMovie(pic, &movieTag);
        return pic;
    };
    hooks.frame = [](int picture, void* movie) {
        EXPECT_EQ(&movieTag, movie);
        ++movieLog.frames;
        std::uint32_t frame[16];
        for (std::uint32_t& p : frame) p = 0xFF00FF00u;
        KitUpdatePicturePixels(picture, frame, 4);
    };
    hooks.release = [](int, void* movie) {
        EXPECT_EQ(&movieTag, movie);
        ++movieLog.released;
    };
    KitSetMovieHooks(&hooks);
    int movie = KitLoadPicture("Movies\\End1.MP4");
    ASSERT_GT(movie, 0);
    EXPECT_EQ(1, movieLog.opened);
    EXPECT_EQ(&movieTag, KitGetPictureMovie(movie));
    KitDrawPicture(0, 0, movie, 0);
    EXPECT_EQ(1, movieLog.frames);
    std::uint32_t p = 0;
    KitGetPicturePixel(KitBackBuffer(), 2, 2, &p);
    EXPECT_EQ(0xFF00FF00u, p);
    EXPECT_EQ(0, KitDeletePicture(movie));
    EXPECT_EQ(1, movieLog.released);
    KitSetMovieHooks(nullptr);
    EXPECT_EQ(-1, KitLoadPicture("Movies\\End1.mp4"));
}

}  // namespace

// In the null drawing mode a picture loaded from a file is decoded only when its
// pixels are first needed; its size and alpha come from the file's header at once.
class KitNullPictureTest : public KitTest {
protected:
    void SetUp() override {
        drawMode = kKitDrawNull;
        KitTest::SetUp();
    }
    void TearDown() override {
        KitSetPictureMemoryLimit(-1);
        KitTest::TearDown();
    }
    static void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::fopen(name, "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

TEST_F(KitNullPictureTest, SizeAndAlphaAtOnceAndTheSamePixelsWhenRead) {
    struct FileCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height, alpha;
    };
    std::vector<std::uint8_t> rgba(6 * 3 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 13);
    const FileCase cases[] = {
        {"palette.png", MakePalettePng(2, 2, {0, 1, 2, 0}, {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 128}), 2, 2, 1},
        {"rgba.png", MakeRgbaPng(6, 3, rgba), 6, 3, 1},
        {"plain.jpg", MakeJpeg(16, 8, 200, 100, 50), 16, 8, 0},
        {"plain.bmp", MakePaletteBmp(3, 2, false, {0, 1, 2, 2, 1, 0}, {0x000000, 0x102030, 0xFFFFFF}), 3, 2, 0},
        {"runs.bmp", MakeBmp(3, 2, 8, 1, {0x000000, 0x102030, 0xFFFFFF}, {}, {1, 2, 2, 1, 0, 0, 0, 3, 0, 1, 2, 0, 0, 1}),
         3, 2, 0},
    };
    for (const FileCase& c : cases) {
        ASSERT_NO_FATAL_FAILURE(Write(c.name, c.bytes));
        const int pic = KitLoadPicture(c.name);
        ASSERT_GT(pic, 0) << c.name;
        const int cut = KitCutPicture(pic, 1, 1, c.width - 1, c.height - 1);  // before any pixel is read
        ASSERT_GT(cut, 0) << c.name;
        int w = 0;
        int h = 0;
        EXPECT_EQ(0, KitGetPictureSize(pic, &w, &h));
        EXPECT_EQ(c.width, w) << c.name;
        EXPECT_EQ(c.height, h) << c.name;
        EXPECT_EQ(c.alpha, KitPictureHasAlpha(pic)) << c.name;
        const int reference = KitLoadPictureFromMemory(c.bytes.data(), c.bytes.size());
        ASSERT_GT(reference, 0) << c.name;
        EXPECT_EQ(Pixel(reference, 1, 1), Pixel(cut, 0, 0)) << c.name;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) EXPECT_EQ(Pixel(reference, x, y), Pixel(pic, x, y)) << c.name;
        }
    }
}

// A picture is named by what it was made from, the same in every run that makes it;
// a watcher sees every picture draw asked for, in either drawing mode, with that name.
namespace {

std::vector<std::string> watchedDraws;

std::string Label(int picture) {
    char label[512];
    KitGetPictureLabel(picture, label, sizeof label);
    return label;
}
void NoteDraw(const KitPictureDraw& d) {
    watchedDraws.push_back(std::string(d.how) + " " + Label(d.picture) + " -> " + Label(d.target) +
                           " " + std::to_string(d.x1) + "," + std::to_string(d.y1) + "," + std::to_string(d.x2) + "," +
                           std::to_string(d.y2) + " t" + std::to_string(d.transparent));
}

void CheckNamesAndWatchedDraws() {
    const std::vector<std::uint8_t> bmp = MakePaletteBmp(4, 2, false, {0, 1, 1, 0, 1, 0, 0, 1}, {0x000000, 0xFFFFFF});
    std::FILE* f = std::fopen("tile.bmp", "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
    const int tile = KitLoadPicture("tile.bmp");
    ASSERT_GT(tile, 0);
    const int cut = KitCutPicture(tile, 1, 0, 2, 2);
    const int screen = KitMakeScreen(8, 6, 1);
    const int memory = KitLoadPictureFromMemory(bmp.data(), bmp.size());
    const int cutOfCut = KitCutPicture(cut, 1, 1, 1, 1);
    const int cutOfScreen = KitCutPicture(screen, 2, 3, 4, 3);
    EXPECT_EQ("tile.bmp", Label(tile));
    EXPECT_EQ("tile.bmp@1,0", Label(cut));
    EXPECT_EQ("tile.bmp@2,1", Label(cutOfCut));  // its place in the file's picture
    EXPECT_EQ("screen 8x6", Label(screen));
    EXPECT_EQ("screen 8x6@2,3", Label(cutOfScreen));
    EXPECT_EQ("memory 4x2", Label(memory));
    EXPECT_EQ("back buffer", Label(KitBackBuffer()));
    EXPECT_EQ("", Label(-1));
    EXPECT_EQ(0, KitDeletePicture(memory));
    EXPECT_EQ("", Label(memory));
    char small[6];
    KitGetPictureLabel(screen, small, sizeof small);
    EXPECT_STREQ("scree", small);

    watchedDraws.clear();
    KitSetPictureWatcher(NoteDraw);
    KitDrawPicture(3, 4, tile, 1);
    KitDrawPictureStretched(0, 0, 16, 8, cut, 0);
    KitSetDrawTarget(screen);
    KitDrawPictureMirrored(1, 2, tile, 0);
    KitSetDrawTarget(KitBackBuffer());
    KitDrawPictureWipe(5, 6, screen, tile, 100, 255, 1);
    KitSetPictureWatcher(nullptr);
    KitDrawPicture(0, 0, tile, 1);  // unwatched
    const std::vector<std::string> expected = {
        "picture tile.bmp -> back buffer 3,4,3,4 t1",
        "stretched tile.bmp@1,0 -> back buffer 0,0,16,8 t0",
        "mirrored tile.bmp -> screen 8x6 1,2,1,2 t0",
        "wipe screen 8x6 -> back buffer 5,6,5,6 t1",
    };
    EXPECT_EQ(expected, watchedDraws);
}

}  // namespace

TEST_F(KitPictureTest, PicturesAreNamedByWhatTheyWereMadeFromAndEveryDrawIsWatched) {
    CheckNamesAndWatchedDraws();
}

TEST_F(KitNullPictureTest, PicturesAreNamedByWhatTheyWereMadeFromAndEveryDrawIsWatched) {
    CheckNamesAndWatchedDraws();
}

TEST_F(KitNullPictureTest, DamagedHeaderFailsAtOnceDamagedDataWhenRead) {
    auto png = MakeRgbaPng(8, 8, std::vector<std::uint8_t>(256, 200));
    auto huge = png;
    SetPngSize(&huge, 100000, 100000);
    ASSERT_NO_FATAL_FAILURE(Write("huge.png", huge));
    KitLogLines().clear();
    EXPECT_EQ(-1, KitLoadPicture("huge.png"));
    EXPECT_FALSE(KitLogLines().empty());

    // Header whole, picture data cut: the size is known, the pixels come out clear.
    std::vector<std::uint8_t> cut(png.begin(), png.begin() + 40);
    ASSERT_NO_FATAL_FAILURE(Write("cut.png", cut));
    KitLogLines().clear();
    const int pic = KitLoadPicture("cut.png");
    ASSERT_GT(pic, 0);
    int w = 0;
    int h = 0;
    KitGetPictureSize(pic, &w, &h);
    EXPECT_EQ(8, w);
    EXPECT_EQ(8, h);
    EXPECT_EQ(0u, Pixel(pic, 3, 3));
    EXPECT_FALSE(KitLogLines().empty());
    EXPECT_EQ(0, KitDeletePicture(pic));
}

TEST_F(KitNullPictureTest, ScreensStartClearedWhenFirstRead) {
    const int opaque = KitMakeScreen(30, 20, 0);
    const int clear = KitMakeScreen(30, 20, 1);
    ASSERT_GT(opaque, 0);
    ASSERT_GT(clear, 0);
    EXPECT_EQ(0, KitSetDrawTarget(clear));
    EXPECT_EQ(0xFF000000u, Pixel(opaque, 29, 19));
    EXPECT_EQ(0u, Pixel(clear, 0, 0));
    const int part = KitCutPicture(clear, 10, 10, 5, 5);
    EXPECT_EQ(0u, Pixel(part, 4, 4));
}

TEST_F(KitNullPictureTest, APictureWhosePixelsCannotBeHadFailsWhenMade) {
    // 64 x 64 pixels take 16384 bytes; the memory allows a block of 16383.
    const auto grey = [](int side) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 90);
        for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return MakeRgbaPng(side, side, rgba);
    };
    ASSERT_NO_FATAL_FAILURE(Write("big.png", grey(64)));
    ASSERT_NO_FATAL_FAILURE(Write("small.png", grey(8)));
    KitSetPictureMemoryLimit(16383);
    KitLogLines().clear();
    EXPECT_EQ(-1, KitLoadPicture("big.png"));
    EXPECT_EQ(-1, KitMakeScreen(64, 64, 1));
    const std::vector<std::uint32_t> pixels(64 * 64, 0xFF102030u);
    EXPECT_EQ(-1, KitCreatePictureFromPixels(64, 64, pixels.data(), 64, 0));
    EXPECT_FALSE(KitLogLines().empty());

    // What fits is made, and reads back whole up to its last pixel.
    const int small = KitLoadPicture("small.png");
    const int screen = KitMakeScreen(64, 63, 0);
    KitSetPictureMemoryLimit(-1);
    ASSERT_GT(small, 0);
    ASSERT_GT(screen, 0);
    EXPECT_EQ(0xFF5A5A5Au, Pixel(small, 7, 7));
    EXPECT_EQ(0xFF000000u, Pixel(screen, 63, 62));
    KitDeletePicture(small);
    KitDeletePicture(screen);
}

// Pictures of files are decoded once: ahead on worker threads when named ahead, and a
// load of bytes whose pixels are already at hand (a live unchanged picture of them, or
// one deleted a moment ago) takes those pixels.
namespace {

class KitDecodeOnceTest : public KitTest {
protected:
    static void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::fopen(name, "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // The loads' counts since the test's start.
    KitPictureDecodeCounts Counts() const {
        KitPictureDecodeCounts now{};
        KitGetPictureDecodeCounts(&now);
        return KitPictureDecodeCounts{now.namedAhead - start.namedAhead, now.decodedAhead - start.decodedAhead,
                                      now.decoded - start.decoded,       now.takenAhead - start.takenAhead,
                                      now.copied - start.copied,         now.kept - start.kept};
    }
    static std::vector<std::uint8_t> Gradient(int size, int seed) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + seed);
        return rgba;
    }
    // Every pixel of picture equals the picture the kit makes of bytes in memory.
    static void ExpectPixelsOf(const std::vector<std::uint8_t>& bytes, int picture) {
        const int want = KitLoadPictureFromMemory(bytes.data(), bytes.size());
        ASSERT_GT(want, 0);
        int w = 0, h = 0, ww = 0, wh = 0;
        KitGetPictureSize(picture, &w, &h);
        KitGetPictureSize(want, &ww, &wh);
        ASSERT_EQ(ww, w);
        ASSERT_EQ(wh, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) ASSERT_EQ(Pixel(want, x, y), Pixel(picture, x, y)) << x << "," << y;
        }
        KitDeletePicture(want);
    }
    void SetUp() override {
        KitTest::SetUp();
        KitGetPictureDecodeCounts(&start);
    }
    KitPictureDecodeCounts start{};
};

TEST_F(KitDecodeOnceTest, FilesNamedAheadAreDecodedOnWorkersAndTakenInLoadOrder) {
    std::vector<std::vector<std::uint8_t>> files;
    const char* names[] = {"a.png", "b.jpg", "c.png", "d.bmp", "e.png", "f.png"};
    files.push_back(MakeRgbaPng(64, 48, Gradient(64, 1)));
    files.push_back(MakeJpeg(40, 24, 10, 200, 30));
    files.push_back(MakeRgbaPng(64, 64, Gradient(64, 2)));
    files.push_back(MakePaletteBmp(3, 2, false, {0, 1, 2, 2, 1, 0}, {0x000000, 0x102030, 0xFFFFFF}));
    files.push_back(MakeRgbaPng(16, 16, Gradient(16, 3)));
    auto damaged = MakeRgbaPng(8, 8, Gradient(8, 4));
    damaged.resize(damaged.size() / 2);
    files.push_back(damaged);
    for (std::size_t i = 0; i < files.size(); ++i) ASSERT_NO_FATAL_FAILURE(Write(names[i], files[i]));

    for (const char* name : names) KitPrefetchPicture(name);
    KitPrefetchPicture("b.jpg");       // already waiting
    KitPrefetchPicture("missing.png");  // cannot be read: the load says so
    EXPECT_TRUE(KitLogLines().empty());
    EXPECT_EQ(6, Counts().namedAhead);

    // Handles in load order, as without decoding ahead.
    std::vector<int> handles;
    for (const char* name : names) handles.push_back(KitLoadPicture(name));
    for (std::size_t i = 0; i + 2 < handles.size(); ++i) EXPECT_LT(handles[i], handles[i + 1]);
    EXPECT_EQ(-1, handles.back());
    ASSERT_EQ(1u, KitLogLines().size());  // the damaged file's line, written at its load
    EXPECT_NE(std::string::npos, KitLogLines()[0].find("f.png"));
    KitLogLines().clear();
    EXPECT_EQ(-1, KitLoadPicture("missing.png"));
    EXPECT_EQ(1u, KitLogLines().size());
    for (std::size_t i = 0; i + 1 < files.size(); ++i) ASSERT_NO_FATAL_FAILURE(ExpectPixelsOf(files[i], handles[i]));

    const KitPictureDecodeCounts c = Counts();
    EXPECT_EQ(6, c.takenAhead);
    EXPECT_EQ(0, c.decoded);
    EXPECT_EQ(0, c.copied + c.kept);
}

TEST_F(KitDecodeOnceTest, AFileChangedAfterItWasNamedIsDecodedAgain) {
    const auto before = MakeRgbaPng(32, 32, Gradient(32, 5));
    const auto after = MakeRgbaPng(32, 16, Gradient(32, 6));
    ASSERT_NO_FATAL_FAILURE(Write("x.png", before));
    KitPrefetchPicture("x.png");
    ASSERT_NO_FATAL_FAILURE(Write("x.png", after));
    const int pic = KitLoadPicture("x.png");
    ASSERT_GT(pic, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectPixelsOf(after, pic));
    EXPECT_EQ(1, Counts().decoded);
    EXPECT_EQ(0, Counts().takenAhead);
    KitDropPrefetchedPictures();  // the job of the old bytes goes
    KitPrefetchPicture("x.png");  // the live picture has these pixels: nothing to decode
    EXPECT_EQ(1, Counts().namedAhead);
}

TEST_F(KitDecodeOnceTest, LoadsOfTheSameBytesTakeUnchangedPixelsAndOnlyThose) {
    const auto bytes = MakeRgbaPng(24, 24, Gradient(24, 7));
    ASSERT_NO_FATAL_FAILURE(Write("same.png", bytes));
    ASSERT_NO_FATAL_FAILURE(Write("copy.png", bytes));
    const int first = KitLoadPicture("same.png");
    const int second = KitLoadPicture("copy.png");  // other name, same bytes
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(1, Counts().decoded);
    EXPECT_EQ(1, Counts().copied);

    // The copy is a picture of its own.
    ASSERT_EQ(0, KitSetDrawTarget(second));
    KitDrawBox(0, 0, 24, 24, 0xFF00FF00u, 1);
    KitSetDrawTarget(KitBackBuffer());
    ASSERT_NO_FATAL_FAILURE(ExpectPixelsOf(bytes, first));
    EXPECT_EQ(0xFF00FF00u, Pixel(second, 5, 5));

    // A picture drawn into no longer gives its pixels, deleted or not.
    ASSERT_EQ(0, KitDeletePicture(first));
    const int fourth = KitLoadPicture("same.png");  // from the pixels of the deleted first
    EXPECT_EQ(1, Counts().kept);
    ASSERT_NO_FATAL_FAILURE(ExpectPixelsOf(bytes, fourth));
    ASSERT_EQ(0, KitDeletePicture(fourth));
    ASSERT_EQ(0, KitDeletePicture(second));
    const int fifth = KitLoadPicture("same.png");
    EXPECT_EQ(2, Counts().kept);  // the first's pixels again, not the changed second's
    ASSERT_NO_FATAL_FAILURE(ExpectPixelsOf(bytes, fifth));

    // A cut-out drawn into changes its root.
    const int cut = KitCutPicture(fifth, 2, 2, 4, 4);
    ASSERT_GT(cut, 0);
    ASSERT_EQ(0, KitSetDrawTarget(cut));
    KitDrawBox(0, 0, 4, 4, 0xFFFF0000u, 1);
    KitSetDrawTarget(KitBackBuffer());
    const int sixth = KitLoadPicture("same.png");
    EXPECT_EQ(2, Counts().decoded);
    ASSERT_NO_FATAL_FAILURE(ExpectPixelsOf(bytes, sixth));
}

// The pixels at hand are found by the size and hash of a file's bytes, which a file can
// be made to share with a picture of another size: its header gives the size asked for,
// the picture made of it is the other's, and a load at that size still refuses it.
TEST_F(KitDecodeOnceTest, AFileSharingTheHashOfAPictureOfAnotherSizeIsRefusedAtTheSizeAskedFor) {
    const auto small = MakeRgbaPng(4, 3, std::vector<std::uint8_t>(48, 200));
    ASSERT_GT(small.size(), 48u);
    // The same bytes with a header of 240 x 128 (bytes 16 to 32); the word at bytes 40
    // to 47 brings the hash back to the state of small's, so that from there on both
    // hash alike.
    auto lying = small;
    SetPngSize(&lying, 240, 128);
    std::uint64_t smallState = KitContentHashStart(small.size());
    std::uint64_t lyingState = KitContentHashStart(lying.size());
    for (std::size_t at = 0; at < 40; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, small.data() + at, 8);
        smallState = KitContentHashWord(smallState, word);
        std::memcpy(&word, lying.data() + at, 8);
        lyingState = KitContentHashWord(lyingState, word);
    }
    std::uint64_t word = 0;
    std::memcpy(&word, small.data() + 40, 8);
    word ^= smallState ^ lyingState;
    std::memcpy(lying.data() + 40, &word, 8);
    ASSERT_EQ(KitContentHash(small.data(), small.size()), KitContentHash(lying.data(), lying.size()));

    ASSERT_NO_FATAL_FAILURE(Write("small.png", small));
    ASSERT_NO_FATAL_FAILURE(Write("lying.png", lying));
    const int first = KitLoadPicture("small.png");
    ASSERT_GT(first, 0);
    KitLogLines().clear();
    EXPECT_EQ(-1, KitLoadPictureOfSize("lying.png", 240, 128));
    EXPECT_EQ(1, Counts().copied);  // small's pixels were taken for it
    EXPECT_EQ(std::vector<std::string>{"kit: picture lying.png is 4 x 3, not 240 x 128"}, KitLogLines());
    KitDeletePicture(first);
    std::remove("small.png");
    std::remove("lying.png");
}


// A picture file asked for at one size is loaded only at that size: the size comes from
// its header, and a file of any other size (or whose header cannot be read) gives -1
// and one log line, with nothing of it decoded. Run in both drawing modes.
void ExpectOnlyTheSizeAskedForLoads() {
    const auto bmp = MakePaletteBmp(4, 3, false, std::vector<std::uint8_t>(12, 1), {0, 0xFFFFFF});
    // The header of an 8192 x 2730 picture, without its pixels: refused from its header
    // alone, never found cut short.
    auto largeBmp = bmp;
    PutLe32(&largeBmp, 18, 8192);
    PutLe32(&largeBmp, 22, 2730);
    const auto png = MakeRgbaPng(4, 3, std::vector<std::uint8_t>(48, 200));
    const auto jpeg = MakeJpeg(16, 8, 10, 20, 30);
    // A 16 x 8 JPEG led by bytes that begin no marker (0xFF 0x00 and a stray 0x06, which
    // the decoder passes over) and a comment holding the frame segment of a 240 x 128
    // picture, where a reading that took 0xFF 0x00 for a segment of 6 bytes would land.
    std::vector<std::uint8_t> strayJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0x00, 0x06, 0xFF, 0xFE, 0x00, 0x15,
                                           0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x80, 0x00, 0xF0, 0x03,
                                           0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    for (std::size_t i = 2; i < jpeg.size(); ++i) strayJpeg.push_back(jpeg[i]);  // after its start marker
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        int width;
        int height;
        const char* line;  // nullptr: loaded
    };
    const Case cases[] = {
        {"sized.bmp", bmp, 4, 3, nullptr},
        {"sized.bmp", bmp, 5, 3, "kit: picture sized.bmp is 4 x 3, not 5 x 3"},
        {"sized.bmp", bmp, 4, 2, "kit: picture sized.bmp is 4 x 3, not 4 x 2"},
        {"sized.bmp", largeBmp, 240, 128, "kit: picture sized.bmp is 8192 x 2730, not 240 x 128"},
        {"sized.png", png, 4, 3, nullptr},
        {"sized.png", png, 3, 4, "kit: picture sized.png is 4 x 3, not 3 x 4"},
        {"sized.jpg", jpeg, 16, 8, nullptr},
        {"sized.jpg", jpeg, 16, 9, "kit: picture sized.jpg is 16 x 8, not 16 x 9"},
        {"stray.jpg", strayJpeg, 16, 8, nullptr},
        {"stray.jpg", strayJpeg, 240, 128, "kit: picture stray.jpg is 16 x 8, not 240 x 128"},
        {"sized.gif", {'G', 'I', 'F', '8', '9', 'a', 4, 0, 3, 0}, 4, 3,
         "kit: damaged picture sized.gif (its header cannot be read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.width) + " x " + std::to_string(c.height));
        std::FILE* f = std::fopen(c.file, "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        KitLogLines().clear();
        const int picture = KitLoadPictureOfSize(c.file, c.width, c.height);
        if (c.line == nullptr) {
            ASSERT_GT(picture, 0);
            int w = 0;
            int h = 0;
            EXPECT_EQ(0, KitGetPictureSize(picture, &w, &h));
            EXPECT_EQ(c.width, w);
            EXPECT_EQ(c.height, h);
            std::uint32_t pixel = 0;
            EXPECT_EQ(0, KitGetPicturePixel(picture, 0, 0, &pixel));
            EXPECT_TRUE(KitLogLines().empty());
            KitDeletePicture(picture);
        } else {
            EXPECT_EQ(-1, picture);
            EXPECT_EQ(std::vector<std::string>{c.line}, KitLogLines());
        }
        std::remove(c.file);
    }
}

TEST_F(KitPictureTest, APictureAskedForAtOneSizeLoadsOnlyAtThatSize) { ExpectOnlyTheSizeAskedForLoads(); }

TEST_F(KitNullPictureTest, APictureAskedForAtOneSizeLoadsOnlyAtThatSize) { ExpectOnlyTheSizeAskedForLoads(); }

}  // namespace
