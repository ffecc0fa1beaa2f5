#include "platform/mci/cdaudio/source/drive/DriveStatusProbe.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace cdaudio {
MediaState mediaStateOf(int driveStatus) {
    switch (driveStatus) {
        case CDS_TRAY_OPEN:
            return MediaState::TrayOpen;
        case CDS_NO_DISC:
        case CDS_DRIVE_NOT_READY:  // a disc spinning up is taken once it is ready
            return MediaState::NoDisc;
        default:  // the disc is there, or the drive cannot tell
            return MediaState::Present;
    }
}

DriveStatusProbe::DriveStatusProbe(const std::string& device, bool changes)
    : fd_(::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    // The first question after an open may report a change that is none: take it now.
    if (fd_ >= 0 && changes) ::ioctl(fd_, CDROM_MEDIA_CHANGED, CDSL_CURRENT);
}

DriveStatusProbe::~DriveStatusProbe() {
    if (fd_ >= 0) ::close(fd_);
}

MediaState DriveStatusProbe::state() const {
    if (fd_ < 0) return MediaState::Present;
    return mediaStateOf(::ioctl(fd_, CDROM_DRIVE_STATUS, CDSL_CURRENT));
}

MediaCheck DriveStatusProbe::check() {
    if (fd_ < 0) return {};
    MediaCheck result;
    result.state = state();
    result.changed = ::ioctl(fd_, CDROM_MEDIA_CHANGED, CDSL_CURRENT) == 1;
    return result;
}

}  // namespace cdaudio
