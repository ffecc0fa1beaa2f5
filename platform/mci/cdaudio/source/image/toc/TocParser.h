#pragma once
// The grammar of cdrdao TOC files, as far as playing them needs: the tracks in order, each a
// run of silence and stretches of data files, and where its pregap ends. Catalog numbers,
// flags, ISRC codes and CD-TEXT blocks are checked for form and otherwise skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscText.h"
#include "platform/mci/cdaudio/source/image/toc/TocLexer.h"

namespace cdaudio {

// A length or position: a time in sectors, or a plain number, which counts samples (4 bytes)
// in an audio track and bytes in a data track.
struct TocLength {
    bool sectors = false;
    std::int64_t value = 0;
};

struct TocItem {
    bool silence = false;             // SILENCE or ZERO; otherwise a stretch of a file
    std::string name;                 // the file as written
    std::int64_t offset = 0;          // "#n": bytes to skip at the start of the file
    TocLength start;                  // where the stretch starts, after the skipped bytes
    std::optional<TocLength> length;  // of the silence or the stretch; absent or 0: to the end
    int line = 0;
};

struct TocTrack {
    bool audio = true;
    int sectorBytes = 2352;  // bytes per sector in the track's files, sub-channel data included
    std::vector<TocItem> items;
    std::optional<std::int64_t> pregapSectors;  // START m:s:f or PREGAP m:s:f
    std::optional<std::size_t> startAfter;      // START alone: after this many items
    int line = 0;
    TextFields text;           // TITLE and PERFORMER of its CD_TEXT block's first language
    bool preEmphasis = false;  // PRE_EMPHASIS, unless a NO PRE_EMPHASIS came after it
};

struct TocSheet {
    std::vector<TocTrack> tracks;
    std::string problem;  // "line N: ..." when the file is not a valid TOC
    TextFields text;      // the disc's, from the CD_TEXT block before the first track
};

TocSheet parseToc(const std::vector<TocToken>& tokens);

}  // namespace cdaudio
