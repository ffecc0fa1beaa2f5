// The file system calls a program makes to learn what the drive's device node is: stat and its
// many entry points, access and realpath. The node is answered as a block device; every other
// path goes on to the C library.

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "DeviceFds.h"
#include "DeviceNode.h"
#include "Interpose.h"
#include "RealLibc.h"

using vdrive::isDevicePath;
using vdrive::isDevicePathAt;

namespace {

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(vdrive::real::next(name));
}

int describe(struct stat* out) {
    vdrive::describeNode(out);
    return 0;
}

// An *at() call with AT_EMPTY_PATH asks about the descriptor itself.
bool isDeviceQuery(int folder, const char* path, int flags) {
    if ((flags & AT_EMPTY_PATH) && path != nullptr && path[0] == '\0')
        return vdrive::fds::contains(folder);
    return isDevicePathAt(folder, path);
}

}  // namespace

// Before glibc 2.33 the stat calls were versioned wrappers; old binaries still call these.
extern "C" {
int __xstat(int, const char*, struct stat*);
int __lxstat(int, const char*, struct stat*);
int __fxstat(int, int, struct stat*);
}

#define VDRIVE_PATH_STAT(function, type)                                              \
    VDRIVE_EXPORT int function(const char* path, struct type* out) noexcept {         \
        if (isDevicePath(path)) return describe(reinterpret_cast<struct stat*>(out)); \
        static auto call = next<int (*)(const char*, struct type*)>(#function);       \
        return call(path, out);                                                       \
    }

VDRIVE_PATH_STAT(stat, stat)
VDRIVE_PATH_STAT(stat64, stat64)
VDRIVE_PATH_STAT(lstat, stat)
VDRIVE_PATH_STAT(lstat64, stat64)

#define VDRIVE_FD_STAT(function, type)                                                       \
    VDRIVE_EXPORT int function(int fd, struct type* out) noexcept {                          \
        if (vdrive::fds::contains(fd)) return describe(reinterpret_cast<struct stat*>(out)); \
        static auto call = next<int (*)(int, struct type*)>(#function);                      \
        return call(fd, out);                                                                \
    }

VDRIVE_FD_STAT(fstat, stat)
VDRIVE_FD_STAT(fstat64, stat64)

#define VDRIVE_AT_STAT(function, type)                                                    \
    VDRIVE_EXPORT int function(int folder, const char* path, struct type* out,            \
                               int flags) noexcept {                                      \
        if (isDeviceQuery(folder, path, flags))                                           \
            return describe(reinterpret_cast<struct stat*>(out));                         \
        static auto call = next<int (*)(int, const char*, struct type*, int)>(#function); \
        return call(folder, path, out, flags);                                            \
    }

VDRIVE_AT_STAT(fstatat, stat)
VDRIVE_AT_STAT(fstatat64, stat64)

#define VDRIVE_VERSIONED_PATH_STAT(function)                                         \
    VDRIVE_EXPORT int function(int version, const char* path, struct stat* out) {    \
        if (isDevicePath(path)) return describe(out);                                \
        static auto call = next<int (*)(int, const char*, struct stat*)>(#function); \
        return call(version, path, out);                                             \
    }

VDRIVE_VERSIONED_PATH_STAT(__xstat)
VDRIVE_VERSIONED_PATH_STAT(__xstat64)
VDRIVE_VERSIONED_PATH_STAT(__lxstat)
VDRIVE_VERSIONED_PATH_STAT(__lxstat64)

#define VDRIVE_VERSIONED_FD_STAT(function)                                   \
    VDRIVE_EXPORT int function(int version, int fd, struct stat* out) {      \
        if (vdrive::fds::contains(fd)) return describe(out);                 \
        static auto call = next<int (*)(int, int, struct stat*)>(#function); \
        return call(version, fd, out);                                       \
    }

VDRIVE_VERSIONED_FD_STAT(__fxstat)
VDRIVE_VERSIONED_FD_STAT(__fxstat64)

VDRIVE_EXPORT int statx(int folder, const char* path, int flags, unsigned int mask,
                        struct statx* out) noexcept {
    if (isDeviceQuery(folder, path, flags)) {
        vdrive::describeNode(out);
        return 0;
    }
    static auto call = next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return call(folder, path, flags, mask, out);
}

// Anyone may use the drive, as a member of its group would.
VDRIVE_EXPORT int access(const char* path, int mode) noexcept {
    if (isDevicePath(path)) return 0;
    static auto call = next<int (*)(const char*, int)>("access");
    return call(path, mode);
}

VDRIVE_EXPORT int faccessat(int folder, const char* path, int mode, int flags) noexcept {
    if (isDevicePathAt(folder, path)) return 0;
    static auto call = next<int (*)(int, const char*, int, int)>("faccessat");
    return call(folder, path, mode, flags);
}

// The node is no link: its real path is its own.
VDRIVE_EXPORT char* realpath(const char* path, char* resolved) noexcept {
    if (isDevicePath(path)) {
        if (resolved == nullptr) return strdup(path);
        std::strncpy(resolved, path, PATH_MAX - 1);
        resolved[PATH_MAX - 1] = '\0';
        return resolved;
    }
    static auto call = next<char* (*)(const char*, char*)>("realpath");
    return call(path, resolved);
}
