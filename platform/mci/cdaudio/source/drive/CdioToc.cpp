#include "platform/mci/cdaudio/source/drive/CdioToc.h"

#include <cdio/mmc.h>

#include <algorithm>
#include <array>

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/cdtext/CdioCdText.h"

namespace cdaudio {
namespace {

constexpr lsn_t kSessionGapSectors = 11400;
// How long the drive may take to answer READ TOC: as long as libcdio's own commands.
constexpr unsigned kReadTocTimeoutMs = 6000;

std::int32_t pregapOf(CdIo_t* cdio, track_t track, lsn_t start) {
    const lsn_t pregap = cdio_get_track_pregap_lsn(cdio, track);
    return pregap == CDIO_INVALID_LSN || pregap > start ? start : pregap;
}

// The control field of each track's entry in the table of contents, by track number, as the
// drive answers READ TOC; empty where the drive does not answer. libcdio keeps a drive's control
// bits only for its data flag, so they are asked for here.
std::array<std::uint8_t, 100> controlFields(CdIo_t* cdio) {
    std::array<std::uint8_t, 100> controls{};
    mmc_cdb_t cdb{};
    cdb.field[0] = CDIO_MMC_GPCMD_READ_TOC;
    cdb.field[6] = 1;  // from track 1, addresses as LBA, format 0
    std::array<std::uint8_t, 4 + 8 * 100> answer{};
    cdb.field[7] = static_cast<std::uint8_t>(answer.size() >> 8);
    cdb.field[8] = static_cast<std::uint8_t>(answer.size() & 0xff);
    if (mmc_run_cmd(cdio, kReadTocTimeoutMs, &cdb, SCSI_MMC_DATA_READ,
                    static_cast<unsigned>(answer.size()), answer.data()) != DRIVER_OP_SUCCESS)
        return controls;
    const std::size_t length =
        std::min<std::size_t>(answer.size(), 2 + (answer[0] << 8 | answer[1]));
    for (std::size_t at = 4; at + 8 <= length; at += 8)
        if (answer[at + 2] >= 1 && answer[at + 2] <= 99)
            controls[answer[at + 2]] = answer[at + 1] & 0x0f;
    return controls;
}

bool consistent(const DiscToc& toc) {
    for (const TrackInfo& t : toc.tracks)
        if (t.pregapLsn < 0 || t.startLsn >= t.endLsn) return false;
    return !toc.tracks.empty();
}

}  // namespace

DiscToc readCdioToc(CdIo_t* cdio, SourceError& error) {
    const track_t first = cdio_get_first_track_num(cdio);
    const track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        error = {mci::error::NoDisc, {}};
        return {};
    }
    DiscToc toc;
    const std::array<std::uint8_t, 100> controls = controlFields(cdio);
    for (track_t t = first; t < first + count; ++t) {
        const lsn_t start = cdio_get_track_lsn(cdio, t);
        const bool audio = cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO;
        // The pre-emphasis bit (0x1) of the track's control field.
        const bool preEmphasis =
            audio && ((t < controls.size() && (controls[t] & 0x1) != 0) ||
                      cdio_get_track_preemphasis(cdio, t) == CDIO_TRACK_FLAG_TRUE);
        toc.tracks.push_back({t, audio, pregapOf(cdio, t, start), start, 0, preEmphasis});
    }
    for (std::size_t i = 0; i + 1 < toc.tracks.size(); ++i)
        toc.tracks[i].endLsn = toc.tracks[i + 1].pregapLsn;
    toc.tracks.back().endLsn = cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK);
    for (std::size_t i = 0; i + 1 < toc.tracks.size(); ++i) {
        TrackInfo& t = toc.tracks[i];
        if (t.audio && !toc.tracks[i + 1].audio && t.endLsn - kSessionGapSectors > t.startLsn)
            t.endLsn -= kSessionGapSectors;
    }
    if (!consistent(toc)) {
        error = {mci::error::ReadFailed, "the table of contents is inconsistent"};
        return {};
    }
    if (!toc.hasAudio()) error = {mci::error::NoAudioTracks, {}};
    // A disc without CD-Text (most of them) simply gives none; libcdio keeps what it read with
    // the handle, which is opened afresh for each disc.
    toc.text = discTextFrom(cdio_get_cdtext(cdio), toc.firstNumber(), toc.lastNumber());
    return toc;
}

}  // namespace cdaudio
