#pragma once
// Asks a Linux CD drive whether it holds a disc, whether its tray is open, and whether its
// disc changed since the last question, through the kernel's CD-ROM interface. libcdio keeps
// the table of contents of the disc it first saw, so the drive itself is asked.

#include <string>

#include "platform/mci/cdaudio/source/DiscSource.h"

namespace cdaudio {

// The state of a drive that answered CDROM_DRIVE_STATUS with `driveStatus` (a CDS_ code, or
// -1 when it could not answer).
MediaState mediaStateOf(int driveStatus);

class DriveStatusProbe {
public:
    // Opens the drive without waiting for a disc. A drive that cannot be opened, or cannot
    // tell, is taken to hold a disc, so reading it decides. Without `changes` the probe asks
    // only for the state (state()), and leaves the drive's change record to other probes.
    explicit DriveStatusProbe(const std::string& device, bool changes = true);
    ~DriveStatusProbe();
    DriveStatusProbe(const DriveStatusProbe&) = delete;
    DriveStatusProbe& operator=(const DriveStatusProbe&) = delete;

    MediaCheck check();
    // Whether the drive holds a disc, its tray open or empty; the change record is left as is.
    MediaState state() const;

private:
    int fd_ = -1;
};

}  // namespace cdaudio
