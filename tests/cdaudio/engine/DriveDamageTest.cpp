// What the play expects of a drive's damage: after two runs of failed sectors a stride apart
// the next runs are expected at that stride, the good sectors between are clear, and a run that
// reads well ends the expectation until failures show a stride again.

#include <gtest/gtest.h>

#include <vector>

#include "platform/mci/cdaudio/engine/DriveDamage.h"

namespace cdaudio::test {
namespace {

TEST(DriveDamage, RunsAStrideApartPredictTheNext) {
    DriveDamage damage;
    for (int lsn : {100, 101}) damage.failed(lsn);
    EXPECT_EQ(damage.predicted(115), 0) << "one run shows no stride";
    for (int lsn : {115, 116}) damage.failed(lsn);
    EXPECT_TRUE(damage.known(116));
    EXPECT_EQ(damage.predicted(130), 2);
    EXPECT_EQ(damage.predicted(131), 1);
    EXPECT_EQ(damage.predicted(132), 0);
    EXPECT_EQ(damage.predicted(160), 2) << "three strides on";
    EXPECT_EQ(damage.predicted(125), 0);
    EXPECT_EQ(damage.clearAhead(117, 8), 8);
    EXPECT_EQ(damage.clearAhead(125, 8), 5);
    EXPECT_EQ(damage.clearAhead(130, 8), 0);
    damage.refuted();
    EXPECT_EQ(damage.predicted(130), 0);
    EXPECT_EQ(damage.clearAhead(125, 8), 8);
    damage.failed(145);
    EXPECT_EQ(damage.predicted(175), 2) << "a new run a stride on shows it again";
}

TEST(DriveDamage, NoStrideFromRunsTooFarApartOrTouching) {
    struct Case {
        std::vector<int> failed;
        int asked;
    };
    for (const Case& c : {Case{{100, 300}, 500}, Case{{100, 101, 102, 103, 104}, 105},
                          Case{{100, 101, 103, 104}, 106}}) {
        DriveDamage damage;
        for (int lsn : c.failed) damage.failed(lsn);
        EXPECT_EQ(damage.predicted(c.asked), 0) << c.asked;
    }
}

// Inside a long scratch along the spiral, sectors near failures are left unread while the sound
// ahead is short: two failures that happen to lie a stride apart there must predict nothing, or
// the sectors "between runs" would be read without regard to the sound ahead, each failing.
TEST(DriveDamage, NoStrideAcrossSectorsLeftUnread) {
    DriveDamage damage;
    for (int lsn = 675; lsn < 679; ++lsn) damage.failed(lsn);
    for (int lsn = 679; lsn < 722; ++lsn) damage.unread(lsn);
    damage.failed(722);
    EXPECT_FALSE(damage.striding());
    EXPECT_EQ(damage.predicted(723), 0);
    EXPECT_EQ(damage.clearAhead(726, 8), 8);
    // Unread sectors before the earlier run do not hide a stride shown by the two runs after.
    for (int lsn : {740, 741, 755, 756}) damage.failed(lsn);
    EXPECT_TRUE(damage.striding());
    EXPECT_EQ(damage.predicted(770), 2);
}

}  // namespace
}  // namespace cdaudio::test
