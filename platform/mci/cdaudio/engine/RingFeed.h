#pragma once
// The way a play's sound enters the ring: through the de-emphasis stage, at the disc frames it
// was read from. Every frame of a play goes in through it, sound and silence alike, so that it
// knows where in the disc the next frame comes from even when a concealed loss is let go late.

#include <cstdint>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/engine/Deemphasis.h"
#include "platform/mci/cdaudio/engine/FrameSink.h"
#include "platform/mci/cdaudio/engine/PlaySession.h"
#include "platform/mci/cdaudio/engine/SampleRing.h"

namespace cdaudio {

class RingFeed final : public FrameSink {
public:
    // `buffer` is room for the frames being filtered, kept by the caller between feeds.
    RingFeed(SampleRing& ring, DeemphasisStage& stage, const DiscToc& toc, PlaySession& session,
             std::vector<std::uint8_t>& buffer)
        : ring_(ring), stage_(stage), toc_(toc), session_(session), buffer_(buffer) {}

    void pushFrames(const std::uint8_t* bytes, std::size_t frames) override;
    void pushSilence(std::size_t frames);

private:
    SampleRing& ring_;
    DeemphasisStage& stage_;
    const DiscToc& toc_;
    PlaySession& session_;
    std::vector<std::uint8_t>& buffer_;
};

}  // namespace cdaudio
