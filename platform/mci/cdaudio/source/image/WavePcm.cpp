#include "platform/mci/cdaudio/source/image/WavePcm.h"

#include <algorithm>
#include <cstring>

#include "platform/mci/cdaudio/base/ByteOrder.h"

namespace cdaudio {
namespace {

// Tools put any number of chunks (tags, cue points, pictures) before the sound; the chunk
// headers looked at all lie within the first 1 MiB, so a file of nothing but tiny chunks is
// given up on after at most 131,072 short reads.
constexpr std::int64_t kMaxHeaderBytes = 1 << 20;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

// The "fmt " chunk: format tag, channels, sample rate, byte rate, block align, bits.
bool cdQuality(const RawFile& file, std::int64_t body, std::uint32_t length) {
    std::uint8_t fmt[16];
    if (length < sizeof fmt || !file.read(body, sizeof fmt, fmt)) return false;
    const auto tag = littleEndian(fmt, 2);
    return (tag == kFormatPcm || tag == kFormatExtensible) && littleEndian(fmt + 2, 2) == 2 &&
           littleEndian(fmt + 4, 4) == 44100 && littleEndian(fmt + 14, 2) == 16;
}

// The data chunk of a WAVE file, read where it lies.
class WaveSamples final : public ImageBytes {
public:
    WaveSamples(std::unique_ptr<RawFile> file, const WavePcm& pcm)
        : file_(std::move(file)), pcm_(pcm) {}

    std::int64_t size() const override { return pcm_.bytes; }
    bool read(std::int64_t offset, std::size_t bytes, void* out) const override {
        if (offset < 0 || offset + static_cast<std::int64_t>(bytes) > pcm_.bytes) return false;
        return file_->read(pcm_.offset + offset, bytes, out);
    }

private:
    std::unique_ptr<RawFile> file_;
    WavePcm pcm_;
};

// Why the walk over the chunks found no sound: it ran out of file, or of the header cap.
std::string missingChunk(std::int64_t stoppedAt, bool formatSeen) {
    if (stoppedAt >= kMaxHeaderBytes) return "no sound in the WAVE file's first 1 MiB of headers";
    return formatSeen ? "the WAVE file holds no sound" : "the WAVE file has no format";
}

}  // namespace

bool findWavePcm(const RawFile& file, WavePcm& pcm, std::string& problem) {
    std::uint8_t head[12];
    if (file.size() < 12 || !file.read(0, sizeof head, head) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0) {
        problem = "not a WAVE file";
        return false;
    }
    bool formatSeen = false;
    std::int64_t pos = sizeof head;
    while (pos + 8 <= file.size() && pos < kMaxHeaderBytes) {
        std::uint8_t chunk[8];
        if (!file.read(pos, sizeof chunk, chunk)) break;
        const auto length = static_cast<std::uint32_t>(littleEndian(chunk + 4, 4));
        const std::int64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!cdQuality(file, body, length)) {
                problem = "not 44.1 kHz 16-bit stereo";
                return false;
            }
            formatSeen = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatSeen) {
                problem = "the WAVE file's sound comes before its format";
                return false;
            }
            // Files written while recording may state a longer chunk than they hold.
            const std::int64_t bytes = std::min<std::int64_t>(length, file.size() - body);
            pcm = {body, bytes - bytes % 4};
            return true;
        }
        pos = body + length + (length & 1);
    }
    problem = missingChunk(pos, formatSeen);
    return false;
}

std::unique_ptr<ImageBytes> openWaveSamples(std::unique_ptr<RawFile> file, std::string& problem) {
    WavePcm pcm;
    if (!findWavePcm(*file, pcm, problem)) return nullptr;
    return std::make_unique<WaveSamples>(std::move(file), pcm);
}

}  // namespace cdaudio
