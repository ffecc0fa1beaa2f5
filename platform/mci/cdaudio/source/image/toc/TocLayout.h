#pragma once
// Lays the tracks of a parsed TOC file out on the disc from LSN 0: opens the files they name,
// measures what the TOC leaves to the files' lengths, and maps every sector to its bytes.

#include <filesystem>
#include <string>

#include "platform/mci/cdaudio/source/image/MappedImage.h"
#include "platform/mci/cdaudio/source/image/toc/TocParser.h"

namespace cdaudio {

// Relative file names are found in `folder`, the TOC file's own. On failure returns false and
// says why in `problem` ("line N: ...").
bool layOutToc(const TocSheet& sheet, const std::filesystem::path& folder, MappedImage& image,
               std::string& problem);

}  // namespace cdaudio
