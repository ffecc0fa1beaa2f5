// Failures while playing: the output breaking, an image cut short, closing in the middle. Each
// ends the play with a Failure notice (or Aborted on close) and leaves no thread behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "platform/mci/MciPosition.h"

namespace cdaudio::test {
namespace {

using mci::NotifyCode;

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        images.writeBin("disc.bin", 300, 3);
        images.writeText("disc.cue",
                         "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                         " TRACK 02 AUDIO\n  INDEX 01 00:02:00\n");
        ASSERT_EQ(device.open(images.path("disc.cue")), 0u);
    }

    DiscImageFixture images;
    DeviceHarness device;
};

TEST_F(Faults, OutputFailingMidPlayStopsWithFailureWhereTheSoundStopped) {
    ASSERT_EQ(device.setTimeFormat(mci::timeformat::Milliseconds), 0u);
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(44100));
    device.clock->failNow("device unplugged");
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Failure);
    EXPECT_EQ(device.mode(), mci::mode::Stop);
    // One second was heard; the 2 s lead-in of the address space comes before it.
    EXPECT_EQ(device.status(mci::StatusItem::Position), 3000u);
    EXPECT_EQ(device.notices->causes[0], mci::error::SoundOutputLost);
    EXPECT_EQ(errorString(mci::error::SoundOutputLost),
              "The sound output was lost: device unplugged");
    EXPECT_TRUE(device.waitFor([&] { return !device.clock->running(); }));
    // The device stays usable: the next play opens a fresh output.
    ASSERT_EQ(device.play(), 0u);
    EXPECT_TRUE(device.clock->advance(1000));
    EXPECT_EQ(device.clock->starts(), 2);
}

TEST_F(Faults, OutputThatCannotStartFailsThePlayWithItsReason) {
    device.clock->refuseStart("Device unavailable");
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Failure);
    EXPECT_EQ(device.notices->causes[0], mci::error::SoundOutputFailed);
    EXPECT_EQ(device.mode(), mci::mode::Stop);
    EXPECT_EQ(errorString(mci::error::SoundOutputFailed),
              "The sound output could not be opened: Device unavailable");
}

TEST_F(Faults, ImageCutShortAfterOpenEndsPlayWithFailure) {
    std::filesystem::resize_file(images.path("disc.bin"), 40 * kSectorBytes);
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.playToEnd());
    EXPECT_EQ(device.notices->codes, std::vector{NotifyCode::Failure});
    EXPECT_EQ(device.mode(), mci::mode::Stop);
    // What could be read was played before the silence of the unreadable part.
    const auto captured = device.clock->captured();
    const auto expected = toSamples(patternBytes(40, 3).data(), 40 * kSectorBytes);
    ASSERT_GE(captured.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), captured.begin()));
}

TEST_F(Faults, CloseWhilePlayingAbortsAndStopsEverything) {
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(5000));
    ASSERT_EQ(device.send(mci::Command::Close, 0, mci::GenericParams{}), 0u);
    EXPECT_FALSE(device.clock->running());
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Aborted);
    EXPECT_EQ(device.send(mci::Command::Stop, 0, mci::GenericParams{}),
              mci::error::InvalidDeviceId);
}

}  // namespace
}  // namespace cdaudio::test
