#pragma once
// A disc image described as a run of pieces laid end to end from LSN 0: each piece is a
// stretch of one of the image's files, or silence. The cue sheet, TOC file and NRG readers
// describe their images this way and share the source that plays them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/mci/cdaudio/source/DiscSource.h"
#include "platform/mci/cdaudio/source/image/ImageBytes.h"

namespace cdaudio {

// The longest disc an image may describe, in sectors: a day of sound. Real discs hold 80 to 99
// minutes and sheets for long recordings go further, but nothing near this; it is small enough
// that every position fits the 32-bit sector numbers.
inline constexpr std::int64_t kMaxImageSectors = std::int64_t{24} * 60 * 60 * 75;

// Where a piece's bytes come from. A file holds sectors of `stride` bytes, each starting with
// its 2352 bytes of audio (a stride of 2448 means 96 bytes of sub-channel data follow each
// sector). The audio stream of such a file is its sectors' audio bytes back to back, starting
// at byte `base` of the file.
struct PieceSource {
    int file = -1;  // index into MappedImage::files; -1 for silence
    std::int64_t base = 0;
    int stride = kBytesPerSector;
    std::int64_t streamByte = 0;  // where the piece starts in that stream
};

struct ImagePiece {
    std::int64_t discByte = 0;  // where the piece starts, in bytes of audio from LSN 0
    std::int64_t bytes = 0;
    PieceSource from;
};

class MappedImage {
public:
    std::vector<std::unique_ptr<ImageBytes>> files;
    DiscToc toc;

    // Appends `bytes` bytes read from `from` (silence when from.file is -1).
    void append(std::int64_t bytes, const PieceSource& from);
    void appendSilence(std::int64_t bytes) { append(bytes, {}); }

    // How many bytes the pieces so far cover.
    std::int64_t length() const { return length_; }
    const std::vector<ImagePiece>& pieces() const { return pieces_; }

private:
    std::vector<ImagePiece> pieces_;
    std::int64_t length_ = 0;
};

// How many bytes of the audio stream lie in `bytes` bytes of a file with sectors of `stride`
// bytes: every whole sector gives 2352, a partial one what it holds of its first 2352.
std::int64_t audioBytesIn(std::int64_t bytes, int stride);

// Checks the image and turns it into a source: it must have tracks, audio among them, and the
// first and last sector of every audio track must read (of a sound file decoded on read: lie
// within its length). `image` names the image in messages.
OpenedSource openMappedImage(MappedImage image, const std::string& name);

}  // namespace cdaudio
