#pragma once
// A media player of the window's kind (CD audio, shareable) over a recording fake device that
// holds a five-track disc.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mci/MciPosition.h"
#include "platform/media/TMediaPlayer.h"
#include "tests/media/RecordingMci.h"

inline std::uint32_t tmsf(std::uint8_t track, std::uint8_t minutes, std::uint8_t seconds,
                          std::uint8_t frames = 0) {
    return mci::packTmsf({track, minutes, seconds, frames});
}

// The text of the commands as the recording device renders them.
namespace sent {
inline const std::string Mode = "Status Wait|StatusItem Mode";
inline const std::string Position = "Status Wait|StatusItem Position";
inline const std::string Length = "Status Wait|StatusItem Length";
inline const std::string Tracks = "Status Wait|StatusItem NumberOfTracks";
inline const std::string TimeFormat = "Status Wait|StatusItem TimeFormat";
inline const std::string Play = "Play Notify";
inline const std::string Pause = "Pause Wait";
inline const std::string Resume = "Resume Notify";
inline const std::string Stop = "Stop Wait";
inline const std::string Rewind = "Seek Wait|SeekToStart";
inline const std::string SeekToEnd = "Seek Wait|SeekToEnd";

inline std::string trackPosition(int track) {
    return "Status Wait|StatusItem|Track Position track=" + std::to_string(track);
}
inline std::string playFrom(std::uint32_t position) {
    return "Play Notify|From from=" + fakemci::tmsfText(position);
}
inline std::string seekTo(std::uint32_t position) {
    return "Seek Wait|To to=" + fakemci::tmsfText(position);
}
}  // namespace sent

class MediaPlayerFixture : public ::testing::Test {
public:
    static constexpr std::uint8_t kTracks = 5;
    // What the fake reports as the disc's length; a position equal to it is the disc's end.
    static constexpr std::uint32_t kLength = mci::packMsf(42, 17, 5);

protected:
    MediaPlayerFixture() {
        fake.disc = fakemci::FakeDisc::withTracks(kTracks, kLength);
        player->DeviceType = TMPDeviceTypes::dtCDAudio;
        player->Shareable = true;
    }

    // Opens the player with the disc at `position` in `mode`, then forgets the open sequence.
    void openAt(std::uint32_t position, std::uint32_t mode = mci::mode::Stop) {
        fake.disc.position = position;
        fake.disc.mode = mode;
        player->Open();
        fake.clearLog();
    }

    fakemci::RecordingMci fake;
    std::unique_ptr<TMediaPlayer> player = std::make_unique<TMediaPlayer>();
};
