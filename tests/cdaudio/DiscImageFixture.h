#pragma once
// Small disc images written by the tests themselves into a private temporary folder: raw
// sector files, WAVE files and cue sheets, filled with a sample pattern that differs at every
// byte, so any shift or gap in what is played shows up.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cdaudio::test {

// The disc most tests use, over one BINARY file: a stored pregap before track 2 and a data
// track last.
inline constexpr const char* kDiscSheet = R"(FILE "disc.bin" BINARY
  TRACK 01 AUDIO
    INDEX 01 00:00:00
  TRACK 02 AUDIO
    INDEX 00 00:01:25
    INDEX 01 00:01:55
  TRACK 03 AUDIO
    INDEX 01 00:03:05
  TRACK 04 MODE1/2352
    INDEX 01 00:04:30
)";

inline constexpr int kSectorBytes = 2352;

class DiscImageFixture {
public:
    DiscImageFixture();
    ~DiscImageFixture();
    DiscImageFixture(const DiscImageFixture&) = delete;
    DiscImageFixture& operator=(const DiscImageFixture&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Writes `sectors` sectors of the pattern `seed` as raw sectors; answers the bytes.
    std::vector<std::uint8_t> writeBin(const std::string& name, int sectors, std::uint32_t seed);
    // The same pattern as a WAVE file (44.1 kHz 16-bit stereo unless told otherwise).
    std::vector<std::uint8_t> writeWave(const std::string& name, int sectors, std::uint32_t seed,
                                        int rate = 44100, int channels = 2);
    // The pattern in any format libsndfile writes (SF_FORMAT_FLAC | SF_FORMAT_PCM_16, say).
    std::vector<std::uint8_t> writeSound(const std::string& name, int sectors, std::uint32_t seed,
                                         int format, int rate = 44100, int channels = 2);
    void writeText(const std::string& name, const std::string& text);

private:
    std::filesystem::path dir_;
};

// The pattern: bytes that depend on the seed and on their position.
std::vector<std::uint8_t> patternBytes(int sectors, std::uint32_t seed);

// A WAVE file of CD-quality `pcm` written by hand: its format, then `extraChunks` chunks of
// three bytes (padded to four, as the format wants), then the sound.
std::string waveWithChunks(const std::vector<std::uint8_t>& pcm, int extraChunks);

// Little-endian sample bytes as the samples they hold.
std::vector<std::int16_t> toSamples(const std::uint8_t* bytes, std::size_t count);

}  // namespace cdaudio::test
