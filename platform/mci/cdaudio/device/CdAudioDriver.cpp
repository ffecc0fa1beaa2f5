#include "platform/mci/cdaudio/device/CdAudioDriver.h"

#include "platform/mci/Mci.h"
#include "platform/mci/cdaudio/device/CdAudioDevice.h"

void registerCdAudioDriver(cdaudio::PlaybackSettings settings) {
    cdaudio::registerCdAudioDriver(cdaudio::makeSoundOutput, settings);
}

namespace cdaudio {

void registerCdAudioDriver(AudioOutputFactory output, PlaybackSettings settings) {
    mci::registerDeviceType("CDAudio", [output, settings] {
        return std::make_unique<CdAudioDevice>(output, settings);
    });
}

}  // namespace cdaudio
