#pragma once
// The table of contents of an audio CD as the driver sees it, in sectors (LSN: logical sector
// numbers, where the first track usually starts at 0; one sector is 1/75 s of audio).

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/mci/cdaudio/base/PcmFormat.h"
#include "platform/mci/cdaudio/disc/DiscText.h"

namespace cdaudio {

struct TrackInfo {
    int number = 0;              // as written on the disc, 1..99
    bool audio = true;           // data tracks are never played
    std::int32_t pregapLsn = 0;  // where INDEX 00 starts; equals startLsn without a pregap
    std::int32_t startLsn = 0;   // INDEX 01
    std::int32_t endLsn = 0;   // one past the last sector: the next track's pregap or the lead-out
    bool preEmphasis = false;  // mastered with the 50/15 us treble boost, which playing undoes
};

struct DiscToc {
    std::vector<TrackInfo> tracks;  // in disc order, numbers increasing
    DiscText text;                  // what the disc says of itself, when it says anything

    const TrackInfo* track(int number) const;
    const TrackInfo* firstAudio() const;
    const TrackInfo* lastAudio() const;
    bool hasAudio() const { return firstAudio() != nullptr; }
    int firstNumber() const { return tracks.empty() ? 0 : tracks.front().number; }
    int lastNumber() const { return tracks.empty() ? 0 : tracks.back().number; }

    // Where playing starts (INDEX 01 of the first audio track) and ends (the end of the last
    // audio track), in frames (1/44100 s) from LSN 0.
    std::int64_t startFrame() const;
    std::int64_t endFrame() const;

    // The audio track that a position belongs to: the last audio track whose INDEX 01 lies at
    // or before it, so a pregap counts as the tail of the track before. Positions before the
    // first audio track belong to it.
    const TrackInfo* audioTrackAt(std::int64_t frame) const;

    // The audio track that a command's track number stands for: an audio track stands for
    // itself; a data track for the nearest audio track after it, else before it. Null for a
    // number the disc does not have.
    const TrackInfo* audioTrackFor(int number) const;

    // The stretches of audio between two positions, skipping data tracks, in frames.
    struct Range {
        std::int64_t from = 0;
        std::int64_t to = 0;  // one past the end
    };
    std::vector<Range> audioRanges(std::int64_t from, std::int64_t to) const;
};

}  // namespace cdaudio
