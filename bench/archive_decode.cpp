// Decoding speed of asset archive blocks beside zlib's inflate of the same content,
// in bytes of decoded output per second. Goals: LZ at least as fast as inflate;
// Huffman at least half as fast.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "assets/archive_format.h"
#include "assets/archive_write.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// 4 MiB of text-like content: words of a small vocabulary, numbers and punctuation,
// with some noisy stretches as in picture data.
const Bytes& Content() {
    // The lambda runs once, on the first call, so every benchmark decodes the same 4 MiB and their
    // speeds and ratios compare.
    static const Bytes content = [] {
        std::mt19937 rng(1983);
        const char* words[] = {"station", "train", "ticket", "express", "sleeper", "ferry", "bus", "line",
                               "platform", "timetable", "fare", "route", "junction", "terminal", "local", "rapid"};
        Bytes b;
        // Pieces are appended until the size reaches 4 << 20 = 4194304 bytes. The last piece can
        // pass that by up to 15 bytes, which the resize below trims.
        while (b.size() < (4u << 20)) {
            // r spans 0 to 99: below 80 gives a word (80 in 100), 80 to 94 gives two digits and a
            // colon (15 in 100), and 95 to 99 gives a noisy run (5 in 100).
            const unsigned r = rng() % 100;
            if (r < 80) {
                const char* w = words[rng() % 16];
                while (*w) b.push_back(static_cast<std::uint8_t>(*w++));
                b.push_back(rng() % 8 == 0 ? ',' : ' ');
            } else if (r < 95) {
                b.push_back(static_cast<std::uint8_t>('0' + rng() % 10));
                b.push_back(static_cast<std::uint8_t>('0' + rng() % 10));
                b.push_back(':');
            } else {
                // Sixteen bytes from 128 to 159, none of them in the ASCII range of the words and
                // digits.
                for (int i = 0; i < 16; ++i) b.push_back(static_cast<std::uint8_t>(128 + rng() % 32));
            }
        }
        b.resize(4u << 20);
        return b;
    }();
    return content;
}

void BM_ArchiveLzDecode(benchmark::State& state) {
    const Bytes& content = Content();
    // Encoding and the output buffer stay outside the timed loop, so only decoding is measured.
    const Bytes block = EncodeArchiveLz(content.data(), content.size());
    Bytes out(content.size());
    for (auto _ : state) {
        // Any count other than the full content size marks the run as failed.
        const std::int64_t n = DecodeArchiveLz(block.data(), block.size(), out.data(), out.size());
        benchmark::DoNotOptimize(n);
        if (n != static_cast<std::int64_t>(content.size())) state.SkipWithError("decode failed");
    }
    // Throughput counts decoded output bytes, the same measure the inflate benchmark uses, so
    // bytes per second compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    // Packed size over content size: a 1 MiB block gives 0.25.
    state.counters["ratio"] = static_cast<double>(block.size()) / content.size();
}

void BM_ArchiveHuffmanDecode(benchmark::State& state) {
    const Bytes& content = Content();
    const Bytes block = EncodeArchiveHuffman(content.data(), content.size());
    Bytes out(content.size());
    for (auto _ : state) {
        const std::int64_t n = DecodeArchiveHuffman(block.data(), block.size(), out.data(), out.size());
        benchmark::DoNotOptimize(n);
        if (n != static_cast<std::int64_t>(content.size())) state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    state.counters["ratio"] = static_cast<double>(block.size()) / content.size();
}

void BM_ZlibInflate(benchmark::State& state) {
    const Bytes& content = Content();
    // compressBound gives the largest size compress2 can produce. compress2 then writes the real
    // size back into packedSize, which the resize below uses.
    uLongf packedSize = compressBound(static_cast<uLong>(content.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, content.data(), static_cast<uLong>(content.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(packedSize);
    Bytes out(content.size());
    for (auto _ : state) {
        // uncompress reads outSize as the room available and overwrites it with the length
        // produced, so it is reset each iteration.
        uLongf outSize = static_cast<uLongf>(out.size());
        const int r = uncompress(out.data(), &outSize, packed.data(), static_cast<uLong>(packed.size()));
        benchmark::DoNotOptimize(r);
        if (r != Z_OK || outSize != content.size()) state.SkipWithError("inflate failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    state.counters["ratio"] = static_cast<double>(packed.size()) / content.size();
}

}  // namespace

BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveLzDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveHuffmanDecode)->Unit(benchmark::kMillisecond);
