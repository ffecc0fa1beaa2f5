// A drive node that cannot be opened, or that does not answer the CD-ROM questions, is taken to
// hold a disc that has not changed: reading it then decides, and nothing is re-read for nothing.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace cdaudio::test
