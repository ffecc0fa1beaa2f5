#pragma once
// How the player plays what it reads: the choices the user makes when starting it.

namespace cdaudio {

struct PlaybackSettings {
    // Tracks mastered with pre-emphasis are played through the de-emphasis curve; off, their
    // samples are played as the disc holds them.
    bool deemphasis = true;
};

}  // namespace cdaudio
