// Raw sector files, read with pread (through RawFile) so a file that shrinks after opening
// shows up as a short read instead of stale data.

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/ImageFile.h"
#include "platform/mci/cdaudio/source/image/RawFile.h"

namespace cdaudio {
namespace {

class BinaryImageFile final : public ImageFile {
public:
    explicit BinaryImageFile(std::unique_ptr<RawFile> file) : file_(std::move(file)) {}

    std::int64_t length() const override { return file_->size(); }
    bool holdsRawSectors() const override { return true; }
    std::int64_t unitsPerAudioSector() const override { return kBytesPerSector; }

    bool readAudio(std::int64_t offset, int count, std::uint8_t* out) override {
        return file_->read(offset, static_cast<std::size_t>(count) * kBytesPerSector, out);
    }

private:
    std::unique_ptr<RawFile> file_;
};

}  // namespace

std::unique_ptr<ImageFile> openBinaryImageFile(const std::filesystem::path& path,
                                               std::string& problem) {
    std::unique_ptr<RawFile> file = openRawFile(path, problem);
    if (!file) return nullptr;
    return std::make_unique<BinaryImageFile>(std::move(file));
}

}  // namespace cdaudio
