// Audio through the drive: paranoia reads bit-exact with and without a jittering drive, plain
// reads of a jittering drive come back shifted by whole frames, and scratched sectors fail as
// a drive's do.

#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>

#include "DriveTestSupport.h"
#include "tests/support/TableRows.h"

namespace vdrive::test {
namespace {

constexpr int kDiscSectors = 1200;
constexpr int kBytesPerFrame = 4;

// Paranoia's callback has no context pointer; the tests read on one thread.
bool paranoiaSawReadError = false;
void noteParanoiaEvent(long, paranoia_cb_mode_t mode) {
    if (mode == PARANOIA_CB_READERR) paranoiaSawReadError = true;
}

class AudioReads : public ::testing::Test {
protected:
    void SetUp() override {
        disc = writeDisc(fixture, "sound",
                         "TRACK 01 AUDIO\n INDEX 01 00:00:00\nTRACK 02 AUDIO\n INDEX 01 00:08:00\n",
                         kDiscSectors, 11);
    }

    CdioHandle insert(std::vector<std::string> orders) {
        orders.insert(orders.begin(), "disc " + disc.cuePath);
        driveControl().set(orders);
        return openDrive();
    }

    const std::uint8_t* expected(lsn_t lsn) const {
        return &disc.bytes[static_cast<std::size_t>(lsn) * kSectorBytes];
    }

    // Reads sectors through paranoia as the player sets it up; the samples as little-endian
    // bytes, or nothing if a sector could not be read.
    std::optional<std::vector<std::uint8_t>> readWithParanoia(CdIo_t* cdio, lsn_t first,
                                                              int count) {
        cdrom_drive_t* drive = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (drive == nullptr || cdio_cddap_open(drive) != 0) return std::nullopt;
        cdrom_paranoia_t* paranoia = cdio_paranoia_init(drive);
        cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        cdio_paranoia_seek(paranoia, first, SEEK_SET);
        std::vector<std::uint8_t> bytes;
        paranoiaSawReadError = false;
        for (int i = 0; i < count; ++i) {
            const std::int16_t* samples =
                cdio_paranoia_read_limited(paranoia, noteParanoiaEvent, 5);
            if (samples == nullptr) break;
            const auto* raw = reinterpret_cast<const std::uint8_t*>(samples);
            bytes.insert(bytes.end(), raw, raw + kSectorBytes);
        }
        cdio_paranoia_free(paranoia);
        cdio_cddap_close_no_free_cdio(drive);
        if (paranoiaSawReadError || bytes.size() != static_cast<std::size_t>(count) * kSectorBytes)
            return std::nullopt;
        return bytes;
    }

    cdaudio::test::DiscImageFixture fixture;
    WrittenDisc disc;
};

// The offset, in whole frames within [-bound, bound], at which bytes are one unbroken copy of
// the disc's audio from sector lsn on; nothing if there is none.
std::optional<int> offsetOfCopy(const std::vector<std::uint8_t>& bytes, const WrittenDisc& disc,
                                lsn_t lsn, int bound) {
    const std::int64_t start = std::int64_t{lsn} * kSectorBytes;
    for (int s = -bound; s <= bound; ++s) {
        const std::int64_t from = start + s * kBytesPerFrame;
        if (from >= 0 && from + static_cast<std::int64_t>(bytes.size()) <= std::ssize(disc.bytes) &&
            std::equal(bytes.begin(), bytes.end(), disc.bytes.begin() + from))
            return s;
    }
    return std::nullopt;
}

struct JitterRow {
    const char* name;
    int frames;  // the drive's jitter: its reads may start this many frames off
};

class ParanoiaReads : public AudioReads, public ::testing::WithParamInterface<JitterRow> {};

// Paranoia mends the jitter between reads: what it returns is one unbroken copy of the audio,
// nothing dropped or repeated. Where that copy starts it cannot know better than the drive
// tells it: with a jittering drive it may sit a few frames off, within the jitter.
TEST_P(ParanoiaReads, ReturnOneUnbrokenCopyOfTheAudio) {
    const int jitter = GetParam().frames;
    CdioHandle drive = insert({"jitter " + std::to_string(jitter)});
    ASSERT_TRUE(drive);
    const lsn_t first = 200;
    const auto bytes = readWithParanoia(drive.get(), first, 300);
    ASSERT_TRUE(bytes);
    const std::optional<int> offset = offsetOfCopy(*bytes, disc, first, jitter);
    ASSERT_TRUE(offset) << "paranoia's samples are no unbroken copy of the disc";
    if (jitter == 0) {
        EXPECT_EQ(*offset, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(JitterFrames, ParanoiaReads,
                         ::testing::Values(JitterRow{"NoJitter", 0}, JitterRow{"Jitter8Frames", 8},
                                           JitterRow{"Jitter32Frames", 32}),
                         RowName{});

// A plain read of a jittering drive is its sectors shifted by a whole number of frames within
// the bound, and not the same number each time: no unbroken copy comes of joining them, so
// paranoia above had work to do.
TEST_F(AudioReads, JitterShiftsPlainReadsByWholeFrames) {
    constexpr int kJitter = 32;
    CdioHandle drive = insert({"jitter " + std::to_string(kJitter)});
    ASSERT_TRUE(drive);
    std::vector<std::uint8_t> chunk(25 * kSectorBytes);
    std::set<int> shifts;
    for (lsn_t lsn = 100; lsn < 600; lsn += 25) {
        ASSERT_EQ(cdio_read_audio_sectors(drive.get(), chunk.data(), lsn, 25), DRIVER_OP_SUCCESS);
        const std::optional<int> shift = offsetOfCopy(chunk, disc, lsn, kJitter);
        ASSERT_TRUE(shift) << "the read at " << lsn << " is no shifted copy of the disc";
        shifts.insert(*shift);
    }
    EXPECT_GT(shifts.size(), 1u);
    EXPECT_NE(driveLog().find("jitter="), std::string::npos);
}

int driveStatus() {
    const int fd = ::open("/dev/cdrom", O_RDONLY | O_NONBLOCK);
    const int status = ::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    ::close(fd);
    return status;
}

struct ScratchCase {
    lsn_t lsn;
    int count;
    bool readable;
};

// Sectors 500-502 are unreadable: every read that touches them fails with a medium error.
TEST_F(AudioReads, UnreadableSectorsFailWithAMediumError) {
    CdioHandle drive = insert({"unreadable 500 3"});
    ASSERT_TRUE(drive);
    const ScratchCase cases[] = {
        {497, 3, true}, {499, 2, false}, {502, 1, false}, {480, 25, false}, {503, 5, true}};
    std::vector<std::uint8_t> buffer(25 * kSectorBytes);
    for (const ScratchCase& c : cases) {
        const auto rc = cdio_read_audio_sectors(drive.get(), buffer.data(), c.lsn, c.count);
        EXPECT_EQ(rc == DRIVER_OP_SUCCESS, c.readable) << c.lsn << "+" << c.count;
        if (c.readable) {
            EXPECT_EQ(std::memcmp(buffer.data(), expected(c.lsn), c.count * kSectorBytes), 0);
        } else {
            EXPECT_EQ(lastSense(drive.get()), "3/11/00");
        }
    }
    // Paranoia reports the scratch and reads on past it. (Started one to three sectors before
    // the scratch, this paranoia retries for minutes: it never asks for fewer sectors than
    // reach into the scratch.)
    EXPECT_FALSE(readWithParanoia(drive.get(), 490, 15));
    EXPECT_TRUE(paranoiaSawReadError);
}

// The real-drive timing keeps at least its time, and lower bounds only: a loaded machine may
// always take longer. A disc put in first spins up, not ready; a failing read takes the
// drive's retries; a good read streams at the drive's speed, after a seek where it jumps.
TEST_F(AudioReads, TheTimingModelTakesADrivesTime) {
    using Clock = std::chrono::steady_clock;
    driveControl().set({});
    EXPECT_EQ(driveStatus(), CDS_NO_DISC);  // the drive looks, and sees it empty
    CdioHandle drive =
        insert({"speed 2 100", "fail 400", "unreadable 500 3", "spinup 600", "hang 900 400"});
    const auto put = Clock::now();
    ASSERT_TRUE(drive);
    EXPECT_EQ(driveStatus(), CDS_DRIVE_NOT_READY);
    std::vector<std::uint8_t> buffer(25 * kSectorBytes);
    EXPECT_NE(cdio_read_audio_sectors(drive.get(), buffer.data(), 0, 1), DRIVER_OP_SUCCESS);
    while (cdio_read_audio_sectors(drive.get(), buffer.data(), 0, 25) != DRIVER_OP_SUCCESS)
        ASSERT_LT(Clock::now() - put, std::chrono::seconds(10));
    EXPECT_GE(Clock::now() - put, std::chrono::milliseconds(600));

    struct TimedRead {
        lsn_t lsn;
        int count;
        int atLeastMs;  // 2x is 150 sectors a second
    } const reads[] = {{25, 15, 100}, {40, 15, 100}, {499, 2, 400}, {700, 15, 200}, {898, 5, 500}};
    for (const TimedRead& r : reads) {
        const auto start = Clock::now();
        cdio_read_audio_sectors(drive.get(), buffer.data(), r.lsn, r.count);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(r.atLeastMs)) << r.lsn;
    }
}

}  // namespace
}  // namespace vdrive::test
