#pragma once
// NRG disc images: one file that holds the sectors of every track, described by the chunk
// chain at its end. Audio is played as the file stores it (16-bit little-endian stereo).

#include <filesystem>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

// True when `path` is a regular file that ends with an NRG footer; how NRG images are told
// apart from other files whatever their name.
bool isNrgImage(const std::filesystem::path& path);

// Opens the image, checks its whole structure and reads the first and last sector of every
// audio track.
OpenedSource openNrgImage(const std::filesystem::path& path);

}  // namespace cdaudio
