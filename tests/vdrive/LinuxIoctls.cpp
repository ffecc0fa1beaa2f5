// The CD-ROM ioctls of Linux's cdrom and sr drivers, answered as they answer for a drive
// holding the virtual disc: ENOMEDIUM where no disc can be read, the media-change records the
// cdrom layer keeps, and packet commands passed on to the drive's MMC answers.

#include "LinuxIoctls.h"

#include <linux/cdrom.h>
#include <scsi/scsi.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "DriveLog.h"
#include "Mmc.h"

namespace vdrive {
namespace {

constexpr int kCapabilities = CDC_CLOSE_TRAY | CDC_OPEN_TRAY | CDC_LOCK | CDC_SELECT_SPEED |
                              CDC_MULTI_SESSION | CDC_MCN | CDC_MEDIA_CHANGED | CDC_PLAY_AUDIO |
                              CDC_RESET | CDC_DRIVE_STATUS | CDC_GENERIC_PACKET;

Outcome ok(int result = 0) {
    return {result, 0, {}, {}};
}
Outcome failure(int error) {
    return {-1, error, {}, {}};
}

void putAddress(union cdrom_addr& address, std::int32_t lsn, unsigned char format) {
    if (format == CDROM_LBA) {
        address.lba = lsn;
        return;
    }
    const std::int32_t lba = lsn + 150;
    address.msf.minute = static_cast<__u8>(lba / (60 * 75));
    address.msf.second = static_cast<__u8>(lba / 75 % 60);
    address.msf.frame = static_cast<__u8>(lba % 75);
}

Outcome driveStatus(Drive& drive, void*) {
    if (drive.trayOpen()) return ok(CDS_TRAY_OPEN);
    if (drive.discIn() && drive.spinningUp()) return ok(CDS_DRIVE_NOT_READY);
    return ok(drive.ready() ? CDS_DISC_OK : CDS_NO_DISC);
}

// The cdrom layer counts track types from the TOC; without one it reports no disc.
Outcome discStatus(Drive& drive, void*) {
    if (!drive.ready()) return ok(CDS_NO_DISC);
    bool audio = false, data = false;
    for (const Track& t : drive.disc().tracks) (t.mode == TrackMode::Audio ? audio : data) = true;
    return ok(audio ? (data ? CDS_MIXED : CDS_AUDIO) : CDS_DATA_1);
}

Outcome mediaChanged(Drive& drive, void*) {
    return ok(drive.takeMediaChanged() ? 1 : 0);
}

Outcome timedMediaChange(Drive& drive, void* argument) {
    auto* info = static_cast<cdrom_timed_media_change_info*>(argument);
    Outcome outcome = ok();
    outcome.arguments = "since=" + std::to_string(info->last_media_change);
    info->media_flags =
        info->last_media_change < drive.lastMediaChangeMs() ? MEDIA_CHANGED_FLAG : 0;
    info->last_media_change = drive.lastMediaChangeMs();
    return outcome;
}

Outcome readTocHeader(Drive& drive, void* argument) {
    if (!drive.ready()) return failure(ENOMEDIUM);
    auto* header = static_cast<cdrom_tochdr*>(argument);
    header->cdth_trk0 = static_cast<__u8>(drive.disc().tracks.front().number);
    header->cdth_trk1 = static_cast<__u8>(drive.disc().tracks.back().number);
    return ok();
}

Outcome readTocEntry(Drive& drive, void* argument) {
    auto* entry = static_cast<cdrom_tocentry*>(argument);
    Outcome outcome = ok();
    outcome.arguments = "track=" + std::to_string(entry->cdte_track) +
                        (entry->cdte_format == CDROM_LBA ? " lba" : " msf");
    if (!drive.ready()) return {-1, ENOMEDIUM, outcome.arguments, {}};
    const Disc& disc = drive.disc();
    const Track* track = nullptr;
    for (const Track& t : disc.tracks)
        if (t.number == entry->cdte_track) track = &t;
    const bool leadout = entry->cdte_track == CDROM_LEADOUT;
    if ((track == nullptr && !leadout) ||
        (entry->cdte_format != CDROM_LBA && entry->cdte_format != CDROM_MSF))
        return {-1, EINVAL, outcome.arguments, {}};
    const TrackMode mode = leadout ? disc.tracks.back().mode : track->mode;
    entry->cdte_adr = 1;
    entry->cdte_ctrl =
        leadout ? (mode == TrackMode::Audio ? 0 : CDROM_DATA_TRACK) : controlOf(*track);
    entry->cdte_datamode = mode == TrackMode::Audio ? 0 : 1;
    putAddress(entry->cdte_addr, leadout ? disc.leadout : track->lsn, entry->cdte_format);
    return outcome;
}

Outcome multisession(Drive& drive, void* argument) {
    auto* info = static_cast<cdrom_multisession*>(argument);
    if (!drive.ready()) return failure(ENOMEDIUM);
    if (info->addr_format != CDROM_LBA && info->addr_format != CDROM_MSF) return failure(EINVAL);
    putAddress(info->addr, drive.disc().lastSessionLsn(), info->addr_format);
    info->xa_flag = drive.disc().twoSessions() ? 1 : 0;
    return ok();
}

// The drive plays no audio itself, so its position stays at the start of the disc.
Outcome subchannel(Drive& drive, void* argument) {
    if (!drive.ready()) return failure(ENOMEDIUM);
    auto* channel = static_cast<cdrom_subchnl*>(argument);
    if (channel->cdsc_format != CDROM_LBA && channel->cdsc_format != CDROM_MSF)
        return failure(EINVAL);
    channel->cdsc_audiostatus = CDROM_AUDIO_NO_STATUS;
    channel->cdsc_adr = 1;
    channel->cdsc_ctrl = 0;
    channel->cdsc_trk = static_cast<__u8>(drive.disc().tracks.front().number);
    channel->cdsc_ind = 1;
    putAddress(channel->cdsc_absaddr, 0, channel->cdsc_format);
    channel->cdsc_reladdr = channel->cdsc_absaddr;
    if (channel->cdsc_format == CDROM_MSF) channel->cdsc_reladdr.msf.second = 0;
    return ok();
}

// The analogue output's volume: both channels full, as drives start.
Outcome volumeRead(Drive&, void* argument) {
    auto* volume = static_cast<cdrom_volctrl*>(argument);
    volume->channel0 = volume->channel1 = 0xff;
    volume->channel2 = volume->channel3 = 0;
    return ok();
}

Outcome mediaCatalogNumber(Drive& drive, void* argument) {
    if (!drive.ready()) return failure(ENOMEDIUM);
    auto* mcn = static_cast<cdrom_mcn*>(argument);
    std::memset(mcn->medium_catalog_number, 0, sizeof mcn->medium_catalog_number);
    std::memcpy(mcn->medium_catalog_number, drive.disc().catalog.data(),
                drive.disc().catalog.size());
    return ok();
}

Outcome selectSpeed(Drive&, void* argument) {
    Outcome outcome = ok();
    // The speed comes as an int in place of the pointer: only its low 32 bits are set.
    const auto speed = static_cast<int>(reinterpret_cast<std::intptr_t>(argument));
    outcome.arguments = "speed=" + std::to_string(speed);
    return outcome;
}

Outcome eject(Drive& drive, void*) {
    drive.ejectByHost();
    return ok();
}

Outcome closeTray(Drive& drive, void*) {
    drive.closeTrayByHost();
    return ok();
}

Outcome succeed(Drive&, void*) {
    return ok();
}

// SCSI address: host, channel, target and LUN all 0.
Outcome scsiIdLun(Drive&, void* argument) {
    std::memset(argument, 0, 2 * sizeof(int));
    return ok();
}

Outcome scsiBusNumber(Drive&, void* argument) {
    *static_cast<int*>(argument) = 0;
    return ok();
}

// A CD holds no DVD structures, and sr has no partitions to re-read.
Outcome notOnThisMedium(Drive& drive, void*) {
    return failure(drive.ready() ? EIO : ENOMEDIUM);
}
Outcome invalid(Drive&, void*) {
    return failure(EINVAL);
}

struct IoctlCommand {
    unsigned long request;
    const char* name;
    Outcome (*answer)(Drive&, void*);
};

constexpr IoctlCommand kIoctls[] = {
    {CDROM_GET_CAPABILITY, "CDROM_GET_CAPABILITY", [](Drive&, void*) { return ok(kCapabilities); }},
    {CDROM_DRIVE_STATUS, "CDROM_DRIVE_STATUS", driveStatus},
    {CDROM_DISC_STATUS, "CDROM_DISC_STATUS", discStatus},
    {CDROM_MEDIA_CHANGED, "CDROM_MEDIA_CHANGED", mediaChanged},
    {CDROM_TIMED_MEDIA_CHANGE, "CDROM_TIMED_MEDIA_CHANGE", timedMediaChange},
    {CDROMREADTOCHDR, "CDROMREADTOCHDR", readTocHeader},
    {CDROMREADTOCENTRY, "CDROMREADTOCENTRY", readTocEntry},
    {CDROMMULTISESSION, "CDROMMULTISESSION", multisession},
    {CDROM_GET_MCN, "CDROM_GET_MCN", mediaCatalogNumber},
    {CDROMSUBCHNL, "CDROMSUBCHNL", subchannel},
    {CDROMVOLREAD, "CDROMVOLREAD", volumeRead},
    {CDROM_SELECT_SPEED, "CDROM_SELECT_SPEED", selectSpeed},
    {CDROMEJECT, "CDROMEJECT", eject},
    {CDROMCLOSETRAY, "CDROMCLOSETRAY", closeTray},
    {CDROM_LOCKDOOR, "CDROM_LOCKDOOR", succeed},
    {SCSI_IOCTL_GET_IDLUN, "SCSI_IOCTL_GET_IDLUN", scsiIdLun},
    {SCSI_IOCTL_GET_BUS_NUMBER, "SCSI_IOCTL_GET_BUS_NUMBER", scsiBusNumber},
    {DVD_READ_STRUCT, "DVD_READ_STRUCT", notOnThisMedium},
    {0x125f /* BLKRRPART */, "BLKRRPART", invalid},
};

// A fixed-format sense of 18 bytes, as the kernel copies it back from the drive.
void writeSense(request_sense* out, const Sense& sense) {
    if (out == nullptr) return;
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    std::memset(bytes, 0, 18);
    bytes[0] = 0x70;
    bytes[2] = sense.key;
    bytes[7] = 10;
    bytes[12] = sense.asc;
    bytes[13] = sense.ascq;
}

Outcome sendPacket(Drive& drive, void* argument, std::string& name) {
    auto* command = static_cast<cdrom_generic_command*>(argument);
    const Packet packet{command->cmd, command->buffer, command->buflen};
    const char* known = packetName(command->cmd[0]);
    char text[40];
    std::snprintf(text, sizeof text, "UNKNOWN_MMC 0x%02x", command->cmd[0]);
    name = known != nullptr ? known : text;
    Reply reply;
    answerPacket(drive, packet, reply);
    writeSense(command->sense, reply.sense);
    command->stat = reply.good() ? 0 : 2;  // SCSI status: GOOD or CHECK CONDITION
    std::snprintf(text, sizeof text, "CHECK %x/%02x/%02x", reply.sense.key, reply.sense.asc,
                  reply.sense.ascq);
    // The kernel turns any CHECK CONDITION of a packet command into EIO.
    return {reply.good() ? 0 : -1, reply.good() ? 0 : EIO, reply.arguments,
            reply.good() ? "GOOD" : text};
}

}  // namespace

int discReadMilliseconds(Drive& drive, unsigned long request, const void* argument) {
    if (request != CDROM_SEND_PACKET) return 0;
    const auto* command = static_cast<const cdrom_generic_command*>(argument);
    return isDiscRead(command->cmd[0]) ? readMilliseconds(drive, command->cmd) : 0;
}

Outcome answerIoctl(Drive& drive, unsigned long request, void* argument, std::string& name) {
    if (request == CDROM_SEND_PACKET) return sendPacket(drive, argument, name);
    for (const IoctlCommand& command : kIoctls)
        if (command.request == request) {
            name = command.name;
            return command.answer(drive, argument);
        }
    char unknown[40];
    std::snprintf(unknown, sizeof unknown, "UNKNOWN_IOCTL 0x%lx", request);
    name = unknown;
    warnOnce("unknown ioctl 0x%lx on %s", request, drive.devicePath().c_str());
    return failure(ENOTTY);
}

}  // namespace vdrive
