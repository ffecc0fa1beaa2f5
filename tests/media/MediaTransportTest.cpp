// Play, pause/resume, stop, rewind and back: the commands each sends, and what the device
// rejecting them changes.

#include <functional>
#include <string>
#include <vector>

#include "tests/media/MediaPlayerFixture.h"
#include "tests/support/TableRows.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr mci::ErrorCode kRejected = mci::error::HardwareError;

using Lines = std::vector<std::string>;

struct PlayCase {
    const char* name;
    std::uint32_t position;
    std::uint32_t mode;
    // Runs between the open and Play, to set a start or end point or switch off auto-rewind. It
    // must not send commands, because they would land in the log that is compared with the
    // expected lines.
    std::function<void(TMediaPlayer&)> prepare;
    Lines expected;
    std::uint32_t playsFrom;  // where the disc stands once playing
};

class MediaPlayTest : public MediaPlayerFixture, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MediaPlayTest, SendsTheRewindTestThenPlay) {
    const PlayCase& c = GetParam();
    openAt(c.position, c.mode);
    c.prepare(*player);
    player->Play();
    EXPECT_EQ(fake.log(), c.expected);
    EXPECT_EQ(fake.disc.mode, mci::mode::Play);
    // In the cases with neither a From nor a rewind, the disc is expected where it was opened.
    EXPECT_EQ(fakemci::tmsfText(fake.disc.position), fakemci::tmsfText(c.playsFrom));
    EXPECT_EQ(player->Error(), 0u);
}

const auto kNothing = [](TMediaPlayer&) {};
// Position and length are equal here, which is the condition under which Play rewinds first.
constexpr std::uint32_t kEnd = MediaPlayerFixture::kLength;

// The rewind is sent when position equals length and neither a start nor an end point is set. A
// point suppresses the rewind but not the two queries before it, while switching AutoRewind off
// removes the queries as well. With only an end point set at the end of the disc, the play carries
// a To and the position stays at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, MediaPlayTest,
    ::testing::Values(PlayCase{"Stopped",
                               tmsf(2, 1, 30),
                               mci::mode::Stop,
                               kNothing,
                               {sent::Position, sent::Length, sent::Play},
                               tmsf(2, 1, 30)},
                      PlayCase{"WhilePlayingPlaysOnWithoutFrom",
                               tmsf(3, 0, 10),
                               mci::mode::Play,
                               kNothing,
                               {sent::Position, sent::Length, sent::Play},
                               tmsf(3, 0, 10)},
                      PlayCase{"AtEndOfDiscRewindsFirst",
                               kEnd,
                               mci::mode::Stop,
                               kNothing,
                               {sent::Position, sent::Length, sent::Rewind, sent::Play},
                               tmsf(1, 0, 0)},
                      PlayCase{"AtEndWithStartPointDoesNotRewind",
                               kEnd,
                               mci::mode::Stop,
                               [](TMediaPlayer& p) { p.SetStartPos(tmsf(4, 0, 0)); },
                               {sent::Position, sent::Length, sent::playFrom(tmsf(4, 0, 0))},
                               tmsf(4, 0, 0)},
                      PlayCase{"AtEndWithEndPointDoesNotRewind",
                               kEnd,
                               mci::mode::Stop,
                               [](TMediaPlayer& p) { p.SetEndPos(tmsf(2, 0, 0)); },
                               {sent::Position, sent::Length, "Play Notify|To to=2:00:00:00"},
                               kEnd},
                      PlayCase{"WithoutAutoRewindOnlyPlays",
                               kEnd,
                               mci::mode::Stop,
                               [](TMediaPlayer& p) { p.AutoRewind = false; },
                               {sent::Play},
                               kEnd}),
    RowName{});

class MediaPlayPointsTest : public MediaPlayerFixture {};

TEST_F(MediaPlayPointsTest, StartAndEndPointsServeOnePlayOnly) {
    openAt(tmsf(1, 0, 0));
    player->SetStartPos(tmsf(2, 0, 0));
    player->SetEndPos(tmsf(4, 0, 0));
    player->Play();
    // The first play has used up both points, so this one carries neither From nor To.
    player->Play();
    EXPECT_THAT(fake.log(), ElementsAre(sent::Position, sent::Length,
                                        "Play Notify|From|To from=2:00:00:00 to=4:00:00:00",
                                        sent::Position, sent::Length, sent::Play));
}

struct PauseCase {
    const char* name;
    std::uint32_t mode;
    // Makes the device refuse Resume, which drives Pause into its fallback to Play.
    bool rejectResume;
    Lines expected;
    std::uint32_t modeAfter;
};

class MediaPauseTest : public MediaPlayerFixture,
                       public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MediaPauseTest, ActsOnTheModeTheDeviceReports) {
    const PauseCase& c = GetParam();
    openAt(tmsf(2, 0, 30), c.mode);
    if (c.rejectResume) fake.reject(mci::Command::Resume, kRejected);
    player->Pause();
    EXPECT_EQ(fake.log(), c.expected);
    EXPECT_EQ(fake.disc.mode, c.modeAfter);
    // This holds for the refused Resume too: the Play that follows succeeds, and its answer
    // replaces the refusal as the last error.
    EXPECT_EQ(player->Error(), 0u);
}

// A playing disc takes one mode query and a Pause. In every other mode listed the mode is queried
// a second time: a paused disc is then resumed, and the rest get no further command and keep their
// mode. If Resume is refused, an ordinary Play follows, including its auto-rewind queries.
INSTANTIATE_TEST_SUITE_P(
    Modes, MediaPauseTest,
    ::testing::Values(
        PauseCase{"Playing", mci::mode::Play, false, {sent::Mode, sent::Pause}, mci::mode::Pause},
        PauseCase{"Paused",
                  mci::mode::Pause,
                  false,
                  {sent::Mode, sent::Mode, sent::Resume},
                  mci::mode::Play},
        PauseCase{"PausedResumeRejectedFallsBackToPlay",
                  mci::mode::Pause,
                  true,
                  {sent::Mode, sent::Mode, sent::Resume, sent::Position, sent::Length, sent::Play},
                  mci::mode::Play},
        PauseCase{"Stopped", mci::mode::Stop, false, {sent::Mode, sent::Mode}, mci::mode::Stop},
        PauseCase{
            "NotReady", mci::mode::NotReady, false, {sent::Mode, sent::Mode}, mci::mode::NotReady},
        PauseCase{"Seeking", mci::mode::Seek, false, {sent::Mode, sent::Mode}, mci::mode::Seek},
        PauseCase{"DoorOpen", mci::mode::Open, false, {sent::Mode, sent::Mode}, mci::mode::Open},
        PauseCase{
            "Recording", mci::mode::Record, false, {sent::Mode, sent::Mode}, mci::mode::Record}),
    RowName{});

class MediaPawsTest : public MediaPlayerFixture {};

TEST_F(MediaPawsTest, TwicePausesThenResumes) {
    openAt(tmsf(2, 0, 30), mci::mode::Play);
    player->Pause();
    player->Pause();
    // The fake carries out the first Pause, so the second call finds a paused disc. That call
    // costs two mode queries before the Resume, against one for the first.
    EXPECT_THAT(fake.log(),
                ElementsAre(sent::Mode, sent::Pause, sent::Mode, sent::Mode, sent::Resume));
    EXPECT_EQ(fake.disc.mode, mci::mode::Play);
}

class MediaStopTest : public MediaPlayerFixture {};

TEST_F(MediaStopTest, StopThenRewindLeavesTheDiscStoppedAtItsStartAndPlayStartsThere) {
    openAt(tmsf(3, 2, 10), mci::mode::Play);
    player->Stop();
    player->Rewind();
    EXPECT_THAT(fake.log(), ElementsAre(sent::Stop, sent::Rewind));
    EXPECT_EQ(fake.disc.mode, mci::mode::Stop);
    EXPECT_EQ(fake.disc.position, tmsf(1, 0, 0));

    fake.clearLog();
    player->Play();
    // The rewind leaves no start point behind, so the play has no From, and the disc is not at its
    // end, so no second rewind is sent.
    EXPECT_THAT(fake.log(), ElementsAre(sent::Position, sent::Length, sent::Play));
    EXPECT_EQ(fake.disc.position, tmsf(1, 0, 0));
}

TEST_F(MediaStopTest, RewindHandsItsAnswerBackWithoutStoringIt) {
    openAt(tmsf(3, 2, 10), mci::mode::Play);
    // The refused Stop leaves a nonzero last error. A successful Rewind then returns 0 while Error
    // keeps the refusal, which shows that Rewind does not store its answer.
    fake.reject(mci::Command::Stop, kRejected);
    player->Stop();
    EXPECT_EQ(player->Error(), kRejected);
    EXPECT_EQ(player->Rewind(), 0u);
    EXPECT_EQ(player->Error(), kRejected);

    // The reverse case: the accepted Stop resets the last error to 0, and the refused seek is seen
    // only in Rewind's return value.
    fake.accept(mci::Command::Stop);
    fake.reject(mci::Command::Seek, mci::error::OutOfRange);
    player->Stop();
    EXPECT_EQ(player->Rewind(), mci::error::OutOfRange);
    EXPECT_EQ(player->Error(), 0u);
}

class MediaBackTest : public MediaPlayerFixture {};

TEST_F(MediaBackTest, BackSendsNothingAndKeepsTheLastError) {
    openAt(tmsf(2, 0, 0), mci::mode::Play);
    fake.reject(mci::Command::Stop, kRejected);
    // The refused Stop puts a known value into the last error, so that a change made by Back would
    // show.
    player->Stop();
    // Drops the Stop line, so the empty log below speaks for Back alone.
    fake.clearLog();
    player->Back();
    EXPECT_THAT(fake.log(), IsEmpty());
    EXPECT_EQ(player->Error(), kRejected);
}

// A device that rejects a transport command: nothing is raised, the answer is the last error,
// and the same operation works once the device accepts again.
struct RejectCase {
    const char* name;
    mci::Command rejected;
    // Must be a mode in which the operation really sends the rejected command: Pause sends its
    // command only to a playing disc, and the steps seek only when the disc is not playing.
    std::uint32_t mode;
    std::function<void(TMediaPlayer&)> run;
};

class MediaRejectTest : public MediaPlayerFixture,
                        public ::testing::WithParamInterface<RejectCase> {};

TEST_P(MediaRejectTest, StoresTheAnswerAndRaisesNothing) {
    const RejectCase& c = GetParam();
    openAt(tmsf(2, 1, 0), c.mode);
    fake.reject(c.rejected, kRejected);
    EXPECT_NO_THROW(c.run(*player));
    // For the steps, the queries before the seek succeed, so the value checked here is the answer
    // to the seek, their last command.
    EXPECT_EQ(player->Error(), kRejected);
    EXPECT_EQ(fake.disc.mode, c.mode);  // the rejected command changed nothing

    fake.accept(c.rejected);
    // Runs from the same mode as the first attempt, because the refusal left the disc alone.
    // Success has to replace the stored refusal with 0.
    c.run(*player);
    EXPECT_EQ(player->Error(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MediaRejectTest,
    ::testing::Values(
        RejectCase{"Play", mci::Command::Play, mci::mode::Stop, [](TMediaPlayer& p) { p.Play(); }},
        RejectCase{"Stop", mci::Command::Stop, mci::mode::Play, [](TMediaPlayer& p) { p.Stop(); }},
        RejectCase{"Pause", mci::Command::Pause, mci::mode::Play,
                   [](TMediaPlayer& p) { p.Pause(); }},
        RejectCase{"SeekOfNext", mci::Command::Seek, mci::mode::Stop,
                   [](TMediaPlayer& p) { p.Next(); }},
        RejectCase{"SeekOfPrevious", mci::Command::Seek, mci::mode::Pause,
                   [](TMediaPlayer& p) { p.Previous(); }}),
    RowName{});

}  // namespace
