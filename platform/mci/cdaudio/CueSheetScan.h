#pragma once
// A first pass over a cue sheet for what the sheet parser does not report: the type of each
// FILE, the number written after each TRACK, and times whose seconds or frames are out of range.

#include <string>
#include <string_view>
#include <vector>

namespace cdaudio {

struct CueSheetScan {
    std::vector<std::string> fileTypes;  // upper case, one per FILE line, in order
    std::vector<int> trackNumbers;       // one per TRACK line, in order
    std::vector<int> trackFiles;         // index into fileTypes of each track's FILE
    std::string problem;                 // empty when the sheet looks sound
};

CueSheetScan scanCueSheet(std::string_view text);

}  // namespace cdaudio
