// Concealment of lost sound, over tones and music-like sound: a lost sector between good sound
// must come out far closer to the lost sound than silence would, and the edges (the start or
// end of a play, a change of music at a track's boundary, a loss right after another, a loss
// too long to predict) must stay within the sound's own level and join it without a jump.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/engine/Concealment.h"

namespace cdaudio::test {
namespace {

constexpr std::int64_t kSector = kFramesPerSector;

using Signal = std::vector<std::int16_t>;  // interleaved stereo

struct Partial {
    double hz;
    double level;  // of full scale
};

// Partials with a slow vibrato and tremolo and a little noise, left and right a little apart.
Signal make(std::int64_t frames, const std::vector<Partial>& partials, double vibrato, double noise,
            unsigned seed = 1) {
    std::mt19937 random(seed);
    std::normal_distribution<double> hiss(0.0, noise * 32767);
    Signal out(static_cast<std::size_t>(frames) * 2);
    std::vector<double> phase(partials.size() * 2, 0.0);
    for (std::int64_t t = 0; t < frames; ++t) {
        const double time = static_cast<double>(t) / kSampleRate;
        const double bend = 1 + vibrato * std::sin(2 * std::numbers::pi * 5.5 * time);
        const double swell = 1 + vibrato * 4 * std::sin(2 * std::numbers::pi * 3 * time);
        for (int c = 0; c < 2; ++c) {
            double v = 0;
            for (std::size_t p = 0; p < partials.size(); ++p) {
                double& ph = phase[p * 2 + c];
                ph += 2 * std::numbers::pi * partials[p].hz * bend * (1 + 0.001 * c) / kSampleRate;
                v += partials[p].level * swell * std::sin(ph + c * 0.3);
            }
            out[static_cast<std::size_t>(t * 2 + c)] =
                static_cast<std::int16_t>(std::clamp(v * 32767 + hiss(random), -32768.0, 32767.0));
        }
    }
    return out;
}

std::span<const std::int16_t> frames(const Signal& s, std::int64_t from, std::int64_t to) {
    return std::span<const std::int16_t>(s).subspan(static_cast<std::size_t>(from * 2),
                                                    static_cast<std::size_t>((to - from) * 2));
}

double energy(std::span<const std::int16_t> a, std::span<const std::int16_t> b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - (b.empty() ? 0.0 : b[i]);
        sum += d * d;
    }
    return sum;
}

// How far below silence-filling the concealment's error lies, in dB.
double gainDb(const Signal& truth, std::int64_t from, std::int64_t to,
              std::span<const std::int16_t> filled) {
    const std::span<const std::int16_t> lost = frames(truth, from, to);
    return 10 * std::log10(energy(lost, {}) / std::max(energy(lost, filled), 1.0));
}

int peak(std::span<const std::int16_t> s) {
    int most = 0;
    for (std::int16_t v : s) most = std::max(most, std::abs(static_cast<int>(v)));
    return most;
}

struct SoundCase {
    std::string name;
    Signal signal;
};

std::vector<SoundCase> sounds() {
    const std::int64_t n = 3 * kSampleRate / 2;
    return {
        {"Tone440", make(n, {{440, 0.5}}, 0, 0)},
        {"Tone5k", make(n, {{5000, 0.3}}, 0, 0)},
        {"TwoTones", make(n, {{261.6, 0.3}, {1318.5, 0.2}}, 0, 0)},
        {"Chord", make(n, {{220, 0.2}, {277.2, 0.15}, {329.6, 0.15}, {440, 0.1}, {880, 0.05}},
                       0.002, 0.001)},
        {"Strings", make(n,
                         {{196, 0.2},
                          {392, 0.12},
                          {588, 0.08},
                          {784, 0.05},
                          {980, 0.03},
                          {1176, 0.02},
                          {1372, 0.01}},
                         0.004, 0.002, 7)},
        {"Bright", make(n, {{110, 0.15}, {330, 0.1}, {1500, 0.08}, {3200, 0.05}, {6100, 0.03}},
                        0.003, 0.003, 9)},
    };
}

class ConcealedSector : public testing::TestWithParam<SoundCase> {};

TEST_P(ConcealedSector, ErrorAtLeast20dBBelowSilence) {
    const Signal& s = GetParam().signal;
    const std::int64_t total = static_cast<std::int64_t>(s.size() / 2);
    // Three places, none on a sector's boundary of the tone's period.
    for (const std::int64_t at : {total / 3 + 17, total / 2, 2 * total / 3 + 301}) {
        const Signal filled =
            concealLoss(frames(s, 0, at), frames(s, at + kSector, total), kSector);
        ASSERT_EQ(filled.size(), static_cast<std::size_t>(kSector * 2));
        EXPECT_GE(gainDb(s, at, at + kSector, filled), 20.0) << "at frame " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, ConcealedSector, testing::ValuesIn(sounds()),
                         [](const auto& param) { return param.param.name; });

TEST(Concealment, FourLostSectorsOfToneStillFarBelowSilence) {
    const Signal s = make(kSampleRate, {{440, 0.5}, {660, 0.2}}, 0, 0);
    const std::int64_t at = 20000, lost = kMaxConcealedFrames;
    const Signal filled = concealLoss(frames(s, 0, at), frames(s, at + lost, kSampleRate), lost);
    EXPECT_GE(gainDb(s, at, at + lost, filled), 20.0);
}

// The edges: each case gives the sound before and after a loss, and the filling must keep
// within the sound's level and meet the sound on both sides without a jump.
TEST(Concealment, EdgesStayWithinTheSoundAndJoinIt) {
    const Signal a = make(kSampleRate, {{440, 0.4}, {880, 0.1}}, 0.002, 0.001);
    const Signal b = make(kSampleRate, {{311, 0.3}, {1244, 0.15}}, 0.003, 0.001, 5);
    const std::int64_t n = kSampleRate;
    // One frame of the sound's largest step: the filling's own steps and its joins stay within
    // a few of them.
    const int step = 2000;
    struct Edge {
        std::string name;
        std::span<const std::int16_t> before, after;
        std::int64_t lost;
        int level;
    };
    const std::vector<Edge> edges = {
        {"PlayStart", {}, frames(a, 0, n), kSector, peak(a)},
        {"PlayEnd", frames(a, 0, n), {}, kSector, peak(a)},
        {"TrackBoundary", frames(a, 0, n), frames(b, 0, n), 2 * kSector,
         std::max(peak(a), peak(b))},
        {"LongLoss", frames(a, 0, n), frames(b, 0, n), 40 * kSector, std::max(peak(a), peak(b))},
        {"LongLossAtPlayStart", {}, frames(b, 0, n), 40 * kSector, peak(b)},
        {"NothingAround", {}, {}, 3 * kSector, 0},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.name);
        const Signal filled = concealLoss(e.before, e.after, e.lost);
        ASSERT_EQ(filled.size(), static_cast<std::size_t>(e.lost * 2));
        EXPECT_LE(peak(filled), e.level * 11 / 10);
        for (std::size_t i = 2; i < filled.size(); ++i)
            ASSERT_LE(std::abs(filled[i] - filled[i - 2]), step) << "sample " << i;
        // A long loss goes through silence: quiet in the middle.
        if (e.lost > kMaxConcealedFrames) {
            EXPECT_EQ(peak(std::span(filled).subspan(filled.size() / 2 - 2, 4)), 0);
        }
        const int c = 0;
        if (!e.before.empty())
            EXPECT_LE(std::abs(filled[c] - e.before[e.before.size() - 2 + c]), step);
        else
            EXPECT_LE(std::abs(filled[c]), step);
        if (!e.after.empty())
            EXPECT_LE(std::abs(filled[filled.size() - 2 + c] - e.after[c]), step);
        else
            EXPECT_LE(std::abs(filled[filled.size() - 2 + c]), step);
    }
}

// A loss one sector after another: the first is carried back from one sector only, the second
// forward from sound that holds the first's filling; both still lie well below silence-filling,
// if less far than a loss alone.
TEST(Concealment, LossNextToAnotherLoss) {
    const Signal s =
        make(kSampleRate, {{220, 0.2}, {277.2, 0.15}, {329.6, 0.15}, {440, 0.1}}, 0.002, 0.001);
    Signal heard = s;
    const std::int64_t first = 15000, second = first + 2 * kSector;  // one good sector between
    const Signal one =
        concealLoss(frames(heard, 0, first), frames(heard, first + kSector, second), kSector);
    std::copy(one.begin(), one.end(), heard.begin() + first * 2);
    const Signal two = concealLoss(frames(heard, 0, second),
                                   frames(heard, second + kSector, kSampleRate), kSector);
    EXPECT_GE(gainDb(s, first, first + kSector, one), 15.0);
    EXPECT_GE(gainDb(s, second, second + kSector, two), 15.0);
}

// The streaming halves of a long loss: its start carries the sound before on and fades it out,
// its end fades the sound after in, and everything between is silence.
TEST(Concealment, RampsOfALongLoss) {
    const Signal s = make(kSampleRate, {{440, 0.4}}, 0, 0);
    const std::int64_t at = 10000, lost = 10 * kSector;
    const Signal into = fadeIntoLoss(frames(s, 0, at), lost);
    const Signal outOf = fadeOutOfLoss(frames(s, at + lost, kSampleRate), lost);
    // Carried on: the first frame close to the true next one, then silent after the ramp.
    EXPECT_LE(std::abs(into[0] - s[at * 2]), 50);
    EXPECT_EQ(peak(std::span(into).subspan(kConcealRampFrames * 2)), 0);
    EXPECT_LE(std::abs(outOf[outOf.size() - 2] - s[(at + lost - 1) * 2]), 50);
    EXPECT_EQ(peak(std::span(outOf).first(outOf.size() - kConcealRampFrames * 2)), 0);
}

}  // namespace
}  // namespace cdaudio::test
