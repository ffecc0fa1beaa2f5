#include "platform/mci/cdaudio/engine/MediaVerdict.h"

#include "platform/mci/MciErrors.h"

namespace cdaudio {

DiscMode discModeFor(MediaState media) {
    switch (media) {
        case MediaState::Present:
            return DiscMode::Stopped;
        case MediaState::TrayOpen:
            return DiscMode::Open;
        case MediaState::NoDisc:
            break;
    }
    return DiscMode::NotReady;
}

MediaVerdict mediaVerdict(const MediaReport& report) {
    MediaVerdict verdict;
    if (report.check.state != MediaState::Present) {
        // Whatever disc comes next is read afresh.
        verdict.endsPlay = true;
        verdict.mode = discModeFor(report.check.state);
        verdict.tocWanted = true;
        return verdict;
    }
    if (!report.tocRead) return verdict;
    // Another disc, or the same one read again: the play of the disc that was ends. A disc
    // that cannot be read yet (still spinning up) is asked again at the next check.
    verdict.endsPlay = true;
    verdict.tocWanted = report.error.code != 0 && report.error.code != mci::error::NoAudioTracks;
    verdict.newDisc = report.error.code == 0 && report.toc.hasAudio();
    verdict.mode = verdict.newDisc ? DiscMode::Stopped : DiscMode::NotReady;
    return verdict;
}

}  // namespace cdaudio
