/*
 * Creates a private folder and fills it with disc images whose content can be worked out again
 * from a seed. The raw and sound file writers draw on the same pattern and return its bytes, so a
 * test can compare them with what was played. The folder and everything in it go with the fixture.
 */
#include "DiscImageFixture.h"

#include <sndfile.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace cdaudio::test {

DiscImageFixture::DiscImageFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cdaudio-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
    // holds the real name.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
}

DiscImageFixture::~DiscImageFixture() {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::uint8_t> patternBytes(int sectors, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(sectors) * kSectorBytes);
    // The added 1 gives seed 0 a state of 1; from 0 the shifts below would only ever yield 0.
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::uint8_t& b : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<std::uint8_t>(state);
    }
    return bytes;
}

// The count is in bytes, low byte first: 0x34, 0x12 become 0x1234, and 0xff, 0xff become -1.
std::vector<std::int16_t> toSamples(const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::int16_t> samples(count / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}

std::vector<std::uint8_t> DiscImageFixture::writeBin(const std::string& name, int sectors,
                                                     std::uint32_t seed) {
    std::vector<std::uint8_t> bytes = patternBytes(sectors, seed);
    std::ofstream(path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> DiscImageFixture::writeWave(const std::string& name, int sectors,
                                                      std::uint32_t seed, int rate, int channels) {
    return writeSound(name, sectors, seed, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels);
}

std::vector<std::uint8_t> DiscImageFixture::writeSound(const std::string& name, int sectors,
                                                       std::uint32_t seed, int format, int rate,
                                                       int channels) {
    std::vector<std::uint8_t> bytes = patternBytes(sectors, seed);
    std::vector<std::int16_t> samples = toSamples(bytes.data(), bytes.size());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path(name).c_str(), SFM_WRITE, &info);
    if (file == nullptr) throw std::runtime_error("cannot write " + name);
    // The count is in samples over all channels: one sector is 1176 samples, so 588 stereo frames
    // or 1176 mono ones.
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return bytes;
}

std::string waveWithChunks(const std::vector<std::uint8_t>& pcm, int extraChunks) {
    // Writes the low byte first: le(44100, 4) gives 44 ac 00 00 in hex.
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
        return out;
    };
    std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
                       le(44100 * 4, 4) + le(4, 2) + le(16, 2);
    // The size says 3 although 4 bytes follow, as RIFF leaves the padding byte out of it. The zero
    // is added as a char because a literal would end at it.
    for (int i = 0; i < extraChunks; ++i) body += "junk" + le(3, 4) + "abc" + '\0';
    body += "data" + le(static_cast<std::uint32_t>(pcm.size()), 4);
    body.append(pcm.begin(), pcm.end());
    // The size counts from "WAVE" on: 36 bytes plus the sound without extra chunks, and 12 more
    // for each one.
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

void DiscImageFixture::writeText(const std::string& name, const std::string& text) {
    std::ofstream(path(name), std::ios::binary) << text;
}

}  // namespace cdaudio::test
