#pragma once
// A small cue sheet reader for the virtual drive: one BINARY file, tracks of AUDIO, MODE1/2352 or
// MODE2/2352, INDEX 00 and 01, FLAGS PRE, CATALOG, and TITLE and PERFORMER for the disc's CD-Text.
// Anything else that changes the layout is refused with the line it stands on, so a test never runs
// against a disc other than the one it described.

#include <cstdint>
#include <string>
#include <vector>

#include "DiscModel.h"

namespace vdrive {

struct CueTrack {
    int number = 0;
    TrackMode mode = TrackMode::Audio;
    std::int32_t index0 = -1;  // sectors into the file; -1 without INDEX 00
    std::int32_t index1 = -1;
    bool preEmphasis = false;  // FLAGS names PRE
};

struct CueSheet {
    std::string fileName;
    std::string catalog;
    std::vector<CueTrack> tracks;
    // Entry 0 is the disc's, entry N the Nth track's; without quotes. Empty where not given.
    std::vector<std::string> titles, performers;
};

// Parses text; answers an empty string, or a message "line N: ..." naming the first fault.
std::string parseCueSheet(const std::string& text, CueSheet& sheet);

}  // namespace vdrive
