#pragma once
// Undoing a disc's pre-emphasis. A track mastered with pre-emphasis has its treble raised by the
// 50/15 us curve and says so in its control bits; its sound is played through the inverse curve,
// H(f) = (1 + j*2*pi*f*15us) / (1 + j*2*pi*f*50us), from the track's first frame on. Unflagged
// tracks pass untouched.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/mci/cdaudio/disc/DiscToc.h"

namespace cdaudio {

// The de-emphasis curve as a first-order filter at 44.1 kHz, one state per channel:
// y[n] = b0*x[n] + b1*x[n-1] - a1*y[n-1]. Its gain is 1 at DC and falls to the curve's -9.5 dB
// at the top; its impulse response is never negative, so a full-scale input never clips.
class Deemphasis {
public:
    // tools/deemphasis/fit.py fits these to the curve (largest error 0.075 dB, 20 Hz to 20 kHz).
    static constexpr double kB0 = 0.46055545069104997;
    static constexpr double kB1 = -0.087348757968865764;
    static constexpr double kA1 = -0.62679330727781579;

    // At rest: as if silence had played.
    void reset() { reset(0, 0); }
    // As if the samples `left` and `right` had played for ever, so that sound that went on
    // unfiltered goes on filtered without a step.
    void reset(std::int16_t left, std::int16_t right);
    // Filters interleaved stereo frames in place, rounding each sample to the nearest (a tie to
    // even, so no offset builds up); the state keeps the unrounded output.
    void process(std::int16_t* samples, std::size_t frames);
    // The same on frames as the disc stores them: 16-bit little-endian samples, left then right.
    void processDiscBytes(std::uint8_t* bytes, std::size_t frames);

private:
    template <class Get, class Put>
    void run(std::size_t frames, Get get, Put put);

    double x1_[2] = {0, 0};  // the last input of each channel
    double y1_[2] = {0, 0};  // the last output, unrounded
};

// The filter applied to the sound on its way from the disc to the ring: to the frames of
// flagged tracks (a flagged track's pregap too, as its Q subcode carries the track's control),
// and across blocks that follow one another. A block that does not start where the last one
// ended (a seek, a resume, a skipped data track, silence for a bad stretch) starts from rest.
class DeemphasisStage {
public:
    explicit DeemphasisStage(bool enabled = true) : enabled_(enabled) {}

    // Forgets the sound before: the next block starts from rest.
    void restart() { next_.reset(); }
    // `bytes` holds `frames` frames as the disc stores them (16-bit little-endian samples, left
    // then right), the first at disc frame `first` (frames from LSN 0); those of flagged tracks
    // are filtered in place.
    void apply(const DiscToc& toc, std::int64_t first, std::uint8_t* bytes, std::size_t frames);

private:
    void filterRun(std::uint8_t* bytes, std::size_t frames);

    bool enabled_;
    Deemphasis filter_;
    std::optional<std::int64_t> next_;  // the disc frame just past the last block
    bool lastFiltered_ = false;         // whether the last frame of that block was filtered
    std::int16_t last_[2] = {0, 0};     // that frame as the disc has it
};

}  // namespace cdaudio
