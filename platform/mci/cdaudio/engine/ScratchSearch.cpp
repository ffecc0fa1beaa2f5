#include "platform/mci/cdaudio/engine/ScratchSearch.h"

#include <algorithm>

#include "platform/mci/cdaudio/base/PcmFormat.h"

namespace cdaudio {
namespace {

// The first look ahead skips two seconds of sound, each next one twice as much: a scratch of a
// second costs one failing read, one of a minute about five, and the halving after it a few
// more, so that the silence after the scratch ends within a piece of it.
constexpr std::int64_t kFirstJump = 2 * kSampleRate;
// After this many failed reads the end of the play is read once: a disc unreadable to its end
// then ends its play a few failing reads after its last good sound, instead of after looking
// ever further ahead across the rest of the disc.
constexpr int kFailuresBeforeEndProbe = 3;

}  // namespace

ScratchSearch::ScratchSearch(std::int64_t badFrom, std::int64_t badTo, std::int64_t total,
                             std::int64_t piece)
    : total_(total), piece_(piece), badEnd_(std::max(badFrom, badTo)), jump_(kFirstJump) {
    endUnreadable_ = badEnd_ >= total_;
}

std::int64_t ScratchSearch::lastPiece() const {
    return std::max<std::int64_t>(total_ - piece_, 0);
}

std::int64_t ScratchSearch::nextProbe(std::int64_t committed) const {
    const std::int64_t bad = std::max(badEnd_, committed);
    if (goodAt_) return bad + (*goodAt_ - bad) / 2;
    if (failures_ >= kFailuresBeforeEndProbe && !endProbed_) return std::max(lastPiece(), bad);
    return std::max(std::min(bad + jump_, lastPiece()), bad);
}

void ScratchSearch::failed(std::int64_t from, std::int64_t to) {
    ++failures_;
    if (from >= lastPiece()) endProbed_ = true;
    if (to >= total_) endUnreadable_ = true;
    if (!goodAt_) jump_ *= 2;
    badEnd_ = std::max(badEnd_, to);
}

void ScratchSearch::succeeded(std::int64_t at) {
    if (at >= lastPiece()) endProbed_ = true;
    goodAt_ = std::min(goodAt_.value_or(at), at);
}

bool ScratchSearch::settled(std::int64_t committed) const {
    return goodAt_ && *goodAt_ - std::max(badEnd_, committed) <= piece_;
}

}  // namespace cdaudio
