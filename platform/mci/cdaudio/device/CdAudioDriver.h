#pragma once
// Registers the CD-audio driver as the device type "CDAudio".

#include "platform/mci/cdaudio/engine/PlaybackSettings.h"
#include "platform/mci/cdaudio/output/AudioOutput.h"

// Plays through the system's default sound output.
void registerCdAudioDriver(cdaudio::PlaybackSettings settings = {});

namespace cdaudio {

// Plays through the outputs that `output` makes (one per open device, created when it first
// plays).
void registerCdAudioDriver(AudioOutputFactory output, PlaybackSettings settings = {});

}  // namespace cdaudio
