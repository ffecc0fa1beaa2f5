#pragma once
// A small model of a CD in a drive, for a fake device to answer from: where the disc stands,
// what it is doing, where its tracks start. Accepted commands move it the way a drive would
// (play starts it, a seek moves and stops it, ...), so a test can run several operations in a
// row and read the result naturally.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/mci/MciParams.h"
#include "platform/mci/MciPosition.h"
#include "platform/mci/MciTypes.h"

namespace fakemci {

struct FakeDisc {
    // The answer to the track-position query for track n is trackStarts[n - 1]; the number of
    // tracks is the size.
    std::vector<std::uint32_t> trackStarts;
    std::uint32_t length = 0;    // the length query's answer; a seek to the end goes here
    std::uint32_t position = 0;  // the position query's answer
    std::uint32_t mode = mci::mode::Stop;
    std::uint32_t timeFormat = mci::timeformat::Msf;
    std::map<mci::DevCapsItem, std::uint32_t> capabilities{{mci::DevCapsItem::CanEject, 1},
                                                           {mci::DevCapsItem::CanPlay, 1},
                                                           {mci::DevCapsItem::HasAudio, 1}};

    // A disc of `tracks` tracks, each starting at track:00:00:00 in TMSF, standing stopped at
    // the start of track 1. Its length is `length`.
    static FakeDisc withTracks(std::uint8_t tracks, std::uint32_t length);

    // Answers one command (never Open) and moves the disc. Status answers are written into
    // the block.
    mci::ErrorCode answer(mci::Command command, mci::Flags flags, mci::ParamBlock& params);

private:
    mci::ErrorCode answerStatus(mci::Flags flags, mci::StatusParams& params) const;
    mci::ErrorCode seek(mci::Flags flags, const mci::SeekParams& params);
    mci::ErrorCode play(mci::Flags flags, const mci::PlayParams& params);
    std::uint32_t start() const;
};

}  // namespace fakemci
