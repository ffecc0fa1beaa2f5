// The lookup's pacing on a clock of the test's own: one request a second however they are
// asked for, and a busy answer asked again only after a short wait while tries are left.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/titles/RequestPacing.h"

namespace {

using titles::RequestPacing;

// Requests due at these times start when the pacing lets them: never two within a second.
TEST(RequestPacing, StartsAtMostOneRequestASecond) {
    struct Row {
        const char* name;
        std::vector<qint64> due, started;
    };
    const Row rows[] = {
        {"the first at once", {5'000}, {5'000}},
        {"a burst, spaced", {0, 0, 0}, {0, 1'000, 2'000}},
        {"one just under a second after", {0, 999}, {0, 1'000}},
        {"one a second after, at once", {0, 1'000}, {0, 1'000}},
        {"a late one, at once", {0, 4'321}, {0, 4'321}},
        {"waits count from the start, not from the due time", {0, 500, 2'600}, {0, 1'000, 2'600}},
    };
    for (const Row& row : rows) {
        RequestPacing pacing;
        std::vector<qint64> started;
        qint64 now = 0;
        for (qint64 due : row.due) {
            now = std::max(now, due);
            now += pacing.waitBeforeRequest(now);
            pacing.requestStarted(now);
            started.push_back(now);
        }
        EXPECT_EQ(started, row.started) << row.name;
    }
}

TEST(RequestPacing, ABusyAnswerIsAskedAgainOnlyAfterAShortWaitWhileTriesAreLeft) {
    const QDateTime now = QDateTime::fromString("2026-12-18T12:00:00Z", Qt::ISODate);
    struct Row {
        const char* retryAfter;
        int triesLeft;
        std::optional<qint64> wait;
    };
    const Row rows[] = {
        {"2", 3, 2'000},
        {"", 3, 1'000},  // no wait named: a second
        {"10", 2, 10'000},
        {"11", 3, std::nullopt},  // past the bound
        {"99999999999999", 3, std::nullopt},
        {"Fri, 18 Dec 2026 12:00:05 GMT", 3, 5'000},
        {"Fri, 18 Dec 2026 13:00:00 GMT", 3, std::nullopt},
        {"2", 1, std::nullopt},  // the last try was used
    };
    for (const Row& row : rows)
        EXPECT_EQ(RequestPacing::retryWait(row.retryAfter, now, row.triesLeft), row.wait)
            << row.retryAfter << " with " << row.triesLeft << " tries left";
}

}  // namespace
