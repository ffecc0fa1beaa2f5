// Disc IDs checked against IDs published for real tables of contents, and the rule that a rip
// of an enhanced CD has the ID of the CD it came from.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// An image of an enhanced CD: the audio runs on up to the data track, which starts at
// `dataStart` (counted from the lead-in) after a pregap of `dataPregap` sectors.
DiscToc imageWithData(const std::vector<int>& starts, int dataStart, int dataPregap = 0) {
    DiscToc toc = audioDisc(starts, dataStart - dataPregap);
    const int start = dataStart - kLeadIn;
    toc.tracks.push_back({toc.lastNumber() + 1, false, start - dataPregap, start, start + 20000});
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
};

class PublishedDiscId : public ::testing::TestWithParam<PublishedCase> {};

TEST_P(PublishedDiscId, MatchesThePublishedId) {
    EXPECT_EQ(discIdOf(GetParam().toc), GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(DiscId, PublishedDiscId, ::testing::ValuesIn(kPublished), RowName{});

// Two real enhanced CDs, 12 and 11 audio tracks with a data track after them, from a ripper's
// own tests: the audio starts and the data track's start as a drive reports them, and the ID
// and lead-out that the service's submission address there gives (the data track's start
// less 11400 sectors).
const std::vector<int> kTwelveAudio{150,   15687,  31841,  51016,  66616,  81352,
                                    99559, 116070, 133243, 149997, 161710, 177832};
constexpr int kTwelveData = 207256;
constexpr const char* kTwelveId = "KnpGsLhvH.lPrNc1PBL21lb9Bg4-";
const std::vector<int> kElevenAudio{24320,  44855,  64090,  77885,  88095, 104020,
                                    118245, 129255, 141765, 164487, 181780};
constexpr int kElevenData = 209250;
constexpr const char* kElevenId = "MAj3xXf6QMy7G.BIFOyHyq4MySE-";

struct IdTablesCase {
    const char* name;
    DiscToc toc;
    std::vector<int> leadOuts;  // of the tables, in the order they are looked up
    int published;              // the table whose ID is `id`
    const char* id;
};

const IdTablesCase kIdTables[] = {
    // A TOC file read from the disc keeps its positions: the session gap is in the last track.
    {"TwelveTracksWithTheGapInTheLastTrack",
     imageWithData(kTwelveAudio, kTwelveData),
     {195856, 207256},
     0,
     kTwelveId},
    {"TwelveTracksWithTheDataRightAfterTheAudio",
     imageWithData(kTwelveAudio, 195856),
     {184456, 195856},
     1,
     kTwelveId},
    // The data track's own pregap follows the audio; the lead-out is where the audio ends.
    {"TwelveTracksWithADataPregapRightAfterTheAudio",
     imageWithData(kTwelveAudio, 196006, 150),
     {184606, 195856},
     1,
     kTwelveId},
    {"ElevenTracksWithTheGapInTheLastTrack",
     imageWithData(kElevenAudio, kElevenData),
     {197850, 209250},
     0,
     kElevenId},
    {"ElevenTracksWithTheDataRightAfterTheAudio",
     imageWithData(kElevenAudio, 197850),
     {186450, 197850},
     1,
     kElevenId},
    {"FifteenTracksWithTheDataRightAfterTheAudio",
     withDataAfter(audioDisc(kEnhancedAudio, 258725), false),
     {247325, 258725},
     1,
     "TqvKjMu7dMliSfmVEBtrL7sBSno-"},
    // A drive ends the audio a session gap before the data: its one table.
    {"ElevenTracksInADrive",
     withDataAfter(audioDisc(kElevenAudio, 197850), true),
     {197850},
     0,
     kElevenId},
    // The disc's own table only when it leaves the last audio track its 4 s.
    {"LastTrackKeepsFourSeconds", imageWithData({150, 20000}, 31700), {20300, 31700}, -1, ""},
    {"LastTrackWouldBeShorter", imageWithData({150, 20000}, 31699), {31699}, -1, ""},
    {"NoDataAfterTheAudio", audioDisc({150, 20000}, 40000), {40000}, -1, ""},
};

class DiscIdTables : public ::testing::TestWithParam<IdTablesCase> {};

TEST_P(DiscIdTables, TheDiscsOwnTableComesFirst) {
    const std::vector<IdTable> tables = idTablesOf(GetParam().toc);
    std::vector<int> leadOuts;
    for (const IdTable& t : tables) leadOuts.push_back(t.leadOut);
    EXPECT_EQ(leadOuts, GetParam().leadOuts);
    if (GetParam().published >= 0) {
        ASSERT_LT(GetParam().published, static_cast<int>(tables.size()));
        EXPECT_EQ(discIdOf(tables[static_cast<std::size_t>(GetParam().published)]), GetParam().id);
    }
    // Each table is a whole one of its own, and the device's ID is the first's.
    for (const IdTable& t : tables) EXPECT_EQ(discIdOf(t).size(), 28u);
    if (tables.size() == 2) {
        EXPECT_NE(discIdOf(tables[0]), discIdOf(tables[1]));
    }
    EXPECT_EQ(discIdOf(GetParam().toc), discIdOf(tables.front()));
}

INSTANTIATE_TEST_SUITE_P(DiscId, DiscIdTables, ::testing::ValuesIn(kIdTables), RowName{});

// The lookup's table text for the two discs, as the ripper's tests give it in the address
// they submit the disc with.
TEST(DiscIdTable, TocParameterAsTheServiceTakesIt) {
    EXPECT_EQ(tocParameterOf(*idTableOf(imageWithData(kTwelveAudio, kTwelveData))),
              "1+12+195856+150+15687+31841+51016+66616+81352+99559+116070+133243+149997+161710+"
              "177832");
    EXPECT_EQ(tocParameterOf(*idTableOf(imageWithData(kElevenAudio, kElevenData))),
              "1+11+197850+24320+44855+64090+77885+88095+104020+118245+129255+141765+164487+"
              "181780");
}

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

std::string infoText(DeviceHarness& device, mci::InfoItem item) {
    mci::InfoParams query;
    query.item = item;
    mci::ParamBlock block = query;
    EXPECT_EQ(mci::sendCommand(device.id, mci::Command::Info, mci::flag::Wait | mci::flag::InfoItem,
                               block),
              mci::error::None);
    return std::get<mci::InfoParams>(block).returnText;
}

std::string idOf(int leadOut, std::vector<int> starts) {
    IdTable table;
    table.first = 1;
    table.last = static_cast<int>(starts.size());
    table.leadOut = leadOut;
    std::copy(starts.begin(), starts.end(), table.starts.begin() + 1);
    return discIdOf(table);
}

// An image whose last audio track is long enough to hold the session gap is looked up by the
// pressed disc's table first, and answers that one's ID.
TEST(DiscIdQuery, AnImageOfAnEnhancedCdHasTwoTablesToLookUp) {
    DiscImageFixture files;
    // Silence, written as a hole: the table is all that matters here.
    files.writeBin("disc.bin", 1, 1);
    std::filesystem::resize_file(files.path("disc.bin"), 12000 * 2352);
    files.writeText("disc.cue",
                    "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                    " TRACK 02 AUDIO\n  INDEX 01 00:01:25\n"
                    " TRACK 03 MODE1/2352\n  INDEX 01 02:38:50\n");
    DeviceHarness device;
    ASSERT_EQ(device.open(files.path("disc.cue").string()), mci::error::None);
    const std::string own = idOf(11900 + kLeadIn - kSessionGap, {150, 250});
    const std::string other = idOf(11900 + kLeadIn, {150, 250});
    EXPECT_EQ(infoText(device, mci::InfoItem::DiscLookup),
              own + " 1+2+650+150+250\n" + other + " 1+2+12050+150+250\n");
    EXPECT_EQ(infoText(device, mci::InfoItem::DiscId), own);
}

}  // namespace
}  // namespace cdaudio::test
