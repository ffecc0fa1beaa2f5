#pragma once
// One file that a cue sheet names: raw sectors (BINARY) or decoded samples (a sound file). Offsets
// and lengths are in the file's own unit: bytes for raw files, stereo frames for decoded ones.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace cdaudio {

class ImageFile {
public:
    virtual ~ImageFile() = default;

    // The file's length in its unit, as measured when it was opened.
    virtual std::int64_t length() const = 0;

    // True for raw sectors (unit: bytes, in the size of each track's sectors), false for
    // decoded samples (unit: stereo frames).
    virtual bool holdsRawSectors() const = 0;

    // How many units one audio sector takes.
    virtual std::int64_t unitsPerAudioSector() const = 0;

    // Reads `count` audio sectors starting `offset` units into the file, as 16-bit little-endian
    // stereo. False when the file ends early or cannot be read.
    virtual bool readAudio(std::int64_t offset, int count, std::uint8_t* out) = 0;
};

// Opens a file of raw sectors; on failure returns null and says why in `problem` (without the
// file's name, which the caller gives as its sheet wrote it).
std::unique_ptr<ImageFile> openBinaryImageFile(const std::filesystem::path& path,
                                               std::string& problem);

// Opens a sound file of any container libsndfile reads, which must hold 44.1 kHz 16-bit
// stereo PCM.
std::unique_ptr<ImageFile> openWaveImageFile(const std::filesystem::path& path,
                                             std::string& problem);

}  // namespace cdaudio
