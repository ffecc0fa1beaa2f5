/*
 * Filters a copy of each block at its disc position before the ring takes it; silence skips the
 * filter, yet both advance `fed`.
 */
#include "platform/mci/cdaudio/engine/RingFeed.h"

#include "platform/mci/cdaudio/base/PcmFormat.h"

namespace cdaudio {

void RingFeed::pushFrames(const std::uint8_t* bytes, std::size_t frames) {
    buffer_.assign(bytes, bytes + frames * kBytesPerFrame);
    stage_.apply(toc_, session_.frameAt(session_.fed), buffer_.data(), frames);
    ring_.pushLittleEndian(buffer_.data(), frames);
    // Raised only after the stage has used it as this block's position; it counts frames the ring
    // had no room for too.
    session_.fed += static_cast<std::int64_t>(frames);
}

void RingFeed::pushSilence(std::size_t frames) {
    ring_.pushSilence(frames);
    session_.fed += static_cast<std::int64_t>(frames);
}

}  // namespace cdaudio
