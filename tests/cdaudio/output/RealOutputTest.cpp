// The driver as the application registers it, with its default output (the sound server's own
// stream, else ALSA): against a private PulseAudio server whose null sink is recorded, and
// with no sound server at all.

#include <gtest/gtest.h>

#include <algorithm>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "PulseServer.h"

namespace cdaudio::test {
namespace {

using mci::NotifyCode;

// The 21 must match the one given to patternBytes in the test below, or the recording is compared
// with other content.
void writeDisc(DiscImageFixture& images, int sectors) {
    images.writeBin("disc.bin", sectors, 21);
    images.writeText("disc.cue", "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
}

TEST(RealOutput, PlaysTheImageBitExactThroughTheDefaultOutput) {
    PulseServer pulse;
    if (!pulse.running()) GTEST_SKIP() << "no PulseAudio server could be started";
    DiscImageFixture images;
    writeDisc(images, 150);
    DeviceHarness device(true);
    ASSERT_EQ(device.open(images.path("disc.cue")), 0u);
    // Positions are compared as plain numbers below, which needs a format that counts up evenly.
    ASSERT_EQ(device.setTimeFormat(mci::timeformat::Milliseconds), 0u);
    // Before play, because samples that reach the sink before the recorder has connected are not
    // heard.
    pulse.startRecording();
    ASSERT_EQ(device.play(), 0u);
    // The position, sampled while the output's buffer drains and refills, never goes back.
    std::uint32_t previous = 0;
    std::vector<std::uint32_t> backwards;
    ASSERT_TRUE(device.waitFor(
        [&] {
            // The condition doubles as the probe: each poll samples the position, and the first
            // notice ends the wait.
            const std::uint32_t position = device.status(mci::StatusItem::Position);
            if (position < previous) backwards.push_back(position);
            previous = position;
            return !device.notices->codes.empty();
        },
        std::chrono::seconds(20)));
    EXPECT_TRUE(backwards.empty()) << backwards.size() << " times, first to " << backwards[0];
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Successful);
    // The condition is never met, so this is a plain 300 ms wait for the last samples to reach the
    // recorder.
    device.waitFor([] { return false; }, std::chrono::milliseconds(300));
    const auto recorded = pulse.stopRecording();

    const auto expected = toSamples(patternBytes(150, 21).data(), 150 * kSectorBytes);
    // The recording begins with silence of unknown length, so the first 64 samples locate the
    // image in it.
    auto start =
        std::search(recorded.begin(), recorded.end(), expected.begin(), expected.begin() + 64);
    ASSERT_NE(start, recorded.end()) << "the image's first samples never reached the sink";
    // std::equal reads as many samples as expected holds, so a shorter recording must stop the
    // test here.
    ASSERT_GE(recorded.end() - start, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), start));
}

TEST(RealOutput, WithoutASoundServerPlayFailsWithTheSoundSystemsReason) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    DiscImageFixture images;
    writeDisc(images, 75);
    DeviceHarness device(true);
    ASSERT_EQ(device.open(images.path("disc.cue")), 0u);
    // Play itself is accepted; the failure to open the output comes later, as a notice.
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Failure);
    EXPECT_EQ(device.mode(), mci::mode::Stop);
    const std::string text = errorString(mci::error::SoundOutputFailed);
    // Longer than the prefix means that a reason follows it.
    EXPECT_GT(text.size(), std::strlen("The sound output could not be opened: ")) << text;
}

}  // namespace
}  // namespace cdaudio::test
