// What the desktop is told, learnt from the traffic of the real player window over a recording
// device: the window's buttons set the play state, the display's tick gives the track and the
// place in it, and nothing here adds a query to the tick.

#include "platform/desktop/NowPlaying.h"
#include "platform/mci/MciTraffic.h"
#include "tests/player/PlayerWindowFixture.h"

namespace {

using desktop::DiscFacts;
using desktop::NowPlaying;
using desktop::PlayState;

DiscFacts fiveTracks() {
    DiscFacts facts;
    facts.tracks.resize(5);
    return facts;
}

class NowPlayingOverWindow : public PlayerWindowFixture {
protected:
    NowPlayingOverWindow() {
        buildWindow();
        now = std::make_unique<NowPlaying>(form->MediaPlayer1->DeviceID());
        now->wantDiscFacts = [this] { ++factRequests; };
        now->changed = [this](unsigned changes) { changeLog.push_back(changes); };
        mci::setTrafficListener(now.get());
    }
    ~NowPlayingOverWindow() override { mci::setTrafficListener(nullptr); }

    void knowDisc() { now->storeDiscFacts(fiveTracks(), mci::mode::Stop); }

    std::unique_ptr<NowPlaying> now;
    int factRequests = 0;
    std::vector<unsigned> changeLog;
};

TEST_F(NowPlayingOverWindow, TheWindowsButtonsSetThePlayState) {
    struct Case {
        const char* name;
        std::uint32_t deviceMode;
        void (TForm1::*handler)(TObject*);
        PlayState want;
    };
    const Case cases[] = {
        {"PLAY", mci::mode::Stop, &TForm1::Image2Click, PlayState::Playing},
        {"PAWS while playing", mci::mode::Play, &TForm1::Image3Click, PlayState::Paused},
        {"PAWS while paused", mci::mode::Pause, &TForm1::Image3Click, PlayState::Playing},
        {"STOP while playing", mci::mode::Play, &TForm1::Image4Click, PlayState::Stopped},
        {"NEXT while playing", mci::mode::Play, &TForm1::Image6Click, PlayState::Playing},
        {"NEXT while paused", mci::mode::Pause, &TForm1::Image6Click, PlayState::Stopped},
        {"PREV while stopped", mci::mode::Stop, &TForm1::Image5Click, PlayState::Stopped},
    };
    knowDisc();
    for (const Case& c : cases) {
        fake.disc.mode = c.deviceMode;
        now->commandAnswered(now->device(), mci::Command::Status,
                             mci::flag::StatusItem | mci::flag::Wait,
                             mci::StatusParams{.returnValue = c.deviceMode}, 0);
        run(c.handler);
        EXPECT_EQ(now->state(), c.want) << c.name;
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(NowPlayingOverWindow, TheTickGivesTrackAndPlaceWithItsThreeQueriesAlone) {
    knowDisc();
    changeLog.clear();
    fake.disc.position = tmsf(3, 1, 2, 15);
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(fake.log().size(), 3u);
    EXPECT_EQ(now->track(), 3);
    EXPECT_EQ(now->positionUs(), 62'200'000);
    ASSERT_EQ(changeLog.size(), 1u);
    EXPECT_EQ(changeLog[0], desktop::change::Track);

    // Playing on within the track is no news; a jump back is.
    changeLog.clear();
    fake.disc.position = tmsf(3, 1, 3);
    run(&TForm1::Timer1Timer);
    EXPECT_TRUE(changeLog.empty());
    fake.disc.position = tmsf(3, 0, 10);
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(changeLog, std::vector<unsigned>{desktop::change::Position});
    EXPECT_EQ(factRequests, 0);
}

TEST_F(NowPlayingOverWindow, ADiscSeenAnewIsAskedAboutOnceAndAGoneOneIsForgotten) {
    fake.disc.position = tmsf(1, 0, 1);
    for (int i = 0; i < 3; ++i) run(&TForm1::Timer1Timer);
    EXPECT_EQ(factRequests, 1);
    knowDisc();
    EXPECT_EQ(now->state(), PlayState::Stopped);

    fake.rejectStatus(mci::StatusItem::Position, mci::error::DeviceNotReady);
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(now->state(), PlayState::NoDisc);
    EXPECT_FALSE(now->facts().hasTracks());
    EXPECT_EQ(now->track(), 0);
    // An empty drive is not asked about: only a disc that answers is.
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(factRequests, 1);
}

// A disc whose facts the device cannot tell is not asked about at every tick, only again once
// another disc has come.
TEST_F(NowPlayingOverWindow, ADiscWithoutFactsIsNotAskedAboutAgainAndAgain) {
    fake.disc.position = tmsf(1, 0, 1);
    run(&TForm1::Timer1Timer);
    now->storeDiscFacts({}, std::nullopt);
    for (int i = 0; i < 3; ++i) run(&TForm1::Timer1Timer);
    EXPECT_EQ(factRequests, 1);
    // The drive empties between two ticks, then holds a disc again.
    now->commandAnswered(
        now->device(), mci::Command::Status, mci::flag::Wait | mci::flag::StatusItem,
        mci::StatusParams{.item = mci::StatusItem::Position}, mci::error::DeviceNotReady);
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(factRequests, 2);
}

// The end of a play stops the disc only when it is the latest play's end; an earlier play's
// notice (taken over by NEXT) and the prompt notice of a command done at once change nothing.
TEST(NowPlayingNotices, OnlyTheLatestPlaysEndStopsTheDisc) {
    NowPlaying now(7);
    now.storeDiscFacts(fiveTracks(), mci::mode::Stop);
    const auto answered = [&](mci::Command command, mci::Flags flags, mci::ParamBlock params) {
        now.commandAnswered(7, command, flags, params, 0);
    };
    answered(mci::Command::Play, mci::flag::Notify, mci::PlayParams{});
    answered(mci::Command::Play, mci::flag::Notify | mci::flag::From, mci::PlayParams{});
    answered(mci::Command::Set, mci::flag::Notify | mci::flag::SetTimeFormat, mci::SetParams{});
    now.noticeDelivered(7, mci::NotifyCode::Successful, 0);  // the Set's
    now.noticeDelivered(7, mci::NotifyCode::Superseded, 0);  // the first play's
    EXPECT_EQ(now.state(), PlayState::Playing);
    now.noticeDelivered(9, mci::NotifyCode::Successful, 0);  // another device's
    EXPECT_EQ(now.state(), PlayState::Playing);
    now.noticeDelivered(7, mci::NotifyCode::Successful, 0);
    EXPECT_EQ(now.state(), PlayState::Stopped);

    answered(mci::Command::Play, mci::flag::Notify, mci::PlayParams{});
    now.noticeDelivered(7, mci::NotifyCode::Failure, 0);  // e.g. the sound output was lost
    EXPECT_EQ(now.state(), PlayState::Stopped);
}

TEST(NowPlayingNotices, ARefusedCommandChangesNothing) {
    NowPlaying now(7);
    now.storeDiscFacts(fiveTracks(), mci::mode::Pause);
    now.commandAnswered(7, mci::Command::Play, mci::flag::Notify, mci::PlayParams{},
                        mci::error::HardwareError);
    EXPECT_EQ(now.state(), PlayState::Paused);
    now.commandAnswered(7, mci::Command::Close, mci::flag::Wait, mci::GenericParams{}, 0);
    EXPECT_EQ(now.state(), PlayState::NoDisc);
    EXPECT_EQ(now.device(), 0u);
}

}  // namespace
