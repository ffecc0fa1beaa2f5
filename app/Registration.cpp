/*
 * Hands the given playback settings to the CD-audio driver's registration.
 */
#include "app/Registration.h"

void registerDeviceDrivers(cdaudio::PlaybackSettings settings) {
    registerCdAudioDriver(settings);
}
