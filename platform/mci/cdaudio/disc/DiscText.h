#pragma once
// The words a disc carries about itself: a title and a performer for the disc and for each
// track, from the disc's CD-Text or an image's own text. All UTF-8; empty when not given.

#include <string>
#include <string_view>
#include <vector>

namespace cdaudio {

struct TextFields {
    std::string title;
    std::string performer;

    bool empty() const { return title.empty() && performer.empty(); }
};

struct DiscText {
    TextFields disc;
    std::vector<TextFields> tracks;  // indexed by track number as the disc numbers them

    const TextFields& track(int number) const;
    void setTrack(int number, TextFields fields);  // numbers 1..99; others are dropped
};

// Text from an image file, which may be UTF-8 or a single-byte code page: valid UTF-8 is kept,
// anything else is read as Latin-1. Control characters (C0, DEL, C1) become spaces, the
// bidirectional embeddings, overrides and isolates are removed; the result is bounded, and
// never cut within a character.
std::string textFromImage(std::string_view bytes);

}  // namespace cdaudio
