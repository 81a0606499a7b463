// The cost of the cross-fade's wipe pattern, a 1920 x 1024 grey ramp, as the kit reads
// it: decoded to pixels (the raster drawing mode), and checked without its pixels (the
// null drawing mode's load), stored as 8-bit run-length codes (as the asset pack writes
// it) and as plain 8-bit rows. Counters: file_mb, the bytes read; ratio_to_memcpy, the
// time of one decode or check / the time of one memcpy of the decoded pixels
// (1920 x 1024 x 4 bytes) measured in the same run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/kit_internal.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1024;

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void Put32(std::vector<std::uint8_t>* v, std::size_t at, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) (*v)[at + i] = static_cast<std::uint8_t>(x >> (8 * i));
}

std::uint8_t Level(int x, int y) { return static_cast<std::uint8_t>((x + y) * 255 / (kWidth - 1 + kHeight - 1)); }

// The ramp as an 8-bit grey BMP, bottom-up: run-length coded (runs of one level, at most
// 255 pixels) or plain.
std::vector<std::uint8_t> RampBmp(bool runLength) {
    const std::size_t head = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> b(head, 0);
    for (int y = kHeight - 1; y >= 0; --y) {
        if (!runLength) {
            for (int x = 0; x < kWidth; ++x) b.push_back(Level(x, y));
            continue;
        }
        for (int x = 0; x < kWidth;) {
            int run = 1;
            while (run < 255 && x + run < kWidth && Level(x + run, y) == Level(x, y)) ++run;
            b.push_back(static_cast<std::uint8_t>(run));
            b.push_back(Level(x, y));
            x += run;
        }
        b.push_back(0);
        b.push_back(y == 0 ? 1 : 0);
    }
    b[0] = 'B';
    b[1] = 'M';
    Put32(&b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(&b, 10, static_cast<std::uint32_t>(head));
    Put32(&b, 14, 40);
    Put32(&b, 18, kWidth);
    Put32(&b, 22, kHeight);
    b[26] = 1;
    b[28] = 8;
    Put32(&b, 30, runLength ? 1 : 0);
    Put32(&b, 46, 256);
    for (int i = 0; i < 256; ++i) Put32(&b, 54 + 4 * static_cast<std::size_t>(i), 0x010101u * static_cast<std::uint32_t>(i));
    return b;
}

// Seconds per memcpy of the decoded pixels (best of several rounds), measured once.
double MemcpySeconds() {
    static double measured = 0;
    if (measured > 0) return measured;
    const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * 4;
    std::vector<std::uint8_t> a(bytes, 1), b(bytes, 2);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const double start = Now();
        for (int i = 0; i < 10; ++i) {
            std::memcpy(b.data(), a.data(), bytes);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        best = std::min(best, (Now() - start) / 10);
    }
    measured = best;
    return best;
}

void Report(benchmark::State& state, const std::vector<std::uint8_t>& file, double seconds, int64_t rounds) {
    state.counters["file_mb"] = static_cast<double>(file.size()) / 1e6;
    state.counters["ratio_to_memcpy"] = rounds > 0 ? seconds / static_cast<double>(rounds) / MemcpySeconds() : 0.0;
}

void BM_WipePatternDecode(benchmark::State& state) {
    const std::vector<std::uint8_t> file = RampBmp(state.range(0) != 0);
    double seconds = 0;
    for (auto _ : state) {
        const double start = Now();
        KitDecodedImage image{};
        if (KitDecodeImage(file.data(), file.size(), "ramp", &image) != 0) {
            state.SkipWithError("the ramp did not decode");
            return;
        }
        benchmark::DoNotOptimize(image.pixels);
        seconds += Now() - start;
        std::free(image.pixels);
    }
    Report(state, file, seconds, state.iterations());
}

void BM_WipePatternCheck(benchmark::State& state) {
    const std::vector<std::uint8_t> file = RampBmp(state.range(0) != 0);
    double seconds = 0;
    for (auto _ : state) {
        const double start = Now();
        int width = 0;
        int height = 0;
        int alpha = 0;
        if (KitPeekImage(file.data(), file.size(), "ramp", &width, &height, &alpha) != 0) {
            state.SkipWithError("the ramp was refused");
            return;
        }
        benchmark::DoNotOptimize(width);
        seconds += Now() - start;
    }
    Report(state, file, seconds, state.iterations());
}

// Argument: 1 run-length coded, 0 plain rows.
BENCHMARK(BM_WipePatternDecode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WipePatternCheck)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
