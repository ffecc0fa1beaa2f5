#include "platform/mci/cdaudio/CdioDriveSource.h"

#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/CdioSupport.h"

namespace cdaudio {
namespace {

// A moderate speed keeps the drive quiet; audio needs only 1x.
constexpr int kDriveSpeed = 8;
// How often paranoia re-reads a sector before it gives up on it.
constexpr int kMaxRetries = 5;

// Paranoia's callback has no context pointer; reads happen on one thread per source, so a
// per-thread flag is enough to learn whether the last sector had a hard error.
thread_local bool lastReadFailed = false;

void onParanoiaEvent(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_READERR || mode == PARANOIA_CB_SKIP) lastReadFailed = true;
}

class CdioDriveSource final : public DiscSource {
public:
    CdioDriveSource(std::string device, CdioHandle cdio)
        : device_(std::move(device)), cdio_(std::move(cdio)) {}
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
        // A fresh handle may report a change once; take it now so the disc just read does not
        // count as a new one at the first check.
        cdio_get_media_changed(cdio_.get());
        DiscToc toc = readCdioToc(cdio_.get(), true, error);
        if (error.code == 0) openParanoia();
        return toc;
    }

    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override;
    MediaCheck checkMedia() override;

private:
    void openParanoia();
    void closeParanoia();

    std::string device_;
    CdioHandle cdio_;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    std::int32_t nextLsn_ = -1;
};

void CdioDriveSource::openParanoia() {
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
    if (paranoia_ == nullptr) return ReadStatus::Error;
    if (lsn != nextLsn_) cdio_paranoia_seek(paranoia_, lsn, SEEK_SET);
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        lastReadFailed = false;
        const std::int16_t* samples =
            cdio_paranoia_read_limited(paranoia_, onParanoiaEvent, kMaxRetries);
        failed = failed || samples == nullptr || lastReadFailed;
        for (int s = 0; s < kBytesPerSector / 2; ++s) {
            const auto value = samples ? static_cast<std::uint16_t>(samples[s]) : std::uint16_t{0};
            *out++ = static_cast<std::uint8_t>(value & 0xff);
            *out++ = static_cast<std::uint8_t>(value >> 8);
        }
    }
    nextLsn_ = lsn + count;
    if (!failed) return ReadStatus::Ok;
    return checkMedia().state == MediaState::Present ? ReadStatus::Error : ReadStatus::NoMedia;
}

MediaCheck CdioDriveSource::checkMedia() {
    MediaCheck check;
    if (!cdio_) return {MediaState::NoDisc, true};
    check.changed = cdio_get_media_changed(cdio_.get()) == 1;
    if (mmc_get_tray_status(cdio_.get()) == 1)
        check.state = MediaState::TrayOpen;
    else if (cdio_get_num_tracks(cdio_.get()) == CDIO_INVALID_TRACK)
        check.state = MediaState::NoDisc;
    return check;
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
    CdioHandle cdio(cdio_open(name.c_str(), DRIVER_DEVICE));
    if (!cdio)
        return {nullptr,
                {},
                {device.empty() ? mci::error::NoDrive : mci::error::ElementNotFound, name}};
    auto source = std::make_unique<CdioDriveSource>(name, std::move(cdio));
    SourceError error;
    DiscToc toc = source->readToc(error);
    if (error.code != 0) return {nullptr, {}, error};
    return {std::move(source), std::move(toc), {}};
}

}  // namespace cdaudio
