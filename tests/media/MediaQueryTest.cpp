// Status queries: what they answer, the mode numbering, and what a rejected query yields.

#include <functional>
#include <string>
#include <utility>

#include "tests/media/MediaPlayerFixture.h"
#include "tests/support/TableRows.h"

namespace {

// Scripted as the device's refusal and expected back from Error, so both sides must use the same
// value.
constexpr mci::ErrorCode kRejected = mci::error::HardwareError;

// A status query the device rejects yields 0, whatever the device left in the block.
struct QueryCase {
    const char* name;
    mci::StatusItem item;
    std::function<std::uint32_t(TMediaPlayer&)> query;
    // Whether the query records the device's answer as the last error. TrackPosition does not, so
    // after its rejection Error still reads 0.
    bool storesAnswer;
};

class MediaRejectedQueryTest : public MediaPlayerFixture,
                               public ::testing::WithParamInterface<QueryCase> {};

TEST_P(MediaRejectedQueryTest, YieldsZero) {
    const QueryCase& c = GetParam();
    openAt(tmsf(4, 3, 2), mci::mode::Play);
    // Scripted after the open, so it cannot disturb the opening. When the fake rejects a status
    // query it also writes kJunk into returnValue, so the player has to go by the error code and
    // not hand on what the block holds.
    fake.rejectStatus(c.item, kRejected);
    EXPECT_EQ(c.query(*player), 0u);
    EXPECT_EQ(player->Error(), c.storesAnswer ? kRejected : 0u);
}

// A rejection matches on the status item alone. TrackPosition asks for the Position item with a
// track added, so rejecting Position covers that query too.
INSTANTIATE_TEST_SUITE_P(
    Queries, MediaRejectedQueryTest,
    ::testing::Values(QueryCase{"Mode", mci::StatusItem::Mode,
                                [](TMediaPlayer& p) { return p.Mode(); }, true},
                      QueryCase{"Position", mci::StatusItem::Position,
                                [](TMediaPlayer& p) { return p.Position(); }, true},
                      QueryCase{"Length", mci::StatusItem::Length,
                                [](TMediaPlayer& p) { return p.Length(); }, true},
                      QueryCase{"Tracks", mci::StatusItem::NumberOfTracks,
                                [](TMediaPlayer& p) { return p.Tracks(); }, true},
                      QueryCase{"TimeFormat", mci::StatusItem::TimeFormat,
                                [](TMediaPlayer& p) { return p.TimeFormat(); }, true},
                      QueryCase{"TrackPosition", mci::StatusItem::Position,
                                [](TMediaPlayer& p) { return p.TrackPosition(2); }, false}),
    RowName{});

class MediaQueryTest : public MediaPlayerFixture {};

TEST_F(MediaQueryTest, ModeIsTheLowByteOfTheAnswerMinusTwelve) {
    // The last rows pin the arithmetic to eight bits: Play + 0x100 loses its high byte and still
    // reads as mpPlaying, 12 gives 0, 11 - 12 wraps to 255 and 0 - 12 wraps to 244.
    const std::pair<std::uint32_t, std::uint32_t> table[] = {{mci::mode::NotReady, mpNotReady},
                                                             {mci::mode::Stop, mpStopped},
                                                             {mci::mode::Play, mpPlaying},
                                                             {mci::mode::Record, mpRecording},
                                                             {mci::mode::Seek, mpSeeking},
                                                             {mci::mode::Pause, mpPaused},
                                                             {mci::mode::Open, mpOpen},
                                                             {mci::mode::Play + 0x100, mpPlaying},
                                                             {12, 0},
                                                             {11, 255},
                                                             {0, 244}};
    openAt(tmsf(1, 0, 0));
    for (auto [answer, expected] : table) {
        // The mode changes under an open player, so each pass also shows that Mode asks the device
        // afresh and keeps no earlier answer.
        fake.disc.mode = answer;
        EXPECT_EQ(player->Mode(), expected) << "answer " << answer;
    }
}

TEST_F(MediaQueryTest, QueriesAnswerWhatTheDeviceReports) {
    // The four fields all differ and none is 0, so a swapped or dropped field in the packed
    // position would show.
    openAt(tmsf(4, 3, 2, 1));
    EXPECT_EQ(player->Position(), tmsf(4, 3, 2, 1));
    EXPECT_EQ(player->Length(), kLength);
    EXPECT_EQ(player->Tracks(), 5u);
    EXPECT_EQ(player->TimeFormat(), mci::timeformat::Tmsf);
    EXPECT_EQ(player->TrackPosition(3), tmsf(3, 0, 0));
    fake.disc.timeFormat = 0x100 | mci::timeformat::Msf;
    EXPECT_EQ(player->TimeFormat(), mci::timeformat::Msf);  // low byte only
}

}  // namespace
