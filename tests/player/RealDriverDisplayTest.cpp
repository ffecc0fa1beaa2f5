// The position display over the real CD-audio driver, on the demo disc image, with a sound
// output whose clock the test moves: the labels follow what has been heard.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <memory>

#include "platform/mci/Mci.h"
#include "platform/mci/cdaudio/device/CdAudioDriver.h"
#include "platform/ui/builder/FormLoader.h"
#include "player/ComponentClasses.h"
#include "player/TForm1.h"
#include "tests/cdaudio/CaptureOutput.h"

namespace {

constexpr std::size_t kFramesPerSecond = 44100;

class RealDriverDisplay : public ::testing::Test {
protected:
    RealDriverDisplay() {
        registerComponentClasses();
        cdaudio::registerCdAudioDriver(clock->factory());
        form = std::make_unique<TForm1>(nullptr);
        Form1 = form.get();
        loadForm(*form, TForm1::kLayoutFile, TForm1::kPictureFolder, [](TForm& built) {
            static_cast<TForm1&>(built).MediaPlayer1->FileName =
                RIZUR_BINARY_DIR "/demo-disc/demo.cue";
        });
    }
    ~RealDriverDisplay() override {
        form.reset();
        Form1 = nullptr;
        mci::unregisterDeviceType("CDAudio");
    }

    void tick() { form->Timer1Timer(nullptr); }
    std::string shown() const { return form->Label10->Caption() + " " + form->Label11->Caption(); }

    std::shared_ptr<cdaudio::test::CaptureClock> clock =
        std::make_shared<cdaudio::test::CaptureClock>();
    std::unique_ptr<TForm1> form;
};

TEST_F(RealDriverDisplay, ASecondAfterStartTheLabelsShowTheStoppedDisc) {
    EXPECT_EQ(shown(), "-- --:--");
    QElapsedTimer waited;
    waited.start();
    while (form->Label10->Caption() == "--" && waited.elapsed() < 3000) QTest::qWait(20);
    EXPECT_EQ(shown(), "01 00:00");
}

TEST_F(RealDriverDisplay, PlayingAdvancesPausedStays) {
    form->Image2Click(nullptr);
    ASSERT_TRUE(clock->advance(2 * kFramesPerSecond + 100));
    tick();
    EXPECT_EQ(shown(), "01 00:02");
    ASSERT_TRUE(clock->advance(kFramesPerSecond));
    tick();
    EXPECT_EQ(shown(), "01 00:03");

    // Paused, the output takes no sound: the clock moves only if an output still runs.
    form->Image3Click(nullptr);  // PAWS
    clock->pump(kFramesPerSecond);
    tick();
    const std::string paused = shown();
    EXPECT_EQ(paused, "01 00:03");
    clock->pump(kFramesPerSecond);
    tick();
    EXPECT_EQ(shown(), paused);

    form->Image3Click(nullptr);  // PAWS again resumes
    ASSERT_TRUE(clock->advance(kFramesPerSecond));
    tick();
    EXPECT_EQ(shown(), "01 00:04");
}

TEST_F(RealDriverDisplay, NextShowsTheNextTrackFromItsStart) {
    form->Image6Click(nullptr);  // stopped: a seek, not a play
    tick();
    EXPECT_EQ(shown(), "02 00:00");
    form->Image4Click(nullptr);  // STOP rewinds to the start of the disc
    tick();
    EXPECT_EQ(shown(), "01 00:00");
}

}  // namespace
