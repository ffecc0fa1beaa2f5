/*
 * Carries 16-bit stereo sound to the sink and fills the gaps in it. Each stretch pushed, filled or
 * read, also goes into history_, from which the next gap is predicted. held_ and silent_ carry an
 * open loss from call to call: lost() adds to it, and sound() or finish() settles it and clears
 * both, so calls must come in stream order.
 */
#include "platform/mci/cdaudio/engine/LossFiller.h"

#include <algorithm>

namespace cdaudio {
namespace {

// Sound kept for a prediction: as much as a predictor is fitted to.
constexpr std::size_t kHistoryFrames = 4096;

std::vector<std::int16_t> samplesOf(const std::uint8_t* bytes, std::int64_t frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

}  // namespace

void LossFiller::remember(const std::int16_t* samples, std::size_t frames) {
    history_.insert(history_.end(), samples, samples + frames * 2);
    // Two samples a frame: with 10000 held, the oldest 1808 go and 8192 stay.
    if (history_.size() > kHistoryFrames * 2)
        history_.erase(history_.begin(),
                       history_.end() - static_cast<std::ptrdiff_t>(kHistoryFrames * 2));
}

void LossFiller::push(const std::vector<std::int16_t>& samples, FrameSink& sink) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Unsigned first, so that -2 becomes 0xFFFE and is stored as FE FF.
        const auto v = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(v & 0xff);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    // The buffer dies with this call, so the sink may not keep the pointer.
    sink.pushFrames(bytes.data(), samples.size() / 2);
    remember(samples.data(), samples.size() / 2);
}

void LossFiller::sound(const std::uint8_t* bytes, std::int64_t frames, FrameSink& sink) {
    if (frames <= 0) return;
    const std::vector<std::int16_t> read = samplesOf(bytes, frames);
    if (held_ > 0) {
        // Must come before the new sound is remembered: history_ has to end where the loss begins.
        push(silent_ ? fadeOutOfLoss(read, held_) : concealLoss(history_, read, held_), sink);
        held_ = 0;
        silent_ = false;
    }
    sink.pushFrames(bytes, static_cast<std::size_t>(frames));
    remember(read.data(), read.size() / 2);
}

void LossFiller::lost(std::int64_t frames, FrameSink& sink) {
    held_ += frames;
    // A loss too long to predict: silence, the ramp into it carried on from the sound before;
    // a ramp's worth stays held for the way out.
    if (!silent_ && held_ > kMaxConcealedFrames) {
        push(fadeIntoLoss(history_, held_ - kConcealRampFrames), sink);
        held_ = kConcealRampFrames;
        silent_ = true;
    } else if (silent_ && held_ > kConcealRampFrames) {
        // Ten more frames lost push ten of silence; the ramp's worth stays held.
        push(std::vector<std::int16_t>(static_cast<std::size_t>(held_ - kConcealRampFrames) * 2, 0),
             sink);
        held_ = kConcealRampFrames;
    }
}

void LossFiller::finish(FrameSink& sink) {
    if (held_ == 0) return;
    // No sound follows, so a silent loss ends in plain zeros, without a ramp out.
    push(silent_ ? std::vector<std::int16_t>(static_cast<std::size_t>(held_) * 2, 0)
                 : concealLoss(history_, {}, held_),
         sink);
    held_ = 0;
    silent_ = false;
}

}  // namespace cdaudio
