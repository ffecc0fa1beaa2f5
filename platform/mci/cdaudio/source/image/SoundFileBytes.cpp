// The file is opened here, as only a regular file may be, and libsndfile reads the open
// descriptor: left to open a FIFO by its name, it would wait for a writer forever.

#include "platform/mci/cdaudio/source/image/SoundFileBytes.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/image/RegularFile.h"
#include "platform/mci/cdaudio/source/image/SndfileLibrary.h"
#include "platform/mci/cdaudio/source/image/WavePcm.h"

namespace cdaudio {
namespace {

constexpr std::int64_t kFrameBytes = 4;

bool isCdQuality(const SF_INFO& info) {
    return info.samplerate == kSampleRate && info.channels == 2 &&
           (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
}

// At most this many files are held open with a decoder at once, across every sheet: a sheet
// of a hundred files costs what one of a few costs. Two, so a read across a file's end reads
// from both files without reopening either.
constexpr std::size_t kOpenDecoders = 2;

// A decoder open on one file, its descriptor owned here (libsndfile is told to leave it open).
struct OpenDecoder {
    const void* owner = nullptr;
    SNDFILE* file = nullptr;
    int fd = -1;
};

// The decoders open now, most recently read first. One lock for all: a decoder is used and
// closed under it, so one file's read never sees its decoder closed by another's.
struct DecoderSlots {
    std::mutex lock;
    std::vector<OpenDecoder> open;  // at most kOpenDecoders
};

DecoderSlots& decoderSlots() {
    static DecoderSlots slots;
    return slots;
}

void closeDecoder(const SndfileLibrary& sndfile, const OpenDecoder& decoder) {
    sndfile.close(decoder.file);
    ::close(decoder.fd);
}

// A sound file known by its name and length: it is opened and its decoder made when it is
// read, and closed again once other files have been read since (see kOpenDecoders).
class SoundFileBytes final : public ImageBytes {
public:
    SoundFileBytes(const SndfileLibrary& sndfile, std::filesystem::path path, std::int64_t frames)
        : sndfile_(sndfile), path_(std::move(path)), frames_(frames) {}
    ~SoundFileBytes() override {
        DecoderSlots& slots = decoderSlots();
        const std::lock_guard<std::mutex> hold(slots.lock);
        const auto mine = std::find_if(slots.open.begin(), slots.open.end(),
                                       [this](const OpenDecoder& d) { return d.owner == this; });
        if (mine == slots.open.end()) return;
        closeDecoder(sndfile_, *mine);
        slots.open.erase(mine);
    }
    SoundFileBytes(const SoundFileBytes&) = delete;
    SoundFileBytes& operator=(const SoundFileBytes&) = delete;

    std::int64_t size() const override { return frames_ * kFrameBytes; }
    bool decodedOnRead() const override { return true; }

    // Decodes the whole frames that hold the bytes asked for and copies those bytes out, so
    // any byte offset reads the same as it would in a file of raw samples.
    bool read(std::int64_t offset, std::size_t bytes, void* out) const override {
        if (bytes == 0) return true;
        const std::int64_t first = offset / kFrameBytes;
        const std::int64_t end =
            (offset + static_cast<std::int64_t>(bytes) + kFrameBytes - 1) / kFrameBytes;
        if (offset < 0 || end > frames_) return false;
        std::vector<short> samples(static_cast<std::size_t>(end - first) * 2);
        {
            DecoderSlots& slots = decoderSlots();
            const std::lock_guard<std::mutex> hold(slots.lock);
            SNDFILE* file = decoderLocked(slots);
            if (file == nullptr) return false;
            if (sndfile_.seek(file, first, SEEK_SET) != first) return false;
            if (sndfile_.readFramesShort(file, samples.data(), end - first) != end - first)
                return false;
        }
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
    // This file's decoder, opened now when it is not open, and moved to the front; the one
    // read longest ago is closed when too many are open. Null when the file can no longer be
    // opened as it was (gone, or changed to other sound).
    SNDFILE* decoderLocked(DecoderSlots& slots) const {
        const auto mine = std::find_if(slots.open.begin(), slots.open.end(),
                                       [this](const OpenDecoder& d) { return d.owner == this; });
        if (mine != slots.open.end()) {
            std::rotate(slots.open.begin(), mine, mine + 1);
            return slots.open.front().file;
        }
        std::string problem;
        const RegularFile opened = openRegularFile(path_, problem);
        if (opened.fd < 0) return nullptr;
        SF_INFO info{};
        SNDFILE* file = sndfile_.openDescriptor(opened.fd, SFM_READ, &info, SF_FALSE);
        if (file == nullptr || !isCdQuality(info) || info.frames != frames_) {
            if (file != nullptr) sndfile_.close(file);
            ::close(opened.fd);
            return nullptr;
        }
        if (slots.open.size() >= kOpenDecoders) {
            closeDecoder(sndfile_, slots.open.back());
            slots.open.pop_back();
        }
        slots.open.insert(slots.open.begin(), OpenDecoder{this, file, opened.fd});
        return file;
    }

    const SndfileLibrary& sndfile_;
    std::filesystem::path path_;
    std::int64_t frames_;
};

// The length in frames that a FLAC file's STREAMINFO block gives, from its first 42 bytes
// ("fLaC", the block's header, the block): 0 when the file is no FLAC file or leaves its
// length unsaid, -1 when it is FLAC but not CD-quality sound.
std::int64_t flacFrames(int fd) {
    std::array<std::uint8_t, 42> head{};
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n =
            ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        got += static_cast<std::size_t>(n);
    }
    if (std::memcmp(head.data(), "fLaC", 4) != 0 || (head[4] & 0x7f) != 0) return 0;
    const std::uint32_t blockLength = (head[5] << 16) | (head[6] << 8) | head[7];
    if (blockLength != 34) return 0;
    const std::uint8_t* info = head.data() + 8;
    // Bytes 10-17 of STREAMINFO: sample rate (20 bits), channels less one (3), bits per
    // sample less one (5), total samples (36).
    const std::uint32_t rate = (info[10] << 12) | (info[11] << 4) | (info[12] >> 4);
    const int channels = ((info[12] >> 1) & 0x07) + 1;
    const int bits = (((info[12] & 0x01) << 4) | (info[13] >> 4)) + 1;
    std::int64_t total = info[13] & 0x0f;
    for (int i = 14; i < 18; ++i) total = (total << 8) | info[i];
    if (rate != static_cast<std::uint32_t>(kSampleRate) || channels != 2 || bits != 16) return -1;
    return total;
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
    // Only the length is needed now: a FLAC file says it in its first block, any other
    // container is opened once to learn it. Either way no decoder stays open until the file
    // is read.
    std::int64_t frames = flacFrames(opened.fd);
    if (frames == 0) {
        SF_INFO info{};
        SNDFILE* file = sndfile->openDescriptor(opened.fd, SFM_READ, &info, SF_FALSE);
        if (file == nullptr) {
            problem = sndfile->errorText(nullptr);
            ::close(opened.fd);
            return nullptr;
        }
        frames = isCdQuality(info) ? info.frames : -1;
        sndfile->close(file);
    }
    ::close(opened.fd);
    if (frames < 0) {
        problem = "not 44.1 kHz 16-bit stereo PCM";
        return nullptr;
    }
    return std::make_unique<SoundFileBytes>(*sndfile, path, frames);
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
