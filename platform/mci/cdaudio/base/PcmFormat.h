#pragma once
// The one sound format of an audio CD: 44100 stereo frames of 16-bit samples a second, stored
// in sectors of 588 frames (1/75 s). Here "frame" is one stereo sample pair, 1/44100 s.

#include <cstdint>

namespace cdaudio {

inline constexpr std::int64_t kFramesPerSector = 588;
inline constexpr std::uint32_t kBytesPerFrame = 4;  // left then right, 16-bit little-endian
inline constexpr int kBytesPerSector = 2352;
inline constexpr int kSampleRate = 44100;

}  // namespace cdaudio
