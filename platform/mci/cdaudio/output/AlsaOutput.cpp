// The ALSA backend: the system's "default" playback device (on a desktop that is the sound
// server), written from a thread of its own.
//
// ALSA rather than a portable layer over it: the portable layer starts every sound system it
// was built with while it looks for devices, and one of them creates database files in shared
// memory even when it has no server; the player writes no files.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "platform/mci/cdaudio/base/PcmFormat.h"
#include "platform/mci/cdaudio/output/AlsaLibrary.h"
#include "platform/mci/cdaudio/output/OutputBackends.h"

namespace cdaudio {
namespace {

// A player needs no short latency: the position subtracts it, and every stop, pause or jump
// drops what is buffered. A second, written half a second at a time, rides out a busy machine
// and wakes the writer and the sound server's client twice a second. (With two seconds the
// sound server lost the start of the sound on its way to the sink.)
constexpr unsigned kLatencyMicroseconds = 1'000'000;
constexpr unsigned kPeriods = 2;
// How soon the writer asks again for sound the reader has not delivered yet (a new play whose
// first read is under way, a slow drive).
constexpr int kUnderrunRetryMilliseconds = 10;

// Only called once start() has loaded the library.
const AlsaLibrary& alsa() {
    std::string ignored;
    return *loadAlsaLibrary(ignored);
}

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

std::string describe(const char* what, int error) {
    return std::string(what) + ": " + alsa().snd_strerror(error);
}

class AlsaOutput final : public AudioOutput {
public:
    AlsaOutput() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~AlsaOutput() override {
        stop();
        if (wakeFd_ >= 0) close(wakeFd_);
    }

    std::string start(Render render, Failure onFailure) override;
    void stop() override;
    std::int64_t latencyFrames() const override { return latency_.load(); }
    void wake() override;

private:
    std::string open();
    std::string configure(snd_pcm_uframes_t& bufferSize);
    void run();
    bool fill(bool woken, std::vector<std::int16_t>& buffer);
    bool write(const std::int16_t* samples, std::size_t frames);
    bool recover(snd_pcm_sframes_t error);
    bool takeWake();
    void measureLatency();
    void waitForDevice();
    void waitForWake(int milliseconds);
    void fail(const std::string& reason);

    snd_pcm_t* pcm_ = nullptr;
    snd_pcm_uframes_t period_ = 0;
    std::int64_t bufferSize_ = 0;
    Render render_;
    Failure onFailure_;
    std::thread writer_;
    const int wakeFd_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> latency_{0};
};

std::string AlsaOutput::open() {
    alsa().snd_lib_error_set_handler(dropAlsaMessage);
    if (wakeFd_ < 0) return "no event descriptor for the sound writer";
    if (int e = alsa().snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0); e < 0) {
        pcm_ = nullptr;
        return describe("no output device", e);
    }
    snd_pcm_uframes_t bufferSize = 0;
    if (std::string problem = configure(bufferSize); !problem.empty()) {
        alsa().snd_pcm_close(pcm_);
        pcm_ = nullptr;
        return problem;
    }
    bufferSize_ = static_cast<std::int64_t>(bufferSize);
    latency_ = 0;
    return {};
}

// 44.1 kHz 16-bit stereo with a long buffer, woken a period at a time. The device starts as
// soon as a period is in it, not once it is full: after a jump the new sound is heard while the
// buffer still fills, even from a slow drive.
std::string AlsaOutput::configure(snd_pcm_uframes_t& bufferSize) {
    std::vector<unsigned char> hwSpace(alsa().snd_pcm_hw_params_sizeof());
    auto* hw = reinterpret_cast<snd_pcm_hw_params_t*>(hwSpace.data());
    unsigned bufferTime = kLatencyMicroseconds;
    unsigned periods = kPeriods;
    int e = alsa().snd_pcm_hw_params_any(pcm_, hw);
    if (e >= 0) e = alsa().snd_pcm_hw_params_set_rate_resample(pcm_, hw, 1);
    if (e >= 0) e = alsa().snd_pcm_hw_params_set_access(pcm_, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (e >= 0) e = alsa().snd_pcm_hw_params_set_format(pcm_, hw, SND_PCM_FORMAT_S16_LE);
    if (e >= 0) e = alsa().snd_pcm_hw_params_set_channels(pcm_, hw, 2);
    if (e >= 0) e = alsa().snd_pcm_hw_params_set_rate(pcm_, hw, kSampleRate, 0);
    if (e < 0) return describe("the output refused 44.1 kHz 16-bit stereo", e);
    e = alsa().snd_pcm_hw_params_set_buffer_time_near(pcm_, hw, &bufferTime, nullptr);
    if (e >= 0) e = alsa().snd_pcm_hw_params_set_periods_near(pcm_, hw, &periods, nullptr);
    if (e >= 0) e = alsa().snd_pcm_hw_params(pcm_, hw);
    if (e >= 0) e = alsa().snd_pcm_get_params(pcm_, &bufferSize, &period_);
    if (e < 0) return describe("the output refused its buffer settings", e);
    std::vector<unsigned char> swSpace(alsa().snd_pcm_sw_params_sizeof());
    auto* sw = reinterpret_cast<snd_pcm_sw_params_t*>(swSpace.data());
    e = alsa().snd_pcm_sw_params_current(pcm_, sw);
    if (e >= 0) e = alsa().snd_pcm_sw_params_set_start_threshold(pcm_, sw, period_);
    if (e >= 0) e = alsa().snd_pcm_sw_params_set_avail_min(pcm_, sw, period_);
    if (e >= 0) e = alsa().snd_pcm_sw_params(pcm_, sw);
    if (e >= 0) e = alsa().snd_pcm_nonblock(pcm_, 1);
    if (e < 0) return describe("the output refused its buffer settings", e);
    return {};
}

std::string AlsaOutput::start(Render render, Failure onFailure) {
    render_ = std::move(render);
    onFailure_ = std::move(onFailure);
    if (std::string problem; !loadAlsaLibrary(problem)) return problem;
    if (std::string problem = open(); !problem.empty()) return problem;
    takeWake();
    stopping_ = false;
    writer_ = std::thread([this] { run(); });
    return {};
}

void AlsaOutput::stop() {
    if (pcm_ == nullptr) return;
    stopping_ = true;
    wake();
    if (writer_.joinable()) writer_.join();
    // What the device still holds is never heard: counted as the stop finds it.
    measureLatency();
    alsa().snd_pcm_drop(pcm_);
    alsa().snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

void AlsaOutput::wake() {
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0) [[maybe_unused]]
        auto n = ::write(wakeFd_, &one, sizeof one);
}

// Sleeps until the device has room for a period or someone wakes the writer, and fills the
// room a period at a time. Nothing wakes it in between: a few wake-ups a second while playing.
void AlsaOutput::run() {
    std::vector<std::int16_t> buffer(period_ * 2);
    bool woken = false;
    while (!stopping_.load()) {
        if (!fill(woken, buffer)) return;
        woken = takeWake();
    }
}

// One round: a period when there is room, or a render of nothing when only woken (to learn of
// a restart). Answers false once the device has failed.
bool AlsaOutput::fill(bool woken, std::vector<std::int16_t>& buffer) {
    const snd_pcm_sframes_t room = alsa().snd_pcm_avail_update(pcm_);
    if (room < 0) return recover(room);
    const bool hasRoom = static_cast<snd_pcm_uframes_t>(room) >= period_;
    if (!hasRoom && !woken) {
        waitForDevice();
        return true;
    }
    const std::size_t asked = hasRoom ? period_ : 0;
    // Counted as held before render counts them as taken, so the position never runs ahead.
    latency_ += static_cast<std::int64_t>(asked);
    const Rendered r = render_(buffer.data(), asked);
    if (r.restart) {
        // What the device holds belongs to a play the listener has left: it is never heard.
        alsa().snd_pcm_drop(pcm_);
        if (int e = alsa().snd_pcm_prepare(pcm_); e < 0 && !recover(e)) return false;
        if (!hasRoom) return true;  // the next round has the whole buffer as room
    }
    // Silence in front of sound that is late would only delay it: keep the sound, ask again.
    const std::size_t frames = r.underrun ? r.frames : asked;
    if (frames > 0 && !write(buffer.data(), frames)) return false;
    measureLatency();
    if (r.underrun) waitForWake(kUnderrunRetryMilliseconds);
    return true;
}

bool AlsaOutput::write(const std::int16_t* samples, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames && !stopping_.load()) {
        const snd_pcm_sframes_t n = alsa().snd_pcm_writei(pcm_, samples + done * 2, frames - done);
        if (n == -EAGAIN) {
            waitForDevice();
        } else if (n < 0) {
            if (!recover(n)) return false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    return true;
}

bool AlsaOutput::recover(snd_pcm_sframes_t error) {
    if (alsa().snd_pcm_recover(pcm_, static_cast<int>(error), 1) >= 0) return true;
    fail(alsa().snd_strerror(static_cast<int>(error)));
    return false;
}

// What the device holds: its buffer and the sound system's behind it. When the device cannot
// tell, the most it could hold counts.
void AlsaOutput::measureLatency() {
    snd_pcm_sframes_t delay = 0;
    if (alsa().snd_pcm_delay(pcm_, &delay) < 0 || delay < 0) {
        latency_ = std::max(latency_.load(), bufferSize_ + static_cast<std::int64_t>(period_));
        return;
    }
    latency_ = static_cast<std::int64_t>(delay);
}

bool AlsaOutput::takeWake() {
    std::uint64_t count = 0;
    return ::read(wakeFd_, &count, sizeof count) == sizeof count;
}

// Waits for room in the device or a wake, whichever comes first.
void AlsaOutput::waitForDevice() {
    const int deviceFds = alsa().snd_pcm_poll_descriptors_count(pcm_);
    std::vector<pollfd> fds(static_cast<std::size_t>(std::max(deviceFds, 0)) + 1);
    fds[0] = {wakeFd_, POLLIN, 0};
    const int n = deviceFds > 0 ? alsa().snd_pcm_poll_descriptors(pcm_, fds.data() + 1,
                                                                  static_cast<unsigned>(deviceFds))
                                : 0;
    // A device that cannot be polled is looked at again a period later.
    const int timeout = n > 0 ? -1 : static_cast<int>(period_ * 1000 / kSampleRate);
    if (poll(fds.data(), static_cast<nfds_t>(n) + 1, timeout) <= 0) return;
    // The device's own descriptors say what they mean only through ALSA, which also resets
    // them (a plugin's descriptor stays readable until asked).
    unsigned short events = 0;
    if (n > 0)
        alsa().snd_pcm_poll_descriptors_revents(pcm_, fds.data() + 1, static_cast<unsigned>(n),
                                                &events);
    if (fds[0].revents != 0) wake();  // keep the wake for the next round to see
}

void AlsaOutput::waitForWake(int milliseconds) {
    pollfd fd{wakeFd_, POLLIN, 0};
    poll(&fd, 1, milliseconds);
}

void AlsaOutput::fail(const std::string& reason) {
    if (!stopping_.load() && onFailure_) onFailure_(reason);
}

}  // namespace

std::unique_ptr<AudioOutput> makeAlsaOutput() {
    return std::make_unique<AlsaOutput>();
}

}  // namespace cdaudio
