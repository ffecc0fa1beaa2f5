#include "platform/mci/cdaudio/source/drive/DriveReads.h"

#include <cdio/cdio.h>
#include <cdio/mmc.h>
#include <cdio/mmc_ll_cmds.h>

#include <algorithm>
#include <cerrno>

namespace cdaudio {
namespace {

using Clock = std::chrono::steady_clock;

// Paranoia's read hook has no context pointer; each source reads on one thread, so the piece's
// state lives with that thread.
thread_local Clock::time_point pieceDeadline;
thread_local bool pieceHasFailed = false;
// The sectors of the last read that failed: the drive is not asked for them again until a
// read elsewhere fails, since a scratch costs seconds a read.
thread_local lsn_t badFirst = -1;
thread_local lsn_t badEnd = -1;

bool knownBad(lsn_t begin, std::int64_t sectors) {
    return begin < badEnd && badFirst < begin + sectors;
}

// One READ CD, no retries, unless the sectors failed before and `again` is false.
bool readOnce(CdIo_t* cdio, void* out, lsn_t begin, long sectors, bool again = false) {
    if (!again && knownBad(begin, sectors)) {
        errno = EIO;
        return false;
    }
    // The drive's audio comes little-endian, as every MMC drive delivers it.
    if (cdio_read_audio_sectors(cdio, out, begin, static_cast<std::uint32_t>(sectors)) ==
        DRIVER_OP_SUCCESS)
        return true;
    badFirst = begin;
    badEnd = begin + static_cast<lsn_t>(sectors);
    // Paranoia stops at once on a missing disc and goes on past anything else.
    if (errno != ENOMEDIUM) errno = EIO;
    return false;
}

long boundedRead(cdrom_drive_t* drive, void* out, lsn_t begin, long sectors) {
    // Paranoia asks for a read without a buffer to empty the drive's cache before it reads a
    // stretch again. libcdio refuses it without asking the drive; so does this, at no cost.
    if (out == nullptr) {
        errno = EIO;
        return -1;
    }
    if (!pieceHasFailed && Clock::now() < pieceDeadline &&
        readOnce(drive->p_cdio, out, begin, sectors))
        return sectors;
    pieceHasFailed = true;
    return -1;
}

}  // namespace

void useBoundedReads(cdrom_drive_t* drive) {
    drive->read_audio = boundedRead;
}

void beginPiece(std::chrono::milliseconds budget) {
    pieceDeadline = Clock::now() + budget;
    pieceHasFailed = false;
}

bool pieceFailed() {
    return pieceHasFailed;
}

bool nearBadReads(lsn_t begin, int sectors) {
    return knownBad(begin, sectors);
}

bool readPiece(CdIo_t* cdio, lsn_t begin, int sectors, std::uint8_t* out) {
    return readOnce(cdio, out, begin, sectors, true);
}

FlaggedRead readPieceFlagged(CdIo_t* cdio, lsn_t begin, int sectors, std::uint8_t* out,
                             std::vector<bool>& flagged) {
    constexpr int kAudio = 2352, kPointers = 294, kBlock = kAudio + kPointers;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(sectors) * kBlock);
    // CD-DA, the user data and the C2 error pointers (one bit a byte), no sub-channel.
    if (mmc_read_cd(cdio, raw.data(), begin, CDIO_MMC_READ_TYPE_CDDA, false, false, 0, true, false,
                    1, 0, kBlock, static_cast<std::uint32_t>(sectors)) != DRIVER_OP_SUCCESS) {
        // Refused is ILLEGAL REQUEST, INVALID FIELD IN CDB: the pointers are what the drive does
        // not offer. Any other failure (a scratch, a sector of another type after a disc
        // change) would fail the read without them as well, and is not tried again.
        cdio_mmc_request_sense_t* sense = nullptr;
        constexpr std::uint8_t kInvalidFieldInCdb = 0x24;
        const bool refused = mmc_last_cmd_sense(cdio, &sense) >= 14 && sense != nullptr &&
                             sense->sense_key == CDIO_MMC_SENSE_KEY_ILLEGAL_REQUEST &&
                             sense->asc == kInvalidFieldInCdb;
        cdio_free(sense);
        if (refused) return FlaggedRead::Refused;
        badFirst = begin;
        badEnd = begin + static_cast<lsn_t>(sectors);
        return FlaggedRead::Failed;
    }
    flagged.assign(static_cast<std::size_t>(sectors), false);
    for (int i = 0; i < sectors; ++i) {
        const std::uint8_t* block = raw.data() + static_cast<std::ptrdiff_t>(i) * kBlock;
        std::copy(block, block + kAudio, out + static_cast<std::ptrdiff_t>(i) * kAudio);
        flagged[static_cast<std::size_t>(i)] =
            std::any_of(block + kAudio, block + kBlock, [](std::uint8_t b) { return b != 0; });
    }
    return FlaggedRead::Ok;
}

namespace {

// Byte `offset` of the capabilities page, or 0 if the drive does not give it.
std::uint8_t capabilitiesByte(CdIo_t* cdio, unsigned offset) {
    // The mode parameter header (8 bytes and any block descriptors), then the page.
    std::uint8_t data[64] = {};
    if (mmc_mode_sense_10(cdio, data, sizeof data, CDIO_MMC_CAPABILITIES_PAGE) != DRIVER_OP_SUCCESS)
        return 0;
    const unsigned page = 8u + (static_cast<unsigned>(data[6]) << 8 | data[7]);
    if (page + offset >= sizeof data || (data[page] & 0x3f) != CDIO_MMC_CAPABILITIES_PAGE) return 0;
    return data[page + offset];
}

}  // namespace

namespace {

constexpr int kErrorRecoveryPage = 0x01;

// The read error recovery page's current values, after the mode parameter header; the page's
// offset in `data`, or 0 when the drive does not give it.
unsigned errorRecoveryPage(CdIo_t* cdio, std::uint8_t (&data)[64]) {
    if (mmc_mode_sense_10(cdio, data, sizeof data, kErrorRecoveryPage) != DRIVER_OP_SUCCESS)
        return 0;
    const unsigned page = 8u + (static_cast<unsigned>(data[6]) << 8 | data[7]);
    if (page + 4 > sizeof data || (data[page] & 0x3f) != kErrorRecoveryPage) return 0;
    return page;
}

}  // namespace

int readRetries(CdIo_t* cdio) {
    std::uint8_t data[64] = {};
    const unsigned page = errorRecoveryPage(cdio, data);
    return page == 0 ? -1 : data[page + 3];
}

bool setReadRetries(CdIo_t* cdio, int count) {
    std::uint8_t data[64] = {};
    const unsigned page = errorRecoveryPage(cdio, data);
    if (page == 0) return false;
    const unsigned size = std::min<unsigned>(page + 2u + data[page + 1], sizeof data);
    data[0] = data[1] = 0;  // the mode data length is reserved in MODE SELECT
    data[page] &= 0x3f;     // PS is reserved too
    data[page + 3] = static_cast<std::uint8_t>(count);
    // PF set (the page format of MMC), SP clear: the current values only, never the saved ones.
    constexpr int kPageFormat = 0x10;
    constexpr unsigned kTimeoutMs = 2000;
    return mmc_mode_select_10(cdio, data, size, kPageFormat, kTimeoutMs) == DRIVER_OP_SUCCESS;
}

bool offersC2(CdIo_t* cdio) {
    return (capabilitiesByte(cdio, 5) & 0x10) != 0;  // "C2 pointers are supported"
}

bool streamsAccurately(CdIo_t* cdio) {
    return (capabilitiesByte(cdio, 5) & 0x02) != 0;  // "CD-DA stream is accurate"
}

void forgetBadReads() {
    badFirst = badEnd = -1;
}

}  // namespace cdaudio
