#pragma once
// Where sound goes on its way to the output, in order: 16-bit little-endian stereo frames.

#include <cstddef>
#include <cstdint>

namespace cdaudio {

class FrameSink {
public:
    virtual void pushFrames(const std::uint8_t* bytes, std::size_t frames) = 0;

protected:
    ~FrameSink() = default;
};

}  // namespace cdaudio
