#pragma once
// What a drive's answer about its disc means for the device: whether a play ends, which mode
// follows, whether the disc is a new one, and whether its table of contents is to be asked for
// again. Decided apart from the engine's thread and locks, so that every answer can be tried.

#include <optional>

#include "platform/mci/cdaudio/disc/DiscToc.h"
#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

enum class DiscMode { NotReady, Open, Stopped, Playing, Paused };

// The mode of a device whose drive is in the given state, when nothing plays.
DiscMode discModeFor(MediaState media);

// What the engine's thread learns when it asks a drive about its disc.
struct MediaReport {
    MediaCheck check;
    bool tocRead = false;  // `toc` and `error` hold a fresh read of the table of contents
    DiscToc toc;
    SourceError error;
};

struct MediaVerdict {
    bool endsPlay = false;          // a play that runs ends with a failure: its disc is gone
    std::optional<DiscMode> mode;   // the device's mode from now on; nothing: as it was
    bool newDisc = false;           // the report's table of contents is the disc's now
    std::optional<bool> tocWanted;  // whether the next check reads the table of contents
};

MediaVerdict mediaVerdict(const MediaReport& report);

}  // namespace cdaudio
