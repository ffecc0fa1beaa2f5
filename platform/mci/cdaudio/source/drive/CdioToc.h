#pragma once
// libcdio for the drive: a handle, and the table of contents it reads.

#include <cdio/cdio.h>

#include <memory>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

struct CdioCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

// Reads the table of contents of the disc in the drive. The audio session of a CD with a data
// session after it ends 152 s (11400 sectors) before the data track.
DiscToc readCdioToc(CdIo_t* cdio, SourceError& error);

}  // namespace cdaudio
