// Completion notices: which commands name the player's receiver, how a notice arrives, and
// that a notice outliving its player reaches nobody.

#include <QCoreApplication>
#include <set>

#include "platform/mci/MciErrors.h"
#include "platform/ui/base/HandlerDispatch.h"
#include "tests/media/MediaPlayerFixture.h"

namespace {

class MediaNotifyTest : public MediaPlayerFixture {};

// Runs one pass over the player's operations, then checks each recorded command in both
// directions: those in the set must carry a handle, and the others must not.
TEST_F(MediaNotifyTest, OnlyOpenPlayResumeAndSetNameTheReceiver) {
    player->Open();
    player->Play();
    player->Pause();  // pauses
    player->Pause();  // resumes
    player->Next();
    player->Stop();
    player->Rewind();
    player->Close();

    // Set is here because opening a CD sends the time format with Notify.
    const std::set<mci::Command> withCallback{mci::Command::Open, mci::Command::Play,
                                              mci::Command::Resume, mci::Command::Set};
    std::set<mci::Command> seen;
    std::set<std::uint64_t> receivers;
    for (std::size_t i = 0; i < fake.commands().size(); ++i) {
        const fakemci::RecordedCommand& c = fake.commands()[i];
        // The generic lambda reads the callback whichever block the variant holds, so each block
        // type must have that member for this to compile.
        const mci::Callback callback =
            std::visit([](const auto& p) { return p.callback; }, c.params);
        EXPECT_EQ(static_cast<bool>(callback), withCallback.count(c.command) == 1) << fake.log()[i];
        if (callback) receivers.insert(callback.id);
        seen.insert(c.command);
    }
    EXPECT_EQ(receivers.size(), 1u);
    // Without this, a command that was never sent would pass the loop above unnoticed.
    for (mci::Command c : withCallback) EXPECT_EQ(seen.count(c), 1u);
}

TEST_F(MediaNotifyTest, NoticeArrivesThroughTheEventLoopAndCallsOnNotify) {
    int calls = 0;
    TObject* sender = nullptr;
    player->OnNotify = [&](TObject* s) {
        ++calls;
        sender = s;
    };
    openAt(tmsf(1, 0, 0));
    QCoreApplication::processEvents();  // the time-format notice of the open
    // The notice just delivered has already called OnNotify, so the count starts again from zero.
    calls = 0;

    player->Play();
    EXPECT_EQ(calls, 0);  // queued, not called from within the command
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, player.get());
    EXPECT_EQ(player->NotifyValue(), mci::NotifyCode::Successful);

    // The handle recorded with the Play is used to post a second notice by hand, as a driver would
    // when a play is broken off. NotifyValue must then follow the newest notice.
    const auto& play = std::get<mci::PlayParams>(fake.commands().back().params);
    mci::postNotice(play.callback, player->DeviceID(), mci::NotifyCode::Aborted);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(player->NotifyValue(), mci::NotifyCode::Aborted);
}

TEST_F(MediaNotifyTest, NoticePendingWhenThePlayerIsDestroyedReachesNobody) {
    int calls = 0;
    player->OnNotify = [&calls](TObject*) { ++calls; };
    openAt(tmsf(2, 0, 0));
    player->Play();
    player->Pause();
    player->Pause();  // a Resume notice, too
    // The player goes while its notices still wait in the queue; the events are processed only
    // afterwards.
    player.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

// A play that failed for want of sound is told to the user once, with the reason; any other
// end of a play, failed or not, is told to nobody.
TEST_F(MediaNotifyTest, OnlyAPlayEndedByTheSoundOutputIsReported) {
    std::vector<std::string> reported;
    // The reporter receives an exception_ptr, so the error has to be rethrown to read its text.
    // Only EMCIDeviceError is caught here; another type would not be taken for an expected report.
    setHandlerFailureReporter([&reported](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const EMCIDeviceError& e) {
            reported.push_back(e.Message());
        }
    });
    // This detail ends up behind the colon in the text expected below.
    mci::setErrorDetail(mci::error::SoundOutputLost, "the server went away");
    openAt(tmsf(1, 0, 0));
    player->Play();
    const auto callback = std::get<mci::PlayParams>(fake.commands().back().params).callback;
    // The notice code alone does not decide: three rows are failures, and only the one caused by
    // SoundOutputLost may be reported.
    const struct {
        mci::NotifyCode code;
        mci::ErrorCode cause;
    } notices[] = {
        {mci::NotifyCode::Successful, 0},
        {mci::NotifyCode::Aborted, 0},
        {mci::NotifyCode::Failure, mci::error::ReadFailed},
        {mci::NotifyCode::Failure, mci::error::NoDisc},
        {mci::NotifyCode::Failure, mci::error::SoundOutputLost},
    };
    for (const auto& n : notices) mci::postNotice(callback, player->DeviceID(), n.code, n.cause);
    QCoreApplication::processEvents();
    // The reporter holds a reference to the local list, so it must be removed before the test
    // returns.
    setHandlerFailureReporter({});
    EXPECT_EQ(reported,
              std::vector<std::string>{"The sound output was lost: the server went away"});
}

}  // namespace
