#include "platform/mci/cdaudio/engine/DriveDamage.h"

#include <algorithm>

namespace cdaudio {
namespace {

// The strides taken for a scratch's: a revolution is 10 sectors near the centre and 23 at the
// edge; failures may swallow a few more or fall a little short.
constexpr int kLeastStride = 8;
constexpr int kMostStride = 64;

}  // namespace

void DriveDamage::failed(std::int32_t lsn) {
    bad_.insert(lsn);
}

void DriveDamage::unread(std::int32_t lsn) {
    unread_.insert(lsn);
}

std::optional<DriveDamage::Stride> DriveDamage::stride() const {
    if (bad_.empty()) return std::nullopt;
    // The last two runs of consecutive failures, walked back from the last failure.
    auto it = bad_.end();
    std::int32_t runStart[2] = {};
    int runLength[2] = {};
    for (int run = 0; run < 2; ++run) {
        if (it == bad_.begin()) return std::nullopt;
        --it;
        runStart[run] = *it;
        runLength[run] = 1;
        while (it != bad_.begin() && *std::prev(it) == runStart[run] - 1) {
            --it;
            --runStart[run];
            ++runLength[run];
        }
    }
    const int every = runStart[0] - runStart[1];
    const int length = std::max(runLength[0], runLength[1]);
    if (runStart[0] == refutedAt_ || every > kMostStride || every < kLeastStride || every <= length)
        return std::nullopt;
    // Only sectors read well between the runs show that the damage ends there.
    const auto between = unread_.lower_bound(runStart[1] + runLength[1]);
    if (between != unread_.end() && *between < runStart[0]) return std::nullopt;
    return Stride{runStart[0], every, length};
}

int DriveDamage::predicted(std::int32_t lsn) const {
    const std::optional<Stride> s = stride();
    if (!s || lsn < s->last) return 0;
    const int into = (lsn - s->last) % s->every;
    return into < s->length ? s->length - into : 0;
}

int DriveDamage::clearAhead(std::int32_t lsn, int most) const {
    int clear = 0;
    while (clear < most && !known(lsn + clear) && predicted(lsn + clear) == 0) ++clear;
    return clear;
}

void DriveDamage::refuted() {
    if (const std::optional<Stride> s = stride()) refutedAt_ = s->last;
}

}  // namespace cdaudio
