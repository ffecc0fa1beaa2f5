// Sectors that cannot be read, as on a scratched disc: a short bad stretch is heard as silence
// and the play goes on; a long one ends the play with a failure after a bounded run of silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CaptureOutput.h"
#include "DeviceHarness.h"
#include "platform/mci/cdaudio/PlaybackEngine.h"

namespace cdaudio::test {
namespace {

using mci::NotifyCode;

constexpr std::int32_t kDiscSectors = 300;
constexpr std::size_t kSamplesPerSector = kFramesPerSector * 2;

// Every sample of sector n holds n + 1, so each stretch of the capture names its source.
class ScratchedDisc final : public DiscSource {
public:
    ScratchedDisc(std::int32_t badFrom, std::int32_t badTo) : badFrom_(badFrom), badTo_(badTo) {}

    bool isDrive() const override { return false; }
    DiscToc readToc(SourceError&) override {
        DiscToc toc;
        toc.tracks.push_back({1, true, 0, 0, kDiscSectors});
        return toc;
    }
    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override {
        if (lsn < badTo_ && lsn + count > badFrom_) return ReadStatus::Error;
        for (int i = 0; i < count; ++i) {
            const auto value = static_cast<std::uint16_t>(lsn + i + 1);
            for (std::size_t s = 0; s < kSamplesPerSector; ++s) {
                *out++ = static_cast<std::uint8_t>(value & 0xff);
                *out++ = static_cast<std::uint8_t>(value >> 8);
            }
        }
        return ReadStatus::Ok;
    }
    MediaCheck checkMedia() override { return {MediaState::Present, false}; }

private:
    std::int32_t badFrom_, badTo_;
};

class ReadErrors : public ::testing::Test {
protected:
    void playDiscWithBadSectors(std::int32_t from, std::int32_t to) {
        auto disc = std::make_unique<ScratchedDisc>(from, to);
        SourceError error;
        DiscToc toc = disc->readToc(error);
        engine = std::make_unique<PlaybackEngine>(std::move(disc), std::move(toc),
                                                  clock->factory(), 1);
        ASSERT_EQ(engine->play({}, {}, mci::Callback(harness.notices.get())), 0u);
        ASSERT_TRUE(harness.waitFor(
            [&] {
                if (clock->running()) clock->advance(4096);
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

TEST_F(ReadErrors, ALongBadStretchEndsThePlayWithAFailureAfterBoundedSilence) {
    playDiscWithBadSectors(80, kDiscSectors);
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
