/*
 * Moves whole frames in and out of circular storage in contiguous runs, so a transfer that crosses
 * the end of the array is split in two. Both pushes share one loop that fills from the tail, and
 * pop mirrors it from the head. Requests are first cut to the free space or the frames held, so
 * unread sound is not overwritten.
 */
#include "platform/mci/cdaudio/engine/SampleRing.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/mci/cdaudio/base/PcmFormat.h"

namespace cdaudio {

template <class Fill>
std::size_t SampleRing::pushRuns(std::size_t frames, Fill fill) {
    frames = std::min(frames, space());
    std::size_t tail = (head_ + size_) % capacity();
    for (std::size_t done = 0; done < frames;) {
        // With capacity 10, head 7 and 2 frames held, the tail is 9: pushing 4 fills one frame
        // there, then three from index 0.
        const std::size_t run = std::min(frames - done, capacity() - tail);
        fill(&samples_[tail * 2], done, run);
        done += run;
        tail = (tail + run) % capacity();
    }
    size_ += frames;
    return frames;
}

// The disc's byte order is the machine's on nearly every machine that runs this: then the
// bytes are copied as they are.
std::size_t SampleRing::pushLittleEndian(const std::uint8_t* in, std::size_t frames) {
    return pushRuns(frames, [in](std::int16_t* to, std::size_t from, std::size_t count) {
        const std::uint8_t* bytes = in + from * kBytesPerFrame;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, bytes, count * kBytesPerFrame);
        } else {
            for (std::size_t i = 0; i < count * 2; ++i, bytes += 2)
                to[i] = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
        }
    });
}

std::size_t SampleRing::pushSilence(std::size_t frames) {
    return pushRuns(frames, [](std::int16_t* to, std::size_t, std::size_t count) {
        std::memset(to, 0, count * kBytesPerFrame);
    });
}

// Where fewer frames are held than asked for, the rest of `out` is left untouched.
std::size_t SampleRing::pop(std::int16_t* out, std::size_t frames) {
    frames = std::min(frames, size_);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t run = std::min(frames - done, capacity() - head_);
        std::memcpy(out + done * 2, &samples_[head_ * 2], run * kBytesPerFrame);
        done += run;
        head_ = (head_ + run) % capacity();
    }
    size_ -= frames;
    return frames;
}

}  // namespace cdaudio
