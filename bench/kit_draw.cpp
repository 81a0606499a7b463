// Drawing speed against memcpy of the same bytes, measured in the same run: a
// full-screen opaque picture, a full-screen alpha-blended picture, a 1000 x 930
// wipe through a grey pattern and 2000 short smooth lines spread over the screen
// (drawn again as they were, and moved). The counter ratio_to_memcpy is draw time /
// memcpy time (1.0 = as fast as copying the bytes, 2.0 = twice as long).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/kit_draw.h"
#include "kit/kit_picture.h"
#include "kit/kit_window.h"

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void EnsureKit() {
    static bool started = false;
    if (started) return;
    KitConfig config;
    KitDefaultConfig(&config);
    config.headless = 1;
    config.drawMode = kKitDrawRaster;
    KitStart(&config);
    started = true;
}

int MakePicture(int width, int height, bool alpha) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = alpha ? static_cast<std::uint32_t>((x + y) & 0xFF) : 255;
            px[static_cast<std::size_t>(y) * width + x] =
                (a << 24) | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                static_cast<std::uint32_t>((y * 3) & 0xFF) << 8 | 0x40;
        }
    }
    return KitCreatePictureFromPixels(width, height, px.data(), width, alpha ? 1 : 0);
}

// Seconds per memcpy of bytes (best of several rounds).
double MemcpySeconds(std::size_t bytes) {
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        double start = Now();
        for (int i = 0; i < 20; ++i) {
            std::memcpy(b.data(), a.data(), bytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        double s = (Now() - start) / 20;
        if (s < best) best = s;
    }
    return best;
}

template <typename Draw>
void RunAgainstMemcpy(benchmark::State& state, std::size_t bytes, Draw draw) {
    double copy = MemcpySeconds(bytes);
    std::int64_t n = 0;
    double start = Now();
    for (auto _ : state) {
        draw();
        ++n;
    }
    double each = (Now() - start) / static_cast<double>(n > 0 ? n : 1);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * n);
    state.counters["ratio_to_memcpy"] = each / copy;
}

void BM_MemcpyFullScreen(benchmark::State& state) {
    std::size_t bytes = 1920u * 1024u * 4u;
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_MemcpyFullScreen);

void BM_DrawOpaqueFullScreen(benchmark::State& state) {
    EnsureKit();
    int picture = MakePicture(1920, 1024, false);
    KitSetDrawTarget(KitBackBuffer());
    RunAgainstMemcpy(state, 1920u * 1024u * 4u, [&] { KitDrawPicture(0, 0, picture, 0); });
    KitDeletePicture(picture);
}
BENCHMARK(BM_DrawOpaqueFullScreen);

void BM_DrawAlphaFullScreen(benchmark::State& state) {
    EnsureKit();
    int picture = MakePicture(1920, 1024, true);
    KitSetDrawTarget(KitBackBuffer());
    RunAgainstMemcpy(state, 1920u * 1024u * 4u, [&] { KitDrawPicture(0, 0, picture, 1); });
    KitDeletePicture(picture);
}
BENCHMARK(BM_DrawAlphaFullScreen);

void BM_DrawWipe1000x930(benchmark::State& state) {
    EnsureKit();
    int picture = MakePicture(1000, 930, false);
    int pattern = MakePicture(1000, 930, false);
    KitSetDrawTarget(KitBackBuffer());
    int threshold = 0;
    RunAgainstMemcpy(state, 1000u * 930u * 4u, [&] {
        KitDrawPictureWipe(0, 0, picture, pattern, threshold, 255, 0);
        threshold = (threshold + 1) % 255;
    });
    KitDeletePicture(picture);
    KitDeletePicture(pattern);
}
BENCHMARK(BM_DrawWipe1000x930);

// Map-like thick smooth lines: 2000 short segments of width 4, one call each. Drawn
// the same each time (the kit blends them from the coverage it kept), or moved by a
// pixel each time (64 places in turn: the coverage is computed anew).
void SmoothLines(benchmark::State& state, bool move) {
    EnsureKit();
    KitSetDrawTarget(KitBackBuffer());
    std::vector<int> ends;
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int i = 0; i < 2000; ++i) {
        int x = 100 + next(1700), y = 60 + next(900);
        ends.insert(ends.end(), {x, y, x + next(61) - 30, y + next(61) - 30});
    }
    int shift = 0;
    RunAgainstMemcpy(state, 1920u * 1024u * 4u, [&] {
        if (move) shift = (shift + 1) % 64;
        for (std::size_t i = 0; i < ends.size(); i += 4) {
            KitDrawLineSmooth(ends[i] + shift, ends[i + 1], ends[i + 2] + shift, ends[i + 3], 0xFFCFC1B3u, 4);
        }
    });
}
void BM_SmoothLines2000(benchmark::State& state) { SmoothLines(state, false); }
void BM_SmoothLines2000Moved(benchmark::State& state) { SmoothLines(state, true); }
BENCHMARK(BM_SmoothLines2000);
BENCHMARK(BM_SmoothLines2000Moved);

}  // namespace
