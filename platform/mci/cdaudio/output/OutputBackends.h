#pragma once
// The list of sound backends, apart from the contract in AudioOutput.h: the server-or-ALSA
// choice and the tests name them, the engine never does.

#include <memory>

#include "platform/mci/cdaudio/output/AudioOutput.h"

namespace cdaudio {

// The system's default output through ALSA.
std::unique_ptr<AudioOutput> makeAlsaOutput();

// A stream of the user's sound server.
class ServerOutput : public AudioOutput {
public:
    // Whether the last start() failed because no server answered at all (no client library,
    // nothing listening), as against a server that answered and then refused: only the first
    // makes ALSA worth a try.
    virtual bool foundNoServer() const = 0;
};
std::unique_ptr<ServerOutput> makePulseOutput();

}  // namespace cdaudio
