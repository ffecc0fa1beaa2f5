#include "platform/mci/cdaudio/source/drive/CdioDriveSource.h"

#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/cdtext/CdioLog.h"
#include "platform/mci/cdaudio/source/drive/CdioToc.h"
#include "platform/mci/cdaudio/source/drive/DriveStatusProbe.h"

namespace cdaudio {
namespace {

// Audio needs only 1x; 4x leaves room for paranoia's re-reads while keeping the drive quiet
// and its speed steady, instead of spinning up and down at its maximum.
constexpr int kDriveSpeed = 4;
// How often paranoia re-reads a sector before it gives up on it.
constexpr int kMaxRetries = 5;

// Paranoia's callback has no context pointer; reads happen on one thread per source, so a
// per-thread flag is enough to learn whether paranoia gave up on the sector it was asked for.
// Its read errors are not counted: they come from reading ahead, often of sectors far from
// the one asked for.
thread_local bool sectorSkipped = false;

void onParanoiaEvent(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_SKIP) sectorSkipped = true;
}

class CdioDriveSource final : public DiscSource {
public:
    explicit CdioDriveSource(std::string device) : device_(std::move(device)), probe_(device_) {}
    ~CdioDriveSource() override { closeParanoia(); }
    CdioDriveSource(const CdioDriveSource&) = delete;
    CdioDriveSource& operator=(const CdioDriveSource&) = delete;

    bool isDrive() const override { return true; }

    DiscToc readToc(SourceError& error) override {
        // A fresh handle, because libcdio keeps the table of contents of the disc it first saw.
        closeParanoia();
        cdio_.reset(cdio_open(device_.c_str(), DRIVER_DEVICE));
        if (!cdio_) {
            error = {mci::error::HardwareError, device_};
            return {};
        }
        // Paranoia is set up at the first read: it reads the disc to learn the drive's byte
        // order, which on a slow drive takes seconds, and the device opens without waiting.
        paranoiaTried_ = false;
        return readCdioToc(cdio_.get(), error);
    }

    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override;
    MediaCheck checkMedia() override;

private:
    void openParanoia();
    void closeParanoia();

    std::string device_;
    DriveStatusProbe probe_;
    CdioHandle cdio_;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    bool paranoiaTried_ = false;  // since the table of contents was read
    std::int32_t nextLsn_ = -1;
};

void CdioDriveSource::openParanoia() {
    paranoiaTried_ = true;
    if (!cdio_) return;
    drive_ = cdio_cddap_identify_cdio(cdio_.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (drive_ == nullptr) return;
    if (cdio_cddap_open(drive_) != 0) {
        closeParanoia();
        return;
    }
    cdio_cddap_speed_set(drive_, kDriveSpeed);
    paranoia_ = cdio_paranoia_init(drive_);
    cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    nextLsn_ = -1;
}

void CdioDriveSource::closeParanoia() {
    if (paranoia_ != nullptr) cdio_paranoia_free(paranoia_);
    if (drive_ != nullptr) cdio_cddap_close_no_free_cdio(drive_);
    paranoia_ = nullptr;
    drive_ = nullptr;
}

ReadStatus CdioDriveSource::readAudio(std::int32_t lsn, int count, std::uint8_t* out) {
    if (paranoia_ == nullptr && !paranoiaTried_) openParanoia();
    if (paranoia_ == nullptr) return ReadStatus::Error;
    if (lsn != nextLsn_) cdio_paranoia_seek(paranoia_, lsn, SEEK_SET);
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        sectorSkipped = false;
        // For a sector it gave up on, paranoia hands back silence where the drive could not
        // read, and what it read unverified elsewhere: both are played in their place.
        const std::int16_t* samples =
            cdio_paranoia_read_limited(paranoia_, onParanoiaEvent, kMaxRetries);
        failed = failed || samples == nullptr || sectorSkipped;
        for (int s = 0; s < kBytesPerSector / 2; ++s) {
            const auto value = samples ? static_cast<std::uint16_t>(samples[s]) : std::uint16_t{0};
            *out++ = static_cast<std::uint8_t>(value & 0xff);
            *out++ = static_cast<std::uint8_t>(value >> 8);
        }
    }
    nextLsn_ = lsn + count;
    if (!failed) return ReadStatus::Ok;
    return checkMedia().state == MediaState::Present ? ReadStatus::Patched : ReadStatus::NoMedia;
}

MediaCheck CdioDriveSource::checkMedia() {
    return probe_.check();
}

}  // namespace

OpenedSource openCdDrive(const std::string& device) {
    quietCdioLog();
    std::string name = device;
    if (name.empty()) {
        char* found = cdio_get_default_device(nullptr);
        if (found == nullptr) return {nullptr, {}, {mci::error::NoDrive, {}}};
        name = found;
        cdio_free(found);
    }
    // The drive must be there; its disc need not be: a disc that comes later is played.
    if (!CdioHandle(cdio_open(name.c_str(), DRIVER_DEVICE)))
        return {nullptr,
                {},
                {device.empty() ? mci::error::NoDrive : mci::error::ElementNotFound, name}};
    auto source = std::make_unique<CdioDriveSource>(name);
    OpenedSource opened;
    opened.media = source->checkMedia().state;
    if (opened.media == MediaState::Present) {
        SourceError error;
        opened.toc = source->readToc(error);
        // A disc that cannot be read now (still spinning up, damaged) is tried again later.
        if (error.code != 0 && error.code != mci::error::NoAudioTracks) {
            opened.toc = {};
            opened.media = MediaState::NoDisc;
        }
    }
    opened.source = std::move(source);
    return opened;
}

}  // namespace cdaudio
