#pragma once
// Sends the desktop's media panel's requests beyond the window's buttons to the device: the
// loudness of the player's own sound, and a jump within the current track. Sent through the
// command interface; the window's display follows at its next tick. GUI thread only.

#include <cstdint>

#include "platform/mci/MciTypes.h"

namespace desktop {

// The device's loudness, 0..1; 1 where it has none of its own or does not answer.
double readVolume(mci::DeviceId device);

// Sets the device's loudness (clamped to 0..1). False when its sound plays at full only, or
// for NaN, which leaves the loudness as it is.
bool writeVolume(mci::DeviceId device, double volume);

// Moves to `us` microseconds into track `track` (assumed to lie within it) and, when
// `playOn`, plays on from there; otherwise the disc stands there, stopped.
bool seekInTrack(mci::DeviceId device, int track, std::int64_t us, bool playOn);

}  // namespace desktop
