#pragma once
// Titles and performers out of the raw CD-Text packs an image stores (decoded into UTF-8).

#include <cstddef>
#include <cstdint>

#include "platform/mci/cdaudio/disc/DiscText.h"

namespace cdaudio {

// The disc's and the tracks' text, in the first language block, for tracks first..last, from
// raw CD-Text packs (18 bytes each, without a drive's 4-byte header), as an image stores them.
// Packs that do not decode give no text.
DiscText discTextFromPacks(const std::uint8_t* packs, std::size_t size, int first, int last);

}  // namespace cdaudio
