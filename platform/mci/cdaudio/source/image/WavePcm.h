#pragma once
// Where the samples of a RIFF WAVE file lie, for TOC images that name WAVE files: the samples
// are then read like any other stretch of bytes, sample-exact at any position.

#include <cstdint>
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

}  // namespace cdaudio
