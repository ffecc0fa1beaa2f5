// Raw sector files, read with pread so a file that shrinks after opening shows up as a short
// read instead of stale data.

#include <unistd.h>

#include <cerrno>

#include "platform/mci/cdaudio/DiscToc.h"
#include "platform/mci/cdaudio/ImageFile.h"
#include "platform/mci/cdaudio/RegularFile.h"

namespace cdaudio {
namespace {

class BinaryImageFile final : public ImageFile {
public:
    BinaryImageFile(int fd, std::int64_t size) : fd_(fd), size_(size) {}
    ~BinaryImageFile() override { ::close(fd_); }
    BinaryImageFile(const BinaryImageFile&) = delete;
    BinaryImageFile& operator=(const BinaryImageFile&) = delete;

    std::int64_t length() const override { return size_; }
    std::int64_t unitsPerAudioSector() const override { return kBytesPerSector; }

    bool readAudio(std::int64_t offset, int count, std::uint8_t* out) override {
        std::size_t wanted = static_cast<std::size_t>(count) * kBytesPerSector;
        while (wanted > 0) {
            const ssize_t got = ::pread(fd_, out, wanted, offset);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            out += got;
            offset += got;
            wanted -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::int64_t size_;
};

}  // namespace

std::unique_ptr<ImageFile> openBinaryImageFile(const std::filesystem::path& path,
                                               std::string& problem) {
    const RegularFile file = openRegularFile(path, problem);
    if (file.fd < 0) return nullptr;
    return std::make_unique<BinaryImageFile>(file.fd, file.size);
}

}  // namespace cdaudio
