#pragma once
// The descriptors that stand for the drive. Each is a real descriptor of /dev/null, so its
// number stays unique in the process; the table is checked on every read and ioctl of the
// program, so a look-up takes no lock.

namespace vdrive::fds {

// Opens a stand-in descriptor (with O_CLOEXEC if asked) and records it; -1 if none is left.
int open(bool closeOnExec);
// Whether fd is one of the drive's, and still the descriptor the drive opened (a program may
// close it by a call this library does not see).
bool contains(int fd);
// Forgets fd; true if it was the drive's.
bool forget(int fd);

// The byte position of read(2) on one of the drive's descriptors, as on the block device.
long long position(int fd);
void setPosition(int fd, long long position);

}  // namespace vdrive::fds
