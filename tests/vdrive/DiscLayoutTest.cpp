// What libcdio and paranoia learn of the disc through the drive: the device node they find,
// and the table of contents of a pressed disc, for an enhanced CD (the build's demo disc, data
// in a second session after the gap) and a mixed-mode disc (data first, one session).

#include <cdio/cdtext.h>
#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DriveTestSupport.h"

namespace vdrive::test {
namespace {

constexpr lsn_t kSessionGap = 11400;

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
    return std::equal(a, a + size, b);
}

TEST(DriveDiscovery, LibcdioFindsTheDriveAsTheDefaultDeviceEvenWhenEmpty) {
    driveControl().set({});
    char* device = cdio_get_default_device(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_STREQ(device, "/dev/cdrom");
    cdio_free(device);
    EXPECT_TRUE(std::filesystem::is_block_file("/dev/cdrom"));
    EXPECT_TRUE(openDrive());
}

// The drive's TOC is the image's, read by libcdio's own BIN/CUE reader, with the data track
// moved past the session gap.
TEST(DemoDisc, ReadsAsAPressedEnhancedCd) {
    const std::string cue = std::string(RIZUR_BINARY_DIR) + "/demo-disc/demo.cue";
    CdioHandle image(cdio_open(cue.c_str(), DRIVER_BINCUE));
    ASSERT_TRUE(image) << cue;
    driveControl().set({"disc " + cue});
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive);

    const track_t last = cdio_get_last_track_num(image.get());
    ASSERT_EQ(cdio_get_num_tracks(drive.get()), cdio_get_num_tracks(image.get()));
    ASSERT_EQ(cdio_get_track_format(image.get(), last), TRACK_FORMAT_DATA);
    for (track_t t = 1; t <= last; ++t) {
        const lsn_t shift = t == last ? kSessionGap : 0;
        EXPECT_EQ(cdio_get_track_lsn(drive.get(), t), cdio_get_track_lsn(image.get(), t) + shift)
            << "track " << int{t};
        EXPECT_EQ(cdio_get_track_format(drive.get(), t), cdio_get_track_format(image.get(), t));
    }
    EXPECT_EQ(cdio_get_track_lsn(drive.get(), CDIO_CDROM_LEADOUT_TRACK),
              cdio_get_track_lsn(image.get(), CDIO_CDROM_LEADOUT_TRACK) + kSessionGap);
    lsn_t lastSession = 0;
    ASSERT_EQ(cdio_get_last_session(drive.get(), &lastSession), DRIVER_OP_SUCCESS);
    EXPECT_EQ(lastSession, cdio_get_track_lsn(drive.get(), last));
}

// The sheet's titles and performers come back through libcdio's CD-Text read; a disc whose
// sheet names none has no CD-Text.
TEST(DemoDisc, CarriesItsSheetsTextAsCdText) {
    const std::string cue = std::string(RIZUR_BINARY_DIR) + "/demo-disc/demo.cue";
    driveControl().set({"disc " + cue});
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive);
    cdtext_t* text = cdio_get_cdtext(drive.get());
    ASSERT_NE(text, nullptr);
    const auto field = [text](cdtext_field_t key, track_t track) {
        const char* value = cdtext_get_const(text, key, track);
        return std::string(value ? value : "(none)");
    };
    EXPECT_EQ(field(CDTEXT_FIELD_TITLE, 0), "Rizur Demo Disc");
    EXPECT_EQ(field(CDTEXT_FIELD_PERFORMER, 0), "The Rizur Demo Band");
    EXPECT_EQ(field(CDTEXT_FIELD_TITLE, 1), "Morning Round");
    EXPECT_EQ(field(CDTEXT_FIELD_TITLE, 3), "Closing Time");
    EXPECT_EQ(field(CDTEXT_FIELD_PERFORMER, 2), "The Rizur Demo Band");

    cdaudio::test::DiscImageFixture fixture;
    const WrittenDisc plain =
        writeDisc(fixture, "plain", "TRACK 01 AUDIO\n INDEX 01 00:00:00\n", 100, 4);
    driveControl().set({"disc " + plain.cuePath});
    CdioHandle other = openDrive();
    ASSERT_TRUE(other);
    EXPECT_EQ(cdio_get_cdtext(other.get()), nullptr);
}

// Paranoia ends the audio where the first session ends, and the drive reads up to there and
// no further.
TEST(DemoDisc, AudioEndsWhereTheFirstSessionEnds) {
    const std::string cue = std::string(RIZUR_BINARY_DIR) + "/demo-disc/demo.cue";
    const std::vector<std::uint8_t> raw =
        fileBytes(std::string(RIZUR_BINARY_DIR) + "/demo-disc/demo.bin");
    driveControl().set({"disc " + cue});
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive);
    const track_t data = cdio_get_last_track_num(drive.get());
    const lsn_t audioEnd = cdio_get_track_lsn(drive.get(), data) - kSessionGap;

    cdrom_drive_t* paranoiaDrive =
        cdio_cddap_identify_cdio(drive.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    ASSERT_NE(paranoiaDrive, nullptr);
    ASSERT_EQ(cdio_cddap_open(paranoiaDrive), 0);
    EXPECT_EQ(paranoiaDrive->cd_extra, 1);
    EXPECT_EQ(cdio_cddap_track_lastsector(paranoiaDrive, data - 1), audioEnd - 1);
    cdio_cddap_close_no_free_cdio(paranoiaDrive);

    std::vector<std::uint8_t> sector(kSectorBytes);
    ASSERT_EQ(cdio_read_audio_sectors(drive.get(), sector.data(), audioEnd - 1, 1),
              DRIVER_OP_SUCCESS);
    EXPECT_TRUE(sameBytes(
        sector.data(), &raw[static_cast<std::size_t>(audioEnd - 1) * kSectorBytes], kSectorBytes));
    for (lsn_t inGap : {audioEnd, audioEnd + kSessionGap - 1}) {
        EXPECT_NE(cdio_read_audio_sectors(drive.get(), sector.data(), inGap, 1), DRIVER_OP_SUCCESS);
        EXPECT_EQ(lastSense(drive.get()), "5/21/00") << "sector " << inGap;
    }
    EXPECT_NE(cdio_read_audio_sectors(drive.get(), sector.data(), audioEnd + kSessionGap, 1),
              DRIVER_OP_SUCCESS);
    EXPECT_EQ(lastSense(drive.get()), "5/64/00");  // a data sector asked for as audio
}

// Data track 1 and audio after it: one session, nothing moved.
TEST(MixedModeDisc, ReadsAsOneSessionWithDataFirst) {
    cdaudio::test::DiscImageFixture fixture;
    const WrittenDisc disc = writeDisc(fixture, "mixed",
                                       "TRACK 01 MODE1/2352\n INDEX 01 00:00:00\n"
                                       "TRACK 02 AUDIO\n INDEX 00 00:02:00\n INDEX 01 00:04:00\n"
                                       "TRACK 03 AUDIO\n INDEX 01 00:06:00\n",
                                       600, 3);
    driveControl().set({"disc " + disc.cuePath});
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive);
    ASSERT_EQ(cdio_get_num_tracks(drive.get()), 3);
    const lsn_t starts[] = {0, 300, 450, 600};
    for (track_t t = 1; t <= 3; ++t) EXPECT_EQ(cdio_get_track_lsn(drive.get(), t), starts[t - 1]);
    EXPECT_EQ(cdio_get_track_lsn(drive.get(), CDIO_CDROM_LEADOUT_TRACK), starts[3]);
    EXPECT_EQ(cdio_get_track_format(drive.get(), 1), TRACK_FORMAT_DATA);
    EXPECT_EQ(cdio_get_track_format(drive.get(), 2), TRACK_FORMAT_AUDIO);
    lsn_t lastSession = -1;
    ASSERT_EQ(cdio_get_last_session(drive.get(), &lastSession), DRIVER_OP_SUCCESS);
    EXPECT_EQ(lastSession, 0);

    std::vector<std::uint8_t> buffer(10 * kSectorBytes);
    ASSERT_EQ(cdio_read_audio_sectors(drive.get(), buffer.data(), 300, 10), DRIVER_OP_SUCCESS);
    EXPECT_TRUE(sameBytes(buffer.data(), &disc.bytes[300 * kSectorBytes], buffer.size()));
    EXPECT_NE(cdio_read_audio_sectors(drive.get(), buffer.data(), 290, 10), DRIVER_OP_SUCCESS);
    EXPECT_EQ(lastSense(drive.get()), "5/64/00");
    // Data comes through the block device: the 2048 user bytes after each sector's header.
    ASSERT_EQ(cdio_read_data_sectors(drive.get(), buffer.data(), 10, 2048, 2), DRIVER_OP_SUCCESS);
    EXPECT_TRUE(sameBytes(buffer.data(), &disc.bytes[10 * kSectorBytes + 16], 2048));
    EXPECT_TRUE(sameBytes(buffer.data() + 2048, &disc.bytes[11 * kSectorBytes + 16], 2048));
}

// A track the sheet flags PRE has the pre-emphasis bit in its control field, both in the
// kernel's table of contents entry and in the answer to READ TOC.
TEST(PreEmphasisDisc, ReportsTheFlagInTheControlField) {
    cdaudio::test::DiscImageFixture fixture;
    const WrittenDisc disc = writeDisc(fixture, "pre",
                                       "TRACK 01 AUDIO\n INDEX 01 00:00:00\n"
                                       "TRACK 02 AUDIO\n FLAGS DCP PRE\n INDEX 01 00:02:00\n"
                                       "TRACK 03 AUDIO\n FLAGS DCP\n INDEX 01 00:04:00\n",
                                       450, 4);
    driveControl().set({"disc " + disc.cuePath});
    CdioHandle drive = openDrive();
    ASSERT_TRUE(drive);
    const int fd = open("/dev/cdrom", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    for (int t = 1; t <= 3; ++t) {
        cdrom_tocentry entry{};
        entry.cdte_track = static_cast<std::uint8_t>(t);
        entry.cdte_format = CDROM_LBA;
        ASSERT_EQ(ioctl(fd, CDROMREADTOCENTRY, &entry), 0);
        EXPECT_EQ(entry.cdte_ctrl, t == 2 ? 0x01 : 0x00) << "track " << t;
    }
    close(fd);

    mmc_cdb_t cdb{};
    cdb.field[0] = 0x43;  // READ TOC, format 0, addresses as LBA, from track 1
    cdb.field[6] = 1;
    cdb.field[8] = 252;
    std::uint8_t answer[252] = {};
    ASSERT_EQ(mmc_run_cmd(drive.get(), 1000, &cdb, SCSI_MMC_DATA_READ, sizeof answer, answer),
              DRIVER_OP_SUCCESS);
    // Four descriptors of 8 bytes after the 4-byte header: tracks 1 to 3 and the lead-out; the
    // control field is the low nibble of each one's second byte.
    const int controls[] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(answer[4 + 8 * i + 1] & 0x0f, controls[i]) << i;
}

}  // namespace
}  // namespace vdrive::test
