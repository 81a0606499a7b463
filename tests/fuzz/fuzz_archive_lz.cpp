// LZ decoder on raw bytes: the input is one LZ block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/archive_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::int64_t announced = DecodeArchiveLz(data, size, nullptr, 0);
    if (announced < 0) return 0;
    // A buffer of the announced size (bounded), or a smaller one to test the caller's bound.
    std::size_t capacity = static_cast<std::size_t>(announced) < (1u << 20) ? static_cast<std::size_t>(announced) : (1u << 20);
    if (size > 9 && (data[size - 1] & 1)) capacity /= 2;
    std::vector<std::uint8_t> out(capacity + 1);
    const std::int64_t n = DecodeArchiveLz(data, size, out.data(), capacity);
    if (n >= 0 && static_cast<std::size_t>(n) > capacity) std::abort();
    return 0;
}
