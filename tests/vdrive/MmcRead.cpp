// READ CD: sectors from the raw file, refused as a real drive refuses them (no
// disc, past the lead-out or in the session gap, a sector of the wrong type, a scratch), and
// audio shifted by the drive's jitter.

#include <cstring>

#include "Mmc.h"
#include "RealLibc.h"

namespace vdrive {
namespace {

constexpr std::int32_t kMaxSectorsPerCommand = 1000;
constexpr int kBytesPerFrame = 4;  // one stereo frame of 16-bit samples

// The sector types of READ CD's byte 1.
enum ExpectedType { kAnyType = 0, kCdda = 1, kMode1 = 2, kMode2 = 3 };

const char* typeName(int type) {
    static const char* const names[] = {"any", "cdda", "mode1", "mode2", "form1", "form2"};
    return type < 6 ? names[type] : "reserved";
}

// Where the bytes READ CD returns lie within a raw sector of this track, for the main channel
// selection flags of byte 9; false for a selection the drive does not offer.
bool selection(TrackMode mode, std::uint8_t flags, int& offset, int& length) {
    offset = 0;
    length = 0;
    if ((flags & 0xf8) == 0) return true;  // nothing of the main channel
    if (mode == TrackMode::Audio || (flags & 0xf8) == 0xf8) {
        length = kRawSectorBytes;
        return true;
    }
    offset = 16;  // past sync and header
    if (flags == 0x10)
        length = mode == TrackMode::Mode1 ? 2048 : 2336;
    else if (flags == 0x18 || flags == 0x58)
        length = 2336;
    return length > 0;
}

bool typeMatches(int expected, TrackMode mode) {
    if (expected == kAnyType) return true;
    if (expected == kCdda) return mode == TrackMode::Audio;
    if (expected == kMode1) return mode == TrackMode::Mode1;
    return mode == TrackMode::Mode2;
}

bool readRaw(const Disc& disc, std::int32_t fileSector, int offset, int length, std::uint8_t* out) {
    const off_t at = static_cast<off_t>(fileSector) * kRawSectorBytes + offset;
    return real::pread(disc.rawFd, out, static_cast<std::size_t>(length), at) == length;
}

// Audio bytes from byte position `at` of the disc's audio stream (sector lsn starts at
// lsn * 2352). Bytes of sectors that hold no readable audio come back as silence.
bool readAudioStream(const Drive& drive, std::int64_t at, int length, std::uint8_t* out) {
    const Disc& disc = drive.disc();
    while (length > 0) {
        const auto lsn = static_cast<std::int32_t>(at >= 0 ? at / kRawSectorBytes
                                                           : (at + 1) / kRawSectorBytes - 1);
        const int within = static_cast<int>(at - static_cast<std::int64_t>(lsn) * kRawSectorBytes);
        const int piece = std::min(length, kRawSectorBytes - within);
        const Track* track = disc.trackAt(lsn);
        const bool audible = track != nullptr && track->mode == TrackMode::Audio &&
                             !drive.control().unreadableAny(lsn, 1);
        if (!audible) {
            std::memset(out, 0, static_cast<std::size_t>(piece));
        } else if (drive.control().damagedAny(lsn, 1)) {
            // Full-scale samples, 0x7fff little-endian, aligned to the sector's own frames.
            for (int i = 0; i < piece; ++i) out[i] = (within + i) % 2 == 0 ? 0xff : 0x7f;
        } else if (!readRaw(disc, disc.fileSectorOf(lsn), within, piece, out))
            return false;
        at += piece;
        out += piece;
        length -= piece;
    }
    return true;
}

// The C2 error field READ CD's byte 9 asks for: 294 bytes of pointers, one bit a byte of the
// sector, or 296 with the block error byte and a pad byte before them; 0 for none.
int c2Bytes(std::uint8_t flags) {
    const int field = (flags >> 1) & 0x03;
    return field == 1 ? 294 : field == 2 ? 296 : 0;
}

// Copies the checked sectors' selected bytes to out; audio shifted by shift frames.
bool copySectors(const Drive& drive, std::int32_t lsn, std::int32_t count, std::uint8_t flags,
                 int shift, std::uint8_t* out) {
    const Disc& disc = drive.disc();
    for (std::int32_t i = 0; i < count; ++i) {
        const Track* track = disc.trackAt(lsn + i);
        int offset = 0, length = 0;
        selection(track->mode, flags, offset, length);
        const std::int64_t audioAt =
            std::int64_t{lsn + i} * kRawSectorBytes + shift * kBytesPerFrame;
        const bool ok = track->mode == TrackMode::Audio
                            ? readAudioStream(drive, audioAt, length, out)
                            : readRaw(disc, disc.fileSectorOf(lsn + i), offset, length, out);
        if (!ok) return false;
        out += length;
        if (const int c2 = c2Bytes(flags)) {
            const bool bad = drive.control().damagedAny(lsn + i, 1);
            std::memset(out, bad ? 0xff : 0, static_cast<std::size_t>(c2));
            if (c2 == 296) out[1] = 0;  // the pad byte
            out += c2;
        }
    }
    return true;
}

// Checks every sector of a READ CD before anything is sent, and sums the bytes it returns.
Sense checkReadCd(const Drive& drive, std::int32_t lsn, std::int32_t count, int type,
                  std::uint8_t flags, unsigned& bytes) {
    const Disc& disc = drive.disc();
    bytes = 0;
    if (lsn < 0 || count > kMaxSectorsPerCommand || lsn + count > disc.leadout)
        return sense::kOutOfRange;
    for (std::int32_t i = 0; i < count; ++i) {
        const Track* track = disc.trackAt(lsn + i);
        if (track == nullptr) return sense::kOutOfRange;  // the gap between sessions
        if (!typeMatches(type, track->mode)) return sense::kIllegalModeForTrack;
        int offset = 0, length = 0;
        if (!selection(track->mode, flags, offset, length)) return sense::kInvalidField;
        bytes += static_cast<unsigned>(length + c2Bytes(flags));
    }
    if (drive.control().unreadableAny(lsn, count)) return sense::kUnrecoveredReadError;
    return {};
}

}  // namespace

void readCd(Drive& drive, const Packet& packet, Reply& reply) {
    const auto lsn = static_cast<std::int32_t>(bigEndian(packet.cdb + 2, 4));
    const auto count = static_cast<std::int32_t>(bigEndian(packet.cdb + 6, 3));
    const int type = (packet.cdb[1] >> 2) & 0x07;
    const std::uint8_t flags = packet.cdb[9];
    reply.arguments = "lba=" + std::to_string(lsn) + " count=" + std::to_string(count) +
                      " type=" + typeName(type);
    if (!drive.ready()) return reply.fail(notReady(drive));
    if (packet.cdb[10] & 0x07) return reply.fail(sense::kInvalidField);  // no subchannel data
    if (c2Bytes(flags) != 0 && drive.control().noC2) return reply.fail(sense::kInvalidField);
    if (c2Bytes(flags) != 0) reply.arguments += " c2";
    unsigned bytes = 0;
    const Sense fault = checkReadCd(drive, lsn, count, type, flags, bytes);
    if (fault.key != 0) return reply.fail(fault);
    if (bytes > packet.bufferLength) return reply.fail(sense::kInvalidField);
    // One shift per command, as a drive that lands a few frames off where it was sent.
    const int shift = drive.nextJitterFrames();
    if (shift != 0) reply.arguments += " jitter=" + std::to_string(shift);
    if (!copySectors(drive, lsn, count, flags, shift, packet.buffer))
        reply.fail(sense::kUnrecoveredReadError);
}

}  // namespace vdrive
