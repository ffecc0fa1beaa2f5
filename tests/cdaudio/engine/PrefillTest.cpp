// The output starts only once the reader is ahead of it, so a slow first read (a drive spinning
// up, a busy machine) delays the sound instead of breaking it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "CaptureOutput.h"
#include "DeviceHarness.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

namespace cdaudio::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kDiscSectors = 75 * 20;

// A slow drive: every read takes a few milliseconds and is counted.
class SlowSource final : public DiscSource {
public:
    std::atomic<int> sectorsRead{0};

    bool isDrive() const override { return false; }
    DiscToc readToc(SourceError&) override {
        DiscToc toc;
        toc.tracks.push_back({1, true, 0, 0, kDiscSectors});
        return toc;
    }
    ReadStatus readAudio(std::int32_t, int count, std::uint8_t* out) override {
        std::this_thread::sleep_for(3ms);
        std::memset(out, 1, static_cast<std::size_t>(count) * kBytesPerSector);
        sectorsRead += count;
        return ReadStatus::Ok;
    }
    MediaCheck checkMedia() override { return {MediaState::Present, false}; }
};

// Notes how much had been read when the output was started, then starts the capture.
class WatchedStart final : public AudioOutput {
public:
    WatchedStart(std::unique_ptr<AudioOutput> inner, const SlowSource& source,
                 std::atomic<int>& readAtStart)
        : inner_(std::move(inner)), source_(source), readAtStart_(readAtStart) {}
    std::string start(Render render, Failure onFailure) override {
        readAtStart_ = source_.sectorsRead.load();
        return inner_->start(std::move(render), std::move(onFailure));
    }
    void stop() override { inner_->stop(); }
    std::int64_t latencyFrames() const override { return inner_->latencyFrames(); }
    void wake() override { inner_->wake(); }

private:
    std::unique_ptr<AudioOutput> inner_;
    const SlowSource& source_;
    std::atomic<int>& readAtStart_;
};

class Prefill : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<SlowSource>();
        SlowSource& slow = *source;
        SourceError error;
        DiscToc toc = slow.readToc(error);
        engine = std::make_unique<PlaybackEngine>(
            std::move(source), std::move(toc),
            [this, &slow] {
                return std::make_unique<WatchedStart>(clock->factory()(), slow, readAtStart);
            },
            1);
    }

    DeviceHarness harness;  // for its event loop and notice log
    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    std::atomic<int> readAtStart{-1};
    std::unique_ptr<PlaybackEngine> engine;
};

TEST_F(Prefill, TheOutputStartsWithHalfASecondReadAhead) {
    ASSERT_EQ(engine->play({}, {}, {}), 0u);
    ASSERT_TRUE(clock->advance(1024));
    EXPECT_GE(readAtStart.load(), 75 / 2);
}

TEST_F(Prefill, APlayShorterThanThatStartsOnceItIsAllRead) {
    constexpr std::int64_t kTenSectors = 10 * kFramesPerSector;
    ASSERT_EQ(engine->play(0, kTenSectors, harness.notices->callback()), 0u);
    ASSERT_TRUE(harness.waitFor([&] { return clock->running(); }, 5s));
    EXPECT_EQ(readAtStart.load(), 10);
    clock->advance(kTenSectors);
    ASSERT_TRUE(harness.waitForNotice(1));
    EXPECT_EQ(harness.notices->codes[0], mci::NotifyCode::Successful);
}

}  // namespace
}  // namespace cdaudio::test
