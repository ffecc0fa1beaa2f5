#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

#include <algorithm>
#include <utility>

#include "platform/mci/MciErrors.h"
#include "platform/mci/MciNotice.h"

namespace cdaudio {
namespace {

// The reader keeps up to this much sound ahead of the output: enough to ride out a slow read.
constexpr std::size_t kRingFrames = 8 * kSampleRate;

}  // namespace

PlaybackEngine::PlaybackEngine(std::unique_ptr<DiscSource> source, DiscToc toc,
                               AudioOutputFactory output, mci::DeviceId device, MediaState media,
                               PlaybackSettings settings)
    : device_(device),
      drive_(source->isDrive()),
      stateAside_(source->stateAside()),
      worker_(std::move(source)),
      outputFactory_(std::move(output)),
      mode_(media == MediaState::Present && !toc.hasAudio() ? DiscMode::NotReady
                                                            : discModeFor(media)),
      position_(toc.startFrame()),
      toc_(std::make_shared<const DiscToc>(std::move(toc))),
      ring_(kRingFrames),
      deemphasis_(settings.deemphasis),
      tocWanted_(media != MediaState::Present) {
    thread_ = std::thread([this] { run(); });
}

PlaybackEngine::~PlaybackEngine() {
    {
        mci::MutexLock lock(mutex_);
        if (session_) endSession(DiscMode::Stopped, positionLocked());
        notify(mci::NotifyCode::Aborted);
        quit_ = true;
    }
    // The engine's thread may be waiting for a read that takes seconds: it stops waiting.
    worker_.abandon();
    wake_.notify_all();
    thread_.join();
}

EngineState PlaybackEngine::state() {
    mci::MutexLock lock(mutex_);
    return {mode_, positionLocked(), toc_, volumeLocked(), discSerial_};
}

// What the output reports wins: a change made in the desktop's mixer is the loudness now, and
// the one a later output starts with.
double PlaybackEngine::volumeLocked() {
    if (output_.fixedVolume) return 1.0;
    if (output_.device) {
        if (const std::optional<double> reported = output_.device->reportedVolume())
            output_.volume = *reported;
    }
    return output_.volume;
}

bool PlaybackEngine::setVolume(double volume) {
    mci::MutexLock lock(mutex_);
    output_.volume = volume;
    // An output's setVolume takes no lock that render holds, so it may be called under ours.
    if (output_.device) output_.fixedVolume = !output_.device->setVolume(volume);
    return !output_.fixedVolume;
}

std::int64_t PlaybackEngine::positionLocked() {
    if (!session_) return position_;
    // An output that is starting may already take frames before its latency is known here;
    // until then nothing counts as heard, so the position never runs ahead and falls back.
    if (!output_.running) return session_->frameAt(0);
    session_->heardMost = std::max(session_->heardMost, session_->heard(heldByOutput()));
    return session_->frameAt(session_->heardMost);
}

std::int64_t PlaybackEngine::heldByOutput() const {
    return output_.device ? output_.device->latencyFrames() : output_.latency;
}

mci::ErrorCode PlaybackEngine::play(std::optional<std::int64_t> from,
                                    std::optional<std::int64_t> to,
                                    std::optional<mci::Callback> notify) {
    mci::MutexLock lock(mutex_);
    if (!ready()) return mci::error::DeviceNotReady;
    const std::int64_t end = to.value_or(toc_->endFrame());
    // Play while playing, with nothing new to say, goes on without a break in the sound.
    if (session_ && !from && end == session_->to) {
        replaceNotice(std::move(notify), mci::NotifyCode::Superseded);
        return mci::error::None;
    }
    const std::int64_t start = from.value_or(positionLocked());
    if (end < start) return mci::error::OutOfRange;
    replaceNotice(std::move(notify), mci::NotifyCode::Superseded);
    startSession(start, end);
    return mci::error::None;
}

mci::ErrorCode PlaybackEngine::pause() {
    mci::MutexLock lock(mutex_);
    if (!ready()) return mci::error::DeviceNotReady;
    if (!session_) return mci::error::None;  // nothing plays
    pausedUntil_ = session_->to;
    // The output plays on what it holds until the engine's thread stops it, a moment from now,
    // and then tells how much of it was heard: the position is set from that (syncOutput), so
    // a resume goes on from the first frame not heard. Until then it stands where it is now.
    const std::int64_t position = positionLocked();
    if (output_.running) output_.paused.emplace(std::move(*session_));
    endSession(DiscMode::Paused, position, false);
    notify(mci::NotifyCode::Aborted);
    return mci::error::None;
}

mci::ErrorCode PlaybackEngine::resume(std::optional<mci::Callback> notify) {
    mci::MutexLock lock(mutex_);
    if (!ready()) return mci::error::DeviceNotReady;
    if (mode_ != DiscMode::Paused) return mci::error::UnsupportedFunction;
    replaceNotice(std::move(notify), mci::NotifyCode::Superseded);
    startSession(position_, pausedUntil_);
    return mci::error::None;
}

mci::ErrorCode PlaybackEngine::stop() {
    mci::MutexLock lock(mutex_);
    if (!ready()) return mci::error::DeviceNotReady;
    if (mode_ == DiscMode::Playing || mode_ == DiscMode::Paused)
        endSession(DiscMode::Stopped, positionLocked());
    notify(mci::NotifyCode::Aborted);
    return mci::error::None;
}

mci::ErrorCode PlaybackEngine::seek(std::int64_t frame) {
    mci::MutexLock lock(mutex_);
    if (!ready()) return mci::error::DeviceNotReady;
    endSession(DiscMode::Stopped, frame);
    notify(mci::NotifyCode::Aborted);
    return mci::error::None;
}

void PlaybackEngine::startSession(std::int64_t from, std::int64_t to) {
    output_.paused.reset();  // a play that starts before the output stopped drops what it holds
    session_.emplace(nextSession_++, *toc_, from, to);
    ring_.clear();
    deemphasis_.restart();
    mode_ = DiscMode::Playing;
    dropHeldSound();
    wake_.notify_all();
}

void PlaybackEngine::endSession(DiscMode mode, std::int64_t position, bool dropHeld) {
    session_.reset();
    ring_.clear();
    mode_ = mode;
    position_ = position;
    if (dropHeld) dropHeldSound();
    wake_.notify_all();
}

// Once the output that played a paused play is stopped, the position is what it heard of it:
// the sound taken, less what the output held unheard beyond the silence it took after the pause.
void PlaybackEngine::settlePause(std::int64_t unheard) {
    if (!output_.paused) return;
    const PlaySession& paused = *output_.paused;
    if (mode_ == DiscMode::Paused && !session_)
        position_ = paused.frameAt(std::min(paused.heard(unheard), paused.taken));
    output_.paused.reset();
}

// A play that ends or gives way is silent at once: the sound the output still holds is dropped
// at its next render, which the output is woken for, instead of being played out. It was never
// heard, and the position (taken at the click) never counted it.
void PlaybackEngine::dropHeldSound() {
    if (!output_.running) return;
    output_.restart = true;
    if (output_.device) output_.device->wake();
}

void PlaybackEngine::notify(mci::NotifyCode code, mci::ErrorCode cause) {
    if (pending_) mci::postNotice(*pending_, device_, code, cause);
    pending_.reset();
}

void PlaybackEngine::replaceNotice(std::optional<mci::Callback> next, mci::NotifyCode previous) {
    notify(previous);
    pending_ = std::move(next);
}

Rendered PlaybackEngine::render(std::int16_t* out, std::size_t frames) {
    Rendered result;
    bool wanted = true;
    {
        mci::MutexLock lock(mutex_);
        result.restart = std::exchange(output_.restart, false);
        if (session_) {
            result.frames = ring_.pop(out, frames);
            session_->taken += static_cast<std::int64_t>(result.frames);
            const auto silent = static_cast<std::int64_t>(frames - result.frames);
            if (session_->readerDone())
                session_->tail += silent;
            else
                result.underrun = silent > 0;
            // The engine's thread is woken only when there is work: room for a read, or the end
            // of the play to notice. Every other wake-up would cost CPU time for nothing.
            wanted = session_->readerDone() ||
                     ring_.space() >= static_cast<std::size_t>(readBatchFrames());
        } else if (output_.paused) {
            output_.paused->tail += static_cast<std::int64_t>(frames);  // silence after the pause
        }
    }
    std::fill(out + result.frames * 2, out + frames * 2, std::int16_t{0});
    if (wanted) wake_.notify_one();
    return result;
}

}  // namespace cdaudio
