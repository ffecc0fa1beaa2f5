#pragma once
// Puts a drive's sound into the ring with its losses concealed (see Concealment.h). A short loss
// is held back until the sound after it is read, so that it is predicted from both sides; a loss
// that grows too long for that goes in as silence behind a ramp at once, and the sound after it
// comes in behind another. Sound that was read goes in exactly as read.

#include <cstdint>
#include <vector>

#include "platform/mci/cdaudio/engine/Concealment.h"
#include "platform/mci/cdaudio/engine/FrameSink.h"

namespace cdaudio {

class LossFiller {
public:
    // Room the ring must have beyond a push: a held loss let go with it.
    static constexpr std::int64_t kReserve = kMaxConcealedFrames + kConcealRampFrames;

    // Sound read, 16-bit little-endian frames; any loss held before it goes in first.
    void sound(const std::uint8_t* bytes, std::int64_t frames, FrameSink& sink);
    void lost(std::int64_t frames, FrameSink& sink);
    // Nothing more is read: a loss still held is carried on from the sound before it.
    void finish(FrameSink& sink);
    std::int64_t held() const { return held_; }

private:
    void push(const std::vector<std::int16_t>& frames, FrameSink& sink);
    void remember(const std::int16_t* samples, std::size_t frames);

    std::vector<std::int16_t> history_;  // the last sound pushed, for the next prediction
    std::int64_t held_ = 0;              // frames lost and not yet pushed
    bool silent_ = false;                // the loss went in as silence; only its end is held
};

}  // namespace cdaudio
