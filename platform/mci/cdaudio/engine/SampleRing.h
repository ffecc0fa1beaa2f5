#pragma once
// A fixed-size ring of stereo 16-bit frames between the disc reader and the sound output. It
// does no locking of its own: its owner guards it.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace cdaudio {

class SampleRing {
public:
    // The storage is left uninitialised: a frame is only read after it was pushed, and
    // zeroing the ring (seconds of sound, over a megabyte) would cost the device's open
    // milliseconds of page faults.
    explicit SampleRing(std::size_t capacityFrames)
        : samples_(new std::int16_t[capacityFrames * 2]), capacity_(capacityFrames) {}

    std::size_t size() const { return size_; }
    std::size_t space() const { return capacity_ - size_; }
    std::size_t capacity() const { return capacity_; }
    void clear() { head_ = size_ = 0; }

    // Each appends up to `frames` frames and answers how many fitted: frames as the disc
    // stores them (16-bit little-endian samples, left then right), or silence.
    std::size_t pushLittleEndian(const std::uint8_t* in, std::size_t frames);
    std::size_t pushSilence(std::size_t frames);
    // Takes up to `frames` frames; answers how many there were.
    std::size_t pop(std::int16_t* out, std::size_t frames);

private:
    // Appends up to `frames` frames, each run of free space filled by `fill(to, from, count)`
    // with frames `from` to `from + count` of what is pushed.
    template <class Fill>
    std::size_t pushRuns(std::size_t frames, Fill fill);

    std::unique_ptr<std::int16_t[]> samples_;
    std::size_t capacity_;
    std::size_t head_ = 0;  // first frame to pop
    std::size_t size_ = 0;  // frames held
};

}  // namespace cdaudio
