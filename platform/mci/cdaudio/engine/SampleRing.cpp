#include "platform/mci/cdaudio/engine/SampleRing.h"

#include <algorithm>
#include <cstring>

namespace cdaudio {

std::size_t SampleRing::push(const std::int16_t* in, std::size_t frames) {
    frames = std::min(frames, space());
    std::size_t tail = (head_ + size_) % capacity();
    for (std::size_t done = 0; done < frames;) {
        const std::size_t run = std::min(frames - done, capacity() - tail);
        std::memcpy(&samples_[tail * 2], in + done * 2, run * 2 * sizeof(std::int16_t));
        done += run;
        tail = (tail + run) % capacity();
    }
    size_ += frames;
    return frames;
}

std::size_t SampleRing::pop(std::int16_t* out, std::size_t frames) {
    frames = std::min(frames, size_);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t run = std::min(frames - done, capacity() - head_);
        std::memcpy(out + done * 2, &samples_[head_ * 2], run * 2 * sizeof(std::int16_t));
        done += run;
        head_ = (head_ + run) % capacity();
    }
    size_ -= frames;
    return frames;
}

}  // namespace cdaudio
