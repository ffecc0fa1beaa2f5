#pragma once
// Lays the tracks of a read cue sheet out on the disc: where each track and its pregap start,
// and which stretch of which file holds each run of sectors.
//
// The disc runs through the sheet's files in order. A track lasts from its INDEX 01 to the
// first position of the next track in the same file, or to the end of its file. A stored pregap
// runs from INDEX 00 to INDEX 01; when INDEX 00 lies in an earlier file than INDEX 01 (gaps
// kept at the end of the previous track's file), it is that file's tail and then the start of
// the track's own file up to INDEX 01. PREGAP and POSTGAP add silence before and after. A
// ripper's placeholder for a data track it did not read ends the track before it at its
// INDEX 00, as the next track's first position does, and is left off the disc.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/ImageFile.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetParser.h"

namespace cdaudio {

struct CueSegment {
    std::int32_t lsn = 0;
    std::int32_t count = 0;
    int file = -1;            // index into the sheet's files; -1 for silence or data
    std::int64_t offset = 0;  // in the file's unit
};

struct CueLayout {
    DiscToc toc;                       // tracks numbered 1..N in sheet order
    std::vector<CueSegment> segments;  // in disc order, without holes
    std::string problem;               // empty when the sheet and its files agree
};

// `files` holds the opened file for each of the sheet's files, in the same order.
CueLayout layOutCueSheet(const CueSheet& sheet, const std::vector<ImageFile*>& files);

}  // namespace cdaudio
