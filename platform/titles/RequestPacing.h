#pragma once
// The lookup's manners towards the disc database, kept apart from the network so that they can
// be checked against a clock of the test's own: at most one request a second, a busy answer
// (503) asked again after the wait its Retry-After names while tries are left and that wait is
// short, and a request given up when it has not finished in time. Times are milliseconds of a
// steady clock the caller reads.

#include <QByteArray>
#include <QDateTime>
#include <QtGlobal>
#include <optional>

namespace titles {

class RequestPacing {
public:
    static constexpr qint64 kSpacingMs = 1'000;  // the service allows one request a second
    static constexpr int kGiveUpMs = 10'000;     // a request still unfinished by then is dropped
    static constexpr int kTriesWhenBusy = 3;

    // How long a request that is due at `now` must still wait; 0 when it may go.
    qint64 waitBeforeRequest(qint64 now) const;
    // A request started at `now`.
    void requestStarted(qint64 now);

    // After a busy answer with `retryAfter`, read against `nowUtc`: how long to wait before
    // asking again, or nothing when the request is not asked again (no tries left, or a wait
    // past the bound in any form).
    static std::optional<qint64> retryWait(const QByteArray& retryAfter, const QDateTime& nowUtc,
                                           int triesLeft);

private:
    std::optional<qint64> lastStart_;
};

}  // namespace titles
