#pragma once
// The disc's MusicBrainz disc ID: a digest of its table of contents as a pressed disc has it.
// Drives and images take the same path, so the ID of a rip equals the ID of its CD.

#include <array>
#include <optional>
#include <string>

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

// A disc with data tracks after its audio (an enhanced CD) is identified by its audio session
// alone: the data and the session gap before them are left out, whether the gap is in the table
// (a drive) or not (an image, where the data follow the audio at once). A disc that starts with
// data keeps every track. Nothing for a disc without audio.
std::optional<IdTable> idTableOf(const DiscToc& toc);

// The ID of a table (28 characters), or empty text when the table is not one of an audio CD.
std::string discIdOf(const IdTable& table);

// Both at once: the ID of a disc, empty for a disc that has none.
std::string discIdOf(const DiscToc& toc);

}  // namespace cdaudio
