#pragma once
// The disc's MusicBrainz disc ID: a digest of its table of contents as a pressed disc has it.
// Drives and images take the same path, so the ID of a rip equals the ID of its CD.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"

namespace cdaudio {

// The table that the ID is computed from, in sectors counted from the start of the lead-in
// (LSN + 150): the first and last track numbers, the lead-out and each track's start.
struct IdTable {
    int first = 0;
    int last = 0;
    int leadOut = 0;
    std::array<int, 100> starts{};  // starts[n] is track n's; unused entries are 0
};

// The tables a disc may be known by, in the order to look them up. A disc with data tracks
// after its audio (an enhanced CD) is identified by its audio session alone: the data and the
// session gap before them are left out. A drive's table already ends the audio where the
// session ends, 11400 sectors before the data: one table. In an image the audio runs on up to
// the data track, and the image cannot tell whether the gap is in its last track (a TOC read
// from the disc keeps the disc's positions) or was left out (the data follow the audio at
// once): first the pressed disc's own table, whose lead-out lies 11400 sectors before the data
// track's start, when that leaves the last audio track 4 s at least, then the one that ends
// the audio where the data begin. A disc that starts with data keeps every track. None for a
// disc without audio.
std::vector<IdTable> idTablesOf(const DiscToc& toc);

// The first of them.
std::optional<IdTable> idTableOf(const DiscToc& toc);

// The ID of a table (28 characters), or empty text when the table is not one of an audio CD
// (or the disc ID library is missing).
std::string discIdOf(const IdTable& table);

// The table as the web service's `toc` parameter: the first and last track, the lead-out and
// each track's start, joined by '+'.
std::string tocParameterOf(const IdTable& table);

// The ID of the first table: empty for a disc that has none.
std::string discIdOf(const DiscToc& toc);

}  // namespace cdaudio
