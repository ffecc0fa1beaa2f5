#include "app/Registration.h"

#include "platform/mci/cdaudio/CdAudioDriver.h"

void registerDeviceDrivers() {
    registerCdAudioDriver();
}
