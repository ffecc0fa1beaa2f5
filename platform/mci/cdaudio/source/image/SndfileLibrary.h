#pragma once
// libsndfile, loaded the first time a cue sheet names a sound file rather than at start-up:
// with its codecs it is nine libraries, and most discs never need it.

#include <sndfile.h>

#include <string>

namespace cdaudio {

struct SndfileLibrary {
    decltype(&sf_open_fd) openDescriptor;
    decltype(&sf_close) close;
    decltype(&sf_seek) seek;
    decltype(&sf_readf_short) readFramesShort;
    decltype(&sf_strerror) errorText;
};

// The loaded library, or null with the reason in `problem` when it cannot be loaded.
// Thread-safe; the library stays loaded for the rest of the process.
const SndfileLibrary* loadSndfileLibrary(std::string& problem);

}  // namespace cdaudio
