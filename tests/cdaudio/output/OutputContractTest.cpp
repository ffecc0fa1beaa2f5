// The contract every sound backend keeps (output/AudioOutput.h), checked on both real backends
// against a private sound server: render is called from the output's own thread once started,
// never after stop; wake() brings a render call soon even when the output has no room; what is
// handed over and not yet heard is never less than what was handed over minus what the clock
// let play; and without a server, start fails with a reason and renders nothing.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "PulseServer.h"
#include "platform/mci/cdaudio/base/PcmFormat.h"
#include "platform/mci/cdaudio/output/OutputBackends.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Row {
    const char* name;
    std::function<std::unique_ptr<AudioOutput>()> make;
};

const Row kRows[] = {
    {"SoundServerStream", [] { return std::unique_ptr<AudioOutput>(makePulseOutput()); }},
    {"AlsaDefault", [] { return makeAlsaOutput(); }},
};

// Counts what the output asks for and hands over a quiet tone, never silence, so a backend
// that dropped frames would show in the server's monitor were it recorded.
struct Listener {
    std::atomic<int> calls{0};
    std::atomic<std::int64_t> frames{0};
    std::atomic<std::int64_t> largestAsk{0};
    std::atomic<bool> otherThread{true};
    std::thread::id caller = std::this_thread::get_id();

    AudioOutput::Render render() {
        return [this](std::int16_t* samples, std::size_t count) {
            if (std::this_thread::get_id() == caller) otherThread = false;
            for (std::size_t i = 0; i < count * 2; ++i) samples[i] = (i / 2) % 64 < 32 ? 100 : -100;
            calls.fetch_add(1);
            frames.fetch_add(static_cast<std::int64_t>(count));
            largestAsk = std::max(largestAsk.load(), static_cast<std::int64_t>(count));
            return Rendered{count, false, false};
        };
    }
};

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (const auto end = Clock::now() + limit; Clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done();
}

class OutputContract : public ::testing::TestWithParam<Row> {};

TEST_P(OutputContract, RendersOnItsOwnThreadUntilStopped) {
    PulseServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server could be started";
    Listener listener;
    std::unique_ptr<AudioOutput> output = GetParam().make();
    ASSERT_EQ(output->start(listener.render(), [](const std::string&) {}), "");
    const auto started = Clock::now();
    ASSERT_TRUE(waitUntil([&] { return listener.frames >= kSampleRate / 4; }, 5s));
    EXPECT_TRUE(listener.otherThread);

    // What was handed over and not heard yet: no more than was handed over (a backend may
    // count a request as held while it is being filled, so the one in flight counts too), and
    // no less than that minus what could have played since the start (with a tenth of a
    // second of slack for the server's own start).
    const std::int64_t handed = listener.frames;
    const std::int64_t pending = output->latencyFrames();
    const auto elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_LE(pending, listener.frames.load() + listener.largestAsk.load());
    EXPECT_GE(pending, handed - static_cast<std::int64_t>((elapsed + 0.1) * kSampleRate));

    output->stop();
    const int callsAtStop = listener.calls;
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(listener.calls, callsAtStop) << "render was called after stop() returned";
}

TEST_P(OutputContract, WakeBringsARenderCallSoon) {
    PulseServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server could be started";
    Listener listener;
    std::unique_ptr<AudioOutput> output = GetParam().make();
    output->wake();  // before start: returns, does nothing
    ASSERT_EQ(output->start(listener.render(), [](const std::string&) {}), "");
    // Once the output's buffer is full it asks only as the sound plays; a wake asks at once.
    ASSERT_TRUE(waitUntil([&] { return listener.frames >= kSampleRate / 2; }, 5s));
    std::this_thread::sleep_for(50ms);
    const int before = listener.calls;
    output->wake();
    EXPECT_TRUE(waitUntil([&] { return listener.calls > before; }, 250ms));
    output->stop();
}

TEST_P(OutputContract, WithoutAServerStartFailsWithAReason) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    Listener listener;
    std::unique_ptr<AudioOutput> output = GetParam().make();
    EXPECT_NE(output->start(listener.render(), [](const std::string&) {}), "");
    output->stop();
    EXPECT_EQ(listener.calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, OutputContract, ::testing::ValuesIn(kRows), RowName{});

// Only "nothing answered" lets the player fall back to ALSA, and it is said as a fact, not in
// the words of the message.
TEST(ServerOutput, SaysWhenNoServerAnswered) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    std::unique_ptr<ServerOutput> output = makePulseOutput();
    Listener listener;
    EXPECT_NE(output->start(listener.render(), [](const std::string&) {}), "");
    EXPECT_TRUE(output->foundNoServer());
    output->stop();

    PulseServer server;
    if (!server.running()) GTEST_SKIP() << "no sound server could be started";
    EXPECT_EQ(output->start(listener.render(), [](const std::string&) {}), "");
    EXPECT_FALSE(output->foundNoServer());
    output->stop();
}

}  // namespace
}  // namespace cdaudio::test
