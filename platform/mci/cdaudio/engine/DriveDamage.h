#pragma once
// What a play has learnt of a drive's damaged sectors, and where it expects the next ones. A
// scratch across the disc is crossed once a revolution, so the sectors that fail recur at a
// steady stride (10 to 25 sectors, longer towards the edge): after two runs of failed sectors
// with sectors read well between them the next is expected one stride on, and the good sectors
// between can be read straight without a failing read first.

#include <cstdint>
#include <optional>
#include <set>

namespace cdaudio {

class DriveDamage {
public:
    void failed(std::int32_t lsn);
    // A sector near failures left unread: runs of failures with one between them show no stride,
    // as a long scratch along the spiral that was only read here and there would.
    void unread(std::int32_t lsn);
    bool known(std::int32_t lsn) const { return bad_.contains(lsn); }
    // Sectors from `lsn` to the end of the predicted run of failures it falls in; 0 if none.
    int predicted(std::int32_t lsn) const;
    // Sectors from `lsn`, at most `most`, before the first known or predicted failure.
    int clearAhead(std::int32_t lsn, int most) const;
    // A predicted run read well: no prediction until failures show the stride again.
    void refuted();
    // Whether failures recur at a stride that predicts the next.
    bool striding() const { return stride().has_value(); }

private:
    struct Stride {
        std::int32_t last;  // the start of the last run of failures
        int every;          // sectors from one run's start to the next
        int length;         // sectors in a run
    };
    std::optional<Stride> stride() const;

    std::set<std::int32_t> bad_;
    std::set<std::int32_t> unread_;
    std::int32_t refutedAt_ = -1;  // the last run's start when a prediction was refuted
};

}  // namespace cdaudio
