// The engine's own thread: it opens and closes the sound output, reads the disc ahead of it,
// ends a play once its last frame has been heard, and watches a drive for disc changes. It
// holds the mutex only between these steps, never while it reads or talks to the output.

#include <chrono>
#include <vector>

#include "platform/mci/MciErrors.h"
#include "platform/mci/MciNotifyReceiver.h"
#include "platform/mci/cdaudio/PlaybackEngine.h"

namespace cdaudio {
namespace {

using namespace std::chrono_literals;

// Sectors per read: small enough that a stop is honoured quickly, large enough to be cheap.
constexpr std::int64_t kChunkSectors = 8;
constexpr std::int64_t kChunkFrames = kChunkSectors * kFramesPerSector;
// Reads that may fail one after the other (each skipped as silence) before play gives up.
constexpr int kMaxFailedReads = 10;
// How often a drive is asked about its disc: while playing often enough that an opened tray
// silences it within half a second, else often enough that a disc put in shows within one.
constexpr auto kPlayingMediaCheck = 250ms;
constexpr auto kIdleMediaCheck = 500ms;
// How long the engine's thread sleeps when it has nothing to do: short enough to end a play
// soon after its last frame is heard and to ask a drive about its disc on time.
constexpr auto kPlayingWake = 100ms;
constexpr auto kIdleWake = 250ms;
// Sound read ahead before the output starts, so a slow first read is not heard as a gap.
constexpr std::size_t kPrefillFrames = kSampleRate / 2;

// One read of sectors, owned by the read's job so an abandoned read writes nowhere else.
struct SectorRead {
    ReadStatus status = ReadStatus::Error;
    std::vector<std::uint8_t> data;
};

}  // namespace

void PlaybackEngine::run() {
    Lock lock(mutex_);
    while (!quit_) {
        if (finishIfHeard() || syncOutput(lock) || readAhead(lock)) continue;
        watchMedia(lock);
        if (quit_) break;
        // While playing, a tenth of a second keeps the 3 s ring full and notices the end of a
        // play soon enough, at a fifth of the wake-ups of a finer period.
        wake_.wait_for(lock, mode_ == DiscMode::Playing ? kPlayingWake : kIdleWake);
    }
    // The output may still be calling render from its own thread until it is stopped.
    lock.unlock();
    if (output_) output_->stop();
    output_.reset();
}

// Starts the output once a play has sound enough read ahead and stops it when none runs, and
// takes a failure that the output reported. Answers whether it did anything.
bool PlaybackEngine::syncOutput(Lock& lock) {
    if (outputFailure_) {
        dropFailedOutput(lock);
        return true;
    }
    const bool prefilled = ring_.size() >= kPrefillFrames || session_.readerDone();
    const bool wanted = sessionActive_ && (outputRunning_ || prefilled);
    if (wanted == outputRunning_) return false;
    lock.unlock();
    std::string problem;
    std::int64_t latency = 0;
    if (wanted)
        problem = startOutput(latency);
    else
        output_->stop();
    lock.lock();
    outputRunning_ = wanted && problem.empty();
    if (outputRunning_) latency_ = latency;
    if (!problem.empty()) {
        mci::setErrorDetail(mci::error::SoundOutputFailed, problem);
        if (sessionActive_) failSession(DiscMode::Stopped, mci::error::SoundOutputFailed);
    }
    return true;
}

// Runs without the lock. The latency is asked here too, because an output may hold its own
// lock while it renders, and render takes the engine's.
std::string PlaybackEngine::startOutput(std::int64_t& latency) {
    if (!output_ && outputFactory_) output_ = outputFactory_();
    if (!output_) return "no sound output";
    std::string problem = output_->start(
        [this](std::int16_t* out, std::size_t frames) { return render(out, frames); },
        [this](const std::string& reason) {
            std::lock_guard guard(mutex_);
            outputFailure_ = reason;
            wake_.notify_all();
        });
    if (problem.empty()) latency = output_->latencyFrames();
    return problem;
}

// A broken output is closed and a fresh one made for the next play.
void PlaybackEngine::dropFailedOutput(Lock& lock) {
    mci::setErrorDetail(mci::error::SoundOutputLost, *outputFailure_);
    outputFailure_.reset();
    lock.unlock();
    if (output_) output_->stop();
    output_.reset();
    lock.lock();
    // The play stops where the sound stopped: what the output had taken, less what it still
    // held, which was never heard. That needs the output counted as running once more.
    if (sessionActive_) failSession(DiscMode::Stopped, mci::error::SoundOutputLost);
    outputRunning_ = false;
}

bool PlaybackEngine::finishIfHeard() {
    if (!sessionActive_ || !outputRunning_ || !session_.readerDone() ||
        !session_.finished(latency_))
        return false;
    endSession(DiscMode::Stopped, session_.frameAt(session_.total));
    if (session_.failed)
        notify(mci::NotifyCode::Failure, mci::error::ReadFailed);
    else
        notify(mci::NotifyCode::Successful);
    return true;
}

// Reads the next few sectors of the play into the ring when it has room.
bool PlaybackEngine::readAhead(Lock& lock) {
    if (!sessionActive_ || session_.readerDone() ||
        ring_.space() < static_cast<std::size_t>(kChunkFrames))
        return false;
    const std::int64_t first = session_.frameAt(session_.read);
    std::int64_t count = std::min(kChunkFrames, session_.total - session_.read);
    for (const DiscToc::Range& r : session_.ranges)
        if (first >= r.from && first < r.to) count = std::min(count, r.to - first);
    const auto lsn = static_cast<std::int32_t>(first / kFramesPerSector);
    const auto sectors =
        static_cast<int>((first + count + kFramesPerSector - 1) / kFramesPerSector - lsn);
    const std::uint64_t id = session_.id;
    lock.unlock();
    std::optional<SectorRead> read = worker_.call<SectorRead>([lsn, sectors](DiscSource& source) {
        SectorRead result;
        result.data.resize(static_cast<std::size_t>(sectors) * kBytesPerSector);
        result.status = source.readAudio(lsn, sectors, result.data.data());
        return result;
    });
    lock.lock();
    // No answer means the device is closing and the read was left to finish alone.
    if (read) storeRead(read->status, id, first - lsn * kFramesPerSector, count, read->data.data());
    return true;
}

void PlaybackEngine::storeRead(ReadStatus status, std::uint64_t id, std::int64_t skip,
                               std::int64_t count, const std::uint8_t* data) {
    if (!sessionActive_ || session_.id != id) return;
    if (status == ReadStatus::NoMedia) {
        // Whatever disc comes next is read afresh, even if no check sees the change itself.
        tocWanted_ = true;
        return failSession(DiscMode::NotReady, mci::error::NoDisc);
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count) * 2, 0);
    if (status == ReadStatus::Ok || status == ReadStatus::Patched) {
        const std::uint8_t* in = data + skip * 4;
        for (std::int16_t& s : samples) {
            s = static_cast<std::int16_t>(in[0] | in[1] << 8);
            in += 2;
        }
    }
    if (status == ReadStatus::Ok) {
        session_.failedReads = 0;
    } else if (++session_.failedReads > kMaxFailedReads) {
        // What was read before is still played; the play ends with a failure after it.
        session_.failed = true;
        session_.total = session_.read;
        return;
    }
    // A sector that cannot be read is played as silence, so the position keeps its pace.
    ring_.push(samples.data(), static_cast<std::size_t>(count));
    session_.read += count;
}

void PlaybackEngine::failSession(DiscMode mode, mci::ErrorCode cause) {
    endSession(mode, positionLocked());
    notify(mci::NotifyCode::Failure, cause);
}

// A drive is asked about its disc now and then, more often while it plays so that an opened
// tray silences it at once; an image never changes.
void PlaybackEngine::watchMedia(Lock& lock) {
    if (!drive_) return;
    const auto now = std::chrono::steady_clock::now();
    const auto interval = mode_ == DiscMode::Playing ? kPlayingMediaCheck : kIdleMediaCheck;
    if (now - lastMediaCheck_ < interval) return;
    lastMediaCheck_ = now;
    const bool tocWanted = tocWanted_;
    lock.unlock();
    std::optional<MediaReport> report = worker_.call<MediaReport>([tocWanted](DiscSource& source) {
        MediaReport r;
        r.check = source.checkMedia();
        r.tocRead = r.check.state == MediaState::Present && (r.check.changed || tocWanted);
        if (r.tocRead) r.toc = source.readToc(r.error);
        return r;
    });
    lock.lock();
    if (report) applyMedia(*report);
}

void PlaybackEngine::applyMedia(const MediaReport& report) {
    const MediaState state = report.check.state;
    if (state != MediaState::Present) {
        tocWanted_ = true;
        if (sessionActive_) return failSession(discModeFor(state), mci::error::NoDisc);
        mode_ = discModeFor(state);
        return;
    }
    if (!report.tocRead) return;
    // A disc that cannot be read yet (still spinning up) is asked again at the next check.
    tocWanted_ = report.error.code != 0 && report.error.code != mci::error::NoAudioTracks;
    if (sessionActive_) failSession(DiscMode::Stopped, mci::error::NoDisc);  // another disc
    if (report.error.code != 0 || !report.toc.hasAudio()) {
        mode_ = DiscMode::NotReady;
        return;
    }
    toc_ = std::make_shared<const DiscToc>(report.toc);
    mode_ = DiscMode::Stopped;
    position_ = toc_->startFrame();
}

}  // namespace cdaudio
