// A FIFO where a sheet expects a file, or in place of the sheet itself: the open must be
// refused at once instead of waiting for a writer that never comes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "DiscImageFixture.h"
#include "platform/mci/MciErrors.h"
#include "platform/mci/cdaudio/source/image/cue/CueSheetSource.h"
#include "tests/support/TableRows.h"

namespace cdaudio::test {
namespace {

struct FifoCase {
    const char* name;
    const char* fifo;
    const char* sheet;  // null: the FIFO is the sheet
};

const FifoCase kFifos[] = {
    {"NamedAsBinary", "pipe.bin", "FILE pipe.bin BINARY\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"},
    {"NamedAsWave", "pipe.wav", "FILE pipe.wav WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"},
    {"AsTheSheet", "pipe.cue", nullptr},
};

class FifoTable : public ::testing::TestWithParam<FifoCase> {};

TEST_P(FifoTable, IsRefusedWithoutWaitingForAWriter) {
    DiscImageFixture images;
    const std::string fifo = images.path(GetParam().fifo).string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const char* sheet = GetParam().sheet ? "disc.cue" : GetParam().fifo;
    if (GetParam().sheet) images.writeText(sheet, GetParam().sheet);
    auto opening =
        std::async(std::launch::async, [path = images.path(sheet)] { return openCueSheet(path); });
    // A hang shows up as a missed deadline. Opening the FIFO for writing then lets a reader
    // stuck in open go on, so the test ends either way.
    if (opening.wait_for(std::chrono::seconds(1)) == std::future_status::timeout) {
        ADD_FAILURE() << "still opening after a second";
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    const OpenedSource opened = opening.get();
    EXPECT_EQ(opened.source, nullptr);
    EXPECT_EQ(opened.error.code, mci::error::BadImage);
    EXPECT_NE(opened.error.detail.find(std::string(GetParam().fifo) + ": not a regular file"),
              std::string::npos)
        << opened.error.detail;
}

INSTANTIATE_TEST_SUITE_P(CueSheets, FifoTable, ::testing::ValuesIn(kFifos), RowName{});

}  // namespace
}  // namespace cdaudio::test
