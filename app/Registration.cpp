#include "app/Registration.h"

#include "platform/mci/cdaudio/device/CdAudioDriver.h"

void registerDeviceDrivers() {
    registerCdAudioDriver();
}
