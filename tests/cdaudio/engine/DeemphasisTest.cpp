// The de-emphasis filter follows the 50/15 us curve within 0.1 dB across the audio band, never
// overshoots, and keeps DC; the stage filters exactly the frames of flagged tracks (from their
// pregap on), goes on across blocks that follow one another, starts from rest after a jump, and
// leaves every other frame bit for bit as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/mci/cdaudio/engine/Deemphasis.h"
#include "platform/mci/cdaudio/engine/PlaySession.h"
#include "platform/mci/cdaudio/engine/RingFeed.h"
#include "platform/mci/cdaudio/engine/SampleRing.h"

namespace cdaudio::test {
namespace {

constexpr double kRate = 44100.0;

double curveDb(double f) {
    const double w = 2 * std::numbers::pi * f;
    return 10 * std::log10((1 + std::pow(w * 15e-6, 2)) / (1 + std::pow(w * 50e-6, 2)));
}

// The amplitude of the frequency `f` in `samples` (every other sample, from `channel`), over
// a whole second, which holds a whole number of its cycles.
double amplitudeAt(const std::vector<std::int16_t>& samples, int channel, double f,
                   std::size_t from) {
    double s = 0, c = 0;
    const std::size_t n = static_cast<std::size_t>(kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = 2 * std::numbers::pi * f * static_cast<double>(i) / kRate;
        const double x = samples[2 * (from + i) + channel];
        s += x * std::sin(phase);
        c += x * std::cos(phase);
    }
    return 2 * std::hypot(s, c) / static_cast<double>(n);
}

TEST(Deemphasis, SineSweepFollowsTheCurveWithinATenthOfADecibel) {
    const std::size_t settle = 2000;
    const std::size_t frames = settle + static_cast<std::size_t>(kRate);
    for (const double f : {20.0, 100.0, 1000.0, 3183.0, 5000.0, 8000.0, 10610.0, 12000.0, 16000.0,
                           19000.0, 20000.0}) {
        SCOPED_TRACE(f);
        std::vector<std::int16_t> in(frames * 2);
        for (std::size_t i = 0; i < frames; ++i) {
            const double phase = 2 * std::numbers::pi * f * static_cast<double>(i) / kRate;
            in[2 * i] = static_cast<std::int16_t>(std::lround(20000 * std::sin(phase)));
            in[2 * i + 1] = static_cast<std::int16_t>(std::lround(-12000 * std::cos(phase)));
        }
        std::vector<std::int16_t> out = in;
        Deemphasis filter;
        filter.process(out.data(), frames);
        for (int channel = 0; channel < 2; ++channel) {
            const double gainDb = 20 * std::log10(amplitudeAt(out, channel, f, settle) /
                                                  amplitudeAt(in, channel, f, settle));
            EXPECT_NEAR(gainDb, curveDb(f), 0.1) << "channel " << channel;
        }
    }
}

// A filter with a negative tap would overshoot a step, and a full-scale one would clip.
TEST(Deemphasis, SquareWavesNeverOvershootTheirPeaks) {
    for (const int period : {2, 3, 7, 44, 1000}) {
        for (const int peak : {20000, 32767}) {
            SCOPED_TRACE(testing::Message() << "period " << period << " peak " << peak);
            const std::size_t frames = 20000;
            std::vector<std::int16_t> samples(frames * 2);
            for (std::size_t i = 0; i < frames; ++i) {
                const bool high = (static_cast<int>(i) / std::max(1, period / 2)) % 2 == 0;
                samples[2 * i] = static_cast<std::int16_t>(high ? peak : -peak - 1);
                samples[2 * i + 1] = static_cast<std::int16_t>(high ? -peak - 1 : peak);
            }
            Deemphasis filter;
            filter.process(samples.data(), frames);
            const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
            EXPECT_LE(*hi, peak);
            EXPECT_GE(*lo, -peak - 1);
            // A slow square reaches its peaks: the gain at DC is 1.
            if (period == 1000) {
                EXPECT_EQ(*hi, peak);
                EXPECT_EQ(*lo, -peak - 1);
            }
        }
    }
}

TEST(Deemphasis, ASteadyLevelComesOutUnchanged) {
    for (const int level : {-32768, -1, 0, 1, 12345, 32767}) {
        std::vector<std::int16_t> samples(2 * 200, static_cast<std::int16_t>(level));
        Deemphasis filter;
        filter.process(samples.data(), 200);
        EXPECT_EQ(samples[2 * 199], level);
        EXPECT_EQ(samples[2 * 199 + 1], level);
    }
}

// Disc bytes (16-bit little-endian) and back.
std::vector<std::uint8_t> bytesOf(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (const std::int16_t s : samples) {
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
    }
    return bytes;
}

std::vector<std::int16_t> samplesOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return samples;
}

std::vector<std::int16_t> noise(std::size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<std::int16_t> samples(frames * 2);
    for (std::int16_t& s : samples) s = static_cast<std::int16_t>(sample(random));
    return samples;
}

// Track 1 plain (sectors 0-10), track 2 flagged with a pregap (10, INDEX 01 at 12, to 20),
// track 3 plain (20-30).
DiscToc threeTracks() {
    DiscToc toc;
    toc.tracks = {{1, true, 0, 0, 10}, {2, true, 10, 12, 20, true}, {3, true, 20, 20, 30}};
    return toc;
}

constexpr std::int64_t kFlaggedFrom = 10 * kFramesPerSector;
constexpr std::int64_t kFlaggedTo = 20 * kFramesPerSector;

// What the stage should make of disc frames [0, 30 sectors) when they come in order: the
// flagged stretch filtered, going on from the frame before it as if that had always played.
std::vector<std::int16_t> expectedInOrder(const std::vector<std::int16_t>& disc) {
    std::vector<std::int16_t> want = disc;
    Deemphasis filter;
    filter.reset(disc[2 * (kFlaggedFrom - 1)], disc[2 * (kFlaggedFrom - 1) + 1]);
    filter.process(want.data() + 2 * kFlaggedFrom, kFlaggedTo - kFlaggedFrom);
    return want;
}

TEST(DeemphasisStage, FiltersFlaggedTracksFromTheirFirstFrameHoweverTheSoundIsCut) {
    const DiscToc toc = threeTracks();
    const std::int64_t frames = 30 * kFramesPerSector;
    const std::vector<std::int16_t> disc = noise(static_cast<std::size_t>(frames), 1);
    const std::vector<std::int16_t> want = expectedInOrder(disc);
    // One block for everything, the engine's pieces of eight sectors, odd cuts, and cuts right
    // at the flagged track's edges.
    for (const std::int64_t block :
         {frames, 8 * kFramesPerSector, std::int64_t{1001}, kFlaggedFrom, std::int64_t{1}}) {
        SCOPED_TRACE(block);
        std::vector<std::uint8_t> bytes = bytesOf(disc);
        DeemphasisStage stage;
        for (std::int64_t at = 0; at < frames; at += block)
            stage.apply(toc, at, bytes.data() + at * kBytesPerFrame,
                        static_cast<std::size_t>(std::min(block, frames - at)));
        const std::vector<std::int16_t> got = samplesOf(bytes);
        ASSERT_EQ(got, want);
        // The switch is exact: the first frame of the pregap changes, the frames around the
        // stretch do not.
        EXPECT_NE(got[2 * kFlaggedFrom], disc[2 * kFlaggedFrom]);
    }
}

TEST(DeemphasisStage, LeavesUnflaggedSoundBitExact) {
    DiscToc toc = threeTracks();
    const std::vector<std::int16_t> disc = noise(30 * kFramesPerSector, 2);
    for (const bool flagged : {true, false}) {
        toc.tracks[1].preEmphasis = flagged;
        // Switched off, even a flagged track plays as the disc has it.
        DeemphasisStage stage(/*enabled=*/flagged ? false : true);
        std::vector<std::uint8_t> bytes = bytesOf(disc);
        stage.apply(toc, 0, bytes.data(), disc.size() / 2);
        EXPECT_EQ(samplesOf(bytes), disc);
    }
}

TEST(DeemphasisStage, StartsFromRestAfterAJump) {
    const DiscToc toc = threeTracks();
    const std::vector<std::int16_t> disc = noise(30 * kFramesPerSector, 3);
    const std::int64_t seekTo = 15 * kFramesPerSector;
    const std::size_t count = 2000;
    // Where the stretch after the jump is heard from: a block that does not follow the last
    // (a seek), and one after restart() even though it would follow (a new play).
    for (const bool restartCalled : {false, true}) {
        SCOPED_TRACE(restartCalled);
        std::vector<std::uint8_t> bytes = bytesOf(disc);
        DeemphasisStage stage;
        const std::int64_t before = restartCalled ? seekTo - 1000 : 12 * kFramesPerSector;
        stage.apply(toc, before, bytes.data() + before * kBytesPerFrame, 1000);
        if (restartCalled) stage.restart();
        stage.apply(toc, seekTo, bytes.data() + seekTo * kBytesPerFrame, count);

        std::vector<std::int16_t> want(
            disc.begin() + 2 * seekTo,
            disc.begin() + 2 * (seekTo + static_cast<std::int64_t>(count)));
        Deemphasis fromRest;
        fromRest.process(want.data(), count);
        const std::vector<std::int16_t> got = samplesOf(bytes);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), got.begin() + 2 * seekTo));
    }
}

// The engine's feed knows which disc frame each pushed frame came from by counting what it put
// in, from where the play started: pushed in uneven pieces, a play from sector 5 comes out of
// the ring as the stage makes of the disc's frames in order.
TEST(RingFeed, FiltersEachFrameAtTheDiscFrameItCameFrom) {
    const DiscToc toc = threeTracks();
    const std::int64_t start = 5 * kFramesPerSector, end = 30 * kFramesPerSector;
    const std::vector<std::int16_t> disc = noise(static_cast<std::size_t>(end), 4);
    std::vector<std::int16_t> want = expectedInOrder(disc);
    want.erase(want.begin(), want.begin() + 2 * start);

    PlaySession session(1, toc, start, end);
    SampleRing ring(static_cast<std::size_t>(end));
    DeemphasisStage stage;
    std::vector<std::uint8_t> buffer;
    RingFeed feed(ring, stage, toc, session, buffer);
    const std::vector<std::uint8_t> bytes = bytesOf(disc);
    for (std::int64_t at = start, piece = 1; at < end; at += piece, piece = piece * 3 + 7) {
        piece = std::min(piece, end - at);
        feed.pushFrames(bytes.data() + at * kBytesPerFrame, static_cast<std::size_t>(piece));
    }
    EXPECT_EQ(session.fed, end - start);
    std::vector<std::int16_t> got(want.size());
    ASSERT_EQ(ring.pop(got.data(), got.size() / 2), got.size() / 2);
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace cdaudio::test
