#pragma once
// What the image fuzz targets assert about every open: it fails with a reason or succeeds with
// a sound table of contents (tracks numbered upwards, laid end to end from LSN 0, each with its
// pregap before its start) whose audio tracks read at both ends. A broken promise aborts, which
// the fuzzer reports as a finding.

#include <stdlib.h>

#include <cstdint>

#include "platform/mci/cdaudio/DiscSource.h"

namespace cdaudio::test {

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
        if (t.audio && (opened.source->readAudio(t.startLsn, 1, sector) != ReadStatus::Ok ||
                        opened.source->readAudio(t.endLsn - 1, 1, sector) != ReadStatus::Ok))
            abort();
        previousNumber = t.number;
        previousEnd = t.endLsn;
    }
    if (!opened.toc.hasAudio()) abort();
    if (opened.source->readAudio(previousEnd, 1, sector) != ReadStatus::Error) abort();
}

}  // namespace cdaudio::test
