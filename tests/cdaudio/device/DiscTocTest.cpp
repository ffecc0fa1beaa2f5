// Images that the opener must refuse, each with a plain reason.

#include <gtest/gtest.h>

#include <functional>

#include "DiscImageFixture.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/device/DiscOpener.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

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
