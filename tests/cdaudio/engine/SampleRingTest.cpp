// The ring between the reader and the output: whichever way frames go in (as the disc stores
// them, or as silence), they come out in order and unchanged across its wrap, and a push never
// overwrites frames not yet taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/mci/cdaudio/engine/SampleRing.h"

namespace cdaudio::test {
namespace {

enum class Way { DiscBytes, Silence };

// Frame i holds the samples (i, -i - 1): left and right differ, and the negative ones have
// their high byte set, so a swapped byte order or channel shows.
std::vector<std::int16_t> framesFrom(int first, int count) {
    std::vector<std::int16_t> samples;
    for (int i = first; i < first + count; ++i) {
        samples.push_back(static_cast<std::int16_t>(i));
        samples.push_back(static_cast<std::int16_t>(-i - 1));
    }
    return samples;
}

std::vector<std::uint8_t> discBytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (const std::int16_t s : samples) {
        const auto u = static_cast<std::uint16_t>(s);
        bytes.push_back(static_cast<std::uint8_t>(u & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return bytes;
}

std::size_t push(SampleRing& ring, Way way, const std::vector<std::int16_t>& samples) {
    const std::size_t frames = samples.size() / 2;
    switch (way) {
        case Way::DiscBytes:
            return ring.pushLittleEndian(discBytes(samples).data(), frames);
        case Way::Silence:
            return ring.pushSilence(frames);
    }
    return 0;
}

TEST(SampleRing, FramesComeOutAsTheyWentInAcrossTheWrap) {
    for (const Way way : {Way::DiscBytes, Way::Silence}) {
        SCOPED_TRACE(static_cast<int>(way));
        SampleRing ring(10);
        // 7 in, 7 out, then 8 in: the second push wraps the end of the storage and covers
        // frames of the first.
        std::vector<std::int16_t> out(2 * 8);
        ASSERT_EQ(push(ring, Way::DiscBytes, framesFrom(100, 7)), 7u);
        ASSERT_EQ(ring.pop(out.data(), 7), 7u);
        const std::vector<std::int16_t> wrapped = framesFrom(7, 8);
        ASSERT_EQ(push(ring, way, wrapped), 8u);
        ASSERT_EQ(ring.pop(out.data(), 8), 8u);
        EXPECT_EQ(out, way == Way::Silence ? std::vector<std::int16_t>(16, 0) : wrapped);
        EXPECT_EQ(ring.size(), 0u);
    }
}

TEST(SampleRing, APushTakesOnlyWhatFits) {
    for (const Way way : {Way::DiscBytes, Way::Silence}) {
        SCOPED_TRACE(static_cast<int>(way));
        SampleRing ring(10);
        ASSERT_EQ(push(ring, Way::DiscBytes, framesFrom(0, 6)), 6u);
        EXPECT_EQ(push(ring, way, framesFrom(6, 6)), 4u);
        EXPECT_EQ(ring.space(), 0u);
        std::vector<std::int16_t> out(2 * 10);
        ASSERT_EQ(ring.pop(out.data(), 12), 10u);
        std::vector<std::int16_t> expected = framesFrom(0, 10);
        if (way == Way::Silence) std::fill(expected.begin() + 12, expected.end(), 0);
        EXPECT_EQ(out, expected);
    }
}

}  // namespace
}  // namespace cdaudio::test
