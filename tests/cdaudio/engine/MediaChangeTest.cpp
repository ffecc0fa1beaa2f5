// A drive whose disc goes away, whose tray opens, or whose disc is swapped, simulated by a
// scripted source under the real playback engine.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "CaptureOutput.h"
#include "DeviceHarness.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

namespace cdaudio::test {
namespace {

using mci::NotifyCode;

DiscToc discOf(int tracks) {
    DiscToc toc;
    for (int i = 0; i < tracks; ++i)
        toc.tracks.push_back({i + 1, true, i * 100, i * 100, (i + 1) * 100});
    return toc;
}

// A drive whose answers the test sets; reads give silence until the disc is taken out.
class ScriptedDrive final : public DiscSource {
public:
    std::atomic<MediaState> state{MediaState::Present};
    std::atomic<bool> changed{false};
    std::atomic<int> tracks{3};
    std::atomic<bool> readable{true};  // false: reads find no disc, whatever the checks say

    bool isDrive() const override { return true; }
    DiscToc readToc(SourceError&) override { return discOf(tracks); }
    ReadStatus readAudio(std::int32_t, int count, std::uint8_t* out) override {
        if (state != MediaState::Present || !readable) return ReadStatus::NoMedia;
        std::memset(out, 0, static_cast<std::size_t>(count) * kBytesPerSector);
        return ReadStatus::Ok;
    }
    MediaCheck checkMedia() override { return {state.load(), changed.exchange(false)}; }
};

class MediaChange : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<ScriptedDrive>();
        drive = source.get();
        engine =
            std::make_unique<PlaybackEngine>(std::move(source), discOf(3), clock->factory(), 1);
    }

    bool waitForMode(DiscMode mode) {
        return harness.waitFor([&] { return engine->state().mode == mode; },
                               std::chrono::seconds(5));
    }

    DeviceHarness harness;  // for its event loop and notice log
    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    ScriptedDrive* drive = nullptr;
    std::unique_ptr<PlaybackEngine> engine;
};

TEST_F(MediaChange, DiscTakenOutWhilePlayingFailsThePlayAndLeavesTheDeviceNotReady) {
    ASSERT_EQ(engine->play({}, {}, harness.notices->callback()), 0u);
    ASSERT_TRUE(clock->advance(2000));
    drive->state = MediaState::NoDisc;  // seen by the next check or read, whichever is first
    ASSERT_TRUE(waitForMode(DiscMode::NotReady));
    ASSERT_TRUE(harness.waitForNotice(1));
    EXPECT_EQ(harness.notices->codes[0], NotifyCode::Failure);
    EXPECT_EQ(engine->play({}, {}, {}), mci::error::DeviceNotReady);
}

// The disc went and another came between two checks: the drive's checks never saw it gone,
// only the reads did. The disc in the drive is read afresh all the same. (The swap comes
// before the play: this disc is shorter than the ring, so a reader left to run ahead could
// read all of it before a swap made while playing.)
TEST_F(MediaChange, ADiscThatStoppedReadingIsReadAfresh) {
    drive->tracks = 5;
    drive->readable = false;
    ASSERT_EQ(engine->play({}, {}, {}), 0u);
    EXPECT_TRUE(harness.waitFor(
        [&] {
            const EngineState s = engine->state();
            return s.mode == DiscMode::Stopped && s.toc->tracks.size() == 5;
        },
        std::chrono::seconds(5)));
}

TEST_F(MediaChange, OpenTrayIsReportedAndANewDiscIsReadAfresh) {
    drive->state = MediaState::TrayOpen;
    ASSERT_TRUE(waitForMode(DiscMode::Open));
    drive->tracks = 5;
    drive->changed = true;
    drive->state = MediaState::Present;
    ASSERT_TRUE(waitForMode(DiscMode::Stopped));
    EXPECT_EQ(engine->state().toc->tracks.size(), 5u);
    EXPECT_EQ(engine->state().position, 0);
}

TEST_F(MediaChange, AnEmptyDriveIsNotReadyOrOpenUntilADiscComesIn) {
    for (const MediaState empty : {MediaState::NoDisc, MediaState::TrayOpen}) {
        auto source = std::make_unique<ScriptedDrive>();
        drive = source.get();
        drive->state = empty;
        engine = std::make_unique<PlaybackEngine>(std::move(source), DiscToc{}, clock->factory(), 1,
                                                  empty);
        const DiscMode waiting = empty == MediaState::NoDisc ? DiscMode::NotReady : DiscMode::Open;
        EXPECT_EQ(engine->state().mode, waiting);
        EXPECT_EQ(engine->play({}, {}, {}), mci::error::DeviceNotReady);
        EXPECT_EQ(engine->seek(0), mci::error::DeviceNotReady);
        drive->state = MediaState::Present;
        ASSERT_TRUE(waitForMode(DiscMode::Stopped));
        EXPECT_EQ(engine->state().toc->tracks.size(), 3u);
        EXPECT_EQ(engine->play({}, {}, {}), 0u);
    }
}

}  // namespace
}  // namespace cdaudio::test
