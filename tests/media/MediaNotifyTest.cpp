// Completion notices: which commands name the player's receiver, how a notice arrives, and
// that a notice outliving its player reaches nobody.

#include <QCoreApplication>
#include <set>

#include "tests/media/MediaPlayerFixture.h"

namespace {

class MediaNotifyTest : public MediaPlayerFixture {};

TEST_F(MediaNotifyTest, OnlyOpenPlayResumeAndSetNameTheReceiver) {
    player->Open();
    player->Play();
    player->Pause();  // pauses
    player->Pause();  // resumes
    player->Next();
    player->Stop();
    player->Rewind();
    player->Close();

    const std::set<mci::Command> withCallback{mci::Command::Open, mci::Command::Play,
                                              mci::Command::Resume, mci::Command::Set};
    std::set<mci::Command> seen;
    std::set<const QObject*> receivers;
    for (std::size_t i = 0; i < fake.commands().size(); ++i) {
        const fakemci::RecordedCommand& c = fake.commands()[i];
        const mci::Callback callback =
            std::visit([](const auto& p) { return p.callback; }, c.params);
        EXPECT_EQ(!callback.isNull(), withCallback.count(c.command) == 1) << fake.log()[i];
        if (!callback.isNull()) receivers.insert(callback.data());
        seen.insert(c.command);
    }
    EXPECT_EQ(receivers.size(), 1u);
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
    calls = 0;

    player->Play();
    EXPECT_EQ(calls, 0);  // queued, not called from within the command
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, player.get());
    EXPECT_EQ(player->NotifyValue(), mci::NotifyCode::Successful);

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
    player.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

}  // namespace
