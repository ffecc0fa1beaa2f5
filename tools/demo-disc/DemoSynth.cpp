/*
 * Renders a piece to interleaved stereo samples at 44100 Hz. The buffer is sized first, then each
 * chord adds its pad, bass and arpeggio voices on top of what is already there. Levels may exceed
 * full scale while voices pile up; one final pass over the whole buffer sets the peak and fades
 * both ends.
 */
#include "DemoSynth.h"

#include <algorithm>
#include <cmath>

namespace demo {
namespace {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

double frequency(int midiNote) {
    // Note 69 is 440 Hz and 12 notes make an octave, so 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// addChord fills this by position, so the order of the fields must not change.
struct Voice {
    double start = 0, length = 0;  // seconds
    double freq = 0, amp = 0, pan = 0.5;
    double attack = 0.01, release = 0.3;
    double brightness = 0.3;  // weight of the upper partials
};

// Adds one note: three partials under an attack/decay envelope, so it sounds like a soft
// electric piano rather than a bare sine.
void addVoice(std::vector<float>& out, const Voice& v) {
    const auto first = static_cast<std::size_t>(v.start * kRate);
    const auto count = static_cast<std::size_t>((v.length + v.release) * kRate);
    // Equal-power panning: 0 is left, 1 is right, and 0.5 gives both sides 0.707, so loudness
    // stays even across the field.
    const double left = std::cos(v.pan * kPi / 2), right = std::sin(v.pan * kPi / 2);
    // The second condition cuts a note off at the end of the buffer.
    for (std::size_t i = 0; i < count && (first + i) * 2 + 1 < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / v.attack) * std::exp(-t * 1.2 / (v.length + v.release));
        // Brings the level down to zero exactly at length + release, so the note ends without a
        // click.
        if (t > v.length) env *= std::max(0.0, 1.0 - (t - v.length) / v.release);
        const double phase = 2 * kPi * v.freq * t;
        const double s =
            std::sin(phase) + v.brightness * (0.5 * std::sin(2 * phase) * std::exp(-t * 3) +
                                              0.25 * std::sin(3 * phase) * std::exp(-t * 5));
        const double value = s * env * v.amp;
        out[(first + i) * 2] += static_cast<float>(value * left);
        out[(first + i) * 2 + 1] += static_cast<float>(value * right);
    }
}

void addChord(std::vector<float>& out, const Chord& chord, double at, const Piece& piece) {
    const double span = piece.secondsPerChord;
    for (std::size_t n = 0; n < chord.notes.size(); ++n)  // the pad, spread across the stereo field
        addVoice(out, {at, span, frequency(chord.notes[n]), 0.07,
                       0.3 + 0.2 * static_cast<double>(n), 0.4, 0.8, 0.1});
    addVoice(out, {at, span * 0.9, frequency(chord.root - 12), 0.16, 0.5, 0.02, 0.4, 0.2});
    const double step = span / piece.arpeggioStepsPerChord;
    for (int s = 0; s < piece.arpeggioStepsPerChord; ++s) {
        // Every second group of three steps is an octave higher: with three notes, steps 0 to 2
        // play the chord, 3 to 5 repeat it higher, and 6 returns to the start.
        const int note = chord.notes[static_cast<std::size_t>(s) % chord.notes.size()] +
                         (s / 3 % 2 == 1 ? 12 : 0);
        addVoice(out, {at + s * step, step * 0.8, frequency(note), 0.09, 0.35 + 0.3 * (s % 2),
                       0.005, 0.25, 0.6});
    }
}

void normalizeAndFade(std::vector<float>& out) {
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // A silent buffer keeps a gain of 1 instead of dividing by zero.
    const float gain = peak > 0 ? 0.7f / peak : 1.0f;
    const std::size_t frames = out.size() / 2, fade = static_cast<std::size_t>(kRate * 0.8);
    for (std::size_t i = 0; i < frames; ++i) {
        // Rises from 0 to 1 over the first 0.8 seconds and falls likewise at the end; in between
        // the minimum is `fade`, which gives 1.
        const float edge =
            static_cast<float>(std::min({i, frames - 1 - i, fade})) / static_cast<float>(fade);
        out[2 * i] *= gain * edge;
        out[2 * i + 1] *= gain * edge;
    }
}

}  // namespace

std::vector<float> render(const Piece& piece) {
    // The extra second covers the 0.1 second lead-in and the last pad's 0.8 second release.
    const double seconds =
        piece.secondsPerChord * static_cast<double>(piece.progression.size()) * piece.repeats + 1.0;
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2, 0.0f);
    double at = 0.1;
    for (int r = 0; r < piece.repeats; ++r)
        for (const Chord& chord : piece.progression) {
            addChord(out, chord, at, piece);
            at += piece.secondsPerChord;
        }
    normalizeAndFade(out);
    return out;
}

}  // namespace demo
