#pragma once
// A sound output for tests: it keeps every frame it is given, and its clock moves only when
// the test moves it. Like an ideal device it takes frames at exactly the pace of its clock; its
// latency, a refusal to start and a failure while running can be switched on. With a latency,
// the last frames given (as many as the latency) are still held: a stop or a restart drops
// them from the capture, as a device drops what it has not played yet.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/output/AudioOutput.h"

namespace cdaudio::test {

class CaptureClock : public std::enable_shared_from_this<CaptureClock> {
public:
    // The factory to give the driver; every output it makes shares this clock.
    AudioOutputFactory factory();

    // Moves the clock by `frames`, taking them from the output in periods as a device would.
    // Waits (boundedly) for the output to start and for sound the reader has not delivered
    // yet, so that a test sees exactly the sound and not gaps from a slow machine. Answers
    // false when the output was not running or stopped on the way.
    bool advance(std::size_t frames, std::size_t period = 1024);

    // Moves the clock by at most `frames` if the output runs, without waiting for sound or for
    // the output to start: for loops that wait for the end of a play on their own.
    // Answers whether the output was running.
    bool pump(std::size_t frames);

    std::vector<std::int16_t> captured();
    bool running();
    int starts();

    void setLatency(std::int64_t frames);
    void refuseStart(std::string reason);
    void failNow(const std::string& reason);

private:
    friend class CaptureOutput;
    bool waitRunning();
    void dropHeld();  // with mutex_ held
    // Takes up to n frames from a running output; nothing if none runs. With mutex_ held.
    std::optional<std::size_t> renderLocked(std::vector<std::int16_t>& buffer, std::size_t n);

    std::mutex mutex_;
    AudioOutput::Render render_;
    AudioOutput::Failure failure_;
    std::vector<std::int16_t> pcm_;
    std::atomic<std::int64_t> latency_{0};  // read without the mutex, as render may wait
    std::size_t framesSinceStart_ = 0;      // frames given since the last start or restart
    std::string refusal_;
    int starts_ = 0;
};

}  // namespace cdaudio::test
