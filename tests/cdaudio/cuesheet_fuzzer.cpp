// Fuzz target for cue sheets: the input is read as a sheet in a folder that holds a small raw
// image, a WAVE file, a FLAC file, a WAVE file of many chunks and an empty file. The open may fail,
// but never crash, hang or leak; when it succeeds the table of contents must be sound and every
// audio track readable.

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzOpenCheck.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetSource.h"

namespace {

void writeImages(cdaudio::test::DiscImageFixture& f) {
    f.writeBin("disc.bin", 120, 1);
    f.writeWave("a.wav", 20, 2);
    f.writeBin("empty.bin", 0, 3);
    f.writeSound("a.flac", 20, 4, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    f.writeText("chunks.wav", cdaudio::test::waveWithChunks(cdaudio::test::patternBytes(8, 5), 70));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto& images = cdaudio::test::fuzzImageFolder(writeImages);
    cdaudio::test::checkOpened(cdaudio::openCueSheetText(text, images.path("fuzz.cue")));
    return 0;
}
