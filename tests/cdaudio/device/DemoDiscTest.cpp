// The demo disc made at build time, read back through the driver's own image reader.

#include <gtest/gtest.h>

#include <cmath>

#include "DiscImageFixture.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"

namespace cdaudio::test {
namespace {

TEST(DemoDisc, HasShortAudioTracksAPregapAndADataTrackLast) {
    OpenedSource disc = openDiscSource(std::string(RIZUR_BINARY_DIR) + "/demo-disc/demo.cue");
    ASSERT_EQ(disc.error.code, 0u) << disc.error.detail;
    const auto& tracks = disc.toc.tracks;
    ASSERT_EQ(tracks.size(), 4u);
    EXPECT_FALSE(tracks.back().audio);
    EXPECT_EQ(tracks[1].startLsn - tracks[1].pregapLsn, 150);
    for (int i = 0; i < 3; ++i) {
        const TrackInfo& t = tracks[static_cast<std::size_t>(i)];
        ASSERT_TRUE(t.audio);
        const double seconds = (t.endLsn - t.startLsn) / 75.0;
        EXPECT_GE(seconds, 10.0) << t.number;
        EXPECT_LE(seconds, 20.0) << t.number;
        // Sound in the middle of the track, loud enough to hear and nowhere near clipping.
        std::vector<std::uint8_t> bytes(75 * kSectorBytes);
        ASSERT_EQ(disc.source->readAudio((t.startLsn + t.endLsn) / 2, 75, bytes.data()),
                  ReadStatus::Ok);
        double sum = 0;
        int peak = 0;
        for (std::int16_t s : toSamples(bytes.data(), bytes.size())) {
            sum += static_cast<double>(s) * s;
            peak = std::max(peak, std::abs(int{s}));
        }
        const double rms = std::sqrt(sum / (bytes.size() / 2.0));
        EXPECT_GT(rms, 1000.0) << t.number;
        EXPECT_LT(peak, 32000) << t.number;
    }
}

}  // namespace
}  // namespace cdaudio::test
