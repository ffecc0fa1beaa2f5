// A drive node that cannot be opened, or that does not answer the CD-ROM questions, is taken to
// hold a disc that has not changed: reading it then decides, and nothing is re-read for nothing.

#include <gtest/gtest.h>
#include <linux/cdrom.h>

#include "DiscImageFixture.h"
#include "platform/mci/cdaudio/source/drive/DriveStatusProbe.h"

namespace cdaudio::test {
namespace {

TEST(DriveStatusProbe, ANodeThatCannotTellHoldsAnUnchangedDisc) {
    DiscImageFixture files;
    files.writeText("plain", "not a drive\n");
    for (const std::string& node :
         {files.path("missing").string(), files.path("plain").string(), std::string("/dev/null")}) {
        DriveStatusProbe probe(node);
        for (int question = 0; question < 2; ++question) {
            const MediaCheck check = probe.check();
            EXPECT_EQ(check.state, MediaState::Present) << node;
            EXPECT_FALSE(check.changed) << node;
        }
    }
}

// What the kernel's answer means: a disc spinning up is not there yet, and an answer that says
// nothing (no information, a failed question) leaves reading to decide.
TEST(DriveStatusProbe, KernelAnswersMapToTheDrivesState) {
    const struct {
        int status;
        MediaState state;
    } rows[] = {
        {CDS_TRAY_OPEN, MediaState::TrayOpen},     {CDS_NO_DISC, MediaState::NoDisc},
        {CDS_DRIVE_NOT_READY, MediaState::NoDisc}, {CDS_DISC_OK, MediaState::Present},
        {CDS_NO_INFO, MediaState::Present},        {-1, MediaState::Present},
    };
    for (const auto& row : rows) EXPECT_EQ(mediaStateOf(row.status), row.state) << row.status;
}

}  // namespace
}  // namespace cdaudio::test
