#pragma once
// A regular file opened for reading bytes at any offset, for the image readers that parse a
// file's own structure (NRG chunks, WAVE headers) or take samples from any byte of it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/mci/cdaudio/source/image/ImageBytes.h"

namespace cdaudio {

class RawFile final : public ImageBytes {
public:
    RawFile(int fd, std::int64_t size) : fd_(fd), size_(size) {}
    ~RawFile() override;
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    std::int64_t size() const override { return size_; }
    bool read(std::int64_t offset, std::size_t bytes, void* out) const override;

private:
    int fd_;
    std::int64_t size_;
};

// Opens `path` if it is a regular file (a FIFO, device or folder is refused at once); on
// failure returns null and says why in `problem` (without the file's name).
std::unique_ptr<RawFile> openRawFile(const std::filesystem::path& path, std::string& problem);

}  // namespace cdaudio
