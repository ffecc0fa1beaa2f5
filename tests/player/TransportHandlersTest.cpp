// The transport handlers of the player window, command by command, on a recording device.
#include "tests/player/PlayerWindowFixture.h"
#include "tests/support/TableRows.h"

namespace {

using ::testing::ElementsAre;

// Log texts of the commands these tests expect: the command's name, then its flags joined by bars.
const std::string kStop = "Stop Wait";
const std::string kRewind = "Seek Wait|SeekToStart";
const std::string kClose = "Close Wait";

TEST_F(PlayerWindowFixture, LoadingTheLayoutOpensTheDeviceShareableInTrackFormat) {
    // Repeats the steps of buildWindow without calling it, because that clears the log after
    // loading and would drop the opening commands checked here.
    form = std::make_unique<TForm1>(nullptr);
    Form1 = form.get();
    loadForm(*form, TForm1::kLayoutFile, TForm1::kPictureFolder);
    const auto log = fake.log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Open Wait|OpenType|OpenShareable type=CDAudio");
    // Only the presence of this command is required, so its place among the others is left open.
    // The next line confirms that the disc took the format as Tmsf.
    EXPECT_THAT(log, ::testing::Contains("Set Notify|SetTimeFormat format=10"));
    EXPECT_EQ(fake.disc.timeFormat, mci::timeformat::Tmsf);
    EXPECT_NE(form->MediaPlayer1, nullptr);
    EXPECT_NE(form->Timer1, nullptr);
}

// Each caption runs exactly what its icon runs.
struct CaptionCase {
    const char* name;
    void (TForm1::*icon)(TObject*);
    void (TForm1::*caption)(TObject*);
};

class CaptionMatchesIcon : public PlayerWindowFixture,
                           public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionMatchesIcon, SameCommands) {
    // The icon's log in each mode is the reference for the caption's, since the commands may
    // differ between a stopped, playing and paused device.
    for (std::uint32_t mode : {mci::mode::Stop, mci::mode::Play, mci::mode::Pause}) {
        buildWindow();
        fake.disc.position = tmsf(2, 0, 30);
        fake.disc.mode = mode;
        run(GetParam().icon);
        const auto byIcon = fake.log();
        destroyWindow();

        // Both window and disc are set up again, as the icon's handler may have moved the position
        // or changed the mode.
        buildWindow();
        fake.disc.position = tmsf(2, 0, 30);
        fake.disc.mode = mode;
        run(GetParam().caption);
        EXPECT_EQ(fake.log(), byIcon) << "mode " << mode;
        // Without this, two handlers that send nothing would pass as equal.
        EXPECT_FALSE(byIcon.empty());
        destroyWindow();
    }
}

// Each row pairs the picture and the label that carry the same number, 2 to 6.
INSTANTIATE_TEST_SUITE_P(
    Captions, CaptionMatchesIcon,
    ::testing::Values(CaptionCase{"Play", &TForm1::Image2Click, &TForm1::Label2Click},
                      CaptionCase{"Paws", &TForm1::Image3Click, &TForm1::Label3Click},
                      CaptionCase{"Stop", &TForm1::Image4Click, &TForm1::Label4Click},
                      CaptionCase{"Prev", &TForm1::Image5Click, &TForm1::Label5Click},
                      CaptionCase{"Next", &TForm1::Image6Click, &TForm1::Label6Click}),
    RowName{});

TEST_F(PlayerWindowFixture, StopStopsThenRewinds) {
    buildWindow();
    fake.disc.mode = mci::mode::Play;
    // Starts away from the beginning, in track 3, so that the rewind to track 1 shows in the
    // disc's position.
    fake.disc.position = tmsf(3, 1, 0);
    run(&TForm1::Image4Click);
    // The exact list fixes the order, stop before seek, and rules out further commands.
    EXPECT_THAT(fake.log(), ElementsAre(kStop, kRewind));
    EXPECT_EQ(fake.disc.position, tmsf(1, 0, 0));
}

TEST_F(PlayerWindowFixture, PlayThenTheTimerStaysEnabled) {
    buildWindow();
    run(&TForm1::Image2Click);
    EXPECT_EQ(fake.disc.mode, mci::mode::Play);
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_TRUE(failures.empty());
}

TEST_F(PlayerWindowFixture, QuitStopsRewindsClosesThenClosesTheWindowOnce) {
    buildWindow();
    fake.disc.mode = mci::mode::Play;
    run(&TForm1::Button2Click);
    EXPECT_THAT(fake.log(), ElementsAre(kStop, kRewind, kClose));
    // Counted by the listener that buildWindow sets on the window.
    EXPECT_EQ(closes, 1);
    fake.clearLog();
    destroyWindow();
    EXPECT_TRUE(fake.log().empty()) << "the device was closed again at clean-up";
}

TEST_F(PlayerWindowFixture, QuitWithARejectedCloseStillClosesAndClosesAgainAtCleanUp) {
    buildWindow();
    // The rejection holds until accept is called, so the Close sent at clean-up is refused too.
    // Rejected commands are still recorded, which is why both appear in the logs.
    fake.reject(mci::Command::Close);
    run(&TForm1::Button2Click);
    EXPECT_THAT(fake.log(), ElementsAre(kStop, kRewind, kClose));
    EXPECT_EQ(closes, 1);
    // A device that refuses a command raises nothing, unlike a missing device, whose failure would
    // end the handler early.
    EXPECT_TRUE(failures.empty());
    fake.clearLog();
    destroyWindow();
    // The refused Close left the device open, so destroying the window tries once more.
    EXPECT_THAT(fake.log(), ElementsAre(kClose));
}

TEST_F(PlayerWindowFixture, ClosingTheWindowWhilePlayingSendsNoStopAndOneCloseAtCleanUp) {
    buildWindow();
    run(&TForm1::Image2Click);
    // Drops what Play sent, so the final check covers only closing and clean-up.
    fake.clearLog();
    // Closes the window without going through Button2Click, the handler that would stop and rewind
    // first.
    form->Close();  // as the close box, Alt+F4 or the task list do
    EXPECT_EQ(closes, 1);
    destroyWindow();
    EXPECT_THAT(fake.log(), ElementsAre(kClose));
}

TEST_F(PlayerWindowFixture, AHandlerFailureIsReportedAndTheWindowWorksOn) {
    buildWindow();
    form->MediaPlayer1->Close();
    // Removes the Close just sent, so that the log shows only what the two clicks send.
    fake.clearLog();
    // Runs through the dispatcher, which hands the failure to the fixture's reporter. Called
    // directly, the handler would throw into the test.
    run(&TForm1::Image2Click);
    run(&TForm1::Button2Click);
    // One entry for each click: the first failure does not keep the second handler from running.
    EXPECT_THAT(failures, ElementsAre("No MCI device open.", "No MCI device open."));
    EXPECT_TRUE(fake.log().empty()) << "nothing is sent without a device";
    EXPECT_EQ(closes, 0) << "Quit ends at the failing Stop, before closing the window";
}

TEST_F(PlayerWindowFixture, ARejectingDeviceShowsNothingAndLaterClicksStillWork) {
    buildWindow();
    for (auto command :
         {mci::Command::Play, mci::Command::Stop, mci::Command::Pause, mci::Command::Seek}) {
        fake.reject(command);
    }
    // Set on the model directly, because a rejected Play could not bring the disc into this mode.
    fake.disc.mode = mci::mode::Play;
    run(&TForm1::Image2Click);
    run(&TForm1::Image3Click);
    run(&TForm1::Image4Click);
    run(&TForm1::Image6Click);
    EXPECT_TRUE(failures.empty());
    for (auto command :
         {mci::Command::Play, mci::Command::Stop, mci::Command::Pause, mci::Command::Seek}) {
        // Lifts the rejections so that the next click reaches a device that obeys again.
        fake.accept(command);
    }
    fake.clearLog();
    run(&TForm1::Image4Click);
    EXPECT_THAT(fake.log(), ElementsAre(kStop, kRewind));
    // Rejected commands change nothing, so the disc was still in Play until this accepted Stop.
    EXPECT_EQ(fake.disc.mode, mci::mode::Stop);
}

}  // namespace
