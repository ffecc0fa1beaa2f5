// Writes the demo disc: three short pieces of generated music as audio tracks (the second with
// a two-second INDEX 00 pregap stored in the image) and a small data track last, as one raw
// image with its cue sheet.
//
// Usage: rizur-demo-disc <output folder>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "DemoSynth.h"

namespace {

// One sector holds 588 stereo frames of 4 bytes each, 588 * 4 = 2352, so this and the next
// constant belong together.
constexpr int kSectorBytes = 2352;
constexpr std::size_t kFramesPerSector = 588;
// Two seconds at 75 sectors per second.
constexpr int kPregapSectors = 150;
constexpr int kDataSectors = 150;

// Minutes, seconds and sectors, with 4500 sectors to the minute: 5000 becomes 01:06:50. The count
// starts at the beginning of the image file, as the cue sheet expects.
std::string msf(long sectors) {
    char text[64];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", sectors / 4500, sectors / 75 % 60,
                  sectors % 75);
    return text;
}

// Appends samples as 16-bit little-endian, padded with silence to a whole sector.
long appendAudio(std::vector<std::uint8_t>& bin, const std::vector<float>& samples) {
    std::vector<float> padded = samples;
    // Rounds up to whole sectors: 1000 frames need 2 sectors and become 1176. Without this the
    // next track would not begin on a sector boundary and its index would be off.
    const std::size_t frames =
        (padded.size() / 2 + kFramesPerSector - 1) / kFramesPerSector * kFramesPerSector;
    padded.resize(frames * 2, 0.0f);
    for (float s : padded) {
        // Samples must lie within -1 to 1, or the 16-bit value would overflow. The unsigned form
        // makes the split into bytes plain.
        const auto value =
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f)));
        bin.push_back(static_cast<std::uint8_t>(value & 0xff));
        bin.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return static_cast<long>(frames / kFramesPerSector);
}

// Puts one decimal digit in each half of the byte, so 59 becomes 0x59. Works for 0 to 99.
std::uint8_t bcd(long value) {
    return static_cast<std::uint8_t>(value / 10 * 16 + value % 10);
}

// Mode 1 sectors with their sync pattern and address; the payload is empty.
void appendData(std::vector<std::uint8_t>& bin, long firstSector) {
    for (long s = 0; s < kDataSectors; ++s) {
        std::vector<std::uint8_t> sector(kSectorBytes, 0);
        // The sync pattern is a zero byte, ten bytes of 0xff and another zero, which the cleared
        // sector already supplies.
        std::fill(sector.begin() + 1, sector.begin() + 11, 0xff);
        // Sector headers count from two seconds before the first sector of the image, so sector 0
        // is marked 00:02:00. The cue sheet's times leave these 150 sectors out.
        const long address = firstSector + s + 150;
        sector[12] = bcd(address / 4500);
        sector[13] = bcd(address / 75 % 60);
        sector[14] = bcd(address % 75);
        sector[15] = 1;
        bin.insert(bin.end(), sector.begin(), sector.end());
    }
}

std::vector<demo::Piece> pieces() {
    using demo::Chord;
    // Chords are a root followed by the notes above it, as MIDI numbers. main() looks up a title
    // by position, so a new piece needs an entry in kTitles as well.
    return {
        {{{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}},
         1.8,
         8,
         2},
        {{{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}},
         2.0,
         6,
         2},
        {{{41, {57, 60, 65}}, {50, {57, 62, 65}}, {46, {58, 62, 65}}, {48, {55, 60, 64}}},
         1.6,
         6,
         2},
    };
}

// What the desktop's media panel shows for each piece.
constexpr const char* kTitles[] = {"Morning Round", "Second Thoughts", "Closing Time"};
constexpr const char* kPerformer = "The Rizur Demo Band";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<std::uint8_t> bin;
    std::string cue = "PERFORMER \"" + std::string(kPerformer) +
                      "\"\nTITLE \"Rizur Demo Disc\"\nFILE \"demo.bin\" BINARY\n";
    // Counts the sectors already in `bin`. It must grow by what each append returns, since the
    // indexes in the cue sheet come from it.
    long sector = 0;
    int number = 1;
    for (const demo::Piece& piece : pieces()) {
        char header[64];
        std::snprintf(header, sizeof header, "  TRACK %02d AUDIO\n", number);
        cue += header;
        cue += "    TITLE \"" + std::string(kTitles[number - 1]) + "\"\n";
        cue += "    PERFORMER \"" + std::string(kPerformer) + "\"\n";
        if (number == 2) {
            // INDEX 00 is taken before the silence is added and INDEX 01 after it, so they end up
            // 150 sectors apart.
            cue += "    INDEX 00 " + msf(sector) + "\n";
            sector +=
                appendAudio(bin, std::vector<float>(kPregapSectors * kFramesPerSector * 2, 0.0f));
        }
        cue += "    INDEX 01 " + msf(sector) + "\n";
        sector += appendAudio(bin, demo::render(piece));
        ++number;
    }
    char header[64];
    std::snprintf(header, sizeof header, "  TRACK %02d MODE1/2352\n", number);
    cue += header + std::string("    INDEX 01 ") + msf(sector) + "\n";
    // Takes the same sector number as the index just written, so the addresses in the headers
    // agree with the cue sheet.
    appendData(bin, sector);

    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    // Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(dir + "/demo.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    std::ofstream(dir + "/demo.cue") << cue;
    return 0;
}
