#include <algorithm>
#include <cstring>

#include "DriveLog.h"
#include "Mmc.h"

namespace vdrive {
namespace {

void testUnitReady(Drive& drive, const Packet&, Reply& reply) {
    if (!drive.ready()) reply.fail(notReady(drive));
}

// Standard inquiry data: a removable CD/DVD device that speaks MMC.
void inquiry(Drive&, const Packet& packet, Reply& reply) {
    if (packet.cdb[1] & 0x01) return reply.fail(sense::kInvalidField);  // no vital product data
    std::uint8_t data[36] = {0x05, 0x80, 0x05, 0x32, 31};
    std::memcpy(data + 8, "RIZUR   ", 8);
    std::memcpy(data + 16, "VIRTUAL CD-ROM  ", 16);
    std::memcpy(data + 32, "1.0 ", 4);
    deliver(packet, data, sizeof data, packet.cdb[4]);
}

// The CD capabilities page (2Ah): reads CD-DA, accurately unless ordered to jitter, plays
// audio, ejects from a tray.
void capabilitiesPage(const Drive& drive, std::uint8_t* page) {
    page[0] = 0x2a;
    page[1] = 0x14;
    page[2] = 0x03;  // reads CD-R and CD-RW
    page[4] = 0x71;  // audio play, multi-session, mode 2 forms 1 and 2
    // CD-DA commands, accurate stream, reads ISRC and the catalogue
    page[5] = drive.control().jitterFrames > 0 ? 0x61 : 0x63;
    if (!drive.control().noC2) page[5] |= 0x10;  // C2 error pointers
    page[6] = 0x29;                              // lock, eject, tray loading
    putBigEndian(page + 8, 2, 7056);             // the fastest read, 40x, in kB/s
    putBigEndian(page + 12, 2, 2048);            // buffer size in KiB
    putBigEndian(page + 14, 2, 7056);            // the current read speed in kB/s
}

// The read error recovery page (01h) as the page control of MODE SENSE asks for it: current,
// changeable (the retry counts), default or saved values.
void errorRecoveryPage(const Drive& drive, int pageControl, std::uint8_t* page) {
    page[0] = 0x01;
    page[1] = 0x0a;
    const int retries = pageControl == 0   ? drive.readRetries
                        : pageControl == 1 ? 0xff
                        : pageControl == 2 ? Drive::kDefaultReadRetries
                                           : drive.savedReadRetries;
    page[3] = static_cast<std::uint8_t>(retries);  // read retry count
    page[8] = static_cast<std::uint8_t>(retries);  // write retry count
}

void modeSense(Drive& drive, const Packet& packet, Reply& reply) {
    const bool ten = packet.cdb[0] == 0x5a;
    const std::uint8_t pageCode = packet.cdb[2] & 0x3f;
    const int pageControl = packet.cdb[2] >> 6;
    reply.arguments = "page=" + std::to_string(pageCode);
    if (pageCode != 0x2a && pageCode != 0x3f && pageCode != 0x01)
        return reply.fail(sense::kInvalidField);
    std::uint8_t data[8 + 22] = {};
    const unsigned header = ten ? 8 : 4;
    if (pageCode == 0x01)
        errorRecoveryPage(drive, pageControl, data + header);
    else
        capabilitiesPage(drive, data + header);
    const unsigned size = header + (pageCode == 0x01 ? 12 : 22);
    if (ten)
        putBigEndian(data, 2, size - 2);
    else
        data[0] = static_cast<std::uint8_t>(size - 1);
    deliver(packet, data, size, ten ? bigEndian(packet.cdb + 7, 2) : packet.cdb[4]);
}

// MODE SELECT (10): only the read error recovery page's retry count can change; with SP set the
// saved value changes too.
void modeSelect(Drive& drive, const Packet& packet, Reply& reply) {
    const unsigned length = std::min(bigEndian(packet.cdb + 7, 2), packet.bufferLength);
    if (length < 8) return reply.fail(sense::kInvalidField);
    const unsigned page = 8 + bigEndian(packet.buffer + 6, 2);
    if (page + 4 > length || (packet.buffer[page] & 0x3f) != 0x01)
        return reply.fail(sense::kInvalidField);
    const bool save = packet.cdb[1] & 0x01;
    drive.readRetries = packet.buffer[page + 3];
    if (save) drive.savedReadRetries = drive.readRetries;
    reply.arguments =
        "page=1 retries=" + std::to_string(drive.readRetries) + (save ? " saved" : "");
}

void startStopUnit(Drive& drive, const Packet& packet, Reply& reply) {
    const bool loadEject = packet.cdb[4] & 0x02, start = packet.cdb[4] & 0x01;
    reply.arguments = loadEject ? (start ? "load" : "eject") : (start ? "start" : "stop");
    if (loadEject && start) drive.closeTrayByHost();
    if (loadEject && !start) drive.ejectByHost();
}

void accept(Drive&, const Packet&, Reply&) {}

// The feature header only, with the current profile: CD-ROM when a disc is in.
void getConfiguration(Drive& drive, const Packet& packet, Reply&) {
    std::uint8_t data[8] = {0, 0, 0, 4};
    if (drive.ready()) data[7] = 0x08;
    deliver(packet, data, sizeof data, bigEndian(packet.cdb + 7, 2));
}

// GET EVENT STATUS NOTIFICATION, polled: the media class reports a change once, and the tray
// and the medium as they are now.
void getEventStatus(Drive& drive, const Packet& packet, Reply& reply) {
    if (!(packet.cdb[1] & 0x01)) return reply.fail(sense::kInvalidField);  // only polling
    const unsigned allocation = bigEndian(packet.cdb + 7, 2);
    if (!(packet.cdb[4] & 0x10)) {
        const std::uint8_t none[4] = {0, 2, 0x80, 0x10};  // no event class asked for is supported
        return deliver(packet, none, sizeof none, allocation);
    }
    const auto event = static_cast<std::uint8_t>(drive.takeMediaEvent());
    const std::uint8_t status = (drive.trayOpen() ? 0x01 : 0) | (drive.ready() ? 0x02 : 0);
    const std::uint8_t data[8] = {0, 6, 0x04, 0x10, event, status, 0, 0};
    reply.arguments = "event=" + std::to_string(event) + " status=" + std::to_string(status);
    deliver(packet, data, sizeof data, allocation);
}

// READ SUB-CHANNEL: the drive plays nothing, so the position is the disc's start; the disc's
// catalogue number when its sheet gives one; no track carries an ISRC.
void readSubchannel(Drive& drive, const Packet& packet, Reply& reply) {
    const std::uint8_t format = packet.cdb[3];
    reply.arguments = "format=" + std::to_string(format);
    if (!drive.ready()) return reply.fail(notReady(drive));
    std::uint8_t data[24] = {0, 0x15};  // audio status: none
    const unsigned allocation = bigEndian(packet.cdb + 7, 2);
    if (!(packet.cdb[2] & 0x40)) return deliver(packet, data, 4, allocation);  // header only
    if (format < 1 || format > 3) return reply.fail(sense::kInvalidField);
    const unsigned size = format == 1 ? 16 : 24;
    data[3] = static_cast<std::uint8_t>(size - 4);
    data[4] = format;
    data[5] = 0x10;
    data[6] =
        static_cast<std::uint8_t>(format == 3 ? packet.cdb[6] : drive.disc().tracks.front().number);
    data[7] = format == 1 ? 1 : 0;
    const std::string& catalog = drive.disc().catalog;
    if (format == 2 && !catalog.empty()) {
        data[8] = 0x80;
        std::memcpy(data + 9, catalog.data(), catalog.size());
    }
    deliver(packet, data, size, allocation);
}

void setCdSpeed(Drive&, const Packet& packet, Reply& reply) {
    reply.arguments = "read=" + std::to_string(bigEndian(packet.cdb + 2, 2));
}

void mechanismStatus(Drive& drive, const Packet& packet, Reply&) {
    std::uint8_t data[8] = {};
    if (drive.trayOpen()) data[1] = 0x10;
    deliver(packet, data, sizeof data, bigEndian(packet.cdb + 8, 2));
}

// DVD structures do not exist on a CD.
void readDvdStructure(Drive& drive, const Packet&, Reply& reply) {
    reply.fail(drive.ready() ? sense::kIncompatibleMedium : notReady(drive));
}

struct Command {
    std::uint8_t opcode;
    const char* name;
    void (*answer)(Drive&, const Packet&, Reply&);
};

constexpr Command kCommands[] = {
    {0x00, "TEST_UNIT_READY", testUnitReady},
    {0x12, "INQUIRY", inquiry},
    {0x1a, "MODE_SENSE_6", modeSense},
    {0x1b, "START_STOP_UNIT", startStopUnit},
    {0x1e, "PREVENT_ALLOW_MEDIUM_REMOVAL", accept},
    {0x42, "READ_SUBCHANNEL", readSubchannel},
    {0x43, "READ_TOC", readToc},
    {0x46, "GET_CONFIGURATION", getConfiguration},
    {0x4a, "GET_EVENT_STATUS_NOTIFICATION", getEventStatus},
    {0x55, "MODE_SELECT_10", modeSelect},
    {0x5a, "MODE_SENSE_10", modeSense},
    {0xad, "READ_DVD_STRUCTURE", readDvdStructure},
    {0xbb, "SET_CD_SPEED", setCdSpeed},
    {0xbd, "MECHANISM_STATUS", mechanismStatus},
    {0xbe, "READ_CD", readCd},
};

const Command* find(std::uint8_t opcode) {
    for (const Command& command : kCommands)
        if (command.opcode == opcode) return &command;
    return nullptr;
}

}  // namespace

const char* packetName(std::uint8_t opcode) {
    const Command* command = find(opcode);
    return command != nullptr ? command->name : nullptr;
}

bool isDiscRead(std::uint8_t opcode) {
    return opcode == 0xbe || opcode == 0x28;
}

void answerPacket(Drive& drive, const Packet& packet, Reply& reply) {
    const Command* command = find(packet.cdb[0]);
    if (command == nullptr) {
        warnOnce("unknown MMC command 0x%02x on %s", packet.cdb[0], drive.devicePath().c_str());
        return reply.fail(sense::kInvalidOpcode);
    }
    command->answer(drive, packet, reply);
}

std::uint32_t bigEndian(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

void putBigEndian(std::uint8_t* bytes, int count, std::uint32_t value) {
    for (int i = count - 1; i >= 0; --i, value >>= 8) bytes[i] = static_cast<std::uint8_t>(value);
}

void deliver(const Packet& packet, const std::uint8_t* data, unsigned size, unsigned allocation) {
    const unsigned length = std::min({size, allocation, packet.bufferLength});
    if (length > 0 && packet.buffer != nullptr) std::memcpy(packet.buffer, data, length);
}

Sense notReady(const Drive& drive) {
    if (drive.discIn()) return sense::kBecomingReady;
    return drive.trayOpen() ? sense::kNotReadyTrayOpen : sense::kNotReadyTrayClosed;
}

}  // namespace vdrive
