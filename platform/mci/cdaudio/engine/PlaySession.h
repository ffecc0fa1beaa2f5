#pragma once
// One run of playing, from a start position to an end position: what the reader has still to
// read and what the output has taken, from which the position that is heard follows.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/engine/DriveDamage.h"
#include "platform/mci/cdaudio/engine/LossFiller.h"
#include "platform/mci/cdaudio/engine/ScratchSearch.h"

namespace cdaudio {

struct PlaySession {
    std::uint64_t id = 0;
    std::vector<DiscToc::Range> ranges;  // the audio to play, data tracks left out
    std::int64_t total = 0;              // frames in `ranges`
    std::int64_t from = 0;               // where the position stands before anything is heard
    std::int64_t to = 0;                 // where it stands when everything has been heard

    // Reader side: the next frame to read, as an index into the session's sound.
    std::int64_t read = 0;
    int failedReads = 0;  // consecutive reads that failed
    // On a drive, from a failed read until the end of the bad stretch is found.
    std::optional<ScratchSearch> scratch;
    std::int64_t failCost = 0;  // frames of sound the last failing read of a drive took
    std::int64_t lastGood = 0;  // just past the last read that gave the disc's sound
    // On a drive: its failed sectors found in this play, the sound lost to them, concealed, and
    // how a failed read is narrowed down to the sectors that fail.
    DriveDamage damage;
    LossFiller filler;
    std::int64_t fed = 0;  // frames put into the ring, sound and silence, as an index like `read`
    int narrow = 0;        // sectors the next read is cut to while narrowing; 0: a whole piece
    int lostInRow = 0;     // sectors lost since the last good read
    std::int32_t narrowEnd = -1;  // the end of the sectors known to hold a failure, if any
    bool guarding = false;        // sectors near failures are lost unread until the lead grows back
    std::int32_t lastFailure = -1000;  // the first sector of the last read that failed
    bool failed = false;  // the reader gave up: the play ends where its reading stopped

    // Output side: frames of sound taken, and frames of silence taken after the last of them.
    std::int64_t taken = 0;
    std::int64_t tail = 0;
    // The most heard so far: the output's count of what it holds may rise when the sound
    // system reports its own buffering, and the position must not go back for it.
    std::int64_t heardMost = 0;

    PlaySession(std::uint64_t sessionId, const DiscToc& toc, std::int64_t start, std::int64_t end);

    bool readerDone() const { return read >= total; }
    // Frames of sound that have reached the listener, given the output's latency. Silence
    // taken while the reader lagged behind is not counted, so this never runs ahead of what
    // was really heard.
    std::int64_t heard(std::int64_t latency) const;
    bool finished(std::int64_t latency) const { return heard(latency) >= total; }
    // The disc position of a number of frames into the session's sound.
    std::int64_t frameAt(std::int64_t offset) const;
};

}  // namespace cdaudio
