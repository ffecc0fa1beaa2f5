#include "platform/mci/cdaudio/source/drive/CdioDriveSource.h"

#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/cdtext/CdioLog.h"
#include "platform/mci/cdaudio/source/drive/CdioToc.h"
#include "platform/mci/cdaudio/source/drive/DriveReads.h"
#include "platform/mci/cdaudio/source/drive/DriveStatusProbe.h"

namespace cdaudio {
namespace {

using namespace std::chrono_literals;

// Audio needs only 1x; 4x leaves room to catch up after a bad stretch while keeping the drive
// quiet and its speed steady, instead of spinning up and down at its maximum.
constexpr int kDriveSpeed = 4;
// Paranoia's passes over a sector it cannot place before it gives the sector up. With the
// bounded reads a pass over a failed stretch costs no drive time, so this bounds CPU only.
constexpr int kMaxRetries = 5;
// A drive whose reads jitter is read with overlapped reads, which mend the jitter at the cost
// of reading 1.8 sectors for every sector played (measured on the virtual drive at 4x, in
// blocks of 100); verifying as well reads everything twice more, and leaves no speed to ride
// out a scratch. A drive with an accurate stream (nearly every drive since the late 1990s) is
// read once, piece by piece, at its full speed.
constexpr int kParanoiaMode = PARANOIA_MODE_OVERLAP;
// Sectors paranoia reads in one go (four READ CDs of 25): a third of a second at 4x, so the
// first sound after PLAY does not wait for a long read, where paranoia's default reads 1200.
constexpr int kParanoiaBlockSectors = 100;
// The drive's own retries of a failing read during play: one. Every retry over a scratch holds
// the sound back, and the player narrows failed reads down and conceals what stays lost itself.
constexpr int kPlayReadRetries = 1;
// How long one piece (a few sectors) may keep the drive busy before what is left of it is
// given up as silence: no new read starts after it.
constexpr auto kPieceBudget = 2000ms;

// Paranoia's callback has no context pointer; reads happen on one thread per source, so a
// per-thread flag is enough to learn whether paranoia gave up on the sector it was asked for.
thread_local bool sectorSkipped = false;

void onParanoiaEvent(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_SKIP) sectorSkipped = true;
}

class CdioDriveSource final : public DiscSource {
public:
    explicit CdioDriveSource(std::string device) : device_(std::move(device)), probe_(device_) {}
    ~CdioDriveSource() override {
        restoreRetries();
        closeParanoia();
    }
    CdioDriveSource(const CdioDriveSource&) = delete;
    CdioDriveSource& operator=(const CdioDriveSource&) = delete;

    bool isDrive() const override { return true; }

    DiscToc readToc(SourceError& error) override {
        // A fresh handle, because libcdio keeps the table of contents of the disc it first saw.
        restoreRetries();
        closeParanoia();
        cdio_.reset(cdio_open(device_.c_str(), DRIVER_DEVICE));
        if (!cdio_) {
            error = {mci::error::HardwareError, device_};
            return {};
        }
        // The drive is set up at the first read (paranoia reads a sector of every track to see
        // that the drive reads audio, which on a slow drive takes a while): the device opens
        // without waiting.
        paranoiaTried_ = false;
        accurate_ = false;
        c2_ = false;
        forgetBadReads();
        return readCdioToc(cdio_.get(), error);
    }

    ReadStatus readAudio(std::int32_t lsn, int count, std::uint8_t* out) override {
        std::vector<bool> flagged;
        return readAudioFlagged(lsn, count, out, flagged);
    }
    ReadStatus readAudioFlagged(std::int32_t lsn, int count, std::uint8_t* out,
                                std::vector<bool>& flagged) override;
    MediaCheck checkMedia() override;
    std::function<MediaState()> stateAside() override {
        auto probe = std::make_shared<const DriveStatusProbe>(device_, false);
        return [probe] { return probe->state(); };
    }

private:
    bool readThroughParanoia(std::int32_t lsn, int count, std::uint8_t* out);
    void openParanoia();
    void closeParanoia();
    void restoreRetries();

    std::string device_;
    DriveStatusProbe probe_;
    CdioHandle cdio_;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    bool paranoiaTried_ = false;  // since the table of contents was read
    bool accurate_ = false;       // the drive's reads need no mending of jitter
    bool c2_ = false;             // the drive delivers C2 error pointers with its audio
    int ownRetries_ = -1;         // the drive's read retry count before play lowered it
    std::int32_t nextLsn_ = -1;
};

// Sets the drive up for reading at the first read. A drive with an accurate stream is read
// straight; paranoia is opened only for a drive whose reads jitter.
void CdioDriveSource::openParanoia() {
    paranoiaTried_ = true;
    if (!cdio_) return;
    cdio_set_speed(cdio_.get(), kDriveSpeed);
    accurate_ = streamsAccurately(cdio_.get());
    c2_ = offersC2(cdio_.get());
    const int retries = readRetries(cdio_.get());
    if (retries > kPlayReadRetries && setReadRetries(cdio_.get(), kPlayReadRetries))
        ownRetries_ = retries;
    if (accurate_) return;
    drive_ = cdio_cddap_identify_cdio(cdio_.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (drive_ == nullptr) return;
    // READ CD delivers audio little-endian on every MMC drive. Left unknown, the byte order is
    // guessed from the sound of a few sectors, and on a damaged disc the guess can come out
    // big-endian: the whole disc would then play as full-scale noise.
    drive_->bigendianp = 0;
    // The open reads a sector in the middle of every audio track to see that the drive reads
    // audio at all. On a disc damaged there that fails, yet the drive is open and the rest of
    // the disc may read well: only a drive left closed (no table of contents) is given up.
    if (cdio_cddap_open(drive_) != 0 && drive_->opened == 0) {
        closeParanoia();
        return;
    }
    useBoundedReads(drive_);
    paranoia_ = cdio_paranoia_init(drive_);
    cdio_paranoia_modeset(paranoia_, kParanoiaMode);
    cdio_paranoia_cachemodel_size(paranoia_, kParanoiaBlockSectors);
    nextLsn_ = -1;
}

// Puts the drive's own read retry count back.
void CdioDriveSource::restoreRetries() {
    if (ownRetries_ >= 0 && cdio_) setReadRetries(cdio_.get(), ownRetries_);
    ownRetries_ = -1;
}

void CdioDriveSource::closeParanoia() {
    if (paranoia_ != nullptr) cdio_paranoia_free(paranoia_);
    if (drive_ != nullptr) cdio_cddap_close_no_free_cdio(drive_);
    paranoia_ = nullptr;
    drive_ = nullptr;
}

ReadStatus CdioDriveSource::readAudioFlagged(std::int32_t lsn, int count, std::uint8_t* out,
                                             std::vector<bool>& flagged) {
    flagged.clear();
    if (paranoia_ == nullptr && !paranoiaTried_) openParanoia();
    if (paranoia_ == nullptr && !accurate_) return ReadStatus::Error;
    beginPiece(kPieceBudget);
    // Paranoia reads a block ahead of the piece. Where that reaches sectors that just failed, or
    // a read of it failed (paranoia may then have taken the failed read's silence for sound),
    // the piece is read once straight from the drive, and paranoia starts afresh after it. A
    // drive with an accurate stream is always read so.
    if (!accurate_ && !nearBadReads(lsn, count + kParanoiaBlockSectors) &&
        readThroughParanoia(lsn, count, out))
        return ReadStatus::Ok;
    nextLsn_ = -1;
    // The drive's C2 error pointers come with the audio where it offers them, so that bytes
    // it could not correct are never taken for sound; a drive that refuses them after all is
    // read without them from then on.
    FlaggedRead flaggedRead = FlaggedRead::Refused;
    if (c2_) flaggedRead = readPieceFlagged(cdio_.get(), lsn, count, out, flagged);
    if (flaggedRead == FlaggedRead::Refused) c2_ = false;
    if (flaggedRead == FlaggedRead::Ok) return ReadStatus::Ok;
    if (flaggedRead == FlaggedRead::Refused && readPiece(cdio_.get(), lsn, count, out))
        return ReadStatus::Ok;
    std::fill(out, out + static_cast<std::ptrdiff_t>(count) * kBytesPerSector, 0);
    // A read that fails because the disc was swapped ends the play like one taken out: asking
    // the drive takes its note of the change, which would otherwise be lost here.
    const MediaCheck media = checkMedia();
    return media.state == MediaState::Present && !media.changed ? ReadStatus::Error
                                                                : ReadStatus::NoMedia;
}

// Answers whether paranoia read every sector without a failed read.
bool CdioDriveSource::readThroughParanoia(std::int32_t lsn, int count, std::uint8_t* out) {
    if (lsn != nextLsn_) cdio_paranoia_seek(paranoia_, lsn, SEEK_SET);
    nextLsn_ = lsn + count;
    for (int i = 0; i < count; ++i) {
        sectorSkipped = false;
        const std::int16_t* samples =
            cdio_paranoia_read_limited(paranoia_, onParanoiaEvent, kMaxRetries);
        if (samples == nullptr || sectorSkipped || pieceFailed()) return false;
        for (int s = 0; s < kBytesPerSector / 2; ++s) {
            const auto value = static_cast<std::uint16_t>(samples[s]);
            *out++ = static_cast<std::uint8_t>(value & 0xff);
            *out++ = static_cast<std::uint8_t>(value >> 8);
        }
    }
    return !pieceFailed();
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
