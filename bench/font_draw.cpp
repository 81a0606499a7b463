// Text drawing speed: a 40-character line of cached glyphs of the built 24-pixel font,
// in glyphs per second, beside an alpha-blended picture of the same pixel count (the
// glyphs' image areas added up) drawn in the same run. The counter ratio_to_blit is
// blit time / text time (1.0 = as fast as the blit; the goal is at least 0.5).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "assets/font_data.h"
#include "kit/kit_color.h"
#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_text.h"
#include "kit/kit_window.h"

namespace {

// 40 characters: kanji, kana and full-width forms, as the journey screen draws them.
const char kLine[] = "札幌駅から函館本線の普通列車に乗って小樽へ向かいますきっぷは片道乗車券、４６０円";

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

int font = -1;
int blitPicture = -1;
long glyphPixels = 0;

// The built fonts lie in play/Tk951kmE beside the bench folder of the build.
std::string BuiltFontPath() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = '\0';
    std::string dir(exe);
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../play/Tk951kmE/JNRF24.dft";
}

bool Setup() {
    static bool done = false;
    if (done) return font > 0;
    done = true;
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = kKitDrawRaster;
    if (KitStart(&config) != 0) return false;
    font = LoadFontData(BuiltFontPath().c_str(), 0);
    if (font < 0) return false;
    KitDrawText(100, 100, kLine, MakeColor(16, 16, 16), font);  // fills the cache
    int count = 0;
    for (std::size_t i = 0; kLine[i] != '\0';) {
        std::uint32_t code = 0;
        int taken = KitDecodeTextChar(932, kLine + i, std::strlen(kLine + i), &code);
        if (taken == 0) break;
        i += static_cast<std::size_t>(taken);
        const KitGlyphCacheSlot* s = KitGetGlyphSlot(font, KitFindCachedGlyph(font, code, 0));
        if (s != nullptr) glyphPixels += static_cast<long>(s->width) * s->height;
        ++count;
    }
    if (count != 40) return false;
    int height = 24;
    int width = static_cast<int>(glyphPixels / height);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>((x * 13 + y * 7) & 0xFF);
            px[static_cast<std::size_t>(y) * width + x] = (a << 24) | 0x102040u;
        }
    }
    blitPicture = KitCreatePictureFromPixels(width, height, px.data(), width, 1);
    return blitPicture > 0;
}

// Seconds per alpha blit of the same pixel count (best of several rounds).
double BlitSeconds() {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        double start = Now();
        for (int i = 0; i < 200; ++i) KitDrawPicture(100, 300, blitPicture, 1);
        best = std::min(best, (Now() - start) / 200);
    }
    return best;
}

void BM_DrawTextLine(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("the built font JNRF24.dft is missing");
        return;
    }
    double blit = BlitSeconds();
    double start = Now();
    for (auto _ : state) {
        KitDrawText(100, 100, kLine, MakeColor(16, 16, 16), font);
        benchmark::ClobberMemory();
    }
    double text = (Now() - start) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 40);
    state.counters["glyph_pixels"] = static_cast<double>(glyphPixels);
    state.counters["ratio_to_blit"] = blit / text;
}
BENCHMARK(BM_DrawTextLine);

// The same pixel count as one alpha-blended picture; items are the 40 glyphs it stands for.
void BM_AlphaBlitSamePixels(benchmark::State& state) {
    if (!Setup()) {
        state.SkipWithError("the built font JNRF24.dft is missing");
        return;
    }
    for (auto _ : state) {
        KitDrawPicture(100, 300, blitPicture, 1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_AlphaBlitSamePixels);

}  // namespace
