// The sound server backend: a playback stream of the user's PulseAudio-protocol sound server,
// fed from the client library's own thread when the server asks for sound.
//
// Beside the ALSA backend (which reaches the same server through ALSA's plugin) because of
// what playing costs: the plugin adds a writer thread, and every period costs it and the
// library's thread several wake-ups. Here the server's request is answered in place: one thread,
// woken about every two seconds while playing.

#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/mci/Threads.h"
#include "platform/mci/cdaudio/base/PcmFormat.h"
#include "platform/mci/cdaudio/output/OutputBackends.h"
#include "platform/mci/cdaudio/output/PulseLibrary.h"
#include "player/ProductNames.h"

namespace cdaudio {
namespace {

// Four seconds in the server, asked for two seconds at a time: the server wakes the player
// every two seconds. Every stop, pause or jump drops what it holds, so its length is never
// heard; the position subtracts what it holds.
constexpr std::uint32_t kBufferFrames = 4 * kSampleRate;
constexpr std::uint32_t kRequestFrames = 2 * kSampleRate;
// Playback starts (and starts again after a drop) once this much is in the server: a slow
// drive is heard soon, an image fills the whole buffer at once anyway.
constexpr std::uint32_t kStartFrames = kSampleRate / 4;
// How soon sound the reader has not delivered yet is asked for again.
constexpr pa_usec_t kUnderrunRetryUsec = 10'000;
// How soon the server is asked again whether a stream that was filling up plays now.
constexpr pa_usec_t kTimingRetryUsec = 50'000;
// How often a playing stream's report is renewed; each costs the client thread a wake-up for
// the server's answer. Between reports what the server holds shrinks with the clock.
constexpr auto kReportInterval = std::chrono::seconds(10);
// Between reports the sound is taken to play 0.2 % slower than the system clock: a sound card
// whose clock is that much slow still never has the position run ahead of it.
constexpr std::int64_t kReportedRate = kSampleRate - kSampleRate / 500;

// Only called once start() has loaded the library.
const PulseLibrary& pulse() {
    std::string ignored;
    return *loadPulseLibrary(ignored);
}

class PulseOutput final : public ServerOutput {
public:
    PulseOutput() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~PulseOutput() override {
        shutDown();
        if (wakeFd_ >= 0) close(wakeFd_);
    }

    std::string start(Render render, Failure onFailure) override;
    void stop() override;
    bool foundNoServer() const override { return foundNoServer_; }
    bool setVolume(double volume) override {
        volume_ = volume;
        reported_ = -1.0;  // what the server says next
        volumeChanged_ = true;
        wake();
        return true;
    }
    std::optional<double> reportedVolume() const override {
        const double reported = reported_.load();
        if (reported < 0.0) return std::nullopt;
        return reported;
    }
    std::int64_t latencyFrames() const override EXCLUDES(reportMutex_);
    void wake() override {
        const std::uint64_t one = 1;
        if (wakeFd_ >= 0) [[maybe_unused]]
            auto n = ::write(wakeFd_, &one, sizeof one);
    }

private:
    std::string connect();
    std::string noServer(const std::string& why) {
        foundNoServer_ = true;
        return "no sound server: " + why;
    }
    std::string openStream();
    void fill(std::size_t bytes);
    void* serverBlock(std::size_t& frames);
    void fillWritable();
    void fail(const char* what, int error);
    pa_cvolume streamVolume() const;
    void applyVolume();
    void askStreamVolume();

    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void onTiming(pa_stream* stream, int success, void* self);
    static void onDone(pa_stream*, int, void* self);
    bool countUnheard();
    bool resume(const Render& render, const Failure& onFailure);
    void shutDown();
    bool await(pa_operation* op);
    static void onTimingRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                              void* self);
    static void onWake(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self);
    static void onRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);
    static void onServerEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                              void* self);
    static void onStreamInfo(pa_context*, const pa_sink_input_info* info, int, void* self);

    const int wakeFd_;
    bool foundNoServer_ = false;  // set by start(), on the control thread
    // The stream's loudness, handed to the loop's thread through a wake.
    std::atomic<double> volume_{1.0};
    std::atomic<bool> volumeChanged_{false};
    // The stream's loudness as the server last reported it, 0..1; negative when it has not
    // reported since the last setVolume (or the stream's start).
    std::atomic<double> reported_{-1.0};
    Render render_;
    Failure onFailure_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_io_event* wakeEvent_ = nullptr;
    pa_time_event* retry_ = nullptr;
    pa_time_event* timingRetry_ = nullptr;
    std::vector<std::int16_t> buffer_;
    bool stopping_ = false;  // under the loop's lock
    bool failed_ = false;    // the failure was reported; under the loop's lock
    // What the server held at its last report, and when. Between reports the sound plays on,
    // so what it holds shrinks with the clock: the position moves smoothly, not by requests.
    mutable mci::Mutex reportMutex_;  // never held while render runs
    std::int64_t reportedFrames_ GUARDED_BY(reportMutex_) = 0;
    std::chrono::steady_clock::time_point reportedAt_ GUARDED_BY(reportMutex_);
    // Else nothing plays until the next report says so.
    bool reportedPlaying_ GUARDED_BY(reportMutex_) = false;
    // When the server last reported; on the loop's thread only.
    std::chrono::steady_clock::time_point lastReport_;
    bool reportDue(bool changed) const EXCLUDES(reportMutex_);
    std::int64_t heldLocked() const REQUIRES(reportMutex_);
    void setHeld(std::int64_t frames, bool playing) EXCLUDES(reportMutex_);
    void addHeld(std::int64_t frames) EXCLUDES(reportMutex_);
};

std::string PulseOutput::start(Render render, Failure onFailure) {
    foundNoServer_ = false;
    if (resume(render, onFailure)) return {};
    render_ = std::move(render);
    onFailure_ = std::move(onFailure);
    if (wakeFd_ < 0) return "no event descriptor for the sound output";
    if (std::string problem; !loadPulseLibrary(problem)) return noServer(problem);
    loop_ = pulse().pa_threaded_mainloop_new();
    if (loop_ == nullptr || pulse().pa_threaded_mainloop_start(loop_) < 0) {
        stop();
        return "the sound server's client could not start";
    }
    pulse().pa_threaded_mainloop_lock(loop_);
    stopping_ = failed_ = false;
    setHeld(0, false);
    std::string problem = connect();
    if (problem.empty()) problem = openStream();
    pulse().pa_threaded_mainloop_unlock(loop_);
    if (!problem.empty()) stop();
    return problem;
}

// With the loop's lock held: waits until the server answers or refuses.
std::string PulseOutput::connect() {
    context_ = pulse().pa_context_new(pulse().pa_threaded_mainloop_get_api(loop_), kDisplayName);
    if (context_ == nullptr) return noServer("out of memory");
    pulse().pa_context_set_state_callback(context_, onContextState, this);
    if (pulse().pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return noServer(pulse().pa_strerror(pulse().pa_context_errno(context_)));
    while (true) {
        const pa_context_state_t state = pulse().pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) return {};
        if (!PA_CONTEXT_IS_GOOD(state))
            return noServer(pulse().pa_strerror(pulse().pa_context_errno(context_)));
        pulse().pa_threaded_mainloop_wait(loop_);
    }
}

std::string PulseOutput::openStream() {
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kSampleRate, 2};
    stream_ = pulse().pa_stream_new(context_, "CD audio", &spec, nullptr);
    if (stream_ == nullptr)
        return std::string("the sound server refused a stream: ") +
               pulse().pa_strerror(pulse().pa_context_errno(context_));
    pulse().pa_stream_set_state_callback(stream_, onStreamState, this);
    pulse().pa_stream_set_write_callback(stream_, onWritable, this);
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = kBufferFrames * kBytesPerFrame;
    attr.prebuf = kStartFrames * kBytesPerFrame;
    attr.minreq = kRequestFrames * kBytesPerFrame;
    attr.fragsize = static_cast<std::uint32_t>(-1);
    volumeChanged_ = false;
    const pa_cvolume volume = streamVolume();
    if (pulse().pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, &volume,
                                           nullptr) < 0)
        return std::string("the sound server refused a stream: ") +
               pulse().pa_strerror(pulse().pa_context_errno(context_));
    while (true) {
        const pa_stream_state_t state = pulse().pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) break;
        if (!PA_STREAM_IS_GOOD(state))
            return std::string("the sound server refused a stream: ") +
                   pulse().pa_strerror(pulse().pa_context_errno(context_));
        pulse().pa_threaded_mainloop_wait(loop_);
    }
    pa_mainloop_api* api = pulse().pa_threaded_mainloop_get_api(loop_);
    wakeEvent_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, onWake, this);
    // The stream's loudness may be changed elsewhere (the desktop's mixer): its change events
    // are followed, and what the server holds now is asked for.
    reported_ = -1.0;
    pulse().pa_context_set_subscribe_callback(context_, onServerEvent, this);
    if (pa_operation* op = pulse().pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT,
                                                        nullptr, nullptr))
        pulse().pa_operation_unref(op);
    askStreamVolume();
    return {};
}

// On the loop's thread, with its lock held.
void PulseOutput::askStreamVolume() {
    if (stream_ == nullptr || context_ == nullptr) return;
    if (pa_operation* op = pulse().pa_context_get_sink_input_info(
            context_, pulse().pa_stream_get_index(stream_), onStreamInfo, this))
        pulse().pa_operation_unref(op);
}

void PulseOutput::onServerEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                                void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const bool streamChanged =
        (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT &&
        (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE;
    if (!streamChanged || out->stopping_ || out->stream_ == nullptr ||
        index != pulse().pa_stream_get_index(out->stream_))
        return;
    out->askStreamVolume();
}

void PulseOutput::onStreamInfo(pa_context*, const pa_sink_input_info* info, int, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    // A setVolume still on its way to the server is newer than what it reports.
    if (info == nullptr || out->stopping_ || out->volumeChanged_) return;
    const double share = pulse().pa_cvolume_avg(&info->volume) / double(PA_VOLUME_NORM);
    out->reported_ = std::clamp(share, 0.0, 1.0);
}

// A stop keeps the stream, corked and emptied, for the next start: a stream the server starts
// afresh loses the first milliseconds of its sound, which a resume after a pause would skip.
// Without the server's count of what was heard, the stream goes.
void PulseOutput::stop() {
    if (loop_ == nullptr) return;
    pulse().pa_threaded_mainloop_lock(loop_);
    const bool wasStopped = stopping_;
    stopping_ = true;
    if (!wasStopped && countUnheard() && await(pulse().pa_stream_flush(stream_, onDone, this))) {
        pulse().pa_threaded_mainloop_unlock(loop_);
        return;
    }
    pulse().pa_threaded_mainloop_unlock(loop_);
    shutDown();
}

// A stream kept by the last stop plays again: it starts once it holds enough sound, as a new
// one does. False when there is none, or the server has let it go.
bool PulseOutput::resume(const Render& render, const Failure& onFailure) {
    if (loop_ == nullptr) return false;
    pulse().pa_threaded_mainloop_lock(loop_);
    const bool kept = stream_ != nullptr && !failed_ &&
                      pulse().pa_stream_get_state(stream_) == PA_STREAM_READY &&
                      await(pulse().pa_stream_cork(stream_, 0, onDone, this));
    if (kept) {
        render_ = render;
        onFailure_ = onFailure;
        setHeld(0, false);
        stopping_ = false;
        fillWritable();
    }
    pulse().pa_threaded_mainloop_unlock(loop_);
    if (!kept) shutDown();
    return kept;
}

void PulseOutput::shutDown() {
    if (loop_ == nullptr) return;
    pulse().pa_threaded_mainloop_lock(loop_);
    stopping_ = true;
    pa_mainloop_api* api = pulse().pa_threaded_mainloop_get_api(loop_);
    if (wakeEvent_ != nullptr) api->io_free(wakeEvent_);
    if (retry_ != nullptr) api->time_free(retry_);
    if (timingRetry_ != nullptr) api->time_free(timingRetry_);
    wakeEvent_ = nullptr;
    retry_ = nullptr;
    timingRetry_ = nullptr;
    if (stream_ != nullptr) {
        pulse().pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pulse().pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pulse().pa_stream_disconnect(stream_);
        pulse().pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pulse().pa_context_set_state_callback(context_, nullptr, nullptr);
        pulse().pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pulse().pa_context_disconnect(context_);
        pulse().pa_context_unref(context_);
        context_ = nullptr;
    }
    pulse().pa_threaded_mainloop_unlock(loop_);
    pulse().pa_threaded_mainloop_stop(loop_);
    pulse().pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
}

// With the loop's lock held, the stream no longer fed: the stream is corked where it plays, and
// what the server still holds of it, never to be heard, is counted from its own indexes. Sound
// the server had passed on to the device before the cork is either taken back by it (the read
// index moves back) or played out, so the read index is where the listener stops. A pause goes
// on from there. Without the server's answer the count from its last report stands.
bool PulseOutput::countUnheard() {
    if (stream_ == nullptr || failed_ || !await(pulse().pa_stream_cork(stream_, 1, onDone, this)) ||
        !await(pulse().pa_stream_update_timing_info(stream_, onDone, this)))
        return false;
    const pa_timing_info* timing = pulse().pa_stream_get_timing_info(stream_);
    if (timing == nullptr || timing->write_index_corrupt || timing->read_index_corrupt)
        return false;
    setHeld(std::max<std::int64_t>((timing->write_index - timing->read_index) / kBytesPerFrame, 0),
            false);
    return true;
}

// With the loop's lock held: waits for the server to carry out an operation. False when it
// could not.
bool PulseOutput::await(pa_operation* op) {
    if (op == nullptr) return false;
    pa_operation_state_t state = pulse().pa_operation_get_state(op);
    while (state == PA_OPERATION_RUNNING) {
        pulse().pa_threaded_mainloop_wait(loop_);
        state = pulse().pa_operation_get_state(op);
    }
    pulse().pa_operation_unref(op);
    return state == PA_OPERATION_DONE;
}

void PulseOutput::onDone(pa_stream*, int, void* self) {
    pulse().pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->loop_, 0);
}

// On the loop's thread: hands the server `bytes` of sound, a render call at a time; zero bytes
// only asks whether what the server holds is to be dropped.
void PulseOutput::fill(std::size_t bytes) {
    std::size_t frames = bytes / kBytesPerFrame;
    bool reportNow = false;  // the server's playing changed: a drop, or sound came short
    while (!stopping_ && !failed_) {
        // The sound is rendered straight into the server's own block when it lends one, so
        // it is not copied on its way.
        std::size_t asked = std::min<std::size_t>(frames, kRequestFrames);
        auto* out = static_cast<std::int16_t*>(serverBlock(asked));
        if (out == nullptr) {
            buffer_.resize(std::max<std::size_t>(asked, 1) * 2);
            out = buffer_.data();
        }
        // Counted as held before render counts them as taken, so the position never runs ahead.
        addHeld(static_cast<std::int64_t>(asked));
        const Rendered r = render_(out, asked);
        // Silence in front of sound that is late would only delay it: keep the sound, ask again.
        const std::size_t sound = r.underrun ? r.frames : asked;
        if (r.restart) {
            reportNow = true;
            // What the server holds belongs to a play the listener has left: it is never heard.
            // A lent block is given back first, as the drop would take it too.
            if (out != buffer_.data()) {
                buffer_.assign(out, out + sound * 2);
                pulse().pa_stream_cancel_write(stream_);
                out = buffer_.data();
            }
            if (pa_operation* o = pulse().pa_stream_flush(stream_, nullptr, nullptr))
                pulse().pa_operation_unref(o);
        }
        if (sound == 0 && out != buffer_.data()) pulse().pa_stream_cancel_write(stream_);
        if (sound > 0 && pulse().pa_stream_write(stream_, out, sound * kBytesPerFrame, nullptr, 0,
                                                 PA_SEEK_RELATIVE) < 0)
            return fail("the sound server took no sound", pulse().pa_context_errno(context_));
        frames -= asked;
        if (r.underrun) {
            reportNow = true;
            addHeld(-static_cast<std::int64_t>(asked - sound));
            if (retry_ == nullptr)
                retry_ = pulse().pa_context_rttime_new(
                    context_, pulse().pa_rtclock_now() + kUnderrunRetryUsec, onRetry, this);
            break;
        }
        if (frames == 0) break;
    }
    // The server's report of what it holds comes with the next wake-up, not one of its own.
    if (reportDue(reportNow))
        if (pa_operation* o = pulse().pa_stream_update_timing_info(stream_, onTiming, this))
            pulse().pa_operation_unref(o);
}

// A stream not yet seen playing, dropped, or short of sound (the server may play silence
// meanwhile) is asked at once; a stream that plays on, now and then.
bool PulseOutput::reportDue(bool changed) const {
    if (changed) return true;
    {
        mci::MutexLock lock(reportMutex_);
        if (!reportedPlaying_) return true;
    }
    return std::chrono::steady_clock::now() - lastReport_ >= kReportInterval;
}

// What the server holds, from its report: a report overstates it as it ages, never understates.
void PulseOutput::onTiming(pa_stream* stream, int success, void* self) {
    pa_usec_t usec = 0;
    int negative = 0;
    auto* out = static_cast<PulseOutput*>(self);
    if (out->stopping_) {  // a stop waits for the server's answer, and counts from it itself
        pulse().pa_threaded_mainloop_signal(out->loop_, 0);
        return;
    }
    if (!success || pulse().pa_stream_get_latency(stream, &usec, &negative) < 0 || negative) return;
    const pa_timing_info* timing = pulse().pa_stream_get_timing_info(stream);
    const bool playing = timing != nullptr && timing->playing != 0;
    out->lastReport_ = std::chrono::steady_clock::now();
    out->setHeld(static_cast<std::int64_t>((usec * kSampleRate + 999'999) / 1'000'000), playing);
    // Until the stream is seen playing, the position waits: ask again soon, not at the next
    // request of the server, seconds away.
    if (!playing && out->timingRetry_ == nullptr && !out->stopping_)
        out->timingRetry_ = pulse().pa_context_rttime_new(
            out->context_, pulse().pa_rtclock_now() + kTimingRetryUsec, onTimingRetry, out);
}

void PulseOutput::onTimingRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                                void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    api->time_free(event);
    out->timingRetry_ = nullptr;
    if (out->stream_ == nullptr) return;
    if (pa_operation* o = pulse().pa_stream_update_timing_info(out->stream_, onTiming, out))
        pulse().pa_operation_unref(o);
}

std::int64_t PulseOutput::latencyFrames() const {
    mci::MutexLock lock(reportMutex_);
    return heldLocked();
}

// A stream that was not playing at the report (filling up before it starts) holds on to all
// of it: the position waits rather than run ahead of the sound.
std::int64_t PulseOutput::heldLocked() const {
    if (!reportedPlaying_) return reportedFrames_;
    const auto played = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - reportedAt_)
                            .count() *
                        kReportedRate / 1'000'000;
    return std::max<std::int64_t>(reportedFrames_ - played, 0);
}

void PulseOutput::setHeld(std::int64_t frames, bool playing) {
    mci::MutexLock lock(reportMutex_);
    reportedFrames_ = frames;
    reportedAt_ = std::chrono::steady_clock::now();
    reportedPlaying_ = playing;
}

// Frames handed over (or taken back) since the report play after what it still holds.
void PulseOutput::addHeld(std::int64_t frames) {
    mci::MutexLock lock(reportMutex_);
    reportedFrames_ = std::max<std::int64_t>(heldLocked() + frames, 0);
    reportedAt_ = std::chrono::steady_clock::now();
}

void PulseOutput::fail(const char* what, int error) {
    if (stopping_ || failed_) return;
    failed_ = true;
    if (onFailure_) onFailure_(std::string(what) + ": " + pulse().pa_strerror(error));
}

void PulseOutput::onContextState(pa_context* context, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(context)) && out->stream_ != nullptr)
        out->fail("the sound server went away", pulse().pa_context_errno(context));
    pulse().pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::onStreamState(pa_stream* stream, void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    const pa_stream_state_t state = pulse().pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        out->fail("the sound server ended the stream", pulse().pa_context_errno(out->context_));
    pulse().pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::onWritable(pa_stream*, std::size_t bytes, void* self) {
    static_cast<PulseOutput*>(self)->fill(bytes);
}

void PulseOutput::onWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
    std::uint64_t count = 0;
    [[maybe_unused]] auto n = ::read(fd, &count, sizeof count);
    auto* out = static_cast<PulseOutput*>(self);
    out->applyVolume();
    out->fillWritable();
}

// The loudness on the server's own scale, as its mixer and other players show it: v of its
// normal volume (0.3 shows as 30 %), not a linear gain of v.
pa_cvolume PulseOutput::streamVolume() const {
    pa_cvolume volume{};
    volume.channels = 2;
    const double share = std::clamp(volume_.load(), 0.0, 1.0);
    volume.values[0] = volume.values[1] =
        static_cast<pa_volume_t>(std::lround(share * double(PA_VOLUME_NORM)));
    return volume;
}

// On the loop's thread, with its lock held.
void PulseOutput::applyVolume() {
    if (!volumeChanged_.exchange(false) || stream_ == nullptr) return;
    const pa_cvolume volume = streamVolume();
    pa_operation* op = pulse().pa_context_set_sink_input_volume(
        context_, pulse().pa_stream_get_index(stream_), &volume, nullptr, nullptr);
    if (op != nullptr) pulse().pa_operation_unref(op);
}

// On the loop's thread: a block of the server's for up to `frames` frames, cutting `frames` to
// what it holds; null when it lends none.
void* PulseOutput::serverBlock(std::size_t& frames) {
    void* block = nullptr;
    std::size_t bytes = frames * kBytesPerFrame;
    if (frames == 0 || pulse().pa_stream_begin_write(stream_, &block, &bytes) < 0 ||
        block == nullptr || bytes < kBytesPerFrame)
        return nullptr;
    frames = std::min(frames, bytes / kBytesPerFrame);
    return block;
}

void PulseOutput::onRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval*,
                          void* self) {
    auto* out = static_cast<PulseOutput*>(self);
    api->time_free(event);
    out->retry_ = nullptr;
    out->fillWritable();
}

void PulseOutput::fillWritable() {
    if (stream_ == nullptr) return;
    const std::size_t bytes = pulse().pa_stream_writable_size(stream_);
    fill(bytes == static_cast<std::size_t>(-1) ? 0 : bytes);
}

}  // namespace

std::unique_ptr<ServerOutput> makePulseOutput() {
    return std::make_unique<PulseOutput>();
}

}  // namespace cdaudio
