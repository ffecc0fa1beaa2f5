#include "platform/mci/cdaudio/engine/Deemphasis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cdaudio {
namespace {

std::int16_t sampleAt(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

void putSample(std::uint8_t* bytes, std::int16_t sample) {
    const auto u = static_cast<std::uint16_t>(sample);
    bytes[0] = static_cast<std::uint8_t>(u & 0xff);
    bytes[1] = static_cast<std::uint8_t>(u >> 8);
}

// The track whose sound holds a disc frame: from its pregap to its end. Null outside every track.
const TrackInfo* trackHolding(const DiscToc& toc, std::int64_t frame) {
    for (const TrackInfo& t : toc.tracks)
        if (frame >= t.pregapLsn * kFramesPerSector && frame < t.endLsn * kFramesPerSector)
            return &t;
    return nullptr;
}

}  // namespace

void Deemphasis::reset(std::int16_t left, std::int16_t right) {
    x1_[0] = y1_[0] = left;
    x1_[1] = y1_[1] = right;
}

void Deemphasis::process(std::int16_t* samples, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            std::int16_t& s = samples[2 * i + c];
            const double x = s;
            const double y = kB0 * x + kB1 * x1_[c] - kA1 * y1_[c];
            x1_[c] = x;
            y1_[c] = y;
            // The gain never passes 1, so only the last bit of rounding could reach past the
            // range; the clamp is for that.
            s = static_cast<std::int16_t>(std::clamp(std::nearbyint(y), -32768.0, 32767.0));
        }
    }
}

void DeemphasisStage::filterRun(std::uint8_t* bytes, std::size_t frames) {
    thread_local std::vector<std::int16_t> samples;
    samples.resize(frames * 2);
    for (std::size_t i = 0; i < frames * 2; ++i) samples[i] = sampleAt(bytes + 2 * i);
    filter_.process(samples.data(), frames);
    for (std::size_t i = 0; i < frames * 2; ++i) putSample(bytes + 2 * i, samples[i]);
}

void DeemphasisStage::apply(const DiscToc& toc, std::int64_t first, std::uint8_t* bytes,
                            std::size_t frames) {
    if (frames == 0) return;
    const bool follows = next_ == first;
    bool filtered = follows && lastFiltered_;
    if (!follows) filter_.reset();
    std::int64_t at = first;
    const std::int64_t end = first + static_cast<std::int64_t>(frames);
    while (at < end) {
        const TrackInfo* track = trackHolding(toc, at);
        std::int64_t runEnd = end;
        if (track)
            runEnd = std::min(end, track->endLsn * kFramesPerSector);
        else
            for (const TrackInfo& t : toc.tracks)
                if (t.pregapLsn * kFramesPerSector > at)
                    runEnd = std::min(runEnd, t.pregapLsn * kFramesPerSector);
        const bool flagged = enabled_ && track && track->preEmphasis;
        std::uint8_t* run = bytes + (at - first) * kBytesPerFrame;
        if (flagged) {
            // Sound that played unfiltered up to here goes on from its last frame.
            if (!filtered && at > first)
                filter_.reset(sampleAt(run - kBytesPerFrame), sampleAt(run - kBytesPerFrame + 2));
            else if (!filtered && follows)
                filter_.reset(last_[0], last_[1]);
            filterRun(run, static_cast<std::size_t>(runEnd - at));
        }
        filtered = flagged;
        at = runEnd;
    }
    // The last frame as the disc has it, for a flagged track that starts at the next block.
    // A filtered frame is no longer the disc's, but then the filter's own state goes on.
    const std::uint8_t* lastFrame = bytes + (frames - 1) * kBytesPerFrame;
    last_[0] = sampleAt(lastFrame);
    last_[1] = sampleAt(lastFrame + 2);
    lastFiltered_ = filtered;
    next_ = end;
}

}  // namespace cdaudio
