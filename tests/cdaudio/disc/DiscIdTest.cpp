// Disc IDs checked against IDs published for real tables of contents, and the rule that a rip
// of an enhanced CD has the ID of the CD it came from.

#include <gtest/gtest.h>

#include <vector>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/disc/DiscId.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

constexpr int kLeadIn = 150;
constexpr int kSessionGap = 11400;

// A table of contents as the driver holds it, from track starts counted from the lead-in
// (as published tables give them) and the lead-out of the audio.
DiscToc audioDisc(const std::vector<int>& starts, int leadOut) {
    DiscToc toc;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const int start = starts[i] - kLeadIn;
        const int end = (i + 1 < starts.size() ? starts[i + 1] : leadOut) - kLeadIn;
        toc.tracks.push_back({static_cast<int>(i) + 1, true, start, start, end});
    }
    return toc;
}

// The same audio with a data track after it: on a drive the data session starts a session gap
// after the audio (the driver ends the audio there), in an image the data follow at once.
DiscToc withDataAfter(DiscToc toc, bool asOnDrive, int dataSectors = 20000) {
    const int audioEnd = toc.tracks.back().endLsn;
    const int dataStart = asOnDrive ? audioEnd + kSessionGap : audioEnd;
    const int number = toc.lastNumber() + 1;
    toc.tracks.push_back({number, false, dataStart, dataStart, dataStart + dataSectors});
    return toc;
}

struct PublishedCase {
    const char* name;
    DiscToc toc;
    const char* id;
};

// Sources: the worked example of MusicBrainz's "Disc ID Calculation" page (cdrecord's TOC
// there, plus 150); libdiscid's own test of discid_put; python-discid's test disc, an enhanced
// CD whose data track is left out; the cdtoc crate's documented example ("4+96+2D2B+...").
const std::vector<int> kEnhancedAudio{150,    17510,  33275,  45910,  57805,  78310,  94650, 109580,
                                      132010, 149160, 165115, 177710, 203325, 215555, 235590};

const PublishedCase kPublished[] = {
    {"DiscIdCalculationPage", audioDisc({150, 15363, 32314, 46592, 63414, 80489}, 95462),
     "49HHV7Eb8UKF3aQiNmu1GR8vKTY-"},
    {"TwentyTwoTracks",
     audioDisc(
         {150,    9700,   25887,  39297,  53795,  63735,  77517,  94877,  107270, 123552, 135522,
          148422, 161197, 174790, 192022, 205545, 218010, 228700, 239590, 255470, 266932, 288750},
         303602),
     "xUp1F2NkfP8s8jaeFn_Av3jNEI4-"},
    {"FourTracks", audioDisc({150, 11563, 25174, 45863}, 55370), "nljDXdC8B_pDwbdY1vZJvdrAZI4-"},
    {"EnhancedCdInADrive", withDataAfter(audioDisc(kEnhancedAudio, 258725), true),
     "TqvKjMu7dMliSfmVEBtrL7sBSno-"},
    {"EnhancedCdRippedToAnImage", withDataAfter(audioDisc(kEnhancedAudio, 258725), false),
     "TqvKjMu7dMliSfmVEBtrL7sBSno-"},
};

class PublishedDiscId : public ::testing::TestWithParam<PublishedCase> {};

TEST_P(PublishedDiscId, MatchesThePublishedId) {
    EXPECT_EQ(discIdOf(GetParam().toc), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(DiscId, PublishedDiscId, ::testing::ValuesIn(kPublished), RowName{});

TEST(DiscIdTable, ADiscThatStartsWithDataKeepsEveryTrack) {
    DiscToc toc = audioDisc({150, 20000, 40000}, 60000);
    toc.tracks.front().audio = false;
    const auto table = idTableOf(toc);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->first, 1);
    EXPECT_EQ(table->last, 3);
    EXPECT_EQ(table->starts[1], 150);
    EXPECT_EQ(table->leadOut, 60000);
}

TEST(DiscIdTable, NoAudioNoId) {
    DiscToc toc = audioDisc({150}, 5000);
    toc.tracks.front().audio = false;
    EXPECT_FALSE(idTableOf(toc));
    EXPECT_EQ(discIdOf(toc), "");
    EXPECT_EQ(discIdOf(DiscToc{}), "");
}

// The device answers the ID of an image through the command interface: a cue sheet whose data
// track follows the audio at once gets the ID of the pressed disc, whose data session starts a
// session gap later.
TEST(DiscIdQuery, AnImageIsIdentifiedAsThePressedDisc) {
    DiscImageFixture files;
    files.writeBin("disc.bin", 400, 1);
    files.writeText("disc.cue",
                    "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                    " TRACK 02 AUDIO\n  INDEX 01 00:01:50\n"
                    " TRACK 03 MODE1/2352\n  INDEX 01 00:04:00\n");
    DeviceHarness device;
    ASSERT_EQ(device.open(files.path("disc.cue").string()), mci::error::None);
    mci::InfoParams query;
    query.item = mci::InfoItem::DiscId;
    mci::ParamBlock block = query;
    ASSERT_EQ(mci::sendCommand(device.id, mci::Command::Info, mci::flag::Wait | mci::flag::InfoItem,
                               block),
              mci::error::None);
    const std::string pressed = discIdOf(withDataAfter(audioDisc({150, 275}, 450), true, 100));
    EXPECT_EQ(std::get<mci::InfoParams>(block).returnText, pressed);
    EXPECT_EQ(pressed.size(), 28u);

    std::get<mci::InfoParams>(block).track = 1;
    EXPECT_EQ(mci::sendCommand(device.id, mci::Command::Info,
                               mci::flag::Wait | mci::flag::InfoItem | mci::flag::Track, block),
              mci::error::BadParameter);
}

}  // namespace
}  // namespace cdaudio::test
