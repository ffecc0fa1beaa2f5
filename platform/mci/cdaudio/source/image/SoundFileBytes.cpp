// The file is opened here, as only a regular file may be, and libsndfile reads the open
// descriptor: left to open a FIFO by its name, it would wait for a writer forever.

#include "platform/mci/cdaudio/source/image/SoundFileBytes.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/RegularFile.h"
#include "platform/mci/cdaudio/source/image/SndfileLibrary.h"
#include "platform/mci/cdaudio/source/image/WavePcm.h"

namespace cdaudio {
namespace {

constexpr std::int64_t kFrameBytes = 4;

class SoundFileBytes final : public ImageBytes {
public:
    SoundFileBytes(const SndfileLibrary& sndfile, SNDFILE* file, int fd, std::int64_t frames)
        : sndfile_(sndfile), file_(file), fd_(fd), frames_(frames) {}
    ~SoundFileBytes() override {
        sndfile_.close(file_);
        ::close(fd_);
    }
    SoundFileBytes(const SoundFileBytes&) = delete;
    SoundFileBytes& operator=(const SoundFileBytes&) = delete;

    std::int64_t size() const override { return frames_ * kFrameBytes; }

    // Decodes the whole frames that hold the bytes asked for and copies those bytes out, so
    // any byte offset reads the same as it would in a file of raw samples.
    bool read(std::int64_t offset, std::size_t bytes, void* out) const override {
        if (bytes == 0) return true;
        const std::int64_t first = offset / kFrameBytes;
        const std::int64_t end =
            (offset + static_cast<std::int64_t>(bytes) + kFrameBytes - 1) / kFrameBytes;
        if (offset < 0 || end > frames_) return false;
        std::vector<short> samples(static_cast<std::size_t>(end - first) * 2);
        if (sndfile_.seek(file_, first, SEEK_SET) != first) return false;
        if (sndfile_.readFramesShort(file_, samples.data(), end - first) != end - first)
            return false;
        // Written out byte by byte so the result is little-endian on any host.
        std::vector<std::uint8_t> decoded(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto value = static_cast<std::uint16_t>(samples[i]);
            decoded[2 * i] = static_cast<std::uint8_t>(value & 0xff);
            decoded[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
        }
        std::memcpy(out, decoded.data() + (offset - first * kFrameBytes), bytes);
        return true;
    }

private:
    const SndfileLibrary& sndfile_;
    SNDFILE* file_;
    int fd_;  // owned here: libsndfile is told to leave it open
    std::int64_t frames_;
};

bool isCdQuality(const SF_INFO& info) {
    return info.samplerate == kSampleRate && info.channels == 2 &&
           (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
}

}  // namespace

std::unique_ptr<ImageBytes> openSoundFileBytes(const std::filesystem::path& path,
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
    if (!isCdQuality(info)) {
        sndfile->close(file);
        ::close(opened.fd);
        problem = "not 44.1 kHz 16-bit stereo PCM";
        return nullptr;
    }
    return std::make_unique<SoundFileBytes>(*sndfile, file, opened.fd, info.frames);
}

std::unique_ptr<ImageBytes> openSoundBytes(const std::filesystem::path& path,
                                           std::unique_ptr<RawFile> raw, std::string& problem) {
    char head[4];
    if (raw->size() >= 4 && raw->read(0, sizeof head, head) && std::memcmp(head, "RIFF", 4) == 0)
        return openWaveSamples(std::move(raw), problem);
    raw.reset();
    return openSoundFileBytes(path, problem);
}

bool startsLikeSoundContainer(const ImageBytes& file) {
    // RIFF, RIFX and RF64 hold WAVE; FORM holds AIFF; then FLAC, Ogg, Core Audio, Sun/NeXT,
    // Sony Wave64 and MP3 with its tag in front.
    static constexpr std::array<const char*, 10> kMarks{"RIFF", "RIFX", "RF64", "FORM", "fLaC",
                                                        "OggS", "caff", ".snd", "riff", "ID3"};
    std::array<char, 4> head{};
    if (file.size() < 3) return false;
    const std::size_t got = static_cast<std::size_t>(std::min<std::int64_t>(file.size(), 4));
    if (!file.read(0, got, head.data())) return false;
    return std::any_of(kMarks.begin(), kMarks.end(), [&](const char* mark) {
        const std::size_t length = std::strlen(mark);
        return length <= got && std::memcmp(head.data(), mark, length) == 0;
    });
}

}  // namespace cdaudio
