#pragma once
// A disc's tracks as rows a test can compare and print: number, audio or data, and where the
// pregap, INDEX 01 and end lie (LSN), and whether it is flagged for pre-emphasis.

#include <ostream>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"

namespace cdaudio::test {

struct Track {
    int number;
    bool audio;
    int pregap, start, end;
    bool preEmphasis = false;
    bool operator==(const Track&) const = default;
};

inline void PrintTo(const Track& t, std::ostream* os) {
    *os << "{" << t.number << (t.audio ? " audio " : " data ") << t.pregap << " " << t.start << " "
        << t.end << (t.preEmphasis ? " pre-emphasis" : "") << "}";
}

inline std::vector<Track> tracksOf(const DiscToc& toc) {
    std::vector<Track> rows;
    for (const TrackInfo& t : toc.tracks)
        rows.push_back({t.number, t.audio, t.pregapLsn, t.startLsn, t.endLsn, t.preEmphasis});
    return rows;
}

}  // namespace cdaudio::test
