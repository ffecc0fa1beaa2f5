#pragma once
// Lays the tracks of a parsed cue sheet out on the disc: where each track and its pregap start,
// and which stretch of which file holds each run of sectors.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/CueSheetScan.h"
#include "platform/mci/cdaudio/DiscToc.h"
#include "platform/mci/cdaudio/ImageFile.h"

struct Cd;

namespace cdaudio {

struct CueSegment {
    std::int32_t lsn = 0;
    std::int32_t count = 0;
    int file = -1;            // index into the sheet's files; -1 for silence or data
    std::int64_t offset = 0;  // in the file's unit
};

struct CueTrackFile {
    ImageFile* file = nullptr;
    bool raw = true;   // raw sectors (BINARY) rather than decoded samples
    std::string name;  // as the sheet names it, for messages
    int index = 0;     // index of the file, for CueSegment::file
};

struct CueLayout {
    DiscToc toc;
    std::vector<CueSegment> segments;  // in disc order, without holes
    std::string problem;               // empty when the sheet and its files agree
};

// `files` holds, for each track of the sheet in order, the file it lies in.
CueLayout layOutCueSheet(const Cd* cd, const CueSheetScan& scan,
                         const std::vector<CueTrackFile>& files);

}  // namespace cdaudio
