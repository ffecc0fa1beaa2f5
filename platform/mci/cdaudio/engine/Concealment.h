#pragma once
// Fills sound the drive could not deliver. A short loss between good sound is predicted from
// both sides: a linear predictor fitted by Burg's method (stable by construction, and accurate
// from a few thousand samples, where autocorrelation fits smear the spectrum) runs forward from
// the sound before the loss and backward from the sound after it, and the two are cross-faded
// across the loss. Music is locally a sum of slowly changing partials, which such a predictor
// continues closely for tens of milliseconds; a repeat of the sound before the loss would put a
// phase jump where it meets the sound after. A longer loss is silence, entered and left with
// short ramps of predicted sound, so that neither edge clicks.
//
// Sound is interleaved stereo 16-bit frames, left then right.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/mci/cdaudio/base/PcmFormat.h"

namespace cdaudio {

// The longest loss filled by prediction: four sectors, 53 ms.
inline constexpr std::int64_t kMaxConcealedFrames = 4 * kFramesPerSector;
// How long a ramp into or out of silence lasts: 3 ms.
inline constexpr std::int64_t kConcealRampFrames = kSampleRate * 3 / 1000;

// The `frames` frames that stand for a loss between `before` (the sound that ends where the
// loss begins) and `after` (the sound that starts where it ends); either may be empty, as at the
// start or end of a play. A loss longer than kMaxConcealedFrames is silence with ramps.
std::vector<std::int16_t> concealLoss(std::span<const std::int16_t> before,
                                      std::span<const std::int16_t> after, std::int64_t frames);

// The first `frames` frames of a long loss: the sound before it carried on and faded out over
// kConcealRampFrames, then silence.
std::vector<std::int16_t> fadeIntoLoss(std::span<const std::int16_t> before, std::int64_t frames);

// The last `frames` frames of a long loss: silence, then the sound after it carried back and
// faded in over kConcealRampFrames.
std::vector<std::int16_t> fadeOutOfLoss(std::span<const std::int16_t> after, std::int64_t frames);

}  // namespace cdaudio
