// The engine's own thread: it opens and closes the sound output, reads the disc ahead of it,
// ends a play once its last frame has been heard, and watches a drive for disc changes.

#include <chrono>
#include <optional>
#include <vector>

#include "platform/mci/MciErrors.h"
#include "platform/mci/MciNotice.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

namespace cdaudio {
namespace {

using namespace std::chrono_literals;

// Sectors per read: small enough that a stop is honoured quickly and that a bad stretch is
// heard as a short silence, large enough to be cheap.
constexpr std::int64_t kPieceFrames = 8 * kFramesPerSector;
// Reads handed to the source worker at once. Every hand-over is two thread wake-ups, which are
// most of what playing an image costs, so an image is read four seconds at a time (the ring
// holds eight, the sound server asks for two at a time: every other request starts a read); a
// drive one read at a time, so that a stop need not wait for slow reads.
constexpr int kImagePiecesPerCall = 37;
// Reads of an image that may fail one after the other (each played as silence) before play
// gives up.
constexpr int kMaxFailedReads = 10;
// On a drive a failing read takes seconds, so a bad stretch is crossed in growing strides: after
// the n-th failed read in a row, 3 * 4^(n-1) pieces are played as silence unread, at most this
// many, so that the silence after a scratch's end stays well under two seconds, and a scratch
// of a second or two costs two failing reads.
constexpr int kMaxSkipPieces = 12;
// A drive's bad stretch this long (sound of the disc) ends the play where the disc was last
// read, as does one that reaches the end of the play.
constexpr std::int64_t kMaxBadStretchFrames = 20 * kSampleRate;
// After this many failed reads in a row the end of the play is read once: when it fails too,
// the disc is taken to be unreadable to its end and the play ends where it was last read,
// instead of after crossing the rest of the disc a failing read at a time.
constexpr int kFailuresBeforeEndProbe = 3;
// How often a drive is asked about its disc: while playing often enough that an opened tray
// silences it within half a second, else often enough that a disc put in shows within one.
constexpr auto kPlayingMediaCheck = 250ms;
constexpr auto kIdleMediaCheck = 500ms;
// How long the engine's thread sleeps, on a drive, when it has nothing to do: short enough to
// ask the drive about its disc on time.
constexpr auto kPlayingWake = 100ms;
constexpr auto kIdleWake = 250ms;
// Sound read ahead before the output starts, so a slow first read is not heard as a gap.
constexpr std::size_t kPrefillFrames = kSampleRate / 2;

}  // namespace

// One read of sectors, owned by the read's job so an abandoned read writes nowhere else.
struct SectorRead {
    std::int32_t lsn = 0;
    int sectors = 0;
    std::int64_t skip = 0;   // frames before the first one wanted
    std::int64_t count = 0;  // frames wanted
    bool probe = false;      // a look at the end of the play; its sound is not played
    bool done = false;
    ReadStatus status = ReadStatus::Error;
    std::vector<std::uint8_t> data;
};

void PlaybackEngine::run() {
    std::unique_ptr<AudioOutput> output;
    {
        mci::MutexLock lock(mutex_);
        while (!quit_) {
            // A drive is asked about its disc on time even while it reads without a pause, so
            // that a disc swapped during slow reads is noticed.
            if (finishIfHeard() || syncOutput() || watchMedia() || readAhead()) continue;
            if (quit_) break;
            // An image needs nothing done on time: every render and every command wakes the
            // thread. A drive is asked about its disc now and then.
            if (!drive_)
                mutex_.wait(wake_);
            else
                mutex_.waitFor(wake_, mode_ == DiscMode::Playing ? kPlayingWake : kIdleWake);
        }
        output = std::move(output_.device);
    }
    // The output may still be calling render from its own thread until it is stopped.
    if (output) output->stop();
}

// Starts the output once a play has sound enough read ahead and stops it when none runs, and
// takes a failure that the output reported. Answers whether it did anything.
bool PlaybackEngine::syncOutput() {
    if (output_.failure) {
        dropFailedOutput();
        return true;
    }
    const bool wanted =
        session_ && (output_.running || ring_.size() >= kPrefillFrames || session_->readerDone());
    if (wanted == output_.running) return false;
    output_.restart = false;  // a fresh or stopped output holds nothing
    // Only this thread replaces the device, so the pointer stays good without the lock.
    AudioOutput* const device = output_.device.get();
    std::string problem;
    {
        mci::MutexUnlock unlocked(mutex_);
        if (wanted)
            problem = startOutput(device);
        else
            device->stop();
    }
    output_.running = wanted && problem.empty();
    if (!problem.empty()) {
        mci::setErrorDetail(mci::error::SoundOutputFailed, problem);
        if (session_) failSession(DiscMode::Stopped, mci::error::SoundOutputFailed);
    }
    return true;
}

// Runs without the lock: making and starting an output may take a while. `device` is the
// output made for an earlier play, if any.
std::string PlaybackEngine::startOutput(AudioOutput* device) {
    if (!device && outputFactory_) {
        std::unique_ptr<AudioOutput> made = outputFactory_();
        device = made.get();
        mci::MutexLock guard(mutex_);
        made->setVolume(output_.volume);
        output_.device = std::move(made);
    }
    if (!device) return "no sound output";
    std::string problem =
        device->start([this](std::int16_t* out, std::size_t frames) { return render(out, frames); },
                      [this](const std::string& reason) {
                          mci::MutexLock guard(mutex_);
                          output_.failure = reason;
                          wake_.notify_all();
                      });
    // Which backend plays is known once it started: the server's stream has a loudness of its
    // own, ALSA's default device has not.
    mci::MutexLock guard(mutex_);
    output_.fixedVolume = !device->setVolume(output_.volume);
    return problem;
}

// A broken output is closed and a fresh one made for the next play.
void PlaybackEngine::dropFailedOutput() {
    mci::setErrorDetail(mci::error::SoundOutputLost, *output_.failure);
    output_.failure.reset();
    output_.latency = heldByOutput();
    if (std::unique_ptr<AudioOutput> output = std::move(output_.device)) {
        mci::MutexUnlock unlocked(mutex_);
        output->stop();
        output.reset();
    }
    // The play stops where the sound stopped: what the output had taken, less what it still
    // held, which was never heard. That needs the output counted as running once more.
    if (session_) failSession(DiscMode::Stopped, mci::error::SoundOutputLost);
    output_.running = false;
}

bool PlaybackEngine::finishIfHeard() {
    if (!session_ || !output_.running || !session_->readerDone() ||
        !session_->finished(heldByOutput()))
        return false;
    const bool failed = session_->failed;
    endSession(DiscMode::Stopped, session_->frameAt(session_->total));
    if (failed)
        notify(mci::NotifyCode::Failure, mci::error::ReadFailed);
    else
        notify(mci::NotifyCode::Successful);
    return true;
}

std::int64_t PlaybackEngine::readBatchFrames() const {
    return (drive_ ? 1 : kImagePiecesPerCall) * kPieceFrames;
}

// Reads the next stretch of the play into the ring when it has room.
bool PlaybackEngine::readAhead() {
    const int pieces = drive_ ? 1 : kImagePiecesPerCall;
    if (!session_ || session_->readerDone() ||
        ring_.space() < static_cast<std::size_t>(readBatchFrames()))
        return false;
    if (session_->read < session_->skipTo) {
        skipBadStretch();
        return true;
    }
    std::vector<SectorRead> reads;
    if (drive_ && session_->failedReads >= kFailuresBeforeEndProbe && !session_->endProbed)
        reads.push_back(endProbe());
    for (std::int64_t at = session_->read; at < session_->total && std::ssize(reads) < pieces;) {
        const std::int64_t first = session_->frameAt(at);
        std::int64_t count = std::min(kPieceFrames, session_->total - at);
        for (const DiscToc::Range& r : session_->ranges)
            if (first >= r.from && first < r.to) count = std::min(count, r.to - first);
        SectorRead& read = reads.emplace_back();
        read.lsn = static_cast<std::int32_t>(first / kFramesPerSector);
        read.sectors =
            static_cast<int>((first + count + kFramesPerSector - 1) / kFramesPerSector - read.lsn);
        read.skip = first - read.lsn * kFramesPerSector;
        read.count = count;
        at += count;
    }
    const std::uint64_t id = session_->id;
    std::optional<std::vector<SectorRead>> done;
    {
        mci::MutexUnlock unlocked(mutex_);
        done = worker_.call<std::vector<SectorRead>>(
            [reads = std::move(reads)](DiscSource& source) mutable {
                for (SectorRead& read : reads) {
                    read.data.resize(static_cast<std::size_t>(read.sectors) * kBytesPerSector);
                    read.status = source.readAudio(read.lsn, read.sectors, read.data.data());
                    read.done = true;
                    if (read.status == ReadStatus::NoMedia) break;
                }
                return std::move(reads);
            });
    }
    // No answer means the device is closing and the read was left to finish alone.
    if (!done) return true;
    for (const SectorRead& read : *done) {
        if (read.done && read.probe)
            takeEndProbe(read.status, id);
        else if (read.done)
            storeRead(read.status, id, read.skip, read.count, read.data.data());
    }
    return true;
}

// A read of the last sectors of the play, whose sound is not played.
SectorRead PlaybackEngine::endProbe() const {
    SectorRead probe;
    const std::int64_t last = session_->frameAt(session_->total - 1);
    probe.lsn = static_cast<std::int32_t>(
        std::max<std::int64_t>(last / kFramesPerSector - kPieceFrames / kFramesPerSector + 1, 0));
    probe.sectors = static_cast<int>(last / kFramesPerSector - probe.lsn + 1);
    probe.probe = true;
    return probe;
}

void PlaybackEngine::takeEndProbe(ReadStatus status, std::uint64_t id) {
    if (!session_ || session_->id != id || session_->readerDone()) return;
    session_->endProbed = true;
    if (status == ReadStatus::Ok) return;
    session_->failed = true;
    session_->total = session_->lastGood;
}

void PlaybackEngine::storeRead(ReadStatus status, std::uint64_t id, std::int64_t skip,
                               std::int64_t count, const std::uint8_t* data) {
    // A play that ended, or whose reader gave up, takes no more sound.
    if (!session_ || session_->id != id || session_->readerDone()) return;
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
        session_->failedReads = 0;
    } else if (++session_->failedReads > kMaxFailedReads && !drive_) {
        // What was read before is still played; the play ends with a failure after it.
        session_->failed = true;
        session_->total = session_->read;
        return;
    }
    // A sector that cannot be read is played as silence, so the position keeps its pace.
    ring_.push(samples.data(), static_cast<std::size_t>(count));
    session_->read += count;
    if (status == ReadStatus::Ok) session_->lastGood = session_->read;
    if (status != ReadStatus::Ok && drive_) afterFailedDriveRead();
}

// A drive's failed read: the stretch after it is skipped in growing strides, and a stretch too
// long, or one that reaches the end of the play, ends the play where the disc was last read, so
// a disc unreadable to its end stops a few failing reads after its last good sound. The last
// piece of the play is always tried.
void PlaybackEngine::afterFailedDriveRead() {
    PlaySession& s = *session_;
    if (s.read >= s.total || s.read - s.lastGood > kMaxBadStretchFrames) {
        s.failed = true;
        s.total = s.lastGood;
        return;
    }
    const int stride = std::min(3 << 2 * std::min(s.failedReads - 1, 4), kMaxSkipPieces);
    s.skipTo = std::max(s.read, std::min(s.read + stride * kPieceFrames, s.total - kPieceFrames));
}

// Plays a piece of a drive's bad stretch as silence without reading it.
void PlaybackEngine::skipBadStretch() {
    const std::vector<std::int16_t> silence(
        static_cast<std::size_t>(std::min(kPieceFrames, session_->skipTo - session_->read)) * 2, 0);
    session_->read += static_cast<std::int64_t>(ring_.push(silence.data(), silence.size() / 2));
}

void PlaybackEngine::failSession(DiscMode mode, mci::ErrorCode cause) {
    endSession(mode, positionLocked());
    notify(mci::NotifyCode::Failure, cause);
}

// A drive is asked about its disc now and then, more often while it plays so that an opened
// tray silences it at once; an image never changes.
// Answers whether it asked.
bool PlaybackEngine::watchMedia() {
    if (!drive_) return false;
    const auto now = std::chrono::steady_clock::now();
    const auto interval = mode_ == DiscMode::Playing ? kPlayingMediaCheck : kIdleMediaCheck;
    if (now - lastMediaCheck_ < interval) return false;
    lastMediaCheck_ = now;
    const bool tocWanted = tocWanted_;
    std::optional<MediaReport> report;
    {
        mci::MutexUnlock unlocked(mutex_);
        report = worker_.call<MediaReport>([tocWanted](DiscSource& source) {
            MediaReport r;
            r.check = source.checkMedia();
            r.tocRead = r.check.state == MediaState::Present && (r.check.changed || tocWanted);
            if (r.tocRead) r.toc = source.readToc(r.error);
            return r;
        });
    }
    if (report) applyMedia(*report);
    return true;
}

void PlaybackEngine::applyMedia(const MediaReport& report) {
    const MediaState state = report.check.state;
    if (state != MediaState::Present) {
        tocWanted_ = true;
        if (session_) return failSession(discModeFor(state), mci::error::NoDisc);
        mode_ = discModeFor(state);
        return;
    }
    if (!report.tocRead) return;
    // A disc that cannot be read yet (still spinning up) is asked again at the next check.
    tocWanted_ = report.error.code != 0 && report.error.code != mci::error::NoAudioTracks;
    if (session_) failSession(DiscMode::Stopped, mci::error::NoDisc);  // another disc
    if (report.error.code != 0 || !report.toc.hasAudio()) {
        mode_ = DiscMode::NotReady;
        return;
    }
    toc_ = std::make_shared<const DiscToc>(report.toc);
    ++discSerial_;
    mode_ = DiscMode::Stopped;
    position_ = toc_->startFrame();
}

}  // namespace cdaudio
