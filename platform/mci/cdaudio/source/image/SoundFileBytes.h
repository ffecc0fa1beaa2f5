#pragma once
// Sound files (WAVE, FLAC, AIFF and the other containers libsndfile reads) decoded into the
// bytes a disc would hold: 16-bit little-endian stereo. Only CD-quality PCM is taken, so what
// is played is exactly what the file holds, and never a lossy or resampled copy of it.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/mci/cdaudio/source/image/ImageBytes.h"
#include "platform/mci/cdaudio/source/image/RawFile.h"

namespace cdaudio {

// Opens and checks a sound file; on failure returns null and says why in `problem` (without
// the file's name, which the caller gives as its input wrote it).
std::unique_ptr<ImageBytes> openSoundFileBytes(const std::filesystem::path& path,
                                               std::string& problem);

// The samples of any sound file that `raw` holds open at `path`: a RIFF WAVE file's are read
// in place (WavePcm), byte-exact and without libsndfile; any other container is decoded.
std::unique_ptr<ImageBytes> openSoundBytes(const std::filesystem::path& path,
                                           std::unique_ptr<RawFile> raw, std::string& problem);

// True when the file starts with the mark of a sound container: such a file is decoded,
// whatever name or keyword points at it, and never played as raw samples. Only marks of
// three bytes or more count: an MP3 frame sync alone is eleven bits, as likely the start of
// raw sound.
bool startsLikeSoundContainer(const ImageBytes& file);

}  // namespace cdaudio
