// Positions in the three time formats, on a disc with a pregap and a data track last.

#include <gtest/gtest.h>

#include "platform/mci/MciPosition.h"
#include "platform/mci/MciTypes.h"
#include "platform/mci/cdaudio/device/DiscTime.h"

namespace cdaudio::test {
namespace {

using mci::packMsf;
using mci::packTmsf;
namespace tf = mci::timeformat;

constexpr std::int64_t S = kFramesPerSector;  // frames per sector

DiscToc sampleDisc() {
    DiscToc toc;
    toc.tracks = {{1, true, 0, 0, 100},
                  {2, true, 100, 130, 230},
                  {3, true, 230, 230, 330},
                  {4, false, 330, 330, 350}};
    return toc;
}

struct FormatCase {
    std::int64_t frame;
    std::uint32_t format;
    std::uint32_t expected;
};

TEST(DiscTime, FormatsPositions) {
    const FormatCase cases[] = {
        {0, tf::Tmsf, packTmsf({1, 0, 0, 0})},
        {130 * S, tf::Tmsf, packTmsf({2, 0, 0, 0})},
        {110 * S, tf::Tmsf, packTmsf({1, 0, 1, 35})},  // the pregap is the tail of track 1
        {330 * S, tf::Tmsf, packTmsf({3, 0, 1, 25})},  // the end of the last audio track
        {330 * S + S - 1, tf::Tmsf, packTmsf({3, 0, 1, 25})},
        {0, tf::Msf, packMsf(0, 2, 0)},
        {4500 * S, tf::Msf, packMsf(1, 2, 0)},
        {0, tf::Milliseconds, 2000},
        {75 * S, tf::Milliseconds, 3000},
        {1, tf::Milliseconds, 2000},  // truncated, never rounded up past what was heard
    };
    const DiscToc toc = sampleDisc();
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatPosition(toc, c.frame, c.format), c.expected)
            << c.frame << " in " << c.format;
}

struct ParseCase {
    std::uint32_t value;
    std::uint32_t format;
    std::optional<std::int64_t> expected;
};

TEST(DiscTime, ParsesPositionsAndRefusesWhatIsOffTheDisc) {
    const ParseCase cases[] = {
        {packTmsf({2, 0, 1, 0}), tf::Tmsf, (130 + 75) * S},
        {packTmsf({3, 0, 1, 25}), tf::Tmsf, 330 * S},  // the end itself is a valid target
        {packTmsf({4, 0, 0, 0}), tf::Tmsf, 330 * S},
        {packTmsf({3, 0, 1, 26}), tf::Tmsf, std::nullopt},
        {packTmsf({9, 0, 0, 0}), tf::Tmsf, std::nullopt},
        {packTmsf({1, 0, 0, 75}), tf::Tmsf, std::nullopt},
        {packTmsf({1, 0, 60, 0}), tf::Tmsf, std::nullopt},
        {packMsf(0, 2, 0), tf::Msf, 0},
        {packMsf(0, 0, 0), tf::Msf, std::nullopt},  // inside the lead-in
        {2500, tf::Milliseconds, 22050},
    };
    const DiscToc toc = sampleDisc();
    for (const ParseCase& c : cases)
        EXPECT_EQ(parsePosition(toc, c.value, c.format), c.expected)
            << std::hex << c.value << " in " << c.format;
}

TEST(DiscTime, DurationsArePackedAsMsfInTmsf) {
    EXPECT_EQ(formatDuration(100 * S, tf::Tmsf), packMsf(0, 1, 25));
    EXPECT_EQ(formatDuration(100 * S, tf::Msf), packMsf(0, 1, 25));
    EXPECT_EQ(formatDuration(75 * S, tf::Milliseconds), 1000u);
}

TEST(DiscToc, PlayRangesLeaveOutDataTracks) {
    DiscToc toc;
    toc.tracks = {{1, false, 0, 0, 50},
                  {2, true, 50, 50, 150},
                  {3, false, 150, 160, 200},
                  {4, true, 200, 200, 300}};
    const auto ranges = toc.audioRanges(0, 300 * S);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].from, 50 * S);
    EXPECT_EQ(ranges[0].to, 150 * S);
    EXPECT_EQ(ranges[1].from, 200 * S);
    EXPECT_EQ(toc.startFrame(), 50 * S);
    EXPECT_EQ(toc.endFrame(), 300 * S);
}

}  // namespace
}  // namespace cdaudio::test
