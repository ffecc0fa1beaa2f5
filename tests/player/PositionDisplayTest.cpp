// The once-a-second position display: what each tick asks and what the labels then show.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "tests/player/PlayerWindowFixture.h"
#include "tests/support/TableRows.h"

namespace {

using ::testing::ElementsAre;

// The log text of one position query. It does not contain the answer, so repeated queries look
// alike.
const std::string kPosition = "Status Wait|StatusItem Position";

// The packed position the device answers with and the two captions a tick must make of it.
struct TickCase {
    const char* name;
    std::uint32_t position;
    const char* track;
    const char* time;
};

class TickCaptions : public PlayerWindowFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickCaptions, ThreeQueriesThenBothLabels) {
    buildWindow();
    fake.disc.position = GetParam().position;
    run(&TForm1::Timer1Timer);
    // Fixes the number of queries per tick at three, with no other command between or after them.
    EXPECT_THAT(fake.log(), ElementsAre(kPosition, kPosition, kPosition));
    EXPECT_EQ(form->Label10->Caption(), GetParam().track);
    EXPECT_EQ(form->Label11->Caption(), GetParam().time);
}

// Frame 74 is the last of a second's 75, and still shows 00:05. Two digits are a minimum width, so
// 100 minutes keep all three. Each field is one byte, hence 255 as the largest. Track 0 gives
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Positions, TickCaptions,
    ::testing::Values(TickCase{"FramesNeverRoundUp", tmsf(3, 0, 5, 74), "03", "00:05"},
                      TickCase{"TwoDigitFields", tmsf(12, 4, 37), "12", "04:37"},
                      TickCase{"ThreeDigitMinutes", tmsf(7, 100, 2), "07", "100:02"},
                      TickCase{"LargestFields", tmsf(255, 255, 255, 255), "255", "255:255"},
                      TickCase{"NoTrackMeansNoPosition", tmsf(0, 0, 0), "--", "--:--"}),
    RowName{});

// No events are processed here, so the dashes come from the layout and not from a tick.
TEST_F(PlayerWindowFixture, BeforeTheFirstTickTheStoredCaptionsShow) {
    buildWindow();
    EXPECT_EQ(form->Label10->Caption(), "--");
    EXPECT_EQ(form->Label11->Caption(), "--:--");
}

TEST_F(PlayerWindowFixture, ARejectedQueryShowsNoPositionRatherThanJunk) {
    buildWindow();
    fake.disc.position = tmsf(4, 2, 10);
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(form->Label10->Caption(), "04");
    // The rejected query leaves 0xDEADBEEF as its answer. Read from the low byte up as a position,
    // that would show track 239 at 190:173.
    fake.rejectStatus(mci::StatusItem::Position);
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(form->Label10->Caption(), "--");
    EXPECT_EQ(form->Label11->Caption(), "--:--");
    EXPECT_TRUE(failures.empty());
}

TEST_F(PlayerWindowFixture, WithoutADeviceTheTickShowsNoPositionAndRaisesNothing) {
    buildWindow();
    fake.disc.position = tmsf(4, 2, 10);
    run(&TForm1::Timer1Timer);
    // Closed after a good tick, so the dashes must replace 04 and 02:10 and cannot be left over
    // from the layout.
    form->MediaPlayer1->Close();
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(form->Label10->Caption(), "--");
    EXPECT_EQ(form->Label11->Caption(), "--:--");
    EXPECT_TRUE(failures.empty());
}

TEST_F(PlayerWindowFixture, AnUnchangedPositionRepaintsNothing) {
    buildWindow();
    fake.disc.position = tmsf(2, 0, 7);
    run(&TForm1::Timer1Timer);
    // Counted after the first tick, which itself repaints by replacing the dashes.
    const int repaints = form->invalidateCount();
    run(&TForm1::Timer1Timer);
    EXPECT_EQ(form->invalidateCount(), repaints);
    // One second more changes only the time label, and that alone must cause a repaint.
    fake.disc.position = tmsf(2, 0, 8);
    run(&TForm1::Timer1Timer);
    EXPECT_GT(form->invalidateCount(), repaints);
}

TEST_F(PlayerWindowFixture, TheTimerTicksOnItsOwnOnceASecond) {
    // Started before the window is built, as the timer starts within the build: no slowness of
    // the build can bring the first tick sooner than an interval after it.
    QElapsedTimer clock;
    clock.start();
    buildWindow();
    fake.disc.position = tmsf(6, 1, 2);
    EXPECT_EQ(form->Timer1->Interval(), 1000u);
    while (form->Label10->Caption() == "--" && clock.elapsed() < 3000) QTest::qWait(20);
    // If no tick came within the wait's three seconds, the caption is still dashes and the test
    // fails here instead of hanging.
    EXPECT_EQ(form->Label10->Caption(), "06");
    EXPECT_EQ(form->Label11->Caption(), "01:02");
    EXPECT_GE(clock.elapsed(), 900);  // the first tick comes one interval after the start
}

}  // namespace
