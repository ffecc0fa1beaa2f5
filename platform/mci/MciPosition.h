#pragma once
// Packing and unpacking of positions in the MSF and TMSF time formats: one byte per field,
// from the low byte up (TMSF: track, minutes, seconds, frames; MSF: minutes, seconds, frames).

#include <cstdint>

namespace mci {

struct Tmsf {
    std::uint8_t track = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;
    std::uint8_t frames = 0;
};

constexpr std::uint32_t packTmsf(Tmsf p) {
    return std::uint32_t{p.track} | std::uint32_t{p.minutes} << 8 | std::uint32_t{p.seconds} << 16 |
           std::uint32_t{p.frames} << 24;
}

constexpr Tmsf unpackTmsf(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

constexpr std::uint8_t tmsfTrack(std::uint32_t v) {
    return static_cast<std::uint8_t>(v);
}
constexpr std::uint8_t tmsfMinutes(std::uint32_t v) {
    return static_cast<std::uint8_t>(v >> 8);
}
constexpr std::uint8_t tmsfSeconds(std::uint32_t v) {
    return static_cast<std::uint8_t>(v >> 16);
}

constexpr std::uint32_t packMsf(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames) {
    return std::uint32_t{minutes} | std::uint32_t{seconds} << 8 | std::uint32_t{frames} << 16;
}

}  // namespace mci
