#pragma once
// A cue sheet as read from its text: the files it names and its tracks, with every position
// still relative to the file it lies in. Reading checks the sheet's grammar and the order of its
// positions; laying the tracks out on a disc (CueSheetLayout) needs the files themselves.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscText.h"

namespace cdaudio {

struct CueFile {
    std::string name;  // as the sheet writes it, backslashes turned into slashes
    std::string type;  // upper case: BINARY, WAVE, MOTOROLA, AIFF, MP3
};

// A place in one of the sheet's files, in sectors (1/75 s) from the file's start.
struct CuePosition {
    int file = -1;  // index into CueSheet::files; -1 while not given
    std::int32_t sector = 0;
};

struct CueTrack {
    int writtenNumber = 0;  // as written after TRACK, for messages
    bool audio = true;
    int sectorBytes = 2352;  // the size of one of its sectors in a BINARY file
    bool hasIndex0 = false;
    CuePosition index0;               // where its pregap's sound starts, when the sheet stores one
    CuePosition index1;               // where the track itself starts
    std::int32_t pregapSilence = 0;   // PREGAP: silence before the track, in sectors
    std::int32_t postgapSilence = 0;  // POSTGAP: silence after it, in sectors
    TextFields text;                  // its TITLE and PERFORMER
    bool preEmphasis = false;         // FLAGS names PRE
    // A ripper's stand-in for a data track that it did not read: the last track, not audio,
    // without INDEX 01 and after the last FILE. It only ends the track before at its INDEX 00,
    // and is left off the disc.
    bool placeholder = false;

    // The first position the track names: its INDEX 00 when it has one, else its INDEX 01.
    const CuePosition& first() const { return hasIndex0 ? index0 : index1; }
};

struct CueSheet {
    std::vector<CueFile> files;    // one per FILE line, in sheet order; a name may come again
    std::vector<CueTrack> tracks;  // in sheet order
    TextFields text;               // TITLE and PERFORMER before the first TRACK
    std::string problem;           // empty when the sheet is sound; then there is a track
};

// Reads a sheet's text (without a byte-order mark). Keywords, file types and track modes are
// taken in any case; lines may end in LF, CRLF or CR alone.
CueSheet parseCueSheet(std::string_view text);

}  // namespace cdaudio
