// Sound files named by a cue sheet, decoded with libsndfile. Only CD-quality PCM is taken, so
// what is played is exactly what the file holds. The file is opened here, as only a regular file
// may be, and libsndfile reads the open descriptor: left to open a FIFO by its name, it would
// wait for a writer forever.

#include <unistd.h>

#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/ImageFile.h"
#include "platform/mci/cdaudio/source/image/RegularFile.h"
#include "platform/mci/cdaudio/source/image/SndfileLibrary.h"

namespace cdaudio {
namespace {

class WaveImageFile final : public ImageFile {
public:
    WaveImageFile(const SndfileLibrary& sndfile, SNDFILE* file, int fd, std::int64_t frames)
        : sndfile_(sndfile), file_(file), fd_(fd), frames_(frames) {}
    ~WaveImageFile() override {
        sndfile_.close(file_);
        ::close(fd_);
    }
    WaveImageFile(const WaveImageFile&) = delete;
    WaveImageFile& operator=(const WaveImageFile&) = delete;

    std::int64_t length() const override { return frames_; }
    std::int64_t unitsPerAudioSector() const override { return kFramesPerSector; }

    bool readAudio(std::int64_t offset, int count, std::uint8_t* out) override {
        const sf_count_t frames = sf_count_t{count} * kFramesPerSector;
        if (sndfile_.seek(file_, offset, SEEK_SET) != offset) return false;
        samples_.resize(static_cast<std::size_t>(frames) * 2);
        if (sndfile_.readFramesShort(file_, samples_.data(), frames) != frames) return false;
        // Written out byte by byte so the result is little-endian on any host.
        for (short sample : samples_) {
            const auto value = static_cast<std::uint16_t>(sample);
            *out++ = static_cast<std::uint8_t>(value & 0xff);
            *out++ = static_cast<std::uint8_t>(value >> 8);
        }
        return true;
    }

private:
    const SndfileLibrary& sndfile_;
    SNDFILE* file_;
    int fd_;  // owned here: libsndfile is told to leave it open
    std::int64_t frames_;
    std::vector<short> samples_;
};

}  // namespace

std::unique_ptr<ImageFile> openWaveImageFile(const std::filesystem::path& path,
                                             std::string& problem) {
    const SndfileLibrary* sndfile = loadSndfileLibrary(problem);
    if (sndfile == nullptr) {
        problem = "sound files cannot be read: " + problem;
        return nullptr;
    }
    const RegularFile opened = openRegularFile(path, problem);
    if (opened.fd < 0) return nullptr;
    SF_INFO info{};
    SNDFILE* file = sndfile->openDescriptor(opened.fd, SFM_READ, &info, SF_FALSE);
    if (file == nullptr) {
        problem = sndfile->errorText(nullptr);
        ::close(opened.fd);
        return nullptr;
    }
    if (info.samplerate != kSampleRate || info.channels != 2 ||
        (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16) {
        sndfile->close(file);
        ::close(opened.fd);
        problem = "not 44.1 kHz 16-bit stereo PCM";
        return nullptr;
    }
    return std::make_unique<WaveImageFile>(*sndfile, file, opened.fd, info.frames);
}

}  // namespace cdaudio
