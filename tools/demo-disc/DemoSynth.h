#pragma once
// A tiny synthesiser for the demo disc: soft chord pads, an arpeggio and a bass line over a
// chord progression, rendered as 44.1 kHz stereo floating-point samples.

#include <vector>

namespace demo {

struct Chord {
    int root;                // MIDI note number of the bass note
    std::vector<int> notes;  // MIDI note numbers of the chord tones
};

struct Piece {
    std::vector<Chord> progression;
    double secondsPerChord = 2.0;
    int arpeggioStepsPerChord = 8;
    int repeats = 2;
};

// Interleaved left/right samples in -1..1, with a fade in and out.
std::vector<float> render(const Piece& piece);

}  // namespace demo
