#include "BlockReads.h"

#include <cerrno>

#include "RealLibc.h"

namespace vdrive {
namespace {

constexpr long long kBlockBytes = 2048;

// Reads part of one block; false if the block holds no readable data.
bool readBlockPart(const Drive& drive, long long block, int within, int length, char* out) {
    const Disc& disc = drive.disc();
    const auto lsn = static_cast<std::int32_t>(block);
    const Track* track = disc.trackAt(lsn);
    if (track == nullptr || track->mode == TrackMode::Audio ||
        drive.control().unreadableAny(lsn, 1))
        return false;
    // User data follows the header, and in mode 2 form 1 also an 8-byte subheader.
    const int header = track->mode == TrackMode::Mode1 ? 16 : 24;
    const off_t at = static_cast<off_t>(disc.fileSectorOf(lsn)) * kRawSectorBytes + header + within;
    return real::pread(disc.rawFd, out, static_cast<std::size_t>(length), at) == length;
}

}  // namespace

long long blockDeviceBytes(const Drive& drive) {
    return drive.ready() ? drive.disc().leadout * kBlockBytes : 0;
}

ssize_t readBlocks(const Drive& drive, long long offset, void* buffer, std::size_t size,
                   int& error) {
    if (!drive.ready()) {
        error = ENOMEDIUM;
        return -1;
    }
    const long long end = blockDeviceBytes(drive);
    if (offset < 0 || offset >= end) return 0;
    const long long wanted = std::min<long long>(static_cast<long long>(size), end - offset);
    long long done = 0;
    while (done < wanted) {
        const long long at = offset + done;
        const int within = static_cast<int>(at % kBlockBytes);
        const int piece = static_cast<int>(std::min(kBlockBytes - within, wanted - done));
        if (!readBlockPart(drive, at / kBlockBytes, within, piece,
                           static_cast<char*>(buffer) + done))
            break;
        done += piece;
    }
    if (done == 0 && wanted > 0) {
        error = EIO;
        return -1;
    }
    return static_cast<ssize_t>(done);
}

}  // namespace vdrive
