// Next and Previous: which track they pick, and whether the disc plays on from there or only
// moves there.

#include <string>
#include <vector>

#include "tests/media/MediaPlayerFixture.h"
#include "tests/support/TableRows.h"

using ::testing::ElementsAre;

namespace {

using Lines = std::vector<std::string>;

// One step of Next or Previous. The expected lines are the whole traffic of the step in order, so
// an added, missing or reordered query fails the case.
struct StepCase {
    const char* name;
    std::uint32_t position;
    std::uint32_t mode;
    Lines expected;
    std::uint32_t target;  // where the disc stands afterwards
};

// The auto-rewind test and the play from the start point, as Play sends them.
Lines playFrom(Lines before, std::uint32_t target) {
    // The step hands its target to Play as a start point, which is why the two auto-rewind queries
    // come before a play with From. The list is taken by value, so a shared one such as
    // kNextOnLast stays as it was.
    before.insert(before.end(), {sent::Position, sent::Length, sent::playFrom(target)});
    return before;
}

// A disc that is not playing gets one seek, without the position and length queries that Play
// would add.
Lines seekTo(Lines before, std::uint32_t target) {
    before.push_back(sent::seekTo(target));
    return before;
}

class StepFixture : public MediaPlayerFixture, public ::testing::WithParamInterface<StepCase> {
protected:
    // Takes the step as a callable so that Next and Previous go through the same checks.
    template <class Step>
    void check(Step step) {
        const StepCase& c = GetParam();
        openAt(c.position, c.mode);
        step(*player);
        EXPECT_EQ(fake.log(), c.expected);
        // Compared as text so that a failure reads as track:minutes:seconds:frames and not as a
        // packed number.
        EXPECT_EQ(fakemci::tmsfText(fake.disc.position), fakemci::tmsfText(c.target));
        // A playing disc plays on from the target; any other only moves there, stopped.
        EXPECT_EQ(fake.disc.mode, c.mode == mci::mode::Play ? mci::mode::Play : mci::mode::Stop);
        EXPECT_EQ(player->Error(), 0u);
    }
};

class MediaNextTest : public StepFixture {};

TEST_P(MediaNextTest, GoesToTheFollowingTrackWithoutWrapping) {
    check([](TMediaPlayer& p) { p.Next(); });
}

// Queries of Next up to the track-start query, on the last track and on an earlier one.
const Lines kNextOnLast{sent::TimeFormat, sent::Mode, sent::Position, sent::Tracks,
                        sent::trackPosition(5)};
// Below the last track the position is asked for a second time before the start of the following
// track, so a disc on track 2 ends with the query for track 3. On the last track that second query
// is absent and the start of track 5 itself is asked for.
Lines nextOnEarlier(int target) {
    return {sent::TimeFormat, sent::Mode,     sent::Position,
            sent::Tracks,     sent::Position, sent::trackPosition(target)};
}

// With five tracks, 2:01:05 steps to 3:00:00, while 5:02:00 has no track after it and goes back to
// 5:00:00. A paused disc is moved by a seek and ends up stopped, not paused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaNextTest,
    ::testing::Values(StepCase{"PlayingEarlierTrack", tmsf(2, 1, 5), mci::mode::Play,
                               playFrom(nextOnEarlier(3), tmsf(3, 0, 0)), tmsf(3, 0, 0)},
                      StepCase{"PlayingLastTrackRestartsIt", tmsf(5, 2, 0), mci::mode::Play,
                               playFrom(kNextOnLast, tmsf(5, 0, 0)), tmsf(5, 0, 0)},
                      StepCase{"StoppedEarlierTrackOnlySeeks", tmsf(1, 0, 20), mci::mode::Stop,
                               seekTo(nextOnEarlier(2), tmsf(2, 0, 0)), tmsf(2, 0, 0)},
                      StepCase{"PausedEarlierTrackOnlySeeks", tmsf(3, 4, 0), mci::mode::Pause,
                               seekTo(nextOnEarlier(4), tmsf(4, 0, 0)), tmsf(4, 0, 0)},
                      StepCase{"StoppedLastTrack", tmsf(5, 0, 30), mci::mode::Stop,
                               seekTo(kNextOnLast, tmsf(5, 0, 0)), tmsf(5, 0, 0)},
                      StepCase{"PausedLastTrack", tmsf(5, 0, 30), mci::mode::Pause,
                               seekTo(kNextOnLast, tmsf(5, 0, 0)), tmsf(5, 0, 0)}),
    RowName{});

class MediaPreviousTest : public StepFixture {};

TEST_P(MediaPreviousTest, GoesToTheTrackStartOrWithinTheFirstSecondToThePreviousTrack) {
    check([](TMediaPlayer& p) { p.Previous(); });
}

// Queries of Previous up to the mode, for a disc on `track`.
Lines previousQueries(int track) {
    return {sent::TimeFormat, sent::Position, sent::Position, sent::trackPosition(track),
            sent::Mode};
}
// Within the first second two more queries follow: the position again, then the start of the track
// before. From track 3 the last line therefore asks for track 2. Track 1 has no track before it,
// so its cases use previousQueries alone.
Lines toTrackBefore(int track) {
    Lines lines = previousQueries(track);
    lines.insert(lines.end(), {sent::Position, sent::trackPosition(track - 1)});
    return lines;
}

// The cases sit on both sides of the one-second limit. A CD second has 75 frames, so 3:00:00:74 is
// still in the first second and goes to track 2, while 3:00:01:00 restarts track 3. At 4:01:00:00
// the seconds equal those of the track start but the minute differs, so track 4 restarts.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaPreviousTest,
    ::testing::Values(
        StepCase{"PlayingTrackOneStaysOnTrackOne", tmsf(1, 0, 0, 10), mci::mode::Play,
                 playFrom(previousQueries(1), tmsf(1, 0, 0)), tmsf(1, 0, 0)},
        StepCase{"StoppedTrackOneLater", tmsf(1, 3, 0), mci::mode::Stop,
                 seekTo(previousQueries(1), tmsf(1, 0, 0)), tmsf(1, 0, 0)},
        StepCase{"PlayingFirstSecondGoesToTrackBefore", tmsf(3, 0, 0, 74), mci::mode::Play,
                 playFrom(toTrackBefore(3), tmsf(2, 0, 0)), tmsf(2, 0, 0)},
        StepCase{"PlayingAfterFirstSecondRestartsTrack", tmsf(3, 0, 1, 0), mci::mode::Play,
                 playFrom(previousQueries(3), tmsf(3, 0, 0)), tmsf(3, 0, 0)},
        StepCase{"PausedFirstSecondSeeksToTrackBefore", tmsf(4, 0, 0, 5), mci::mode::Pause,
                 seekTo(toTrackBefore(4), tmsf(3, 0, 0)), tmsf(3, 0, 0)},
        StepCase{"StoppedLaterInTrackSeeksToItsStart", tmsf(2, 1, 0), mci::mode::Stop,
                 seekTo(previousQueries(2), tmsf(2, 0, 0)), tmsf(2, 0, 0)},
        StepCase{"PausedMinuteLaterSameSecondsRestartsTrack", tmsf(4, 1, 0, 0), mci::mode::Pause,
                 seekTo(previousQueries(4), tmsf(4, 0, 0)), tmsf(4, 0, 0)}),
    RowName{});

class MediaStepEdgeTest : public MediaPlayerFixture {};

// The first second is measured from the track start the device reports, not from 00:00.
TEST_F(MediaStepEdgeTest, PreviousComparesWithTheReportedTrackStart) {
    // The starts are indexed from 0, so entry 2 belongs to track 3. It now starts at 3:00:02:00,
    // and 3:00:02:70 lies within its first second.
    fake.disc.trackStarts[2] = tmsf(3, 0, 2, 0);
    openAt(tmsf(3, 0, 2, 70));
    player->Previous();
    EXPECT_EQ(fake.log().back(), sent::seekTo(tmsf(2, 0, 0)));

    // This position has a seconds field of 0 against the reported 2, so it does not count as the
    // first second, and the seek goes to track 3's own start.
    openAt(tmsf(3, 0, 0, 30));
    player->Previous();
    EXPECT_EQ(fake.log().back(), sent::seekTo(tmsf(3, 0, 2)));
}

TEST_F(MediaStepEdgeTest, OutsideTmsfNextSeeksToTheEndAndPreviousToTheStart) {
    openAt(tmsf(2, 1, 0), mci::mode::Play);
    // The player asks for the format at each step, so a change after the open takes effect at
    // once. Outside TMSF it sends a single seek without asking for mode, position or tracks, even
    // though the disc is playing.
    fake.disc.timeFormat = mci::timeformat::Msf;
    player->Next();
    EXPECT_THAT(fake.log(), ElementsAre(sent::TimeFormat, sent::SeekToEnd));
    EXPECT_EQ(fake.disc.position, kLength);

    fake.clearLog();
    player->Previous();
    EXPECT_THAT(fake.log(), ElementsAre(sent::TimeFormat, sent::Rewind));
    EXPECT_EQ(fake.disc.position, tmsf(1, 0, 0));
}

TEST_F(MediaStepEdgeTest, NextWhilePlayingThenPlayGoesOnFromTheNewTrack) {
    openAt(tmsf(2, 1, 5), mci::mode::Play);
    player->Next();
    fake.clearLog();
    player->Play();  // the start point was used up by Next's play
    // Had the start point stayed set, this line would carry a From and throw the disc back to the
    // start of track 3.
    EXPECT_THAT(fake.log(), ElementsAre(sent::Position, sent::Length, sent::Play));
}

}  // namespace
