#pragma once
// The list of sound backends, apart from the contract in AudioOutput.h: the server-or-ALSA
// choice and the tests name them, the engine never does.

#include <memory>

#include "platform/mci/cdaudio/output/AudioOutput.h"

namespace cdaudio {

// The system's default output through ALSA.
std::unique_ptr<AudioOutput> makeAlsaOutput();
// A stream of the user's sound server; start() answers "no sound server: ..." without one.
std::unique_ptr<AudioOutput> makePulseOutput();

}  // namespace cdaudio
