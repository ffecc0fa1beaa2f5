// What is played, bit for bit, and where the device says it is while it plays.

#include <gtest/gtest.h>

#include <functional>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "platform/mci/MciPosition.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

using mci::NotifyCode;
using mci::packTmsf;
using mci::StatusItem;

std::vector<std::int16_t> sectorsOf(const std::vector<std::uint8_t>& bytes, int from, int to) {
    return toSamples(bytes.data() + static_cast<std::size_t>(from) * kSectorBytes,
                     static_cast<std::size_t>(to - from) * kSectorBytes);
}

// The first `count` samples captured; the rest must be silence (the output's idle tail).
std::vector<std::int16_t> soundOf(const std::vector<std::int16_t>& captured, std::size_t count) {
    EXPECT_GE(captured.size(), count);
    for (std::size_t i = count; i < captured.size(); ++i)
        if (captured[i] != 0) {
            ADD_FAILURE() << "sound after the end at sample " << i;
            break;
        }
    return {captured.begin(),
            captured.begin() + static_cast<std::ptrdiff_t>(std::min(count, captured.size()))};
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        bin = images.writeBin("disc.bin", 350, 1);
        images.writeText("disc.cue", kDiscSheet);
        ASSERT_EQ(device.open(images.path("disc.cue")), 0u);
        ASSERT_EQ(device.setTimeFormat(mci::timeformat::Tmsf), 0u);
    }

    std::vector<std::int16_t> audio(int from, int to) { return sectorsOf(bin, from, to); }

    DiscImageFixture images;
    DeviceHarness device;
    std::vector<std::uint8_t> bin;
};

TEST_F(Playback, WholeDiscIsPlayedBitExactAndEndsAtItsLength) {
    ASSERT_EQ(device.play(), 0u);
    EXPECT_EQ(device.mode(), mci::mode::Play);
    ASSERT_TRUE(device.playToEnd());
    EXPECT_EQ(device.notices->codes, std::vector{NotifyCode::Successful});
    const auto expected = audio(0, 330);  // the data track is left out
    EXPECT_EQ(soundOf(device.clock->captured(), expected.size()), expected);
    EXPECT_EQ(device.status(StatusItem::Position), device.status(StatusItem::Length));
    EXPECT_EQ(device.status(StatusItem::Length), packTmsf({3, 0, 1, 25}));
    EXPECT_EQ(device.mode(), mci::mode::Stop);
}

TEST_F(Playback, FromAndToPickTheStretchPlayed) {
    struct Case {
        std::uint32_t from, to;
        int fromSector, toSector;
        std::uint32_t endsAt;
    } cases[] = {
        {packTmsf({2, 0, 0, 0}), packTmsf({3, 0, 0, 10}), 130, 240, packTmsf({3, 0, 0, 10})},
        // Through the pregap, which is the tail of track 1.
        {packTmsf({1, 0, 1, 20}), packTmsf({2, 0, 0, 0}), 95, 130, packTmsf({2, 0, 0, 0})},
        // To the data track: play stops where the audio ends.
        {packTmsf({3, 0, 1, 0}), packTmsf({4, 0, 0, 0}), 305, 330, packTmsf({3, 0, 1, 25})},
    };
    for (const Case& c : cases) {
        const std::size_t before = device.clock->captured().size();
        ASSERT_EQ(device.play(c.from, c.to), 0u);
        ASSERT_TRUE(device.playToEnd());
        const auto captured = device.clock->captured();
        const auto expected = audio(c.fromSector, c.toSector);
        EXPECT_EQ(soundOf({captured.begin() + static_cast<std::ptrdiff_t>(before), captured.end()},
                          expected.size()),
                  expected)
            << c.fromSector;
        EXPECT_EQ(device.status(StatusItem::Position), c.endsAt);
    }
}

TEST_F(Playback, PositionIsWhatWasHeardAndNeverGoesBack) {
    constexpr std::int64_t kLatency = 4410;
    device.clock->setLatency(kLatency);
    ASSERT_EQ(device.setTimeFormat(mci::timeformat::Milliseconds), 0u);
    ASSERT_EQ(device.play(), 0u);
    std::uint32_t previous = 0;
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(device.clock->advance(1000));
        const auto frames = static_cast<std::int64_t>(device.clock->captured().size() / 2);
        const std::int64_t heard = std::max<std::int64_t>(0, frames - kLatency);
        const std::uint32_t position = device.status(StatusItem::Position);
        EXPECT_EQ(position, static_cast<std::uint32_t>((150 * 588 + heard) * 1000 / 44100));
        EXPECT_GE(position, previous);
        previous = position;
    }
}

// The output holds a tenth of a second when the pause comes: it is dropped, never heard, and
// the play resumes where the listener stopped hearing.
TEST_F(Playback, PauseAndResumeContinueWithoutLosingOrRepeatingSound) {
    device.clock->setLatency(4410);
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(30000));
    const std::uint32_t before = device.status(StatusItem::Position);
    ASSERT_EQ(device.send(mci::Command::Pause, 0, mci::GenericParams{}), 0u);
    EXPECT_EQ(device.mode(), mci::mode::Pause);
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Aborted);
    EXPECT_TRUE(device.waitFor([&] { return !device.clock->running(); }));
    EXPECT_EQ(device.status(StatusItem::Position), before);
    ASSERT_EQ(device.send(mci::Command::Resume, mci::flag::Notify,
                          mci::GenericParams{device.notices->callback()}),
              0u);
    ASSERT_TRUE(device.playToEnd());
    EXPECT_EQ(device.notices->codes.back(), NotifyCode::Successful);
    const auto expected = audio(0, 330);
    EXPECT_EQ(soundOf(device.clock->captured(), expected.size()), expected);
}

TEST_F(Playback, AJumpWhilePlayingDropsTheUnheardSoundAndPlaysTheTargetNext) {
    constexpr std::size_t kLatency = 4410, kTaken = 20000, kAfter = 10 * 588;
    device.clock->setLatency(kLatency);
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(kTaken));
    ASSERT_EQ(device.play(packTmsf({2, 0, 0, 0})), 0u);
    ASSERT_TRUE(device.clock->advance(kAfter));
    // Track 1 up to what had been heard at the jump, then track 2 from its start.
    auto expected = audio(0, 30);
    expected.resize((kTaken - kLatency) * 2);
    const auto target = audio(130, 140);
    expected.insert(expected.end(), target.begin(), target.end());
    EXPECT_EQ(device.clock->captured(), expected);
    ASSERT_EQ(device.send(mci::Command::Stop, 0, mci::GenericParams{}), 0u);
    // Of track 2, what the output still held at the stop was never heard either.
    EXPECT_EQ(device.status(StatusItem::Position), packTmsf({2, 0, 0, 2}));
}

TEST_F(Playback, PlayWhilePlayingGoesOnAndSupersedesTheFirstNotice) {
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(10000));
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Superseded);
    ASSERT_TRUE(device.playToEnd());
    EXPECT_EQ(device.notices->codes, (std::vector{NotifyCode::Superseded, NotifyCode::Successful}));
    const auto expected = audio(0, 330);
    EXPECT_EQ(soundOf(device.clock->captured(), expected.size()), expected);
}

TEST_F(Playback, StopAbortsAndKeepsThePosition) {
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(75 * 588));
    ASSERT_EQ(device.send(mci::Command::Stop, 0, mci::GenericParams{}), 0u);
    ASSERT_TRUE(device.waitForNotice(1));
    EXPECT_EQ(device.notices->codes[0], NotifyCode::Aborted);
    EXPECT_EQ(device.mode(), mci::mode::Stop);
    EXPECT_EQ(device.status(StatusItem::Position), packTmsf({1, 0, 1, 0}));
}

TEST_F(Playback, AfterTheEndSeekToStartRewindsAndPlaysAgain) {
    ASSERT_EQ(device.play(packTmsf({3, 0, 1, 0})), 0u);
    ASSERT_TRUE(device.playToEnd());
    ASSERT_EQ(device.status(StatusItem::Position), device.status(StatusItem::Length));
    ASSERT_EQ(device.seek(mci::flag::SeekToStart), 0u);
    EXPECT_EQ(device.status(StatusItem::Position), packTmsf({1, 0, 0, 0}));
    const std::size_t before = device.clock->captured().size();
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.clock->advance(588));
    const auto captured = device.clock->captured();
    EXPECT_EQ(std::vector(captured.begin() + static_cast<std::ptrdiff_t>(before), captured.end()),
              audio(0, 1));
}

}  // namespace
}  // namespace cdaudio::test
