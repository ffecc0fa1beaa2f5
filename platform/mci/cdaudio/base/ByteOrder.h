#pragma once
// Unsigned integers that files store a byte at a time, read the same on any host: WAVE files
// store theirs lowest byte first, NRG images highest byte first.

#include <cstdint>

namespace cdaudio {

// The `bytes` bytes (at most 8) at `p`, the lowest first.
constexpr std::uint64_t littleEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// The `bytes` bytes (at most 8) at `p`, the highest first.
constexpr std::uint64_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

}  // namespace cdaudio
