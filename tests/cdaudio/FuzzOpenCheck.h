#pragma once
// What the image fuzz targets assert about every open: it fails with a reason or succeeds with
// a sound table of contents (tracks numbered 1..N, laid end to end from LSN 0, each with its
// pregap before its start) whose audio tracks read at their pregap and at both ends, and
// nothing reads past the end; the disc's text is clean UTF-8 (reading it as image text again
// changes nothing). A broken promise aborts, which the fuzzer reports as a finding.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>

#include "DiscImageFixture.h"
#include "platform/mci/cdaudio/disc/DiscText.h"
#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio::test {

inline void checkText(const DiscText& text) {
    const auto clean = [](const TextFields& f) {
        return textFromImage(f.title) == f.title && textFromImage(f.performer) == f.performer;
    };
    if (!clean(text.disc) || text.tracks.size() > 100) abort();
    for (const TextFields& fields : text.tracks)
        if (!clean(fields)) abort();
}

inline void checkOpened(const OpenedSource& opened) {
    if ((opened.source != nullptr) == (opened.error.code != 0)) abort();
    if (!opened.source) {
        if (opened.error.detail.empty()) abort();
        return;
    }
    int previousNumber = 0;
    std::int32_t previousEnd = 0;
    std::uint8_t sector[kBytesPerSector];
    for (const TrackInfo& t : opened.toc.tracks) {
        if (t.number != previousNumber + 1 || t.pregapLsn != previousEnd ||
            t.pregapLsn > t.startLsn || t.startLsn >= t.endLsn)
            abort();
        if (t.audio)
            for (std::int32_t lsn : {t.pregapLsn, t.startLsn, t.endLsn - 1})
                if (opened.source->readAudio(lsn, 1, sector) != ReadStatus::Ok) abort();
        previousNumber = t.number;
        previousEnd = t.endLsn;
    }
    if (!opened.toc.hasAudio()) abort();
    if (opened.source->readAudio(previousEnd, 1, sector) != ReadStatus::Error) abort();
    checkText(opened.toc.text);
}

// The folder of files a fuzz target's sheets name, written once by `write`. It is removed when
// the fuzzer exits, which it does through exit() when its time is up; a crash leaves it for the
// finding to be replayed in.
inline const DiscImageFixture& fuzzImageFolder(void (*write)(DiscImageFixture&)) {
    static DiscImageFixture* folder = nullptr;
    if (folder == nullptr) {
        folder = new DiscImageFixture;
        write(*folder);
        std::atexit([] { delete folder; });
    }
    return *folder;
}

}  // namespace cdaudio::test
