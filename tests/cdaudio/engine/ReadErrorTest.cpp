// Sectors that cannot be read, as on a scratched disc: a short bad stretch is heard as silence
// and the play goes on; a long one ends the play with a failure after a bounded run of silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CaptureOutput.h"
#include "DeviceHarness.h"
#include "platform/mci/cdaudio/engine/PlaybackEngine.h"

namespace cdaudio::test {
namespace {

using mci::NotifyCode;

constexpr std::int32_t kDiscSectors = 300;

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadChecked = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadChecked = true;
#else
constexpr bool kThreadChecked = false;
#endif
#else
constexpr bool kThreadChecked = false;
#endif
constexpr std::size_t kSamplesPerSector = kFramesPerSector * 2;

// Every sample of sector n holds n + 1, so each stretch of the capture names its source. A
// read that touches a bad sector fails whole, or, like a drive that reads sector by sector,
// answers Patched with silence in the bad sectors only.
class ScratchedDisc final : public DiscSource {
public:
    ScratchedDisc(std::int32_t badFrom, std::int32_t badTo, bool patches, bool drive = false)
        : badFrom_(badFrom), badTo_(badTo), patches_(patches), drive_(drive) {}

    bool isDrive() const override { return drive_; }
    DiscToc readToc(SourceError&) override {
        DiscToc toc;
        toc.tracks.push_back({1, true, 0, 0, kDiscSectors});
        return toc;
    }
    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override {
        const bool touchesBad = lsn < badTo_ && lsn + count > badFrom_;
        if (touchesBad && !patches_) return ReadStatus::Error;
        for (std::int32_t n = lsn; n < lsn + count; ++n) {
            const bool bad = n >= badFrom_ && n < badTo_;
            const auto value = static_cast<std::uint16_t>(bad ? 0 : n + 1);
            for (std::size_t s = 0; s < kSamplesPerSector; ++s) {
                *out++ = static_cast<std::uint8_t>(value & 0xff);
                *out++ = static_cast<std::uint8_t>(value >> 8);
            }
        }
        return touchesBad ? ReadStatus::Patched : ReadStatus::Ok;
    }
    MediaCheck checkMedia() override { return {MediaState::Present, false}; }

private:
    std::int32_t badFrom_, badTo_;
    bool patches_, drive_;
};

class ReadErrors : public ::testing::Test {
protected:
    void playDiscWithBadSectors(std::int32_t from, std::int32_t to, bool patches = false,
                                bool drive = false) {
        auto disc = std::make_unique<ScratchedDisc>(from, to, patches, drive);
        SourceError error;
        DiscToc toc = disc->readToc(error);
        engine =
            std::make_unique<PlaybackEngine>(std::move(disc), std::move(toc), clock->factory(), 1);
        ASSERT_EQ(engine->play({}, {}, harness.notices->callback()), 0u);
        ASSERT_TRUE(harness.waitFor(
            [&] {
                clock->pump(4096);
                return !harness.notices->codes.empty();
            },
            std::chrono::seconds(30)));
    }

    // For each captured sector, the number of the disc sector it came from plus one; 0 for
    // silence.
    std::vector<int> sourceOfEachSector() {
        const std::vector<std::int16_t> pcm = clock->captured();
        std::vector<int> sources;
        for (std::size_t at = 0; at + kSamplesPerSector <= pcm.size(); at += kSamplesPerSector)
            sources.push_back(pcm[at]);
        return sources;
    }

    void checkLongBadStretch();

    DeviceHarness harness;  // for its event loop and notice log
    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    std::unique_ptr<PlaybackEngine> engine;
};

TEST_F(ReadErrors, AShortBadStretchIsHeardAsSilenceAndThePlayGoesOn) {
    playDiscWithBadSectors(80, 96);
    EXPECT_EQ(harness.notices->codes, std::vector{NotifyCode::Successful});
    std::vector<int> expected;
    for (int n = 0; n < kDiscSectors; ++n) expected.push_back(n >= 80 && n < 96 ? 0 : n + 1);
    std::vector<int> heard = sourceOfEachSector();
    heard.resize(std::min(heard.size(), expected.size()));
    EXPECT_EQ(heard, expected);  // in place, and nothing before or after it lost or repeated
    EXPECT_EQ(engine->state().mode, DiscMode::Stopped);
}

TEST_F(ReadErrors, PatchedReadsKeepTheGoodSectorsAroundTheBadOnes) {
    playDiscWithBadSectors(83, 90, true);  // not on a read's boundary
    EXPECT_EQ(harness.notices->codes, std::vector{NotifyCode::Successful});
    std::vector<int> expected;
    for (int n = 0; n < kDiscSectors; ++n) expected.push_back(n >= 83 && n < 90 ? 0 : n + 1);
    std::vector<int> heard = sourceOfEachSector();
    heard.resize(std::min(heard.size(), expected.size()));
    EXPECT_EQ(heard, expected);
}

TEST_F(ReadErrors, ALongBadStretchEndsThePlayWithAFailureAfterBoundedSilence) {
    for (const bool patches : {false, true}) {
        SCOPED_TRACE(patches ? "patched reads" : "failed reads");
        harness.notices->codes.clear();
        clock = std::make_shared<CaptureClock>();
        playDiscWithBadSectors(80, kDiscSectors, patches);
        checkLongBadStretch();
    }
}

// On a drive every failing read costs seconds: the end of a bad stretch is searched for with a
// few reads, so the silence may run on a little past it, never before it, and the sound after
// it comes in place.
TEST_F(ReadErrors, ADriveFindsTheEndOfABadStretchAndPlaysOnInPlace) {
    if (kThreadChecked)
        GTEST_SKIP() << "the thread checker slows the engine well behind the test's clock, so "
                        "the sound ahead runs out during the search and the bound on the "
                        "silence past the stretch no longer measures the engine";
    playDiscWithBadSectors(80, 180, false, true);
    EXPECT_EQ(harness.notices->codes, std::vector{NotifyCode::Successful});
    const std::vector<int> heard = sourceOfEachSector();
    ASSERT_GE(heard.size(), static_cast<std::size_t>(kDiscSectors));
    int silent = 0;
    for (int n = 0; n < kDiscSectors; ++n) {
        const int h = heard[static_cast<std::size_t>(n)];
        // Before the stretch the disc, in it silence, entered with a ramp fading the sound
        // before it out; after it the disc in place, or silence where the search's last piece
        // ran on.
        // The last sector of the silence holds the ramp into the sound after it, wherever the
        // search's last piece ended.
        const bool rampOut = n >= 80 && n + 1 < kDiscSectors && heard[n - 1] == 0 &&
                             heard[static_cast<std::size_t>(n) + 1] == n + 2;
        const bool ramp = (n == 80 && h > 0 && h <= 80) || rampOut;
        const bool fits = n < 80    ? h == n + 1
                          : n < 180 ? h == 0 || ramp
                                    : (h == n + 1 || h == 0 || ramp);
        ASSERT_TRUE(fits) << "sector " << n << " sounds as " << h;
        silent += h == 0 || ramp ? 1 : 0;
    }
    EXPECT_LE(silent, 100 + 8);                        // at most a piece past the stretch
    EXPECT_EQ(heard[kDiscSectors - 1], kDiscSectors);  // the end is heard
}

// A drive's disc unreadable to its end: the play ends where the sound ended, with a failure,
// and the position stands at the last sector heard.
TEST_F(ReadErrors, ADriveUnreadableToItsEndStopsWhereTheSoundEnded) {
    playDiscWithBadSectors(80, kDiscSectors, false, true);
    EXPECT_EQ(harness.notices->codes, std::vector{NotifyCode::Failure});
    const std::vector<int> heard = sourceOfEachSector();
    ASSERT_GE(heard.size(), 80u);
    for (int n = 0; n < 80; ++n) ASSERT_EQ(heard[static_cast<std::size_t>(n)], n + 1);
    const EngineState state = engine->state();
    EXPECT_EQ(state.mode, DiscMode::Stopped);
    EXPECT_EQ(state.position, 80 * kFramesPerSector);
}

void ReadErrors::checkLongBadStretch() {
    EXPECT_EQ(harness.notices->codes, std::vector{NotifyCode::Failure});
    EXPECT_EQ(engine->state().mode, DiscMode::Stopped);
    const std::vector<int> heard = sourceOfEachSector();
    ASSERT_GE(heard.size(), 80u);
    for (int n = 0; n < 80; ++n) ASSERT_EQ(heard[static_cast<std::size_t>(n)], n + 1);
    // About a second of silence (ten unreadable reads of 8 sectors), not the rest of the disc.
    const auto silent = std::count(heard.begin() + 80, heard.end(), 0);
    EXPECT_LE(silent, 11 * 8);
    EXPECT_LT(heard.size(), static_cast<std::size_t>(kDiscSectors));
    EXPECT_TRUE(harness.waitFor([&] { return !clock->running(); }));
}

}  // namespace
}  // namespace cdaudio::test
