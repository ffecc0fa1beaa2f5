// Fuzz target for cue sheets: the input is read as a sheet in a folder that holds a small raw
// image, a WAVE file and an empty file. The open may fail, but never crash, hang or leak; when
// it succeeds the table of contents must be sound and every audio track readable.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "DiscImageFixture.h"
#include "platform/mci/cdaudio/CueSheetSource.h"

namespace {

using cdaudio::test::DiscImageFixture;

const DiscImageFixture& images() {
    static DiscImageFixture* fixture = [] {
        auto* f = new DiscImageFixture;
        f->writeBin("disc.bin", 120, 1);
        f->writeWave("a.wav", 20, 2);
        f->writeBin("empty.bin", 0, 3);
        return f;
    }();
    return *fixture;
}

void checkToc(const cdaudio::OpenedSource& opened) {
    int previousNumber = 0;
    std::int32_t previousEnd = 0;
    std::uint8_t sector[cdaudio::kBytesPerSector];
    for (const cdaudio::TrackInfo& t : opened.toc.tracks) {
        // Tracks are numbered 1..N and follow each other without holes or overlaps.
        if (t.number != previousNumber + 1 || t.pregapLsn != previousEnd ||
            t.pregapLsn > t.startLsn || t.startLsn >= t.endLsn)
            abort();
        if (t.audio)
            for (std::int32_t lsn : {t.pregapLsn, t.startLsn, t.endLsn - 1})
                if (opened.source->readAudio(lsn, 1, sector) != cdaudio::ReadStatus::Ok) abort();
        previousNumber = t.number;
        previousEnd = t.endLsn;
    }
    if (!opened.toc.hasAudio()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const cdaudio::OpenedSource opened = cdaudio::openCueSheetText(text, images().path("fuzz.cue"));
    if ((opened.source != nullptr) == (opened.error.code != 0)) abort();
    if (opened.source)
        checkToc(opened);
    else if (opened.error.detail.empty())
        abort();
    return 0;
}
