/*
 * Answers questions about a disc's tracks by walking the list in disc order, converting sectors to
 * frames where positions are involved. The lookups return pointers into the track vector, which
 * hold only while it is unchanged, and null when nothing fits. The start, end and position queries
 * build on firstAudio and lastAudio.
 */
#include "platform/mci/cdaudio/disc/DiscToc.h"

#include <algorithm>

namespace cdaudio {

const TrackInfo* DiscToc::track(int number) const {
    for (const TrackInfo& t : tracks)
        if (t.number == number) return &t;
    return nullptr;
}

const TrackInfo* DiscToc::firstAudio() const {
    for (const TrackInfo& t : tracks)
        if (t.audio) return &t;
    return nullptr;
}

const TrackInfo* DiscToc::lastAudio() const {
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
        if (it->audio) return &*it;
    return nullptr;
}

std::int64_t DiscToc::startFrame() const {
    const TrackInfo* first = firstAudio();
    return first ? first->startLsn * kFramesPerSector : 0;
}

std::int64_t DiscToc::endFrame() const {
    const TrackInfo* last = lastAudio();
    return last ? last->endLsn * kFramesPerSector : 0;
}

const TrackInfo* DiscToc::audioTrackAt(std::int64_t frame) const {
    const TrackInfo* found = firstAudio();
    // Later matches replace earlier ones, which gives the nearest track only because the list is
    // in disc order.
    for (const TrackInfo& t : tracks)
        if (t.audio && t.startLsn * kFramesPerSector <= frame) found = &t;
    return found;
}

const TrackInfo* DiscToc::audioTrackFor(int number) const {
    const TrackInfo* named = track(number);
    if (named == nullptr || named->audio) return named;
    for (const TrackInfo& t : tracks)
        if (t.audio && t.number > number) return &t;
    // Reached for a data track behind all the audio; null when the disc has no audio.
    return lastAudio();
}

std::vector<DiscToc::Range> DiscToc::audioRanges(std::int64_t from, std::int64_t to) const {
    std::vector<Range> ranges;
    for (const TrackInfo& t : tracks) {
        if (!t.audio) continue;
        // A pregap belongs to the sound of the track before, so an audio track's stretch runs
        // from its pregap; only data tracks (with their pregaps) are left out.
        const std::int64_t begin = std::max(from, t.pregapLsn * kFramesPerSector);
        const std::int64_t end = std::min(to, t.endLsn * kFramesPerSector);
        // Drops tracks outside the span, and everything when from is not before to.
        if (begin >= end) continue;
        // Adjoining audio tracks merge into one range; a data track between them leaves a gap and
        // starts a new one.
        if (!ranges.empty() && ranges.back().to == begin)
            ranges.back().to = end;
        else
            ranges.push_back({begin, end});
    }
    return ranges;
}

}  // namespace cdaudio
