// The search for the end of a drive's bad stretch, against scratches of every size: it must end
// after the scratch, never inside it, and within two pieces of it (a failed read does not say
// which of its sectors failed), with no more failing reads than the ring's eight seconds and
// the scratch's own silence can pay for at three seconds a failing read.

#include <gtest/gtest.h>

#include "platform/mci/cdaudio/base/PcmFormat.h"
#include "platform/mci/cdaudio/engine/ScratchSearch.h"

namespace cdaudio::test {
namespace {

constexpr std::int64_t kSector = kFramesPerSector;
constexpr std::int64_t kPiece = 8 * kSector;
constexpr std::int64_t kDisc = 20 * 60 * 75 * kSector;    // twenty minutes
constexpr std::int64_t kScratchAt = 675 * kSector + 100;  // not on a sector's boundary

struct Outcome {
    std::optional<std::int64_t> resumeAt;  // where reading goes on, if it does
    int failures = 1;                      // the read that found the scratch included
    int reads = 1;
};

// Runs the search as the engine does, the first failed read at the scratch's start, with
// silence committed only up to the known bad end.
Outcome search(std::int64_t scratchFrom, std::int64_t scratchTo) {
    const auto bad = [&](std::int64_t from, std::int64_t to) {
        return from < scratchTo && to > scratchFrom;
    };
    ScratchSearch search(scratchFrom, scratchFrom + kPiece, kDisc, kPiece);
    Outcome outcome;
    while (!search.settled(scratchFrom) && !search.endUnreadable() && outcome.reads < 100) {
        const std::int64_t at = search.nextProbe(scratchFrom);
        EXPECT_GE(at, search.badEnd());
        const std::int64_t to = std::min(at + kPiece, kDisc);
        ++outcome.reads;
        if (bad(at, to)) {
            search.failed(at, to);
            ++outcome.failures;
        } else {
            search.succeeded(at);
        }
    }
    if (search.settled(scratchFrom)) outcome.resumeAt = search.goodAt();
    return outcome;
}

TEST(ScratchSearch, EndsJustAfterAScratchWithFailingReadsItsSilencePaysFor) {
    for (const std::int64_t sectors : {1, 10, 100, 1000, 20000}) {
        SCOPED_TRACE(testing::Message() << sectors << " sectors");
        const std::int64_t end = kScratchAt + sectors * kSector;
        const Outcome outcome = search(kScratchAt, end);
        ASSERT_TRUE(outcome.resumeAt);
        EXPECT_GE(*outcome.resumeAt, end);
        EXPECT_LE(*outcome.resumeAt - end, 2 * kPiece);
        EXPECT_LE(outcome.failures, (8 + sectors / 75) / 3);
    }
}

TEST(ScratchSearch, ADiscUnreadableToItsEndIsKnownAfterAFewFailingReads) {
    for (const std::int64_t from : {kScratchAt, kDisc - 100 * kSector, kDisc - kPiece - 5}) {
        SCOPED_TRACE(from);
        const Outcome outcome = search(from, kDisc);
        EXPECT_FALSE(outcome.resumeAt);
        EXPECT_LE(outcome.failures, 4);
    }
}

}  // namespace
}  // namespace cdaudio::test
