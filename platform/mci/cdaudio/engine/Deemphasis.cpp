#include "platform/mci/cdaudio/engine/Deemphasis.h"

#include <algorithm>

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

// Filters one frame of each channel: the sample read by `get`, written back by `put`. Both
// channels go side by side, so that the two chains of the recursion overlap.
template <class Get, class Put>
inline void Deemphasis::run(std::size_t frames, Get get, Put put) {
    // Adding and taking away 1.5 * 2^52 rounds a double of less than 2^51 to the nearest
    // integer, a tie to even, in the default rounding mode, without a call into the maths
    // library.
    constexpr double kRound = 6755399441055744.0;
    double xl = x1_[0], xr = x1_[1], yl = y1_[0], yr = y1_[1];
    for (std::size_t i = 0; i < frames; ++i) {
        const double l = get(i, 0), r = get(i, 1);
        yl = kB0 * l + kB1 * xl - kA1 * yl;
        yr = kB0 * r + kB1 * xr - kA1 * yr;
        xl = l;
        xr = r;
        // The gain never passes 1, so only the last bit of rounding could reach past the
        // range; the clamp is for that.
        put(i, 0, std::clamp((yl + kRound) - kRound, -32768.0, 32767.0));
        put(i, 1, std::clamp((yr + kRound) - kRound, -32768.0, 32767.0));
    }
    x1_[0] = xl;
    x1_[1] = xr;
    y1_[0] = yl;
    y1_[1] = yr;
}

void Deemphasis::process(std::int16_t* samples, std::size_t frames) {
    run(
        frames, [samples](std::size_t i, int c) { return static_cast<double>(samples[2 * i + c]); },
        [samples](std::size_t i, int c, double y) {
            samples[2 * i + c] = static_cast<std::int16_t>(y);
        });
}

void Deemphasis::processDiscBytes(std::uint8_t* bytes, std::size_t frames) {
    run(
        frames,
        [bytes](std::size_t i, int c) {
            return static_cast<double>(sampleAt(bytes + 4 * i + 2 * c));
        },
        [bytes](std::size_t i, int c, double y) {
            putSample(bytes + 4 * i + 2 * c, static_cast<std::int16_t>(y));
        });
}

void DeemphasisStage::filterRun(std::uint8_t* bytes, std::size_t frames) {
    filter_.processDiscBytes(bytes, frames);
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
