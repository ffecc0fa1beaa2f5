// The disc's own text: cue sheet titles and performers reach the command interface's Info
// query per track and for the disc, an NRG image's CD-TEXT chunk gives the same, and text from
// images ends up as UTF-8 whatever its encoding.

#include <gtest/gtest.h>

#include <fstream>

#include "DeviceHarness.h"
#include "DiscImageFixture.h"
#include "NrgBytes.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "platform/mci/cdaudio/disc/DiscText.h"
#include "tests/support/CdTextPacks.h"

namespace cdaudio::test {
namespace {

struct InfoAnswer {
    mci::ErrorCode code;
    std::string text;
};

InfoAnswer info(DeviceHarness& device, mci::InfoItem item, std::optional<std::uint32_t> track,
                mci::Flags flags = mci::flag::InfoItem) {
    mci::ParamBlock block = mci::InfoParams{.returnText = "stale", .item = item};
    if (track) {
        flags |= mci::flag::Track;
        std::get<mci::InfoParams>(block).track = *track;
    }
    const mci::ErrorCode code = mci::sendCommand(device.id, mci::Command::Info, flags, block);
    return {code, std::get<mci::InfoParams>(block).returnText};
}

class CueText : public ::testing::Test {
protected:
    void open(const std::string& sheet) {
        images.writeBin("disc.bin", 300, 3);
        images.writeText("disc.cue", sheet);
        ASSERT_EQ(device.open(images.path("disc.cue")), 0u);
    }

    DiscImageFixture images;
    DeviceHarness device;
};

// Text before the first track is the disc's, text inside a track is that track's; a track
// without text answers empty text, not an error. The sheet's numbers are its own: the disc
// numbers its tracks from 1.
TEST_F(CueText, AnswersPerTrackAndForTheDisc) {
    open(
        "PERFORMER \"The Band\"\nTITLE Unquoted Album Name\nFILE disc.bin BINARY\n"
        " TRACK 05 AUDIO\n  TITLE \"First \"\n  INDEX 01 00:00:00\n"
        " TRACK 06 AUDIO\n  PERFORMER \"Guest\"\n  TITLE \"Caf\xE9\"\n  INDEX 01 00:01:00\n"
        " TRACK 07 AUDIO\n  INDEX 01 00:02:00\n");
    struct Case {
        mci::InfoItem item;
        std::optional<std::uint32_t> track;
        InfoAnswer want;
    };
    const Case cases[] = {
        {mci::InfoItem::Title, std::nullopt, {0, "Unquoted Album Name"}},
        {mci::InfoItem::Performer, std::nullopt, {0, "The Band"}},
        {mci::InfoItem::Title, 1, {0, "First "}},
        {mci::InfoItem::Performer, 1, {0, ""}},
        {mci::InfoItem::Title, 2, {0, "Caf\xC3\xA9"}},
        {mci::InfoItem::Performer, 2, {0, "Guest"}},
        {mci::InfoItem::Title, 3, {0, ""}},
        {mci::InfoItem::Title, 4, {mci::error::OutOfRange, ""}},
        {mci::InfoItem::Title, 0, {mci::error::OutOfRange, ""}},
    };
    for (const Case& c : cases) {
        const InfoAnswer got = info(device, c.item, c.track);
        EXPECT_EQ(got.code, c.want.code) << "track " << c.track.value_or(0);
        EXPECT_EQ(got.text, c.want.text) << "track " << c.track.value_or(0);
    }
}

TEST_F(CueText, ASheetWithoutTextAnswersEmptyAndAQueryWithoutItemIsRefused) {
    open("FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
    EXPECT_EQ(info(device, mci::InfoItem::Title, std::nullopt).code, 0u);
    EXPECT_EQ(info(device, mci::InfoItem::Title, std::nullopt).text, "");
    EXPECT_EQ(info(device, mci::InfoItem::Performer, 1).text, "");
    EXPECT_EQ(info(device, mci::InfoItem::Title, 1, 0).code, mci::error::MissingParameter);
    mci::ParamBlock wrongBlock = mci::StatusParams{};
    EXPECT_EQ(device.send(mci::Command::Info, mci::flag::InfoItem, wrongBlock),
              mci::error::MissingParameter);
}

// A TOC file's CD_TEXT blocks: the first language's title and performer, for the disc before
// the first track and for each track inside it; other languages and items are passed over.
TEST(TocCdText, GivesTheFirstLanguagesTitleAndPerformer) {
    DiscImageFixture fixture;
    fixture.writeBin("a.bin", 200, 4);
    fixture.writeText("disc.toc", R"(CD_DA
CD_TEXT {
  LANGUAGE_MAP { 0 : EN 1 : 8 }
  LANGUAGE 0 {
    TITLE "Album"
    PERFORMER "Band"
    TOC_INFO1 { 0, 1, 2, 0, 9, 0, 0, 0 }
    SONGWRITER "Not Shown"
  }
  LANGUAGE 1 { TITLE "Album in German" }
}
TRACK AUDIO
CD_TEXT { LANGUAGE 0 { TITLE "Caf\351 \"Zero\"" } LANGUAGE 1 { TITLE "Other" PERFORMER "Other" } }
FILE "a.bin" 0 00:01:00
TRACK AUDIO
FILE "a.bin" 00:01:00 00:01:00
TRACK AUDIO
CD_TEXT { LANGUAGE 0 { PERFORMER "Guest" } }
FILE "a.bin" 00:02:00
)");
    const OpenedSource opened = openDiscSource(fixture.path("disc.toc").string());
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    const DiscText& text = opened.toc.text;
    EXPECT_EQ(text.disc.title, "Album");
    EXPECT_EQ(text.disc.performer, "Band");
    EXPECT_EQ(text.track(1).title, "Caf\xC3\xA9 \"Zero\"");  // an octal escape, in Latin-1
    EXPECT_EQ(text.track(1).performer, "");
    EXPECT_TRUE(text.track(2).empty());
    EXPECT_EQ(text.track(3).title, "");
    EXPECT_EQ(text.track(3).performer, "Guest");
}

// Two audio tracks of ten sectors each with `cdText` as the CD-TEXT chunk.
OpenedSource openNrgWithCdText(DiscImageFixture& fixture, const Bytes& cdText) {
    const std::uint64_t sector = kBytesPerSector;
    const Bytes chain = join(
        {usualChunks(true),
         daoChunk({{7, 2352, 0, 0, 10 * sector}, {7, 2352, 10 * sector, 10 * sector, 20 * sector}}),
         chunk("CDTX", cdText), endChunk()});
    const Bytes image = nrgImage(Bytes(20 * sector, 0), chain);
    std::ofstream(fixture.path("disc.nrg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    return openDiscSource(fixture.path("disc.nrg").string());
}

TEST(NrgCdText, GivesTheDiscsAndEachTracksText) {
    DiscImageFixture fixture;
    const OpenedSource opened = openNrgWithCdText(
        fixture, cdtext_packs::encode({"An Album Title Longer Than A Pack", "One", "Tw\xF6"},
                                      {"Band", "Band", "Guest Singer"}));
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    const DiscText& text = opened.toc.text;
    EXPECT_EQ(text.disc.title, "An Album Title Longer Than A Pack");
    EXPECT_EQ(text.disc.performer, "Band");
    EXPECT_EQ(text.track(1).title, "One");
    EXPECT_EQ(text.track(2).title, "Tw\xC3\xB6");  // Latin-1 on the disc
    EXPECT_EQ(text.track(2).performer, "Guest Singer");
}

// Packs without their size information, cut packs and no packs are no text; the image plays.
TEST(NrgCdText, UnusablePacksGiveNoText) {
    const Bytes packs = cdtext_packs::encode({"Album", "One", "Two"}, {"A", "B", "C"});
    const Bytes cases[] = {
        Bytes(packs.begin(), packs.end() - 3 * 18),  // the size packs left out
        Bytes(packs.begin(), packs.end() - 5),       // the last pack cut short
        Bytes(18 * 4, 0xff),
        Bytes{},
    };
    for (const Bytes& cdText : cases) {
        DiscImageFixture fixture;
        const OpenedSource opened = openNrgWithCdText(fixture, cdText);
        ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
        EXPECT_TRUE(opened.toc.text.disc.empty()) << cdText.size() << " bytes";
        EXPECT_TRUE(opened.toc.text.track(1).empty()) << cdText.size() << " bytes";
    }
}

TEST(ImageText, BecomesUtf8WhateverItsEncoding) {
    struct Case {
        const char* bytes;
        const char* want;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xB1"
         "and\xC3\xBA \xE6\x97\xA5",
         "\xC3\xB1"
         "and\xC3\xBA \xE6\x97\xA5"},
        {"Caf\xE9", "Caf\xC3\xA9"},             // Latin-1
        {"\xC0\x80", "\xC3\x80 "},              // an overlong form is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0 "},  // nor is a surrogate
        {"\xE6\x97", "\xC3\xA6 "},              // nor a cut sequence
        {"tab\there\x7f", "tab here "},
        // C1 controls, in either encoding, become spaces; bidirectional overrides and
        // isolates are dropped.
        {"a\xC2\x85"
         "b\xC2\x9B"
         "c",
         "a b c"},
        {"A\xE2\x80\xAE"
         "B\xE2\x80\xAA"
         "C\xE2\x81\xA6"
         "D\xE2\x81\xA9"
         "E",
         "ABCDE"},
        {"Caf\xE9\x85", "Caf\xC3\xA9 "},
    };
    for (const Case& c : cases) EXPECT_EQ(textFromImage(c.bytes), c.want) << c.bytes;
    EXPECT_EQ(textFromImage(std::string(5000, 'x')).size(), 1024u);
}

TEST(ImageText, TracksOutsideOneToNinetyNineAreDropped) {
    DiscText text;
    text.setTrack(0, {"zero", ""});
    text.setTrack(100, {"hundred", ""});
    text.setTrack(99, {"last", ""});
    EXPECT_EQ(text.track(0).title, "");
    EXPECT_EQ(text.track(100).title, "");
    EXPECT_EQ(text.track(99).title, "last");
    EXPECT_EQ(text.track(-1).title, "");
}

}  // namespace
}  // namespace cdaudio::test
