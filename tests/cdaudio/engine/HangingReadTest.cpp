// A drive that hangs in a read (a scratch retried for seconds): closing the device does not
// wait for it, the read left behind still ends and frees the drive, and a tray opened meanwhile
// is seen through the drive's status path.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "CaptureOutput.h"
#include "DeviceHarness.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

namespace cdaudio::test {
namespace {

using namespace std::chrono_literals;

// What the test and the drive share; it outlives the engine, which may free the drive late.
struct DriveGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;  // reads pass; when shut, a read waits until it opens again
    int waiting = 0;   // reads held at the gate
    bool freed = false;
    MediaState state = MediaState::Present;  // what the drive's status path answers

    template <class Predicate>
    bool waitUntil(Predicate done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return done(); });
    }
    void set(bool& flag, bool value) {
        {
            std::lock_guard lock(mutex);
            flag = value;
        }
        changed.notify_all();
    }
};

class GatedDrive final : public DiscSource {
public:
    explicit GatedDrive(std::shared_ptr<DriveGate> gate) : gate_(std::move(gate)) {}
    ~GatedDrive() override { gate_->set(gate_->freed, true); }

    bool isDrive() const override { return true; }
    DiscToc readToc(SourceError&) override { return {}; }
    ReadStatus readAudio(std::int32_t, int count, std::uint8_t* out) override {
        std::unique_lock lock(gate_->mutex);
        ++gate_->waiting;
        gate_->changed.notify_all();
        gate_->changed.wait(lock, [&] { return gate_->open; });
        --gate_->waiting;
        std::memset(out, 0, static_cast<std::size_t>(count) * kBytesPerSector);
        return ReadStatus::Ok;
    }
    MediaCheck checkMedia() override { return {MediaState::Present, false}; }
    std::function<MediaState()> stateAside() override {
        return [gate = gate_] {
            std::lock_guard lock(gate->mutex);
            return gate->state;
        };
    }

private:
    std::shared_ptr<DriveGate> gate_;
};

DiscToc oneTrack() {
    DiscToc toc;
    toc.tracks.push_back({1, true, 0, 0, 75 * 60});
    return toc;
}

// A device playing a drive whose first read is held at the gate.
class HangingRead : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<PlaybackEngine>(std::make_unique<GatedDrive>(gate), oneTrack(),
                                                  clock->factory(), 1);
        gate->set(gate->open, false);
        ASSERT_EQ(engine->play({}, {}, {}), 0u);
        ASSERT_TRUE(gate->waitUntil([&] { return gate->waiting == 1; }));
    }
    void TearDown() override { gate->set(gate->open, true); }

    DeviceHarness harness;  // for its event loop
    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    std::shared_ptr<DriveGate> gate = std::make_shared<DriveGate>();
    std::unique_ptr<PlaybackEngine> engine;
};

// Every command the window sends while the drive hangs comes back: none waits for the disc.
TEST_F(HangingRead, CommandsDoNotWaitForTheRead) {
    auto commands = std::async(std::launch::async, [&] {
        EXPECT_EQ(engine->state().mode, DiscMode::Playing);
        EXPECT_EQ(engine->pause(), 0u);
        EXPECT_EQ(engine->resume({}), 0u);
        EXPECT_EQ(engine->seek(75 * 10 * kFramesPerSector), 0u);
        EXPECT_EQ(engine->play({}, {}, {}), 0u);
        EXPECT_EQ(engine->stop(), 0u);
        EXPECT_EQ(engine->state().mode, DiscMode::Stopped);
    });
    EXPECT_EQ(commands.wait_for(10s), std::future_status::ready);
    {
        std::lock_guard lock(gate->mutex);
        EXPECT_EQ(gate->waiting, 1);  // the read was held throughout
    }
}

// The play ends as the tray opens, the read still held: the device says so at once.
TEST_F(HangingRead, ATrayOpenedDuringTheReadEndsThePlay) {
    {
        std::lock_guard lock(gate->mutex);
        gate->state = MediaState::TrayOpen;
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (engine->state().mode != DiscMode::Open && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(engine->state().mode, DiscMode::Open);
    std::lock_guard lock(gate->mutex);
    EXPECT_EQ(gate->waiting, 1);  // seen while the read was held
}

TEST_F(HangingRead, CloseDoesNotWaitForTheReadAndTheDriveIsFreedWhenItEnds) {
    // The close must come back while the read is still held; a hang here is the fault.
    auto closed = std::async(std::launch::async, [&] { engine.reset(); });
    ASSERT_EQ(closed.wait_for(10s), std::future_status::ready);
    {
        std::lock_guard lock(gate->mutex);
        EXPECT_EQ(gate->waiting, 1);
        EXPECT_FALSE(gate->freed);
    }
    gate->set(gate->open, true);
    EXPECT_TRUE(gate->waitUntil([&] { return gate->freed; }));
}

}  // namespace
}  // namespace cdaudio::test
