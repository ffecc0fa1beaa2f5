#pragma once
// Packing and unpacking of positions in the MSF and TMSF time formats: one byte per field,
// from the low byte up (TMSF: track, minutes, seconds, frames; MSF: minutes, seconds, frames),
// and the times they stand for.

#include <cstdint>

#include "platform/mci/MciTypes.h"

namespace mci {

inline constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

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

// A time in minutes, seconds and frames holds fewer than 60 seconds and fewer than 75 frames;
// any other is no time at all.
constexpr bool msfFieldsInRange(std::int64_t seconds, std::int64_t frames) {
    return seconds >= 0 && seconds < 60 && frames >= 0 && frames < kFramesPerSecond;
}

// Minutes, seconds and frames as a count of frames (sectors).
constexpr std::int64_t msfToFrames(std::int64_t minutes, std::int64_t seconds,
                                   std::int64_t frames) {
    return (minutes * 60 + seconds) * kFramesPerSecond + frames;
}

// Minutes, seconds and frames in microseconds, the frames rounded down to a microsecond.
constexpr std::int64_t msfToMicroseconds(std::int64_t minutes, std::int64_t seconds,
                                         std::int64_t frames) {
    return (minutes * 60 + seconds) * kMicrosecondsPerSecond +
           frames * kMicrosecondsPerSecond / kFramesPerSecond;
}

// A time packed as MSF, in microseconds.
constexpr std::int64_t msfToMicroseconds(std::uint32_t msf) {
    return msfToMicroseconds(msf & 0xff, msf >> 8 & 0xff, msf >> 16 & 0xff);
}

// `us` microseconds (not negative) into track `track`, packed as TMSF, rounded down to a frame;
// the minutes stop at 255, as no track on a CD is that long.
constexpr std::uint32_t microsecondsToTmsf(std::uint8_t track, std::int64_t us) {
    const std::int64_t frames = us * kFramesPerSecond / kMicrosecondsPerSecond;
    const std::int64_t seconds = frames / kFramesPerSecond;
    return packTmsf({track, static_cast<std::uint8_t>(seconds / 60 < 255 ? seconds / 60 : 255),
                     static_cast<std::uint8_t>(seconds % 60),
                     static_cast<std::uint8_t>(frames % kFramesPerSecond)});
}

constexpr std::uint32_t packMsf(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames) {
    return std::uint32_t{minutes} | std::uint32_t{seconds} << 8 | std::uint32_t{frames} << 16;
}

}  // namespace mci
