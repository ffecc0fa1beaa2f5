#pragma once

#include "platform/mci/cdaudio/device/CdAudioDriver.h"

// Installs the device drivers: the CD-audio driver on libcdio and the system's sound output,
// playing as `settings` say.
void registerDeviceDrivers(cdaudio::PlaybackSettings settings = {});
