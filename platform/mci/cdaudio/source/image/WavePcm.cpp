#include "platform/mci/cdaudio/source/image/WavePcm.h"

#include <algorithm>
#include <cstring>

namespace cdaudio {
namespace {

// Real files have three or four chunks; a long run of them is not a sound file.
constexpr int kMaxChunks = 64;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xfffe;

std::uint32_t littleEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
    return value;
}

// The "fmt " chunk: format tag, channels, sample rate, byte rate, block align, bits.
bool cdQuality(const RawFile& file, std::int64_t body, std::uint32_t length) {
    std::uint8_t fmt[16];
    if (length < sizeof fmt || !file.read(body, sizeof fmt, fmt)) return false;
    const auto tag = littleEndian(fmt, 2);
    return (tag == kFormatPcm || tag == kFormatExtensible) && littleEndian(fmt + 2, 2) == 2 &&
           littleEndian(fmt + 4, 4) == 44100 && littleEndian(fmt + 14, 2) == 16;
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
    for (int i = 0; i < kMaxChunks && pos + 8 <= file.size(); ++i) {
        std::uint8_t chunk[8];
        if (!file.read(pos, sizeof chunk, chunk)) break;
        const std::uint32_t length = littleEndian(chunk + 4, 4);
        const std::int64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!cdQuality(file, body, length)) {
                problem = "not 44.1 kHz 16-bit stereo";
                return false;
            }
            formatSeen = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && formatSeen) {
            // Files written while recording may state a longer chunk than they hold.
            const std::int64_t bytes = std::min<std::int64_t>(length, file.size() - body);
            pcm = {body, bytes - bytes % 4};
            return true;
        }
        pos = body + length + (length & 1);
    }
    problem = "no sound data in the WAVE file";
    return false;
}

}  // namespace cdaudio
