// The ALSA backend: the system's "default" playback device (on a desktop that is the sound
// server), written from a thread of its own.
//
// ALSA rather than a portable layer over it: the portable layer starts every sound system it
// was built with while it looks for devices, and one of them creates database files in shared
// memory even when it has no server; the player writes no files.

#include <alsa/asoundlib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/mci/cdaudio/AudioOutput.h"
#include "platform/mci/cdaudio/DiscToc.h"

namespace cdaudio {
namespace {

// A player needs no short latency: the position subtracts it, and a stop or pause drops what
// is buffered. 0.4 s (written a tenth of a second at a time) survives a busy machine without
// gaps, and wakes the writer and the sound server's client half as often as 0.2 s does: the
// CPU time of playing fell by a third (measured over 20 s of play).
constexpr unsigned kLatencyMicroseconds = 400'000;
constexpr int kWaitMilliseconds = 50;

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

std::string describe(const char* what, int error) {
    return std::string(what) + ": " + snd_strerror(error);
}

class AlsaOutput final : public AudioOutput {
public:
    ~AlsaOutput() override { stop(); }

    std::string start(Render render, Failure onFailure) override;
    void stop() override;
    std::int64_t latencyFrames() const override { return latency_.load(); }

private:
    std::string open();
    void run();
    bool writePeriod(std::vector<std::int16_t>& buffer);
    void fail(const std::string& reason);

    snd_pcm_t* pcm_ = nullptr;
    snd_pcm_uframes_t period_ = 0;
    Render render_;
    Failure onFailure_;
    std::thread writer_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> latency_{0};
};

std::string AlsaOutput::open() {
    snd_lib_error_set_handler(dropAlsaMessage);
    if (int e = snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, 0); e < 0) {
        pcm_ = nullptr;
        return describe("no output device", e);
    }
    int e = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                               kSampleRate, 1, kLatencyMicroseconds);
    snd_pcm_uframes_t bufferSize = 0;
    if (e >= 0) e = snd_pcm_get_params(pcm_, &bufferSize, &period_);
    if (e >= 0) e = snd_pcm_nonblock(pcm_, 1);
    if (e < 0) {
        snd_pcm_close(pcm_);
        pcm_ = nullptr;
        return describe("the output refused 44.1 kHz 16-bit stereo", e);
    }
    latency_ = static_cast<std::int64_t>(bufferSize);
    return {};
}

std::string AlsaOutput::start(Render render, Failure onFailure) {
    render_ = std::move(render);
    onFailure_ = std::move(onFailure);
    if (std::string problem = open(); !problem.empty()) return problem;
    stopping_ = false;
    writer_ = std::thread([this] { run(); });
    return {};
}

void AlsaOutput::stop() {
    if (pcm_ == nullptr) return;
    stopping_ = true;
    if (writer_.joinable()) writer_.join();
    snd_pcm_drop(pcm_);
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

// Waits for room in the device's buffer and fills it a period at a time. Every wait is
// bounded, so a stop is noticed within kWaitMilliseconds.
void AlsaOutput::run() {
    std::vector<std::int16_t> buffer(period_ * 2);
    while (!stopping_.load()) {
        const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
        if (room < 0) {
            if (snd_pcm_recover(pcm_, static_cast<int>(room), 1) < 0) {
                return fail(snd_strerror(static_cast<int>(room)));
            }
            continue;
        }
        if (static_cast<snd_pcm_uframes_t>(room) < period_) {
            snd_pcm_wait(pcm_, kWaitMilliseconds);
            continue;
        }
        if (!writePeriod(buffer)) return;
    }
}

bool AlsaOutput::writePeriod(std::vector<std::int16_t>& buffer) {
    render_(buffer.data(), period_);
    std::size_t done = 0;
    while (done < period_ && !stopping_.load()) {
        const snd_pcm_sframes_t n =
            snd_pcm_writei(pcm_, buffer.data() + done * 2, period_ - done);
        if (n == -EAGAIN) {
            snd_pcm_wait(pcm_, kWaitMilliseconds);
        } else if (n < 0) {
            if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) {
                fail(snd_strerror(static_cast<int>(n)));
                return false;
            }
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    // What was handed over but not yet heard: the delay right after a write is exact.
    snd_pcm_sframes_t delay = 0;
    if (snd_pcm_delay(pcm_, &delay) == 0 && delay >= 0) latency_ = delay;
    return true;
}

void AlsaOutput::fail(const std::string& reason) {
    if (!stopping_.load() && onFailure_) onFailure_(reason);
}

}  // namespace

std::unique_ptr<AudioOutput> makeAlsaOutput() { return std::make_unique<AlsaOutput>(); }

}  // namespace cdaudio
