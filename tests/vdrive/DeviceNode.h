#pragma once
// What the file system says about the drive's device node: a block device of the SCSI CD-ROM
// driver (major 11), as /dev/sr0 is, so programs that tell a drive from an image file by the
// node's type, and paranoia's check of the major number, both see a drive.

#include <sys/stat.h>

struct statx;

namespace vdrive {

void describeNode(struct stat* out);
void describeNode(struct statx* out);

}  // namespace vdrive
