// Status answers, capabilities and the commands a device refuses, with their texts.

#include <gtest/gtest.h>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "platform/mci/MciPosition.h"

namespace cdaudio::test {
namespace {

using mci::packMsf;
using mci::packTmsf;
using mci::StatusItem;

class DeviceCommands : public ::testing::Test {
protected:
    void SetUp() override {
        images.writeBin("disc.bin", 150, 2);
        // A data track first and a pregap on track 2. The sheet numbers its tracks from 2; the
        // disc, as one burned from it, numbers them 1..3.
        images.writeText("disc.cue",
                         "FILE disc.bin BINARY\n TRACK 02 MODE1/2352\n  INDEX 01 00:00:00\n"
                         " TRACK 03 AUDIO\n  INDEX 00 00:00:50\n  INDEX 01 00:00:60\n"
                         " TRACK 04 AUDIO\n  INDEX 01 00:01:25\n");
        ASSERT_EQ(device.open(images.path("disc.cue")), 0u);
        ASSERT_EQ(device.setTimeFormat(mci::timeformat::Tmsf), 0u);
    }

    mci::ErrorCode devCaps(mci::DevCapsItem item, std::uint32_t& value) {
        mci::ParamBlock block = mci::GetDevCapsParams{.item = item};
        const auto answer =
            mci::sendCommand(device.id, mci::Command::GetDevCaps, mci::flag::GetDevCapsItem, block);
        value = std::get<mci::GetDevCapsParams>(block).returnValue;
        return answer;
    }

    DiscImageFixture images;
    DeviceHarness device;
};

TEST_F(DeviceCommands, StatusAnswersDescribeTheDisc) {
    struct Case {
        StatusItem item;
        std::optional<std::uint32_t> track;
        std::uint32_t expected;
    } cases[] = {
        {StatusItem::NumberOfTracks, {}, 3},  // the number of the last audio track
        {StatusItem::Length, {}, packTmsf({3, 0, 0, 50})},
        {StatusItem::Length, 2, packMsf(0, 0, 40)},  // 40 sectors up to track 3
        {StatusItem::Position, {}, packTmsf({2, 0, 0, 0})},
        {StatusItem::Position, 1, packTmsf({2, 0, 0, 0})},  // data: the audio after it
        {StatusItem::Position, 3, packTmsf({3, 0, 0, 0})},
        {StatusItem::CurrentTrack, {}, 2},
        {StatusItem::Mode, {}, mci::mode::Stop},
        {StatusItem::MediaPresent, {}, 1},
        {StatusItem::Ready, {}, 1},
        {StatusItem::TimeFormat, {}, mci::timeformat::Tmsf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device.status(c.item, c.track), c.expected) << static_cast<int>(c.item);
}

TEST_F(DeviceCommands, SeeksLandWhereAsked) {
    ASSERT_EQ(device.seek(mci::flag::SeekToEnd), 0u);
    EXPECT_EQ(device.status(StatusItem::Position), device.status(StatusItem::Length));
    // A position given in MSF reads back in TMSF from the start of its track.
    ASSERT_EQ(device.setTimeFormat(mci::timeformat::Msf), 0u);
    ASSERT_EQ(device.seek(mci::flag::To, packMsf(0, 3, 0)), 0u);  // LSN 75
    ASSERT_EQ(device.setTimeFormat(mci::timeformat::Tmsf), 0u);
    EXPECT_EQ(device.status(StatusItem::Position), packTmsf({2, 0, 0, 15}));
    ASSERT_EQ(device.seek(mci::flag::SeekToStart), 0u);
    EXPECT_EQ(device.status(StatusItem::Position), packTmsf({2, 0, 0, 0}));
    EXPECT_EQ(device.mode(), mci::mode::Stop);
}

// A loudness is kept for the output the first play makes; once that output turns out to have
// no loudness of its own (the test's, like ALSA's default device), it reads as full and a new
// one is refused.
TEST_F(DeviceCommands, LoudnessIsRefusedByAnOutputWithoutOne) {
    mci::ParamBlock half = mci::SetParams{.volume = 500};
    EXPECT_EQ(mci::sendCommand(device.id, mci::Command::Set, mci::flag::SetVolume, half), 0u);
    EXPECT_EQ(device.status(StatusItem::Volume), 500u);
    ASSERT_EQ(device.play(), 0u);
    ASSERT_TRUE(device.waitFor([&] { return device.status(StatusItem::Volume) == 1000u; }));
    EXPECT_EQ(mci::sendCommand(device.id, mci::Command::Set, mci::flag::SetVolume, half),
              mci::error::UnsupportedFunction);
    EXPECT_EQ(
        errorString(mci::error::UnsupportedFunction),
        "The device cannot do this: the sound system plays this device at full loudness only");
    EXPECT_EQ(device.status(StatusItem::Volume), mci::kFullVolume);
}

TEST_F(DeviceCommands, CapabilitiesAreThoseOfACdPlayer) {
    const std::pair<mci::DevCapsItem, std::uint32_t> cases[] = {
        {mci::DevCapsItem::HasVideo, 0},  {mci::DevCapsItem::HasAudio, 1},
        {mci::DevCapsItem::CanPlay, 1},   {mci::DevCapsItem::CanEject, 1},
        {mci::DevCapsItem::CanRecord, 0}, {mci::DevCapsItem::DeviceType, 516},
    };
    for (auto [item, expected] : cases) {
        std::uint32_t value = 99;
        EXPECT_EQ(devCaps(item, value), 0u);
        EXPECT_EQ(value, expected) << static_cast<int>(item);
    }
}

TEST_F(DeviceCommands, RefusedCommandsSayWhy) {
    using mci::Command;
    struct Case {
        const char* what;
        Command command;
        mci::Flags flags;
        mci::ParamBlock block;
        mci::ErrorCode code;
        const char* text;
    } cases[] = {
        {"resume while stopped", Command::Resume, 0, mci::GenericParams{},
         mci::error::UnsupportedFunction, "The device cannot do this: the device is not paused"},
        {"unknown time format", Command::Set, mci::flag::SetTimeFormat,
         mci::SetParams{.timeFormat = 7}, mci::error::BadTimeFormat,
         "The device does not know this time format"},
        {"loudness past full", Command::Set, mci::flag::SetVolume, mci::SetParams{.volume = 1001},
         mci::error::BadParameter,
         "The command has a parameter the device cannot use: the loudness lies past full"},
        {"play from a track that is not there", Command::Play, mci::flag::From,
         mci::PlayParams{.from = packTmsf({9, 0, 0, 0})}, mci::error::OutOfRange,
         "The position lies outside the disc: the start lies outside the disc's audio"},
        {"play backwards", Command::Play, mci::flag::From | mci::flag::To,
         mci::PlayParams{.from = packTmsf({3, 0, 0, 0}), .to = packTmsf({2, 0, 0, 0})},
         mci::error::OutOfRange,
         "The position lies outside the disc: the end lies before the start"},
        {"seek to nowhere", Command::Seek, 0, mci::SeekParams{}, mci::error::MissingParameter,
         "The command lacks a parameter it needs: the seek names no target"},
        {"seek to two places", Command::Seek, mci::flag::SeekToStart | mci::flag::SeekToEnd,
         mci::SeekParams{}, mci::error::BadParameter,
         "The command has a parameter the device cannot use: the seek names two targets"},
        {"status without an item", Command::Status, 0, mci::StatusParams{},
         mci::error::MissingParameter, "The command lacks a parameter it needs"},
        {"status of a missing track", Command::Status, mci::flag::StatusItem | mci::flag::Track,
         mci::StatusParams{.item = StatusItem::Position, .track = 7}, mci::error::OutOfRange,
         "The position lies outside the disc"},
        {"the video source's size", Command::Where, mci::flag::WhereSource, mci::WhereParams{},
         mci::error::UnrecognizedCommand,
         "The device does not know this command: the device has no video"},
        {"wrong parameter block", Command::Play, 0, mci::SeekParams{}, mci::error::MissingParameter,
         "The command lacks a parameter it needs: the parameter block does not fit the command"},
    };
    for (Case& c : cases) {
        EXPECT_EQ(mci::sendCommand(device.id, c.command, c.flags, c.block), c.code) << c.what;
        EXPECT_EQ(errorString(c.code), c.text) << c.what;
    }
    EXPECT_EQ(device.mode(), mci::mode::Stop);
}

TEST(DeviceOpen, RefusedOpensSayWhy) {
    DiscImageFixture images;
    DeviceHarness device;
    const std::string missing = images.path("none.cue").string();
    EXPECT_EQ(device.open(missing), mci::error::ElementNotFound);
    EXPECT_EQ(errorString(mci::error::ElementNotFound),
              "The drive or disc image was not found: " + missing);
    images.writeText("bad.cue", "FILE \"gone.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    EXPECT_EQ(device.open(images.path("bad.cue")), mci::error::BadImage);
    EXPECT_NE(errorString(mci::error::BadImage).find("gone.bin: No such file or directory"),
              std::string::npos);
    EXPECT_EQ(device.id, 0u);
}

}  // namespace
}  // namespace cdaudio::test
