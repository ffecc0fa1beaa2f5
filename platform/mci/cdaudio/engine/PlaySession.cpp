#include "platform/mci/cdaudio/engine/PlaySession.h"

#include <algorithm>

namespace cdaudio {

PlaySession::PlaySession(std::uint64_t sessionId, const DiscToc& toc, std::int64_t start,
                         std::int64_t end)
    : id(sessionId), ranges(toc.audioRanges(start, end)), from(start), to(end) {
    for (const DiscToc::Range& r : ranges) total += r.to - r.from;
    // A start inside a data track is heard as the start of the audio after it.
    if (!ranges.empty()) from = ranges.front().from;
}

std::int64_t PlaySession::heard(std::int64_t latency) const {
    return std::clamp<std::int64_t>(taken + tail - latency, 0, total);
}

std::int64_t PlaySession::frameAt(std::int64_t offset) const {
    if (offset >= total && !failed) return to;
    for (const DiscToc::Range& r : ranges) {
        if (offset < r.to - r.from) return r.from + offset;
        offset -= r.to - r.from;
    }
    return to;
}

}  // namespace cdaudio
