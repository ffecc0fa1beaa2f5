#pragma once
// cdrdao TOC and NRG images, read through libcdio.

#include <string>

#include "platform/mci/cdaudio/DiscSource.h"

namespace cdaudio {

enum class CdioImageKind { Cdrdao, Nrg };

// Opens the image and reads the first and last sector of every audio track, so an image whose
// data file is missing or cut short fails here instead of during play.
OpenedSource openCdioImage(const std::string& path, CdioImageKind kind);

}  // namespace cdaudio
