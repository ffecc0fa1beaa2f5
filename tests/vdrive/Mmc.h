#pragma once
// The drive's answers to MMC commands, as they arrive through CDROM_SEND_PACKET: each command
// fills the caller's buffer (never past its length) and ends either GOOD or with a CHECK
// CONDITION whose sense names the fault, as a real drive's would.

#include <cstdint>
#include <string>

#include "Drive.h"

namespace vdrive {

struct Packet {
    const std::uint8_t* cdb = nullptr;  // 12 bytes, as Linux's cdrom_generic_command holds
    std::uint8_t* buffer = nullptr;
    unsigned bufferLength = 0;
};

// Sense key, additional sense code and qualifier; key 0 is GOOD.
struct Sense {
    std::uint8_t key = 0, asc = 0, ascq = 0;
};

namespace sense {
inline constexpr Sense kNotReadyTrayClosed{2, 0x3a, 0x01};
inline constexpr Sense kBecomingReady{2, 0x04, 0x01};
inline constexpr Sense kNotReadyTrayOpen{2, 0x3a, 0x02};
inline constexpr Sense kUnrecoveredReadError{3, 0x11, 0x00};
inline constexpr Sense kInvalidOpcode{5, 0x20, 0x00};
inline constexpr Sense kOutOfRange{5, 0x21, 0x00};
inline constexpr Sense kInvalidField{5, 0x24, 0x00};
inline constexpr Sense kIncompatibleMedium{5, 0x30, 0x02};
inline constexpr Sense kIllegalModeForTrack{5, 0x64, 0x00};
}  // namespace sense

struct Reply {
    Sense sense;
    std::string arguments;  // for the log: the command's main arguments
    bool good() const { return sense.key == 0; }
    void fail(Sense why) { sense = why; }
};

// Answers one command; sets reply's sense on failure and its arguments for the log.
void answerPacket(Drive& drive, const Packet& packet, Reply& reply);
// The command's name for the log, or nullptr for one the drive does not know.
const char* packetName(std::uint8_t opcode);
// Whether the command reads the disc, and so takes as long as the drive is slow.
bool isDiscRead(std::uint8_t opcode);
// How long a real drive takes over the reading command in cdb, by the control file's timing;
// moves the drive's head past what it reads.
int readMilliseconds(Drive& drive, const std::uint8_t* cdb);

// READ CD (MmcRead.cpp) and READ TOC (MmcToc.cpp).
void readCd(Drive& drive, const Packet& packet, Reply& reply);
void readToc(Drive& drive, const Packet& packet, Reply& reply);

// Helpers shared by the command files.
std::uint32_t bigEndian(const std::uint8_t* bytes, int count);
void putBigEndian(std::uint8_t* bytes, int count, std::uint32_t value);
// Copies size bytes of data into the buffer, cut to the buffer and to the allocation length.
void deliver(const Packet& packet, const std::uint8_t* data, unsigned size, unsigned allocation);
// The "not ready" sense for the drive's tray.
Sense notReady(const Drive& drive);

}  // namespace vdrive
