#pragma once
// Where the samples of a RIFF WAVE file lie, for the image readers that name WAVE files: the
// samples are then read in place like any other stretch of bytes, sample-exact at any position,
// and without a decoder.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mci/cdaudio/source/image/RawFile.h"

namespace cdaudio {

struct WavePcm {
    std::int64_t offset = 0;  // of the first sample byte in the file
    std::int64_t bytes = 0;   // whole stereo frames only, as far as the file holds them
};

// Finds the "data" chunk of a WAVE file of 44.1 kHz 16-bit stereo PCM (little-endian, as the
// player plays). On failure returns false and says why in `problem`.
bool findWavePcm(const RawFile& file, WavePcm& pcm, std::string& problem);

// The samples of the WAVE file `file` holds, as bytes from 0; it is kept open. On failure
// returns null and says why in `problem`.
std::unique_ptr<ImageBytes> openWaveSamples(std::unique_ptr<RawFile> file, std::string& problem);

}  // namespace cdaudio
