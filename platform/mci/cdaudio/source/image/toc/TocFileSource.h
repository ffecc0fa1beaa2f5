#pragma once
// cdrdao TOC images: a text file that lists the tracks and the files their sound comes from
// (raw sectors, or WAVE files), relative to the TOC file's own folder. Raw audio is played as
// the files store it (16-bit little-endian stereo). Nothing is written anywhere.

#include <filesystem>
#include <string>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

// Reads the TOC file (at most 1 MiB; a larger file is refused from its size), opens every file
// it names and reads the first and last sector of every audio track.
OpenedSource openTocFile(const std::filesystem::path& toc);

// The same for a TOC already read: `text` as if it were the file `toc`.
OpenedSource openTocText(const std::string& text, const std::filesystem::path& toc);

}  // namespace cdaudio
