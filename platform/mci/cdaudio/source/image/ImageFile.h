#pragma once
// One file that a cue sheet names: raw sectors (BINARY) or decoded samples (a sound file). Its
// length and the offsets the layout gives in it are in the file's own unit: bytes for raw
// files, stereo frames for decoded ones.

#include <cstdint>
#include <memory>

#include "platform/mci/cdaudio/source/image/ImageBytes.h"

namespace cdaudio {

struct ImageFile {
    std::unique_ptr<ImageBytes> bytes;  // decoded files answer 16-bit little-endian stereo
    bool rawSectors = true;             // false for decoded samples

    // True for raw sectors (unit: bytes, in the size of each track's sectors), false for
    // decoded samples (unit: stereo frames of 4 bytes).
    bool holdsRawSectors() const { return rawSectors; }
    std::int64_t bytesPerUnit() const { return rawSectors ? 1 : 4; }

    // The file's length in its unit, as measured when it was opened.
    std::int64_t length() const { return bytes->size() / bytesPerUnit(); }
};

}  // namespace cdaudio
