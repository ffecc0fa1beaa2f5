// What the desktop is told, learnt from the traffic of the real player window over a recording
// device: the window's buttons set the play state, the display's tick gives the track and the
// place in it, and nothing here adds a query to the tick.

#include <QObject>
#include <functional>

#include "platform/desktop/MprisAdaptors.h"
#include "platform/desktop/NowPlaying.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/MciTraffic.h"
#include "tests/player/PlayerWindowFixture.h"
#include "tests/support/TableRows.h"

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

// What the panel sees in each state the device can come to while a disc plays: PlaybackStatus,
// Position, and the PropertiesChanged told on the way there, which says the same status.
class NoControls final : public desktop::PlayerControls {
public:
    void play() override {}
    void pauseOrResume() override {}
    void stop() override {}
    void next() override {}
    void previous() override {}
    void raise() override {}
    void quit() override {}
};

class PanelFollowsTheDevice : public ::testing::Test {
public:  // the rows' steps drive it
    static constexpr mci::DeviceId kDevice = 4;

    PanelFollowsTheDevice() {
        DiscFacts facts;
        facts.tracks = {{30'000'000, "", ""}, {40'000'000, "", ""}, {20'000'000, "", ""}};
        now.storeDiscFacts(facts, mci::mode::Stop);
        now.changed = [this](unsigned changes) { told |= changes; };
    }

    void answered(mci::Command command, mci::Flags flags, mci::ParamBlock params,
                  mci::ErrorCode answer = 0) {
        now.commandAnswered(kDevice, command, flags, params, answer);
    }
    // The window's display tick: where the disc stands.
    void tick(std::uint32_t position) {
        answered(mci::Command::Status, mci::flag::Wait | mci::flag::StatusItem,
                 mci::StatusParams{.returnValue = position, .item = mci::StatusItem::Position});
    }
    // PLAY in the window, or in the panel: a play that tells its end.
    void windowPlay() { answered(mci::Command::Play, mci::flag::Notify, mci::PlayParams{}); }
    // The panel's jump while playing: a play from a place, that asks for no notice.
    void panelJump(std::uint32_t to) {
        answered(mci::Command::Play, mci::flag::From, mci::PlayParams{.from = to});
    }
    void notice(mci::NotifyCode code, mci::ErrorCode cause = 0) {
        now.noticeDelivered(kDevice, code, cause);
    }

    NowPlaying now{kDevice};
    NoControls controls;
    QObject root;
    desktop::MprisPlayerAdaptor panel{&root, now, controls};
    unsigned told = 0;
};

struct DeviceCase {
    const char* name;
    std::function<void(PanelFollowsTheDevice&)> steps;  // from a disc playing track 1 at 0:05
    const char* status;
    std::int64_t positionUs;
};

class PanelStatusRow : public PanelFollowsTheDevice,
                       public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(PanelStatusRow, StatusAndPositionAreTheDevices) {
    windowPlay();
    tick(tmsf(1, 0, 5));
    ASSERT_EQ(panel.playbackStatus(), "Playing");
    told = 0;
    GetParam().steps(*this);
    EXPECT_EQ(panel.playbackStatus(), GetParam().status);
    EXPECT_EQ(panel.position(), GetParam().positionUs);
    // The change was told, and what is told is what is read.
    if (std::string(GetParam().status) != "Playing") {
        EXPECT_NE(told & desktop::change::State, 0u);
        EXPECT_EQ(panel.changedProperties(told).value("PlaybackStatus").toString(),
                  GetParam().status);
    }
}

using F = PanelFollowsTheDevice;
INSTANTIATE_TEST_SUITE_P(
    States, PanelStatusRow,
    ::testing::Values(
        DeviceCase{"DiscPlayedOut",
                   [](F& f) {
                       f.tick(tmsf(3, 0, 19, 74));
                       f.tick(tmsf(3, 0, 20));
                       f.notice(mci::NotifyCode::Successful);
                   },
                   "Stopped", 20'000'000},
        // A jump from the panel asks for no notice: the disc's end is seen by the position.
        DeviceCase{"DiscPlayedOutAfterAPanelJump",
                   [](F& f) {
                       f.panelJump(tmsf(3, 0, 18));
                       f.notice(mci::NotifyCode::Superseded);  // the window's play's
                       f.tick(tmsf(3, 0, 19));
                       f.tick(tmsf(3, 0, 20));
                   },
                   "Stopped", 20'000'000},
        DeviceCase{"NotYetAtTheDiscsEnd",
                   [](F& f) {
                       f.panelJump(tmsf(3, 0, 18));
                       f.tick(tmsf(3, 0, 19, 74));
                   },
                   "Playing", 19'986'666},
        DeviceCase{"PlayRangeEnded",
                   [](F& f) {
                       f.answered(mci::Command::Play, mci::flag::From | mci::flag::To,
                                  mci::PlayParams{.from = tmsf(2, 0, 10), .to = tmsf(2, 0, 12)});
                       f.tick(tmsf(2, 0, 11));
                       f.tick(tmsf(2, 0, 12));
                   },
                   "Stopped", 12'000'000},
        DeviceCase{"PlayRangeResumedToItsEnd",
                   [](F& f) {
                       f.answered(mci::Command::Play, mci::flag::From | mci::flag::To,
                                  mci::PlayParams{.from = tmsf(2, 0, 10), .to = tmsf(2, 0, 12)});
                       f.answered(mci::Command::Pause, mci::flag::Wait, mci::GenericParams{});
                       f.answered(mci::Command::Resume, mci::flag::Wait, mci::GenericParams{});
                       f.tick(tmsf(2, 0, 12, 1));
                   },
                   "Stopped", 12'013'333},
        // The output lost stops the play where the sound stopped; the panel keeps that place.
        DeviceCase{"SoundLost",
                   [](F& f) {
                       f.tick(tmsf(1, 0, 6));
                       f.notice(mci::NotifyCode::Failure, mci::error::SoundOutputLost);
                       f.tick(tmsf(1, 0, 5, 49));
                   },
                   "Stopped", 5'653'333},
        DeviceCase{"Paused",
                   [](F& f) {
                       f.answered(mci::Command::Pause, mci::flag::Wait, mci::GenericParams{});
                       f.notice(mci::NotifyCode::Aborted);
                       f.tick(tmsf(1, 0, 5, 30));
                   },
                   "Paused", 5'400'000},
        DeviceCase{"DiscRemoved",
                   [](F& f) {
                       f.answered(mci::Command::Status, mci::flag::Wait | mci::flag::StatusItem,
                                  mci::StatusParams{.item = mci::StatusItem::Position},
                                  mci::error::DeviceNotReady);
                   },
                   "Stopped", 0},
        DeviceCase{"TrayOpen",
                   [](F& f) {
                       f.answered(mci::Command::Status, mci::flag::Wait | mci::flag::StatusItem,
                                  mci::StatusParams{.returnValue = mci::mode::Open,
                                                    .item = mci::StatusItem::Mode});
                   },
                   "Stopped", 0}),
    RowName{});

}  // namespace
