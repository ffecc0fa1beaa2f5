// open, close, ioctl and read of the program, for the drive's device node and descriptors. Every
// other path and descriptor goes straight on to the C library.

#include "Interpose.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>
#include <thread>

#include "BlockReads.h"
#include "DeviceFds.h"
#include "Drive.h"
#include "DriveLog.h"
#include "LinuxIoctls.h"
#include "RealLibc.h"

// Lets a program (and the tests) find out whether the drive is loaded.
VDRIVE_EXPORT const int rizur_vdrive_loaded = 1;

namespace vdrive {
namespace {

std::string describeFlags(int flags) {
    const int access = flags & O_ACCMODE;
    std::string text = access == O_RDONLY ? "O_RDONLY" : access == O_WRONLY ? "O_WRONLY" : "O_RDWR";
    if (flags & O_NONBLOCK) text += "|O_NONBLOCK";
    if (flags & O_EXCL) text += "|O_EXCL";
    if (flags & O_CLOEXEC) text += "|O_CLOEXEC";
    return text;
}

const char* errorName(int error) {
    return error != 0 ? strerrorname_np(error) : "";
}

// Opening the node: with O_NONBLOCK it always succeeds, as Linux lets a program ask an empty
// drive about itself; a blocking open closes an open tray and then needs a disc, and a CD-ROM
// cannot be opened for writing.
int openDevice(int flags) {
    Drive& drive = Drive::instance();
    std::unique_lock lock(drive.mutex);
    drive.refresh();
    int error = 0;
    if (!(flags & O_NONBLOCK)) {
        if (drive.trayOpen()) drive.closeTrayByHost();
        if (!drive.ready())
            error = ENOMEDIUM;
        else if ((flags & O_ACCMODE) != O_RDONLY)
            error = EROFS;
    }
    int fd = -1;
    if (error == 0 && (fd = fds::open(flags & O_CLOEXEC)) < 0) error = EMFILE;
    logLine("OPEN flags=%s -> %d%s%s", describeFlags(flags).c_str(), fd, error ? " " : "",
            errorName(error));
    lock.unlock();
    if (error != 0) errno = error;
    return fd;
}

// The log's account of an ioctl's result: a packet's SCSI status, or the value and errno.
std::string describeResult(const Outcome& outcome) {
    if (!outcome.status.empty()) return outcome.status;
    std::string text = std::to_string(outcome.result);
    if (outcome.error != 0) text += std::string(" ") + errorName(outcome.error);
    return text;
}

int ioctlOnDevice(unsigned long request, void* argument) {
    Drive& drive = Drive::instance();
    std::unique_lock lock(drive.mutex);
    drive.refresh();
    // A slow drive is busy reading, not holding the others up: wait without the lock, then
    // answer from the disc in the drive by then.
    if (const int ms = discReadMilliseconds(drive, request, argument); ms > 0) {
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        lock.lock();
        drive.refresh();
    }
    std::string name;
    const Outcome outcome = answerIoctl(drive, request, argument, name);
    logLine("%s%s%s -> %s", name.c_str(), outcome.arguments.empty() ? "" : " ",
            outcome.arguments.c_str(), describeResult(outcome).c_str());
    lock.unlock();
    if (outcome.result == -1) errno = outcome.error;
    return outcome.result;
}

// A read through the block device; offset -1 reads at the descriptor's position and moves it.
ssize_t readOnDevice(int fd, void* buffer, std::size_t size, long long offset) {
    Drive& drive = Drive::instance();
    std::unique_lock lock(drive.mutex);
    drive.refresh();
    const long long at = offset >= 0 ? offset : fds::position(fd);
    int error = 0;
    const ssize_t got = readBlocks(drive, at, buffer, size, error);
    if (got > 0 && offset < 0) fds::setPosition(fd, at + got);
    logLine("READ offset=%lld size=%zu -> %zd%s%s", at, size, got, error ? " " : "",
            errorName(error));
    lock.unlock();
    if (got < 0) errno = error;
    return got;
}

off_t seekOnDevice(int fd, off_t offset, int whence) {
    Drive& drive = Drive::instance();
    std::unique_lock lock(drive.mutex);
    drive.refresh();
    long long base = 0;
    if (whence == SEEK_CUR)
        base = fds::position(fd);
    else if (whence == SEEK_END)
        base = blockDeviceBytes(drive);
    else if (whence != SEEK_SET)
        base = -1;
    if (base < 0 || base + offset < 0) {
        errno = EINVAL;
        return -1;
    }
    fds::setPosition(fd, base + offset);
    return static_cast<off_t>(base + offset);
}

bool needsMode(int flags) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

}  // namespace

bool isDevicePath(const char* path) {
    return path != nullptr && Drive::instance().devicePath() == path;
}

bool isDevicePathAt(int folder, const char* path) {
    return path != nullptr && (folder == AT_FDCWD || path[0] == '/') && isDevicePath(path);
}

}  // namespace vdrive

using vdrive::isDevicePath;
using vdrive::isDevicePathAt;

#define VDRIVE_MODE_ARGUMENT(flags, last) \
    mode_t mode = 0;                      \
    if (vdrive::needsMode(flags)) {       \
        va_list arguments;                \
        va_start(arguments, last);        \
        mode = va_arg(arguments, mode_t); \
        va_end(arguments);                \
    }

VDRIVE_EXPORT int open(const char* path, int flags, ...) {
    if (isDevicePath(path)) return vdrive::openDevice(flags);
    VDRIVE_MODE_ARGUMENT(flags, flags)
    return vdrive::real::open(path, flags, mode);
}

VDRIVE_EXPORT int open64(const char* path, int flags, ...) {
    if (isDevicePath(path)) return vdrive::openDevice(flags);
    VDRIVE_MODE_ARGUMENT(flags, flags)
    return vdrive::real::open(path, flags, mode);
}

VDRIVE_EXPORT int __open_2(const char* path, int flags) {
    return open(path, flags);
}
VDRIVE_EXPORT int __open64_2(const char* path, int flags) {
    return open(path, flags);
}

VDRIVE_EXPORT int openat(int folder, const char* path, int flags, ...) {
    if (isDevicePathAt(folder, path)) return vdrive::openDevice(flags);
    VDRIVE_MODE_ARGUMENT(flags, flags)
    return vdrive::real::openat(folder, path, flags, mode);
}

VDRIVE_EXPORT int openat64(int folder, const char* path, int flags, ...) {
    if (isDevicePathAt(folder, path)) return vdrive::openDevice(flags);
    VDRIVE_MODE_ARGUMENT(flags, flags)
    return vdrive::real::openat(folder, path, flags, mode);
}

VDRIVE_EXPORT int __openat_2(int folder, const char* path, int flags) {
    return openat(folder, path, flags);
}
VDRIVE_EXPORT int __openat64_2(int folder, const char* path, int flags) {
    return openat(folder, path, flags);
}

VDRIVE_EXPORT int close(int fd) {
    // Forget first: once closed, the number may be handed out again at once.
    if (vdrive::fds::forget(fd)) vdrive::logLine("CLOSE");
    return vdrive::real::close(fd);
}

VDRIVE_EXPORT int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (vdrive::fds::contains(fd)) return vdrive::ioctlOnDevice(request, argument);
    return vdrive::real::ioctl(fd, request, argument);
}

VDRIVE_EXPORT ssize_t read(int fd, void* buffer, size_t size) {
    if (vdrive::fds::contains(fd)) return vdrive::readOnDevice(fd, buffer, size, -1);
    return vdrive::real::read(fd, buffer, size);
}

VDRIVE_EXPORT ssize_t pread(int fd, void* buffer, size_t size, off_t offset) {
    if (vdrive::fds::contains(fd)) {
        if (offset >= 0) return vdrive::readOnDevice(fd, buffer, size, offset);
        errno = EINVAL;
        return -1;
    }
    return vdrive::real::pread(fd, buffer, size, offset);
}

VDRIVE_EXPORT ssize_t pread64(int fd, void* buffer, size_t size, off_t offset) {
    return pread(fd, buffer, size, offset);
}

VDRIVE_EXPORT off_t lseek(int fd, off_t offset, int whence) noexcept {
    if (vdrive::fds::contains(fd)) return vdrive::seekOnDevice(fd, offset, whence);
    return vdrive::real::lseek(fd, offset, whence);
}

VDRIVE_EXPORT off_t lseek64(int fd, off_t offset, int whence) noexcept {
    return lseek(fd, offset, whence);
}
