// A few frames on the kit: pictures written and read back through the file layer,
// plain, turned, stretched and wiped draws, shapes, then a screenshot.
//   kit_demo [--headless] [--frames N] [--out screenshot.png]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_input.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"

namespace {

// Builds a width x height picture whose red rises along x and whose green rises along y, with blue
// fixed at 160. With alpha, opacity falls from 255 at the centre to 0 at the edge of the ellipse
// that touches the picture's sides, and it stays 0 beyond that edge.
int MakeGradient(int width, int height, bool alpha) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double dx = (x - width / 2.0) / (width / 2.0);
            double dy = (y - height / 2.0) / (height / 2.0);
            // d is the distance from the centre in half-widths and half-heights: 0 at the centre,
            // 1 at the middle of each side, about 1.41 in the corners.
            double d = std::sqrt(dx * dx + dy * dy);
            // At d = 0.5 the opacity is 0.5 x 255 = 127.
            std::uint32_t a = alpha ? static_cast<std::uint32_t>(d >= 1.0 ? 0 : (1.0 - d) * 255) : 255;
            px[static_cast<std::size_t>(y) * width + x] =
                (a << 24) | MakeColor(x * 255 / width, y * 255 / height, 160);
        }
    }
    return KitCreatePictureFromPixels(width, height, px.data(), width, alpha ? 1 : 0);
}

// A grey ramp along the diagonal, from 0 at the top left to nearly 255 at the bottom right; it
// serves as the mask of the wipe below.
int MakePattern(int width, int height) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For 480 x 320 the last pixel gets (479 + 319) x 255 / 800 = 254.
            int g = ((x + y) * 255) / (width + height);
            px[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | MakeColor(g, g, g);
        }
    }
    return KitCreatePictureFromPixels(width, height, px.data(), width, 0);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 60;
    const char* out = "kit_demo.png";
    for (int i = 1; i < argc; ++i) {
        // A flag with no value after it is ignored. A non-number after --frames gives 0 frames, so
        // no frame is drawn before the screenshot.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = argv[++i];
    }
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = KitHeadlessSwitch(argc, argv);
    config.scale = 0.5;
    config.title = "kit demo";
    if (KitStart(&config) != 0) {
        std::fprintf(stderr, "kit_demo: the kit did not start\n");
        return 1;
    }
    std::printf("kit_demo: %s\n", KitIsHeadless() ? "headless" : "window");

    // A picture saved as BMP and read back through the file layer.
    int made = MakeGradient(480, 320, false);
    KitSavePictureBmp(made, "kit_demo_picture.bmp");
    KitDeletePicture(made);
    int photo = KitLoadPicture("KIT_DEMO_PICTURE.BMP");
    int next = MakeGradient(480, 320, false);
    int sprite = MakeGradient(160, 160, true);
    int pattern = MakePattern(480, 320);
    // The 120 x 80 corner is later stretched to 480 x 160 (80 to 560 by 480 to 640), four times as
    // wide and twice as high.
    int corner = KitCutPicture(photo, 0, 0, 120, 80);
    if (photo < 0 || next < 0 || sprite < 0 || pattern < 0 || corner < 0) {
        std::fprintf(stderr, "kit_demo: pictures could not be made\n");
        KitEnd();
        return 1;
    }

    int shown = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (KitProcessMessages() != 0) break;
        KitSetDrawTarget(KitBackBuffer());
        KitClearDrawTarget();
        KitDrawBox(900, 0, 1920, 1024, MakeColor(216, 228, 242), 1);
        KitDrawPicture(80, 80, photo, 0);
        // The threshold falls from 255 at the first frame to 0 at the last. With 60 frames, frame
        // 30 gives 255 - 7650 / 59 = 126. A single frame divides by 1 instead of 0.
        int threshold = 255 - (frame * 255) / (frames > 1 ? frames - 1 : 1);
        KitDrawPictureWipe(80, 80, next, pattern, threshold, 255, 0);
        KitDrawPictureStretched(80, 480, 560, 640, corner, 0);
        KitDrawPictureRotated(1300, 300, 1.5, frame * 0.05, sprite, 1, 0);
        KitDrawPictureMirrored(1500, 600, sprite, 1);
        for (int i = 0; i < 8; ++i) {
            KitDrawLineSmooth(1000, 700 + i * 30, 1800, 650 + i * 40, MakeColor(5, 145, 47), 4);
        }
        KitDrawLine(80, 700, 800, 1000, MakeColor(192, 0, 0), 3);
        // The dot moves 5 pixels a frame, from x 1100 to 1395 over 60 frames.
        KitDrawCircle(1100 + frame * 5, 900, 20, MakeColor(255, 16, 57), 1);
        // The black box is drawn at blend 128 over what lies beneath it. The mode goes back to
        // normal at 255 so that the later draws are not blended.
        KitSetBlendMode(kKitBlendAlpha, 128);
        KitDrawBox(600, 100, 1100, 400, MakeColor(0, 0, 0), 1);
        KitSetBlendMode(kKitBlendNormal, 255);
        int mx, my;
        KitGetMousePosition(&mx, &my);
        // Only a mouse x of 0 or more draws the ring.
        if (mx >= 0) KitDrawCircle(mx, my, 8, MakeColor(255, 255, 0), 0);
        KitFlip();
        ++shown;
    }
    // The screenshot is of the last frame shown, and its result decides the exit code.
    int rc = KitSaveScreenshotPng(out);
    std::printf("kit_demo: %d frames, screenshot %s %s\n", shown, out, rc == 0 ? "written" : "failed");
    KitEnd();
    return rc == 0 ? 0 : 1;
}
