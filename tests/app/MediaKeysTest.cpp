// The media keys in the player window, on a recording device: each key sends what the media
// panel's request of the same name runs in that state (the Play key: the panel's PlayPause),
// after one query of the device's mode, which the panel learns from the traffic instead; no
// other key sends anything.
#include <QApplication>
#include <QTest>

#include "app/MediaKeys.h"
#include "tests/player/PlayerWindowFixture.h"
#include "tests/support/TableRows.h"

namespace {

class MediaKeysTest : public PlayerWindowFixture {
protected:
    // The window as start-up leaves it, active, the keys answered; the disc in `mode`.
    void buildActiveWindow(std::uint32_t mode) {
        buildWindow();
        answerMediaKeys(*form);
        form->widget()->show();
        form->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form->widget()));
        fake.disc.position = tmsf(2, 0, 30);
        fake.disc.mode = mode;
        fake.clearLog();
    }

    // Presses the key where the keyboard's focus is, and lets queued requests run.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : form->widget();
        // Media keys type no text (keyClick would look for the character of each).
        QTest::sendKeyEvent(QTest::Click, target, key, QString(), modifiers);
        QApplication::processEvents();
    }

    // The commands that asking the mode and then `handler` (when not null) send in `mode`.
    std::vector<std::string> expected(std::uint32_t mode, void (TForm1::*handler)(TObject*)) {
        buildWindow();
        fake.disc.position = tmsf(2, 0, 30);
        fake.disc.mode = mode;
        fake.clearLog();
        form->MediaPlayer1->Mode();
        if (handler) run(handler);
        std::vector<std::string> log = fake.log();
        destroyWindow();
        return log;
    }
};

struct KeyCase {
    const char* name;
    Qt::Key key;
    std::uint32_t mode;
    void (TForm1::*handler)(TObject*);  // the handler the panel runs, or none
};

class MediaKeyRunsThePanelsRequest : public MediaKeysTest,
                                     public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MediaKeyRunsThePanelsRequest, SameCommands) {
    const KeyCase& row = GetParam();
    const std::vector<std::string> want = expected(row.mode, row.handler);
    buildActiveWindow(row.mode);
    press(row.key);
    EXPECT_EQ(fake.log(), want);
    EXPECT_TRUE(failures.empty());
}

using F = TForm1;
const std::uint32_t kStop = mci::mode::Stop;
const std::uint32_t kPlay = mci::mode::Play;
const std::uint32_t kPause = mci::mode::Pause;

INSTANTIATE_TEST_SUITE_P(
    Keys, MediaKeyRunsThePanelsRequest,
    ::testing::Values(
        KeyCase{"PlayWhenStopped", Qt::Key_MediaPlay, kStop, &F::Image2Click},
        KeyCase{"PlayWhenPaused", Qt::Key_MediaPlay, kPause, &F::Image3Click},
        KeyCase{"PlayWhenPlayingPauses", Qt::Key_MediaPlay, kPlay, &F::Image3Click},
        KeyCase{"PauseWhenPlaying", Qt::Key_MediaPause, kPlay, &F::Image3Click},
        KeyCase{"PauseWhenPaused", Qt::Key_MediaPause, kPause, nullptr},
        KeyCase{"PauseWhenStopped", Qt::Key_MediaPause, kStop, nullptr},
        KeyCase{"PlayPauseWhenPlaying", Qt::Key_MediaTogglePlayPause, kPlay, &F::Image3Click},
        KeyCase{"PlayPauseWhenPaused", Qt::Key_MediaTogglePlayPause, kPause, &F::Image3Click},
        KeyCase{"PlayPauseWhenStopped", Qt::Key_MediaTogglePlayPause, kStop, &F::Image2Click},
        KeyCase{"StopWhenPlaying", Qt::Key_MediaStop, kPlay, &F::Image4Click},
        KeyCase{"StopWhenStopped", Qt::Key_MediaStop, kStop, &F::Image4Click},
        KeyCase{"NextWhenPlaying", Qt::Key_MediaNext, kPlay, &F::Image6Click},
        KeyCase{"NextWhenStopped", Qt::Key_MediaNext, kStop, &F::Image6Click},
        KeyCase{"PreviousWhenPlaying", Qt::Key_MediaPrevious, kPlay, &F::Image5Click},
        KeyCase{"PreviousWhenPaused", Qt::Key_MediaPrevious, kPause, &F::Image5Click}),
    RowName{});

TEST_F(MediaKeysTest, NoOtherKeyAndNoMediaKeyWithAModifierSendsAnything) {
    buildActiveWindow(kPlay);
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_MediaPlay, Qt::ShiftModifier},
        {Qt::Key_MediaStop, Qt::ControlModifier},
        {Qt::Key_MediaNext, Qt::AltModifier},
        {Qt::Key_MediaRecord, {}},
        {Qt::Key_VolumeMute, {}},
        {Qt::Key_VolumeUp, {}},
        {Qt::Key_P, {}},
        {Qt::Key_Escape, {}},
        {Qt::Key_MediaLast, {}},
        {Qt::Key_Play, {}},
    };
    for (const auto& [key, modifiers] : keys) {
        press(key, modifiers);
        EXPECT_TRUE(fake.log().empty()) << "key " << key << " modifiers " << modifiers;
        fake.clearLog();
    }
    EXPECT_TRUE(failures.empty());
}

// A handler that fails through a key is reported as when its button is clicked.
TEST_F(MediaKeysTest, AKeyFailureIsReportedAsTheButtonsWouldBe) {
    buildActiveWindow(kStop);
    form->MediaPlayer1->Close();
    fake.clearLog();
    press(Qt::Key_MediaStop);
    EXPECT_THAT(failures, ::testing::ElementsAre("No MCI device open."));
}

}  // namespace
