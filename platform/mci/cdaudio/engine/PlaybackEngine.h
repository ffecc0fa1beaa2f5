#pragma once
// The player behind a CD-audio device: its state (mode, position, table of contents), the
// thread that reads the disc ahead into a ring buffer, and the sound output that drains it.
// Its threads and its mutex are described in platform/mci/Threads.h.
//
// Every public call returns at once: the slow work (opening and closing the output, watching a
// drive for a new disc, reading) is left to the engine's thread. The destructor never waits for
// the disc: a read in progress is abandoned.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/mci/MciParams.h"
#include "platform/mci/Threads.h"
#include "platform/mci/cdaudio/engine/Deemphasis.h"
#include "platform/mci/cdaudio/engine/MediaVerdict.h"
#include "platform/mci/cdaudio/engine/PlaySession.h"
#include "platform/mci/cdaudio/engine/PlaybackSettings.h"
#include "platform/mci/cdaudio/engine/RingFeed.h"
#include "platform/mci/cdaudio/engine/SampleRing.h"
#include "platform/mci/cdaudio/engine/SourceWorker.h"
#include "platform/mci/cdaudio/engine/StateAside.h"
#include "platform/mci/cdaudio/output/AudioOutput.h"
#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

struct SectorRead;

struct EngineState {
    DiscMode mode = DiscMode::NotReady;
    std::int64_t position = 0;  // frames from LSN 0: what the listener hears now
    std::shared_ptr<const DiscToc> toc;
    double volume = 1.0;           // the output's loudness, 0..1; 1 where it has none of its own
    std::uint32_t discSerial = 0;  // counts the discs the device has held
};

class PlaybackEngine {
public:
    // `media` tells whether `toc` is that of a disc in the drive or the drive is empty. A disc
    // without audio leaves the device not ready until another disc comes.
    PlaybackEngine(std::unique_ptr<DiscSource> source, DiscToc toc, AudioOutputFactory output,
                   mci::DeviceId device, MediaState media = MediaState::Present,
                   PlaybackSettings settings = {});
    ~PlaybackEngine();
    PlaybackEngine(const PlaybackEngine&) = delete;
    PlaybackEngine& operator=(const PlaybackEngine&) = delete;

    EngineState state() EXCLUDES(mutex_);

    // Positions are frames from LSN 0, already checked against the table of contents. Without
    // `from` play goes on from the current position; without `to` it plays to the end of the
    // disc. The notice (if any) comes when the play ends or something else takes over.
    mci::ErrorCode play(std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                        std::optional<mci::Callback> notify) EXCLUDES(mutex_);
    mci::ErrorCode pause() EXCLUDES(mutex_);
    mci::ErrorCode resume(std::optional<mci::Callback> notify) EXCLUDES(mutex_);
    mci::ErrorCode stop() EXCLUDES(mutex_);
    mci::ErrorCode seek(std::int64_t frame) EXCLUDES(mutex_);
    // The loudness of this device's sound, 0..1, kept for the outputs it makes later. False
    // when the output that plays has no loudness of its own (it then plays at full).
    bool setVolume(double volume) EXCLUDES(mutex_);

private:
    bool ready() const REQUIRES(mutex_) {
        return mode_ != DiscMode::NotReady && mode_ != DiscMode::Open;
    }
    std::int64_t positionLocked() REQUIRES(mutex_);
    double volumeLocked() REQUIRES(mutex_);
    std::int64_t heldByOutput() const REQUIRES(mutex_);
    void startSession(std::int64_t from, std::int64_t to) REQUIRES(mutex_);
    void endSession(DiscMode mode, std::int64_t position, bool dropHeld = true) REQUIRES(mutex_);
    void settlePause(std::int64_t unheard) REQUIRES(mutex_);
    void dropHeldSound() REQUIRES(mutex_);
    void notify(mci::NotifyCode code, mci::ErrorCode cause = 0) REQUIRES(mutex_);
    void replaceNotice(std::optional<mci::Callback> notify, mci::NotifyCode previous)
        REQUIRES(mutex_);
    // Called by the output from its own thread.
    Rendered render(std::int16_t* out, std::size_t frames) EXCLUDES(mutex_);

    // The engine's thread (EngineLoop.cpp). The steps that require the mutex let go of it while
    // they wait for the output or the source worker.
    void run() EXCLUDES(mutex_);
    bool syncOutput() REQUIRES(mutex_);
    std::string startOutput(AudioOutput* device) EXCLUDES(mutex_);
    void dropFailedOutput() REQUIRES(mutex_);
    bool readAhead() REQUIRES(mutex_);
    std::int64_t readBatchFrames() const;
    SectorRead pieceAt(std::int64_t at) const REQUIRES(mutex_);
    std::optional<std::vector<SectorRead>> readPieces(std::vector<SectorRead> reads)
        REQUIRES(mutex_);
    std::chrono::steady_clock::time_point readDeadline() const REQUIRES(mutex_);
    void storeRead(const SectorRead& read, std::uint64_t session) REQUIRES(mutex_);
    void discGone() REQUIRES(mutex_);
    bool crossBadStretch() REQUIRES(mutex_);
    bool finishLoss() REQUIRES(mutex_);
    bool readDrivePiece() REQUIRES(mutex_);
    void loseRead(const SectorRead& read) REQUIRES(mutex_);
    void driveReadFailed(const SectorRead& read) REQUIRES(mutex_);
    void readWell(const SectorRead& read) REQUIRES(mutex_);
    void fillFromDrive(const SectorRead& read, RingFeed& into) REQUIRES(mutex_);
    // The way this play's sound goes into the ring, through the de-emphasis stage.
    RingFeed feed() REQUIRES(mutex_) {
        return RingFeed(ring_, deemphasis_, *toc_, *session_, feedBuffer_);
    }
    std::int64_t silenceOwed() REQUIRES(mutex_);
    bool playSilenceTo(std::int64_t to) REQUIRES(mutex_);
    std::int64_t leadFrames() const REQUIRES(mutex_);
    bool soundLastsThrough(std::int64_t frames) const REQUIRES(mutex_);
    void lookAt(std::int64_t at) REQUIRES(mutex_);
    static std::int64_t failCost(const SectorRead& read);
    bool finishIfHeard() REQUIRES(mutex_);
    bool watchMedia() REQUIRES(mutex_);
    bool watchMediaAside() REQUIRES(mutex_);
    bool trayLeftAside();
    void applyMedia(const MediaReport& report) REQUIRES(mutex_);
    void failSession(DiscMode mode, mci::ErrorCode cause) REQUIRES(mutex_);

    // The sound output and what the engine knows of it. Only the engine's thread makes, starts,
    // stops and frees the device; it calls start() and stop() without the mutex, through a
    // pointer taken under it. A command wakes the device, the output's render takes `restart`,
    // and the device reports `failure`.
    struct Output {
        std::unique_ptr<AudioOutput> device;
        bool running = false;  // started, and not stopped since
        bool restart = false;  // what the device holds is to be dropped at its next render
        std::optional<std::string> failure;  // reported by the device, not yet taken
        std::int64_t latency = 0;            // what the device held when it was last dropped
        // The play a pause ended while the device ran, kept until the device is stopped; its
        // `tail` counts the silence the device took after the pause.
        std::optional<PlaySession> paused;
        double volume = 1.0;       // asked for; given to every device made
        bool fixedVolume = false;  // the running device has no loudness of its own
    };

    const mci::DeviceId device_;
    const bool drive_;  // a physical drive, whose disc may change
    // The drive's state asked beside the worker while it is busy; the engine's thread only.
    StateAside stateAside_;
    SourceWorker worker_;  // the source; called by the engine's thread only
    const AudioOutputFactory outputFactory_;

    mci::Mutex mutex_;
    std::condition_variable wake_;
    DiscMode mode_ GUARDED_BY(mutex_) = DiscMode::Stopped;
    std::int64_t position_ GUARDED_BY(mutex_) = 0;     // while not playing
    std::int64_t pausedUntil_ GUARDED_BY(mutex_) = 0;  // the end of the play a pause interrupted
    std::shared_ptr<const DiscToc> toc_ GUARDED_BY(mutex_);
    std::uint32_t discSerial_ GUARDED_BY(mutex_) = 0;  // raised with every table of contents read
    // The receiver of the running play's notice.
    std::optional<mci::Callback> pending_ GUARDED_BY(mutex_);
    std::optional<PlaySession> session_ GUARDED_BY(mutex_);  // the play that runs, if one does
    std::uint64_t nextSession_ GUARDED_BY(mutex_) = 1;
    SampleRing ring_ GUARDED_BY(mutex_);
    // Between the disc's sound and the ring: it undoes the pre-emphasis of flagged tracks.
    DeemphasisStage deemphasis_ GUARDED_BY(mutex_);
    std::vector<std::uint8_t> feedBuffer_ GUARDED_BY(mutex_);  // the frames RingFeed filters
    Output output_ GUARDED_BY(mutex_);
    bool quit_ GUARDED_BY(mutex_) = false;
    // Engine's thread only: when the drive was last asked about its disc, and whether its
    // table of contents is still to be read (a disc came in, or the last read failed).
    std::chrono::steady_clock::time_point lastMediaCheck_;
    bool tocWanted_ = false;
    // A state other than a disc's presence, told by the question beside the busy worker and
    // not yet applied.
    std::optional<MediaState> stateSeenAside_;

    std::thread thread_;
};

}  // namespace cdaudio
