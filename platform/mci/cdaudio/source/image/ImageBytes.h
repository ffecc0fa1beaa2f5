#pragma once
// The bytes an image reader lays out on a disc: a file's own bytes, or the decoded samples of
// a sound file as 16-bit little-endian stereo, read the same way at any byte offset.

#include <cstddef>
#include <cstdint>

namespace cdaudio {

class ImageBytes {
public:
    virtual ~ImageBytes() = default;

    // How many bytes there are, as measured when the file was opened.
    virtual std::int64_t size() const = 0;

    // Reads exactly `bytes` bytes from `offset`. False when the file ends early (it may have
    // shrunk since it was opened) or cannot be read.
    virtual bool read(std::int64_t offset, std::size_t bytes, void* out) const = 0;

    // True for sound decoded when it is read, its length taken from the file's header: reading
    // it only to check it would open its decoder, so a check of the image takes its length.
    virtual bool decodedOnRead() const { return false; }
};

}  // namespace cdaudio
