// One run of playing, without the engine's threads: which stretches of the disc it plays, where
// each frame of its sound lies on the disc, and how much of it has been heard.

#include <gtest/gtest.h>

#include "platform/mci/cdaudio/engine/PlaySession.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

constexpr std::int64_t S = kFramesPerSector;

// Audio, then data, then audio with a pregap of 5 sectors.
DiscToc threeTracks() {
    DiscToc toc;
    toc.tracks = {{1, true, 0, 0, 10}, {2, false, 10, 10, 20}, {3, true, 20, 25, 40}};
    return toc;
}

struct Span {
    std::int64_t from, to;
    bool operator==(const Span&) const = default;
};

void PrintTo(const Span& s, std::ostream* os) {
    *os << "[" << s.from << ", " << s.to << ")";
}

struct BoundsCase {
    const char* name;
    std::int64_t start, end;
    std::vector<Span> ranges;
    std::int64_t total, from;
};

const BoundsCase kBounds[] = {
    // The data track is left out; the last track's pregap is played with it.
    {"WholeDisc", 0, 40 * S, {{0, 10 * S}, {20 * S, 40 * S}}, 30 * S, 0},
    {"WithinOneTrack", 2 * S, 5 * S, {{2 * S, 5 * S}}, 3 * S, 2 * S},
    // A start inside a data track is heard as the start of the audio after it.
    {"StartInTheDataTrack", 15 * S, 40 * S, {{20 * S, 40 * S}}, 20 * S, 20 * S},
    {"OnlyTheDataTrack", 12 * S, 18 * S, {}, 0, 12 * S},
};

class SessionBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(SessionBounds, PlaysTheAudioBetweenStartAndEnd) {
    const BoundsCase& c = GetParam();
    const PlaySession session(7, threeTracks(), c.start, c.end);
    std::vector<Span> ranges;
    for (const DiscToc::Range& r : session.ranges) ranges.push_back({r.from, r.to});
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(session.total, c.total);
    EXPECT_EQ(session.from, c.from);
    EXPECT_EQ(session.to, c.end);
    EXPECT_EQ(session.readerDone(), c.total == 0);
}

INSTANTIATE_TEST_SUITE_P(PlaySession, SessionBounds, ::testing::ValuesIn(kBounds), RowName{});

TEST(PlaySession, FrameAtStepsOverTheDataTrackAndStopsAtTheEnd) {
    const PlaySession session(1, threeTracks(), 0, 40 * S);
    const std::pair<std::int64_t, std::int64_t> offsetToFrame[] = {
        {0, 0},
        {10 * S - 1, 10 * S - 1},
        {10 * S, 20 * S},  // the first frame after the data track
        {30 * S - 1, 40 * S - 1},
        {30 * S, 40 * S},  // everything played: the end
        {31 * S, 40 * S},
    };
    for (const auto& [offset, frame] : offsetToFrame)
        EXPECT_EQ(session.frameAt(offset), frame) << "offset " << offset;
}

struct HeardCase {
    const char* name;
    std::int64_t taken, tail, latency;
    std::int64_t heard;
    bool finished;
};

// Of a session of 30 sectors.
const HeardCase kHeard[] = {
    {"NothingYetThroughTheLatency", 5 * S, 0, 10 * S, 0, false},
    {"SoundLessTheLatency", 20 * S, 0, 5 * S, 15 * S, false},
    // The silence after the last sound pushes the sound out through the output.
    {"SilencePushesTheLastSoundOut", 30 * S, 4 * S, 5 * S, 29 * S, false},
    {"AllHeard", 30 * S, 5 * S, 5 * S, 30 * S, true},
    {"NeverMoreThanTheSession", 30 * S, 50 * S, 5 * S, 30 * S, true},
};

class SessionHeard : public ::testing::TestWithParam<HeardCase> {};

TEST_P(SessionHeard, CountsWhatHasPassedTheOutput) {
    const HeardCase& c = GetParam();
    PlaySession session(1, threeTracks(), 0, 40 * S);
    session.taken = c.taken;
    session.tail = c.tail;
    EXPECT_EQ(session.heard(c.latency), c.heard);
    EXPECT_EQ(session.finished(c.latency), c.finished);
}

INSTANTIATE_TEST_SUITE_P(PlaySession, SessionHeard, ::testing::ValuesIn(kHeard), RowName{});

}  // namespace
}  // namespace cdaudio::test
