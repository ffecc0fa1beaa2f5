/*
 * Spaces requests by the last recorded start, so requestStarted must be called for each one, and
 * limits the retries after a busy answer.
 */
#include "platform/titles/RequestPacing.h"

#include <algorithm>

#include "platform/titles/NetworkText.h"

namespace titles {

qint64 RequestPacing::waitBeforeRequest(qint64 now) const {
    if (!lastStart_) return 0;
    // A start at 5000 and now at 5300 leave 700 ms to wait.
    return std::max<qint64>(0, *lastStart_ + kSpacingMs - now);
}

void RequestPacing::requestStarted(qint64 now) {
    lastStart_ = now;
}

std::optional<qint64> RequestPacing::retryWait(const QByteArray& retryAfter,
                                               const QDateTime& nowUtc, int triesLeft) {
    if (triesLeft <= 1) return std::nullopt;
    const std::optional<int> seconds = retryWaitSeconds(retryAfter, nowUtc);
    if (!seconds) return std::nullopt;
    return qint64{*seconds} * 1000;
}

}  // namespace titles
