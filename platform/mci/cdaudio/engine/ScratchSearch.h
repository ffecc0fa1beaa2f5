#pragma once
// Finds where a drive's bad stretch ends with few reads. A failing read over a scratch takes the
// drive seconds of its own retries, so reading on piece by piece would fall ever further behind
// the sound. After a failed read the search looks ever further ahead until a read succeeds, then
// halves the stretch between the last failure and the first success until the end is known to
// within a piece. The engine starts it only for failures that run on longer than concealment
// fills, or reads too slow to narrow down: sectors that fail a few at a time, as across a
// scratch over the spiral, are read around instead. Within a stretch it crosses, everything
// before a failing read is taken as bad and heard as silence.
//
// Offsets are frames into the play's sound. The search only answers where to read; the engine
// reads, keeps the sound in time and says what each read gave.

#include <cstdint>
#include <optional>

namespace cdaudio {

class ScratchSearch {
public:
    // The read of [badFrom, badTo) failed; the play's sound is `total` frames long, read in
    // pieces of `piece` frames.
    ScratchSearch(std::int64_t badFrom, std::int64_t badTo, std::int64_t total, std::int64_t piece);

    // Where to read the next piece. Sound before `committed` is in the ring already.
    std::int64_t nextProbe(std::int64_t committed) const;
    void failed(std::int64_t from, std::int64_t to);
    void succeeded(std::int64_t at);

    // Everything before this is bad.
    std::int64_t badEnd() const { return badEnd_; }
    // The nearest place known to read, if any.
    std::optional<std::int64_t> goodAt() const { return goodAt_; }
    // The end of the stretch is known to within a piece from `committed`: silence up to goodAt()
    // and read on from there.
    bool settled(std::int64_t committed) const;
    // The last piece of the play did not read: nothing after the stretch will.
    bool endUnreadable() const { return endUnreadable_; }

private:
    std::int64_t lastPiece() const;

    const std::int64_t total_, piece_;
    std::int64_t badEnd_;
    std::optional<std::int64_t> goodAt_;
    std::int64_t jump_;  // how far past the bad stretch the next look ahead reads
    int failures_ = 1;
    bool endProbed_ = false;
    bool endUnreadable_ = false;
};

}  // namespace cdaudio
