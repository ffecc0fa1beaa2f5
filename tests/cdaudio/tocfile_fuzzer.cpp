// Fuzz target for cdrdao TOC files: the input is read as a TOC in a folder that holds a raw
// image, a WAVE file, a FLAC file, a WAVE file of many chunks, an empty file, a FIFO and a
// folder. The open may fail, but never crash, hang or leak; when it succeeds the table of
// contents must be sound and every audio track readable.

#include <sndfile.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DiscImageFixture.h"
#include "FuzzOpenCheck.h"
#include "platform/mci/cdaudio/source/image/toc/TocFileSource.h"

namespace {

void writeImages(cdaudio::test::DiscImageFixture& f) {
    f.writeBin("disc.bin", 120, 1);
    f.writeWave("a.wav", 20, 2);
    f.writeBin("empty.bin", 0, 3);
    f.writeSound("a.flac", 20, 4, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    f.writeText("chunks.wav", cdaudio::test::waveWithChunks(cdaudio::test::patternBytes(8, 5), 70));
    mkfifo(f.path("data.fifo").c_str(), 0600);
    std::filesystem::create_directory(f.path("sub"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cdaudio::test::checkOpened(
        cdaudio::openTocText(text, cdaudio::test::fuzzImageFolder(writeImages).path("fuzz.toc")));
    return 0;
}
