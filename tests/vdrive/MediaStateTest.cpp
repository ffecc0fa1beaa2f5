// The drive's tray and medium as a program sees them: status for an empty drive and an open
// tray, media changes after the test swaps discs or opens the tray, the speed command in the
// log, and reads on one thread while another checks the medium.

#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "DriveTestSupport.h"
#include "tests/support/TableRows.h"

namespace vdrive::test {
namespace {

const char* const kSheetA =
    "TRACK 01 AUDIO\n INDEX 01 00:00:00\nTRACK 02 AUDIO\n INDEX 01 00:02:00\n";
const char* const kSheetB = "TRACK 01 AUDIO\n INDEX 01 00:00:00\n";

class MediaState : public ::testing::Test {
protected:
    void SetUp() override {
        discA = writeDisc(fixture, "a", kSheetA, 400, 1).cuePath;
        discB = writeDisc(fixture, "b", kSheetB, 300, 2).cuePath;
    }

    // "A" and "B" stand for the two discs' "disc" directives.
    std::vector<std::string> orders(const std::vector<std::string>& lines) const {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            out.push_back(line == "A" ? "disc " + discA : line == "B" ? "disc " + discB : line);
        return out;
    }

    cdaudio::test::DiscImageFixture fixture;
    std::string discA, discB;
};

// Linux's answer to CDROM_DRIVE_STATUS, on a descriptor opened as libcdio opens the drive.
int driveStatus() {
    const int fd = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK);
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    return status;
}

struct StateCase {
    const char* name;
    std::vector<std::string> lines;
    int status;             // CDROM_DRIVE_STATUS
    int trayOpen;           // mmc_get_tray_status
    std::string readSense;  // of a READ CD; "" when it reads
};

class DriveStates : public MediaState, public ::testing::WithParamInterface<StateCase> {};

TEST_P(DriveStates, AreReportedAsALinuxDriveReportsThem) {
    const StateCase& c = GetParam();
    driveControl().set(orders(c.lines));
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive) << "an empty drive opens too";
    EXPECT_EQ(driveStatus(), c.status);
    EXPECT_EQ(mmc_get_tray_status(drive.get()), c.trayOpen);
    const bool readable = c.readSense.empty();
    EXPECT_EQ(cdio_get_num_tracks(drive.get()), readable ? 2 : CDIO_INVALID_TRACK);
    // READ CD itself: without a disc libcdio does not even send it.
    std::vector<std::uint8_t> sector(kSectorBytes);
    EXPECT_EQ(mmc_read_sectors(drive.get(), sector.data(), 10, CDIO_MMC_READ_TYPE_CDDA, 1) ==
                  DRIVER_OP_SUCCESS,
              readable);
    if (!readable) {
        EXPECT_EQ(lastSense(drive.get()), c.readSense);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveStates,
    ::testing::Values(StateCase{"Empty", {}, CDS_NO_DISC, 0, "2/3a/01"},
                      StateCase{"EmptyTrayOpen", {"tray open"}, CDS_TRAY_OPEN, 1, "2/3a/02"},
                      StateCase{"DiscTrayOpen", {"A", "tray open"}, CDS_TRAY_OPEN, 1, "2/3a/02"},
                      StateCase{"DiscIn", {"A", "tray closed"}, CDS_DISC_OK, 0, ""}),
    RowName{});

struct ChangeCase {
    const char* name;
    std::vector<std::string> before, after;
    bool changed;
};

class MediaChanges : public MediaState, public ::testing::WithParamInterface<ChangeCase> {};

// Both records of a change answer once: Linux's flag (CDROM_MEDIA_CHANGED) and the drive's
// media event (GET EVENT STATUS NOTIFICATION).
TEST_P(MediaChanges, AreReportedOnce) {
    const ChangeCase& c = GetParam();
    driveControl().set(orders(c.before));
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive);
    cdio_get_media_changed(drive.get());  // whatever earlier tests left
    mmc_get_media_changed(drive.get());
    driveControl().set(orders(c.after));
    EXPECT_EQ(cdio_get_media_changed(drive.get()), c.changed ? 1 : 0);
    EXPECT_EQ(cdio_get_media_changed(drive.get()), 0);
    EXPECT_EQ(mmc_get_media_changed(drive.get()), c.changed ? 1 : 0);
    EXPECT_EQ(mmc_get_media_changed(drive.get()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaChanges,
    ::testing::Values(ChangeCase{"Swap", {"A"}, {"B"}, true},
                      ChangeCase{"Removed", {"A"}, {}, true},
                      ChangeCase{"Inserted", {}, {"A"}, true},
                      ChangeCase{"TrayOpened", {"A"}, {"A", "tray open"}, true},
                      ChangeCase{"TrayClosed", {"A", "tray open"}, {"A"}, true},
                      ChangeCase{"SameOrdersAgain", {"A"}, {"A"}, false},
                      ChangeCase{"OnlyReadsSlower", {"A"}, {"A", "slow 1"}, false}),
    RowName{});

TEST_F(MediaState, AFreshHandleAfterASwapReadsTheNewDisc) {
    driveControl().set(orders({"A"}));
    ASSERT_EQ(cdio_get_num_tracks(openDrive().get()), 2);
    driveControl().set(orders({"B"}));
    EXPECT_EQ(cdio_get_num_tracks(openDrive().get()), 1);
}

TEST_F(MediaState, TheSpeedCommandAndReadsReachTheLog) {
    driveControl().set(orders({"A"}));
    CdioHandle drive = openDrive();
    cdrom_drive_t* paranoiaDrive =
        cdio_cddap_identify_cdio(drive.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    ASSERT_NE(paranoiaDrive, nullptr);
    ASSERT_EQ(cdio_cddap_open(paranoiaDrive), 0);
    clearDriveLog();
    cdio_cddap_speed_set(paranoiaDrive, 8);
    std::vector<std::uint8_t> buffer(25 * kSectorBytes);
    cdio_read_audio_sectors(drive.get(), buffer.data(), 150, 25);
    cdio_cddap_close_no_free_cdio(paranoiaDrive);
    EXPECT_EQ(driveLog(),
              "CDROM_SELECT_SPEED speed=8 -> 0\n"
              "READ_CD lba=150 count=25 type=cdda -> GOOD\n");
}

// As in the player: the drive is opened on one thread and read on another while the first
// keeps checking the medium.
TEST_F(MediaState, ReadsOnOneThreadWhileAnotherChecksTheMedium) {
    const WrittenDisc disc = writeDisc(fixture, "long", kSheetB, 1500, 5);
    driveControl().set({"disc " + disc.cuePath});
    CdioHandle reader = openDrive();
    CdioHandle watcher = openDrive();
    ASSERT_TRUE(reader && watcher);
    cdio_get_media_changed(watcher.get());  // the disc this test put in
    std::atomic<bool> done = false;
    bool exact = true;
    std::thread reading([&] {
        std::vector<std::uint8_t> chunk(25 * kSectorBytes);
        for (lsn_t lsn = 0; lsn < 1500; lsn += 25) {
            exact = exact && cdio_read_audio_sectors(reader.get(), chunk.data(), lsn, 25) == 0 &&
                    std::memcmp(chunk.data(), &disc.bytes[lsn * kSectorBytes], chunk.size()) == 0;
        }
        done = true;
    });
    do {
        EXPECT_EQ(mmc_get_tray_status(watcher.get()), 0);
        EXPECT_EQ(cdio_get_media_changed(watcher.get()), 0);
    } while (!done);
    reading.join();
    EXPECT_TRUE(exact);
}

}  // namespace
}  // namespace vdrive::test
