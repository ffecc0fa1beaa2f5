#include "DriveTestSupport.h"

#include <cdio/logging.h>
#include <cdio/mmc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vdrive::test {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

void put16(std::uint8_t* out, int value) {
    out[0] = static_cast<std::uint8_t>(value & 0xff);
    out[1] = static_cast<std::uint8_t>((value >> 8) & 0xff);
}

}  // namespace

std::vector<std::uint8_t> soundBytes(int sectors, std::uint32_t seed) {
    const int frames = sectors * (kSectorBytes / 4);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frames) * 4);
    std::uint32_t noise = seed * 2654435761u + 1;
    for (int i = 0; i < frames; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        // A tone whose pitch drifts, so no stretch repeats; radians per frame.
        const double t = i + seed * 1000.0;
        const double wave = 9000 * std::sin(0.031 * t + 2e-6 * t * t) + 4000 * std::sin(0.0071 * t);
        const int jitter = static_cast<int>(noise & 0x3f) - 32;
        put16(&bytes[static_cast<std::size_t>(i) * 4], static_cast<int>(wave) + jitter);
        put16(&bytes[static_cast<std::size_t>(i) * 4 + 2], static_cast<int>(-wave / 2) - jitter);
    }
    return bytes;
}

CdioHandle openDrive() {
    cdio_loglevel_default = CDIO_LOG_ERROR;  // libcdio warns on every failed ioctl
    return CdioHandle(cdio_open("/dev/cdrom", DRIVER_DEVICE));
}

VirtualDriveControl driveControl() {
    return VirtualDriveControl(environment("RIZUR_VDRIVE_CONTROL"));
}

std::string driveLog() {
    std::ifstream in(environment("RIZUR_VDRIVE_LOG"));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void clearDriveLog() {
    std::ofstream(environment("RIZUR_VDRIVE_LOG"), std::ios::trunc);
}

std::string lastSense(CdIo_t* cdio) {
    cdio_mmc_request_sense_t* sense = nullptr;
    if (mmc_last_cmd_sense(cdio, &sense) <= 0 || sense == nullptr) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%x/%02x/%02x", sense->sense_key, sense->asc, sense->ascq);
    cdio_free(sense);
    return text;
}

WrittenDisc writeDisc(cdaudio::test::DiscImageFixture& fixture, const std::string& name,
                      const std::string& sheet, int sectors, std::uint32_t seed) {
    WrittenDisc disc{fixture.path(name + ".cue").string(), soundBytes(sectors, seed)};
    std::ofstream(fixture.path(name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(disc.bytes.data()),
               static_cast<std::streamsize>(disc.bytes.size()));
    fixture.writeText(name + ".cue", "FILE \"" + name + ".bin\" BINARY\n" + sheet);
    return disc;
}

}  // namespace vdrive::test
