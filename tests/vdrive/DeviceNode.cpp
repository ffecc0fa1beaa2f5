#include "DeviceNode.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cstring>

namespace vdrive {
namespace {

constexpr unsigned kScsiCdromMajor = 11;
constexpr unsigned kDevtmpfsMinor = 5;
constexpr ino_t kInode = 0x7d1e;
constexpr gid_t kCdromGroup = 24;
constexpr mode_t kMode = S_IFBLK | 0660;

}  // namespace

void describeNode(struct stat* out) {
    std::memset(out, 0, sizeof *out);
    out->st_dev = makedev(0, kDevtmpfsMinor);
    out->st_ino = kInode;
    out->st_mode = kMode;
    out->st_nlink = 1;
    out->st_gid = kCdromGroup;
    out->st_rdev = makedev(kScsiCdromMajor, 0);
    out->st_blksize = 2048;
}

void describeNode(struct statx* out) {
    std::memset(out, 0, sizeof *out);
    out->stx_mask = STATX_BASIC_STATS;
    out->stx_blksize = 2048;
    out->stx_nlink = 1;
    out->stx_gid = kCdromGroup;
    out->stx_mode = kMode;
    out->stx_ino = kInode;
    out->stx_rdev_major = kScsiCdromMajor;
    out->stx_dev_minor = kDevtmpfsMinor;
}

}  // namespace vdrive
