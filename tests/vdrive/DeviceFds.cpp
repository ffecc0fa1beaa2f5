#include "DeviceFds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <atomic>

#include "RealLibc.h"

namespace vdrive::fds {
namespace {

constexpr int kSlots = 64;

// fd + 1 of each stand-in, 0 for a free slot; zero-initialised before any constructor runs.
std::atomic<int> slots[kSlots];
std::atomic<long long> positions[kSlots];

int slotOf(int fd) {
    for (int i = 0; i < kSlots; ++i)
        if (fd >= 0 && slots[i].load(std::memory_order_acquire) == fd + 1) return i;
    return -1;
}

bool isNullDevice(int fd) {
    struct stat info {};
    return real::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == makedev(1, 3);
}

}  // namespace

int open(bool closeOnExec) {
    const int fd = real::open("/dev/null", O_RDONLY | (closeOnExec ? O_CLOEXEC : 0));
    if (fd < 0) return -1;
    for (std::atomic<int>& slot : slots) {
        int expected = 0;
        if (slot.compare_exchange_strong(expected, fd + 1)) {
            positions[&slot - slots].store(0);
            return fd;
        }
    }
    real::close(fd);
    return -1;
}

bool contains(int fd) {
    if (slotOf(fd) < 0) return false;
    if (isNullDevice(fd)) return true;
    forget(fd);
    return false;
}

bool forget(int fd) {
    for (std::atomic<int>& slot : slots) {
        int expected = fd + 1;
        if (fd >= 0 && slot.compare_exchange_strong(expected, 0)) return true;
    }
    return false;
}

long long position(int fd) {
    const int slot = slotOf(fd);
    return slot < 0 ? 0 : positions[slot].load();
}

void setPosition(int fd, long long to) {
    const int slot = slotOf(fd);
    if (slot >= 0) positions[slot].store(to);
}

}  // namespace vdrive::fds
