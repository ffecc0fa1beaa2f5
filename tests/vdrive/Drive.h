#pragma once
// The drive's state: what the control file ordered, the disc it holds, the tray, and the
// media-change records that Linux's CD-ROM layer and the drive itself keep. One instance per
// process; every member is used with mutex held.

#include <cstdint>
#include <mutex>
#include <string>

#include "ControlFile.h"
#include "DiscModel.h"

namespace vdrive {

// What GET EVENT STATUS NOTIFICATION reports for the media class.
enum class MediaEvent : std::uint8_t { None = 0, NewMedia = 2, MediaRemoval = 3 };

class Drive {
public:
    static Drive& instance();

    std::mutex mutex;

    const std::string& devicePath() const { return devicePath_; }
    // Re-reads the control file if it changed since the last look.
    void refresh();

    const Control& control() const { return control_; }
    bool trayOpen() const;
    // A disc is in and the tray closed.
    bool discIn() const { return !trayOpen() && loaded_; }
    // A disc put in spins up before it can be read.
    bool spinningUp() const;
    // A disc is in, the tray closed and the disc spun up, so the disc can be read.
    bool ready() const { return discIn() && !spinningUp(); }
    const Disc& disc() const { return disc_; }

    // The host's own tray commands: they hold until the control file next changes.
    void ejectByHost();
    void closeTrayByHost();

    // Linux's per-drive flag for CDROM_MEDIA_CHANGED: answers it and clears it.
    bool takeMediaChanged();
    // When the medium last changed, in milliseconds of the monotonic clock.
    std::int64_t lastMediaChangeMs() const { return lastChangeMs_; }
    // The drive's pending media event, cleared once reported.
    MediaEvent takeMediaEvent();

    // The sector after the last one read: a read elsewhere must seek first.
    std::int32_t head = -1;
    // The read retry count of the read error recovery page: its current value, which an eject
    // puts back to the saved one, and the saved one.
    static constexpr int kDefaultReadRetries = 8;
    int readRetries = kDefaultReadRetries;
    int savedReadRetries = kDefaultReadRetries;

    // The next jitter shift in stereo frames, in [-jitterFrames, +jitterFrames].
    int nextJitterFrames();

private:
    Drive();
    void reloadControl();
    std::string mediumKey() const;
    void noteMedium(const std::string& before);

    enum class HostTray { AsOrdered, Opened, Closed };

    std::string devicePath_;
    std::string controlPath_;
    std::string controlSignature_ = "unread";
    Control control_;
    Disc disc_;
    bool loaded_ = false;
    std::string discIdentity_;
    HostTray hostTray_ = HostTray::AsOrdered;
    bool mediaChanged_ = false;
    MediaEvent pendingEvent_ = MediaEvent::None;
    std::int64_t lastChangeMs_ = 0;
    std::int64_t readyAtMs_ = 0;
    std::uint64_t jitterState_ = 1;
};

}  // namespace vdrive
