// Sound files named by a cue sheet, decoded by SoundFileBytes and read a sector at a time.

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/ImageFile.h"
#include "platform/mci/cdaudio/source/image/SoundFileBytes.h"

namespace cdaudio {
namespace {

// Stereo frames of 16-bit samples.
constexpr std::int64_t kFrameBytes = 4;

class WaveImageFile final : public ImageFile {
public:
    explicit WaveImageFile(std::unique_ptr<ImageBytes> sound) : sound_(std::move(sound)) {}

    std::int64_t length() const override { return sound_->size() / kFrameBytes; }
    bool holdsRawSectors() const override { return false; }
    std::int64_t unitsPerAudioSector() const override { return kFramesPerSector; }

    bool readAudio(std::int64_t offset, int count, std::uint8_t* out) override {
        return sound_->read(offset * kFrameBytes, static_cast<std::size_t>(count) * kBytesPerSector,
                            out);
    }

private:
    std::unique_ptr<ImageBytes> sound_;
};

}  // namespace

std::unique_ptr<ImageFile> openWaveImageFile(const std::filesystem::path& path,
                                             std::string& problem) {
    std::unique_ptr<ImageBytes> sound = openSoundFileBytes(path, problem);
    if (!sound) return nullptr;
    return std::make_unique<WaveImageFile>(std::move(sound));
}

}  // namespace cdaudio
