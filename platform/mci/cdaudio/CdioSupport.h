#pragma once
// What the drive and the libcdio-read images share: a quiet library and the table of contents.

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <memory>

#include "platform/mci/cdaudio/DiscSource.h"

namespace cdaudio {

// Routes libcdio's log into nothing, once per process: its warnings would otherwise land on
// the player's stderr, and every problem that matters reaches the caller as an error code.
void quietCdioLog();

struct CdioCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

// Reads the table of contents that libcdio reports. `drive` selects the physical-disc rules:
// no disc is NoDisc rather than a damaged image, and the audio session of a CD with a data
// session after it ends 152 s (11400 sectors) before the data track.
DiscToc readCdioToc(CdIo_t* cdio, bool drive, SourceError& error);

}  // namespace cdaudio
