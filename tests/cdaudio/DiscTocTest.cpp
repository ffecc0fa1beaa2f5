// Tables of contents read from generated images, and images that must be refused.

#include <gtest/gtest.h>

#include <functional>

#include "CueSheetFixtures.h"
#include "DiscImageFixture.h"
#include "TrackRows.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

struct TocCase {
    const char* name;
    std::function<void(DiscImageFixture&)> write;
    std::vector<Track> expected;
    const char* sheet = "disc.cue";
};

const TocCase kTocCases[] = {
    {"PregapAndDataTrackLast",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 350, 1);
         f.writeText("disc.cue", kDiscSheet);
     },
     {{1, true, 0, 0, 100},
      {2, true, 100, 130, 230},
      {3, true, 230, 230, 330},
      {4, false, 330, 330, 350}}},
    {"DataTrackFirst",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 150, 2);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  INDEX 01 00:00:50\n");
     },
     {{1, false, 0, 0, 50}, {2, true, 50, 50, 150}}},
    // A disc burned from the sheet numbers its tracks 1..N, whatever the sheet wrote.
    {"TracksNumberedInSheetOrder",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 90, 3);
         f.writeText("disc.cue",
                     "FILE \"disc.bin\" BINARY\n TRACK 05 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 09 AUDIO\n  INDEX 01 00:00:40\n");
     },
     {{1, true, 0, 0, 40}, {2, true, 40, 40, 90}}},
    {"OneFilePerTrackWithPregapInSecondFile",
     [](DiscImageFixture& f) {
         f.writeBin("one.bin", 40, 4);
         f.writeBin("two.bin", 60, 5);
         f.writeText("disc.cue",
                     "FILE \"one.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE \"two.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 "
                     "00:00:10\n");
     },
     {{1, true, 0, 0, 40}, {2, true, 40, 50, 100}}},
    {"PregapNotStoredAddsSilence",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 80, 6);
         f.writeText("disc.cue",
                     "FILE \"disc.bin\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  PREGAP 00:00:20\n  INDEX 01 00:00:30\n");
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 50, 100}}},
    {"FileNameDiffersInCase",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 30, 7);
         f.writeText("DISC.CUE",
                     "FILE \"DISC.BIN\" BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
     },
     {{1, true, 0, 0, 30}},
     "DISC.CUE"},
    {"WaveFiles",
     [](DiscImageFixture& f) {
         f.writeWave("a.wav", 30, 8);
         f.writeWave("b.wav", 45, 9);
         f.writeText(
             "disc.cue",
             "FILE \"a.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
             "FILE \"b.wav\" WAVE\n TRACK 02 AUDIO\n  INDEX 00 00:00:00\n  INDEX 01 00:00:05\n");
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 35, 75}}},
    // PREGAP silence comes before a stored pregap, POSTGAP silence ends its track.
    {"PregapAndPostgapAddSilenceAroundStoredSound",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 100, 10);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "  POSTGAP 00:00:03\n TRACK 02 AUDIO\n  PREGAP 00:00:05\n"
                     "  INDEX 00 00:00:30\n  INDEX 01 00:00:40\n");
     },
     {{1, true, 0, 0, 33}, {2, true, 33, 48, 108}}},
    // Each FILE line starts its file from the beginning, also a file named before.
    {"SameFileNamedBeforeEachTrack",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 90, 11);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     "FILE disc.bin BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:40\n");
     },
     {{1, true, 0, 0, 90}, {2, true, 90, 90, 140}}},
    // Each track in its own file, its pregap kept at the end of the file before: the pregap is
    // the previous file's tail, and the track starts at its own file's first sector.
    {"GapsAtTheEndOfThePreviousBinaryFile",
     [](DiscImageFixture& f) {
         f.writeBin("a.bin", 40, 12);
         f.writeBin("b.bin", 50, 13);
         f.writeBin("c.bin", 20, 14);
         f.writeText("disc.cue", gapsInPreviousFileSheet("bin", "BINARY"));
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 40, 85}, {3, true, 85, 90, 110}}},
    {"GapsAtTheEndOfThePreviousWaveFile",
     [](DiscImageFixture& f) {
         f.writeWave("a.wav", 40, 12);
         f.writeWave("b.wav", 50, 13);
         f.writeWave("c.wav", 20, 14);
         f.writeText("disc.cue", gapsInPreviousFileSheet("wav", "WAVE"));
     },
     {{1, true, 0, 0, 30}, {2, true, 30, 40, 85}, {3, true, 85, 90, 110}}},
};

class TocTable : public ::testing::TestWithParam<TocCase> {};

TEST_P(TocTable, ReadsTracksAsWritten) {
    DiscImageFixture fixture;
    GetParam().write(fixture);
    OpenedSource opened = openDiscSource(fixture.path(GetParam().sheet).string());
    ASSERT_EQ(opened.error.code, 0u) << opened.error.detail;
    EXPECT_EQ(tracksOf(opened.toc), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(CueSheets, TocTable, ::testing::ValuesIn(kTocCases), RowName{});

struct BadCase {
    const char* name;
    std::function<void(DiscImageFixture&)> write;
    const char* element;
    mci::ErrorCode code;
    const char* detail;  // must appear in the error detail
};

const BadCase kBadCases[] = {
    {"MissingBin", [](DiscImageFixture& f) { f.writeText("disc.cue", kDiscSheet); }, "disc.cue",
     mci::error::BadImage, "disc.bin: No such file"},
    {"ShortBin",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 120, 1);
         f.writeText("disc.cue", kDiscSheet);
     },
     "disc.cue", mci::error::BadImage, "shorter than the sheet says"},
    {"EmptyBin",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 0, 1);
         f.writeText("disc.cue", "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
     },
     "disc.cue", mci::error::BadImage, "empty"},
    {"UnknownKeyword", [](DiscImageFixture& f) { f.writeText("disc.cue", "garbage\nMOO\n"); },
     "disc.cue", mci::error::BadImage, "line 1: unknown keyword GARBAGE"},
    {"MalformedSheet",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 10, 1);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00 extra\n");
     },
     "disc.cue", mci::error::BadImage, "line 3: bad INDEX"},
    {"EmptySheet",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 10, 1);
         f.writeText("disc.cue", "\n");
     },
     "disc.cue", mci::error::BadImage, "the cue sheet is empty"},
    {"FrameFieldTooLarge",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 300, 1);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                     " TRACK 02 AUDIO\n  INDEX 01 00:00:100\n");
     },
     "disc.cue", mci::error::BadImage, "line 5: bad INDEX"},
    {"OnlyDataTracks",
     [](DiscImageFixture& f) {
         f.writeBin("disc.bin", 10, 1);
         f.writeText("disc.cue",
                     "FILE disc.bin BINARY\n TRACK 01 MODE1/2352\n  INDEX 01 00:00:00\n");
     },
     "disc.cue", mci::error::NoAudioTracks, "disc.cue"},
    {"WaveNotCdQuality",
     [](DiscImageFixture& f) {
         f.writeWave("a.wav", 10, 1, 48000);
         f.writeText("disc.cue", "FILE a.wav WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n");
     },
     "disc.cue", mci::error::BadImage, "a.wav: not 44.1 kHz 16-bit stereo"},
    {"NoSuchElement", [](DiscImageFixture&) {}, "nothing.cue", mci::error::ElementNotFound,
     "nothing.cue"},
    {"FolderAsElement",
     [](DiscImageFixture& f) { std::filesystem::create_directory(f.path("sub")); }, "sub",
     mci::error::BadImage, "neither a drive nor a disc image"},
    {"UnknownFile", [](DiscImageFixture& f) { f.writeText("notes.txt", "hello\n"); }, "notes.txt",
     mci::error::BadImage, "neither a drive nor a disc image"},
};

class BadImageTable : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadImageTable, OpenFailsWithAPlainReason) {
    DiscImageFixture fixture;
    GetParam().write(fixture);
    OpenedSource opened = openDiscSource(fixture.path(GetParam().element).string());
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.error.code, GetParam().code);
    EXPECT_NE(opened.error.detail.find(GetParam().detail), std::string::npos)
        << opened.error.detail;
}

INSTANTIATE_TEST_SUITE_P(Images, BadImageTable, ::testing::ValuesIn(kBadCases), RowName{});

TEST(DefaultDrive, MissingDriveIsReportedAsSuch) {
    // This machine has no CD drive; a machine with one would open it instead.
    OpenedSource opened = openDiscSource(std::nullopt);
    if (opened.source) GTEST_SKIP() << "a drive is present";
    EXPECT_EQ(opened.error.code, mci::error::NoDrive);
}

}  // namespace
}  // namespace cdaudio::test
