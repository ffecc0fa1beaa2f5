/*
 * Passes the playback settings on unchanged to the CD-audio driver's registration.
 */
#include "app/DeviceDrivers.h"

void registerDeviceDrivers(cdaudio::PlaybackSettings settings) {
    registerCdAudioDriver(settings);
}
