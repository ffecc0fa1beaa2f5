#pragma once
// What the virtual drive's tests share: discs written into a temporary folder, the control
// file and log of the drive preloaded into this process, and libcdio handles.

#include <cdio/cdio.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VirtualDriveControl.h"
#include "tests/cdaudio/DiscImageFixture.h"

namespace vdrive::test {

inline constexpr int kSectorBytes = 2352;

// Sound-like samples: smooth waves with a little noise, different at every frame and never
// repeating, so a shifted read never matches. Paranoia guesses a drive's byte order from the
// spectrum of what it reads; on white noise the guess is a coin toss, on this it is right.
std::vector<std::uint8_t> soundBytes(int sectors, std::uint32_t seed);

struct CdioCloser {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

// Opens the virtual drive as the player does: libcdio's Linux driver on the device path.
CdioHandle openDrive();

// The drive's control file and log, named by this process's environment.
VirtualDriveControl driveControl();
std::string driveLog();
void clearDriveLog();

// The sense key, ASC and ASCQ of the last packet command, as "k/aa/qq"; "" if none.
std::string lastSense(CdIo_t* cdio);

// A disc in a fixture folder: writes name.bin, all of it sound (the drive does not look inside
// data sectors), and name.cue from the sheet's track lines after a FILE line naming name.bin.
struct WrittenDisc {
    std::string cuePath;
    std::vector<std::uint8_t> bytes;  // the whole raw file
};
WrittenDisc writeDisc(cdaudio::test::DiscImageFixture& fixture, const std::string& name,
                      const std::string& sheet, int sectors, std::uint32_t seed);

}  // namespace vdrive::test
