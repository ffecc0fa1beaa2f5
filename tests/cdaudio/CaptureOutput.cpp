/*
 * Plays the part of a sound device whose time passes only when a test calls advance or pump.
 * Starting an output stores its callbacks in a shared clock, and the test then pulls frames
 * through them into the capture. The capture and the start count live in the clock, so they
 * outlast outputs that are destroyed and made again. One mutex guards all of this but the latency;
 * it is held during a render, so the render callback must not start or stop the output.
 */
#include "CaptureOutput.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

namespace cdaudio::test {
namespace {

using namespace std::chrono_literals;
// Limits the wait for a start and each stretch without sound, not the length of a whole advance.
constexpr auto kPatience = 5s;

}  // namespace

class CaptureOutput final : public AudioOutput {
public:
    explicit CaptureOutput(std::shared_ptr<CaptureClock> clock) : clock_(std::move(clock)) {}
    ~CaptureOutput() override { stop(); }

    std::string start(Render render, Failure onFailure) override {
        std::lock_guard lock(clock_->mutex_);
        // A refused start leaves the clock as it was and is not counted; an empty answer means
        // success.
        if (!clock_->refusal_.empty()) return clock_->refusal_;
        clock_->render_ = std::move(render);
        clock_->failure_ = std::move(onFailure);
        ++clock_->starts_;
        // Keeps a later drop from cutting into sound captured before this start.
        clock_->framesSinceStart_ = 0;
        return {};
    }

    void stop() override {
        std::lock_guard lock(clock_->mutex_);
        if (clock_->render_) clock_->dropHeld();
        clock_->render_ = nullptr;
        clock_->failure_ = nullptr;
    }

    std::int64_t latencyFrames() const override { return clock_->latency_.load(); }

    // The clock asks for sound as it moves; there is nothing to hurry.
    void wake() override {}

private:
    std::shared_ptr<CaptureClock> clock_;
};

// The clock must already be owned by a shared_ptr, or shared_from_this throws.
AudioOutputFactory CaptureClock::factory() {
    return [self = shared_from_this()] { return std::make_unique<CaptureOutput>(self); };
}

bool CaptureClock::waitRunning() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// No value means no output runs; 0 means one runs but had no sound ready.
std::optional<std::size_t> CaptureClock::renderLocked(std::vector<std::int16_t>& buffer,
                                                      std::size_t n) {
    if (!render_) return std::nullopt;
    const Rendered r = render_(buffer.data(), n);
    // Must come before the append: the held frames belong to the old sound, not to what this
    // render just gave.
    if (r.restart) dropHeld();
    // On an underrun only the sound is kept and the rest asked for again, as if the reader
    // had been fast enough.
    const std::size_t kept = r.underrun ? r.frames : n;
    pcm_.insert(pcm_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(kept * 2));
    framesSinceStart_ += kept;
    return kept;
}

// The period must be above zero or the loop never advances. With 1024, 2500 frames are asked for
// as 1024, 1024 and 452.
bool CaptureClock::advance(std::size_t frames, std::size_t period) {
    if (!waitRunning()) return false;
    std::vector<std::int16_t> buffer(period * 2);
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (frames > 0) {
        std::unique_lock lock(mutex_);
        const std::size_t n = std::min(frames, period);
        const std::optional<std::size_t> kept = renderLocked(buffer, n);
        // Released before any waiting, since waitRunning and the engine's start and stop need the
        // same mutex.
        lock.unlock();
        if (!kept) {
            // The engine stops and starts its output on its own thread, a moment after the
            // command that asked for it: an output seen running may be stopped just after and
            // started again for the play that the next command began.
            if (!waitRunning()) return false;
            continue;
        }
        frames -= *kept;
        if (*kept > 0) deadline = std::chrono::steady_clock::now() + kPatience;
        if (*kept < n) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
    }
    return true;
}

bool CaptureClock::pump(std::size_t frames) {
    std::vector<std::int16_t> buffer(frames * 2);
    std::lock_guard lock(mutex_);
    return renderLocked(buffer, frames).has_value();
}

void CaptureClock::dropHeld() {
    // With a latency of 500 and 300 frames given, only 300 are dropped.
    const std::size_t held = std::min(framesSinceStart_, static_cast<std::size_t>(latency_.load()));
    pcm_.resize(pcm_.size() - held * 2);
    framesSinceStart_ = 0;
}

std::vector<std::int16_t> CaptureClock::captured() {
    std::lock_guard lock(mutex_);
    return pcm_;
}

bool CaptureClock::running() {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(render_);
}

int CaptureClock::starts() {
    std::lock_guard lock(mutex_);
    return starts_;
}

void CaptureClock::setLatency(std::int64_t frames) {
    latency_ = frames;
}

void CaptureClock::refuseStart(std::string reason) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(reason);
}

void CaptureClock::failNow(const std::string& reason) {
    AudioOutput::Failure failure;
    {
        std::lock_guard lock(mutex_);
        // Copied so that it can be called without the mutex, which a stop made from the callback
        // would need.
        failure = failure_;
    }
    if (failure) failure(reason);
}

}  // namespace cdaudio::test
