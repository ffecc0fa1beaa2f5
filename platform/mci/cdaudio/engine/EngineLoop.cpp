// The engine's own thread: it opens and closes the sound output, reads the disc ahead of it,
// ends a play once its last frame has been heard, and watches a drive for disc changes.

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>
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
// A drive's read is given up once only this much sound is left in the ring, so that a read
// that hangs is heard as silence, not as a stall; but never before this long, so that a slow
// drive that does read is not taken for a broken one.
constexpr std::int64_t kLeadMarginFrames = kSampleRate / 2;
constexpr auto kMinReadPatience = 2500ms;
// How often a drive is asked about its disc: while playing often enough that an opened tray
// silences it within half a second, else often enough that a disc put in shows within one.
constexpr auto kPlayingMediaCheck = 250ms;
constexpr auto kIdleMediaCheck = 500ms;
// How long the engine's thread sleeps, on a drive, when it has nothing to do: short enough to
// ask the drive about its disc on time.
constexpr auto kPlayingWake = 100ms;
constexpr auto kIdleWake = 250ms;
// Sound read ahead before the output starts, so a slow first read is not heard as a gap. An
// image's first read is only this much, so the output starts at once and the rest of the
// batch is read while it does. A drive's is what the sound server holds before it plays: a
// spinning disc is heard after three reads, and a 4x drive reads four times as fast as it plays.
constexpr std::size_t kPrefillFrames = kSampleRate / 2;
constexpr std::size_t kDrivePrefillFrames = kSampleRate / 4;
constexpr int kPrefillPieces =
    static_cast<int>((static_cast<std::int64_t>(kPrefillFrames) + kPieceFrames - 1) / kPieceFrames);
// Sectors a piece holds.
constexpr int kPieceSectors = static_cast<int>(kPieceFrames / kFramesPerSector);
// Sectors expected to fail (see DriveDamage) are read to make sure only while the sound ahead
// lasts through a failing read and this much more; else they are concealed unread.
constexpr std::int64_t kCheckLeadFrames = kSampleRate;
// Sectors failing one after another before the stretch is taken for a scratch along the spiral,
// which the search crosses: more than concealment fills.
constexpr int kLongLossSectors = static_cast<int>(kMaxConcealedFrames / kFramesPerSector);
// How far back a failure makes the next read suspect, while no stride predicts the failures,
// and how much more sound ahead than a failing read takes ends losing suspect sectors unread.
constexpr int kNearDamageSectors = 64;
constexpr std::int64_t kGuardSlackFrames = kSampleRate / 2;
// Failing reads slower than this are not narrowed down: each costs more sound than a scratch's
// stride of readable sectors gives back, so such a drive crosses a bad stretch with the search
// at once, with all the sound ahead left for its looks.
constexpr std::int64_t kMostNarrowedFailFrames = kSampleRate * 3 / 2;
// The first offset into the play's sound, from `at` on, where a disc sector starts (or `at`
// when none is left). The search across a bad stretch looks there, so that the sound after the
// stretch comes back at a sector's start, its ramp out of the silence within the silence's last
// sector, and the reads after it go on sector by sector.
std::int64_t sectorStartFrom(const PlaySession& s, std::int64_t at) {
    const std::int64_t into = s.frameAt(at) % kFramesPerSector;
    const std::int64_t start = into == 0 ? at : at + kFramesPerSector - into;
    return start < s.total ? start : at;
}

}  // namespace

// One read of sectors, owned by the read's job so an abandoned read writes nowhere else.
struct SectorRead {
    std::int32_t lsn = 0;
    int sectors = 0;
    std::int64_t skip = 0;     // frames before the first one wanted
    std::int64_t count = 0;    // frames wanted
    bool expectedBad = false;  // the sectors were expected to fail (see DriveDamage)
    bool done = false;
    bool late = false;  // given up; it may still run
    ReadStatus status = ReadStatus::Error;
    std::chrono::steady_clock::duration took{};
    std::vector<std::uint8_t> data;
    std::vector<bool> flagged;  // sectors the drive flagged as not corrected, if it tells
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
        session_ &&
        (output_.running || ring_.size() >= (drive_ ? kDrivePrefillFrames : kPrefillFrames) ||
         session_->readerDone());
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
    if (!wanted) settlePause(device->latencyFrames());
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
    if (!session_) return false;
    if (session_->readerDone()) return finishLoss();
    if (session_->scratch) return crossBadStretch();
    const std::int64_t reserve = drive_ ? LossFiller::kReserve : 0;
    if (ring_.space() < static_cast<std::size_t>(readBatchFrames() + reserve)) return false;
    if (drive_) return readDrivePiece();
    const int pieces = output_.running ? kImagePiecesPerCall : kPrefillPieces;
    std::vector<SectorRead> reads;
    for (std::int64_t at = session_->read; at < session_->total && std::ssize(reads) < pieces;
         at += reads.back().count)
        reads.push_back(pieceAt(at));
    const std::uint64_t id = session_->id;
    const std::optional<std::vector<SectorRead>> done = readPieces(std::move(reads));
    // No answer means the device is closing and the read was left to finish alone.
    if (!done) return true;
    for (const SectorRead& read : *done)
        if (read.done) storeRead(read, id);
    return true;
}

// A loss still held when the play's reading ended is let go, carried on from the sound before it.
bool PlaybackEngine::finishLoss() {
    LossFiller& filler = session_->filler;
    if (filler.held() == 0 || ring_.space() < static_cast<std::size_t>(filler.held())) return false;
    RingFeed into = feed();
    filler.finish(into);
    return true;
}

// Cuts a read to its first `sectors` sectors.
static void cutRead(SectorRead& read, int sectors) {
    if (sectors >= read.sectors) return;
    read.sectors = std::max(sectors, 1);
    read.count = std::min(read.count, read.sectors * kFramesPerSector - read.skip);
}

// The drive's next piece, cut before sectors known or expected to fail, and while a failed read
// is narrowed down. A sector known to fail is lost unread; a run expected to fail is read as one
// while the sound ahead pays for its failing, else lost unread too.
bool PlaybackEngine::readDrivePiece() {
    PlaySession& s = *session_;
    SectorRead read = pieceAt(s.read);
    const int expected = s.damage.predicted(read.lsn);
    if (s.damage.known(read.lsn) ||
        (expected > 0 && !soundLastsThrough(s.failCost + kCheckLeadFrames))) {
        // A sector expected to fail counts as failed, so that the stride holds on past it.
        s.damage.failed(read.lsn);
        cutRead(read, 1);
        loseRead(read);
        return true;
    }
    // Near failures whose places are not predicted, a read is made only while the sound ahead
    // lasts through its failing: else its sector is lost unread, which keeps the sound in time.
    // Once a sector is lost so, sectors are until the sound ahead lasts half a second longer,
    // so that the sound comes back in one piece rather than in bits between losses.
    const bool suspect = expected == 0 && !s.damage.striding() &&
                         read.lsn - s.lastFailure <= kNearDamageSectors &&
                         s.failCost <= kMostNarrowedFailFrames;
    s.guarding = suspect && !soundLastsThrough(s.failCost + (s.guarding ? kGuardSlackFrames : 0));
    if (s.guarding) {
        cutRead(read, 1);
        s.damage.unread(read.lsn);
        loseRead(read);
        return true;
    }
    read.expectedBad = expected > 0;
    cutRead(read, expected > 0 ? expected : s.damage.clearAhead(read.lsn, read.sectors));
    if (s.narrow > 0) cutRead(read, s.narrow);
    if (s.narrowEnd > read.lsn) cutRead(read, s.narrowEnd - read.lsn);
    const std::uint64_t id = s.id;
    const std::optional<std::vector<SectorRead>> done = readPieces({std::move(read)});
    if (done && done->front().done) storeRead(done->front(), id);
    return true;
}

// The sound of a read that failed, or was not made, goes in concealed.
void PlaybackEngine::loseRead(const SectorRead& read) {
    RingFeed into = feed();
    session_->filler.lost(read.count, into);
    session_->read += read.count;
}

// A drive's read failed. A longer read is narrowed down, by halves, to the sectors that fail
// while the sound ahead lasts through another failing read; a single sector is lost, and the
// next read is a single sector too, as failures come in runs. A run expected to fail is lost
// whole: narrowing it down would cost more failing reads than a scratch's stride leaves time
// for. A read the sound ahead cannot wait for again is lost whole. Failing reads too slow to
// narrow down at all (kMostNarrowedFailFrames), a read that hung and failures that go on longer
// than concealment fills go to the search for the end of a long stretch.
void PlaybackEngine::driveReadFailed(const SectorRead& read) {
    PlaySession& s = *session_;
    s.failCost = failCost(read);
    s.lastFailure = read.lsn;
    const bool quick = s.failCost <= kMostNarrowedFailFrames;
    if (!read.late && quick && read.sectors > 1 && !read.expectedBad &&
        soundLastsThrough(s.failCost)) {
        s.narrowEnd = read.lsn + read.sectors;
        s.narrow = read.sectors / 2;
        return;
    }
    if (!read.late && quick) {
        if (read.expectedBad || read.sectors == 1)
            for (int i = 0; i < read.sectors; ++i) s.damage.failed(read.lsn + i);
        loseRead(read);
        // Past the sectors known to hold a failure, or with a whole run lost, the next sector
        // is read alone; the rest of a failing window is read whole.
        const std::int32_t next = read.lsn + read.sectors;
        s.narrow = s.narrowEnd > next ? 0 : 1;
        if (s.narrowEnd <= next) s.narrowEnd = -1;
        // Failures that keep a stride are a scratch across the spiral, not along it.
        if (!read.expectedBad && !s.damage.striding()) s.lostInRow += read.sectors;
        if (s.lostInRow <= kLongLossSectors) return;
    }
    const bool lost = !read.late && quick;  // its sectors are behind the reading already
    s.scratch.emplace(s.read, s.read + (lost ? 0 : read.count), s.total, kPieceFrames);
    s.narrow = 0;
    s.narrowEnd = -1;
    s.lostInRow = 0;
}

// The piece of the play's sound that starts `at` frames into it, cut at the end of its range.
SectorRead PlaybackEngine::pieceAt(std::int64_t at) const {
    const std::int64_t first = session_->frameAt(at);
    // A piece ends at a sector's end, so that the next read goes on where this one ended: a
    // drive asked again for the sector it has just read seeks back to it. A play that starts
    // within a sector, or goes on after silence, would otherwise make every read seek.
    std::int64_t count = std::min(kPieceFrames - first % kFramesPerSector, session_->total - at);
    for (const DiscToc::Range& r : session_->ranges)
        if (first >= r.from && first < r.to) count = std::min(count, r.to - first);
    SectorRead read;
    read.lsn = static_cast<std::int32_t>(first / kFramesPerSector);
    read.sectors =
        static_cast<int>((first + count + kFramesPerSector - 1) / kFramesPerSector - read.lsn);
    read.skip = first - read.lsn * kFramesPerSector;
    read.count = count;
    return read;
}

// Reads on the source worker, without the lock. A drive's read that outlasts the sound in the
// ring is given up: it is answered as failed and finishes alone. Nothing once the device
// closes.
std::optional<std::vector<SectorRead>> PlaybackEngine::readPieces(std::vector<SectorRead> reads) {
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = readDeadline();
    SectorRead givenUp = reads.front();  // the answer if the read is given up
    std::vector<SectorRead> answer;
    SourceWorker::Wait wait = SourceWorker::Wait::Done;
    {
        mci::MutexUnlock unlocked(mutex_);
        // A drive whose tray opens meanwhile reads nothing more: the wait ends then.
        std::function<bool()> giveUp;
        if (drive_) giveUp = [this] { return trayLeftAside(); };
        wait = worker_.callBefore<std::vector<SectorRead>>(
            deadline,
            [reads = std::move(reads)](DiscSource& source) mutable {
                for (SectorRead& read : reads) {
                    const auto begun = std::chrono::steady_clock::now();
                    read.data.resize(static_cast<std::size_t>(read.sectors) * kBytesPerSector);
                    read.status = source.readAudioFlagged(read.lsn, read.sectors, read.data.data(),
                                                          read.flagged);
                    read.took = std::chrono::steady_clock::now() - begun;
                    read.done = true;
                    if (read.status == ReadStatus::NoMedia) break;
                }
                return std::move(reads);
            },
            answer, giveUp);
    }
    if (wait == SourceWorker::Wait::Abandoned) return std::nullopt;
    if (wait == SourceWorker::Wait::Late) {
        // Only a drive's reads are timed, one piece at a time.
        givenUp.done = givenUp.late = true;
        givenUp.took = std::chrono::steady_clock::now() - started;
        return std::vector<SectorRead>{std::move(givenUp)};
    }
    return answer;
}

// When a drive's read is given up: once the ring holds only a margin of sound, or after a
// failing read's usual time if that is later. An image's reads are waited for.
std::chrono::steady_clock::time_point PlaybackEngine::readDeadline() const {
    if (!drive_) return std::chrono::steady_clock::time_point::max();
    const std::int64_t lead = output_.running ? leadFrames() - kLeadMarginFrames : 0;
    const auto patience = std::max<std::chrono::steady_clock::duration>(
        std::chrono::microseconds(lead * 1000000 / kSampleRate), kMinReadPatience);
    return std::chrono::steady_clock::now() + patience;
}

void PlaybackEngine::storeRead(const SectorRead& read, std::uint64_t id) {
    // A play that ended, or whose reader gave up, takes no more sound.
    if (!session_ || session_->id != id || session_->readerDone()) return;
    if (read.status == ReadStatus::NoMedia) return discGone();
    if (read.status == ReadStatus::Error && drive_) return driveReadFailed(read);
    if (read.status == ReadStatus::Ok) {
        session_->failedReads = 0;
        if (drive_) readWell(read);
    } else if (++session_->failedReads > kMaxFailedReads && !drive_) {
        // What was read before is still played; the play ends with a failure after it.
        session_->failed = true;
        session_->total = session_->read;
        return;
    }
    // A sector that cannot be read is played as silence, so the position keeps its pace.
    const auto frames = static_cast<std::size_t>(read.count);
    const bool sound = read.status == ReadStatus::Ok || read.status == ReadStatus::Patched;
    RingFeed into = feed();
    if (sound && drive_)
        fillFromDrive(read, into);
    else if (sound)
        into.pushFrames(read.data.data() + read.skip * kBytesPerFrame, frames);
    else
        into.pushSilence(frames);
    session_->read += read.count;
    if (read.status == ReadStatus::Ok) session_->lastGood = session_->read;
}

// A drive's sound goes in as read, but for the sectors the drive flagged: those are concealed,
// never heard as read.
void PlaybackEngine::fillFromDrive(const SectorRead& read, RingFeed& into) {
    LossFiller& filler = session_->filler;
    std::int64_t at = read.skip;  // frames into the read's first sector
    const std::int64_t end = read.skip + read.count;
    while (at < end) {
        const std::int64_t sector = at / kFramesPerSector;
        const std::int64_t to = std::min(end, (sector + 1) * kFramesPerSector);
        const bool flagged = static_cast<std::size_t>(sector) < read.flagged.size() &&
                             read.flagged[static_cast<std::size_t>(sector)];
        if (flagged)
            filler.lost(to - at, into);
        else
            filler.sound(read.data.data() + at * kBytesPerFrame, to - at, into);
        at = to;
    }
}

// A drive's read gave its sound: reads grow back to whole pieces, and a run expected to fail
// that read well ends the expectation.
void PlaybackEngine::readWell(const SectorRead& read) {
    PlaySession& s = *session_;
    if (read.expectedBad) s.damage.refuted();
    s.lostInRow = 0;
    // Within sectors known to hold a failure, the next read takes half of what is left of them;
    // past them reads grow back to whole pieces.
    const std::int32_t end = read.lsn + read.sectors;
    if (s.narrowEnd > end) {
        s.narrow = std::max(1, (s.narrowEnd - end) / 2);
        return;
    }
    s.narrowEnd = -1;
    if (s.narrow > 0) s.narrow = s.narrow * 2 >= kPieceSectors ? 0 : s.narrow * 2;
}

// The disc went: whatever disc comes next is read afresh, even if no check sees the change
// itself.
void PlaybackEngine::discGone() {
    tocWanted_ = true;
    failSession(DiscMode::NotReady, mci::error::NoDisc);
}

// Across a drive's bad stretch (see ScratchSearch): silence for what is known to be bad and
// for as much more as keeps the sound in time, a read where the search looks next while the
// ring holds enough sound to wait for it, and reading on from the stretch's end once it is
// known and the drive is free.
// A disc unreadable to its end ends its play where its sound ended, the display standing
// there.
bool PlaybackEngine::crossBadStretch() {
    PlaySession& s = *session_;
    ScratchSearch& search = *s.scratch;
    if (search.endUnreadable()) {
        s.failed = true;
        s.total = std::min(s.total, s.lastGood);
        s.scratch.reset();
        s.filler = LossFiller{};  // nothing after the last good sound is heard
        return true;
    }
    const bool played = playSilenceTo(silenceOwed());
    const bool busy = worker_.busy();  // a read given up still runs
    // The play reads on once the drive is free: a read given up (the search's last look, often)
    // may hold it for a second more, and the first read after the stretch would wait behind it
    // with only the margin ahead, to be heard as a second gap. Meanwhile the silence goes on.
    if (search.settled(s.read) && s.read >= *search.goodAt() && !busy) {
        s.scratch.reset();
        s.narrow = 0;
        s.narrowEnd = -1;
        return true;
    }
    if (search.settled(s.read) || busy || !soundLastsThrough(s.failCost)) return played;
    lookAt(sectorStartFrom(s, search.nextProbe(s.read)));
    return true;
}

// How far the play's sound is silence for now: what is known to be bad, and while the ring
// holds too little sound to wait for a failing read, a piece more. Once the stretch's end is
// known, up to it, and while a read given up still holds the drive, a piece more whenever the
// sound ahead is down to the margin.
std::int64_t PlaybackEngine::silenceOwed() {
    const PlaySession& s = *session_;
    const ScratchSearch& search = *s.scratch;
    if (search.settled(s.read)) {
        std::int64_t to = *search.goodAt();
        if (worker_.busy() && !soundLastsThrough(0)) to = std::max(to, s.read + kPieceFrames);
        return std::min(to, s.total);
    }
    std::int64_t to = std::max(search.badEnd(), s.read);
    // While a read given up still runs, no new one is waited for; the margin is kept all the same.
    const std::int64_t wait = worker_.busy() ? 0 : s.failCost;
    if (!soundLastsThrough(wait)) to = std::max(to, s.read + kPieceFrames);
    if (search.goodAt()) to = std::min(to, *search.goodAt());
    return std::min(to, s.total);
}

// The sound read but not yet heard: in the ring, and held by the output.
std::int64_t PlaybackEngine::leadFrames() const {
    return static_cast<std::int64_t>(ring_.size()) + (output_.running ? heldByOutput() : 0);
}

// Whether the sound read but not yet heard lasts through a wait of `frames`, with the margin
// every wait on a drive keeps.
bool PlaybackEngine::soundLastsThrough(std::int64_t frames) const {
    return leadFrames() >= frames + kLeadMarginFrames;
}

// Plays silence up to `to` as far as the ring has room. Answers whether it played any.
// The silence goes in through the loss filler, entered and left with ramps.
bool PlaybackEngine::playSilenceTo(std::int64_t to) {
    if (session_->read >= to) return false;
    const std::int64_t room = static_cast<std::int64_t>(ring_.space()) - LossFiller::kReserve;
    const std::int64_t frames = std::min({kPieceFrames, to - session_->read, room});
    if (frames <= 0) return false;
    RingFeed into = feed();
    session_->filler.lost(frames, into);
    session_->read += frames;
    return true;
}

// Reads a piece where the search looks, to learn whether it reads; its sound is read again
// when the play gets there.
void PlaybackEngine::lookAt(std::int64_t at) {
    const std::uint64_t id = session_->id;
    const std::optional<std::vector<SectorRead>> done = readPieces({pieceAt(at)});
    if (!done || !session_ || session_->id != id || !session_->scratch) return;
    const SectorRead& read = done->front();
    if (read.status == ReadStatus::NoMedia) return discGone();
    if (read.status == ReadStatus::Ok) return session_->scratch->succeeded(at);
    session_->scratch->failed(at, at + read.count);
    // A look given up took its whole patience: the cost of the failing reads before it stands,
    // so that the next look waits for as much sound ahead.
    if (!read.late) session_->failCost = failCost(read);
    session_->lastFailure = read.lsn;
}

// The sound a failing read is expected to take next time: what this one took, but no more than
// a read's least patience, as every read is given up by then if the ring runs low. A read that
// hung says nothing of how long a failing one takes.
std::int64_t PlaybackEngine::failCost(const SectorRead& read) {
    if (read.late) return 0;
    const auto took = std::min<std::chrono::steady_clock::duration>(read.took, kMinReadPatience);
    return std::chrono::duration_cast<std::chrono::microseconds>(took).count() * kSampleRate /
           1000000;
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
    // A read given up still runs, and the source answers nothing else until it ends: the
    // drive's state is asked beside it.
    if (worker_.busy()) return watchMediaAside();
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

// While the worker is busy: a tray opened or a disc gone, as the question beside it tells, ends
// the play at once, and the read that runs is given up (a play that ended takes no result).
// A disc that is there says nothing new: the next check through the worker reads what changed.
bool PlaybackEngine::watchMediaAside() {
    const auto now = std::chrono::steady_clock::now();
    if (!stateSeenAside_ && now - lastMediaCheck_ < kPlayingMediaCheck) return false;
    lastMediaCheck_ = now;
    if (!trayLeftAside()) return false;
    MediaReport report;
    report.check.state = *std::exchange(stateSeenAside_, std::nullopt);
    applyMedia(report);
    return true;
}

// Without the lock, on the engine's thread: whether the question beside the worker has told
// that the drive holds no disc to play.
bool PlaybackEngine::trayLeftAside() {
    if (stateSeenAside_) return true;
    if (const std::optional<MediaState> state = stateAside_.poll();
        state && *state != MediaState::Present)
        stateSeenAside_ = state;
    return stateSeenAside_.has_value();
}

void PlaybackEngine::applyMedia(const MediaReport& report) {
    const MediaVerdict verdict = mediaVerdict(report);
    if (verdict.tocWanted) tocWanted_ = *verdict.tocWanted;
    if (verdict.endsPlay && session_) failSession(*verdict.mode, mci::error::NoDisc);
    if (verdict.mode) mode_ = *verdict.mode;
    if (!verdict.newDisc) return;
    toc_ = std::make_shared<const DiscToc>(report.toc);
    ++discSerial_;
    position_ = toc_->startFrame();
}

}  // namespace cdaudio
