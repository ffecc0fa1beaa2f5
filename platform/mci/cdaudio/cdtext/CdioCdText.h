#pragma once
// Titles and performers out of the CD-Text that libcdio read from a drive (into UTF-8). Only
// the drive includes this; image readers decode their packs through CdText.h, free of libcdio.

#include <cdio/cdio.h>

#include "platform/mci/cdaudio/disc/DiscText.h"

namespace cdaudio {

// The disc's and the tracks' text, in the first language block, for tracks first..last.
DiscText discTextFrom(cdtext_t* cdtext, int first, int last);

}  // namespace cdaudio
