#include "platform/mci/cdaudio/device/CdAudioDriver.h"

#include "platform/mci/Mci.h"
#include "platform/mci/cdaudio/device/CdAudioDevice.h"

void registerCdAudioDriver() {
    cdaudio::registerCdAudioDriver(cdaudio::makeSoundOutput);
}

namespace cdaudio {

void registerCdAudioDriver(AudioOutputFactory output) {
    mci::registerDeviceType("CDAudio",
                            [output] { return std::make_unique<CdAudioDevice>(output); });
}

}  // namespace cdaudio
