#include "platform/mci/cdaudio/source/drive/CdioToc.h"

#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/cdtext/CdioCdText.h"

namespace cdaudio {
namespace {

constexpr lsn_t kSessionGapSectors = 11400;

std::int32_t pregapOf(CdIo_t* cdio, track_t track, lsn_t start) {
    const lsn_t pregap = cdio_get_track_pregap_lsn(cdio, track);
    return pregap == CDIO_INVALID_LSN || pregap > start ? start : pregap;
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
    for (track_t t = first; t < first + count; ++t) {
        const lsn_t start = cdio_get_track_lsn(cdio, t);
        const bool audio = cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO;
        toc.tracks.push_back({t, audio, pregapOf(cdio, t, start), start, 0});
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
