#include "RealLibc.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vdrive::real {

// A missing function is a broken C library, which no caller could recover from.
void* next(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "rizur-vdrive: the C library has no %s\n", name);
        std::abort();
    }
    return found;
}

namespace {

template <typename Function>
Function nextAs(const char* name) {
    return reinterpret_cast<Function>(real::next(name));
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
    static auto function = nextAs<int (*)(const char*, int, ...)>("open");
    return function(path, flags, mode);
}

int openat(int folder, const char* path, int flags, mode_t mode) {
    static auto function = nextAs<int (*)(int, const char*, int, ...)>("openat");
    return function(folder, path, flags, mode);
}

int close(int fd) {
    static auto function = nextAs<int (*)(int)>("close");
    return function(fd);
}

int ioctl(int fd, unsigned long request, void* arg) {
    static auto function = nextAs<int (*)(int, unsigned long, ...)>("ioctl");
    return function(fd, request, arg);
}

ssize_t read(int fd, void* buffer, std::size_t size) {
    static auto function = nextAs<ssize_t (*)(int, void*, std::size_t)>("read");
    return function(fd, buffer, size);
}

ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) {
    static auto function = nextAs<ssize_t (*)(int, void*, std::size_t, off_t)>("pread");
    return function(fd, buffer, size, offset);
}

ssize_t write(int fd, const void* buffer, std::size_t size) {
    static auto function = nextAs<ssize_t (*)(int, const void*, std::size_t)>("write");
    return function(fd, buffer, size);
}

off_t lseek(int fd, off_t offset, int whence) {
    static auto function = nextAs<off_t (*)(int, off_t, int)>("lseek");
    return function(fd, offset, whence);
}

int stat(const char* path, struct stat* out) {
    static auto function = nextAs<int (*)(const char*, struct stat*)>("stat");
    return function(path, out);
}

int fstat(int fd, struct stat* out) {
    static auto function = nextAs<int (*)(int, struct stat*)>("fstat");
    return function(fd, out);
}

std::string readTextFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    const int fd = real::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return path + ": " + std::strerror(errno);
    struct stat info {};
    std::string fault;
    if (real::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        fault = path + ": not a regular file";
    text.clear();
    char chunk[4096];
    while (fault.empty()) {
        const ssize_t got = real::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fault = path + ": " + std::strerror(errno);
        if (got <= 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > maxBytes)
            fault = path + ": longer than " + std::to_string(maxBytes) + " bytes";
    }
    real::close(fd);
    return fault;
}

}  // namespace vdrive::real
