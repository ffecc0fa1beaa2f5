// The drive's readers of the test's own files: cue sheets and control files with faults are
// refused with the line and the fault, and a refused file leaves the drive empty and says why.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ControlFile.h"
#include "CueSheet.h"
#include "DriveTestSupport.h"
#include "tests/support/TableRows.h"

namespace vdrive::test {
namespace {

struct FaultCase {
    const char* name;
    const char* text;
    const char* fault;  // a part of the message; "" for a file without fault
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.text));
}

class CueSheetFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CueSheetFaults, AreNamedWithTheirLine) {
    CueSheet sheet;
    const std::string fault = parseCueSheet(GetParam().text, sheet);
    if (*GetParam().fault == '\0')
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CueSheetFaults,
    ::testing::Values(
        FaultCase{"MinimalSheet", "FILE \"d.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", ""},
        FaultCase{"CrLfCommentAndUnquotedFile",
                  "REM x\r\nFILE d.bin BINARY\r\nTRACK 01 MODE2/2352\r\nINDEX 01 00:00:00\r\n", ""},
        FaultCase{"TrackBeforeFile", "TRACK 01 AUDIO\n", "line 1: TRACK before FILE"},
        FaultCase{"SecondFile", "FILE \"a.bin\" BINARY\nFILE \"b.bin\" BINARY\n",
                  "line 2: a second FILE"},
        FaultCase{"WaveFile", "FILE \"a.wav\" WAVE\n", "must be BINARY"},
        FaultCase{"UnclosedQuote", "FILE \"a.bin BINARY\n", "no closing quote"},
        FaultCase{"Mode1Track2048", "FILE a BINARY\nTRACK 01 MODE1/2048\n",
                  "is not AUDIO, MODE1/2352 or MODE2/2352"},
        FaultCase{"TrackNumberSkipped", "FILE a BINARY\nTRACK 01 AUDIO\nTRACK 03 AUDIO\n",
                  "does not follow track 1"},
        FaultCase{"SecondsOutOfRange", "FILE a BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n",
                  "ss < 60"},
        FaultCase{"FramesOutOfRange", "FILE a BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n",
                  "ff < 75"},
        FaultCase{"IndexGoesBack",
                  "FILE a BINARY\nTRACK 01 AUDIO\nINDEX 01 00:02:00\nTRACK 02 AUDIO\n"
                  "INDEX 01 00:01:00\n",
                  "line 5: INDEX does not come after"},
        FaultCase{"NoIndex01", "FILE a BINARY\nTRACK 01 AUDIO\nINDEX 00 00:00:00\n",
                  "has no INDEX 01"},
        FaultCase{"Pregap", "FILE a BINARY\nTRACK 01 AUDIO\nPREGAP 00:02:00\n",
                  "PREGAP is not supported"},
        FaultCase{"ShortCatalog", "FILE a BINARY\nCATALOG 123\n", "CATALOG must be 13 digits"},
        FaultCase{"UnknownKeyword", "FILE a BINARY\nTRACKS 01 AUDIO\n", "unknown keyword 'TRACKS'"},
        FaultCase{"EmptySheet", "", "no FILE line"}),
    RowName{});

class ControlFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ControlFaults, AreNamedWithTheirLine) {
    Control control;
    const std::string fault = parseControl(GetParam().text, control);
    if (*GetParam().fault == '\0')
        EXPECT_EQ(fault, "");
    else
        EXPECT_NE(fault.find(GetParam().fault), std::string::npos) << fault;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ControlFaults,
    ::testing::Values(FaultCase{"EmptyFile", "", ""},
                      FaultCase{"CommentBlankLineAndTray", "# a note\n\ntray closed\n", ""},
                      FaultCase{"TrayAjar", "tray ajar\n",
                                "line 1: tray must be 'open' or 'closed'"},
                      FaultCase{"DiscWithoutPath", "disc\n", "disc needs the path"},
                      FaultCase{"UnreadableWithoutCount", "tray open\nunreadable 5\n",
                                "line 2: unreadable needs"},
                      FaultCase{"UnreadableNegativeStart", "unreadable -1 2\n", "unreadable needs"},
                      FaultCase{"UnreadableThreeNumbers", "unreadable 5 2 9\n", "unreadable needs"},
                      FaultCase{"DamagedWithoutCount", "damaged 5\n", "damaged needs"},
                      FaultCase{"NoC2WithAWord", "noc2 yes\n", "noc2 takes nothing"},
                      FaultCase{"SlowNotAnInteger", "slow 1e3\n", "slow needs"},
                      FaultCase{"SlowTooLarge", "slow 99999999999999999999\n", "slow needs"},
                      FaultCase{"JitterNotANumber", "jitter many\n", "jitter needs"},
                      FaultCase{"SpeedZero", "speed 0\n", "speed needs"},
                      FaultCase{"SeekNegative", "speed 4 -5\n", "seek must be"},
                      FaultCase{"FailWithoutTime", "fail\n", "fail needs"},
                      FaultCase{"SpinupTooLong", "spinup 600001\n", "spinup needs"},
                      FaultCase{"HangWithoutTime", "hang 5\n", "hang needs"},
                      FaultCase{"JitterSeedZero", "jitter 4 0\n", "seed must be"},
                      FaultCase{"UnknownDirective", "eject\n", "unknown directive 'eject'"}),
    RowName{});

TEST(ControlFile, ReadsEveryDirective) {
    Control control;
    ASSERT_EQ(parseControl("disc /d/x y.cue \ntray open\nunreadable 5 2\nunreadable 9 1\n"
                           "slow 10\njitter 4 7\nspeed 4 40\nfail 1500\nspinup 900\nhang 7 4000\n"
                           "damaged 20 3\nnoc2\n",
                           control),
              "");
    EXPECT_EQ(control.discPath, "/d/x y.cue");
    EXPECT_TRUE(control.trayOpen);
    EXPECT_EQ(control.slowMs, 10);
    EXPECT_EQ(control.jitterFrames, 4);
    EXPECT_EQ(control.jitterSeed, 7u);
    EXPECT_EQ(control.speed, 4);
    EXPECT_EQ(control.seekMs, 40);
    EXPECT_EQ(control.failMs, 1500);
    EXPECT_EQ(control.spinupMs, 900);
    EXPECT_EQ(control.hangSector, 7);
    EXPECT_EQ(control.hangMs, 4000);
    EXPECT_FALSE(control.unreadableAny(0, 5));
    EXPECT_TRUE(control.unreadableAny(6, 1));
    EXPECT_TRUE(control.unreadableAny(0, 10));
    EXPECT_FALSE(control.unreadableAny(7, 2));
    EXPECT_TRUE(control.damagedAny(22, 5));
    EXPECT_FALSE(control.damagedAny(23, 5));
    EXPECT_FALSE(control.unreadableAny(20, 3));
    EXPECT_TRUE(control.noC2);
}

int driveStatus() {
    const int fd = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK);
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    return status;
}

// The preloaded drive itself: a refused file leaves it empty, and the log says why.
TEST(RefusedFiles, LeaveTheDriveEmptyAndSayWhy) {
    cdaudio::test::DiscImageFixture fixture;
    fixture.writeText("bad.cue", "FILE \"bad.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:99\n");
    const std::string good =
        writeDisc(fixture, "good", "TRACK 01 AUDIO\nINDEX 01 00:00:00\n", 10, 1).cuePath;
    fixture.writeText("short.cue",
                      "FILE \"good.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                      "TRACK 02 AUDIO\nINDEX 01 00:01:00\n");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"disc " + good, "tray ajar"}, "line 2: tray must be"},
        {{"disc " + fixture.path("bad.cue").string()}, "line 3: INDEX time must be"},
        {{"disc " + fixture.path("short.cue").string()}, "ends before the start of track 2"},
        {{"disc " + fixture.path("none.cue").string()}, "No such file or directory"},
    };
    for (const auto& [lines, message] : cases) {
        driveControl().set({"disc " + good});
        ASSERT_EQ(driveStatus(), CDS_DISC_OK);
        clearDriveLog();
        driveControl().set(lines);
        EXPECT_EQ(driveStatus(), CDS_NO_DISC) << message;
        EXPECT_NE(driveLog().find(message), std::string::npos) << driveLog();
    }
}

}  // namespace
}  // namespace vdrive::test
